// The new file's named-property map, the conversion of source properties and
// the name-to-id map node, read back by the store's own name map reader.
#include "pst/escrita/nomes.hpp"

#include <gtest/gtest.h>

#include "correio/bin/escritor.hpp"
#include "pst/escrita/no_nomes.hpp"
#include "correio/pst/ltp/nomes.hpp"
#include "escrita/releitura.hpp"

namespace correio::pst::escrita {
namespace {

using Vetor = std::vector<std::byte>;

// Sixteen consecutive byte values from the seed: guid(1) runs from 0x01 to 0x10. Two different
// seeds give GUIDs that differ in every byte.
Guid guid(uint8_t semente) {
    Guid g{};
    for (size_t i = 0; i < g.size(); ++i) g[i] = static_cast<std::byte>(semente + i);
    return g;
}

// Takes ints so that numbers and character literals can be mixed in one list; each is cut down to
// a byte.
Vetor bytes(std::initializer_list<int> v) {
    Vetor r;
    for (int b : v) r.push_back(static_cast<std::byte>(b));
    return r;
}

TEST(MapaNomes, IdsPorOrdemDeChegada) {
    MapaNomes mapa;
    const NomePropriedade a = NomeNumero{guid(1), 0x8501};
    const NomePropriedade b = NomeTexto{guid(1), "Keywords"};
    const NomePropriedade b_caixa = NomeTexto{guid(1), "keywords"};
    const NomePropriedade b_numero = NomeNumero{guid(1), 0};
    // An id is 0x8000 plus the position at which the name first arrived. Asking for a again gives
    // 0x8000 back and uses no position, so the next new name gets 0x8002.
    EXPECT_EQ(mapear_nome(mapa, a), 0x8000);
    EXPECT_EQ(mapear_nome(mapa, b), 0x8001);
    EXPECT_EQ(mapear_nome(mapa, a), 0x8000);
    EXPECT_EQ(mapear_nome(mapa, b_caixa), 0x8002);  // case matters
    EXPECT_EQ(mapear_nome(mapa, b_numero), 0x8003);  // a number is never a text
    EXPECT_EQ(mapa.nomes.size(), 4u);
}

TEST(MapaNomes, MapaCheioRecusaNomesNovosEConta) {
    MapaNomes mapa;
    for (uint32_t i = 0; i < MAX_NOMES; ++i) ASSERT_TRUE(mapear_nome(mapa, NomeNumero{guid(2), i}).has_value());
    // A full map still answers for names it knows. The last id is 0xFFFE, which makes MAX_NOMES
    // 0x7FFF (0x8000 + 0x7FFF - 1) and leaves 0xFFFF unused.
    EXPECT_EQ(mapear_nome(mapa, NomeNumero{guid(2), MAX_NOMES - 1}), 0xFFFE);
    EXPECT_EQ(mapear_nome(mapa, NomeNumero{guid(2), MAX_NOMES}), std::nullopt);

    const ListaPropriedades fonte{
        {bytes({1}), NomeNumero{guid(2), 5}, PT_BOOLEAN},          // known: kept
        {bytes({2}), NomeNumero{guid(3), 5}, PT_BOOLEAN},          // new: dropped and counted
        {bytes({3}), NomeTexto{guid(3), "x"}, PT_BOOLEAN},         // new: dropped and counted
        {bytes({4}), NomeId{0x0037}, PT_STRING8},                   // plain: kept
    };
    const auto r = converter_propriedades(mapa, fonte);
    EXPECT_EQ(r.recusadas, 2u);
    // Still two, although mapear_nome also refused a name above: the map's total counts properties
    // lost in conversions, not direct calls that found no room.
    EXPECT_EQ(mapa.recusadas, 2u);
    ASSERT_EQ(r.propriedades.size(), 2u);
    EXPECT_EQ(r.propriedades[0], (PropriedadeNova{0x8005, PT_BOOLEAN, bytes({1})}));
    EXPECT_EQ(r.propriedades[1], (PropriedadeNova{0x0037, PT_STRING8, bytes({4})}));
    // The total grows with each conversion, even for names already refused: it counts lost
    // properties, not distinct names.
    converter_propriedades(mapa, fonte);
    EXPECT_EQ(mapa.recusadas, 4u);
}

// Duplicates are judged by the final id alone, not by type or value, because a property context
// holds one entry per id. One dropped this way is not a refusal, so the counter stays at zero.
TEST(MapaNomes, ConversaoMantemOPrimeiroDeCadaId) {
    MapaNomes mapa;
    const ListaPropriedades fonte{
        {bytes({1}), NomeId{0x3001}, PT_UNICODE},
        {bytes({2}), NomeNumero{guid(1), 7}, PT_LONG},
        {bytes({3}), NomeId{0x3001}, PT_STRING8},  // same id, another type: dropped
        {bytes({4}), NomeNumero{guid(1), 7}, PT_LONG},
        {bytes({5}), NomeId{0x9000}, PT_LONG},      // a plain-id name keeps its id whatever it is
    };
    const auto r = converter_propriedades(mapa, fonte);
    EXPECT_EQ(r.recusadas, 0u);
    const std::vector<PropriedadeNova> esperado{
        {0x3001, PT_UNICODE, bytes({1})}, {0x8000, PT_LONG, bytes({2})}, {0x9000, PT_LONG, bytes({5})}};
    EXPECT_EQ(r.propriedades, esperado);
}

// Returns the first property with that id, or null. The pointer goes into the list, so the list
// must outlive it, and callers that dereference it at once rely on the id being present.
const PropriedadeNova* achar(const std::vector<PropriedadeNova>& lista, uint16_t id) {
    for (const auto& p : lista) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

TEST(NoNomes, SoIdsSimplesDaoFluxosVazios) {
    MapaNomes mapa;
    mapear_nome(mapa, NomeId{0x0037});
    // These ids sit on the edges of what the map writes itself: 0x0000 and 0x0005 lie on either
    // side of its four properties, and 0x0FFF just below the first bucket, 0x1000.
    mapa.propriedades_modelo = {{bytes({9, 9}), 0x0001, PT_LONG},   // replaced by 251
                                {bytes({1}), 0x0000, PT_BOOLEAN},   // kept
                                {bytes({2}), 0x0005, PT_BINARY},    // kept
                                {bytes({3}), 0x0002, PT_BINARY},    // a stream of its own: dropped
                                {bytes({4}), 0x1003, PT_BINARY},    // a bucket of its own: dropped
                                {bytes({5}), 0x0FFF, PT_BINARY}};   // kept
    const auto props = propriedades_mapa_de_nomes(mapa);
    // Three kept from the template, four of the map's own (0x0001 to 0x0004) and one for each
    // bucket. Empty streams and buckets are still written as properties with no value.
    ASSERT_EQ(props.size(), 3 + 4 + BALDES_NOMES);
    EXPECT_EQ(props[0].id, 0x0000);
    EXPECT_EQ(props[1].id, 0x0005);
    EXPECT_EQ(props[2].id, 0x0FFF);
    EXPECT_EQ(*achar(props, 0x0001), (PropriedadeNova{0x0001, PT_LONG, bytes({251, 0, 0, 0})}));
    for (uint16_t id = 0x0002; id <= 0x0004; ++id) EXPECT_TRUE(achar(props, id)->valor.empty());
    for (uint16_t b = 0; b < BALDES_NOMES; ++b) {
        const auto* balde = achar(props, static_cast<uint16_t>(0x1000 + b));
        ASSERT_NE(balde, nullptr);
        EXPECT_TRUE(balde->valor.empty());
    }
}

TEST(NoNomes, RegistrosDeEntradaBaldesEFluxoDeTextos) {
    MapaNomes mapa;
    mapear_nome(mapa, NomeNumero{PS_MAPI, 0x8501});          // index 0
    mapear_nome(mapa, NomeTexto{guid(0x10), "abc"});         // index 1, first GUID of the stream
    mapear_nome(mapa, NomeId{0x0037});                       // index 2, no entry
    mapear_nome(mapa, NomeTexto{guid(0x10), "de"});          // index 3, shares the GUID
    mapear_nome(mapa, NomeNumero{PS_PUBLIC_STRINGS, 0x10});  // index 4
    const auto props = propriedades_mapa_de_nomes(mapa);

    const Guid g = guid(0x10);
    const Vetor guids(g.begin(), g.end());
    // The two names under guid(0x10) add it once, and the two well-known sets add nothing: they
    // have fixed numbers, 1 for PS_MAPI and 2 for PS_PUBLIC_STRINGS, so the stream's own GUIDs
    // start at 3.
    EXPECT_EQ(achar(props, 0x0002)->valor, guids);
    // A record is eight little-endian bytes: the number or text offset (4), the GUID number
    // shifted left by one with the low bit set for a text (2), and the index (2). Text under GUID
    // number 3 gives 3 << 1 | 1 = 7; PS_MAPI with a number gives 1 << 1 = 2.
    const Vetor entradas = bytes({0x01, 0x85, 0, 0, 2, 0, 0, 0,     // PS_MAPI numeric
                                  0, 0, 0, 0, 7, 0, 1, 0,            // string at 0, wGuid 3, index 1
                                  12, 0, 0, 0, 7, 0, 3, 0,           // after 4 + 6 + 2 bytes of padding
                                  0x10, 0, 0, 0, 4, 0, 4, 0});       // PS_PUBLIC_STRINGS numeric
    EXPECT_EQ(achar(props, 0x0003)->valor, entradas);
    // Each text is a byte length, then UTF-16 without a terminator, padded to a multiple of four.
    // The length leaves out the padding: "abc" states 6 but takes 12 bytes.
    const Vetor textos = bytes({6, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0, 4, 0, 0, 0, 'd', 0, 'e', 0});
    EXPECT_EQ(achar(props, 0x0004)->valor, textos);
    // (0x8501 XOR 2) mod 251 = 166.
    EXPECT_EQ(achar(props, 0x1000 + 166)->valor, bytes({0x01, 0x85, 0, 0, 2, 0, 0, 0}));
    // In a bucket, a text's record carries the CRC of its UTF-16 bytes where the entry stream has
    // the offset. Length and padding stay out of the CRC. The same value, XORed with the GUID word
    // 7, picks the bucket.
    const uint32_t crc = bin::crc_pst(bytes({'a', 0, 'b', 0, 'c', 0}));
    Vetor balde;
    bin::Escritor e(balde);
    e.u32(crc);
    e.u16(7);
    e.u16(1);
    EXPECT_EQ(achar(props, static_cast<uint16_t>(0x1000 + (crc ^ 7) % 251))->valor, balde);
}

// The node written from the map is read back by the store's reader with
// every name under the id the map gave it.
TEST(NoNomes, LeitorDevolveCadaNomeComSeuId) {
    MapaNomes mapa;
    std::vector<NomePropriedade> nomes;
    // With 600 names and 251 buckets, some buckets must hold several records, and the entry stream
    // reaches 4800 bytes, more than one heap item can hold, so subnodes are exercised too. The
    // counter is part of each name, which keeps them all distinct.
    for (uint32_t i = 0; i < 600; ++i) {
        if (i % 3 == 0) nomes.push_back(NomeNumero{guid(static_cast<uint8_t>(i % 5)), i});
        else if (i % 3 == 1) nomes.push_back(NomeTexto{i % 2 ? PS_PUBLIC_STRINGS : guid(7), "nome-é-" + std::to_string(i)});
        else nomes.push_back(NomeNumero{PS_MAPI, 0x8000 + i});
    }
    for (const auto& n : nomes) ASSERT_TRUE(mapear_nome(mapa, n).has_value());
    auto props = propriedades_mapa_de_nomes(mapa);
    ListaSubnos subnos;
    auto blocos = construir_pc(props, subnos);
    ASSERT_TRUE(blocos.ok());
    const auto pst = teste::gravar_e_reler({{NID_MAPA_NOMES, std::move(*blocos), std::move(subnos)}});
    ASSERT_TRUE(pst);
    const MapaNomesLido lido = ler_mapa_de_nomes(pst->ndb);
    EXPECT_FALSE(lido.ilegivel);
    ASSERT_EQ(lido.nomes.size(), nomes.size());
    for (size_t i = 0; i < nomes.size(); ++i) {
        // The position gives the id only because all the names are distinct and were mapped in
        // this same order.
        const auto it = lido.nomes.find(static_cast<uint16_t>(0x8000 + i));
        ASSERT_NE(it, lido.nomes.end()) << i;
        EXPECT_EQ(it->second, nomes[i]) << i;
    }
}

}  // namespace
}  // namespace correio::pst::escrita
