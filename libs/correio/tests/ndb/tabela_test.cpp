#include "correio/pst/ndb/tabela.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace correio::pst {
namespace {

using Tabela = TabelaOrdenada<uint32_t, std::string>;

std::vector<std::pair<uint32_t, std::string>> em_ordem(const Tabela& t) { return {t.begin(), t.end()}; }

// The winner rules of a load: in bulk the first entry of a key wins, entries
// already ordered win over appended ones, and one insert never replaces.
TEST(TabelaOrdenada, OPrimeiroDeCadaChaveFica) {
    Tabela t;
    t.acrescentar(7, "a");
    t.acrescentar(3, "b");
    t.acrescentar(7, "c");
    EXPECT_EQ(t.at(7), "a");  // seen before the table is ordered too
    t.ordenar();
    EXPECT_EQ(em_ordem(t), (std::vector<std::pair<uint32_t, std::string>>{{3, "b"}, {7, "a"}}));

    t.acrescentar(5, "d");
    t.acrescentar(3, "e");
    t.acrescentar(5, "f");
    EXPECT_EQ(t.at(3), "b");
    EXPECT_EQ(t.at(5), "d");
    t.ordenar();
    EXPECT_EQ(em_ordem(t), (std::vector<std::pair<uint32_t, std::string>>{{3, "b"}, {5, "d"}, {7, "a"}}));

    EXPECT_FALSE(t.inserir(5, "g"));
    EXPECT_TRUE(t.inserir(1, "h"));
    EXPECT_EQ(t.at(1), "h");            // seen at once
    EXPECT_EQ(t.find(1), t.end());      // but not in the vector until ordered
    t.acrescentar(1, "i");              // folds the insert in first, so it stays ahead
    t.ordenar();
    EXPECT_EQ(em_ordem(t),
              (std::vector<std::pair<uint32_t, std::string>>{{1, "h"}, {3, "b"}, {5, "d"}, {7, "a"}}));
    EXPECT_EQ(t.find(5)->second, "d");
    EXPECT_FALSE(t.contains(4));
    EXPECT_EQ(t.procurar(4), nullptr);
    EXPECT_THROW((void)t.at(4), std::out_of_range);
}

// The scans insert every block of a file whose indexes are gone one at a
// time, asking before each: the look-ups stay right through every fold.
TEST(TabelaOrdenada, MuitasInsercoesAvulsas) {
    TabelaOrdenada<uint64_t, uint64_t> t;
    for (uint64_t i = 0; i < 1000; i += 2) t.acrescentar(i, i);
    t.ordenar();
    const uint64_t n = 50000;
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t chave = (i * 7919) % n;  // every key once, out of order
        const bool da_carga = chave < 1000 && chave % 2 == 0;
        EXPECT_EQ(t.inserir(chave, chave + 1), !da_carga) << chave;
        EXPECT_EQ(*t.procurar(chave), da_carga ? chave : chave + 1);
    }
    t.ordenar();
    ASSERT_EQ(t.size(), n);
    uint64_t esperada = 0;
    for (const auto& [chave, valor] : t) {
        EXPECT_EQ(chave, esperada++);
        EXPECT_EQ(valor, chave < 1000 && chave % 2 == 0 ? chave : chave + 1);
    }
}

}  // namespace
}  // namespace correio::pst
