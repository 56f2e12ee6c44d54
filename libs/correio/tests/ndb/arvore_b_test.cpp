#include <gtest/gtest.h>

#include "auxiliar.hpp"
#include "comum/gerador_pst.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst {
namespace {

using teste::bytes_de;
using teste::GeradorPst;
using teste::PstGerado;

// A store of `n` nodes, enough for the trees to need index pages.
PstGerado loja(FormatoPst formato, uint32_t n) {
    GeradorPst gerador(formato, CRIPTO_PERMUTACAO);
    for (uint32_t i = 0; i < n; ++i) gerador.no_com_dados(0x20 + 0x20 * i + 4, bytes_de("node data"), 0x122);
    return gerador.gerar();
}


TEST(ArvoreB, WalksMultiLevelTreesOfEveryFormatWithoutScanning) {
    for (FormatoPst formato : {FormatoPst::Ansi, FormatoPst::Unicode, FormatoPst::Unicode4k}) {
        SCOPED_TRACE(int(formato));
        auto g = loja(formato, 400);
        Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
        EXPECT_EQ(ndb.nos.size(), 400u);
        EXPECT_EQ(ndb.blocos.size(), 400u);
        EXPECT_EQ(ndb.saude.paginas_lidas, g.paginas_nbt.size() + g.paginas_bbt.size());
        EXPECT_EQ(ndb.saude, (Saude{ndb.saude.paginas_lidas, 0, false, 0, 0}));
        const EntradaNo* no = ndb.no(0x24);
        ASSERT_TRUE(no);
        EXPECT_EQ(no->nidParent, 0x122u);
        auto bloco = ler_bloco(ndb, no->bidData);
        ASSERT_TRUE(bloco);
        EXPECT_EQ(bloco->dados, bytes_de("node data"));
    }
}

// A sound store with an index of many pages: the walk tells the map's owner
// every so many pages and after each tree, so the index read through the map
// need not stay resident; what is loaded is the same either way.
TEST(ArvoreB, WalksTellTheOwnerAsTheyGo) {
    const auto g = loja(FormatoPst::Unicode, 6000);
    ASSERT_GT(g.paginas_bbt.size(), 256u);
    const auto cab = ler_cabecalho(g.bytes);
    ASSERT_TRUE(cab.has_value());
    uint64_t avisos = 0;
    const Ndb ouvido = carregar_ndb(g.bytes, g.bytes.size(), *cab, false, [&avisos] { ++avisos; });
    const Ndb mudo = carregar_ndb(g.bytes, g.bytes.size(), *cab, false);
    EXPECT_FALSE(ouvido.saude.varredura);
    EXPECT_GT(avisos, 2u);  // more than once per tree
    EXPECT_EQ(ouvido.nos.size(), 6000u);
    EXPECT_EQ(ouvido.nos.size(), mudo.nos.size());
    EXPECT_EQ(ouvido.blocos.size(), mudo.blocos.size());
}

// One page of the generated Unicode store, changed and its CRC redone.
struct CasoPagina {
    const char* nome;
    uint64_t pos;  // inside the NBT root page (a leaf)
    uint8_t valor;
};

TEST(ArvoreB, PagesThatFailACheckCountAsBadAndTheScansTakeOver) {
    const CasoPagina casos[] = {
        {"wrong ptype", 496, 0x80},
        {"wrong ptypeRepeat", 497, 0x7F},
        {"cbEnt of an index entry on an NBT leaf", 490, 24},
        {"cEnt x cbEnt past the entry area", 488, 16},
    };
    auto g = loja(FormatoPst::Unicode, 3);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto bytes = g.bytes;
        GeradorPst::escrever<uint8_t>(bytes, g.raiz_nbt + c.pos, c.valor);
        GeradorPst::refazer_crc_pagina(bytes, FormatoPst::Unicode, g.raiz_nbt);
        Ndb ndb = teste::carregar_pelo_cabecalho(bytes);
        EXPECT_EQ(ndb.saude.paginas_ruins, 1u);
        EXPECT_TRUE(ndb.saude.varredura);
    }
    auto bytes = g.bytes;
    bytes[g.raiz_nbt + 5] ^= std::byte{1};  // CRC no longer matches
    EXPECT_EQ(teste::carregar_pelo_cabecalho(bytes).saude.paginas_ruins, 1u);
}

