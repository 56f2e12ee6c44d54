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

// The header-line rule on a line's text.
inline bool e_texto_de_cabecalho(std::string_view linha) { return fim_do_nome_de_campo(linha).has_value(); }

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
