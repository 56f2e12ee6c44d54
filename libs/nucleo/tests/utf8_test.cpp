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

TEST(Utf8, CortarNuncaParteUmCaractere) {
    const std::string texto = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // 1 + 2 + 3 + 4 bytes
    const size_t esperado[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 10};
    for (size_t maximo = 0; maximo < std::size(esperado); ++maximo) {
        EXPECT_EQ(cortar_utf8(texto, maximo).size(), esperado[maximo]) << maximo;
    }
}

}  // namespace
}  // namespace nucleo
