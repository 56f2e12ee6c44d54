// Property and table contexts written into a PST and read back by the store's
// own PC and TC readers, value for value.
#include "pst/escrita/contextos.hpp"

#include <gtest/gtest.h>

#include "correio/bin/escritor.hpp"
#include "correio/bin/leitor.hpp"
#include "pst/escrita/erro.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/tc.hpp"
#include "escrita/releitura.hpp"

namespace correio::pst::escrita {
namespace {

using Vetor = std::vector<std::byte>;
using teste::gravar_e_reler;

// A different fill byte per property lets a value that lands under the wrong id fail the
// comparison even when the lengths match.
Vetor cheio(size_t tamanho, uint8_t valor) { return Vetor(tamanho, std::byte{valor}); }

// T sets the stored width: le<uint16_t>(0xBEEF) gives two bytes and le<uint64_t>(7) gives eight,
// so a call must name the width that the property type calls for. The tests turn such bytes back
// into a number with bin::de_bytes.
template <typename T>
Vetor le(T valor) {
    Vetor v;
    bin::acrescentar<T>(v, valor);
    return v;
}

// Each test that reads a PST back stores its context as this one node and looks it up by the same
// number.
constexpr uint32_t NID_NO = 0x21;

// A table context written into a PST and read back with its cells.
struct TcRelida {
    // Kept beside the heap and table so the file they were read from lives as long as they do. It
    // is null when writing or rereading gave nothing, and then the other two fields are still
    // default-constructed.
    std::unique_ptr<teste::PstRelido> pst;
    HnLido hn;
    TabelaLida tabela;
};
// Blocks and subnodes are taken by value because they are moved into the node. A table that cannot
// be read is a non-fatal failure here and leaves `tabela` empty, so callers assert the number of
// rows before they index them.
TcRelida reler_tc(Pedacos blocos, ListaSubnos subnos) {
    TcRelida r;
    r.pst = gravar_e_reler({{NID_NO, std::move(blocos), std::move(subnos)}});
    if (!r.pst) return r;
    auto [hn, mapa] = r.pst->no(NID_NO);
    auto tabela = ler_tc(hn, r.pst->ndb, mapa, true);
    EXPECT_TRUE(tabela.has_value());
    if (tabela) {
        EXPECT_EQ(tabela->falhas, 0u);
        r.tabela = std::move(*tabela);
    }
    // Moved last, because ler_tc above still reads through this heap.
    r.hn = std::move(hn);
    return r;
}

// The properties are given out of id order and cover each place a value can live: in the record
// itself, in the heap, or in a subnode. MAX_ALOCACAO bytes must stay in the heap while 3581 bytes
// must leave it, so the pair pins the limit from both sides.
TEST(PcNovo, ValoresEmLinhaNoHeapENosSubnos) {
    std::vector<PropriedadeNova> props{
        {0x3001, PT_UNICODE, cheio(3581, 0x41)},    // second long value in id order: 0x803F
        {0x0E07, PT_LONG, le<uint32_t>(1)},
        {0x0E1B, PT_BOOLEAN, {std::byte{1}}},
        {0x0039, PT_SYSTIME, le<uint64_t>(0x01D0000000000000)},  // 8 bytes: an HID
        {0x1000, PT_UNICODE, cheio(MAX_ALOCACAO, 0x42)},  // the largest heap item
        {0x1013, PT_BINARY, cheio(20000, 0x43)},    // first long value: 0x801F, three pieces
        {0x0037, PT_UNICODE, {}},                   // empty: HNID 0
        {0x0017, PT_SHORT, le<uint16_t>(0xBEEF)},
    };
    ListaSubnos subnos;
    auto blocos = construir_pc(props, subnos);
    ASSERT_TRUE(blocos.ok());
    // construir_pc sorts the caller's vector in place. The comparison loop below relies on it,
    // since it pairs entry i of the file with props[i].
    EXPECT_TRUE(std::is_sorted(props.begin(), props.end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }));
    // Subnode numbers follow id order, not the order given: 0x1013 comes before 0x3001 and takes
    // 0x801F. The next number is 0x20 higher because the low five bits hold the node type, here
    // 0x1F.
    ASSERT_EQ(subnos.subnos.size(), 2u);
    EXPECT_EQ(subnos.subnos[0].nid, 0x801Fu);
    EXPECT_EQ(subnos.subnos[1].nid, 0x803Fu);
    // A block holds at most 8176 data bytes, so 20000 bytes need three: two full ones leave 3648
    // for the last.
    EXPECT_EQ(subnos.subnos[0].pedacos.size(), 3u);
    EXPECT_EQ(subnos.subnos[1].pedacos.size(), 1u);

