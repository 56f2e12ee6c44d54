// The decoders behind `decodificar`, one per family of encodings; each appends
// UTF-8 to `destino` and replaces malformed input with U+FFFD.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace correio::codificacao_interna {

void decodificar_utf8(std::string_view bytes, std::string& destino);
void decodificar_utf16(std::string_view bytes, bool big_endian, std::string& destino);
// The UTF-8 of the bytes 0x80 to 0xFF of one single-byte encoding: up to three
// bytes, then the length.
using TabelaUtf8 = std::array<std::array<char, 4>, 128>;

void decodificar_um_byte(std::string_view bytes, const TabelaUtf8& altos, std::string& destino);
void decodificar_definida_pelo_usuario(std::string_view bytes, std::string& destino);
void decodificar_gb18030(std::string_view bytes, std::string& destino);
void decodificar_big5(std::string_view bytes, std::string& destino);
void decodificar_euc_jp(std::string_view bytes, std::string& destino);
void decodificar_iso_2022_jp(std::string_view bytes, std::string& destino);
void decodificar_shift_jis(std::string_view bytes, std::string& destino);
void decodificar_euc_kr(std::string_view bytes, std::string& destino);

}  // namespace correio::codificacao_interna
