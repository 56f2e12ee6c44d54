#include "correio/pst/ndb/tabela.hpp"
#include "correio/pst/ndb/tabela_blocos.hpp"

#include <gtest/gtest.h>

#include <cstdint>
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

// Keys whose high halves differ: across the 32-bit edge and far apart, as a
// damaged index may name any BID. Found the same before and after compacting.
TEST(TabelaCompacta, ChavesDeSessentaEQuatroBits) {
    using Par = std::pair<uint64_t, uint64_t>;
    TabelaCompacta<uint64_t> t;
    EXPECT_EQ(t.begin(), t.end());
    EXPECT_EQ(t.procurar(0), nullptr);
    t.reservar(4);
    for (const uint64_t chave : {0x1'0000'0004ull, 0xFFFF'FFFCull, 0x10ull, 0x1'0000'0000ull}) {
        t.acrescentar(chave, chave + 1);
    }
    t.acrescentar(0x10, 99);  // the first of a key wins
    t.ordenar();
    EXPECT_TRUE(t.inserir(0xFFFF'FFFF'FFFF'FFF0ull, 1));  // loose until compacted
    EXPECT_TRUE(t.inserir(0x8000'0000'0000'0000ull, 2));
    EXPECT_FALSE(t.inserir(0x1'0000'0000ull, 3));
    const std::vector<Par> esperado{{0x10, 0x11},
                                    {0xFFFF'FFFC, 0xFFFF'FFFD},
                                    {0x1'0000'0000, 0x1'0000'0001},
                                    {0x1'0000'0004, 0x1'0000'0005},
                                    {0x8000'0000'0000'0000, 2},
                                    {0xFFFF'FFFF'FFFF'FFF0, 1}};
    const std::vector<uint64_t> ausentes{0,
                                         0x8,
                                         0xFFFF'FFF8,                 // between, in a run
                                         0x1'0000'0002,               // between, in the next run
                                         0x1'0000'0008,               // past the end of a run
                                         0x2'0000'0000,               // a high half between runs
                                         0x8000'0000'0000'0004,
                                         0xFFFF'FFFF'0000'0000,       // the last run, before its key
                                         0xFFFF'FFFF'FFFF'FFFE,       // past every key
                                         0x0000'0010'0000'0010};      // the low half of a kept key
    auto conferir = [&] {
        ASSERT_EQ(t.size(), esperado.size());
        for (const auto& [chave, valor] : esperado) {
            ASSERT_NE(t.procurar(chave), nullptr) << std::hex << chave;
            EXPECT_EQ(t.at(chave), valor) << std::hex << chave;
        }
        for (const uint64_t chave : ausentes) EXPECT_FALSE(t.contains(chave)) << std::hex << chave;
    };
    conferir();
    t.compactar();
    conferir();
    EXPECT_EQ((std::vector<Par>(t.begin(), t.end())), esperado);
    EXPECT_THROW((void)t.at(0x2'0000'0000), std::out_of_range);

    *t.procurar(0x1'0000'0000) = 7;  // entries stay writable in place
    EXPECT_EQ(t.at(0x1'0000'0000), 7u);
    // A change after compacting still keeps the entries there first.
    t.acrescentar(0x1'0000'0000, 8);
    t.acrescentar(0x3'0000'0000, 9);
    EXPECT_EQ(t.at(0x1'0000'0000), 7u);
    t.compactar();
    EXPECT_EQ(t.size(), esperado.size() + 1);
    EXPECT_EQ(t.at(0x3'0000'0000), 9u);
    EXPECT_EQ(t.at(0xFFFF'FFFF'FFFF'FFF0), 1u);
}

}  // namespace
}  // namespace correio::pst
