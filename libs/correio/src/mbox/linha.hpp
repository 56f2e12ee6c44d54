// Lines of mail text as the scanner walks them, with the offsets it records.
#pragma once

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace correio::mbox {

struct Linha {
    std::string_view texto;  // without LF and a CR before it
    uint64_t inicio = 0;
    uint64_t proxima = 0;    // where the next line begins, or the data length
    bool tem_lf = false;

    uint64_t fim() const { return inicio + texto.size(); }
};

// The line that begins at `inicio` (which must lie inside the data). The same
// split as correio::linha_em, kept inline: it runs once for every line of the file.
inline Linha linha_em(std::string_view dados, uint64_t inicio) {
    const size_t lf = dados.find('\n', static_cast<size_t>(inicio));
    const size_t fim = lf == std::string_view::npos ? dados.size() : lf;
    std::string_view texto = dados.substr(static_cast<size_t>(inicio), fim - static_cast<size_t>(inicio));
    if (!texto.empty() && texto.back() == '\r') texto.remove_suffix(1);
    return {texto, inicio, lf == std::string_view::npos ? dados.size() : lf + 1, lf != std::string_view::npos};
}

// The header-line rule (as `e_linha_cabecalho`) on a line's text: the first
// colon at byte index 1 to 76, only bytes 0x21 to 0x7E before it. Kept inline
// beside the line split, as the scan asks it of most header lines of the file.
inline bool e_texto_de_cabecalho(std::string_view linha) {
    constexpr size_t NOME_MAX = 76;
    const size_t limite = std::min(linha.size(), NOME_MAX + 1);
    for (size_t i = 0; i < limite; ++i) {
        const auto c = static_cast<unsigned char>(linha[i]);
        if (c == ':') return i > 0;
        if (c < 0x21 || c > 0x7E) return false;
    }
    return false;
}

// The same rule on the line that begins at `posicao`.
inline bool e_cabecalho_em(std::string_view dados, uint64_t posicao) {
    if (posicao >= dados.size()) return false;
    return e_texto_de_cabecalho(linha_em(dados, posicao).texto);
}

// TAB, LF, FF, CR and SPACE: the white space of the separator and blank-line rules.
constexpr bool e_espaco(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Whether the line is empty or holds only that white space.
inline bool e_linha_em_branco(std::string_view linha) { return std::all_of(linha.begin(), linha.end(), e_espaco); }

// Whether the text holds only that white space and NUL bytes.
inline bool so_espacos_e_nulos(std::string_view texto) {
    return std::all_of(texto.begin(), texto.end(), [](char c) { return c == '\0' || e_espaco(c); });
}

}  // namespace correio::mbox
