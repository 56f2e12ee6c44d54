// Lines of mail text as the scanner walks them, with the offsets it records.
#pragma once

#include "correio/cabecalho.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace correio::mbox {

struct Linha {
    std::string_view texto;  // without LF and a CR before it
    uint64_t inicio = 0;
    uint64_t proxima = 0;    // where the next line begins, or the data length
    bool tem_lf = false;

    uint64_t fim() const { return inicio + texto.size(); }
};

// The mapped bytes seen as text, so that the header helpers read them in place.
inline std::string_view como_texto(std::span<const std::byte> dados) {
    return {reinterpret_cast<const char*>(dados.data()), dados.size()};
}

// The line that begins at `inicio` (which must lie inside the data).
inline Linha linha_em(std::string_view dados, uint64_t inicio) {
    const correio::Linha linha = correio::linha_em(dados, static_cast<size_t>(inicio));
    return {linha.texto, inicio, linha.proxima, linha.proxima > inicio && dados[linha.proxima - 1] == '\n'};
}

// TAB, LF, FF, CR and SPACE: the white space of the separator and blank-line rules.
constexpr bool e_espaco(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace correio::mbox
