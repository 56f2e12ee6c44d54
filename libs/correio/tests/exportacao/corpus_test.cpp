// Every PST and OST of the corpus exported as EML and as MBOX, and judged by
// Python's email and mailbox packages against what our reader reads; the
// same bytes whether one thread or several read and encode the messages.
#include <gtest/gtest.h>

#include "correio/exportacao/exportar.hpp"
#include "correio/pst/leitor.hpp"
#include "exportacao/comum.hpp"

namespace correio::exportacao {
namespace {

using namespace teste;

// Runs while the tests are being registered. With the error code, a missing corpus folder gives an
// empty list instead of an exception.
std::vector<std::string> arquivos_do_corpus() {
    std::vector<std::string> nomes;
    const fs::path pasta = fs::path(QUORIX_CORPUS) / "pst";
    std::error_code erro;
    for (const auto& e : fs::directory_iterator(pasta, erro)) nomes.push_back(e.path().filename().string());
    // Directory order is not defined, so sorting keeps the order of the tests the same from run to
    // run.
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

class ExportacaoDoCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(ExportacaoDoCorpus, PythonLeCadaMensagem) {
    if (!tem_python()) GTEST_SKIP() << "python3 ausente";
    const auto bytes = correio::teste::ler_arquivo(fs::path(QUORIX_CORPUS) / "pst" / GetParam());
    const auto leitor = pst::abrir_pst(bytes);
    if (!leitor) GTEST_SKIP() << "o leitor recusa este arquivo";
    PastaTemporaria tmp;
    // Both lists exist from the start, so the judge finds each key even when a file has no
    // messages.
    json manifesto = {{"eml", json::array()}, {"mbox", json::array()}};

    for (auto formato : {FormatoExportacao::Eml, FormatoExportacao::Mbox}) {
        const fs::path destino = tmp.caminho() / (formato == FormatoExportacao::Eml ? "eml" : "mbox");
        fs::create_directory(destino);
        uint64_t avisos = 0;
        // The total of 7 is arbitrary and must reach the callback unchanged. The count reported
        // may be at most one ahead of the calls already seen, so progress never jumps.
        ExportacaoPst contexto{*leitor, formato, 7, [&](std::string_view fase, uint64_t feitos, uint64_t total) {
                                   EXPECT_EQ(fase, "salvar");
                                   EXPECT_EQ(total, 7u);
                                   EXPECT_LE(feitos, avisos + 1);
                                   ++avisos;
                               }, {}};
        NomesUsados usados;
        ASSERT_TRUE(exportar_pasta(contexto, leitor->raiz, destino, usados));
        const uint64_t listadas = pst::contar_mensagens(leitor->raiz);
        EXPECT_EQ(contexto.contagem.salvas + contexto.contagem.ilegiveis, listadas);
        // An unreadable message also gives one call, so progress covers every listed message and
        // not only the saved ones.
        EXPECT_EQ(avisos, listadas);

        // A second, empty set of names: the walk must arrive at the export's names by itself, not
        // read them from the set the export filled.
        NomesUsados de_novo;
        if (formato == FormatoExportacao::Eml) {
            listar_eml(*leitor, leitor->raiz, destino, de_novo, manifesto);
            EXPECT_EQ(manifesto["eml"].size(), contexto.contagem.salvas);
        } else {
            listar_mbox(*leitor, leitor->raiz, destino, de_novo, manifesto);
        }
    }
    EXPECT_EQ(julgar(manifesto, tmp.caminho()), "");
}

// The workers only read and encode ahead: the files, their names and their
// bytes are the ones a single thread writes.
TEST_P(ExportacaoDoCorpus, VariosTrabalhadoresEscrevemOsMesmosBytes) {
    const auto bytes = correio::teste::ler_arquivo(fs::path(QUORIX_CORPUS) / "pst" / GetParam());
    const auto leitor = pst::abrir_pst(bytes);
    if (!leitor) GTEST_SKIP() << "o leitor recusa este arquivo";
    PastaTemporaria tmp;
    for (auto formato : {FormatoExportacao::Eml, FormatoExportacao::Mbox}) {
        std::vector<std::map<std::string, std::vector<std::byte>>> arvores;
        std::vector<ContagemExportacao> contagens;
        for (unsigned trabalhadores : {1u, 4u}) {
            const fs::path destino =
                tmp.caminho() / (std::to_string(static_cast<int>(formato)) + "-" + std::to_string(trabalhadores));
            fs::create_directory(destino);
            // The last value is the number of workers; there is no progress callback here, and the
            // total stays 0.
            ExportacaoPst contexto{*leitor, formato, 0, {}, {}, trabalhadores};
            NomesUsados usados;
            ASSERT_TRUE(exportar_pasta(contexto, leitor->raiz, destino, usados));
            arvores.push_back(arvore(destino));
            contagens.push_back(contexto.contagem);
        }
        // Compared as a plain truth value, so a difference does not print the bytes of both trees.
        EXPECT_TRUE(arvores[0] == arvores[1]);
        EXPECT_EQ(contagens[0].salvas, contagens[1].salvas);
        EXPECT_EQ(contagens[0].ilegiveis, contagens[1].ilegiveis);
        EXPECT_EQ(contagens[0].danificadas, contagens[1].danificadas);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ExportacaoDoCorpus, ::testing::ValuesIn(arquivos_do_corpus()),
                         [](const auto& info) {
                             std::string nome;
                             // Test names take only letters, digits and "_", so "a.pst" becomes
                             // "a_pst". They must also be unique: two corpus files may not differ
                             // only in replaced characters. The cast keeps bytes above 0x7F valid
                             // for isalnum.
                             for (char c : info.param) nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return nome;
                         });

}  // namespace
}  // namespace correio::exportacao