    const auto pst = gravar_e_reler({{NID_NO, std::move(*blocos), std::move(subnos)}});
    ASSERT_TRUE(pst);
    const auto [hn, mapa] = pst->no(NID_NO);
    EXPECT_EQ(hn.assinatura, CLIENTE_PC);
    const auto pc = ler_pc(hn, pst->ndb, mapa);
    ASSERT_TRUE(pc.has_value());
    EXPECT_EQ(pc->falhas, 0u);
    // Has to stop the test on a mismatch, as the loop indexes both vectors with the same i.
    ASSERT_EQ(pc->entradas.size(), props.size());
    for (size_t i = 0; i < props.size(); ++i) {
        const auto& lida = pc->entradas[i];
        EXPECT_EQ(lida.id, props[i].id);
        EXPECT_EQ(lida.tipo, props[i].tipo);
        // Inline values come back as the 4-byte field that holds them.
        Vetor esperado = props[i].valor;
        // Growing the vector pads with zero bytes: 0xBEEF, given as EF BE, is compared as EF BE 00
        // 00. PT_LONG needs no padding because it already fills the four bytes.
        if (props[i].tipo == PT_BOOLEAN || props[i].tipo == PT_SHORT) esperado.resize(lida.valor.size());
        EXPECT_EQ(lida.valor, esperado) << std::hex << props[i].id;
    }
}

TEST(PcNovo, SoValoresEmLinhaNaoAlocamNadaAlemDaBth) {
    std::vector<PropriedadeNova> props{{0x0E1B, PT_BOOLEAN, {std::byte{1}}}, {0x0E07, PT_LONG, le<uint32_t>(1)}};
    ListaSubnos subnos;
    const auto blocos = construir_pc(props, subnos);
    ASSERT_TRUE(blocos.ok());
    const Vetor& b = blocos->front();
    // The block starts with the offset of the heap's page map, and the page map starts with its
    // count of allocations. Reading the count there shows that no value got an item of its own.
    const uint16_t ibHnpm = *bin::Leitor(b).u16(0);
    EXPECT_EQ(*bin::Leitor(b).u16(ibHnpm), 2u);  // the leaf and the BTHHEADER
    // The leaf: 0x0E07 then 0x0E1B, both values in dwValueHnid.
    const Vetor folha(b.begin() + 12, b.begin() + 28);
    // Each record takes 2 + 2 + 4 = 8 bytes, so two of them fill bytes 12 to 27, right behind the
    // 12-byte heap header. The properties were given in the opposite order, so this also checks
    // the sorting.
    Vetor esperado;
    bin::Escritor e(esperado);
    e.u16(0x0E07);
    e.u16(PT_LONG);
    e.u32(1);
    e.u16(0x0E1B);
    e.u16(PT_BOOLEAN);
    // The one-byte boolean is widened to the four-byte field, with zeros above it.
    e.u32(1);
    EXPECT_EQ(folha, esperado);
    EXPECT_TRUE(subnos.subnos.empty());
}

// The two values differ in type and length, so the type read back tells which one was kept.
TEST(PcNovo, IdRepetidoFicaComOPrimeiro) {
    std::vector<PropriedadeNova> props{{0x3001, PT_UNICODE, cheio(4, 0x41)}, {0x3001, PT_STRING8, cheio(2, 0x42)}};
    ListaSubnos subnos;
    auto blocos = construir_pc(props, subnos);
    ASSERT_TRUE(blocos.ok());
    // Both values are short enough for the heap, so the node is written without subnodes.
    const auto pst = gravar_e_reler({{NID_NO, std::move(*blocos), {}}});
    ASSERT_TRUE(pst);
    const auto [hn, mapa] = pst->no(NID_NO);
    const auto pc = ler_pc(hn, pst->ndb, mapa);
    ASSERT_TRUE(pc && pc->entradas.size() == 1);
    EXPECT_EQ(pc->entradas[0].tipo, PT_UNICODE);
}

// Where a column's cell sits in the row, how wide it is, and which bit of the row's bitmap says
// that the cell exists.
struct ColunaEsperada {
    uint32_t tag;
    uint16_t ibData;
    uint8_t cbData, iBit;
};

// The row version column is not among the tags given, yet it must appear, because montar_colunas
// adds it. The row id is given and must still appear only once.
TEST(Colunas, LayoutOrdemDasCelulasEBits) {
    const std::vector<uint32_t> tags{0x0037001F, 0x0E060040, 0x0E070003, 0x00170003, 0x0E1B000B, TAG_ID_LINHA};
    const Colunas c = montar_colunas(tags);
    // Descriptors are sorted by tag, but row id and version hold offsets 0 and 4 and bits 0 and 1
    // wherever they sort. The others follow from offset 8: 8 + 4 = 12, + 4 = 16, + 8 = 24, + 4 =
    // 28, where the one-byte boolean goes. Text takes four bytes because the cell holds a
    // reference, not the text.
    const ColunaEsperada esperadas[] = {
        {0x00170003, 8, 4, 2},  {0x0037001F, 12, 4, 3}, {0x0E060040, 16, 8, 4}, {0x0E070003, 24, 4, 5},
        {0x0E1B000B, 28, 1, 6}, {TAG_ID_LINHA, 0, 4, 0}, {TAG_VERSAO_LINHA, 4, 4, 1},
    };
    ASSERT_EQ(c.descritores.size(), std::size(esperadas));
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        const auto& d = c.descritores[i];
        EXPECT_EQ(d.tag, esperadas[i].tag) << i;
        EXPECT_EQ(d.ibData, esperadas[i].ibData) << i;
        EXPECT_EQ(d.cbData, esperadas[i].cbData) << i;
        EXPECT_EQ(d.iBit, esperadas[i].iBit) << i;
    }
    // Each value is the end of a group of cells: the 4- and 8-byte ones end at 28, there are no
    // 2-byte ones so that end is also 28, and the boolean ends at 29. Seven columns need one
    // bitmap byte, which makes the row 30 bytes long.
    EXPECT_EQ(c.tci_4b, 28u);
    EXPECT_EQ(c.tci_2b, 28u);
    EXPECT_EQ(c.tci_1b, 29u);
    EXPECT_EQ(c.tci_bm, 30u);
    EXPECT_TRUE(c.descartadas.empty());
}

