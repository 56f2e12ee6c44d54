/*
 * Checks the text report and JSON-lines journal that a save leaves beside its outputs, and the
 * journal entries that sum a save up. A hand-built journal and a `DadosRelatorio` go through a
 * `Rascunho`, the working folder the two files are written in and published from, and the tests
 * read them back from the output folder. Expected values come partly from the same header,
 * translation and JSON functions, and partly from literal text that pins the layout. The current
 * language is shared state that shapes the header and the stage words, so it is set before the
 * text under test is made.
 */
#include "correio/tarefa/salvar_relatorio.hpp"

#include <nucleo/idioma.hpp>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

#include "salvar_apoio.hpp"
#include "tarefa/salvar_rascunho.hpp"

namespace {

using namespace salvar_teste;
using correio::tarefa::DadosRelatorio;
using nucleo::Nivel;

// Three entries for three line shapes: a plain one, one with the [OK] mark, and one with no
// message but a technical detail. The stages are the raw Portuguese words, whatever language is
// current.
nucleo::Diario diario_de_exemplo() {
    nucleo::Diario diario;
    nucleo::registrar(diario, Nivel::Info, "início", "Conferindo.");
    nucleo::registrar(diario, Nivel::Ok, "gravação", "Mensagens salvas: 3.");
    nucleo::registrar(diario, Nivel::Erro, "fim", "", "detalhe");
    return diario;
}

// The report of `dados` with the journal, written and published in `pasta`.
correio::tarefa::Relatorio escrever(const DadosRelatorio& dados, const fs::path& pasta, nucleo::Diario& diario) {
    auto rascunho = correio::tarefa::Rascunho::criar(pasta);
    EXPECT_TRUE(rascunho.ok());
    // EXPECT does not stop the test, so this guard keeps a failed `criar` from being dereferenced.
    // On success the draft ends with this function, and callers read the published files after
    // that.
    if (!rascunho) return {};
    return correio::tarefa::escrever_relatorio(dados, *rascunho, diario);
}

// A closing newline adds no empty last line, so a text of eleven ended lines gives eleven items;
// blank lines in the middle are kept.
std::vector<std::string> linhas(const std::string& texto) {
    std::vector<std::string> saida;
    std::istringstream entrada(texto);
    for (std::string linha; std::getline(entrada, linha);) saida.push_back(linha);
    return saida;
}

// The title rule counts letters, not bytes, and every value starts two
// characters after the longest label, whatever the language.
TEST(Relatorio, CabecalhoAlinhadoEmCadaIdioma) {
    const DadosRelatorio dados{{"/r/a (reparado).pst", "/r/b.pst"}, "/o/caixa.pst", 1536, std::string(64, 'f')};
    nucleo::definir_idioma_atual("pt-BR");
    // The longest label, "Resultado:", has 10 characters, so values start after 12. The title has
    // 30 characters but 31 bytes, because Ó takes two, and its rule must be 30 long.
    EXPECT_EQ(correio::tarefa::cabecalho_do_relatorio(dados),
              "QUORIX MAIL REPAIR - RELATÓRIO\n"
              "==============================\n"
              "\n"
              "Original:   /o/caixa.pst\n"
              "Tamanho:    1,5 KB\n"
              "SHA-256:    " + std::string(64, 'f') + "\n"
              "Resultado:  /r/a (reparado).pst\n"
              "Resultado:  /r/b.pst\n"
              "\n"
              "PASSO A PASSO\n"
              "-------------\n");
    for (const char* idioma : {"en", "fr", "de", "ja", "ar"}) {
        nucleo::definir_idioma_atual(idioma);
        const auto texto = linhas(correio::tarefa::cabecalho_do_relatorio(dados));
        // Title, rule, blank, original, size, digest, two results, blank, section title and its
        // rule make 11. The asserted count also guards the fixed indexes below.
        ASSERT_EQ(texto.size(), 11u) << idioma;
        EXPECT_EQ(correio::tarefa::contar_caracteres(texto[1]), correio::tarefa::contar_caracteres(texto[0]));
        // The 8 is the length of "SHA-256:", a label that is not looked up as a translation here;
        // it sets the width where the translated labels are shorter.
        const size_t largura = std::max({correio::tarefa::contar_caracteres(nucleo::traduzir("correio-rel-original")),
                                         correio::tarefa::contar_caracteres(nucleo::traduzir("correio-rel-tamanho")),
                                         correio::tarefa::contar_caracteres(nucleo::traduzir("correio-rel-resultado")),
                                         size_t{8}}) + 2;
        for (size_t i = 3; i <= 7; ++i) {
            const std::string& linha = texto[i];
            // The value starts right after the padded label.
            size_t caracteres = 0, byte = 0;
            // Steps over whole UTF-8 characters: one lead byte, then its continuation bytes
            // (10xxxxxx). An "é" thus moves `byte` by two and `caracteres` by one, leaving `byte`
            // at the first byte after the label column.
            while (caracteres < largura && byte < linha.size()) {
                ++byte;
                while (byte < linha.size() && (static_cast<unsigned char>(linha[byte]) & 0xC0) == 0x80) ++byte;
                ++caracteres;
            }
            // The two checks work as a pair: a value starting too early fails the first, one
            // starting too late fails the second.
            EXPECT_EQ(linha[byte - 1], ' ') << idioma << ": " << linha;
            EXPECT_NE(linha[byte], ' ') << idioma << ": " << linha;
        }
        EXPECT_EQ(texto[10], std::string(correio::tarefa::contar_caracteres(texto[9]), '-'));
    }
    // The language outlasts the test, so it is put back to pt-BR.
    nucleo::definir_idioma_atual("pt-BR");
}

// One number for the report and its journal: a stray journal file moves both
// to (2); the journal text ends the report, the JSON lines are the entries,
// and nothing else is left in the folder.
TEST(Relatorio, UmNumeroParaOsDoisEODiarioNoFim) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path estranho = pasta.escrever("caixa (reparado).pst - relatório.jsonl", "não é nosso");
    nucleo::Diario diario = diario_de_exemplo();
    // A copy taken before the write, since a failed report adds an entry to the same journal.
    const auto eventos = diario.eventos;
    // The result is just a path here, with no file behind it: the report takes its name from this
    // path, not from the original's.
    const DadosRelatorio dados{{pasta.caminho() / "caixa (reparado).pst"}, "/o/caixa.pst", 10, "ab"};
    correio::tarefa::Relatorio relatorio;
    {
        // The inner scope ends the draft before the folder is listed; while it lives, its working
        // folder would be there too.
        auto rascunho = correio::tarefa::Rascunho::criar(pasta.caminho());
        ASSERT_TRUE(rascunho.ok());
        relatorio = correio::tarefa::escrever_relatorio(dados, *rascunho, diario);
    }

