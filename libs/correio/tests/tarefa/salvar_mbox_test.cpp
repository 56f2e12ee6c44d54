/*
 * Saves mbox files through salvar and compares the output with a second, plain version of the
 * cleaning rules kept in this file. limpo, citado and separador rebuild the expected bytes from
 * the spans in the index, and selecionar_mensagens tells which messages should be there. The
 * corpus test does this for both MBOX and EML and then lets Python's own readers count the result;
 * the last test pins down which messages count as damaged.
 */
#include "correio/tarefa/salvar_mbox.hpp"

#include <correio/exportacao/nomes.hpp>
#include <correio/mbox/valores.hpp>
#include <correio/tarefa/numeros.hpp>
#include <nucleo/idioma.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "salvar_apoio.hpp"

namespace {

using namespace salvar_teste;
namespace mbox = correio::mbox;

// The copy has the same length as the map, so the offsets in the index can be used on it directly.
std::string texto_de(std::span<const std::byte> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The rules written out once more, as the judge of what was saved: NUL bytes
// dropped, the line ends at the end dropped, lines starting "From " quoted.
std::string limpo(std::string_view span) {
    // NUL bytes go first and line ends second. The order matters for a body ending in "\n\0": with
    // the NUL gone, the line end is last and is removed too.
    std::string s;
    for (char c : span) {
        if (c != '\0') s += c;
    }
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

std::string citado(const std::string& corpo) {
    std::string s;
    size_t i = 0;
    while (i < corpo.size()) {
        // Takes one line with its '\n', or the rest of the text when no '\n' is left, so a last
        // line without a line end is still checked and copied.
        size_t fim = corpo.find('\n', i);
        fim = fim == std::string::npos ? corpo.size() : fim + 1;
        // A line already starting with ">From " does not match and gets no second mark.
        if (corpo.compare(i, 5, "From ") == 0) s += '>';
        s.append(corpo, i, fim - i);
        i = fim;
    }
    return s;
}

std::string separador(std::string_view dados, const mbox::MensagemMbox& m) {
    if (!m.tem_separador) return std::string(correio::tarefa::SEPARADOR_PADRAO);
    // With no '\n' after the separator, find gives npos and the length becomes larger than what is
    // left, so substr takes the rest of the data.
    std::string linha{dados.substr(m.inicio_separador, dados.find('\n', m.inicio_separador) - m.inicio_separador)};
    // The caller adds the line end, so a kept '\r' would appear twice in CRLF files.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    return linha;
}

// Positions count from 0 and file names from 1, so p = 0 gives "00001 ". Numbers above 99999
// simply grow wider; 24 bytes hold the 20 digits of the largest value, the space and the NUL.
std::string numero(uint64_t p) {
    char texto[24];
    std::snprintf(texto, sizeof texto, "%05llu ", static_cast<unsigned long long>(p + 1));
    return texto;
}

// One step of the save's progress for each message written, counted against
// the diagnosis' total; the shell thins them before they reach the page.
void expect_progresso_por_mensagem(const std::vector<correio::tarefa::Progresso>& progresso, uint64_t salvas,
                                   uint64_t total) {
    // Must stop here on a mismatch, because the loop indexes the list up to salvas.
    ASSERT_EQ(progresso.size(), salvas);
    for (uint64_t i = 0; i < salvas; ++i) {
        EXPECT_EQ(progresso[i].fase, correio::tarefa::FASE_SALVAR);
        EXPECT_EQ(progresso[i].feitos, i + 1);
        EXPECT_EQ(progresso[i].total, total);
    }
}

// Every corpus MBOX saved as MBOX and as EML: the kept and left-out counts, the progress,
// each message byte for byte as the rules make it, EML names by position, and
// the independent readers count and parse what was written.
TEST(SalvarMbox, CadaMboxDoAcervo) {
    nucleo::definir_idioma_atual("pt-BR");
    const bool tem_python = programa_existe("python3");
    for (const auto& entrada : fs::directory_iterator(corpus("mbox"))) {
        SCOPED_TRACE(entrada.path().filename().string());
        PastaTeste pasta;
        // The save runs on a copy, so the corpus is not written to. The folder is declared first
        // and therefore outlives the open map.
        const Caixa caixa{pasta.copiar(entrada.path())};
        const auto& indice = *caixa.indice;
        const std::string dados = texto_de(caixa.mapa.bytes());
        const auto selecao = correio::tarefa::selecionar_mensagens(indice.mensagens);
        const std::string E = indice.crlf ? "\r\n" : "\n";

        const auto como_mbox = salvar(caixa, FormatoSaida::Mbox);
        ASSERT_TRUE(como_mbox.resultado.ok()) << como_mbox.resultado.erro();
        const auto& r = *como_mbox.resultado;
        EXPECT_EQ(r.salvas, selecao.mantidas.size());
        EXPECT_EQ(r.ilegiveis, 0u);
        expect_progresso_por_mensagem(como_mbox.progresso, r.salvas, indice.mensagens.size());
        ASSERT_EQ(r.destinos.size(), 1u);
        std::string esperado;
        uint64_t danificadas = 0;
        // The first E after the body closes the last line, whose line end limpo removed; the
        // second is the blank line before the next separator. With LF, a body "a\n\n\n" is
        // expected as "a\n\n".
        for (const auto& [p, m] : selecao.mantidas) {
            esperado += separador(dados, *m) + E + citado(limpo(std::string_view(dados).substr(m->inicio, m->fim - m->inicio))) + E + E;
            danificadas += !m->inteira();  // the rule the diagnosis and the read count by
        }
        EXPECT_EQ(r.danificadas, danificadas);
        EXPECT_EQ(correio::teste::ler_texto(r.destinos[0]), esperado);
        const std::string salvas = nucleo::traduzir("correio-salvas", {{"n", correio::tarefa::formatar_numero_atual(r.salvas)}});
        // The event that reports the saved count serves as the anchor: when fragments were left
        // out, their event must come right after it.
        const auto fim_da_gravacao = std::find_if(r.eventos.begin(), r.eventos.end(), [&](const auto& e) { return e.mensagem == salvas; });
        ASSERT_NE(fim_da_gravacao, r.eventos.end());
        if (selecao.fragmentos > 0) {
            ASSERT_NE(fim_da_gravacao + 1, r.eventos.end());
            EXPECT_EQ((fim_da_gravacao + 1)->mensagem,
                      nucleo::traduzir("correio-fragmentos", {{"n", correio::tarefa::formatar_numero_atual(selecao.fragmentos)}}));
        }
        if (tem_python) {
            // print ends its output with a line end, hence the "\n" in the expected text.
            const std::string contadas = saida_de(python() + " -c 'import mailbox,sys; print(len(mailbox.mbox(sys.argv[1])))' " +
                                                  entre_aspas(r.destinos[0]));
            EXPECT_EQ(contadas, std::to_string(r.salvas) + "\n");
        }

        const auto como_eml = salvar(caixa, FormatoSaida::Eml);
        ASSERT_TRUE(como_eml.resultado.ok()) << como_eml.resultado.erro();
        const auto& e = *como_eml.resultado;
        EXPECT_EQ(e.salvas, r.salvas);
        expect_progresso_por_mensagem(como_eml.progresso, e.salvas, indice.mensagens.size());
        ASSERT_EQ(e.destinos.size(), 1u);
        const fs::path pasta_eml = e.destinos[0];
        EXPECT_EQ(pasta_eml.filename(), caixa.caminho.stem().string() + " (EML)");
        std::vector<std::string> nomes;
        for (const auto& [p, m] : selecao.mantidas) {
            // The prefix comes from the p that the selection gives with the message, not from a
            // counter in this loop.
            const std::string nome = numero(p) + correio::exportacao::nome_pelo_assunto(
                                                     correio::mbox::valores_da_mensagem(std::as_bytes(std::span(dados)), *m)
                                                         .assunto.value_or("")) + ".eml";
            nomes.push_back(nome);
            // An EML file holds the cleaned message alone: no separator line, no quoting of "From
            // " lines and no line end added at the end.
            EXPECT_EQ(correio::teste::ler_texto(pasta_eml / nome), limpo(std::string_view(dados).substr(m->inicio, m->fim - m->inicio))) << nome;
        }
        std::sort(nomes.begin(), nomes.end());
        // listar returns sorted names, so the expected ones are sorted as well. Comparing the full
        // lists also catches a file that should not be there.
        EXPECT_EQ(listar(pasta_eml), nomes);
        if (tem_python) {
            const std::string lidas = saida_de(
                python() + " -c 'import email,os,sys; d=sys.argv[1]; print(sum(1 for n in os.listdir(d) "
                "if email.message_from_bytes(open(os.path.join(d,n),\"rb\").read()) is not None))' " + entre_aspas(pasta_eml));
            EXPECT_EQ(lidas, std::to_string(e.salvas) + "\n");
        }
    }
}

// The save counts a message damaged by the rule the diagnosis and the read use:
// a repeated Message-ID alone leaves a message whole, a cut one is damaged.
TEST(SalvarMbox, DanificadasPelaMesmaRegraDoDiagnostico) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    // Written twice below with the same Message-ID, so the second copy is a repeat and nothing
    // else is wrong with either.
    const std::string mensagem = "From a@b Mon Jan  1 00:00:00 2024\nMessage-ID: <um@b>\nSubject: s\n\ncorpo\n\n";
    const Caixa caixa{pasta.escrever("repetidas.mbox", mensagem + mensagem)};
    ASSERT_TRUE(caixa.indice);
    // Makes sure the scan really marked a repeat; without one, the zero damaged messages below
    // would prove nothing.
    ASSERT_EQ(caixa.indice->repetidas, 1u);
    const uint64_t inteiras = static_cast<uint64_t>(std::ranges::count_if(
        caixa.indice->mensagens, [](const mbox::MensagemMbox& m) { return m.inteira(); }));
    const auto salvo = salvar(caixa, FormatoSaida::Mbox);
    ASSERT_TRUE(salvo.resultado.ok()) << salvo.resultado.erro();
    EXPECT_EQ(salvo.resultado->salvas, 2u);
    EXPECT_EQ(inteiras, 2u);
    EXPECT_EQ(salvo.resultado->danificadas, 0u);
}

}  // namespace
