// The single-byte encodings: ASCII below 0x80, a table of 128 code points above.
#include "codificacao/decodificadores.hpp"
#include "correio/codificacao.hpp"

namespace correio::codificacao_interna {

void decodificar_um_byte(std::string_view bytes, const TabelaUtf8& altos, std::string& destino) {
    destino.reserve(destino.size() + bytes.size() + bytes.size() / 4);
    // Pieces go through a small buffer: each byte gives at most three bytes of UTF-8.
    constexpr size_t PEDACO = 4096;
    char buffer[PEDACO * 3];
    for (size_t inicio = 0; inicio < bytes.size(); inicio += PEDACO) {
        std::string_view pedaco = bytes.substr(inicio, PEDACO);
        char* saida = buffer;
        for (char c : pedaco) {
            auto b = static_cast<uint8_t>(c);
            if (b < 0x80) {
                *saida++ = c;
            } else {
                const auto& seq = altos[b - 0x80];
                saida[0] = seq[0];
                saida[1] = seq[1];
                saida[2] = seq[2];
                saida += static_cast<uint8_t>(seq[3]);
            }
        }
        destino.append(buffer, static_cast<size_t>(saida - buffer));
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