// One id met as PT_STRING8 and as PT_UNICODE keeps the Unicode column, so wide
// texts are not lost; other type clashes keep the smaller type.
TEST(Colunas, TipoDeUmIdRepetido) {
    struct Caso {
        std::vector<uint32_t> tags;
        uint32_t mantida;
    };
    // The first two cases swap the order of the same tags, so order of arrival cannot decide. By
    // the smaller-type rule alone 0x001E would beat 0x001F, which is why text needs its own rule.
    const Caso casos[] = {
        {{0x0037001F, 0x0037001E}, 0x0037001F},
        {{0x0037001E, 0x0037001F}, 0x0037001F},
        {{0x0E070003, 0x0E070014}, 0x0E070003},
        {{0x30010102, 0x3001001E}, 0x3001001E},
    };
    for (const auto& c : casos) {
        const Colunas colunas = montar_colunas(c.tags);
        // The surviving column plus row id and version, which sort after it.
        ASSERT_EQ(colunas.descritores.size(), 3u);
        EXPECT_EQ(colunas.descritores[0].tag, c.mantida) << std::hex << c.tags[0];
    }
}

// Ids run downwards from 0x4000, so the order in which tags are met is the reverse of tag order. A
// cut made after sorting would therefore drop different columns from a cut by arrival. `quantas`
// must stay at or below 0x4001, or the id would wrap.
std::vector<uint32_t> tags_distintas(size_t quantas, uint16_t tipo) {
    std::vector<uint32_t> tags;
    for (size_t i = 0; i < quantas; ++i) tags.push_back(static_cast<uint32_t>(0x4000 - i) << 16 | tipo);
    return tags;
}

