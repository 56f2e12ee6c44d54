/*
 * Builds small PST images in memory, loads them through their own header and checks how data trees
 * and subnode trees are read, whole and damaged. Blocks are added to the generator first, `gerar`
 * then lays out the image, damage is done to its bytes, and only then is the `Ndb` loaded. The
 * loaded `Ndb` and undecoded leaves point into `g.bytes`, so the image has to outlive them.
 * Data-tree tests mostly go through `ler_dos_dois_modos`, which holds the piecewise and the joined
 * reader against each other, while subnode tests compare the filled map.
 */
#include "correio/bin/escritor.hpp"
#include "correio/pst/ndb/arvore.hpp"

#include <gtest/gtest.h>

#include "auxiliar.hpp"
#include "comum/gerador_pst.hpp"

namespace correio::pst {
namespace {

using teste::bytes_de;
using teste::GeradorPst;
using teste::Vetor;


// Copies each piece into its own string. An empty piece gives an empty string, so positions still
// match the leaf places of the tree.
std::vector<std::string> como_texto(const DadosLidos& d) {
    std::vector<std::string> textos;
    for (const auto& p : d.pedacos) textos.emplace_back(reinterpret_cast<const char*>(p.data()), p.size());
    return textos;
}

// The tree read in pieces and read end to end: the same counts, one leaf
// place per piece, the same bytes. Gives the pieces.
DadosLidos ler_dos_dois_modos(const Ndb& ndb, uint64_t bid, uint64_t limite = LIMITE_BYTES_ARVORE) {
    // Separate results, so that the counts of one walk cannot add to those of the other.
    DadosLidos pedacos, juntos;
    ler_arvore_dados(ndb, bid, pedacos, limite);
    const auto bytes = ler_arvore_dados_juntos(ndb, bid, juntos, limite);
    // The joined read hands its bytes back as the return value and leaves `pedacos` empty;
    // `folhas` is then the only trace of how many leaf places it passed.
    EXPECT_TRUE(juntos.pedacos.empty());
    EXPECT_EQ(juntos.folhas, pedacos.pedacos.size());
    EXPECT_EQ(pedacos.folhas, pedacos.pedacos.size());
    EXPECT_EQ(juntos.faltando, pedacos.faltando);
    EXPECT_EQ(juntos.ruins, pedacos.ruins);
    // The joined bytes must be the pieces in tree order with nothing between them; a place without
    // bytes adds nothing.
    std::string esperado;
    for (const auto& texto : como_texto(pedacos)) esperado += texto;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), esperado);
    // Room asked for by a stated total that did not come is given back.
    EXPECT_LE(bytes.capacity(), bytes.size() + bytes.size() / 8);
    return pedacos;
}

// Two levels over four leaves: the XXBLOCK names x1 and x2, which name a, b and c, d. Any slip in
// the order of the walk shows up in the list of texts.
TEST(ArvoreDados, ReadsXblockAndXxblockTreesInOrderInBothWidths) {
    for (FormatoPst formato : {FormatoPst::Ansi, FormatoPst::Unicode, FormatoPst::Unicode4k}) {
        SCOPED_TRACE(int(formato));
        // The cyclic cipher is keyed by the block's BID, so a leaf decoded under another leaf's
        // BID would give the wrong letter.
        GeradorPst gerador(formato, CRIPTO_CICLICA);
        const uint64_t a = gerador.bloco(bytes_de("a")), b = gerador.bloco(bytes_de("b"));
        const uint64_t c = gerador.bloco(bytes_de("c")), d = gerador.bloco(bytes_de("d"));
        const uint64_t x1 = gerador.xblock({a, b});
        const uint64_t x2 = gerador.xblock({c, d});
        // The 2 is the level: the entries are XBLOCKs here, not data blocks.
        const uint64_t xx = gerador.xblock({x1, x2}, 2);
        auto g = gerador.gerar();
        Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
        const DadosLidos dados = ler_dos_dois_modos(ndb, xx);
        EXPECT_EQ(como_texto(dados), (std::vector<std::string>{"a", "b", "c", "d"}));
        EXPECT_EQ(dados.faltando, 0u);
        EXPECT_EQ(dados.ruins, 0u);
    }
}

