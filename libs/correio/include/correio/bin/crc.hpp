// The CRC-32 that PST blocks, pages and headers and compressed RTF carry.
#pragma once

#include <cstdint>

#include "correio/bin/leitor.hpp"

namespace correio::bin {

// Reflected polynomial 0xEDB88320, start 0, no final inversion.
uint32_t crc_pst(Bytes dados);
// Continues a CRC over a further range (crc_pst(a+b) == crc_pst_continuar(crc_pst(a), b)).
uint32_t crc_pst_continuar(uint32_t crc, Bytes dados);

}  // namespace correio::bin
