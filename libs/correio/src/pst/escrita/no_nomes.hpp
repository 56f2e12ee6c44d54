// The name-to-id map node (0x61) of a new file, built from its `MapaNomes`.
#pragma once

#include <vector>

#include "contextos.hpp"
#include "nomes.hpp"

namespace correio::pst::escrita {

inline constexpr uint32_t BALDES_NOMES = 251;

// The node's properties in order: the template node's own (ids 0x0000 and
// 0x0005-0x0FFF), the bucket count, the GUID, entry and string streams and
// the 251 hash buckets.
std::vector<PropriedadeNova> propriedades_mapa_de_nomes(const MapaNomes& mapa);

}  // namespace correio::pst::escrita