    EXPECT_EQ(relatorio.caminho, pasta.caminho() / "caixa (reparado).pst - relatório (2).txt");
    EXPECT_EQ(relatorio.jsonl, pasta.caminho() / "caixa (reparado).pst - relatório (2).jsonl");
    EXPECT_EQ(diario.eventos, eventos) << "no failure entry";
    EXPECT_EQ(correio::teste::ler_texto(estranho), "não é nosso");
    EXPECT_EQ(listar(pasta.caminho()),
              (std::vector<std::string>{"caixa (reparado).pst - relatório (2).jsonl",
                                        "caixa (reparado).pst - relatório (2).txt",
                                        "caixa (reparado).pst - relatório.jsonl"}));

    const std::string texto = correio::teste::ler_texto(relatorio.caminho);
    const std::string cabecalho = correio::tarefa::cabecalho_do_relatorio(dados);
    ASSERT_EQ(texto.substr(0, cabecalho.size()), cabecalho);
    const auto passos = linhas(texto.substr(cabecalho.size()));
    ASSERT_EQ(passos.size(), 3u);
    // The level column takes six characters, blank for Info and also for Erro. The message starts
    // 15 characters after it: "início" is 6 plus 9 spaces, "gravação" 8 plus 7, counted in
    // characters and not bytes. With no message, " > detalhe" follows after 14.
    EXPECT_EQ(passos[0], eventos[0].hora + "      início" + std::string(9, ' ') + "Conferindo.");
    EXPECT_EQ(passos[1], eventos[1].hora + " [OK] gravação" + std::string(7, ' ') + "Mensagens salvas: 3.");
    EXPECT_EQ(passos[2], eventos[2].hora + "      fim" + std::string(11, ' ') + " > detalhe");

    const auto jsonl = linhas(correio::teste::ler_texto(relatorio.jsonl));
    ASSERT_EQ(jsonl.size(), eventos.size());
    for (size_t i = 0; i < eventos.size(); ++i) EXPECT_EQ(jsonl[i], nucleo::linha_json(eventos[i]));
}

// The journal in the report speaks the report's language, for the engine's
// own stages too; its JSON lines keep the raw words.
TEST(Relatorio, EtapasDoMotorNoIdiomaDoRelatorio) {
    nucleo::definir_idioma_atual("en");
    PastaTeste pasta;
    nucleo::Diario diario = diario_de_exemplo();
    nucleo::registrar(diario, Nivel::Info, "leitura", "Read.");
    const auto eventos = diario.eventos;
    const DadosRelatorio dados{{pasta.caminho() / "caixa (reparado).pst"}, "/o/caixa.pst", 10, "ab"};
    const auto relatorio = escrever(dados, pasta.caminho(), diario);
    const std::string texto = correio::teste::ler_texto(relatorio.caminho);
    // The header is built again just to learn its length in bytes, so this must run while the
    // language is still the one the report was written in.
    const auto passos = linhas(texto.substr(correio::tarefa::cabecalho_do_relatorio(dados).size()));
    ASSERT_EQ(passos.size(), 4u);
    // Stage words are translated as the report is written, but messages are stored as finished
    // text, so "Conferindo." stays Portuguese. Padding follows the translated word: "start" is 5
    // plus 10 spaces.
    EXPECT_EQ(passos[0], eventos[0].hora + "      start" + std::string(10, ' ') + "Conferindo.");
    EXPECT_EQ(passos[1], eventos[1].hora + " [OK] writing" + std::string(8, ' ') + "Mensagens salvas: 3.");
    EXPECT_EQ(passos[2], eventos[2].hora + "      end" + std::string(11, ' ') + " > detalhe");
    EXPECT_EQ(passos[3], eventos[3].hora + "      reading" + std::string(8, ' ') + "Read.");
    EXPECT_NE(correio::teste::ler_texto(relatorio.jsonl).find("\"etapa\":\"gravação\""), std::string::npos);
    nucleo::definir_idioma_atual("pt-BR");
}

