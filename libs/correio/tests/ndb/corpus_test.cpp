// Every real file of the corpus, whole and damaged.
#include <gtest/gtest.h>

#include <algorithm>

#include "auxiliar.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/arvore.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/varredura.hpp"

namespace correio::pst {
namespace {

// Totals over all the data trees that ler_tudo reads. Loss and damage are counted, not thrown, so
// a test can demand exact numbers.
struct Leitura {
    uint64_t faltando = 0;
    uint64_t ruins = 0;
    uint64_t bytes = 0;
    uint64_t nos_com_dados = 0;
};

// Reads every node's data tree, and the data tree of every subnode.
Leitura ler_tudo(const Ndb& ndb) {
    Leitura l;
    // Each tree gets a fresh DadosLidos, so its counters are added to the totals once and never
    // carried into the next tree.
    auto somar = [&](uint64_t bid) {
        DadosLidos d;
        l.bytes += ler_arvore_dados_juntos(ndb, bid, d).size();
        l.faltando += d.faltando;
        l.ruins += d.ruins;
    };
    for (const auto& [nid, no] : ndb.nos) {
        if (no.bidData != 0) {
            somar(no.bidData);
            ++l.nos_com_dados;
        }
        // A zero BID means there is no tree. The data is handled above this line because a node
        // without subnodes may still have data.
        if (no.bidSub == 0) continue;
        MapaSubnos subnos;
        ler_subnos(ndb, no.bidSub, subnos);
        for (const auto& [snid, s] : subnos) {
            if (s.bidData != 0) somar(s.bidData);
        }
    }
    return l;
}

// A file belongs here only if it loads with a valid header, no scan and no bad page, has nodes
// 0x21 and 0x122, and reads without a missing or bad block.
const char* const INTACTOS[] = {
    "aranetic__four_nesting_levels.pst",
    "aspose-net__Chunks-Test_part1.pst",
    "aspose-net__Outlook_1.pst",
    // Its header names stale root BIDs, but the walk starts from the offsets alone.
    "aspose-net__CSharp-Data-Outlook.pst",
    "aspose-net__SampleOstFile.ost",
    "aspose-net__passwordprotectedPST.pst",
    "gopst__32-bit.pst",
    "gopst__support.pst",
    "hughbe__Outlook98Backup.pst",
    "hughbe__hughbe_Outlook.pst",
    "javalibpst__dist-list.pst",
    "pst2john__2003_high-encryption_quickquick.pst",
    "pst2john__97_outlook_pass12345.pst",
    "pstextractor__pstextractortestpdf@outlook.com.ost",
    "pstsdk__sample1.pst",
    "pstsdk__sample2.pst",
    "pstsdk__submessage.pst",
    "rubymsg__attachAndInline.pst",
    "rubymsg__msgInMsg.pst",
};

TEST(Corpus, EveryIntactFileLoadsThroughItsBTreesAndReadsWithoutDamage) {
    for (const char* arquivo : INTACTOS) {
        SCOPED_TRACE(arquivo);
        const auto bytes = teste::ler_arquivo(teste::corpus_pst(arquivo));
        auto ndb = teste::carregar_como_abertura(bytes);
        ASSERT_TRUE(ndb);
        EXPECT_TRUE(ndb->cabecalho.valido);
        EXPECT_FALSE(ndb->saude.varredura);
        EXPECT_EQ(ndb->saude.paginas_ruins, 0u);
        // Zero bad pages would also hold if no page had been read, so the walk must show that it
        // read some.
        EXPECT_GT(ndb->saude.paginas_lidas, 0u);
        ASSERT_TRUE(ndb->no(0x21));
        ASSERT_TRUE(ndb->no(0x122));
        const Leitura l = ler_tudo(*ndb);
        EXPECT_EQ(l.faltando, 0u);
        EXPECT_EQ(l.ruins, 0u);
        // Guards the two zeros above in the same way: a load that reached no data would have
        // nothing missing or bad.
        EXPECT_GT(l.bytes, 0u);
    }
}

TEST(Corpus, FileWithABadHeaderCrcLoadsThroughTheScans) {
    const auto bytes =
        teste::ler_arquivo(teste::corpus_pst("aspose-net__AddingBulkMessagesWithImprovedPerformance.pst"));
    auto ndb = teste::carregar_como_abertura(bytes);
    ASSERT_TRUE(ndb);
    EXPECT_FALSE(ndb->cabecalho.valido);
    EXPECT_TRUE(ndb->saude.varredura);
    EXPECT_EQ(ndb->cripto(), CRIPTO_PERMUTACAO);
    EXPECT_TRUE(ndb->no(0x21));
    const Leitura l = ler_tudo(*ndb);
    EXPECT_EQ(l.faltando, 0u);
    EXPECT_EQ(l.ruins, 0u);
}

TEST(Corpus, HeaderCrcBrokenOnAnIntactFileForcesScansThatLoseNothing) {
    auto bytes = teste::ler_arquivo(teste::corpus_pst("gopst__support.pst"));
    const Ndb intacto = *teste::carregar_como_abertura(bytes);
    bytes[100] ^= std::byte{1};  // inside the CRC's span, in no field the reader uses
    auto ndb = teste::carregar_como_abertura(bytes);
    ASSERT_TRUE(ndb);
    EXPECT_FALSE(ndb->cabecalho.valido);
    EXPECT_TRUE(ndb->saude.varredura);
    EXPECT_EQ(ndb->cripto(), intacto.cripto());
    // Checks one direction only: each node of the intact load must be there with an equal entry,
    // while a node that the scans added would go unnoticed.
    for (const auto& [nid, no] : intacto.nos) EXPECT_EQ(ndb->nos.at(nid), no) << nid;
}

// A store rewritten many times, with old copies of its BBT pages still in the
// file: with any one BBT page zeroed, the scans bring back every block at the
// place the intact BBT gives, and find no BID in doubt.
TEST(Corpus, ABbtPageLostComesBackFromTheScansAsItWas) {
    const auto original = teste::ler_arquivo(teste::corpus_pst("javalibpst__dist-list.pst"));
    const Ndb intacto = *teste::carregar_como_abertura(original);
    size_t paginas = 0;
    // Pages are found by position, at each 512-byte step from INICIO_DADOS, not by following the
    // root. That way old copies get their turn at being zeroed too. The bound on ib + 512 also
    // keeps the fill below inside the buffer.
    for (uint64_t ib = INICIO_DADOS; ib + 512 <= original.size(); ib += 512) {
        if (!ler_pagina_bt(intacto, ib, PTYPE_BBT)) continue;
        SCOPED_TRACE(ib);
        ++paginas;
        // A new copy for each page, so that exactly one page is missing at a time.
        auto bytes = original;
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(ib), 512, std::byte{0});
        const auto ndb = teste::carregar_como_abertura(bytes);
        ASSERT_TRUE(ndb);
        EXPECT_EQ(ndb->perdas, Perdas{});
        for (const auto& [bid, bloco] : intacto.blocos) {
            const EntradaBloco* achado = ndb->bloco(bid);
            if (!bloco_confere(intacto, bloco.ib, bloco.cb, bid)) continue;  // left over in the intact file too
            ASSERT_TRUE(achado) << bid;
            EXPECT_EQ(achado->ib, bloco.ib) << bid;
        }
    }
    // Without this the test would pass on a file where the loop recognised no BBT page at all.
    EXPECT_GT(paginas, 30u);
}

TEST(Corpus, FileCutShortKeepsWhatLiesBeforeTheCut) {
    const auto inteiro = teste::ler_arquivo(teste::corpus_pst("gopst__support.pst"));
    const Ndb intacto = *teste::carregar_como_abertura(inteiro);
    // For a file of 1,000,000 bytes the cuts fall at 500,000, 200,000 and 17,508.
    for (size_t corte : {inteiro.size() / 2, inteiro.size() / 5, size_t{0x4400 + 100}}) {
        SCOPED_TRACE(corte);
        std::vector<std::byte> bytes(inteiro.begin(), inteiro.begin() + static_cast<std::ptrdiff_t>(corte));
        auto ndb = teste::carregar_como_abertura(bytes);
        if (!ndb) {
            // The cut at half the file is above this limit, so it has to load; the cut at a fifth
            // is below it and may be refused.
            EXPECT_LT(corte, inteiro.size() / 4);  // only a very short stump may hold no node
            continue;
        }
        // A header rebuilt by the scans takes the size of the bytes at hand as ibFileEof, so a
        // larger value shows that the stored header was used.
        EXPECT_GT(ndb->cabecalho.ibFileEof, bytes.size());
        // The walk may list blocks past the cut; reading them gives nothing.
        for (const auto& [bid, b] : ndb->blocos) {
            if (!correio::bin::cabe(bytes.size(), b.ib, b.cb)) {
                EXPECT_FALSE(ler_bloco(*ndb, bid)) << bid;
            }
        }
        const Leitura l = ler_tudo(*ndb);
        EXPECT_GT(l.faltando, 0u);
        EXPECT_LT(l.bytes, ler_tudo(intacto).bytes);
    }
}

TEST(Corpus, OneCorruptedBlockCostsOnlyItsOwnCheck) {
    auto bytes = teste::ler_arquivo(teste::corpus_pst("pst2john__97_outlook_pass12345.pst"));
    const Ndb antes = *teste::carregar_como_abertura(bytes);
    // The entry is copied out before the damage, to give both the place to hit and the size to
    // expect afterwards.
    const EntradaBloco caixa = *antes.bloco(antes.no(0x21)->bidData);
    // XOR with a nonzero mask is sure to change the byte. The middle of the stored data is hit, so
    // the index pages stay whole and no scan is needed.
    bytes[caixa.ib + caixa.cb / 2] ^= std::byte{0x55};
    const Ndb ndb = *teste::carregar_como_abertura(bytes);
    EXPECT_FALSE(ndb.saude.varredura);
    DadosLidos dados;
    ler_arvore_dados(ndb, ndb.no(0x21)->bidData, dados);
    // A block that fails its check counts as bad, not missing, and its piece is still delivered at
    // full length.
    EXPECT_EQ(dados.ruins, 1u);
    EXPECT_EQ(dados.faltando, 0u);
    ASSERT_EQ(dados.pedacos.size(), 1u);
    EXPECT_EQ(dados.pedacos[0].size(), caixa.cb);
    const Leitura l = ler_tudo(ndb);
    EXPECT_EQ(l.ruins, 1u);  // every other node reads cleanly
}

}  // namespace
}  // namespace correio::pst