TEST(ArvoreB, AnsiPagesMayCarryTheCrcOfTheirFirst496Bytes) {
    auto g = loja(FormatoPst::Ansi, 3);
    auto bytes = g.bytes;
    const uint64_t p = g.raiz_nbt;
    GeradorPst::escrever<uint32_t>(bytes, p + 508, crc_pst(std::span<const std::byte>(bytes).subspan(p, 496)));
    Ndb ndb = teste::carregar_pelo_cabecalho(bytes);
    EXPECT_EQ(ndb.saude.paginas_ruins, 0u);
    EXPECT_EQ(ndb.nos.size(), 3u);
    // A cbEnt of 24 is no ANSI entry size.
    GeradorPst::escrever<uint8_t>(bytes, p + 498, 24);
    GeradorPst::refazer_crc_pagina(bytes, FormatoPst::Ansi, p);
    EXPECT_EQ(teste::carregar_pelo_cabecalho(bytes).saude.paginas_ruins, 1u);
}

TEST(ArvoreB, ChildPagesMetTwiceAreReadOnceAndLoopsEnd) {
    auto g = loja(FormatoPst::Unicode, 40);  // NBT: 3 leaves under one index root
    ASSERT_EQ(g.paginas_nbt.size(), 4u);
    const uint64_t raiz = g.raiz_nbt;
    auto bytes = g.bytes;
    // Second index entry names the first child; third names the root itself.
    GeradorPst::escrever<uint64_t>(bytes, raiz + 24 + 16, g.paginas_nbt[0]);
    GeradorPst::escrever<uint64_t>(bytes, raiz + 48 + 16, raiz);
    GeradorPst::refazer_crc_pagina(bytes, FormatoPst::Unicode, raiz);
    Ndb ndb = teste::carregar_pelo_cabecalho(bytes);
    EXPECT_EQ(ndb.saude.paginas_lidas, g.paginas_bbt.size() + 2);
    EXPECT_EQ(ndb.saude.paginas_ruins, 0u);
    EXPECT_EQ(ndb.nos.size(), 15u);  // the first leaf only
    EXPECT_FALSE(ndb.saude.varredura);
}

TEST(ArvoreB, TreesDeeperThanTheLimitLoseTheirLastLevelUncounted) {
    // A chain of index pages, each with one entry naming the next, ending in a leaf.
    auto g = loja(FormatoPst::Unicode, 1);
    auto bytes = g.bytes;
    const uint64_t folha = g.raiz_nbt;
    std::vector<uint64_t> cadeia;
    for (int nivel = 17; nivel >= 1; --nivel) {
        const uint64_t ib = bytes.size();
        bytes.resize(ib + 512, std::byte{0});
        GeradorPst::escrever<uint64_t>(bytes, ib + 16, cadeia.empty() ? folha : cadeia.back());
        GeradorPst::escrever<uint8_t>(bytes, ib + 488, 1);
        GeradorPst::escrever<uint8_t>(bytes, ib + 490, 24);
        GeradorPst::escrever<uint8_t>(bytes, ib + 491, static_cast<uint8_t>(nivel));
        GeradorPst::escrever<uint8_t>(bytes, ib + 496, PTYPE_NBT);
        GeradorPst::escrever<uint8_t>(bytes, ib + 497, PTYPE_NBT);
        GeradorPst::refazer_crc_pagina(bytes, FormatoPst::Unicode, ib);
        cadeia.push_back(ib);
    }
    auto com_raiz = [&](uint64_t raiz) {
        auto b = bytes;
        GeradorPst::escrever<uint64_t>(b, 224, raiz);
        GeradorPst::refazer_crc_cabecalho(b, FormatoPst::Unicode);
        return teste::carregar_pelo_cabecalho(b);
    };
    // Root plus 16 levels below reaches the leaf; one level more does not.
    Ndb raso = com_raiz(cadeia[cadeia.size() - 2]);
    EXPECT_EQ(raso.nos.size(), 1u);
    EXPECT_EQ(raso.saude.paginas_ruins, 0u);
    Ndb fundo = com_raiz(cadeia.back());
    EXPECT_EQ(fundo.saude.paginas_ruins, 0u);
    EXPECT_EQ(fundo.saude.paginas_lidas, g.paginas_bbt.size() + 17);
    EXPECT_TRUE(fundo.saude.varredura);  // nothing found by the walk
}

