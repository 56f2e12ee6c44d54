// The fixed header at the start of a PST or OST file: which variant the file
// is, where its two B-trees start, and whether the header can be trusted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "correio/bin/crc.hpp"

namespace correio::pst {

using Bytes = std::span<const std::byte>;

// The three on-disk variants; the value is what the rest of the reader stores.
enum class FormatoPst : uint8_t {
    Ansi = 0,       // wVer 14, 15: 512-byte pages, 32-bit BIDs and offsets
    Unicode = 1,    // wVer 21 and up except 36: 512-byte pages, 64-bit
    Unicode4k = 2,  // wVer 36: 4096-byte pages, blocks may be compressed
};

// Crypt methods of the data blocks, as bCryptMethod stores them.
inline constexpr uint8_t CRIPTO_NENHUMA = 0;
inline constexpr uint8_t CRIPTO_PERMUTACAO = 1;
inline constexpr uint8_t CRIPTO_CICLICA = 2;

inline constexpr uint16_t CLIENTE_PST = 0x4D53;  // "SM"
inline constexpr uint16_t CLIENTE_OST = 0x4F53;  // "SO"

// Files shorter than this have no complete header and are never read as PST.
inline constexpr uint64_t TAMANHO_MINIMO_PST = 564;

struct BREF {
    uint64_t bid = 0;
    uint64_t ib = 0;
    bool operator==(const BREF&) const = default;
};

struct CabecalhoPst {
    BREF BREFNBT;
    BREF BREFBBT;
    uint64_t ibFileEof = 0;
    uint16_t wVer = 0;  // 0 when made up by a trial load
    FormatoPst formato = FormatoPst::Unicode;
    uint8_t cripto = CRIPTO_NENHUMA;  // already normalized to 0, 1 or 2
    bool ost = false;
    bool valido = false;  // CRCs matched and the client magic is SM or SO
    bool operator==(const CabecalhoPst&) const = default;
};

// The header of `arquivo`, or nothing when the magic is missing or the version
// unknown. A header whose CRCs fail is still returned, with `valido` false.
// Safe on any length: a file too short for a field gives nothing.
std::optional<CabecalhoPst> ler_cabecalho(Bytes arquivo);

using bin::crc_pst;
using bin::crc_pst_continuar;

}  // namespace correio::pst
