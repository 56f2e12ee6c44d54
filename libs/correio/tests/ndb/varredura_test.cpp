#include "correio/pst/ndb/varredura.hpp"

#include <gtest/gtest.h>

#include <random>

#include "auxiliar.hpp"
#include "comum/gerador_pst.hpp"
#include "correio/pst/ndb/bloco.hpp"

namespace correio::pst {
namespace {

using teste::bytes_de;
using teste::GeradorPst;
using teste::Vetor;

Vetor zerar(Vetor bytes, uint64_t pos, uint64_t n) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), n, std::byte{0});
    return bytes;
}

// Real files whose header lost its magic: the trial loads find the format,
// the scans the nodes, and the crypt detection the method of the store block.
TEST(Varredura, HeaderWithoutMagicIsRebuiltFromTheRawBytes) {
    struct Caso {
        const char* arquivo;
        FormatoPst formato;
        uint8_t cripto;
    };
    const Caso casos[] = {
        {"pstsdk__sample1.pst", FormatoPst::Unicode, CRIPTO_PERMUTACAO},
        {"pstsdk__sample2.pst", FormatoPst::Ansi, CRIPTO_PERMUTACAO},
        {"pst2john__2003_high-encryption_quickquick.pst", FormatoPst::Unicode, CRIPTO_CICLICA},
        {"pstextractor__pstextractortestpdf@outlook.com.ost", FormatoPst::Unicode4k, CRIPTO_NENHUMA},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const auto original = teste::ler_arquivo(teste::corpus_pst(c.arquivo));
        const Ndb intacto = *teste::carregar_como_abertura(original);
        auto bytes = zerar(original, 0, 4);
        ASSERT_FALSE(ler_cabecalho(bytes));
        auto cab = varredura_de_teste(bytes);
        ASSERT_TRUE(cab);
        EXPECT_EQ(cab->formato, c.formato);
        EXPECT_EQ(cab->ibFileEof, bytes.size());
        EXPECT_FALSE(cab->valido);
        auto ndb = teste::carregar_como_abertura(bytes);
        ASSERT_TRUE(ndb);
        EXPECT_EQ(ndb->cripto(), c.cripto);
        EXPECT_TRUE(ndb->saude.varredura);
        // Scans take a node only with a known data block, so empty nodes stay behind.
        for (const auto& [nid, no] : intacto.nos) {
            if (no.bidData != 0) {
                EXPECT_TRUE(ndb->nos.contains(nid)) << nid;
            }
        }
        auto caixa = ler_bloco(*ndb, ndb->no(0x21)->bidData);
        ASSERT_TRUE(caixa);
        EXPECT_TRUE(caixa->integro);
        EXPECT_EQ(static_cast<uint8_t>(caixa->dados[2]), 0xEC);
    }
}

// The same real files with their B-tree roots zeroed load through the scans
// to the nodes the walk found, pointing at the same blocks.
TEST(Varredura, ZeroedRootsLoadThroughTheScansToTheSameNodes) {
    for (const char* arquivo : {"pstsdk__sample1.pst", "pstsdk__sample2.pst", "gopst__support.pst",
                                "pst2john__97_outlook_pass12345.pst", "aspose-net__SampleOstFile.ost",
                                "pstextractor__pstextractortestpdf@outlook.com.ost"}) {
        SCOPED_TRACE(arquivo);
        const auto original = teste::ler_arquivo(teste::corpus_pst(arquivo));
        const auto cab = *ler_cabecalho(original);
        const Ndb intacto = carregar_ndb(original, original.size(), cab, false);
        CabecalhoPst sem_raizes = cab;
        sem_raizes.BREFNBT = {};
        sem_raizes.BREFBBT = {};
        const Ndb refeito = carregar_ndb(original, original.size(), sem_raizes, false);
        EXPECT_EQ(refeito.saude.paginas_ruins, 1u);  // offset 0 is the header, not a page
        EXPECT_TRUE(refeito.saude.varredura);
        EXPECT_EQ(refeito.saude.nos_pela_varredura, refeito.nos.size());
        for (const auto& [nid, no] : intacto.nos) {
            if (no.bidData == 0) continue;
            const EntradaNo* achado = refeito.no(nid);
            ASSERT_TRUE(achado) << nid;
            // Old copies of rewritten NBT pages lie in the file too: the newest entry must win.
            EXPECT_TRUE(achado->pela_varredura) << nid;
            EXPECT_EQ((EntradaNo{achado->bidData, achado->bidSub, achado->nidParent}), no) << nid;
        }
        for (const auto& [bid, bloco] : intacto.blocos) EXPECT_TRUE(refeito.blocos.contains(bid)) << bid;
    }
}

