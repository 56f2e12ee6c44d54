// Walking UTF-8 text by characters, and the character classes the export's
// names and headers need.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace correio::exportacao {

// The character at `posicao`, moving `posicao` past it; a malformed sequence
// gives U+FFFD and moves one byte.
char32_t proximo_caractere(std::string_view texto, size_t& posicao);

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

// The longest start of `texto` of at most `maximo` bytes that ends on a character boundary.
std::string_view cortar_em_caracteres(std::string_view texto, size_t maximo);

}  // namespace correio::exportacao
