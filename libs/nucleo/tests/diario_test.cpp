/*
 * Exercises the journal from recording an entry through registrar, to rendering it as a JSON
 * object or an aligned text line, to writing both forms into a pair of files with gravar_diario.
 * Entries come mostly from evento, whose fixed time lets the expected bytes be written out whole,
 * and files are written in a PastaTemporaria and read back. Tests that write journals use
 * DiarioTeste, because stage labels follow a process-wide language. The time zone is process-wide
 * too and is changed only inside a FusoHorario scope.
 */
#include "nucleo/diario.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "nucleo/descritor.hpp"
#include "nucleo/erro.hpp"
#include "nucleo/idioma.hpp"
#include "pasta_temporaria.hpp"

namespace nucleo {
namespace {

using teste::PastaTemporaria;

// The JSON cases below repeat this value inside their literals, so the two must change together.
const std::string HORA = "2026-03-03 09:05:07";

// Leaving out the detail gives an empty optional, which is not the same as an empty text: the
// first drops the "tecnico" key from the JSON, the second writes it as "".
Evento evento(Nivel nivel, std::string etapa, std::string mensagem, std::optional<std::string> tecnico = {}) {
    return {HORA, nivel, std::move(etapa), std::move(mensagem), std::move(tecnico)};
}

// A final newline adds no empty item, so "a\nb\n" gives two lines. The count equals the number of
// entries only where newlines inside messages are escaped, as in the JSON file.
std::vector<std::string> linhas(const std::string& texto) {
    std::vector<std::string> resultado;
    std::istringstream entrada(texto);
    for (std::string linha; std::getline(entrada, linha);) resultado.push_back(linha);
    return resultado;
}

// "%Y-%m-%d %H:%M:%S": digits everywhere but the separators.
bool tem_forma_de_hora(std::string_view hora) {
    constexpr std::string_view forma = "0000-00-00 00:00:00";
    if (hora.size() != forma.size()) return false;
    for (size_t i = 0; i < forma.size(); ++i) {
        const bool digito = hora[i] >= '0' && hora[i] <= '9';
        // A '0' in the pattern stands for any digit and other characters for themselves. Ranges
        // are not checked: "9999-99-99 99:99:99" passes.
        if (forma[i] == '0' ? !digito : hora[i] != forma[i]) return false;
    }
    return true;
}

// Switches the process's time zone for one test and puts the old one back.
class FusoHorario {
public:
    explicit FusoHorario(const char* fuso) {
        // The value is copied before setenv, which may invalidate the pointer getenv gave.
        if (const char* atual = std::getenv("TZ")) anterior_ = atual;
        ::setenv("TZ", fuso, 1);
        ::tzset();
    }
    ~FusoHorario() {
        // A variable that was unset has to be removed again; setting it to empty text would select
        // UTC instead of the system's zone. The tzset that follows makes the C library read the
        // restored value.
        if (anterior_) ::setenv("TZ", anterior_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, as opposed to set to empty text.
    std::optional<std::string> anterior_;
};

// Keeps the process-wide language as each test found it.
class DiarioTeste : public ::testing::Test {
protected:
    // Sets pt-BR outright, whatever was there before. TearDown repeats it because a test may
    // switch to English and leave early through a failed ASSERT.
    void SetUp() override { definir_idioma_atual("pt-BR"); }
    void TearDown() override { definir_idioma_atual("pt-BR"); }
};

TEST(FormatarHora, HoraLocalComZerosAEsquerda) {
    // tm counts years from 1900 and months from zero, so 2 is March. timegm reads the fields as
    // UTC whatever TZ says, which keeps the instant the same for both zones below.
    std::tm utc{};
    utc.tm_year = 2026 - 1900;
    utc.tm_mon = 2;
    utc.tm_mday = 3;
    utc.tm_hour = 12;
    utc.tm_min = 5;
    utc.tm_sec = 7;
    const std::time_t instante = ::timegm(&utc);
    {
        FusoHorario fuso("UTC0");
        EXPECT_EQ(formatar_hora(instante), "2026-03-03 12:05:07");
    }
    {
        // POSIX offsets count westwards, so 3 means three hours behind UTC: 12:05:07 becomes
        // 09:05:07, with the hour padded to two digits. The angle brackets let the zone's name
        // hold a sign and digits.
        FusoHorario fuso("<-03>3");
        EXPECT_EQ(formatar_hora(instante), "2026-03-03 09:05:07");
    }
}

TEST(Registrar, OuvinteVeCadaEntradaAntesDaLista) {
    Diario diario;
    std::vector<size_t> tamanhos_vistos;
    std::vector<std::string> mensagens_vistas;
    // The listener looks at the list while being told of the entry. Sizes 0, 1 and 2 therefore
    // show that the entry is appended after the call, so a listener must use its argument and not
    // the last item of the list.
    diario.ouvinte = [&](const Evento& novo) {
        tamanhos_vistos.push_back(diario.eventos.size());
        mensagens_vistas.push_back(novo.mensagem);
    };

    registrar(diario, Nivel::Info, "início", "um");
    registrar(diario, Nivel::Aviso, "gravação", "dois", "detalhe");
    registrar(diario, Nivel::Ok, "fim", "três");

    EXPECT_EQ(tamanhos_vistos, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(mensagens_vistas, (std::vector<std::string>{"um", "dois", "três"}));
    ASSERT_EQ(diario.eventos.size(), 3u);
    EXPECT_EQ(diario.eventos[1].nivel, Nivel::Aviso);
    EXPECT_EQ(diario.eventos[1].etapa, "gravação");
    EXPECT_EQ(diario.eventos[1].tecnico, "detalhe");
    EXPECT_FALSE(diario.eventos[0].tecnico.has_value());
    // registrar takes the time itself, so only its shape can be compared.
    for (const auto& e : diario.eventos) EXPECT_TRUE(tem_forma_de_hora(e.hora)) << e.hora;

    // With no listener set the entry is still recorded, even with an empty stage and message.
    Diario sem_ouvinte;
    registrar(sem_ouvinte, Nivel::Erro, "", "");
    EXPECT_EQ(sem_ouvinte.eventos.size(), 1u);
}

TEST(LinhaJson, ChavesEmOrdemEEscapes) {
    struct Caso {
        Evento entrada;
        std::string esperado;
    };
    const Caso casos[] = {
        {evento(Nivel::Ok, "fim", "M"), R"({"hora":"2026-03-03 09:05:07","nivel":"ok","etapa":"fim","mensagem":"M"})"},
        {evento(Nivel::Info, "", "", ""),
         R"({"hora":"2026-03-03 09:05:07","nivel":"info","etapa":"","mensagem":"","tecnico":""})"},
        {evento(Nivel::Aviso, "gravação", "a/b", "D"),
         R"({"hora":"2026-03-03 09:05:07","nivel":"aviso","etapa":"gravação","mensagem":"a/b","tecnico":"D"})"},
        {evento(Nivel::Erro, "etapa nova", "\"\\\b\t\n\f\r\x01\x1f\x7f"),
         R"({"hora":"2026-03-03 09:05:07","nivel":"erro","etapa":"etapa nova","mensagem":"\"\\\b\t\n\f\r\u0001\u001f)"
         "\x7f\"}"},
        // A system text that is not UTF-8 must not break the journal.
        {evento(Nivel::Erro, "fim", "x", "caixa\xFF.pst"),
         R"({"hora":"2026-03-03 09:05:07","nivel":"erro","etapa":"fim","mensagem":"x","tecnico":"caixa)"
         "\xEF\xBF\xBD.pst\"}"},
    };
    for (const auto& caso : casos) {
        // The line carries no newline of its own.
        EXPECT_EQ(linha_json(caso.entrada), caso.esperado);
    }
}

TEST_F(DiarioTeste, ArquivoDeTextoComEtiquetasERotulos) {
    // Sixteen characters, two more than the stage column holds, to show that a long label is
    // neither cut nor run into the message.
    const std::string dezesseis = "etapa-bem-longa!";
    const std::vector<Evento> eventos{
        evento(Nivel::Ok, "fim", "M"),
        evento(Nivel::Erro, "gravação", "", "D"),
        evento(Nivel::Info, "início", "começo", "técnico"),
        evento(Nivel::Aviso, "outra", "linha 1\nlinha 2"),
        evento(Nivel::Info, "", "sem etapa"),
        evento(Nivel::Erro, dezesseis, "longo"),
        evento(Nivel::Ok, "leitura", ""),  // no message and no detail: nothing
    };
    PastaTemporaria pasta;
    const auto arquivos = gravar_diario(eventos, pasta / "r.passos.tmp", pasta / "r.jsonl");
    ASSERT_TRUE(arquivos.ok()) << arquivos.erro().message();
    EXPECT_EQ(arquivos->texto, pasta / "r.passos.tmp");
    EXPECT_EQ(arquivos->jsonl, pasta / "r.jsonl");

    // The label is padded to 14 characters and followed by a space. Padding counts characters, not
    // bytes: "gravação" takes ten bytes but gets the same column as "fim". A detail goes on its
    // own line after "> " and without the level tag, so an error with only a detail shows no [X].
    // A newline in a message is written raw, with no indent on what follows.
    const std::string esperado = HORA + " [OK] fim            M\n" +
                                 HORA + "      gravação       > D\n" +
                                 HORA + "      início         começo\n" +
                                 HORA + "      início         > técnico\n" +
                                 HORA + " [!]  outra          linha 1\nlinha 2\n" +
                                 HORA + "                     sem etapa\n" +
                                 HORA + " [X]  " + dezesseis + " longo\n";
    EXPECT_EQ(teste::ler_tudo(arquivos->texto), esperado);
}

TEST_F(DiarioTeste, LinhasJsonSaoJsonEIgualEmQualquerIdioma) {
    const std::vector<Evento> eventos{
        evento(Nivel::Info, "início", "a"),
        evento(Nivel::Ok, "leitura", "b", "t"),
        evento(Nivel::Aviso, "gravação", "c\nd"),
        evento(Nivel::Erro, "fim", "", ""),
    };
    PastaTemporaria pasta;
    // Pairs the stage word stored in an entry with the key of its translation.
    const Etapa do_chamador[] = {{"gravação", "correio-etapa-gravacao"}};
    const auto pt = gravar_diario(eventos, pasta / "pt.passos.tmp", pasta / "pt.jsonl", do_chamador);
    definir_idioma_atual("en");
    const auto en = gravar_diario(eventos, pasta / "en.passos.tmp", pasta / "en.jsonl", do_chamador);
    ASSERT_TRUE(pt.ok() && en.ok());

    const std::string jsonl = teste::ler_tudo(pt->jsonl);
    EXPECT_EQ(teste::ler_tudo(en->jsonl), jsonl);
    const auto objetos = linhas(jsonl);
    // The third message contains a newline; one line per entry holds only because JSON escapes it.
    ASSERT_EQ(objetos.size(), eventos.size());
    EXPECT_EQ(jsonl.back(), '\n');
    const char* niveis[] = {"info", "ok", "aviso", "erro"};
    for (size_t i = 0; i < eventos.size(); ++i) {
        const auto lido = nlohmann::ordered_json::parse(objetos[i]);
        EXPECT_EQ(lido, evento_para_json(eventos[i]));
        EXPECT_EQ(lido["nivel"], niveis[i]);
        EXPECT_EQ(lido["etapa"], eventos[i].etapa);
        // The last entry has an empty detail, which still counts as present.
        EXPECT_EQ(lido.contains("tecnico"), eventos[i].tecnico.has_value());
    }

    // Arrays of entries convert as they are, for the replies to the page.
    const nlohmann::ordered_json lista = eventos;
    ASSERT_EQ(lista.size(), eventos.size());
    EXPECT_EQ(lista[1].dump(), "{\"hora\":\"" + HORA + "\",\"nivel\":\"ok\",\"etapa\":\"leitura\",\"mensagem\":\"b\",\"tecnico\":\"t\"}");

    // The text journal follows the language: English labels for the journal's
    // own stages and for those the caller named; any other word stays itself.
    const auto texto_en = linhas(teste::ler_tudo(en->texto));
    ASSERT_GE(texto_en.size(), 4u);
    EXPECT_NE(texto_en[0].find(" " + traduzir_em("en", "etapa-inicio")), std::string::npos);
    EXPECT_NE(texto_en[1].find(" leitura "), std::string::npos);
    EXPECT_NE(texto_en[3].find(" " + traduzir_em("en", "correio-etapa-gravacao")), std::string::npos);
    // Without this, the check above could pass on a label left untranslated.
    EXPECT_NE(traduzir_em("en", "correio-etapa-gravacao"), "gravação");
    EXPECT_EQ(rotulo_da_etapa("gravação", do_chamador), traduzir_em("en", "correio-etapa-gravacao"));
    EXPECT_EQ(rotulo_da_etapa("gravação"), "gravação");
    EXPECT_EQ(rotulo_da_etapa("desconhecida", do_chamador), "desconhecida");
    definir_idioma_atual("pt-BR");
    // The label is looked up at the time of the call, so the same list now gives the Portuguese
    // one.
    EXPECT_EQ(rotulo_da_etapa("gravação", do_chamador), traduzir_em("pt-BR", "correio-etapa-gravacao"));
}

TEST_F(DiarioTeste, ListaVaziaDaDoisArquivosVazios) {
    PastaTemporaria pasta;
    // Both files are created even with nothing to put in them, so the returned paths can be
    // opened.
    const auto arquivos = gravar_diario({}, pasta / "r.passos.tmp", pasta / "r.jsonl");
    ASSERT_TRUE(arquivos.ok());
    EXPECT_TRUE(std::filesystem::exists(arquivos->texto));
    EXPECT_EQ(teste::ler_tudo(arquivos->texto), "");
    EXPECT_EQ(teste::ler_tudo(arquivos->jsonl), "");
}

TEST_F(DiarioTeste, NaoEscreveSobreArquivoAlheio) {
    PastaTemporaria pasta;
    pasta.escrever("caixa - relatório.jsonl", "de outra gravação");
    // A dangling link also counts as a taken name. Opening through it would create "alvo", which
    // the check below rules out.
    std::filesystem::create_symlink("alvo", pasta / "caixa - relatório.passos.tmp");
    const std::vector<Evento> eventos{evento(Nivel::Ok, "fim", "M")};

    const auto arquivos = gravar_diario(eventos, pasta / "caixa - relatório.passos.tmp",
                                        pasta / "caixa - relatório.jsonl");
    ASSERT_TRUE(arquivos.ok()) << arquivos.erro().message();
    // The number goes before the last extension only, hence ".passos (2).tmp".
    EXPECT_EQ(arquivos->texto, pasta / "caixa - relatório.passos (2).tmp");
    EXPECT_EQ(arquivos->jsonl, pasta / "caixa - relatório (2).jsonl");
    EXPECT_EQ(teste::ler_tudo(pasta / "caixa - relatório.jsonl"), "de outra gravação");
    EXPECT_FALSE(std::filesystem::exists(pasta / "alvo"));
    EXPECT_EQ(linhas(teste::ler_tudo(arquivos->jsonl)).size(), 1u);
}

TEST_F(DiarioTeste, FalhaDeCriacaoDevolveOErro) {
    PastaTemporaria pasta;
    const std::vector<Evento> eventos{evento(Nivel::Ok, "fim", "M")};
    // The folder "nao" does not exist and is not created on the way; the system's error comes back
    // unchanged.
    const auto sem_pasta = gravar_diario(eventos, pasta / "nao" / "r.passos.tmp", pasta / "r.jsonl");
    ASSERT_FALSE(sem_pasta.ok());
    EXPECT_EQ(sem_pasta.erro(), erro_do_sistema(ENOENT));
    EXPECT_FALSE(std::filesystem::exists(pasta / "r.jsonl"));  // nothing after the first failure

    // The text journal stays as written when the JSON-lines file fails.
    const auto sem_jsonl = gravar_diario(eventos, pasta / "r.passos.tmp", pasta / "nao" / "r.jsonl");
    ASSERT_FALSE(sem_jsonl.ok());
    EXPECT_EQ(linhas(teste::ler_tudo(pasta / "r.passos.tmp")).size(), 1u);
}

TEST(Descritor, EscritaRecusadaDevolveOErro) {
    // /dev/full accepts the open and refuses every write.
    Descritor cheio{::open("/dev/full", O_WRONLY | O_CLOEXEC)};
    ASSERT_TRUE(cheio.aberto());
    // The device answers each write with ENOSPC, and escrever has to hand that on.
    EXPECT_EQ(cheio.escrever("x"), erro_do_sistema(ENOSPC));
}

}  // namespace
}  // namespace nucleo
