#include "correio/tarefa/diagnostico_pst.hpp"

#include <correio/pst/leitor.hpp>
#include <correio/tarefa/numeros.hpp>
#include <nucleo/idioma.hpp>

#include "comum/arquivos.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint64_t> passos_contados(uint64_t total) {
    correio::tarefa::MarcaProgresso marca(total);
    std::vector<uint64_t> passos;
    for (uint64_t i = 1; i <= total; ++i) {
        if (marca.devido(i)) passos.push_back(i);
    }
    return passos;
}

TEST(MarcaProgresso, UmEventoPorPorcentoEOUltimoSempre) {
    const auto mil = passos_contados(1000);
    ASSERT_EQ(mil.size(), 100u);
    for (size_t k = 0; k < mil.size(); ++k) EXPECT_EQ(mil[k], 10 * (k + 1));
    EXPECT_EQ(passos_contados(3), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(passos_contados(150).front(), 2u);
    EXPECT_EQ(passos_contados(150).back(), 150u);
    EXPECT_TRUE(passos_contados(0).empty());
    EXPECT_EQ(passos_contados(1), (std::vector<uint64_t>{1}));
    EXPECT_LE(passos_contados(123457).size(), 100u);
}

// The journal of a diagnosis, entry by entry: the summary, the store's name and
// the read-health record only as technical detail, the findings at their levels,
// and the verdict last, which is also the summary line of the diagnosis.
TEST(DiagnosticarPst, DiarioAchadosESituacao) {
    using nucleo::Nivel;
    using correio::tarefa::Situacao;
    nucleo::definir_idioma_atual("pt-BR");
    const auto inteira = correio::teste::ler_arquivo(std::string(QUORIX_CORPUS) + "/pst/pstsdk__sample1.pst");
    // Cut in half: the file is shorter than its header says and its message is lost.
    const std::vector<std::byte> cortada(inteira.begin(), inteira.begin() + static_cast<std::ptrdiff_t>(inteira.size() / 2));
    const struct {
        const char* nome;
        const std::vector<std::byte>& bytes;
        Situacao situacao;
        uint64_t ilegiveis;
        std::vector<std::pair<Nivel, std::string>> achados;  // level and text
    } casos[] = {
        {"inteira", inteira, Situacao::Integro, 0, {}},
        // The cut took 9 blocks the block index names, among them the name-to-id map's.
        {"cortada", cortada, Situacao::Parcial, 1,
         {{Nivel::Aviso, nucleo::traduzir("correio-pst-cortado")},
          {Nivel::Aviso, nucleo::traduzir("correio-pst-alem-do-fim", {{"n", "9"}})},
          {Nivel::Aviso, nucleo::traduzir("correio-pst-nomes")},
          {Nivel::Erro, nucleo::traduzir("correio-pst-ilegiveis", {{"n", "1"}})}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto leitor = correio::pst::abrir_pst(caso.bytes);
        ASSERT_TRUE(leitor);
        ASSERT_TRUE(leitor->nome);
        nucleo::Diario diario;
        std::vector<correio::tarefa::Progresso> progresso;
        const auto exame = correio::tarefa::diagnosticar_pst(
            *leitor, diario, [&](const correio::tarefa::Progresso& p) { progresso.push_back(p); });

        EXPECT_EQ(exame.estado, caso.situacao);
        EXPECT_EQ(exame.ilegiveis, caso.ilegiveis);
        ASSERT_EQ(progresso.size(), 1u);
        EXPECT_EQ(progresso[0].fase, correio::tarefa::FASE_DIAGNOSTICO);
        EXPECT_EQ(progresso[0].feitos, 1u);
        EXPECT_EQ(progresso[0].total, 1u);

        const auto& eventos = diario.eventos;
        ASSERT_EQ(eventos.size(), 4 + caso.achados.size());
        for (const auto& e : eventos) EXPECT_EQ(e.etapa, "leitura");
        EXPECT_EQ(eventos[0].nivel, Nivel::Info);
        EXPECT_FALSE(eventos[0].tecnico);
        EXPECT_TRUE(eventos[1].mensagem.empty());
        EXPECT_EQ(eventos[1].tecnico, nucleo::traduzir("correio-pst-nome-caixa", {{"nome", *leitor->nome}}));
        ASSERT_EQ(exame.achados.size(), caso.achados.size());
        for (size_t i = 0; i < caso.achados.size(); ++i) {
            const auto& entrada = eventos[2 + i];
            EXPECT_EQ(entrada.nivel, caso.achados[i].first) << caso.achados[i].second;
            EXPECT_EQ(entrada.mensagem, exame.achados[i]);
            EXPECT_EQ(exame.achados[i], caso.achados[i].second);
        }
        const auto& saude = eventos[eventos.size() - 2];
        EXPECT_TRUE(saude.mensagem.empty());
        EXPECT_EQ(saude.tecnico, correio::pst::texto_saude(leitor->saude));
        const auto& veredito = eventos.back();
        EXPECT_EQ(veredito.nivel, caso.situacao == Situacao::Integro ? Nivel::Ok : Nivel::Info);
        EXPECT_EQ(veredito.mensagem, exame.resumo);
        EXPECT_EQ(exame.resumo, nucleo::traduzir("correio-situacao", {{"estado", correio::tarefa::texto_da_situacao(caso.situacao)}}));
    }
}

// Read on several threads, a diagnosis tells the same counts, progress and
// journal as on one, damaged messages among sound ones included.
TEST(DiagnosticarPst, MesmoResultadoComVariosTrabalhadores) {
    nucleo::definir_idioma_atual("pt-BR");
    const auto inteira =
        correio::teste::ler_arquivo(std::string(QUORIX_CORPUS) + "/pst/pst2john__97_outlook_pass12345.pst");
    // Garbage over a stretch of the file: the first leaves every message
    // damaged and some unreadable, the second some unreadable among sound ones.
    const auto estragar = [&](size_t inicio) {
        auto estragada = inteira;
        for (size_t i = inicio; i < inicio + 20000; i += 7) estragada[i] = std::byte{0x5a};
        return estragada;
    };
    const std::vector<std::byte> arquivos[] = {inteira, estragar(40000), estragar(140000)};
    for (const auto& arquivo : arquivos) {
        struct Visto {
            correio::tarefa::Exame exame;
            std::vector<std::pair<uint64_t, uint64_t>> progresso;
            std::vector<nucleo::Evento> eventos;
        };
        const auto diagnosticar = [&](unsigned trabalhadores) {
            Visto visto;
            auto leitor = correio::pst::abrir_pst(arquivo);
            if (!leitor) {
                ADD_FAILURE() << "not opened";
                return visto;
            }
            nucleo::Diario diario;
            visto.exame = correio::tarefa::diagnosticar_pst(
                *leitor, diario,
                [&](const correio::tarefa::Progresso& p) {
                    EXPECT_EQ(p.fase, correio::tarefa::FASE_DIAGNOSTICO);
                    visto.progresso.emplace_back(p.feitos, p.total);
                },
                trabalhadores);
            visto.eventos = diario.eventos;
            for (auto& e : visto.eventos) e.hora.clear();
            return visto;
        };
        const Visto um = diagnosticar(1);
        for (unsigned trabalhadores : {2u, 4u}) {
            SCOPED_TRACE(trabalhadores);
            const Visto varios = diagnosticar(trabalhadores);
            EXPECT_EQ(varios.exame.estado, um.exame.estado);
            EXPECT_EQ(varios.exame.mensagens, um.exame.mensagens);
            EXPECT_EQ(varios.exame.danificadas, um.exame.danificadas);
            EXPECT_EQ(varios.exame.ilegiveis, um.exame.ilegiveis);
            EXPECT_EQ(varios.exame.achados, um.exame.achados);
            EXPECT_EQ(varios.progresso, um.progresso);
            EXPECT_EQ(varios.eventos, um.eventos);
        }
    }
}

// The reader leaves the made-up folder of recovered items unnamed; the
// diagnosis names it in the language the user reads the journal in.
TEST(DiagnosticarPst, NomeiaOsItensRecuperadosNoIdiomaAtual) {
    nucleo::definir_idioma_atual("en");
    const auto bytes = correio::teste::ler_arquivo(std::string(QUORIX_CORPUS) + "/pst/pstsdk__sample1.pst");
    auto leitor = correio::pst::abrir_pst(bytes);  // borrows the bytes
    ASSERT_TRUE(leitor);
    correio::pst::PastaLida recuperados;
    recuperados.origem = correio::pst::ORIGEM_RECUPERADOS;
    leitor->raiz.filhas.push_back(std::move(recuperados));
    nucleo::Diario diario;
    correio::tarefa::diagnosticar_pst(*leitor, diario, [](const correio::tarefa::Progresso&) {});
    const auto nome = correio::pst::nome_da_pasta(leitor->raiz.filhas.back());
    EXPECT_EQ(nome, nucleo::traduzir("correio-pasta-recuperados"));
    EXPECT_NE(nome, nucleo::traduzir_em("pt-BR", "correio-pasta-recuperados"));
    nucleo::definir_idioma_atual("pt-BR");
}

}  // namespace
