// The name-to-id map of a store (node 0x61): property ids from 0x8000 up are
// turned into a GUID with a numeric or string name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst {

// PS_MAPI and PS_PUBLIC_STRINGS in stored form.
extern const Guid PS_MAPI;
extern const Guid PS_PUBLIC_STRINGS;

// The streams of node 0x61, by property id: the hash buckets' count, the GUID
// stream (16 bytes a GUID), the entry stream (NAMEID records of 8 bytes: a
// number or string offset, then wGuid << 1 | string flag, then the index
// below 0x8000), the string stream (a 32-bit length, then UTF-16LE), and the
// buckets from 0x1000 up.
inline constexpr uint16_t ID_FLUXO_BALDES = 0x0001;
inline constexpr uint16_t ID_FLUXO_GUIDS = 0x0002;
inline constexpr uint16_t ID_FLUXO_ENTRADAS = 0x0003;
inline constexpr uint16_t ID_FLUXO_TEXTOS = 0x0004;
inline constexpr uint16_t ID_PRIMEIRO_BALDE = 0x1000;
inline constexpr size_t TAMANHO_NAMEID = 8;
inline constexpr size_t TAMANHO_GUID = 16;
// wGuid of the two fixed property sets; others are 3 + their place in the GUID stream.
inline constexpr uint16_t WGUID_MAPI = 1;
inline constexpr uint16_t WGUID_PUBLIC_STRINGS = 2;
inline constexpr uint16_t WGUID_PRIMEIRO_DO_FLUXO = 3;
// Named properties take the ids from here up.
inline constexpr uint16_t PRIMEIRO_ID_NOMEADO = 0x8000;

using NomesPorId = std::unordered_map<uint16_t, NomePropriedade>;

struct MapaNomesLido {
    NomesPorId nomes;
    // Node 0x61 is present but its heap, property context or one of its
    // streams could not be read whole.
    bool ilegivel = false;
    // No index names node 0x61 and no copy of it was found among the blocks.
    bool ausente = false;
    // No index names node 0x61, but its blocks were found in the block map.
    bool achado = false;
    // The map read may be an older copy than the store's messages know: node
    // 0x61 came from a leaf page the scan met, or its blocks were found. An id
    // it lacks was then lost with the newer map, not left unnamed.
    bool incerto = false;
};

// Node 0x61, or where no index names it, the latest name-to-id map among the
// blocks the block map holds (from the BBT and, when they ran, the scans).
// That search reads every block of the file: `a_cada_bloco`, when given, is
// called after each, so the caller can give back the pages read so far.
MapaNomesLido ler_mapa_de_nomes(const Ndb& ndb, const std::function<void()>& a_cada_bloco = {});

// The entries as `Propriedade`, named ids resolved; entries with an id the map
// does not know are dropped.
ListaPropriedades resolver_nomes(const NomesPorId& nomes, std::vector<PropriedadeBruta> entradas);

}  // namespace correio::pst
