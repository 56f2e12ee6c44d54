// Heap-on-node, BTH, property and table contexts over hand-made heaps.
#include <gtest/gtest.h>

#include "correio/bin/escritor.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/tc.hpp"
#include "comum/montador.hpp"

namespace correio::pst {
namespace {

using teste::Heap;
using teste::le;
using teste::Vetor;

Vetor bytes(std::initializer_list<int> v) {
    Vetor r;
    for (int b : v) r.push_back(static_cast<std::byte>(b));
    return r;
}

TEST(Heap, ResolveHids) {
    Heap heap(CLIENTE_PC);
    heap.item(bytes({1, 2, 3}));
    heap.item({});
    const HnLido hn = heap.lido();
    struct Caso {
        uint32_t hid;
        std::optional<size_t> tamanho;
    };
    const Caso casos[] = {
        {0x20, 3},             // item 1
        {0x40, 0},             // an empty item is a value, not an absence
        {0x60, std::nullopt},  // past cAlloc
        {0x00, std::nullopt},  // index 0
        {0x21, std::nullopt},  // hidType not 0
        {0x10020, std::nullopt},  // block 1 does not exist
    };
    for (const auto& c : casos) {
        const auto item = item_do_hid(hn, c.hid);
        ASSERT_EQ(item.has_value(), c.tamanho.has_value()) << std::hex << c.hid;
        if (item) {
            EXPECT_EQ(item->size(), *c.tamanho);
        }
    }
}

TEST(Heap, HidDoFormato4kUsaOutroCorte) {
    Heap heap(CLIENTE_PC);
    heap.item(bytes({7}));
    HnLido hn = heap.lido(FormatoPst::Unicode4k);
    hn.pedacos.push_back(hn.pedacos[0]);
    // 0x80020: block 1, item 1 with 4 KiB pages; block 8 otherwise.
    EXPECT_TRUE(item_do_hid(hn, 0x80020).has_value());
    hn.formato = FormatoPst::Unicode;
    EXPECT_FALSE(item_do_hid(hn, 0x80020).has_value());
}

TEST(Bth, CabecalhosRuinsEFolhaParcial) {
    Heap heap(CLIENTE_PC);
    const uint32_t curto = heap.item(bytes({0xB5, 2, 6, 0, 0, 0, 0}));
    const uint32_t tipo_errado = heap.item(bytes({0xB6, 2, 6, 0, 0x20, 0, 0, 0}));
    const uint32_t sem_raiz = heap.item(bytes({0xB5, 2, 6, 0, 0, 0, 0, 0}));
    const uint32_t folha = heap.item(Vetor(17, std::byte{1}));
    Vetor cab = bytes({0xB5, 2, 6, 0});
    bin::acrescentar<uint32_t>(cab, folha);
    const uint32_t com_folha = heap.item(cab);
    const HnLido hn = heap.lido();
    EXPECT_FALSE(ler_bth(hn, curto).has_value());
    EXPECT_FALSE(ler_bth(hn, tipo_errado).has_value());
    ASSERT_TRUE(ler_bth(hn, sem_raiz).has_value());
    EXPECT_TRUE(ler_bth(hn, sem_raiz)->registros.empty());
    EXPECT_EQ(ler_bth(hn, sem_raiz)->falhas, 0u);
    ASSERT_TRUE(ler_bth(hn, com_folha).has_value());
    EXPECT_EQ(ler_bth(hn, com_folha)->registros.size(), 2u);  // 17 bytes of 8-byte records
    EXPECT_EQ(ler_bth(hn, com_folha)->falhas, 1u);            // and one byte of a third
}

// A property context's BTH has 2-byte keys and 6-byte records: a header that
// says otherwise would cut the records wrongly, and is no PC at all. A root
// that cannot be found loses every record.
TEST(Bth, TamanhosDoClienteERaizPerdida) {
    Heap heap(CLIENTE_PC);
    const uint32_t folha = heap.item(Vetor(16, std::byte{1}));
    const auto cabecalho = [&](uint8_t cbKey, uint8_t cbEnt, uint32_t raiz) {
        Vetor cab = bytes({0xB5, cbKey, cbEnt, 0});
        bin::acrescentar<uint32_t>(cab, raiz);
        return heap.item(cab);
    };
    const uint32_t chave_longa = cabecalho(0xFF, 6, folha);
    const uint32_t sem_chave = cabecalho(0, 6, folha);
    const uint32_t raiz_perdida = cabecalho(2, 6, 0x1E0);
    const uint32_t certo = cabecalho(2, 6, folha);
    const HnLido hn = heap.lido();
    EXPECT_FALSE(ler_bth(hn, chave_longa, BTH_PC).has_value());
    EXPECT_FALSE(ler_bth(hn, sem_chave).has_value());
    ASSERT_TRUE(ler_bth(hn, raiz_perdida, BTH_PC).has_value());
    EXPECT_EQ(ler_bth(hn, raiz_perdida, BTH_PC)->falhas, 1u);
    ASSERT_TRUE(ler_bth(hn, certo, BTH_PC).has_value());
    EXPECT_EQ(ler_bth(hn, certo, BTH_PC)->registros.size(), 2u);
    EXPECT_EQ(ler_bth(hn, certo, BTH_PC)->falhas, 0u);
}

// Index records pointing back at their own item, or all at one leaf, must not
// multiply the walk: each item is read once.
TEST(Bth, IndiceQueApontaDeVoltaOuRepeteNaoMultiplica) {
    Heap heap(CLIENTE_PC);
    const uint32_t folha = heap.item(bytes({1, 0, 2, 0, 0, 0, 0, 0}));
    Vetor indice;
    for (int i = 0; i < 400; ++i) {
        bin::acrescentar<uint16_t>(indice, 1);
        bin::acrescentar<uint32_t>(indice, folha);
    }
    const uint32_t hid_indice = heap.item(indice);
    Vetor cab = bytes({0xB5, 2, 6, 1});
    bin::acrescentar<uint32_t>(cab, hid_indice);
    const uint32_t leque = heap.item(cab);

    const HnLido hn = heap.lido();
    const auto registros = ler_bth(hn, leque);
    ASSERT_TRUE(registros.has_value());
    EXPECT_EQ(registros->registros.size(), 1u);
    EXPECT_EQ(registros->falhas, 399u);

    // A self-referencing index claiming 9 levels stops after depth 7 with nothing.
    Heap ciclo(CLIENTE_PC);
    const uint32_t hid_ciclo = 0x20;  // the first item points at itself
    Vetor auto_indice;
    for (int i = 0; i < 300; ++i) {
        bin::acrescentar<uint16_t>(auto_indice, 1);
        bin::acrescentar<uint32_t>(auto_indice, hid_ciclo);
    }
    ciclo.item(auto_indice);
    Vetor cab2 = bytes({0xB5, 2, 6, 9});
    bin::acrescentar<uint32_t>(cab2, hid_ciclo);
    const uint32_t hid_cab2 = ciclo.item(cab2);
    const auto vazio = ler_bth(ciclo.lido(), hid_cab2);
    ASSERT_TRUE(vazio.has_value());
    EXPECT_TRUE(vazio->registros.empty());
    EXPECT_GT(vazio->falhas, 0u);
}

HnLido hn_de(const Vetor& bloco, uint8_t cliente) {
    HnLido hn;
    hn.pedacos = {bloco};
    hn.hid_raiz = bin::de_bytes<uint32_t>(std::span<const std::byte>(bloco).subspan(4, 4));
    hn.integro = true;
    hn.assinatura = cliente;
    return hn;
}

TEST(Pc, ValoresPorTipo) {
    const Ndb ndb;
    const MapaSubnos subnos;
    std::vector<teste::Prop> props = {
        {0x0001, PT_BOOLEAN, bytes({1})},
        {0x0002, PT_SHORT, bytes({0x34, 0x12})},
        {0x0003, PT_LONG, le<uint32_t>(0x01020304)},
        {0x0004, PT_I8, le<uint64_t>(0x1122334455667788)},
        {0x0037, PT_UNICODE, teste::utf16("Olá")},
        {0x0038, PT_UNICODE, {}, 0x3F},  // a subnode the node does not have
    };
    HnLido hn = hn_de(teste::pc(props), CLIENTE_PC);
    const auto lido = ler_pc(hn, ndb, subnos);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->falhas, 1u);
    ASSERT_EQ(lido->entradas.size(), 5u);
    EXPECT_EQ(lido->entradas[0].valor, bytes({1}));
    EXPECT_EQ(lido->entradas[1].valor, bytes({0x34, 0x12}));
    EXPECT_EQ(lido->entradas[2].valor.size(), 4u);
    EXPECT_EQ(lido->entradas[3].valor, le<uint64_t>(0x1122334455667788));
    EXPECT_EQ(utf16_para_texto(lido->entradas[4].valor), "Olá");