TEST(ArvoreB, FirstEntryOfAKeyWinsAndZeroKeysAreSkipped) {
    GeradorPst gerador;
    const uint64_t a = gerador.bloco(bytes_de("a"));
    const uint64_t b = gerador.bloco(bytes_de("b"));
    gerador.no(0x44, a, 0, 1);
    gerador.no(0x44, b, 0, 2);
    auto g = gerador.gerar();
    Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
    ASSERT_TRUE(ndb.no(0x44));
    EXPECT_EQ(ndb.no(0x44)->bidData, a);

    std::vector<std::byte> entrada(24, std::byte{0});
    auto bbt = [&](uint64_t bid, uint64_t ib) {
        GeradorPst::escrever<uint64_t>(entrada, 0, bid);
        GeradorPst::escrever<uint64_t>(entrada, 8, ib);
        adicionar_entrada_bbt(ndb, entrada, 24, false);
    };
    bbt(0x9000, 0x111);
    bbt(0x9001, 0x222);
    bbt(0, 0x333);
    EXPECT_EQ(ndb.bloco(0x9001)->ib, 0x111u);
    EXPECT_FALSE(ndb.blocos.contains(0));
    std::vector<std::byte> no(32, std::byte{0});
    adicionar_entrada_nbt(ndb, no, 32, false);
    EXPECT_FALSE(ndb.nos.contains(0));
    adicionar_entrada_nbt(ndb, std::span<const std::byte>(no).first(20), 32, false);  // too short
    EXPECT_FALSE(ndb.nos.contains(0));
}

TEST(ArvoreB, FourKPagesMayStartAtAny512ByteBoundary) {
    auto g = loja(FormatoPst::Unicode4k, 3);
    ASSERT_NE(g.raiz_nbt % 4096, 0u);  // the generator packs pages at 512-byte steps
    Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
    EXPECT_EQ(ndb.nos.size(), 3u);
    EXPECT_EQ(ndb.saude.paginas_ruins, 0u);
}

TEST(Saude, TechnicalTextNamesEveryFieldInOrder) {
    EXPECT_EQ(texto_saude(Saude{12, 0, false, 0, 0}),
              "Saude { paginas_lidas: 12, paginas_ruins: 0, varredura: false, blocos_pela_varredura: 0, "
              "nos_pela_varredura: 0 }");
    EXPECT_EQ(texto_saude(Saude{1, 2, true, 3, 4}),
              "Saude { paginas_lidas: 1, paginas_ruins: 2, varredura: true, blocos_pela_varredura: 3, "
              "nos_pela_varredura: 4 }");
}

}  // namespace
}  // namespace correio::pst

namespace correio::pst {
namespace {

// A BBT leaf that fails its CRC keeps every entry whose block is where it
// says; an entry whose offset was hit is refused, and the block scan finds
// its block again.
TEST(ArvoreB, FolhaBbtComCrcRuimGuardaAsEntradasBoas) {
    auto g = loja(FormatoPst::Unicode, 3);
    const uint64_t folha = g.paginas_bbt.front();
    const struct {
        const char* nome;
        uint64_t pos;
        uint64_t pela_varredura;
    } casos[] = {{"padding of entry 1", 24 + 20, 0}, {"offset of entry 1", 24 + 8, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto bytes = g.bytes;
        bytes[folha + c.pos] ^= std::byte{0x40};
        Ndb ndb = teste::carregar_pelo_cabecalho(bytes);
        EXPECT_EQ(ndb.saude.paginas_ruins, 1u);
        EXPECT_EQ(ndb.blocos.size(), 3u);
        EXPECT_EQ(ndb.saude.blocos_pela_varredura, c.pela_varredura);
        EXPECT_EQ(ndb.nos.size(), 3u);
        EXPECT_EQ(ndb.perdas, Perdas{});
    }
}

}  // namespace
}  // namespace correio::pst