// Past 255 columns the ids met last are left out and listed, never a cCols or
// iBit that wraps; the capped table is written and read back whole.
TEST(Colunas, MaisDe255ColunasSaoCortadasEContadas) {
    const auto tags = tags_distintas(300, PT_UNICODE);
    const Colunas c = montar_colunas(tags);
    ASSERT_EQ(c.descritores.size(), MAX_COLUNAS);
    // Row id and version use two of the 255 places, which leaves 253 for the given tags and drops
    // 300 - 253 = 47. The first one dropped is thus tags[253].
    ASSERT_EQ(c.descartadas.size(), 300u - 253);
    EXPECT_EQ(c.descartadas.front(), tags[253]);
    EXPECT_EQ(c.descartadas.back(), tags.back());
    // 255 four-byte cells take 1020 bytes and 255 bits need 32 bytes of bitmap, 1052 in all.
    EXPECT_EQ(c.tci_bm, 255 * 4 + 32);

    // The row has a value for all 300 tags, the dropped ones included, so construir_tc must skip
    // properties that have no column.
    LinhaTabela linha{7, {}};
    for (size_t i = 0; i < tags.size(); ++i) {
        linha.propriedades.push_back(
            {static_cast<uint16_t>(tags[i] >> 16), PT_UNICODE, le<uint32_t>(static_cast<uint32_t>(i))});
    }
    ListaSubnos subnos;
    auto blocos = construir_tc(c, std::vector{linha}, subnos);
    ASSERT_TRUE(blocos.ok());
    const auto relida = reler_tc(std::move(*blocos), std::move(subnos));
    const TabelaLida* tc = &relida.tabela;
    ASSERT_EQ(tc->colunas.size(), MAX_COLUNAS);
    ASSERT_EQ(tc->linhas.size(), 1u);
    size_t celulas = 0;
    for (const auto& cel : tc->linhas[0].celulas) {
        // Each value holds the index of its tag, and tag i has id 0x4000 - i, so a cell read from
        // the wrong column shows up without any lookup.
        const uint32_t i = bin::de_bytes<uint32_t>(cel.valor);
        EXPECT_EQ(static_cast<uint32_t>(0x4000 - i), cel.id);
        ++celulas;
    }
    // Row id and version are columns of the table but do not come back as cells.
    EXPECT_EQ(celulas, 253u);
}

TEST(TcNovo, LayoutForaDoFormatoEUmErro) {
    Colunas c = montar_colunas(tags_distintas(10, PT_LONG));
    // montar_colunas caps its own result, so the layout has to be stretched by hand to 256
    // columns, one more than the limit, to reach the check inside construir_tc.
    c.descritores.resize(256, c.descritores.back());
    ListaSubnos subnos;
    const auto r = construir_tc(c, {}, subnos);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro(), ErroEscrita::ForaDoFormato);
}

