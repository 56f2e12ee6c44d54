// Small builders shared by the RTF tests: byte strings and compressed-RTF values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "correio/bin/escritor.hpp"
#include "correio/bin/crc.hpp"
#include "correio/rtf/comprimido.hpp"

namespace correio::rtf::teste {

inline std::vector<std::byte> bytes(std::string_view s) {
    std::vector<std::byte> v;
    for (char c : s) v.push_back(static_cast<std::byte>(c));
    return v;
}

inline std::vector<std::byte> hex(std::string_view s) {
    std::vector<std::byte> v;
    auto digito = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (size_t i = 0; i + 1 < s.size();) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        v.push_back(static_cast<std::byte>(digito(s[i]) * 16 + digito(s[i + 1])));
        i += 2;
    }
    return v;
}

inline std::string texto(const std::vector<std::byte>& v) {
    std::string s;
    for (auto b : v) s.push_back(static_cast<char>(b));
    return s;
}

// A copy of `v` with the 32-bit field at `pos` overwritten, to damage a header.
inline std::vector<std::byte> com_u32(std::vector<std::byte> v, size_t pos, uint32_t valor) {
    for (size_t i = 0; i < 4; ++i) v[pos + i] = static_cast<std::byte>((valor >> (8 * i)) & 0xFF);
    return v;
}

// A compressed-RTF value: header (with the payload's real CRC) and payload.
inline std::vector<std::byte> rtf_comprimido(uint32_t magico, const std::vector<std::byte>& carga,
                                             uint32_t cb_raw) {
    std::vector<std::byte> v;
    bin::acrescentar<uint32_t>(v, static_cast<uint32_t>(carga.size() + 12));
    bin::acrescentar<uint32_t>(v, cb_raw);
    bin::acrescentar<uint32_t>(v, magico);
    bin::acrescentar<uint32_t>(v, bin::crc_pst(carga));
    v.insert(v.end(), carga.begin(), carga.end());
    return v;
}

// RTF stored as it is.
inline std::vector<std::byte> rtf_mela(std::string_view rtf) {
    return rtf_comprimido(MAGICO_MELA, bytes(rtf), static_cast<uint32_t>(rtf.size()));
}

// RTF as LZFu made only of literals: a zero control byte before every 8 bytes.
inline std::vector<std::byte> rtf_lzfu_literal(std::string_view rtf) {
    std::vector<std::byte> carga;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (i % 8 == 0) carga.push_back(std::byte{0});
        carga.push_back(static_cast<std::byte>(rtf[i]));
    }
    return rtf_comprimido(MAGICO_LZFU, carga, static_cast<uint32_t>(rtf.size()));
}

}  // namespace correio::rtf::teste
