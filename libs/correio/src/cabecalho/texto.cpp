// Text helpers of mail parsing: Unicode white space, ASCII lower case, lines.
#include <cstdint>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"

namespace correio {

namespace {

// Length of the White_Space character that starts at `i`, or 0.
size_t espaco_no_inicio(std::string_view t, size_t i) {
    // Bytes past the end read as 0, which fits no sequence below, so a character cut off by the
    // end of the text counts as no white space.
    auto b = [&](size_t k) { return i + k < t.size() ? static_cast<uint8_t>(t[i + k]) : uint8_t{0}; };
    uint8_t c = b(0);
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) return 1;
    if (c == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;
    // These are U+2000 to U+200A, U+2028, U+2029 and U+202F.
    if (c == 0xE2 && b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return 3;
    if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;
    if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;
    return 0;
}

// Length of the White_Space character that ends just before `fim`, or 0.
size_t espaco_no_fim(std::string_view t, size_t fim) {
    for (size_t n = 1; n <= 3 && n <= fim; ++n) {
        // The length must be exactly n, so that the character ends at `fim`. For E3 80 80 the
        // tries at n = 1 and n = 2 start on a continuation byte and give 0, and n = 3 matches.
        if (espaco_no_inicio(t, fim - n) == n) return n;
    }
    return 0;
}

}  // namespace

// The result is a view of the same bytes, empty when the text is all white space.
std::string_view aparar_inicio(std::string_view texto) {
    size_t i = 0;
    while (size_t n = espaco_no_inicio(texto, i)) i += n;
    return texto.substr(i);
}

std::string_view aparar_fim(std::string_view texto) {
    size_t fim = texto.size();
    while (size_t n = espaco_no_fim(texto, fim)) fim -= n;
    return texto.substr(0, fim);
}

std::string_view aparar(std::string_view texto) { return aparar_fim(aparar_inicio(texto)); }

std::string minusculas_ascii(std::string_view texto) {
    std::string saida(texto);
    for (char& c : saida) {
        // Bytes of multi-byte UTF-8 characters fall outside A to Z and stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return saida;
}

// `proxima` lies beyond `posicao` while there is data left, so a loop that follows it ends. Past
// the end, the text is empty and `proxima` is the size.
Linha linha_em(std::string_view dados, size_t posicao) {
    if (posicao >= dados.size()) return {{}, dados.size()};
    size_t lf = dados.find('\n', posicao);
    size_t fim = lf == std::string_view::npos ? dados.size() : lf;
    size_t proxima = lf == std::string_view::npos ? dados.size() : lf + 1;
    std::string_view texto = dados.substr(posicao, fim - posicao);
    // Only one CR goes: "a\r\r\n" leaves "a\r". A last line without LF loses its CR too.
    if (!texto.empty() && texto.back() == '\r') texto.remove_suffix(1);
    return {texto, proxima};
}

std::string latin1_para_texto(std::string_view dados) {
    std::string saida;
    saida.reserve(dados.size());
    // The cast keeps a signed char from turning negative: byte 0xE9 becomes U+00E9, written as C3
    // A9.
    for (char c : dados) acrescentar_utf8(saida, static_cast<uint8_t>(c));
    return saida;
}

std::string latin1_para_texto(std::span<const std::byte> dados) {
    return latin1_para_texto(como_texto(dados));
}

}  // namespace correio
