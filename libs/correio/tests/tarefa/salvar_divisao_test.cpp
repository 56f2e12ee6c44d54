/*
 * Checks how ler_divisao turns the text of a split rule into no split, a split by year, or a size
 * in bytes, and which error it gives when it refuses. The word for year is an argument, since it
 * changes with the language, and aparar_espacos trims the text.
 */
#include "correio/tarefa/salvar_divisao.hpp"

#include <nucleo/idioma.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using correio::tarefa::Divisao;
using correio::tarefa::ler_divisao;
using Tipo = Divisao::Tipo;

TEST(LerDivisao, RegrasAceitas) {
    const struct {
        std::optional<std::string> texto;
        const char* palavra;
        Divisao esperada;
    } casos[] = {
        {std::nullopt, "ano", {}},
        {"", "ano", {}},
        {" \t\u00A0\u3000", "ano", {}},
        {"ano", "year", {Tipo::Ano, 0}},
        {"  ano \n", "ano", {Tipo::Ano, 0}},
        {"Ano", "ano", {Tipo::Ano, 0}},
        {"YEAR", "year", {Tipo::Ano, 0}},
        {"AÑO", "año", {Tipo::Ano, 0}},
        {"ANNÉE", "année", {Tipo::Ano, 0}},
        {"年", "年", {Tipo::Ano, 0}},
        {"10", "ano", {Tipo::Tamanho, 10'737'418'240}},
        {"1,5 GB", "ano", {Tipo::Tamanho, 1'610'612'736}},
        {"10GB", "ano", {Tipo::Tamanho, 10'737'418'240}},
        {"10 gb", "ano", {Tipo::Tamanho, 10'737'418'240}},
        {"10g", "ano", {Tipo::Tamanho, 10'737'418'240}},
        {"0.1", "ano", {Tipo::Tamanho, 107'374'182}},
        {"0.5", "ano", {Tipo::Tamanho, 536'870'912}},
        {"1e3", "ano", {Tipo::Tamanho, 1'073'741'824'000}},
        {"+2", "ano", {Tipo::Tamanho, 2'147'483'648}},
        {"1e12", "ano", {Tipo::Tamanho, UINT64_MAX}},
    };
    // A bare number counts in units of 2^30 bytes, so "1,5 GB" is 1,610,612,736, and the fraction
    // is cut: "0.1" gives 107,374,182. A number too large for 64 bits stops at UINT64_MAX, as
    // "1e12" does.
    for (const auto& caso : casos) {
        const auto divisao = ler_divisao(caso.texto, caso.palavra);
        ASSERT_TRUE(divisao.ok()) << caso.texto.value_or("(none)") << ": " << divisao.erro();
        EXPECT_EQ(*divisao, caso.esperada) << caso.texto.value_or("(none)");
    }
}

// Refused before anything is written, with the trimmed text and the word for year.
TEST(LerDivisao, RegrasRecusadas) {
    nucleo::definir_idioma_atual("pt-BR");
    // "0.09" is refused while "0.1" is accepted above, and "1e400" is an error where "1e12" is
    // capped.
    for (const char* texto : {"abc", "GB", "anos", "0.09", "0.05", "-1", "1e400", "1e400 GB", "inf", "nan", "0x10",
                              "1.2.3", ".", "1 0", "--1", "10 GB!"}) {
        const auto divisao = ler_divisao(std::string(" ") + texto + " ", "ano");
        ASSERT_FALSE(divisao.ok()) << texto;
        EXPECT_EQ(divisao.erro(), nucleo::traduzir("correio-erro-divisao", {{"texto", texto}, {"ano", "ano"}}));
    }
}

// A long refused rule is repeated by its first 40 characters only, never cut
// inside a character: a pasted 100 KB text gives a short error.
TEST(LerDivisao, ErroRepeteSoOComecoDaRegra) {
    nucleo::definir_idioma_atual("pt-BR");
    // Forty characters but 41 bytes in UTF-8: a cut counted in bytes would split the last one.
    const std::string quarenta = std::string(39, 'x') + "\u00e9";
    struct Caso {
        std::string texto, eco;
    };
    // Exactly 40 characters come back without the ellipsis; the 41st brings it.
    const Caso casos[] = {
        {quarenta, quarenta},
        {quarenta + "y", quarenta + "\u2026"},
        {std::string(100 * 1024, 'z'), std::string(40, 'z') + "\u2026"},
    };
    for (const auto& caso : casos) {
        const auto divisao = ler_divisao(caso.texto, "ano");
        ASSERT_FALSE(divisao.ok());
        EXPECT_EQ(divisao.erro(), nucleo::traduzir("correio-erro-divisao", {{"texto", caso.eco}, {"ano", "ano"}}));
    }
}

// Inner spaces stay, and a byte that is not valid UTF-8 passes through unchanged.
TEST(LerDivisao, AparaEspacosUnicode) {
    EXPECT_EQ(correio::tarefa::aparar_espacos("\u2003 a b\u00A0\n"), "a b");
    EXPECT_EQ(correio::tarefa::aparar_espacos("\xFF"), "\xFF");
    EXPECT_EQ(correio::tarefa::aparar_espacos("\u3000"), "");
}

}  // namespace
