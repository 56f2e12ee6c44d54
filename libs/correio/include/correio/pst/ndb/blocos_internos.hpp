// Where the fields of the internal blocks lie: XBLOCK and XXBLOCK of a data
// tree, SLBLOCK and SIBLOCK of a subnode tree. The reader and the writer lay
// them out from here, so they cannot disagree about an offset.
#pragma once

#include <cstdint>

#include "correio/pst/ndb/cabecalho.hpp"

namespace correio::pst::interno {

// Every internal block opens with btype, cLevel and a 16-bit cEnt.
inline constexpr uint8_t BTYPE_XBLOCK = 0x01;
inline constexpr uint8_t BTYPE_SUBNOS = 0x02;
inline constexpr uint64_t POS_BTYPE = 0;
inline constexpr uint64_t POS_CLEVEL = 1;
inline constexpr uint64_t POS_CENT = 2;

// XBLOCK (cLevel 1, BIDs of data blocks) and XXBLOCK (cLevel 2, BIDs of
// XBLOCKs): lcbTotal, the data bytes below it modulo 2^32, then the BIDs.
inline constexpr uint8_t NIVEL_XBLOCK = 1;
inline constexpr uint8_t NIVEL_XXBLOCK = 2;
inline constexpr uint64_t POS_LCBTOTAL = 4;
inline constexpr uint64_t CABECALHO_XBLOCK = 8;

// SLBLOCK (cLevel 0, SLENTRY: nid, bidData, bidSub) and SIBLOCK (cLevel 1,
// SIENTRY: nid, bid). The wide formats pad the header to 8 bytes and every
// NID to the width of a BID.
inline constexpr uint8_t NIVEL_SLBLOCK = 0;
inline constexpr uint8_t NIVEL_SIBLOCK = 1;

struct Subnos {
    uint64_t cabecalho;  // where the first entry starts
    uint64_t largura;    // bytes of a NID, a BID
    uint64_t slentry;
    uint64_t sientry;
};

inline constexpr Subnos SUBNOS_ANSI{4, 4, 12, 8};
inline constexpr Subnos SUBNOS_LARGO{8, 8, 24, 16};

constexpr const Subnos& subnos(FormatoPst formato) {
    return formato == FormatoPst::Ansi ? SUBNOS_ANSI : SUBNOS_LARGO;
}

// Bytes of one BID in the XBLOCK and XXBLOCK entries.
constexpr uint64_t largura_bid(FormatoPst formato) { return formato == FormatoPst::Ansi ? 4 : 8; }

}  // namespace correio::pst::interno
