#include "nucleo/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace nucleo {

namespace {

constexpr std::string_view TEXTO_SUBSTITUTO = "\xEF\xBF\xBD";

uint8_t byte_em(std::string_view texto, size_t i) { return static_cast<uint8_t>(texto[i]); }

// How many bytes from `i` on are ASCII, eight at a time while it lasts: most
// text is, and it needs no decoding.
size_t trecho_ascii(std::string_view texto, size_t i) {
    size_t j = i;
    while (j + 8 <= texto.size()) {
        uint64_t bloco;
        std::memcpy(&bloco, texto.data() + j, 8);
        if (bloco & 0x8080808080808080ULL) break;
        j += 8;
    }
    while (j < texto.size() && byte_em(texto, j) < 0x80) ++j;
    return j - i;
}

// One sequence of the standard's decoder from a non-ASCII lead byte at `i`:
// where it ends and whether it was whole. The bounds of the second byte rule
// out overlong forms, surrogates and code points past U+10FFFF.
struct Sequencia {
    size_t fim;
    bool inteira;
};

Sequencia sequencia_em(std::string_view texto, size_t i) {
    const uint8_t primeiro = byte_em(texto, i);
    size_t faltam = 0;
    uint8_t menor = 0x80, maior = 0xBF;
    if (primeiro >= 0xC2 && primeiro <= 0xDF) {
        faltam = 1;
    } else if (primeiro >= 0xE0 && primeiro <= 0xEF) {
        faltam = 2;
        if (primeiro == 0xE0) menor = 0xA0;
        if (primeiro == 0xED) maior = 0x9F;
    } else if (primeiro >= 0xF0 && primeiro <= 0xF4) {
        faltam = 3;
        if (primeiro == 0xF0) menor = 0x90;
        if (primeiro == 0xF4) maior = 0x8F;
    }
    size_t j = i + 1;
    size_t lidos = 0;
    while (lidos < faltam && j < texto.size()) {
        const uint8_t b = byte_em(texto, j);
        if (b < menor || b > maior) break;
        menor = 0x80;
        maior = 0xBF;
        ++j;
        ++lidos;
    }
    return {j, faltam != 0 && lidos == faltam};
}

}  // namespace

void acrescentar_utf8(std::string& destino, char32_t ponto) {
    if (ponto > 0x10FFFF || (ponto >= 0xD800 && ponto <= 0xDFFF)) ponto = SUBSTITUTO;
    if (ponto < 0x80) {
        destino.push_back(static_cast<char>(ponto));
    } else if (ponto < 0x800) {
        destino.push_back(static_cast<char>(0xC0 | (ponto >> 6)));
        destino.push_back(static_cast<char>(0x80 | (ponto & 0x3F)));
    } else if (ponto < 0x10000) {
        destino.push_back(static_cast<char>(0xE0 | (ponto >> 12)));
        destino.push_back(static_cast<char>(0x80 | ((ponto >> 6) & 0x3F)));
        destino.push_back(static_cast<char>(0x80 | (ponto & 0x3F)));
    } else {
        destino.push_back(static_cast<char>(0xF0 | (ponto >> 18)));
        destino.push_back(static_cast<char>(0x80 | ((ponto >> 12) & 0x3F)));
        destino.push_back(static_cast<char>(0x80 | ((ponto >> 6) & 0x3F)));
        destino.push_back(static_cast<char>(0x80 | (ponto & 0x3F)));
    }
}

char32_t ler_ponto(std::string_view texto, size_t& posicao) {
    const uint8_t primeiro = byte_em(texto, posicao);
    if (primeiro < 0x80) {
        ++posicao;
        return primeiro;
    }
    const auto [fim, inteira] = sequencia_em(texto, posicao);
    if (!inteira) {
        posicao = fim;
        return SUBSTITUTO;
    }
    char32_t ponto = primeiro & (0x7F >> (fim - posicao));
    for (size_t i = posicao + 1; i < fim; ++i) ponto = (ponto << 6) | (byte_em(texto, i) & 0x3F);
    posicao = fim;
    return ponto;
}

void acrescentar_utf8_valido(std::string& saida, std::string_view texto) {
    saida.reserve(saida.size() + texto.size());
    // Valid text is only checked; it is copied in runs, between errors.
    size_t inicio_valido = 0;
    size_t i = 0;
    while (i < texto.size()) {
        i += trecho_ascii(texto, i);
        if (i >= texto.size()) break;
        const auto [fim, inteira] = sequencia_em(texto, i);
        if (!inteira) {
            // One U+FFFD for the broken sequence; the byte that broke it is read anew.
            saida.append(texto.substr(inicio_valido, i - inicio_valido));
            saida.append(TEXTO_SUBSTITUTO);
            inicio_valido = fim;
        }
        i = fim;
    }
    saida.append(texto.substr(inicio_valido));
}

std::string utf8_valido(std::string_view texto) {
    std::string saida;
    acrescentar_utf8_valido(saida, texto);
    return saida;
}

bool e_utf8_valido(std::string_view texto) {
    size_t i = 0;
    while (i < texto.size()) {
        i += trecho_ascii(texto, i);
        if (i >= texto.size()) break;
        const auto [fim, inteira] = sequencia_em(texto, i);
        if (!inteira) return false;
        i = fim;
    }
    return true;
}

std::string_view cortar_utf8(std::string_view texto, size_t maximo) {
    if (texto.size() <= maximo) return texto;
    size_t fim = maximo;
    // Back over continuation bytes to the start of the character cut in two.
    while (fim > 0 && (byte_em(texto, fim) & 0xC0) == 0x80) --fim;
    return texto.substr(0, fim);
}

}  // namespace nucleo
