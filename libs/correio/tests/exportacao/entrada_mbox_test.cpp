#include "exportacao/entrada_mbox.hpp"

#include <gtest/gtest.h>

namespace correio::exportacao {
namespace {

// The entry made in place after a prefix that stays as it is, against the
// copying form, including quoted lines that find no room freed before them.
TEST(EntradaMbox, NoLugarIgualACopia) {
    struct Caso {
        std::string texto, esperado;
    };
    const Caso casos[] = {
        {"", "\n"},
        {"a\r\nb\r\n", "a\nb\n\n"},
        {"a\r\nb", "a\nb\n"},
        {"From x\r\n>From y\r\nFromage\r\n", ">From x\n>>From y\nFromage\n\n"},
        {"From x\nFrom y\n", ">From x\n>From y\n\n"},
        {"a\r\nFrom x\nFrom y", "a\n>From x\n>From y\n"},
        {"a\rb\r\r\n\r\n", "a\rb\r\n\n\n"},
        {"x\r\n>>>From z", "x\n>>>>From z\n"},
    };
    for (const auto& c : casos) {
        std::string copia;
        acrescentar_entrada_mbox(c.texto, copia);
        EXPECT_EQ(copia, c.esperado) << c.texto;
        std::string no_lugar = "From a@b Mon Jan  1 00:00:00 2001\n" + c.texto;
        entrada_mbox_no_lugar(no_lugar, no_lugar.size() - c.texto.size());
        EXPECT_EQ(no_lugar, "From a@b Mon Jan  1 00:00:00 2001\n" + c.esperado) << c.texto;
    }
}

}  // namespace
}  // namespace correio::exportacao
