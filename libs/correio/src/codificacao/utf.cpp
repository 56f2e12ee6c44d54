// The UTF-8 and UTF-16 decoders of the standard, both the core's: a malformed
// sequence gives one U+FFFD per maximal invalid subpart, a lone surrogate one.
#include "codificacao/decodificadores.hpp"
#include "nucleo/utf8.hpp"

namespace correio::codificacao_interna {

void decodificar_utf8(std::string_view bytes, std::string& destino) { nucleo::acrescentar_utf8_valido(destino, bytes); }

void decodificar_utf16(std::string_view bytes, bool big_endian, std::string& destino) {
    nucleo::acrescentar_utf16(destino, bytes, big_endian);
}

}  // namespace correio::codificacao_interna
