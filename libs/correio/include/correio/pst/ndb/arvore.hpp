// Data trees (a data block, or XBLOCK/XXBLOCK trees of them) and subnode
// trees (SLBLOCK/SIBLOCK) of a node, read without ever failing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst {

// Internal blocks are followed at depths 0 to 2 in a data tree, 0 to 4 in a
// subnode tree.
inline constexpr unsigned PROFUNDIDADE_MAX_DADOS = 3;
inline constexpr unsigned PROFUNDIDADE_MAX_SUBNOS = 5;
// Most bytes one data-tree read collects; what lies past it counts as missing.
inline constexpr uint64_t LIMITE_BYTES_ARVORE = uint64_t{1} << 30;

struct DadosLidos {
    std::vector<std::vector<std::byte>> pedacos;  // leaf data in tree order
    uint64_t faltando = 0;  // unreadable blocks, entries outside their block, data past the limit
    uint64_t ruins = 0;     // failed checks, unusable or repeated internal blocks

    uint64_t tamanho() const;              // total bytes of the pieces
    std::vector<std::byte> juntar() const;  // the pieces concatenated
};

struct EntradaSubno {
    uint64_t bidData = 0;
    uint64_t bidSub = 0;
    bool operator==(const EntradaSubno&) const = default;
};

using MapaSubnos = std::unordered_map<uint32_t, EntradaSubno>;

// Appends the leaf data of the tree rooted at `bid` (never 0). A block met twice
// in one read is damage and is not read again; a leaf that would take the read
// past `limite_bytes` ends it, counted once in `faltando`.
void ler_arvore_dados(const Ndb& ndb, uint64_t bid, DadosLidos& dados,
                      uint64_t limite_bytes = LIMITE_BYTES_ARVORE);
// The same walk with the same counts, keeping no data: data blocks are checked
// where they lie (trailer and CRC) without being copied or decoded; only
// internal blocks, and compressed blocks whose size needs inflating, are read.
// `pedacos` stays empty; gives the total size of the leaves' data.
uint64_t conferir_arvore_dados(const Ndb& ndb, uint64_t bid, DadosLidos& dados,
                               uint64_t limite_bytes = LIMITE_BYTES_ARVORE);
// Adds the SLENTRYs of the subnode tree rooted at `bid` (never 0); the last
// entry read for a NID wins. Gives the number of its blocks that could not be
// read, failed their checks, or were no usable subnode block.
uint64_t ler_subnos(const Ndb& ndb, uint64_t bid, MapaSubnos& mapa);

}  // namespace correio::pst