    hn.assinatura = CLIENTE_TC;
    EXPECT_FALSE(ler_pc(hn, ndb, subnos).has_value());
}

teste::Tabela tabela_de_cinco() {
    teste::Tabela t;
    // dwRowID, a PT_LONG at 4, a PT_BOOLEAN at 8 declared 4 wide, a PT_UNICODE HNID at 12; bitmap at 16.
    t.colunas = {{0x67F20003, 0, 4, 0}, {0x0E080003, 4, 4, 1}, {0x0E1B000B, 8, 4, 2}, {0x3001001F, 12, 4, 3}};
    t.tamanho_linha = 17;
    t.ib_bitmap = 16;
    t.itens_extra = {teste::utf16("Ana")};
    for (uint32_t i = 0; i < 5; ++i) {
        Vetor l = le<uint32_t>(0x100 + i);
        bin::acrescentar<uint32_t>(l, 1000 + i);
        bin::acrescentar<uint32_t>(l, 0x01010101);
        bin::acrescentar<uint32_t>(l, i == 4 ? 0x3F : 0x20);  // row 4 names a missing subnode
        l.push_back(std::byte{static_cast<uint8_t>(i == 1 ? 0xE0 : 0xF0)});  // row 1 lacks the name cell
        t.linhas.push_back(l);
    }
    return t;
}

TEST(Tc, OrdemDoIndiceCelulasEFalhas) {
    const Ndb ndb;
    const MapaSubnos subnos;
    auto t = tabela_de_cinco();
    t.posicoes = {3, 1, 1, 7, 4};
    const auto lida = ler_tc(hn_de(t.bloco(), CLIENTE_TC), ndb, subnos, true);
    ASSERT_TRUE(lida.has_value());
    ASSERT_EQ(lida->linhas.size(), 3u);  // rows 1, 3, 4 once each; 7 is past the matrix
    EXPECT_EQ(lida->linhas[0].id_linha, 0x101u);
    EXPECT_EQ(lida->linhas[1].id_linha, 0x103u);
    EXPECT_EQ(lida->falhas, 2u);  // position 7, and row 4's name cell
    // Row 1: its name bit is clear; the boolean keeps 1 byte; no row-id cell.
    ASSERT_EQ(lida->linhas[0].celulas.size(), 2u);
    EXPECT_EQ(lida->linhas[0].celulas[0].id, 0x0E08);
    EXPECT_EQ(lida->linhas[0].celulas[1].valor.size(), 1u);
    ASSERT_EQ(lida->linhas[1].celulas.size(), 3u);
    EXPECT_EQ(utf16_para_texto(lida->linhas[1].celulas[2].valor), "Ana");

    const auto sem_celulas = ler_tc(hn_de(t.bloco(), CLIENTE_TC), ndb, subnos, false);
    ASSERT_TRUE(sem_celulas.has_value());
    EXPECT_TRUE(sem_celulas->linhas[0].celulas.empty());
}

TEST(Tc, SemIndiceLeTodasAsLinhasEInfoCurtoNaoETabela) {
    const Ndb ndb;
    const MapaSubnos subnos;
    auto t = tabela_de_cinco();
    t.posicoes = {};
    auto bloco = t.bloco();
    const auto lida = ler_tc(hn_de(bloco, CLIENTE_TC), ndb, subnos, false);
    ASSERT_TRUE(lida.has_value());
    EXPECT_EQ(lida->linhas.size(), 5u);

    // A row with dwRowID 0 is left out without counting.
    t.linhas[2] = Vetor(17, std::byte{0});
    const auto com_zero = ler_tc(hn_de(t.bloco(), CLIENTE_TC), ndb, subnos, false);
    EXPECT_EQ(com_zero->linhas.size(), 4u);
    EXPECT_EQ(com_zero->falhas, 0u);

    teste::Heap heap(CLIENTE_TC);
    heap.raiz(heap.item(Vetor(17, std::byte{CLIENTE_TC})));
    EXPECT_FALSE(ler_tc(heap.lido(), ndb, subnos, false).has_value());
}

// The row index holds TCROWIDs: a 4-byte dwRowID, then dwRowIndex in 4 bytes
// (Unicode) or 2 (ANSI). An index of other sizes, or whose leaf ends in part
// of a record, is damage: counted once, and the matrix is read in its order.
TEST(Tc, IndiceDeLinhasComTamanhosDoFormato) {
    const Ndb ndb;
    const MapaSubnos subnos;
    const struct {
        const char* nome;
        FormatoPst formato;
        uint8_t cb_posicao;
        size_t sobra;
        size_t linhas;
        uint64_t falhas;
    } casos[] = {
        {"Unicode, 4 bytes", FormatoPst::Unicode, 4, 0, 2, 0},
        {"4 KiB, 4 bytes", FormatoPst::Unicode4k, 4, 0, 2, 0},
        {"ANSI, 2 bytes", FormatoPst::Ansi, 2, 0, 2, 0},
        {"Unicode, 2 bytes", FormatoPst::Unicode, 2, 0, 5, 1},
        {"ANSI, 4 bytes", FormatoPst::Ansi, 4, 0, 5, 1},
        {"folha com registro partido", FormatoPst::Unicode, 4, 3, 5, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto t = tabela_de_cinco();
        t.posicoes = {3, 1};
        t.cb_posicao = caso.cb_posicao;
        t.sobra_no_indice = Vetor(caso.sobra, std::byte{0x01});
        HnLido hn = hn_de(t.bloco(), CLIENTE_TC);
        hn.formato = caso.formato;
        const auto lida = ler_tc(hn, ndb, subnos, false);
        ASSERT_TRUE(lida.has_value());
        EXPECT_EQ(lida->linhas.size(), caso.linhas);
        EXPECT_EQ(lida->falhas, caso.falhas);
        if (caso.falhas == 0) {
            EXPECT_EQ(lida->linhas[0].id_linha, 0x101u);
        }
    }
}

}  // namespace
}  // namespace correio::pst
