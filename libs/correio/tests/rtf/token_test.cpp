/*
 * Walks RTF input token by token and compares the sequence with a compact written form. The caller
 * owns the position: proximo_token_rtf reads from pos and moves it on, so repeated calls with the
 * same variable go through the input until Fim.
 */
#include "correio/rtf/token.hpp"

#include <gtest/gtest.h>

#include "auxiliares.hpp"

namespace correio::rtf {
namespace {

// Every token of the input, written compactly: "{", "}", "\word", "\word(7)",
// "L:x" (literal, hex when not printable), "H:e9" (from \'hh); the end is not written.
std::string descrever(std::string_view rtf) {
    const auto bytes = teste::bytes(rtf);
    std::string saida;
    size_t pos = 0;
    // The bound keeps a tokenizer that stops advancing from hanging the test; reaching it appends
    // an ellipsis, which no expected string contains.
    for (int limite = 0; limite < 100; ++limite) {
        const TokenRtf t = proximo_token_rtf(bytes, pos);
        if (!saida.empty() && t.tipo != TipoToken::Fim) saida += ' ';
        char hex[8];
        const auto b = std::to_integer<unsigned>(t.byte);
        switch (t.tipo) {
            case TipoToken::Fim:
                return saida;
            case TipoToken::AbreGrupo:
                saida += '{';
                break;
            case TipoToken::FechaGrupo:
                saida += '}';
                break;
            case TipoToken::Palavra:
                saida += '\\' + t.nome;
                if (t.parametro) saida += '(' + std::to_string(*t.parametro) + ')';
                break;
            case TipoToken::Literal:
                // A space goes out as L:20, since a bare one would look like the separator between
                // tokens.
                if (b > 0x20 && b < 0x7F) {
                    saida += "L:" + std::string(1, static_cast<char>(b));
                } else {
                    std::snprintf(hex, sizeof hex, "L:%02x", b);
                    saida += hex;
                }
                break;
            case TipoToken::Hex:
                std::snprintf(hex, sizeof hex, "H:%02x", b);
                saida += hex;
                break;
        }
    }
    return saida + " ...";
}

TEST(TokenRtf, LeCadaFormaDoRtf) {
    struct Caso {
        const char* rtf;
        const char* tokens;
    };
    // One space after a word is consumed with it, so a second one becomes L:20. A parameter
    // outside the signed 32-bit range is dropped and the word kept: 2147483648 yields plain \ab.
    // In a hex pair one bad digit counts as 0 (+f gives 0f), two give 3f, a question mark, and a
    // pair cut off by the end yields nothing.
    const Caso casos[] = {
        {"{\\rtf1 a}", "{ \\rtf(1) L:a }"},
        {"\\b-x", "\\b L:x"},
        {"\\li-720 x", "\\li(-720) L:x"},
        {"\\u-4000?", "\\u(-4000) L:?"},
        {"\\ab2147483647 \\ab-2147483648 \\ab2147483648 x", "\\ab(2147483647) \\ab(-2147483648) \\ab L:x"},
        {"\\fs999999999999999999999 x", "\\fs L:x"},
        {"\\par  x", "\\par L:20 L:x"},
        {"\\'e9\\'+f\\'zz", "H:e9 H:0f H:3f"},
        {"a\\'e", "L:a"},
        {"\\\\\\{\\}\\~", "L:\\ L:{ L:} L:a0"},
        {"a\\\r\nb\\\nc", "L:a \\par L:b \\par L:c"},
        {"\\*\\htmltag64 <p>", "\\* \\htmltag(64) L:< L:p L:>"},
        {"x\\-y\\_z\\|", "L:x L:y L:z"},
        {"a\r\n\r\nb", "L:a L:b"},
        {"a\\", "L:a"},
        {"", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(descrever(c.rtf), c.tokens) << c.rtf;
    }
}

TEST(TokenRtf, FimNaoAvancaMaisDoQueOTamanho) {
    const auto bytes = teste::bytes("\\'");
    size_t pos = 0;
    EXPECT_EQ(proximo_token_rtf(bytes, pos).tipo, TipoToken::Fim);
    EXPECT_EQ(pos, bytes.size());
    // Fim is repeatable: a further call at the end returns it again.
    EXPECT_EQ(proximo_token_rtf(bytes, pos).tipo, TipoToken::Fim);
}

}  // namespace
}  // namespace correio::rtf
