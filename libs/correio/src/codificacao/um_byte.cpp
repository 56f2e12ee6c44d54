// The single-byte encodings: ASCII below 0x80, a table of 128 code points above.
#include "codificacao/decodificadores.hpp"
#include "correio/codificacao.hpp"

namespace correio::codificacao_interna {

void decodificar_um_byte(std::string_view bytes, std::span<const char16_t, 128> altos, std::string& destino) {
    destino.reserve(destino.size() + bytes.size() + bytes.size() / 2);
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        if (b < 0x80) {
            destino.push_back(c);
        } else {
            acrescentar_utf8(destino, altos[b - 0x80]);
        }
    }
}

// x-user-defined keeps the bytes above 0x7F in the private-use area, U+F780 on.
void decodificar_definida_pelo_usuario(std::string_view bytes, std::string& destino) {
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        if (b < 0x80) {
            destino.push_back(c);
        } else {
            acrescentar_utf8(destino, 0xF780 + (b - 0x80));
        }
    }
}

}  // namespace correio::codificacao_interna
