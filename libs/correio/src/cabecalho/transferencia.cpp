// The transfer encodings of bodies and encoded words: base64 and quoted-printable.
#include <cstdint>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"

namespace correio {

namespace {

// The 6-bit value of a base64 byte (both alphabets), -1 for white space, -2 otherwise.
int valor_base64(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') return -1;
    return -2;
}

int valor_hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> decodificar_base64(std::string_view dados, Base64 modo) {
    std::string saida;
    saida.reserve(dados.size() / 4 * 3 + 3);
    uint32_t acumulador = 0;
    int bits = 0;
    for (char c : dados) {
        // The first "=" ends the decoding in both modes, and whatever follows it is ignored.
        if (c == '=') break;
        int v = valor_base64(static_cast<unsigned char>(c));
        if (v == -1) continue;
        if (v == -2) {
            // Only strict mode can fail. The other mode skips foreign bytes and always gives a
            // text, perhaps an empty one.
            if (modo == Base64::Estrito) return std::nullopt;
            continue;
        }
        // The accumulator is never cleared: old bits shift out at the top, and only the lowest
        // `bits` are still to be written, 12 at most. For "TWE=", T and W (19 and 22) make 1238,
        // and 1238 >> 4 is 77, "M"; the 4 bits left and E give "a".
        acumulador = (acumulador << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            saida.push_back(static_cast<char>((acumulador >> bits) & 0xFF));
        }
    }
    // Fewer than 8 bits left over are dropped, so a lone base64 letter gives nothing.
    return saida;
}

std::optional<std::string> decodificar_base64(std::span<const std::byte> dados, Base64 modo) {
    return decodificar_base64(como_texto(dados), modo);
}

// Never fails: a broken escape stays in the text as written. The output is never longer than the
// input, so one reservation is enough.
std::string decodificar_qp(std::string_view dados, bool sublinhado_e_espaco) {
    std::string saida;
    saida.reserve(dados.size());
    size_t i = 0;
    while (i < dados.size()) {
        char c = dados[i];
        if (c == '=') {
            // Both digits must lie inside the data; "=C3" gives 12 * 16 + 3 = 195.
            if (i + 2 < dados.size() && valor_hex(dados[i + 1]) >= 0 && valor_hex(dados[i + 2]) >= 0) {
                saida.push_back(static_cast<char>(valor_hex(dados[i + 1]) * 16 + valor_hex(dados[i + 2])));
                i += 3;
                continue;
            }
            // A "=" right before a line break is a soft break: both vanish and the two lines join.
            if (i + 1 < dados.size() && dados[i + 1] == '\n') {
                i += 2;
                continue;
            }
            if (i + 2 < dados.size() && dados[i + 1] == '\r' && dados[i + 2] == '\n') {
                i += 3;
                continue;
            }
            // Only the "=" is consumed, so an escape that starts right after it is still found:
            // "=4=41" gives "=4A".
            saida.push_back('=');
            ++i;
            continue;
        }
        // Only a bare underscore becomes a space; an escaped one, "=5F", took the branch above and
        // stays an underscore.
        saida.push_back(c == '_' && sublinhado_e_espaco ? ' ' : c);
        ++i;
    }
    return saida;
}

std::string decodificar_qp(std::span<const std::byte> dados, bool sublinhado_e_espaco) {
    return decodificar_qp(como_texto(dados), sublinhado_e_espaco);
}

}  // namespace correio
