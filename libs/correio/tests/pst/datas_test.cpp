// Message dates: the two preference lists and FILETIME to a calendar date.
#include "correio/pst/datas.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "correio/bin/escritor.hpp"

namespace correio::pst {
namespace {

Propriedade data(uint16_t id, uint64_t filetime, uint16_t tipo = PT_SYSTIME, size_t bytes = 8) {
    std::vector<std::byte> valor;
    bin::acrescentar<uint64_t>(valor, filetime);
    valor.resize(bytes);
    return {std::move(valor), NomeId{id}, tipo};
}

// Days before 1970 and past the year 32767 of std::chrono::year both land on
// the right day; the week follows the 400-year cycle.
TEST(Datas, FiletimeEmDataCivil) {
    const struct {
        uint64_t filetime;
        DataCivil esperada;
    } casos[] = {
        {0, {1601, 1, 1, 0, 0, 0, 1}},
        {116444736000000000ull - 1, {1969, 12, 31, 23, 59, 59, 3}},
        {116444736000000000ull, {1970, 1, 1, 0, 0, 0, 4}},
        {(951868799ull + 11644473600ull) * 10000000ull + 9999999ull, {2000, 2, 29, 23, 59, 59, 2}},
        {133541212290000000ull, {2024, 3, 5, 14, 7, 9, 2}},
        {UINT64_MAX, {60056, 5, 28, 5, 36, 10, 0}},
    };
    for (const auto& caso : casos) EXPECT_EQ(data_civil(caso.filetime), caso.esperada) << caso.filetime;
}

// The same message gives its delivery date to the one list and its submit
// date to the other; a property of another type or too short is passed over.
TEST(Datas, CadaListaPrefereASuaData) {
    const std::vector<Propriedade> mensagem{data(PR_CLIENT_SUBMIT_TIME, 10), data(PR_MESSAGE_DELIVERY_TIME, 20),
                                            data(PR_CREATION_TIME, 30)};
    EXPECT_EQ(primeira_data(mensagem, DATAS_ENTREGA_PRIMEIRO), 20u);
    EXPECT_EQ(primeira_data(mensagem, DATAS_ENVIO_PRIMEIRO), 10u);

    const std::vector<Propriedade> estragada{data(PR_MESSAGE_DELIVERY_TIME, 20, PT_I8),
                                             data(PR_CLIENT_SUBMIT_TIME, 10, PT_SYSTIME, 7),
                                             data(PR_CREATION_TIME, 30)};
    EXPECT_EQ(primeira_data(estragada, DATAS_ENTREGA_PRIMEIRO), 30u);
    EXPECT_EQ(primeira_data(estragada, DATAS_ENVIO_PRIMEIRO), 30u);
    EXPECT_EQ(primeira_data({}, DATAS_ENVIO_PRIMEIRO), std::nullopt);
}

}  // namespace
}  // namespace correio::pst