// One image holds many broken trees, each read on its own through its root BID. `faltando` counts
// what could not be found, `ruins` what was found but is wrong, and reading goes on past both
// where it can.
TEST(ArvoreDados, DamageIsCountedAndTheRestStillRead) {
    GeradorPst gerador(FormatoPst::Unicode, CRIPTO_PERMUTACAO);
    const uint64_t a = gerador.bloco(bytes_de("a")), b = gerador.bloco(bytes_de("b"));
    const uint64_t c = gerador.bloco(bytes_de("c"));
    const uint64_t ruim = gerador.bloco(bytes_de("bad crc"));
    // No block is made under this BID. Its bit 1 is clear, so it stands for a data block and keeps
    // a leaf place although nothing is there.
    const uint64_t ausente = 0x7777770;
    const uint64_t curto = gerador.xblock({a, b, c}, 1, 5);               // cEnt 5, 3 entries written
    const uint64_t nao_x = gerador.bloco_interno(bytes_de("\x05 not an xblock"));
    // A chain n1, n2, n3, n4, a. The walk refuses n2 because a level 1 block may only name data,
    // so the leaf at the bottom is never reached.
    const uint64_t n4 = gerador.xblock({a});                              // at depth 3 below
    const uint64_t n3 = gerador.xblock({n4}), n2 = gerador.xblock({n3});
    const uint64_t n1 = gerador.xblock({n2});
    const uint64_t vazio = gerador.bloco_interno({});
    // Two entries are written but the count says 0; nothing beyond the stated count is followed.
    const uint64_t sem_entradas = gerador.xblock({a, b}, 1, 0);
    // Written by hand to choose lcbTotal freely: 1 + 1 + 2 + 4 bytes of header, then one 8-byte
    // BID, 16 bytes in all.
    Vetor x_total{std::byte{1}, std::byte{1}};  // btype, cLevel
    bin::acrescentar<uint16_t>(x_total, 1);      // cEnt
    bin::acrescentar<uint32_t>(x_total, 5);      // lcbTotal, where its one leaf holds 1 byte
    bin::acrescentar<uint64_t>(x_total, a);
    const uint64_t total_errado = gerador.bloco_interno(x_total);
    // Guards against reserving what a header claims. One byte comes back, so the check in
    // `ler_dos_dois_modos` allows a capacity of 1 + 1/8 = 1 byte, not 4 GiB.
    Vetor x_enorme{std::byte{1}, std::byte{1}};
    bin::acrescentar<uint16_t>(x_enorme, 1);
    bin::acrescentar<uint32_t>(x_enorme, 0xFFFFFFFF);  // a total no file of this size could hold
    bin::acrescentar<uint64_t>(x_enorme, a);
    const uint64_t total_enorme = gerador.bloco_interno(x_enorme);
    // The leaves sit one level too high. They are still delivered, but the tree counts as damaged.
    const uint64_t xx_de_folhas = gerador.xblock({a, b}, 2);
    auto g = gerador.gerar();
    // Flipped after `gerar` has written the trailers, so the stored CRC no longer fits the data.
    g.bytes[g.ib_por_bid.at(ruim)] ^= std::byte{1};
    // The offset of 1 leaves the first byte, the block type 5, as it was. The block then fails
    // twice, by CRC and by type, which gives the 2 in its case.
    g.bytes[g.ib_por_bid.at(nao_x) + 1] ^= std::byte{1};
    Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);

    // `pedacos` counts leaf places, including the empty place of a missing data block, so it can
    // be larger than the number of leaves with bytes.
    struct Caso {
        const char* nome;
        uint64_t bid;
        size_t pedacos;
        uint64_t faltando;
        uint64_t ruins;
    };
    // For the cEnt case the three written leaves are read and 5 - 3 = 2 are missing. A wrong total
    // alone loses no leaf, it only adds one to `ruins`.
    const Caso casos[] = {
        {"missing data block", ausente, 1, 1, 0},
        {"bad CRC keeps its bytes", ruim, 1, 0, 1},
        {"cEnt beyond the block", curto, 3, 2, 0},
        {"internal block that is no XBLOCK, bad CRC too", nao_x, 0, 0, 2},
        // An XBLOCK naming an XBLOCK: the wrong level, and so short of its lcbTotal.
        {"XBLOCKs under XBLOCKs", n1, 0, 0, 2},
        {"cEnt set to 0", sem_entradas, 0, 0, 1},
        {"lcbTotal other than its leaves", total_errado, 1, 0, 1},
        {"lcbTotal of 4 GiB", total_enorme, 1, 0, 1},
        {"XXBLOCK naming data blocks", xx_de_folhas, 2, 0, 2},
        {"empty internal block", vazio, 0, 0, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const DadosLidos dados = ler_dos_dois_modos(ndb, c.bid);
        EXPECT_EQ(dados.pedacos.size(), c.pedacos);
        EXPECT_EQ(dados.faltando, c.faltando);
        EXPECT_EQ(dados.ruins, c.ruins);
    }
    // The leaf with the bad CRC keeps its full length, the 7 characters of "bad crc". One of them
    // was changed, so only the size is compared.
    DadosLidos dados;
    ler_arvore_dados(ndb, ruim, dados);
    ASSERT_EQ(dados.pedacos.size(), 1u);
    EXPECT_EQ(dados.pedacos[0].size(), 7u);
}

