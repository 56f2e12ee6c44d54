// The character classes the export's names and headers need; walking the
// text by characters is nucleo's (ler_ponto, cortar_utf8).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "nucleo/utf8.hpp"

namespace correio::exportacao {

// U+0000 to U+001F and U+007F to U+009F.
constexpr bool e_controle(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The Unicode White_Space characters.
constexpr bool e_espaco_unicode(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

inline bool e_ascii(std::string_view texto) {
    for (char c : texto) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace correio::exportacao