TEST(Varredura, DamagedNbtRootGivesBackTheNodesWhoseBlocksAreKnown) {
    GeradorPst gerador;
    for (uint32_t i = 0; i < 10; ++i) gerador.no_com_dados(0x24 + 0x20 * i, bytes_de("dados"), 0x122);
    auto g = gerador.gerar();
    auto cab = ler_cabecalho(g.bytes);
    // The page's CRC fails: in the unused high half of entry 3's NID the page is
    // still read whole; in entry 3's bidData that entry alone is refused, and the
    // page counts as a loss. Bad ptype bytes make the page unreadable: every node is lost.
    const struct {
        uint64_t pos;
        size_t nos;
        uint64_t perdas;
    } casos[] = {{3 * 32 + 4, 10, 0}, {3 * 32 + 8, 9, 1}, {496, 0, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pos);
        auto bytes = g.bytes;
        bytes[g.raiz_nbt + c.pos] ^= std::byte{0xFF};
        Ndb ndb = carregar_ndb(bytes, bytes.size(), *cab, false);
        EXPECT_EQ(ndb.saude.paginas_ruins, 1u);
        EXPECT_TRUE(ndb.saude.varredura);
        EXPECT_EQ(ndb.saude.blocos_pela_varredura, 0u);  // the BBT walk had them all
        EXPECT_EQ(ndb.saude.nos_pela_varredura, 0u);
        EXPECT_EQ(ndb.nos.size(), c.nos);
        EXPECT_EQ(ndb.perdas.paginas_nbt, c.perdas);
        EXPECT_EQ(ndb.perdas.alem_do_fim, 0u);
    }

    // A forced scan of the intact file adds nothing the walk did not have.
    Ndb forcado = carregar_ndb(g.bytes, g.bytes.size(), *cab, true);
    EXPECT_TRUE(forcado.saude.varredura);
    EXPECT_EQ(forcado.nos.size(), 10u);
    EXPECT_EQ(forcado.saude.nos_pela_varredura, 0u);
    EXPECT_EQ(forcado.saude.blocos_pela_varredura, 0u);
}

// A scan through the whole file tells its owner as it goes, so the pages it
// read can be given back while it runs; the load is the same either way.
TEST(Varredura, ScansTellTheOwnerAsTheyGo) {
    const auto bytes = teste::ler_arquivo(teste::corpus_pst("aspose-net__Chunks-Test_part1.pst"));
    const auto cab = ler_cabecalho(bytes);
    ASSERT_TRUE(cab.has_value());
    uint64_t avisos = 0;
    const Ndb ouvido = carregar_ndb(bytes, bytes.size(), *cab, true, [&avisos] { ++avisos; });
    const Ndb mudo = carregar_ndb(bytes, bytes.size(), *cab, true);
    EXPECT_GT(avisos, 0u);
    EXPECT_EQ(ouvido.nos.size(), mudo.nos.size());
    EXPECT_EQ(ouvido.blocos.size(), mudo.blocos.size());
}

