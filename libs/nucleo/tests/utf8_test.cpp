#include "nucleo/utf8.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace nucleo {
namespace {

TEST(Utf8, ReparaComUmSubstitutoPorSubparteInvalidaMaxima) {
    struct Caso {
        std::string entrada, esperado;
    };
    const std::string S = "\xEF\xBF\xBD";
    const Caso casos[] = {
        {"plain ascii", "plain ascii"},
        {"a\xC3\xA9z", "a\xC3\xA9z"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\x80", S},
        {"\xC3", S},                            // cut at the end
        {"\xE2\x82", S},                        // one subpart, one replacement
        {"\xE2\x82" "A", S + "A"},              // the byte that broke it is read anew
        {"\xC0\xAF", S + S},                    // overlong lead: each byte alone
        {"\xED\xA0\x80", S + S + S},            // a surrogate is not a subpart
        {"\xF4\x90\x80\x80", S + S + S + S},    // past U+10FFFF
        {"\xF0\x9F\x98", S},
        {"\xFF\xFE", S + S},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(utf8_valido(caso.entrada), caso.esperado) << caso.entrada;
        EXPECT_EQ(e_utf8_valido(caso.entrada), caso.entrada == caso.esperado) << caso.entrada;
    }
}

// Reading point by point and writing each back gives what the repair gives,
// on random bytes of every kind.
TEST(Utf8, LerPontoEAcrescentarConcordamComOReparo) {
    std::mt19937 sorteio(1217);
    for (int rodada = 0; rodada < 2000; ++rodada) {
        std::string texto(sorteio() % 24, '\0');
        for (char& c : texto) {
            const auto v = sorteio();
            c = static_cast<char>(v % 3 == 0 ? 0x80 | (v >> 8) % 0x40 : v % 3 == 1 ? 0xC0 | (v >> 8) % 0x40 : (v >> 8) % 0x80);
        }
        std::string refeito;
        for (size_t i = 0; i < texto.size();) acrescentar_utf8(refeito, ler_ponto(texto, i));
        EXPECT_EQ(refeito, utf8_valido(texto));
    }
}

TEST(Utf8, AcrescentarRecusaSurrogatesEForaDoAlcance) {
    std::string s;
    acrescentar_utf8(s, 0xD800);
    acrescentar_utf8(s, 0x110000);
    acrescentar_utf8(s, 0x10FFFF);
    EXPECT_EQ(s, "\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

// Little-endian bytes of UTF-16 code units, then any extra bytes.
std::string utf16le(std::initializer_list<char16_t> unidades, std::string_view extra = {}) {
    std::string bytes;
    for (const char16_t u : unidades) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes.append(extra);
}

TEST(Utf8, DeUtf16ComUmSubstitutoPorSurrogateSozinho) {
    struct Caso {
        std::string entrada, esperado;
    };
    const std::string S = "\xEF\xBF\xBD";
    const Caso casos[] = {
        {"", ""},
        {utf16le({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}), "abcdefghi"},
        {utf16le({'a', 0, 'b'}), std::string("a\0b", 3)},               // NUL is a character like any other
        {utf16le({'a', 'b', 'c', 0x141, 'e'}), "abc\xC5\x81" "e"},       // a low byte that looks like ASCII
        {utf16le({'a', 'b', 'c', 'd', 0x80, 'f', 'g', 'h'}), "abcd\xC2\x80" "fgh"},
        {utf16le({0x7FF, 0x800, 0xFFFF}), "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {utf16le({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},                // a pair
        {utf16le({0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF"},
        {utf16le({0xD83D}), S},                                             // lead at the end
        {utf16le({0xDE00}), S},                                             // trail alone
        {utf16le({0xDE00, 0xD83D}), S + S},                                 // a pair the wrong way round
        {utf16le({0xD83D, 'x'}), S + "x"},                                  // the unit after is read anew
        {utf16le({0xD83D, 0xD83D, 0xDE00}), S + "\xF0\x9F\x98\x80"},
        {utf16le({'a'}, "b"), "a" + S},                                     // odd last byte
        {utf16le({}, std::string_view("\0", 1)), S},
        {utf16le({0xD83D}, "\xDE"), S},                                     // lead and odd byte: one error
        {utf16le({0xDE00}, "\x01"), S + S},
        {utf16le({'a', 'b', 'c', 'd', 'e', 'f', 'g'}, "h"), "abcdefg" + S},
    };
    for (const auto& caso : casos) {
        std::string saida = "<";
        acrescentar_utf16(saida, caso.entrada);
        EXPECT_EQ(saida, "<" + caso.esperado) << testing::PrintToString(caso.entrada);
        // The same units big-endian give the same text.
        std::string invertida = caso.entrada;
        for (size_t i = 0; i + 1 < invertida.size(); i += 2) std::swap(invertida[i], invertida[i + 1]);
        std::string saida_be;
        acrescentar_utf16(saida_be, invertida, true);
        EXPECT_EQ(saida_be, caso.esperado) << testing::PrintToString(caso.entrada);
    }
}

TEST(Utf8, CortarNuncaParteUmCaractere) {
    const std::string texto = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // 1 + 2 + 3 + 4 bytes
    const size_t esperado[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 10};
    for (size_t maximo = 0; maximo < std::size(esperado); ++maximo) {
        EXPECT_EQ(cortar_utf8(texto, maximo).size(), esperado[maximo]) << maximo;
    }
}

}  // namespace
}  // namespace nucleo