// The TCINFO fields the reader does not hand out.
struct Tcinfo {
    // Heap id of the index that maps a row id to the row's position in the matrix.
    uint32_t hidRowIndex = 0;
    // Where the row matrix is: 0 when there are no rows, a heap id when the low five bits are 0,
    // otherwise the number of a subnode.
    uint32_t hnidRows = 0;
};
Tcinfo tcinfo(const HnLido& hn) {
    const auto item = item_do_hid(hn, hn.hid_raiz);
    EXPECT_TRUE(item.has_value());
    if (!item) return {};
    const bin::Leitor l(*item);
    EXPECT_EQ(*l.u8(0), CLIENTE_TC);
    // The type byte, the column count and four 16-bit group ends take 1 + 1 + 8 = 10 bytes, which
    // puts the row index at 10 and the rows at 14.
    return {*l.u32(10), *l.u32(14)};
}

TEST(TcNovo, LinhasNaOrdemDadaEIndiceOrdenado) {
    const Colunas c = montar_colunas(std::vector<uint32_t>{0x0037001F, 0x0E060040, 0x0E1B000B, 0x0E070003});
    std::vector<LinhaTabela> linhas;
    // Out of order on purpose: the matrix must keep 3, 1, 2 while the index is sorted. Row id 1
    // also gets the empty string.
    for (uint32_t id : {3u, 1u, 2u}) {
        linhas.push_back({id,
                          {{0x0037, PT_UNICODE, id == 1 ? Vetor{} : cheio(id * 2, 0x40 + id)},
                           {0x0E06, PT_SYSTIME, le<uint64_t>(id * 1000)},
                           {0x0E1B, PT_BOOLEAN, {std::byte{1}}}}});
    }
    linhas[2].propriedades.push_back({0x0E07, PT_STRING8, cheio(2, 0)});  // not the column's type: no cell
    ListaSubnos subnos;
    auto blocos = construir_tc(c, linhas, subnos);
    ASSERT_TRUE(blocos.ok());
    const auto relida = reler_tc(std::move(*blocos), std::move(subnos));
    const TabelaLida* tc = &relida.tabela;
    ASSERT_EQ(tc->linhas.size(), 3u);

    const auto info = tcinfo(relida.hn);
    const auto indice = ler_bth(relida.hn, info.hidRowIndex);
    ASSERT_TRUE(indice && indice->registros.size() == 3 && indice->falhas == 0);
    // Pairs of row id and position in the matrix. Id 3 was given first, so its position is 0
    // although its key sorts last.
    const uint32_t esperado[][2] = {{1, 1}, {2, 2}, {3, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bin::de_bytes<uint32_t>(indice->registros[i].chave), esperado[i][0]);
        EXPECT_EQ(bin::de_bytes<uint32_t>(indice->registros[i].dados), esperado[i][1]);
    }

    // Every cell of its column's type comes back, the empty string too (its
    // bit is set); the PT_STRING8 value under a PT_LONG column does not.
    for (size_t r = 0; r < linhas.size(); ++r) {
        const auto& lida = tc->linhas[r];
        EXPECT_EQ(lida.id_linha, linhas[r].nid);
        ASSERT_EQ(lida.celulas.size(), 3u) << r;
        for (const auto& cel : lida.celulas) {
            const uint32_t tag = static_cast<uint32_t>(cel.id) << 16 | cel.tipo;
            SCOPED_TRACE(testing::Message() << "row " << r << " tag " << std::hex << tag);
            const auto& props = linhas[r].propriedades;
            // Looked up by tag, since cells need not come in the order in which the properties
            // were given.
            const auto p = std::find_if(props.begin(), props.end(), [&](const auto& p) { return p.tag() == tag; });
            ASSERT_NE(p, props.end());
            Vetor v = cel.valor;
            if (p->tipo == PT_BOOLEAN) v.resize(1);
            EXPECT_EQ(v, p->valor);
        }
    }
}