TEST(Varredura, ScansRebuildBothMapsWhenTheRootsAreGone) {
    for (FormatoPst formato : {FormatoPst::Ansi, FormatoPst::Unicode, FormatoPst::Unicode4k}) {
        SCOPED_TRACE(int(formato));
        GeradorPst gerador(formato, CRIPTO_PERMUTACAO);
        for (uint32_t i = 0; i < 50; ++i) gerador.no_com_dados(0x24 + 0x20 * i, bytes_de("dados"), 0x122);
        const uint64_t ruim = gerador.bloco(bytes_de("a block whose CRC will fail"));
        gerador.no(0x8004, ruim);
        auto g = gerador.gerar();
        auto bytes = g.bytes;
        bytes[g.ib_por_bid.at(ruim)] ^= std::byte{1};
        CabecalhoPst cab = *ler_cabecalho(bytes);
        cab.BREFBBT = {};
        cab.BREFNBT = {};
        Ndb ndb = carregar_ndb(bytes, bytes.size(), cab, false);
        EXPECT_EQ(ndb.nos.size(), 50u);
        EXPECT_EQ(ndb.blocos.size(), 50u);  // neither the page scan nor the block scan takes the bad block
        EXPECT_FALSE(ndb.nos.contains(0x8004));
        EXPECT_EQ(ndb.saude.blocos_pela_varredura, 50u);
        EXPECT_EQ(ndb.saude.nos_pela_varredura, 50u);
    }
}

