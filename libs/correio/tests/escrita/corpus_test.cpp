// Every PST and OST of the corpus copied whole into a new PST: the copy passes
// the audit, our reader reads back every message as the source gave it, and
// the independent readers find as many items as our reader found.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "comum/arquivos.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ndb/arvore.hpp"
#include "escrita/loja.hpp"
#include "nucleo/mapa.hpp"

namespace correio::pst::escrita {
namespace {

namespace fs = std::filesystem;

using teste::PastaTemporaria;

std::vector<std::string> arquivos_do_corpus() {
    std::vector<std::string> nomes;
    std::error_code erro;
    for (const auto& e : fs::directory_iterator(fs::path(QUORIX_CORPUS) / "pst", erro)) {
        nomes.push_back(e.path().filename().string());
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

uint64_t emails(const std::vector<MensagemPst>& mensagens) {
    uint64_t n = 0;
    for (const auto& m : mensagens) {
        const auto* classe = primeira_propriedade(m.propriedades, 0x001A);
        const auto texto = classe ? propriedade_para_texto(*classe) : std::nullopt;
        if (texto && texto->starts_with("IPM.Note")) ++n;
    }
    return n;
}

// The data of a node's subnodes and of theirs, by the path of NIDs to each.
void juntar_subnos(const Ndb& ndb, uint64_t bid_sub, std::vector<uint32_t> caminho,
                   std::map<std::vector<uint32_t>, std::vector<std::byte>>& dados) {
    if (bid_sub == 0) return;
    for (const auto& [nid, subno] : mapa_de_subnos(ndb, bid_sub)) {
        caminho.push_back(nid);
        DadosLidos lidos;
        dados[caminho] =
            subno.bidData == 0 ? std::vector<std::byte>{} : ler_arvore_dados_juntos(ndb, subno.bidData, lidos);
        juntar_subnos(ndb, subno.bidSub, caminho, dados);
        caminho.pop_back();
    }
}

std::map<std::vector<uint32_t>, std::vector<std::byte>> dados_dos_subnos(const Ndb& ndb, uint64_t bid_sub) {
    std::map<std::vector<uint32_t>, std::vector<std::byte>> dados;
    juntar_subnos(ndb, bid_sub, {}, dados);
    return dados;
}

class CopiaDoCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(CopiaDoCorpus, CopiaInteira) {
    const fs::path caminho = fs::path(QUORIX_CORPUS) / "pst" / GetParam();
    const auto bytes = correio::teste::ler_arquivo(caminho);
    const auto origem = abrir_pst(bytes);
    ASSERT_TRUE(origem.has_value());

    PastaTemporaria pasta;
    const fs::path saida = pasta.caminho() / "copia.pst";
    nucleo::Descritor descritor(::open(saida.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(descritor.aberto());
    // Read ahead by workers, as the save does: the read-back below holds every message in its place.
    auto copia = copiar_pst(*origem, SaidaPst::arquivo(std::move(descritor)), "Copia", 4);
    ASSERT_TRUE(copia.ok()) << copia.erro().message();
    ASSERT_FALSE(copia->finalizado.saida.fechar());
    EXPECT_EQ(copia->contagem.recusadas, 0u);

    const auto bytes_copia = correio::teste::ler_arquivo(saida);
    EXPECT_EQ(bytes_copia.size(), copia->finalizado.tamanho);
    for (const auto& problema : auditar_pst(bytes_copia)) ADD_FAILURE() << problema;
    const auto relida = abrir_pst(bytes_copia);
    ASSERT_TRUE(relida.has_value());
    EXPECT_EQ(relida->contagem.mensagens, copia->contagem.salvas);
    // The source's wastebasket merges into the template's, named in the store
    // or, in an OST, by its name: one of it below the new top.
    const PastaLida* ipm = pasta_por_nid(*relida->nid_ipm, relida->raiz);
    ASSERT_NE(ipm, nullptr);
    EXPECT_EQ(std::count_if(ipm->filhas.begin(), ipm->filhas.end(),
                            [](const PastaLida& f) { return nome_da_pasta(f) == "Deleted Items"; }),
              1);

    // With workers, most messages are built away from the writer from the
    // names it had mapped; on one thread the writer builds them all. The two
    // files differ only where the new store's UID is: every node is in the
    // same place, and each message node and its subnodes hold the same bytes.
    auto sozinha = copiar_pst(*origem, SaidaPst::memoria(), "Copia", 1);
    ASSERT_TRUE(sozinha.ok()) << sozinha.erro().message();
    const auto bytes_sozinha = sozinha->finalizado.saida.soltar_bytes();
    ASSERT_EQ(bytes_sozinha.size(), bytes_copia.size());
    const auto relida_sozinha = abrir_pst(bytes_sozinha);
    ASSERT_TRUE(relida_sozinha.has_value());
    EXPECT_EQ(relida_sozinha->ndb.blocos.size(), relida->ndb.blocos.size());
    ASSERT_EQ(relida_sozinha->ndb.nos.size(), relida->ndb.nos.size());
    for (const auto& [nid, no] : relida->ndb.nos) {
        const EntradaNo* outro = relida_sozinha->ndb.no(nid);
        ASSERT_NE(outro, nullptr) << std::hex << nid;
        EXPECT_EQ(*outro, no) << std::hex << nid;
        if (tipo_nid(nid) != NID_TIPO_MENSAGEM) continue;
        DadosLidos a, b;
        EXPECT_EQ(ler_arvore_dados_juntos(relida->ndb, no.bidData, a),
                  ler_arvore_dados_juntos(relida_sozinha->ndb, outro->bidData, b))
            << std::hex << nid;
        EXPECT_EQ(dados_dos_subnos(relida->ndb, no.bidSub), dados_dos_subnos(relida_sozinha->ndb, outro->bidSub))
            << std::hex << nid;
    }

    const auto antes = teste::mensagens_da_origem(*origem);
    const auto depois = teste::mensagens_gravadas(*relida);
    ASSERT_EQ(antes.size(), copia->contagem.salvas);
    ASSERT_EQ(depois.size(), antes.size());
    for (size_t i = 0; i < antes.size(); ++i) {
        teste::comparar_mensagens(antes[i], depois[i], "mensagem " + std::to_string(i));
        EXPECT_EQ(teste::digests_dos_anexos(antes[i]), teste::digests_dos_anexos(depois[i])) << i;
    }

    if (teste::programa_presente("pffexport")) {
        const fs::path alvo = pasta.caminho() / "pff";
        const auto juizo = teste::julgar("pffexport", "-q -m all -t " + teste::entre_aspas(alvo) + " " +
                                                          teste::entre_aspas(saida));
        EXPECT_TRUE(juizo.limpo()) << juizo;
        EXPECT_FALSE(fs::exists(alvo.string() + ".orphans"));
        EXPECT_FALSE(fs::exists(alvo.string() + ".recovered"));
        EXPECT_EQ(teste::itens_do_pffexport(alvo.string() + ".export"), copia->contagem.salvas);
    }
    if (teste::programa_presente("lspst")) {
        const auto juizo = teste::julgar("lspst", teste::entre_aspas(saida));
        EXPECT_TRUE(juizo.limpo()) << juizo;
        // lspst lists no tasks and folds some kinds together, but every email.
        uint64_t itens = 0;
        std::istringstream linhas(juizo.saida);
        for (std::string linha; std::getline(linhas, linha);) {
            if (!linha.empty() && !linha.starts_with("Folder")) ++itens;
        }
        EXPECT_GE(itens, emails(antes));
        EXPECT_LE(itens, copia->contagem.salvas);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CopiaDoCorpus, ::testing::ValuesIn(arquivos_do_corpus()),
                         [](const auto& info) {
                             std::string nome;
                             for (const char c : info.param) nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return nome;
                         });

}  // namespace
}  // namespace correio::pst::escrita
