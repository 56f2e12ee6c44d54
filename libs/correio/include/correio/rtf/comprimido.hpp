// Compressed RTF as PR_RTF_COMPRESSED stores it (MS-OXRTFCP): a 16-byte header
// and a payload that is either LZFu-compressed or stored as it is ("MELA").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "correio/bin/leitor.hpp"

namespace correio::rtf {

using bin::Bytes;

inline constexpr uint32_t MAGICO_LZFU = 0x75465A4C;  // "LZFu"
inline constexpr uint32_t MAGICO_MELA = 0x414C454D;  // "MELA"
inline constexpr size_t TAMANHO_CABECALHO_RTF = 16;
inline constexpr size_t TAMANHO_DICIONARIO = 4096;

// The preset start of the LZFu dictionary (207 bytes).
extern const std::string_view DICIONARIO_INICIAL;

// LZFu gives at most this many output bytes per payload byte: the densest
// payload, a control byte and eight 2-byte references of 17 bytes each, turns
// 17 bytes into 136. It bounds what an untrusted cbRawSize may make us allocate.
inline constexpr uint64_t EXPANSAO_MAXIMA_LZFU = 8;

struct CabecalhoRtf {
    uint32_t cbSize = 0;
    uint32_t cbRawSize = 0;
    uint32_t dwMagic = 0;
    uint32_t dwCRC = 0;
};

// The header and payload of a PR_RTF_COMPRESSED value. The payload ends at
// cbSize + 4 or at the end of the value, whichever comes first.
struct RtfComprimido {
    CabecalhoRtf cabecalho;
    Bytes carga;

    // Whether dwCRC matches the payload (informative: a mismatch does not stop decoding).
    bool crc_confere() const;
};

// Nothing when the value, or the length its cbSize gives, is shorter than the header.
std::optional<RtfComprimido> ler_rtf_comprimido(Bytes valor);

// Decompresses an LZFu payload. Decoding stops at the end marker, at the end
// of the payload, or once `limite` bytes are out (the rest would be cut anyway).
std::vector<std::byte> descomprimir_lzfu(Bytes carga, uint32_t limite);

// The RTF document in a PR_RTF_COMPRESSED value, or nothing when the value is
// too short or its magic is neither LZFu nor MELA. dwCRC is not required to match.
std::optional<std::vector<std::byte>> rtf_descomprimido(Bytes valor);

}  // namespace correio::rtf
