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

// The bytes of four UTF-16 code units that are all ASCII leave these bits clear.
constexpr uint64_t mascara_ascii_utf16(bool big_endian) {
    uint64_t mascara = 0;
    for (unsigned unidade = 0; unidade < 4; ++unidade) {
        const unsigned baixo = 16 * unidade + (big_endian ? 8 : 0);
        const unsigned alto = 16 * unidade + (big_endian ? 0 : 8);
        mascara |= uint64_t{0x80} << baixo;
        mascara |= uint64_t{0xFF} << alto;
    }
    return mascara;
}

// Writes a code point below U+10000 that is no surrogate; gives the byte after it.
char* escrever_bmp(char* saida, char32_t ponto) {
    if (ponto < 0x80) {
        *saida++ = static_cast<char>(ponto);
    } else if (ponto < 0x800) {
        *saida++ = static_cast<char>(0xC0 | (ponto >> 6));
        *saida++ = static_cast<char>(0x80 | (ponto & 0x3F));
    } else {
        *saida++ = static_cast<char>(0xE0 | (ponto >> 12));
        *saida++ = static_cast<char>(0x80 | ((ponto >> 6) & 0x3F));
        *saida++ = static_cast<char>(0x80 | (ponto & 0x3F));
    }
    return saida;
}

char* escrever_substituto(char* saida) {
    std::memcpy(saida, TEXTO_SUBSTITUTO.data(), TEXTO_SUBSTITUTO.size());
    return saida + TEXTO_SUBSTITUTO.size();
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

void acrescentar_utf16(std::string& destino, std::string_view bytes, bool big_endian) {
    // One growth for the whole text: a unit gives at most three bytes (a pair
    // four for its two units), and an odd last byte three.
    const size_t inicio = destino.size();
    destino.resize(inicio + bytes.size() / 2 * 3 + TEXTO_SUBSTITUTO.size());
    char* saida = destino.data() + inicio;
    const size_t n = bytes.size() & ~size_t{1};
    const size_t alto = big_endian ? 0 : 1;
    const auto unidade = [&](size_t i) -> char32_t {
        return (char32_t{byte_em(bytes, i + alto)} << 8) | byte_em(bytes, i + 1 - alto);
    };
    const uint64_t mascara = mascara_ascii_utf16(big_endian);
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII, the bulk of most mail text, four units at a time.
        while (i + 8 <= n) {
            uint64_t bloco;
            std::memcpy(&bloco, bytes.data() + i, 8);
            if ((bloco & mascara) != 0) break;
            for (size_t k = 0; k < 4; ++k) *saida++ = bytes[i + 2 * k + 1 - alto];
            i += 8;
        }
        if (i >= n) break;
        const char32_t u = unidade(i);
        i += 2;
        if (u < 0xD800 || u > 0xDFFF) {
            saida = escrever_bmp(saida, u);
        } else if (u <= 0xDBFF && i < n && unidade(i) >= 0xDC00 && unidade(i) <= 0xDFFF) {
            const char32_t ponto = 0x10000 + ((u - 0xD800) << 10) + (unidade(i) - 0xDC00);
            i += 2;
            *saida++ = static_cast<char>(0xF0 | (ponto >> 18));
            *saida++ = static_cast<char>(0x80 | ((ponto >> 12) & 0x3F));
            *saida++ = static_cast<char>(0x80 | ((ponto >> 6) & 0x3F));
            *saida++ = static_cast<char>(0x80 | (ponto & 0x3F));
        } else if (u >= 0xDC00 || i < n || n == bytes.size()) {
            // A lone surrogate; a lead one cut off by an odd last byte shares its U+FFFD.
            saida = escrever_substituto(saida);
        }
    }
    if (n < bytes.size()) saida = escrever_substituto(saida);
    destino.resize(static_cast<size_t>(saida - destino.data()));
}

std::string_view cortar_utf8(std::string_view texto, size_t maximo) {
    if (texto.size() <= maximo) return texto;
    size_t fim = maximo;
    // Back over continuation bytes to the start of the character cut in two.
    while (fim > 0 && (byte_em(texto, fim) & 0xC0) == 0x80) --fim;
    return texto.substr(0, fim);
}

}  // namespace nucleo
