/*
 * Maps a numeric code page to the encoding used to convert its text, and gives an encoding's name
 * back in lower case. The lookup goes from number to label through a sorted table, then from label
 * to encoding through codificacao_por_rotulo. A number that fails at either step falls back to
 * WINDOWS_1252, so callers always get an encoding.
 */
#include "correio/rtf/pagina_de_codigo.hpp"

#include <algorithm>
#include <string_view>

#include "correio/cabecalho.hpp"

namespace correio::rtf {

namespace {

struct PaginaDeCodigo {
    uint32_t numero;
    std::string_view rotulo;  // a label the converter knows
};

// Sorted by number. Code pages whose encoding the converter folds into
// another (ISO-8859-9 into windows-1254, for one) are listed by their own label
// so that the converter decides.
constexpr PaginaDeCodigo PAGINAS[] = {
    {708, "asmo-708"},
    {866, "ibm866"},
    {874, "windows-874"},
    {932, "shift_jis"},
    {936, "gbk"},
    {949, "euc-kr"},
    {950, "big5"},
    {1200, "utf-16le"},
    {1201, "utf-16be"},
    {1250, "windows-1250"},
    {1251, "windows-1251"},
    {1252, "windows-1252"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    {10000, "macintosh"},
    {10007, "x-mac-cyrillic"},
    {10017, "x-mac-ukrainian"},
    {20127, "us-ascii"},
    {20866, "koi8-r"},
    {20932, "euc-jp"},
    {20936, "gb2312"},
    {21866, "koi8-u"},
    {28591, "iso-8859-1"},
    {28592, "iso-8859-2"},
    {28593, "iso-8859-3"},
    {28594, "iso-8859-4"},
    {28595, "iso-8859-5"},
    {28596, "iso-8859-6"},
    {28597, "iso-8859-7"},
    {28598, "iso-8859-8"},
    {28599, "iso-8859-9"},
    {28600, "iso-8859-10"},
    {28601, "iso-8859-11"},
    {28603, "iso-8859-13"},
    {28604, "iso-8859-14"},
    {28605, "iso-8859-15"},
    {28606, "iso-8859-16"},
    {38598, "iso-8859-8-i"},
    {50220, "iso-2022-jp"},
    {50221, "iso-2022-jp"},
    {50222, "iso-2022-jp"},
    {51932, "euc-jp"},
    {51936, "gb18030"},
    {51949, "euc-kr"},
    {54936, "gb18030"},
    {65001, "utf-8"},
};

}  // namespace

Codificacao codificacao_da_pagina(uint32_t pagina) {
    const auto* fim = std::end(PAGINAS);
    // Binary search gives the first entry not below the number, so a new row placed out of order
    // could hide others. 1259 lands on 10000 and fails the equality test below; 65002 lands on the
    // end, which must not be read.
    const auto* achada = std::lower_bound(std::begin(PAGINAS), fim, pagina,
                                          [](const PaginaDeCodigo& p, uint32_t n) { return p.numero < n; });
    if (achada != fim && achada->numero == pagina) {
        if (auto codificacao = codificacao_por_rotulo(achada->rotulo)) return *codificacao;
    }
    return WINDOWS_1252;
}

// This is the encoding's own name, not the table's label, so the code page number cannot be
// recovered from it: 50220, 50221 and 50222 share one label.
std::string rotulo_da_codificacao(Codificacao codificacao) { return minusculas_ascii(codificacao.nome()); }

}  // namespace correio::rtf
