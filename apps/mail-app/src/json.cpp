#include "app/json.hpp"

namespace app {

std::string json_compacto(const Json& valor) {
    return valor.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is malformed.
size_t sequencia_utf8(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t n = 0;
    unsigned char min = 0x80, max = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) min = 0xA0;
        if (b0 == 0xED) max = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) min = 0x90;
        if (b0 == 0xF4) max = 0x8F;
    } else {
        return 0;
    }
    if (s.size() - i < n) return 0;
    if (byte(i + 1) < min || byte(i + 1) > max) return 0;
    for (size_t k = 2; k < n; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return n;
}

}  // namespace

std::string utf8_valido(std::string texto) {
    size_t i = 0;
    while (i < texto.size() && static_cast<unsigned char>(texto[i]) < 0x80) ++i;
    if (i == texto.size()) return texto;
    std::string saida = texto.substr(0, i);
    while (i < texto.size()) {
        const size_t n = sequencia_utf8(texto, i);
        if (n == 0) {
            saida += "\xEF\xBF\xBD";
            ++i;
        } else {
            saida.append(texto, i, n);
            i += n;
        }
    }
    return saida;
}

}  // namespace app