// A report that cannot be published (here the source was lost under the
// save): nothing of it is left, no path is named, and the save is told.
TEST(Relatorio, FalhaViraAvisoSemDeixarNada) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    nucleo::Diario diario = diario_de_exemplo();
    correio::tarefa::Relatorio relatorio;
    {
        // The callback says the source is lost. That does not stop the draft from being made; it
        // makes publishing fail with EIO, the error 5 in the text expected below.
        auto rascunho = correio::tarefa::Rascunho::criar(pasta.caminho(), {0644, [] { return true; }});
        ASSERT_TRUE(rascunho.ok());
        relatorio = correio::tarefa::escrever_relatorio({{}, "/o/c.mbox", 1, "ab"}, *rascunho, diario);
    }
    EXPECT_TRUE(relatorio.caminho.empty());
    EXPECT_TRUE(relatorio.jsonl.empty());
    // The three example entries plus the failure. It is a warning, not an error, because the
    // outputs of a save can stand without their report.
    ASSERT_EQ(diario.eventos.size(), 4u);
    EXPECT_EQ(diario.eventos.back().nivel, Nivel::Aviso);
    EXPECT_EQ(diario.eventos.back().etapa, "fim");
    EXPECT_EQ(diario.eventos.back().mensagem,
              nucleo::traduzir("correio-erro-relatorio", {{"erro", "Input/output error (os error 5)"}}));
    EXPECT_TRUE(listar(pasta.caminho()).empty());
}

// The count of saved messages is entered even at zero, while the other counters make an entry when
// they are above zero.
TEST(Relatorio, ResumoSoComOQueHouve) {
    nucleo::definir_idioma_atual("pt-BR");
    nucleo::Diario vazio;
    correio::tarefa::resumir_gravacao({}, vazio);
    ASSERT_EQ(vazio.eventos.size(), 1u);
    EXPECT_EQ(vazio.eventos[0].mensagem, nucleo::traduzir("correio-salvas", {{"n", "0"}}));

    nucleo::Diario cheio;
    // The values are saved 1234, unreadable 2, incomplete 3, and a fourth that gives an Info
    // entry. The journal does not follow this field order: incomplete comes before unreadable.
    correio::tarefa::resumir_gravacao({1234, 2, 3, 4}, cheio);
    ASSERT_EQ(cheio.eventos.size(), 4u);
    // Numbers go in formatted for the current language, so 1234 reads "1.234" in pt-BR.
    EXPECT_EQ(cheio.eventos[0].mensagem, nucleo::traduzir("correio-salvas", {{"n", "1.234"}}));
    EXPECT_EQ(cheio.eventos[1].nivel, Nivel::Aviso);
    EXPECT_EQ(cheio.eventos[1].mensagem, nucleo::traduzir("correio-incompletas", {{"n", "3"}}));
    EXPECT_EQ(cheio.eventos[2].nivel, Nivel::Erro);
    EXPECT_EQ(cheio.eventos[2].mensagem, nucleo::traduzir("correio-ilegiveis", {{"n", "2"}}));
    EXPECT_EQ(cheio.eventos[3].nivel, Nivel::Info);
    for (const auto& e : cheio.eventos) EXPECT_EQ(e.etapa, "gravação");

    // What the new PST had to leave out is a warning each, never silent.
    nucleo::Diario deixados;
    correio::tarefa::ResumoGravacao resumo;
    resumo.recusadas = 3;
    resumo.colunas_descartadas = 45;
    resumo.nomes_recusados = 7;
    resumo.tipos_invalidos = 2;
    correio::tarefa::resumir_gravacao(resumo, deixados);
    // One entry for the saved count, whose field was left unset, plus one for each of the four
    // counters set above. The checks therefore start at index 1.
    ASSERT_EQ(deixados.eventos.size(), 5u);
    EXPECT_EQ(deixados.eventos[1].mensagem, nucleo::traduzir("correio-recusadas", {{"n", "3"}}));
    EXPECT_EQ(deixados.eventos[2].mensagem, nucleo::traduzir("correio-colunas-demais", {{"n", "45"}}));
    EXPECT_EQ(deixados.eventos[3].mensagem, nucleo::traduzir("correio-nomes-cheios", {{"n", "7"}}));
    EXPECT_EQ(deixados.eventos[4].mensagem, nucleo::traduzir("correio-tipos-invalidos", {{"n", "2"}}));
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(deixados.eventos[i].nivel, Nivel::Aviso);
}

}  // namespace
