// The new file's named-property map: every named property met while writing
// gets an id from 0x8000 up, in order of first appearance.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "contextos.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst::escrita {

inline constexpr uint16_t ID_PRIMEIRO_NOME = 0x8000;
// Ids run from 0x8000 to 0xFFFE; 0xFFFF is never given.
inline constexpr size_t MAX_NOMES = 32767;

// Names to their index in the map: the name at index i has id 0x8000 + i.
using IndiceNomes = std::unordered_map<NomePropriedade, uint16_t>;

struct MapaNomes {
    std::vector<NomePropriedade> nomes;  // the name at index i has id 0x8000 + i
    // The template's own name-to-id map node, as read; carried into the new node 0x61.
    std::vector<PropriedadeBruta> propriedades_modelo;
    IndiceNomes indice;
    // Properties dropped since creation because the map was full, for the journal.
    uint64_t recusadas = 0;
};

// The name's id, adding it when new; nothing when the map is full.
std::optional<uint16_t> mapear_nome(MapaNomes& mapa, const NomePropriedade& nome);

struct PropriedadesConvertidas {
    std::vector<PropriedadeNova> propriedades;  // source order
    uint64_t recusadas = 0;  // named properties dropped because the map is full
};

// Source properties with the new file's ids. Plain ids stay; a named property
// the full map cannot take is dropped and counted (here and in `mapa.recusadas`);
// a later property with an id already kept is dropped.
PropriedadesConvertidas converter_propriedades(MapaNomes& mapa, std::span<const Propriedade> propriedades);
// The same, taking the values out of the list instead of copying them.
PropriedadesConvertidas converter_propriedades(MapaNomes& mapa, ListaPropriedades&& propriedades);
// The same against names a map had already taken, adding none: what the map
// itself gives for properties whose names are all among them. A name not
// among them is dropped and counted like one a full map refuses.
PropriedadesConvertidas converter_propriedades(const IndiceNomes& conhecidos, ListaPropriedades&& propriedades);

}  // namespace correio::pst::escrita