TEST(TcNovo, TabelaVazia) {
    ListaSubnos subnos;
    auto blocos = construir_tc(montar_colunas(std::vector<uint32_t>{0x3001001F}), {}, subnos);
    ASSERT_TRUE(blocos.ok());
    const auto relida = reler_tc(std::move(*blocos), {});
    const auto info = tcinfo(relida.hn);
    EXPECT_EQ(info.hnidRows, 0u);
    const auto cabecalho = item_do_hid(relida.hn, info.hidRowIndex);
    // Even without rows the index keeps its 8-byte header; a root of 0 in the second half says
    // that there are no records under it.
    ASSERT_TRUE(cabecalho && cabecalho->size() == 8);
    EXPECT_EQ(bin::de_bytes<uint32_t>(cabecalho->subspan(4)), 0u);  // hidRoot
    EXPECT_TRUE(relida.tabela.linhas.empty());
}

// A row matrix up to 3580 bytes stays in the heap; a larger one goes to a
// subnode whose blocks each hold whole rows.
TEST(TcNovo, MatrizDeLinhasNoHeapOuNumSubno) {
    struct Caso {
        size_t colunas_longas;  // PT_LONG columns besides row id and version
        size_t linhas;
        bool no_heap;
        // Expected size of each piece of the subnode, left empty when the matrix stays in the
        // heap.
        std::vector<size_t> pedacos;
    };
    // 5 extra columns: rows of 8 + 20 + 1 bitmap byte = 29 bytes; 240 columns: 8 + 960 + 31 = 999 bytes, 8 to a block.
    const Caso casos[] = {
        {5, 100, true, {}},
        {5, 123, true, {}},
        {5, 124, false, {124 * 29}},
        {240, 17, false, {7992, 7992, 999}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linhas);
        const Colunas c = montar_colunas(tags_distintas(caso.colunas_longas, PT_LONG));
        std::vector<LinhaTabela> linhas;
        for (uint32_t r = 0; r < caso.linhas; ++r) {
            LinhaTabela l{r + 10, {}};
            for (size_t k = 0; k < caso.colunas_longas; ++k) {
                // The value names both row and column: k stays below 1000, so no two cells of the
                // table are equal. The check at the end gets k back from the cell's id.
                l.propriedades.push_back({static_cast<uint16_t>(0x4000 - k), PT_LONG, le<uint32_t>(r * 1000 + static_cast<uint32_t>(k))});
            }
            linhas.push_back(std::move(l));
        }
        ListaSubnos subnos;
        auto blocos = construir_tc(c, linhas, subnos);
        ASSERT_TRUE(blocos.ok());
        if (caso.no_heap) {
            EXPECT_TRUE(subnos.subnos.empty());
        } else {
            ASSERT_EQ(subnos.subnos.size(), 1u);
            EXPECT_EQ(subnos.subnos[0].nid, 0x801Fu);
            std::vector<size_t> tamanhos;
            for (const auto& p : subnos.subnos[0].pedacos) tamanhos.push_back(p.size());
            EXPECT_EQ(tamanhos, caso.pedacos);
        }
        const auto relida = reler_tc(std::move(*blocos), std::move(subnos));
        // A heap id has zeros in its low five bits, while the subnode number 0x801F has 0x1F
        // there.
        EXPECT_EQ(tcinfo(relida.hn).hnidRows & 0x1F, caso.no_heap ? 0u : 0x1Fu);
        const TabelaLida* tc = &relida.tabela;
        ASSERT_EQ(tc->linhas.size(), caso.linhas);
        for (uint32_t r = 0; r < caso.linhas; ++r) {
            EXPECT_EQ(tc->linhas[r].id_linha, r + 10);
            ASSERT_EQ(tc->linhas[r].celulas.size(), caso.colunas_longas);
            for (const auto& cel : tc->linhas[r].celulas) {
                EXPECT_EQ(cel.valor, le<uint32_t>(r * 1000 + (0x4000u - cel.id)));
            }
        }
    }
}

