/*
 * Feeds Windows code page numbers through codificacao_da_pagina and turns the result back into a
 * label with rotulo_da_codificacao, so an error in either step shows up as a wrong label.
 */
#include "correio/rtf/pagina_de_codigo.hpp"

#include <gtest/gtest.h>

namespace correio::rtf {
namespace {

TEST(PaginaDeCodigo, NumerosDoWindowsDaoAsCodificacoesReais) {
    struct Caso {
        uint32_t pagina;
        const char* rotulo;
    };
    // Several numbers may share one label: 50220 and 50222 both give iso-2022-jp, so a label
    // cannot lead back to its page. Numbers without an encoding of their own, 0 and UINT32_MAX
    // among them, must still give windows-1252 instead of failing.
    const Caso casos[] = {
        {874, "windows-874"},   {932, "shift_jis"},       {936, "gbk"},          {949, "euc-kr"},
        {950, "big5"},          {1200, "utf-16le"},       {1201, "utf-16be"},    {1250, "windows-1250"},
        {1251, "windows-1251"}, {1252, "windows-1252"},   {1253, "windows-1253"}, {1258, "windows-1258"},
        {10000, "macintosh"},   {20866, "koi8-r"},        {21866, "koi8-u"},     {28592, "iso-8859-2"},
        {28598, "iso-8859-8"},  {28603, "iso-8859-13"},   {28605, "iso-8859-15"}, {50220, "iso-2022-jp"},
        {50222, "iso-2022-jp"}, {51932, "euc-jp"},        {51936, "gb18030"},    {54936, "gb18030"},
        {65001, "utf-8"},
        // Common code pages beyond the first table.
        {866, "ibm866"},        {20932, "euc-jp"},        {10007, "x-mac-cyrillic"}, {28604, "iso-8859-14"},
        {38598, "iso-8859-8-i"}, {51949, "euc-kr"},       {20936, "gbk"},
        // The standard folds these into a Windows encoding.
        {28599, "windows-1254"}, {28591, "windows-1252"}, {28601, "windows-874"},
        // Unknown or unsupported numbers.
        {20127, "windows-1252"}, {0, "windows-1252"},     {437, "windows-1252"}, {UINT32_MAX, "windows-1252"},
    };
    for (const auto& c : casos) {
        // The page number is printed on failure because a label alone may fit several rows.
        EXPECT_EQ(rotulo_da_codificacao(codificacao_da_pagina(c.pagina)), c.rotulo) << c.pagina;
    }
}

}  // namespace
}  // namespace correio::rtf
