/*
 * Checks the grouping of digits in threes, with the separator picked by language code, from zero
 * up to the largest 64-bit value.
 */
#include "correio/tarefa/numeros.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using correio::tarefa::formatar_numero;

struct CasoNumero {
    const char* idioma;
    uint64_t n;
    std::string esperado;
};

TEST(FormatarNumero, SeparadorPorIdioma) {
    const std::string nnbsp = "\u202F";
    // The code must match as a whole: "eng" is not taken as "en" but gets the dot, as do an
    // unknown and an empty code.
    const CasoNumero casos[] = {
        {"pt-BR", 0, "0"},
        {"pt-BR", 999, "999"},
        {"pt-BR", 1000, "1.000"},
        {"de", 1234567, "1.234.567"},
        {"en", 1000000, "1,000,000"},
        {"ja", 100000, "100,000"},
        {"ar", 10000, "10,000"},
        {"fr", 12345, "12" + nnbsp + "345"},
        {"fr", 1000000, "1" + nnbsp + "000" + nnbsp + "000"},
        {"xx", 1000, "1.000"},
        {"eng", 1000, "1.000"},
        {"", 1000, "1.000"},
        {"en", UINT64_MAX, "18,446,744,073,709,551,615"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(formatar_numero(caso.idioma, caso.n), caso.esperado) << caso.idioma << " " << caso.n;
    }
    // Size is in bytes: five digits plus three for U+202F in UTF-8.
    EXPECT_EQ(formatar_numero("fr", 12345).size(), 8u);
}

}  // namespace
