// Subnode trees of a node (SLBLOCK, SIBLOCK): collected in memory while an
// object is built, then written below the node's bidSub.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "arquivo.hpp"
#include "correio/pst/mensagem.hpp"

namespace correio::pst::escrita {

// Most entries of an SLBLOCK and of an SIBLOCK, and so of a two-level tree.
inline constexpr uint64_t SLBLOCO_MAX = 340;
inline constexpr uint64_t SIBLOCO_MAX = 510;
inline constexpr uint64_t SUBNOS_MAX = SLBLOCO_MAX * SIBLOCO_MAX;  // 173,400
// Subnode indexes start here whatever the NID type.
inline constexpr uint32_t PRIMEIRO_INDICE_SUBNO = 1024;

struct Subno;

// The subnodes of one node, in the order they were added.
struct ListaSubnos {
    std::vector<Subno> subnos;
    uint32_t proximo_indice = 0;

    // The next free index (at least 1024); NID = index × 32 + NID type.
    uint32_t tomar_indice();
    // index × 32 + tipo for a freshly taken index.
    uint32_t novo_nid(uint32_t tipo);
    bool vazia() const { return subnos.empty(); }
};

struct Subno {
    Pedacos pedacos;  // the data stream, each piece at most BLOCO_ESCRITO_MAX; may be empty
    uint32_t nid = 0;
    ListaSubnos filhos;
    // A long value given up whole: the stream when `pedacos` is empty, cut
    // into blocks only as it is written, so it is never held twice.
    std::vector<std::byte> fluxo = {};
    // Or data left in the source file, of this size: the stream copied from
    // it block by block as it is written.
    std::optional<DadosAdiados> adiados = std::nullopt;
    uint64_t tamanho_adiado = 0;
};

// Why the format cannot hold the tree (a level of more than SUBNOS_MAX
// subnodes, a stream no data tree holds), or nothing when it can.
std::error_code conferir_subnos(const ListaSubnos& subnos);

// Writes the tree and gives the BID of its SLBLOCK or SIBLOCK, or 0 for an
// empty list. A tree that conferir_subnos refuses is refused before anything
// is written. A subnode with an empty stream gets one empty data block.
ResultadoBid gravar_subnos(const ListaSubnos& subnos, ArquivoPst& arquivo);

}  // namespace correio::pst::escrita
