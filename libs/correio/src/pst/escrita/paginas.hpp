// The end of a new PST: the NBT and BBT pages, the allocation maps, the
// density list and the header.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "arquivo.hpp"
#include "correio/bin/escritor.hpp"
#include "correio/pst/ndb/cabecalho.hpp"

namespace correio::pst::escrita {

inline constexpr uint8_t PTYPE_FMAP = 0x82;
inline constexpr uint8_t PTYPE_PMAP = 0x83;
inline constexpr uint8_t PTYPE_AMAP = 0x84;
inline constexpr uint8_t PTYPE_FPMAP = 0x85;
inline constexpr uint8_t PTYPE_DLIST = 0x86;

inline constexpr uint8_t TAMANHO_NBTENTRY = 32;
inline constexpr uint8_t TAMANHO_BBTENTRY = 24;
inline constexpr uint8_t TAMANHO_BTENTRY = 24;

using Rgnid = std::array<uint32_t, 32>;

// Lays out leaf entry i (cbEnt bytes) and gives its key. gravar_arvore_b asks
// for each entry once, in order of i, so a list may be read in one pass.
using EscreverEntrada = std::function<uint64_t(uint64_t i, bin::Escritor& escritor)>;

// One B-tree, leaves first, from `total` entries already in key order, each
// laid out straight into its page: the entries are never all in memory at
// once. Gives the BREF of the root page.
Resultado<BREF> gravar_arvore_b(ArquivoPst& arquivo, uint8_t ptype, uint64_t total, uint8_t cbEnt,
                                const EscreverEntrada& escrever);

// Finishes the file: NBT, BBT, allocation maps, density list and header.
// Gives the output back flushed and complete; the caller closes a file output.
Resultado<SaidaPst> gravar_mapas_e_cabecalho(ArquivoPst&& arquivo, const Rgnid& rgnid, uint32_t dwUnique);

}  // namespace correio::pst::escrita
