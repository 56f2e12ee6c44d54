// The UTF-8 and UTF-16 decoders of the standard: a malformed sequence gives one
// U+FFFD per maximal invalid subpart, and decoding resumes at the byte that broke it.
#include <cstdint>
#include <cstring>

#include "codificacao/decodificadores.hpp"
#include "correio/codificacao.hpp"

namespace correio::codificacao_interna {

namespace {

constexpr std::string_view SUBSTITUTO = "\xEF\xBF\xBD";

uint8_t byte_em(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

// How many bytes from `i` on are ASCII, eight at a time while it lasts.
size_t trecho_ascii(std::string_view bytes, size_t i) {
    size_t j = i;
    while (j + 8 <= bytes.size()) {
        uint64_t bloco;
        std::memcpy(&bloco, bytes.data() + j, 8);
        if (bloco & 0x8080808080808080ULL) break;
        j += 8;
    }
    while (j < bytes.size() && byte_em(bytes, j) < 0x80) ++j;
    return j - i;
}

}  // namespace

void decodificar_utf8(std::string_view bytes, std::string& destino) {
    destino.reserve(destino.size() + bytes.size());
    // Valid text is only checked; it is copied in runs, between errors.
    size_t inicio_valido = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        i += trecho_ascii(bytes, i);
        if (i >= bytes.size()) break;

        uint8_t primeiro = byte_em(bytes, i);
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
        while (lidos < faltam && j < bytes.size()) {
            uint8_t b = byte_em(bytes, j);
            if (b < menor || b > maior) break;
            menor = 0x80;
            maior = 0xBF;
            ++j;
            ++lidos;
        }
        if (faltam == 0 || lidos < faltam) {
            // One U+FFFD for the broken sequence; the byte that broke it is read anew.
            destino.append(bytes.substr(inicio_valido, i - inicio_valido));
            destino.append(SUBSTITUTO);
            inicio_valido = j;
        }
        i = j;
    }
    destino.append(bytes.substr(inicio_valido));
}

void UnidadesUtf16::acrescentar(char32_t unidade, std::string& destino) {
    if (alto_pendente_ != 0) {
        if (unidade >= 0xDC00 && unidade <= 0xDFFF) {
            acrescentar_utf8(destino, 0x10000 + ((alto_pendente_ - 0xD800) << 10) + (unidade - 0xDC00));
            alto_pendente_ = 0;
            return;
        }
        destino.append(SUBSTITUTO);
        alto_pendente_ = 0;
    }
    if (unidade >= 0xD800 && unidade <= 0xDBFF) {
        alto_pendente_ = unidade;
    } else {
        acrescentar_utf8(destino, unidade);  // a lone trail surrogate gives U+FFFD here
    }
}

void UnidadesUtf16::terminar(std::string& destino) {
    if (alto_pendente_ != 0) destino.append(SUBSTITUTO);
    alto_pendente_ = 0;
}

void decodificar_utf16(std::string_view bytes, bool big_endian, std::string& destino) {
    destino.reserve(destino.size() + bytes.size());
    UnidadesUtf16 unidades;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t unidade = big_endian ? (char32_t{byte_em(bytes, i)} << 8) | byte_em(bytes, i + 1)
                                      : (char32_t{byte_em(bytes, i + 1)} << 8) | byte_em(bytes, i);
        unidades.acrescentar(unidade, destino);
    }
    // A dangling byte, with or without a lead surrogate waiting, is one error, not two.
    if (i < bytes.size()) {
        destino.append(SUBSTITUTO);
    } else {
        unidades.terminar(destino);
    }
}

}  // namespace correio::codificacao_interna
