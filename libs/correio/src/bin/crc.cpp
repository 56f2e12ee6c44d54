#include "correio/bin/crc.hpp"

#include <zlib.h>

namespace correio::bin {

uint32_t crc_pst_continuar(uint32_t crc, Bytes dados) {
    // zlib's CRC-32 wraps the same table walk in two inversions; undoing them
    // gives the PST variant at zlib's (vectorised) speed.
    if (dados.empty()) return crc;  // zlib answers an empty range with its own start value
    uLong z = ~static_cast<uLong>(crc) & 0xFFFFFFFFu;
    const auto* p = reinterpret_cast<const Bytef*>(dados.data());
    z = crc32_z(z, p, dados.size());
    return static_cast<uint32_t>(~z);
}

uint32_t crc_pst(Bytes dados) { return crc_pst_continuar(0, dados); }

}  // namespace correio::bin
