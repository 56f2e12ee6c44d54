#include "correio/bin/crc.hpp"

#include <libdeflate.h>

namespace correio::bin {

uint32_t crc_pst_continuar(uint32_t crc, Bytes dados) {
    // The common CRC-32 wraps the same table walk in two inversions; undoing
    // them gives the PST variant at libdeflate's speed (carry-less multiply,
    // two to three times zlib's table walk on every block the reader checks).
    if (dados.empty()) return crc;  // libdeflate answers a null buffer with 0
    return ~libdeflate_crc32(~crc, dados.data(), dados.size());
}

uint32_t crc_pst(Bytes dados) { return crc_pst_continuar(0, dados); }

}  // namespace correio::bin
