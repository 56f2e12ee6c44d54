// Heaps-on-node and BTHs built in memory, read back by the store's own heap reader.
#include "pst/escrita/heap.hpp"

#include <gtest/gtest.h>

#include "correio/bin/escritor.hpp"
#include "correio/bin/leitor.hpp"
#include "pst/escrita/erro.hpp"
#include "correio/pst/ltp/heap.hpp"

namespace correio::pst::escrita {
namespace {

using Vetor = std::vector<std::byte>;

Vetor cheio(size_t tamanho, uint8_t valor) { return Vetor(tamanho, std::byte{valor}); }

uint32_t u32(const Vetor& b, size_t pos) { return *bin::Leitor(b).u32(pos); }
uint16_t u16(const Vetor& b, size_t pos) { return *bin::Leitor(b).u16(pos); }

// The closed blocks as the reader would see them once stored as a node.
HnLido lido(Pedacos blocos) {
    HnLido hn;
    hn.hid_raiz = u32(blocos.front(), 4);
    hn.assinatura = static_cast<uint8_t>(blocos.front()[3]);
    hn.integro = true;
    for (auto& bloco : blocos) hn.pedacos.emplace_back(std::move(bloco));
    return hn;
}

uint32_t alocar(HnNovo& heap, const Vetor& dados) {
    auto hid = alocar_hn(heap, dados);
    EXPECT_TRUE(hid.ok());
    return hid.ok() ? *hid : 0;
}

TEST(HeapNovo, PrimeirosItensEFechamento) {
    HnNovo heap = novo_hn(CLIENTE_PC);
    EXPECT_EQ(alocar(heap, cheio(3, 0xAA)), 0x20u);
    EXPECT_EQ(alocar(heap, {}), 0x40u);  // an empty item still gets an HID
    const auto blocos = fechar_blocos_hn(std::move(heap), 0x20);
    ASSERT_EQ(blocos.size(), 1u);
    const Vetor& b = blocos[0];
    // 12 + 3 bytes of items, one byte of padding, then cAlloc, cFree and 3 offsets.
    ASSERT_EQ(b.size(), 16u + 2 + 2 + 6);
    EXPECT_EQ(u16(b, 0), 16u);  // ibHnpm
    EXPECT_EQ(b[2], std::byte{HN_ASSINATURA});
    EXPECT_EQ(b[3], std::byte{CLIENTE_PC});
    EXPECT_EQ(u32(b, 4), 0x20u);
    EXPECT_EQ(u16(b, 16), 2u);  // cAlloc
    EXPECT_EQ(u16(b, 20), 12u);
    EXPECT_EQ(u16(b, 22), 15u);
    EXPECT_EQ(u16(b, 24), 15u);  // the end of the last item, before the padding

    const HnLido hn = lido(blocos);
    EXPECT_EQ(item_do_hid(hn, 0x20)->size(), 3u);
    EXPECT_EQ(item_do_hid(hn, 0x40)->size(), 0u);
}

TEST(HeapNovo, HeapVazioFechaEm18Bytes) {
    const auto blocos = fechar_blocos_hn(novo_hn(CLIENTE_TC), 0);
    const Vetor esperado{std::byte{12}, std::byte{0}, std::byte{HN_ASSINATURA}, std::byte{CLIENTE_TC},
                         std::byte{0},  std::byte{0}, std::byte{0},             std::byte{0},
                         std::byte{0},  std::byte{0}, std::byte{0},             std::byte{0},  // fill level 0
                         std::byte{0},  std::byte{0}, std::byte{0},             std::byte{0},
                         std::byte{12}, std::byte{0}};
    ASSERT_EQ(blocos.size(), 1u);
    EXPECT_EQ(blocos[0], esperado);
}

// Full blocks continue in new ones: block 1 with a 2-byte header, block 8
// with the 66-byte bitmap header; every item is read back where it was put.
TEST(HeapNovo, BlocosSeguintesENiveisDeOcupacao) {
    HnNovo heap = novo_hn(CLIENTE_PC);
    std::vector<uint32_t> hids;
    for (uint8_t i = 0; i < 20; ++i) hids.push_back(alocar(heap, cheio(MAX_ALOCACAO, i)));
    // Two items of 3580 bytes fill a block.
    EXPECT_EQ(hids[0], 0x20u);
    EXPECT_EQ(hids[1], 0x40u);
    EXPECT_EQ(hids[2], 0x10020u);
    EXPECT_EQ(hids[16], 0x80020u);
    const auto blocos = fechar_blocos_hn(std::move(heap), hids[0]);
    ASSERT_EQ(blocos.size(), 10u);
    EXPECT_EQ(u16(blocos[1], 2 + 2 * MAX_ALOCACAO + 4), 2u);  // first rgibAlloc of block 1
    EXPECT_EQ(u16(blocos[8], 66 + 2 * MAX_ALOCACAO + 4), 66u);
    for (const auto& b : blocos) EXPECT_LE(b.size(), BLOCO_ESCRITO_MAX);

    // Every block holds 7160 bytes of items and keeps 940 to 1004 bytes free: level 7.
    EXPECT_EQ(u32(blocos[0], 8), 0x77777777u);
    EXPECT_EQ(blocos[8][2], std::byte{0x77});  // blocks 8 and 9, low half first
    EXPECT_EQ(blocos[8][3], std::byte{0});

    const HnLido hn = lido(blocos);
    for (size_t i = 0; i < hids.size(); ++i) {
        const auto item = item_do_hid(hn, hids[i]);
        ASSERT_TRUE(item.has_value()) << i;
        EXPECT_EQ(Vetor(item->begin(), item->end()), cheio(MAX_ALOCACAO, static_cast<uint8_t>(i)));
    }
}

// hidIndex has 11 bits: the 2048th one-byte item opens a new block instead of
// wrapping to index 0 of the same block.
TEST(HeapNovo, BlocoComMaisDe2047ItensAbreOutro) {
    HnNovo heap = novo_hn(CLIENTE_PC);
    std::vector<uint32_t> hids;
    for (size_t i = 0; i < 2100; ++i) hids.push_back(alocar(heap, cheio(1, static_cast<uint8_t>(i))));
    EXPECT_EQ(hids[2046], 2047u << 5);
    EXPECT_EQ(hids[2047], 0x10020u);
    const HnLido hn = lido(fechar_blocos_hn(std::move(heap), 0));
    for (size_t i = 0; i < hids.size(); ++i) {
        const auto item = item_do_hid(hn, hids[i]);
        ASSERT_TRUE(item && item->size() == 1) << i;
        EXPECT_EQ((*item)[0], static_cast<std::byte>(i & 0xFF)) << i;
    }
}

TEST(HeapNovo, ItemAcimaDoLimiteEUmErro) {
    HnNovo heap = novo_hn(CLIENTE_PC);
    const auto hid = alocar_hn(heap, cheio(MAX_ALOCACAO + 1, 0));
    ASSERT_FALSE(hid.ok());
    EXPECT_EQ(hid.erro(), ErroEscrita::ForaDoFormato);
    EXPECT_TRUE(heap.blocos[0].alocacoes.empty());
}

Vetor registros_pc(size_t quantos) {
    Vetor r;
    bin::Escritor e(r);
    for (size_t i = 0; i < quantos; ++i) {
        e.u16(static_cast<uint16_t>(i));
        e.u16(0x0003);
        e.u32(static_cast<uint32_t>(i * 7));
    }
    return r;
}

// Records come back in order through the reader's BTH walk, whatever the depth.
TEST(BthNovo, NiveisDeIndice) {
    struct Caso {
        size_t registros;
        uint8_t cbKey, cbEnt;
        uint8_t niveis;
    };
    const Caso casos[] = {
        {0, 2, 6, 0},        // just the header, hidRoot 0
        {447, 2, 6, 0},      // one full leaf of 3576 bytes
        {448, 2, 6, 1},      // two leaves under one index node
        {447 * 597, 4, 4, 2},  // more leaves than one index node of 4-byte keys holds
    };
    for (const auto& c : casos) {
        Vetor regs;
        if (c.cbKey == 2) {
            regs = registros_pc(c.registros);
        } else {
            bin::Escritor e(regs);
            for (uint32_t i = 0; i < c.registros; ++i) {
                e.u32(i * 3);
                e.u32(i);
            }
        }
        HnNovo heap = novo_hn(CLIENTE_PC);
        const auto hid = construir_bth(heap, c.cbKey, c.cbEnt, regs);
        ASSERT_TRUE(hid.ok()) << c.registros;
        const HnLido hn = lido(fechar_blocos_hn(std::move(heap), *hid));
        const auto cabecalho = item_do_hid(hn, *hid);
        ASSERT_TRUE(cabecalho && cabecalho->size() == 8);
        EXPECT_EQ((*cabecalho)[3], std::byte{c.niveis}) << c.registros;
        if (c.registros == 0) {
            EXPECT_EQ(bin::de_bytes<uint32_t>(cabecalho->subspan(4)), 0u);
        }

        const auto lidos = ler_bth(hn, *hid);
        ASSERT_TRUE(lidos.has_value()) << c.registros;
        ASSERT_EQ(lidos->registros.size(), c.registros);
        EXPECT_EQ(lidos->falhas, 0u);
        Vetor juntos;
        for (const auto& r : lidos->registros) {
            juntos.insert(juntos.end(), r.chave.begin(), r.chave.end());
            juntos.insert(juntos.end(), r.dados.begin(), r.dados.end());
        }
        EXPECT_EQ(juntos, regs) << c.registros;
    }
}

TEST(BthNovo, RegistrosIncompletosSaoRecusados) {
    HnNovo heap = novo_hn(CLIENTE_PC);
    Vetor regs = registros_pc(2);
    regs.pop_back();
    EXPECT_FALSE(construir_bth(heap, 2, 6, regs).ok());
}

}  // namespace
}  // namespace correio::pst::escrita
