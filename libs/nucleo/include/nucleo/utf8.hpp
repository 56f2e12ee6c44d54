// UTF-8, once for the whole program: appending a code point, reading one,
// repairing text of unknown origin, converting UTF-16 and cutting text by
// whole characters. A
// malformed sequence always gives one U+FFFD per maximal invalid subpart, as
// the encoding standard decodes it, so every layer shows a damaged text alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nucleo {

inline constexpr char32_t SUBSTITUTO = 0xFFFD;

// Appends a code point (U+FFFD for a surrogate or a value past U+10FFFF).
void acrescentar_utf8(std::string& destino, char32_t ponto);

// The code point at `posicao`, which moves past it; a malformed sequence
// gives U+FFFD and moves past its maximal invalid subpart (at least one byte).
// `posicao` must be inside the text.
char32_t ler_ponto(std::string_view texto, size_t& posicao);

// The text with every malformed sequence replaced by U+FFFD; valid text comes
// back unchanged. The first form appends to `destino`.
void acrescentar_utf8_valido(std::string& destino, std::string_view texto);
std::string utf8_valido(std::string_view texto);
bool e_utf8_valido(std::string_view texto);

// UTF-16 code units, little-endian (or big-endian) bytes, as UTF-8 appended to
// `destino`, as the encoding standard decodes them: a surrogate without its
// partner gives U+FFFD and the unit after it is read anew; an odd last byte is
// one U+FFFD, which also stands for a lead surrogate waiting before it.
void acrescentar_utf16(std::string& destino, std::string_view bytes, bool big_endian = false);

// At most `maximo` bytes of the text, never ending inside a character.
std::string_view cortar_utf8(std::string_view texto, size_t maximo);

}  // namespace nucleo