// A stale copy of a block: sound, under the BID of the current one, with
// other bytes. While the BBT names the current block nothing is in doubt;
// with the BBT gone the scans keep the first they meet and count the doubt as
// a loss, since no check tells the two apart. A plain copy is no doubt.
TEST(Varredura, TwoSoundBlocksUnderOneBidAreALossOnlyWithoutTheBbt) {
    struct Caso {
        const char* nome;
        const char* velho;
        bool sem_bbt;
        uint64_t ambiguos;
    };
    const Caso casos[] = {
        {"BBT walked", "versao antiga", false, 0},
        {"BBT lost", "versao antiga", true, 1},
        {"BBT lost, same bytes", "versao  atual", true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        GeradorPst gerador;
        const uint64_t velho = gerador.bloco(bytes_de(c.velho));
        const uint64_t atual = gerador.no_com_dados(0x21, bytes_de("versao  atual"));
        auto g = gerador.gerar();
        const uint64_t ib_velho = g.ib_por_bid.at(velho);
        const uint64_t trailer = ib_velho + tamanho_bloco(FormatoPst::Unicode, 13) - tamanho_trailer(FormatoPst::Unicode);
        GeradorPst::escrever<uint16_t>(g.bytes, trailer + 2, assinatura_bloco(ib_velho, atual));
        GeradorPst::escrever<uint64_t>(g.bytes, trailer + 8, atual);
        if (c.sem_bbt) g.bytes = zerar(g.bytes, g.raiz_bbt, 512);

        const auto ndb = teste::carregar_como_abertura(g.bytes);
        ASSERT_TRUE(ndb);
        EXPECT_EQ(ndb->perdas.blocos_ambiguos, c.ambiguos);
        EXPECT_EQ(ndb->perdas.indices(), c.ambiguos);
        ASSERT_TRUE(ndb->bloco(atual));
        EXPECT_EQ(ndb->bloco(atual)->ib, c.sem_bbt ? ib_velho : g.ib_por_bid.at(atual));
        EXPECT_EQ(ndb->bloco(atual)->pela_varredura, c.sem_bbt);
    }
}

TEST(Varredura, BlockScanAloneFindsBlocksWhenEveryPageIsGone) {
    GeradorPst gerador;
    std::vector<uint64_t> bids;
    for (int i = 0; i < 5; ++i) bids.push_back(gerador.bloco(Vetor(100 + 300 * i, std::byte{'k'})));
    auto g = gerador.gerar();
    // Cut the file where the pages begin.
    const uint64_t fim = *std::min_element(g.paginas_bbt.begin(), g.paginas_bbt.end());
    Vetor bytes(g.bytes.begin(), g.bytes.begin() + static_cast<std::ptrdiff_t>(fim));
    CabecalhoPst cab = *ler_cabecalho(g.bytes);
    Ndb ndb = carregar_ndb(bytes, bytes.size(), cab, true);
    EXPECT_EQ(ndb.blocos.size(), 5u);
    for (uint64_t bid : bids) {
        ASSERT_TRUE(ndb.bloco(bid));
        EXPECT_EQ(ndb.bloco(bid)->ib, g.ib_por_bid.at(bid));
    }
    EXPECT_TRUE(ndb.nos.empty());
}

TEST(Varredura, BlockScanTakesStoredSizesUpTo65000Only) {
    GeradorPst gerador;
    const uint64_t maior_aceito = gerador.bloco(Vetor(65000, std::byte{'m'}));
    const uint64_t grande_demais = gerador.bloco(Vetor(65001, std::byte{'n'}));
    auto g = gerador.gerar();
    // Only the blocks, without the pages that would list them.
    const uint64_t fim = *std::min_element(g.paginas_bbt.begin(), g.paginas_bbt.end());
    Ndb ndb = carregar_ndb(g.bytes, fim, *ler_cabecalho(g.bytes), true);
    EXPECT_TRUE(ndb.bloco(maior_aceito));
    EXPECT_FALSE(ndb.bloco(grande_demais));  // a sound block, but past what the scan accepts
}

TEST(Varredura, NothingUsableInForeignOrTinyFiles) {
    std::mt19937 aleatorio(7);
    Vetor ruido(300000);
    for (auto& b : ruido) b = static_cast<std::byte>(aleatorio());
    Vetor texto = bytes_de(std::string(100000, 'x'));
    Vetor zeros(0x4400 + 64, std::byte{0});
    for (const Vetor* bytes : {&ruido, &texto, &zeros}) {
        EXPECT_FALSE(varredura_de_teste(*bytes));
        EXPECT_FALSE(teste::carregar_como_abertura(*bytes));
    }
    GeradorPst gerador;
    gerador.no_com_dados(0x21, bytes_de("x"));
    auto g = gerador.gerar();
    Vetor curto(g.bytes.begin(), g.bytes.begin() + 563);
    EXPECT_FALSE(teste::carregar_como_abertura(curto));
    Ndb ndb = carregar_ndb(curto, curto.size(), *ler_cabecalho(g.bytes), true);
    EXPECT_TRUE(ndb.nos.empty());
    EXPECT_TRUE(ndb.blocos.empty());
}

TEST(Varredura, TrialLoadsLookOnlyAtTheWindowAndCryptDetectionNeedsAStoreBlock) {
    // Nodes past the window are not seen by a trial load over it.
    GeradorPst gerador;
    gerador.no_com_dados(0x21, bytes_de("no heap here"));
    auto g = gerador.gerar();
    auto bytes = zerar(g.bytes, 0, 4);
    Ndb janela = carregar_ndb(bytes, 0x4400, CabecalhoPst{}, true);
    EXPECT_TRUE(janela.nos.empty());
    EXPECT_EQ(janela.dados.size(), 0x4400u);

    auto ndb = teste::carregar_como_abertura(bytes);
    ASSERT_TRUE(ndb);
    EXPECT_EQ(ndb->cripto(), CRIPTO_PERMUTACAO);  // no 0xEC anywhere: left as the trial loads set it
    Ndb valido = carregar_ndb(g.bytes, g.bytes.size(), *ler_cabecalho(g.bytes), false);
    valido.cabecalho.cripto = CRIPTO_CICLICA;
    detectar_cripto(valido);  // a valid header is never second-guessed
    EXPECT_EQ(valido.cripto(), CRIPTO_CICLICA);
}

TEST(Varredura, CryptDetectionTellsTheThreeMethodsApartByTheStoreBlock) {
    const Vetor heap{std::byte{0x10}, std::byte{0x00}, std::byte{0xEC}, std::byte{0xBC}};
    for (uint8_t cripto : {CRIPTO_NENHUMA, CRIPTO_PERMUTACAO, CRIPTO_CICLICA}) {
        for (FormatoPst formato : {FormatoPst::Ansi, FormatoPst::Unicode}) {
            SCOPED_TRACE(testing::Message() << int(cripto) << " " << int(formato));
            GeradorPst gerador(formato, cripto);
            gerador.no_com_dados(0x21, heap);
            auto bytes = zerar(gerador.gerar().bytes, 0, 4);
            auto ndb = teste::carregar_como_abertura(bytes);
            ASSERT_TRUE(ndb);
            EXPECT_EQ(ndb->formato(), formato);
            EXPECT_EQ(ndb->cripto(), cripto);
        }
    }
}

}  // namespace
}  // namespace correio::pst
