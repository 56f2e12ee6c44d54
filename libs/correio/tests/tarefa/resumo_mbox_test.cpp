/*
 * Checks how an mbox index becomes an exam result and a run of diary events. Three tests build the
 * index by hand through indice_com, which lets them set problem lists and counters no real file
 * would need to have; the last one scans bytes with varrer_mbox and hands the index it gets to the
 * same resumir_mbox. The tests find events by position, so each call gets a fresh Diario: the
 * summary line comes first, the findings follow, and the verdict closes the list.
 */
#include "correio/tarefa/resumo_mbox.hpp"

#include <correio/tarefa/numeros.hpp>
#include <nucleo/idioma.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comum/arquivos.hpp"

namespace {

using correio::mbox::IndiceMbox;
using correio::mbox::MensagemMbox;
using correio::mbox::Situacao;
using nucleo::Nivel;

// Makes one message per problem list and leaves the index's own counters at their defaults. A test
// that wants findings must set those counters itself, because nothing here derives them from the
// lists.
IndiceMbox indice_com(std::vector<correio::mbox::Problemas> problemas, Situacao situacao) {
    IndiceMbox indice;
    for (const auto& p : problemas) {
        MensagemMbox m;
        m.problemas = p;
        indice.mensagens.push_back(std::move(m));
    }
    // The first event is compared with this same size after formatting, so the two numbers must
    // change together.
    indice.tamanho = 2048;
    indice.situacao = situacao;
    return indice;
}

TEST(ResumirMbox, VazioSoTemResumoESituacao) {
    nucleo::Diario diario;
    const auto exame = correio::tarefa::resumir_mbox(indice_com({}, Situacao::SemConteudo), diario);
    EXPECT_EQ(exame.tipo, correio::tarefa::TipoCaixa::Mbox);
    EXPECT_EQ(exame.estado, Situacao::SemConteudo);
    EXPECT_TRUE(exame.achados.empty());
    // An empty mailbox still shows one folder, with an empty id and a total of 0.
    ASSERT_EQ(exame.pastas.size(), 1u);
    EXPECT_EQ(exame.pastas[0].id, "");
    EXPECT_EQ(exame.pastas[0].nome, nucleo::traduzir("correio-pasta-mensagens"));
    EXPECT_EQ(exame.pastas[0].total, 0u);
    EXPECT_EQ(exame.danificadas, 0u);
    ASSERT_EQ(diario.eventos.size(), 2u);
    EXPECT_EQ(diario.eventos[0].mensagem,
              nucleo::traduzir("correio-mbox-resumo",
                               {{"tamanho", nucleo::formatar_tamanho(2048)}, {"mensagens", "0"}, {"inteiras", "0"}}));
    EXPECT_EQ(diario.eventos[1].nivel, Nivel::Info);
    EXPECT_EQ(diario.eventos[1].mensagem, exame.resumo);
}

TEST(ResumirMbox, AchadosNaOrdemEMensagensInteiras) {
    // Only a repeated Message-ID (3) leaves a message whole.
    IndiceMbox indice = indice_com({{}, {3}, {3, 1}, {0}, {2}}, Situacao::Parcial);
    // The counters need not agree with the problem lists: 1234 cut messages in an index of five
    // shows that the findings come from the counters.
    indice.repetidas = 1;
    indice.cortadas = 1234;
    indice.sem_separador = 2;
    nucleo::Diario diario;
    const auto exame = correio::tarefa::resumir_mbox(indice, diario);
    EXPECT_EQ(exame.mensagens, 5u);
    // The lists {3, 1}, {0} and {2} count as damaged; {} and {3} do not.
    EXPECT_EQ(exame.danificadas, 3u);
    EXPECT_EQ(exame.ilegiveis, 0u);
    // The order is fixed by the summary: missing separators, then cut, then repeated, whatever
    // order the counters were set in.
    const std::vector<std::string> achados{
        nucleo::traduzir("correio-mbox-sem-separador", {{"n", "2"}}),
        nucleo::traduzir("correio-mbox-cortadas", {{"n", correio::tarefa::formatar_numero_atual(1234)}}),
        nucleo::traduzir("correio-mbox-repetidas", {{"n", "1"}}),
    };
    EXPECT_EQ(exame.achados, achados);
    // One summary, three findings and one verdict make five, so finding i sits at event i + 1.
    ASSERT_EQ(diario.eventos.size(), 5u);
    for (size_t i = 0; i < achados.size(); ++i) {
        EXPECT_EQ(diario.eventos[i + 1].nivel, Nivel::Aviso);
        EXPECT_EQ(diario.eventos[i + 1].mensagem, achados[i]);
        EXPECT_EQ(diario.eventos[i + 1].etapa, "leitura");
    }
    EXPECT_NE(diario.eventos[0].mensagem.find("5"), std::string::npos);
}

TEST(ResumirMbox, SituacaoIntegraEmNivelOk) {
    nucleo::Diario diario;
    const auto exame = correio::tarefa::resumir_mbox(indice_com({{}, {3}}, Situacao::Integro), diario);
    EXPECT_EQ(exame.danificadas, 0u);
    EXPECT_EQ(diario.eventos.back().nivel, Nivel::Ok);
    EXPECT_EQ(exame.resumo,
              nucleo::traduzir("correio-situacao", {{"estado", correio::tarefa::texto_da_situacao(Situacao::Integro)}}));
}

// What the scan makes of real bytes, told by the diagnosis: the verdict, the
// counters and the findings agree.
struct CasoArquivo {
    const char* nome;
    std::string bytes;
    uint64_t mensagens;
    size_t achados;
    Situacao situacao;
};

std::string corpus_mbox(const char* nome) {
    return correio::teste::ler_texto(std::filesystem::path(QUORIX_CORPUS) / "mbox" / nome);
}

std::vector<CasoArquivo> casos_de_arquivo() {
    std::string ruido;
    // The product wraps at 32 bits and its top byte is kept, so i = 1 gives 0x9E. The noise is the
    // same on every run, which keeps the expected verdict stable.
    for (int i = 0; i < 65536; ++i) ruido += static_cast<char>((i * 2654435761u) >> 24);
    std::string separador_danificado = corpus_mbox("mmp__binary_body.mbox");
    // The replacement is as long as "From ", so the rest of the message stays at the same offsets.
    separador_danificado.replace(0, 5, "Frxm ");
    return {
        // Bytes with no mail: none counted, no finding about parts that are not there.
        {"Ruido", ruido, 0, 0, Situacao::SemConteudo},
        {"Texto", "Dear reader,\nthese are notes, not mail.\n\nFrom here on: nothing.\n", 0, 0, Situacao::SemConteudo},
        // A lone real message whose separator line was damaged is still one message.
        {"SeparadorDanificado", separador_danificado, 1, 1, Situacao::Reparavel},
        {"Intacto", corpus_mbox("mmp__binary_body.mbox"), 1, 0, Situacao::Integro},
    };
}

TEST(ResumirMbox, VereditoContadoresEAchadosConcordam) {
    for (const CasoArquivo& caso : casos_de_arquivo()) {
        SCOPED_TRACE(caso.nome);
        // The length is passed explicitly because the noise holds NUL bytes, which would end a C
        // string early.
        const auto indice =
            correio::mbox::varrer_mbox(std::as_bytes(std::span<const char>(caso.bytes.data(), caso.bytes.size())));
        nucleo::Diario diario;
        const auto exame = correio::tarefa::resumir_mbox(indice, diario);
        EXPECT_EQ(exame.estado, caso.situacao);
        EXPECT_EQ(exame.mensagens, caso.mensagens);
        EXPECT_EQ(exame.pastas.at(0).total, caso.mensagens);
        // Holds for the damaged separator too: that is a finding about the file and leaves the
        // message itself whole.
        EXPECT_EQ(exame.danificadas, 0u);
        EXPECT_EQ(exame.achados.size(), caso.achados);
        if (caso.achados == 1) {
            EXPECT_EQ(exame.achados[0], nucleo::traduzir("correio-mbox-sem-separador", {{"n", "1"}}));
        }
    }
}

}  // namespace
