/*
 * Decodes UTF-8 strictly, one character per call, and cuts text at a byte limit without splitting
 * a character. Both recognise continuation bytes by their top bits, 10.
 */
#include "utf8.hpp"

namespace correio::exportacao {

// `posicao` must lie inside the text, since the first byte is read without a check.
char32_t proximo_caractere(std::string_view texto, size_t& posicao) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(texto[i]); };
    const unsigned char b0 = byte(posicao);
    size_t tamanho = 0;
    char32_t ponto = 0;
    char32_t minimo = 0;
    if (b0 < 0x80) {
        ++posicao;
        return b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        tamanho = 2, ponto = b0 & 0x1F, minimo = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        tamanho = 3, ponto = b0 & 0x0F, minimo = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        tamanho = 4, ponto = b0 & 0x07, minimo = 0x10000;
    } else {
        ++posicao;
        return 0xFFFD;
    }
    if (posicao + tamanho > texto.size()) {
        ++posicao;
        return 0xFFFD;
    }
    for (size_t i = 1; i < tamanho; ++i) {
        const unsigned char b = byte(posicao + i);
        if ((b & 0xC0) != 0x80) {
            ++posicao;
            return 0xFFFD;
        }
        ponto = (ponto << 6) | (b & 0x3F);
    }
    // `minimo` catches overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (ponto < minimo || ponto > 0x10FFFF || (ponto >= 0xD800 && ponto <= 0xDFFF)) {
        ++posicao;
        return 0xFFFD;
    }
    posicao += tamanho;
    return ponto;
}

std::string_view cortar_em_caracteres(std::string_view texto, size_t maximo) {
    if (texto.size() <= maximo) return texto;
    // The text is longer than `maximo`, so texto[fim] exists and is the first byte left out.
    // Cutting "aé" at 2 steps back to 1 and gives "a".
    size_t fim = maximo;
    while (fim > 0 && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) --fim;
    return texto.substr(0, fim);
}

}  // namespace correio::exportacao
