/*
 * Checks how a folder tree read from one PST is copied into a writer that already holds its
 * template's folders. Each test builds a small source tree by hand, runs copiar_arvore_de_pastas
 * on it with a fresh in-memory writer, and looks at two results: the returned map from source
 * folder to new NID, and the folders, properties and NID map left in the writer. Source folders
 * that play the IPM subtree or wastebasket role land on the template's own ones; other copied
 * folders get new NIDs.
 */
#include "pst/escrita/pastas.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "correio/bin/escritor.hpp"
#include "correio/bin/leitor.hpp"
#include "pst/escrita/escritor.hpp"
#include "correio/pst/escrita/modelo.hpp"
#include "escrita/loja.hpp"

namespace correio::pst::escrita {
namespace {

using Vetor = std::vector<std::byte>;

constexpr uint32_t IPM = 0x8022;  // the source's own IPM subtree
// An NID keeps its type in the low five bits and its index above them: 0x8102 is index 0x408, type
// 2. These values differ from the NIDs the writer hands out below, so a folder that kept its
// source NID would fail the test.
constexpr uint32_t INBOX = 0x8102;
constexpr uint32_t SUB = 0x8122;
constexpr uint32_t LIXO = 0x8142;
constexpr uint32_t LIXO_FILHA = 0x8162;
constexpr uint32_t SISTEMA = 0x8182;

PastaLida pasta(uint32_t nid, std::string_view nome, std::vector<PastaLida> filhas = {},
                uint8_t origem = ORIGEM_LISTADA) {
    PastaLida p;
    p.nid = nid;
    p.origem = origem;
    p.propriedades.push_back({texto_para_utf16(nome), NomeId{PR_DISPLAY_NAME}, PT_UNICODE});
    p.filhas = std::move(filhas);
    return p;
}

// The folder's NID sits in the last four of the 24 bytes, after 20 bytes that stay zero here.
Vetor entry_id(uint32_t nid) {
    Vetor v(20, std::byte{0});
    bin::acrescentar<uint32_t>(v, nid);
    return v;
}

// The wastebasket entry ID names LIXO even when the tree given has no such folder; in those tests
// the template's wastebasket simply stays as it was.
LeitorPst origem(std::optional<uint32_t> nid_ipm, std::vector<PastaLida> filhas_da_raiz) {
    LeitorPst leitor;
    leitor.nid_ipm = nid_ipm;
    leitor.raiz = pasta(NID_RAIZ, "", std::move(filhas_da_raiz));
    leitor.propriedades_caixa.push_back({entry_id(LIXO), NomeId{PR_IPM_WASTEBASKET_ENTRYID}, PT_BINARY});
    return leitor;
}

// An NID the writer doesn't hold makes at() throw, which fails the test; a folder without a
// display name gives an empty string.
std::string nome(const EscritorPst& e, uint32_t nid) {
    const auto& props = e.pastas.at(nid).propriedades;
    const auto p = std::find_if(props.begin(), props.end(), [](const auto& x) { return x.id == PR_DISPLAY_NAME; });
    return p == props.end() ? "" : utf16_para_texto(p->valor);
}

// Names come in the order of the stored child list, so comparisons against it check order too.
std::vector<std::string> nomes_das_filhas(const EscritorPst& e, uint32_t nid) {
    std::vector<std::string> nomes;
    for (const uint32_t f : e.pastas.at(nid).filhas) nomes.push_back(nome(e, f));
    return nomes;
}

TEST(CopiaDePastas, IpmComLixeira) {
    auto e = teste::escritor_em_memoria();
    const auto antes = e.pastas.size();
    const auto leitor = origem(IPM, {pasta(IPM, "Topo", {pasta(INBOX, "Entrada", {pasta(SUB, "Sub")}),
                                                         pasta(LIXO, "Lixo", {pasta(LIXO_FILHA, "Velhos")})}),
                                     pasta(SISTEMA, "Sistema")});
    const auto mapa = copiar_arvore_de_pastas(leitor, e);

    EXPECT_EQ(mapa.at(IPM), e.nid_ipm);
    // New folders take consecutive indices from 0x405. LIXO uses none, since it maps to the
    // existing wastebasket, so LIXO_FILHA gets 0x407: 0x407 * 32 + 2 = 0x80E2.
    EXPECT_EQ(mapa.at(INBOX), 0x80A2u);  // index 0x405
    EXPECT_EQ(mapa.at(SUB), 0x80C2u);
    EXPECT_EQ(mapa.at(LIXO), e.nid_lixeira);
    EXPECT_EQ(mapa.at(LIXO_FILHA), 0x80E2u);
    EXPECT_FALSE(mapa.contains(SISTEMA));
    EXPECT_FALSE(mapa.contains(NID_RAIZ));  // the root's own messages go to the IPM subtree
    // Five folders of the subtree are mapped but only INBOX, SUB and LIXO_FILHA are created.
    EXPECT_EQ(e.pastas.size(), antes + 3);
    EXPECT_EQ(e.pastas.at(0x80E2).pai, e.nid_lixeira);
    // Unlike the returned map, the writer's own NID map does hold the root, and sends it to
    // itself.
    EXPECT_EQ(e.mapa_nids.at(NID_RAIZ), NID_RAIZ);
    EXPECT_EQ(e.mapa_nids.at(IPM), e.nid_ipm);
    EXPECT_EQ(e.mapa_nids.at(INBOX), 0x80A2u);
    EXPECT_EQ(nome(e, 0x80A2), "Entrada");
    // The template's IPM subtree keeps its own name; its wastebasket comes first.
    EXPECT_EQ(e.pastas.at(e.nid_ipm).filhas, (std::vector<uint32_t>{e.nid_lixeira, 0x80A2}));
}

// No IPM subtree, one the tree does not hold, or one that is the root itself:
// every folder below the source root goes under the new IPM subtree.
TEST(CopiaDePastas, SemIpmUtilizavelCopiaTudoSobOIpmNovo) {
    for (const std::optional<uint32_t> ipm : {std::optional<uint32_t>{}, std::optional<uint32_t>{0x9999},
                                              std::optional<uint32_t>{NID_RAIZ}}) {
        auto e = teste::escritor_em_memoria();
        const auto leitor = origem(ipm, {pasta(0x8202, "A", {pasta(0x8222, "A1")}), pasta(0x8242, "B")});
        const auto mapa = copiar_arvore_de_pastas(leitor, e);
        // With the whole tree copied, the root is in the returned map, in contrast to the case
        // with a usable IPM subtree.
        EXPECT_EQ(mapa.at(NID_RAIZ), e.nid_ipm);
        EXPECT_EQ(nomes_das_filhas(e, e.nid_ipm), (std::vector<std::string>{nome(e, e.nid_lixeira), "A", "B"}));
        EXPECT_EQ(nomes_das_filhas(e, mapa.at(0x8202)), std::vector<std::string>{"A1"});
    }
}

// Both recovered folders have NID 0, so the NID can't tell them apart. Their keys come from
// chaves_das_pastas, looked up by the folder's address, so leitor must stay in place while they
// are used.
TEST(CopiaDePastas, RecuperadosSemNidEmAmbosOsCaminhos) {
    for (const bool com_ipm : {true, false}) {
        auto e = teste::escritor_em_memoria();
        PastaLida recuperados = pasta(0, "Recuperados", {pasta(0, "Mais")}, ORIGEM_RECUPERADOS);
        const auto leitor = origem(com_ipm ? std::optional<uint32_t>(IPM) : std::nullopt,
                                   {pasta(IPM, "Topo"), std::move(recuperados)});
        const auto mapa = copiar_arvore_de_pastas(leitor, e);
        const auto chaves = chaves_das_pastas(leitor.raiz);
        const uint32_t chave = chaves.at(&leitor.raiz.filhas[1]);
        const uint32_t chave_filha = chaves.at(&leitor.raiz.filhas[1].filhas[0]);
        EXPECT_NE(chave & CHAVE_SEM_NID, 0u);
        EXPECT_NE(chave, chave_filha);
        ASSERT_TRUE(mapa.contains(chave));
        // Even with a usable IPM subtree, a recovered folder beside it is copied under the new
        // one, whereas the listed SISTEMA folder in the first test is left out.
        EXPECT_EQ(e.pastas.at(mapa.at(chave)).pai, e.nid_ipm);
        EXPECT_EQ(nomes_das_filhas(e, mapa.at(chave)), std::vector<std::string>{"Mais"});
        EXPECT_FALSE(e.mapa_nids.contains(0));
    }
}

TEST(CopiaDePastas, EntryIdsEspeciaisDaRaizEContagensDaOrigem) {
    auto e = teste::escritor_em_memoria();
    auto leitor = origem(IPM, {pasta(IPM, "Topo", {pasta(INBOX, "Entrada")})});
    leitor.raiz.propriedades.push_back({entry_id(INBOX), NomeId{0x36D0}, PT_BINARY});
    leitor.raiz.propriedades.push_back({entry_id(INBOX), NomeId{0x36D1}, PT_LONG});  // wrong type: left
    auto& inbox = leitor.raiz.filhas[0].filhas[0];
    inbox.propriedades.push_back({{std::byte{7}, {}, {}, {}}, NomeId{PR_CONTENT_COUNT}, PT_LONG});
    inbox.propriedades.push_back({{std::byte{1}}, NomeId{PR_SUBFOLDERS}, PT_BOOLEAN});
    const auto mapa = copiar_arvore_de_pastas(leitor, e);

    const auto& raiz = e.pastas.at(NID_RAIZ).propriedades;
    // Exactly one entry: the source's value must not end up next to another with the same id.
    EXPECT_EQ(std::count_if(raiz.begin(), raiz.end(), [](const auto& p) { return p.id == 0x36D0; }), 1);
    const auto agenda = std::find_if(raiz.begin(), raiz.end(), [](const auto& p) { return p.id == 0x36D0; });
    EXPECT_EQ(agenda->valor, entry_id(INBOX));  // still the source's: finalizar_pst rewrites it
    EXPECT_TRUE(std::none_of(raiz.begin(), raiz.end(), [](const auto& p) { return p.id == 0x36D1; }));
    // INBOX has no child folders here although its source PR_SUBFOLDERS says true, so carrying
    // such values over could contradict the new tree.
    const auto& nova = e.pastas.at(mapa.at(INBOX)).propriedades;
    EXPECT_TRUE(std::none_of(nova.begin(), nova.end(),
                             [](const auto& p) { return p.id == PR_CONTENT_COUNT || p.id == PR_SUBFOLDERS; }));
}

// The comparison covers the whole property list, so the source root's display name must not leak
// into the new root either.
TEST(CopiaDePastas, RaizSemEntryIdsMantemAsDoModelo) {
    auto e = teste::escritor_em_memoria();
    const auto antes = e.pastas.at(NID_RAIZ).propriedades;
    const auto leitor = origem(IPM, {pasta(IPM, "Topo")});
    copiar_arvore_de_pastas(leitor, e);
    EXPECT_EQ(e.pastas.at(NID_RAIZ).propriedades, antes);
}

}  // namespace
}  // namespace correio::pst::escrita
