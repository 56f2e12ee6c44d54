#include "correio/tarefa/diagnostico_pst.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint64_t> passos_contados(uint64_t total) {
    correio::tarefa::MarcaProgresso marca(total);
    std::vector<uint64_t> passos;
    for (uint64_t i = 1; i <= total; ++i) {
        if (marca.devido(i)) passos.push_back(i);
    }
    return passos;
}

TEST(MarcaProgresso, UmEventoPorPorcentoEOUltimoSempre) {
    const auto mil = passos_contados(1000);
    ASSERT_EQ(mil.size(), 100u);
    for (size_t k = 0; k < mil.size(); ++k) EXPECT_EQ(mil[k], 10 * (k + 1));
    EXPECT_EQ(passos_contados(3), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(passos_contados(150).front(), 2u);
    EXPECT_EQ(passos_contados(150).back(), 150u);
    EXPECT_TRUE(passos_contados(0).empty());
    EXPECT_EQ(passos_contados(1), (std::vector<uint64_t>{1}));
    EXPECT_LE(passos_contados(123457).size(), 100u);
}

}  // namespace
