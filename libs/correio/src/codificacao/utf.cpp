// The UTF-8 and UTF-16 decoders of the standard: a malformed sequence gives one
// U+FFFD per maximal invalid subpart (UTF-8 through the core's one decoder).
#include <cstdint>
#include <cstring>

#include "codificacao/decodificadores.hpp"
#include "correio/codificacao.hpp"
#include "nucleo/utf8.hpp"

namespace correio::codificacao_interna {

namespace {

constexpr std::string_view SUBSTITUTO = "\xEF\xBF\xBD";

uint8_t byte_em(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

}  // namespace

void decodificar_utf8(std::string_view bytes, std::string& destino) { nucleo::acrescentar_utf8_valido(destino, bytes); }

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
