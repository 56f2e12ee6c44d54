// Building a heap-on-node in memory: items addressed by HIDs, BTHs of
// fixed-size records, and the closed blocks that become a node's data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "arquivo.hpp"

namespace correio::pst::escrita {

// The largest item a heap may hold.
inline constexpr size_t MAX_ALOCACAO = 3580;
// hidIndex has 11 bits: a block addresses at most this many items.
inline constexpr size_t MAX_ITENS_BLOCO_HN = 2047;
// hidBlockIndex has 16 bits.
inline constexpr size_t MAX_BLOCOS_HN = 65536;

// What the builders below cannot lay out (an item over MAX_ALOCACAO, a heap
// past MAX_BLOCOS_HN blocks, records of the wrong size, a row over one block,
// a TCINFO over MAX_ALOCACAO) is refused with ErroEscrita::ForaDoFormato.
template <typename T>
using ResultadoLtp = Resultado<T>;

struct BlocoHn {
    std::vector<std::byte> bytes;     // header, then the items back to back
    std::vector<uint16_t> alocacoes;  // start of each item, in allocation order
};

struct HnNovo {
    std::vector<BlocoHn> blocos;  // never empty
    uint8_t assinatura = 0;       // bClientSig
};

HnNovo novo_hn(uint8_t assinatura);

// The new item's HID. A block that cannot take the item by size or by its
// 2047 HIDs gives way to a new block.
ResultadoLtp<uint32_t> alocar_hn(HnNovo& heap, std::span<const std::byte> dados);

// A BTH over `registros`: whole records of cbKey + cbEnt bytes back to back,
// already in ascending key order. Gives the HID of its BTHHEADER.
ResultadoLtp<uint32_t> construir_bth(HnNovo& heap, uint8_t cbKey, uint8_t cbEnt,
                                     std::span<const std::byte> registros);

// Closes every block (HNPAGEMAP, ibHnpm, fill levels, HNHDR) and gives their
// bytes, each at most BLOCO_ESCRITO_MAX.
Pedacos fechar_blocos_hn(HnNovo heap, uint32_t hid_raiz);

}  // namespace correio::pst::escrita
