// The name-to-id map of a store (node 0x61): property ids from 0x8000 up are
// turned into a GUID with a numeric or string name.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst {

// PS_MAPI and PS_PUBLIC_STRINGS in stored form.
extern const Guid PS_MAPI;
extern const Guid PS_PUBLIC_STRINGS;

using NomesPorId = std::unordered_map<uint16_t, NomePropriedade>;

struct MapaNomesLido {
    NomesPorId nomes;
    // Node 0x61 is present but its heap, property context or one of its
    // streams could not be read whole.
    bool ilegivel = false;
};

MapaNomesLido ler_mapa_de_nomes(const Ndb& ndb);

// The entries as `Propriedade`, named ids resolved; entries with an id the map
// does not know are dropped.
ListaPropriedades resolver_nomes(const NomesPorId& nomes, std::vector<PropriedadeBruta> entradas);

}  // namespace correio::pst
