// Property contexts: a heap whose BTH maps 16-bit property ids to typed values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/nomes.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst {

// Types whose value sits in dwValueHnid itself, with their sizes; the writer
// lays them out by the same rule.
std::optional<size_t> tamanho_em_linha_pc(uint16_t tipo);

// A value left unread in its subnode, for the caller to read or only check.
struct ValorEmSubno {
    uint16_t id = 0;
    uint16_t tipo = 0;
    uint32_t nid = 0;  // the subnode, not yet looked up in the map
    size_t posicao = 0;  // where in `entradas` the value would have gone
};

struct PcLido {
    std::vector<PropriedadeBruta> entradas;  // in BTH order
    uint64_t falhas = 0;  // values that could not be read, or came back short
    std::vector<ValorEmSubno> nao_lidos;  // values of `deixar` that lie in a subnode
};

// Nothing when the heap is not a property context or its BTH is unusable or
// not of 2-byte keys and 6-byte records; records its BTH lost count in `falhas`.
// Values of the property id `deixar` that lie in a subnode (attachment data,
// often most of a message's bytes) are not read: they are listed in
// `nao_lidos` instead of `entradas`, and claim their subnode as a read would.
std::optional<PcLido> ler_pc(const HnLido& hn, const Ndb& ndb, const MapaSubnos& subnos,
                             std::optional<uint16_t> deixar = std::nullopt);

struct PropriedadesNo {
    ListaPropriedades propriedades;  // named ids resolved
    bool integro = false;            // no bad block, no value lost
};

// A node's properties; nothing when the node is absent, its heap cannot be
// opened or it is not a property context.
std::optional<PropriedadesNo> ler_propriedades_no(const Ndb& ndb, const NomesPorId& nomes, uint32_t nid);

// The same entries without name resolution.
std::optional<std::vector<PropriedadeBruta>> ler_pc_bruto(const Ndb& ndb, uint32_t nid);

}  // namespace correio::pst