// Leaves that need no decoding are the file's own bytes; decoded and inflated
// ones are held by their piece, and a copy or a move of the pieces must still
// show the right bytes once the original is gone.
TEST(ArvoreDados, LeavesBorrowTheFileUnlessDecodedAndCopiesKeepTheirBytes) {
    struct Caso {
        const char* nome;
        FormatoPst formato;
        uint8_t cripto;
        bool comprimido;
        bool emprestado;
    };
    // Borrowing needs both no cipher and no compression; either one alone forces the piece to hold
    // its own bytes.
    const Caso casos[] = {
        {"unencoded", FormatoPst::Unicode, CRIPTO_NENHUMA, false, true},
        {"permutation", FormatoPst::Unicode, CRIPTO_PERMUTACAO, false, false},
        {"cyclic", FormatoPst::Ansi, CRIPTO_CICLICA, false, false},
        {"compressed", FormatoPst::Unicode4k, CRIPTO_NENHUMA, true, false},
    };
    // 602 bytes, mostly one letter, so that deflate makes them smaller. A block stored at its full
    // inflated size would be taken as uncompressed.
    const Vetor abc = bytes_de(std::string(600, 'a') + "bc"), def = bytes_de(std::string(600, 'd') + "ef");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        GeradorPst gerador(c.formato, c.cripto);
        const uint64_t a = c.comprimido ? gerador.bloco_comprimido(abc) : gerador.bloco(abc);
        const uint64_t d = c.comprimido ? gerador.bloco_comprimido(def) : gerador.bloco(def);
        const uint64_t x = gerador.xblock({a, d});
        auto g = gerador.gerar();
        Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
        auto ler = [&] {
            DadosLidos dados;
            ler_arvore_dados(ndb, x, dados);
            return dados;
        };
        // Declared outside the inner scopes, so that the results they came from are destroyed
        // before the bytes are compared.
        std::vector<Pedaco> copia, movida;
        {
            const DadosLidos dados = ler();
            ASSERT_EQ(dados.pedacos.size(), 2u);
            EXPECT_EQ(dados.ruins, 0u);
            for (const auto& p : dados.pedacos) {
                // Looks at the address itself, so that `emprestado` is held against where the
                // bytes really lie.
                const bool no_arquivo = p.data() >= g.bytes.data() && p.data() < g.bytes.data() + g.bytes.size();
                EXPECT_EQ(p.emprestado(), c.emprestado);
                EXPECT_EQ(no_arquivo, c.emprestado);
            }
            // A copied piece that owns its bytes must view its own copy. A view still aimed at the
            // source would dangle once this scope ends.
            copia = dados.pedacos;
        }
        {
            DadosLidos dados = ler();
            for (auto& p : dados.pedacos) movida.push_back(std::move(p));
            EXPECT_TRUE(dados.pedacos[0].empty());  // a moved-from piece is left empty
        }
        for (const auto* pedacos : {&copia, &movida}) {
            ASSERT_EQ(pedacos->size(), 2u);
            EXPECT_TRUE(std::ranges::equal((*pedacos)[0].bytes(), abc));
            EXPECT_TRUE(std::ranges::equal((*pedacos)[1].bytes(), def));
        }
        // A copy of a copy, whose source is then cleared: ownership must not lean on the vector it
        // was taken from.
        Pedaco sozinho = copia[1];
        copia.clear();
        EXPECT_TRUE(std::ranges::equal(sozinho.bytes(), def));
    }
}

