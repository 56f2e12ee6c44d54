#include "app/json.hpp"

#include <utility>

namespace app {

std::string json_compacto(const Json& valor) {
    return valor.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// The UTF-8 sequence at `i`: its length, and whether it is well formed. A
// malformed one is as long as its longest valid beginning (at least 1 byte),
// so that a cut sequence becomes one U+FFFD, as decoders do.
std::pair<size_t, bool> sequencia_utf8(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return {1, true};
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
        return {1, false};
    }
    size_t k = 1;
    for (; k < n && i + k < s.size(); ++k) {
        const unsigned char b = byte(i + k);
        if (b < min || b > max) break;
        min = 0x80;
        max = 0xBF;
    }
    return {k, k == n};
}

}  // namespace

std::string utf8_valido(std::string texto) {
    size_t i = 0;
    while (i < texto.size() && static_cast<unsigned char>(texto[i]) < 0x80) ++i;
    if (i == texto.size()) return texto;
    std::string saida = texto.substr(0, i);
    while (i < texto.size()) {
        const auto [n, valida] = sequencia_utf8(texto, i);
        if (valida) {
            saida.append(texto, i, n);
        } else {
            saida += "\xEF\xBF\xBD";
        }
        i += n;
    }
    return saida;
}

}  // namespace app