// A folder's rows kept packed make the very table the rows themselves make:
// short and long values, missing cells, ids and lengths past one LEB128 byte,
// more than 128 distinct tags, narrowed text, a row matrix in the heap and in
// a subnode.
TEST(TcNovo, LinhasCompactasDaoAMesmaTabela) {
    struct Caso {
        const char* nome;
        std::vector<uint32_t> tags;
        std::vector<LinhaTabela> linhas;
    };
    std::vector<Caso> casos;
    casos.push_back({"vazia", {0x0037001F}, {}});
    // Row id 300 and length 200 each need two LEB128 bytes, and 0x7FFFFFFF needs five. The 3000
    // letters are 6000 bytes as UTF-16, which is too long for the heap, though their narrowed 3000
    // bytes would fit: the choice must go by the full length. The euro sign is above U+00FF, so
    // its text cannot be narrowed, and three bytes are not whole UTF-16 units.
    casos.push_back({"variada",
                     {0x0037001F, 0x0E060040, 0x0E1B000B, 0x1000001F},
                     {{300, {{0x0037, PT_UNICODE, cheio(200, 0x41)}, {0x0E06, PT_SYSTIME, le<uint64_t>(7)}}},
                      {5, {{0x0E1B, PT_BOOLEAN, {std::byte{1}}}, {0x0037, PT_UNICODE, {}}}},
                      {0x7FFFFFFF, {{0x1000, PT_UNICODE, cheio(5000, 0x42)}, {0x0E1B, PT_BOOLEAN, {}}}},
                      // UTF-16 text below U+0100 is kept narrowed; other text, odd lengths and
                      // other types are kept as they are.
                      {6, {{0x0037, PT_UNICODE, texto_para_utf16("Reuni\xC3\xA3o de pauta")},
                           {0x1000, PT_UNICODE, texto_para_utf16(std::string(3000, 'w'))}}},
                      {7, {{0x0037, PT_UNICODE, texto_para_utf16("pre\xC3\xA7o 5 \xE2\x82\xAC")},
                           {0x1000, PT_UNICODE, Vetor{std::byte{'a'}, {}, std::byte{'b'}}}}}}});
    // 202 columns make rows of 808 + 26 = 834 bytes, so 150 rows far exceed the heap limit and the
    // matrix goes to a subnode.
    Caso largas{"largas", tags_distintas(200, PT_LONG), {}};
    for (uint32_t r = 0; r < 150; ++r) {
        LinhaTabela l{r, {}};
        // The step changes with the row: row 0 fills all 200 columns, row 1 every second and row 2
        // every third, which varies the missing cells.
        for (uint32_t k = 0; k < 200; k += 1 + r % 3) {
            l.propriedades.push_back({static_cast<uint16_t>(0x4000 - k), PT_LONG, le<uint32_t>(r * 1000 + k)});
        }
        largas.linhas.push_back(std::move(l));
    }
    casos.push_back(std::move(largas));

    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Colunas c = montar_colunas(caso.tags);
        LinhasCompactas compactas;
        // Rows must be added in the same order as in the plain vector, because a row's position
        // goes into both the matrix and the index.
        for (const auto& l : caso.linhas) compactas.acrescentar(l.nid, l.propriedades);
        EXPECT_EQ(compactas.size(), caso.linhas.size());
        ListaSubnos subnos;
        // Each build fills its own list, so subnode numbers start afresh in both and can be
        // compared one by one.
        ListaSubnos subnos_compactas;
        const auto blocos = construir_tc(c, caso.linhas, subnos);
        const auto blocos_compactas = construir_tc_compacto(c, compactas, subnos_compactas);
        ASSERT_TRUE(blocos.ok() && blocos_compactas.ok());
        // The blocks are compared byte for byte, so no file needs to be written; the other tests
        // already cover reading such tables back.
        EXPECT_EQ(*blocos_compactas, *blocos);
        ASSERT_EQ(subnos_compactas.subnos.size(), subnos.subnos.size());
        for (size_t i = 0; i < subnos.subnos.size(); ++i) {
            EXPECT_EQ(subnos_compactas.subnos[i].nid, subnos.subnos[i].nid);
            EXPECT_EQ(subnos_compactas.subnos[i].pedacos, subnos.subnos[i].pedacos);
        }
    }
}

}  // namespace
}  // namespace correio::pst::escrita