// A tree whose internal blocks name themselves or one child over and over
// ends at once: each block is read once per walk and every repeat counts.
TEST(ArvoreDados, RepeatedBlocksInOneTreeAreReadOnceAndCounted) {
    // `bid_previsto` tells which BID the next internal block will get, so nothing internal may be
    // added between that call and the `xblock` that names itself. The assertion below confirms the
    // forecast.
    GeradorPst gerador;
    const uint64_t folha = gerador.bloco(bytes_de("leaf"));
    const uint64_t eu = gerador.bid_previsto(true);
    const uint64_t circular = gerador.xblock(std::vector<uint64_t>(1000, eu));
    ASSERT_EQ(circular, eu);
    const uint64_t leque = gerador.xblock(std::vector<uint64_t>(4000, folha));
    // Followed naively this is 4000 * 4000 = 16 million leaf visits.
    const uint64_t topo = gerador.xblock(std::vector<uint64_t>(4000, leque), 2);
    auto g = gerador.gerar();
    Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);

    // Each of the 1000 entries leads back to a block already read, so each counts once and the
    // walk never goes deeper.
    const DadosLidos voltas = ler_dos_dois_modos(ndb, circular);
    EXPECT_TRUE(voltas.pedacos.empty());
    EXPECT_EQ(voltas.ruins, 1000u);

    // `leque` is opened once and gives 4000 places. Its 3999 repeated leaves, the 3999 repeated
    // entries of `topo` and the two wrong totals make 8000.
    const DadosLidos muitos = ler_dos_dois_modos(ndb, topo);
    // The leaf once with its bytes; its repeats keep their places as empty pieces.
    ASSERT_EQ(muitos.pedacos.size(), 4000u);
    EXPECT_EQ(como_texto(muitos)[0], "leaf");
    // Both levels also fall short of the totals they state.
    EXPECT_EQ(muitos.ruins, 3999u + 3999u + 2u);
    // A repeat is not a missing block: it was found, just not read again.
    EXPECT_EQ(muitos.faltando, 0u);
}

// With a bound of 10 the leaves add up to 4, then 8; a third would make 12, so it is left out. The
// two leaves not read count as one missing together, and stopping at the bound is not damage.
TEST(ArvoreDados, ReadEndsAtTheByteBoundCountingTheRestOnce) {
    GeradorPst gerador;
    std::vector<uint64_t> folhas;
    for (const char* texto : {"aaaa", "bbbb", "cccc", "dddd"}) folhas.push_back(gerador.bloco(bytes_de(texto)));
    const uint64_t x = gerador.xblock(folhas);
    auto g = gerador.gerar();
    Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
    const DadosLidos dados = ler_dos_dois_modos(ndb, x, 10);
    EXPECT_EQ(como_texto(dados), (std::vector<std::string>{"aaaa", "bbbb"}));
    EXPECT_EQ(dados.faltando, 1u);
    EXPECT_EQ(dados.ruins, 0u);
}

TEST(Subnos, ReadsSlAndSiBlocksInBothWidths) {
    for (FormatoPst formato : {FormatoPst::Ansi, FormatoPst::Unicode}) {
        SCOPED_TRACE(int(formato));
        GeradorPst gerador(formato);
        // An entry is the subnode's id, its data BID and the BID of its own subnode tree, where 0
        // means none. Both BIDs land in the map as they were written.
        const uint64_t sl1 = gerador.slblock({{0x41, 0x100, 0}, {0x61, 0x104, 0x10A}});
        const uint64_t sl2 = gerador.slblock({{0x81, 0x108, 0}, {0x41, 0x10C, 0}});  // 0x41 again: the later wins
        // The SIBLOCK names sl1 before sl2, and that order decides which 0x41 stays: 0x100 is
        // replaced by 0x10C.
        const uint64_t si = gerador.siblock({{0x41, sl1}, {0x81, sl2}});
        auto g = gerador.gerar();
        Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
        MapaSubnos mapa;
        ler_subnos(ndb, si, mapa);
        EXPECT_EQ(mapa, (MapaSubnos{{0x41, {0x10C, 0}}, {0x61, {0x104, 0x10A}}, {0x81, {0x108, 0}}}));
    }
}

TEST(Subnos, MalformedTreesLeaveTheirEntriesOut) {
    GeradorPst gerador;
    // An SLBLOCK whose last entry is cut after its bidData.
    Vetor cortado{std::byte{2}, std::byte{0}, std::byte{2}, std::byte{0}, std::byte{0}, std::byte{0},
                  std::byte{0}, std::byte{0}};
    // Each entry is three 8-byte values. Five values after the 8-byte header make 48 bytes where
    // two whole entries need 56, so 0x61 has no subnode BID and reads as 0.
    for (uint64_t v : {0x41ull, 0x200ull, 0x20Aull, 0x61ull, 0x204ull}) bin::acrescentar<uint64_t>(cortado, v);
    const uint64_t sl_cortado = gerador.bloco_interno(cortado);
    const uint64_t nao_sl = gerador.bloco_interno(bytes_de("\x01\x00\x01\x00"));
    const uint64_t eu = gerador.bid_previsto(true);
    // Both entries name the block itself; the read has to end without adding either id to the map.
    const uint64_t circular = gerador.siblock({{0x41, eu}, {0x61, eu}});
    // The inner SIBLOCK is built first, as an argument, so its BID exists when the outer one names
    // it.
    const uint64_t si_de_si = gerador.siblock({{0x41, gerador.siblock({})}});
    auto g = gerador.gerar();
    Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);

    MapaSubnos mapa;
    EXPECT_EQ(ler_subnos(ndb, sl_cortado, mapa), 1u);  // the cut entry is kept, and counted
    EXPECT_EQ(mapa, (MapaSubnos{{0x41, {0x200, 0x20A}}, {0x61, {0x204, 0}}}));
    // An SIBLOCK may only name SLBLOCKs.
    MapaSubnos sob_si;
    EXPECT_EQ(ler_subnos(ndb, si_de_si, sob_si), 1u);
    EXPECT_TRUE(sob_si.empty());
    // One map for three calls in a row, so a single check at the end shows that none of them added
    // an entry.
    MapaSubnos nada;
    ler_subnos(ndb, nao_sl, nada);
    ler_subnos(ndb, 0x7777772, nada);
    ler_subnos(ndb, circular, nada);
    EXPECT_TRUE(nada.empty());
}

}  // namespace
}  // namespace correio::pst
