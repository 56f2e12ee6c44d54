/*
 * Picks a date out of a property list and turns it into calendar fields. primeira_data tries
 * filetime_da_propriedade on each id in order of preference and stops at the first value;
 * data_civil splits such a count of 100 ns ticks since 1601 into date, time of day and weekday. No
 * state is kept between calls.
 */
#include "correio/pst/datas.hpp"

#include <chrono>

#include "correio/bin/leitor.hpp"

namespace correio::pst {

namespace {

using std::chrono::days;

constexpr int64_t TICKS_POR_SEGUNDO = 10'000'000;
constexpr int64_t SEGUNDOS_1601_A_1970 = 11'644'473'600;
constexpr int64_t SEGUNDOS_POR_DIA = 86'400;
// The Gregorian calendar and the week both repeat every 400 years.
constexpr int64_t DIAS_EM_400_ANOS = 146'097;

// Rounds down where / rounds toward zero, so times before 1970 keep a second of the day from 0 to
// 86399: s = -1 gives day -1 and second 86399, 23:59:59 on 1969-12-31.
int64_t divisao_piso(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::optional<uint64_t> filetime_da_propriedade(std::span<const Propriedade> lista, uint16_t id) {
    const Propriedade* p = primeira_propriedade(lista, id);
    // A property of another type counts as absent, so primeira_data goes on to the next id.
    if (p == nullptr || p->tipo != PT_SYSTIME) return std::nullopt;
    return bin::Leitor(p->valor).u64(0);
}

std::optional<uint64_t> primeira_data(std::span<const Propriedade> lista, std::span<const uint16_t> preferencia) {
    for (const uint16_t id : preferencia) {
        if (const auto filetime = filetime_da_propriedade(lista, id)) return filetime;
    }
    return std::nullopt;
}

DataCivil data_civil(uint64_t filetime) {
    const int64_t s = static_cast<int64_t>(filetime / TICKS_POR_SEGUNDO) - SEGUNDOS_1601_A_1970;
    const int64_t dia = divisao_piso(s, SEGUNDOS_POR_DIA);
    const int64_t segundos = s - dia * SEGUNDOS_POR_DIA;
    // std::chrono::year stops at 32767; the latest FILETIME lies near 60056.
    // Whole 400-year cycles are taken off first and their years added back.
    const int64_t ciclos = divisao_piso(dia, DIAS_EM_400_ANOS);
    const std::chrono::sys_days no_ciclo{days{dia - ciclos * DIAS_EM_400_ANOS}};
    const std::chrono::year_month_day data{no_ciclo};
    DataCivil d;
    // FILETIME 0 is day -134774: ciclos is -1, the day within the cycle is 11323 (2001-01-01), and
    // 2001 - 400 gives 1601.
    d.ano = int64_t{static_cast<int>(data.year())} + 400 * ciclos;
    d.mes = static_cast<unsigned>(data.month());
    d.dia = static_cast<unsigned>(data.day());
    d.hora = static_cast<unsigned>(segundos / 3600);
    d.minuto = static_cast<unsigned>(segundos % 3600 / 60);
    d.segundo = static_cast<unsigned>(segundos % 60);
    d.dia_da_semana = std::chrono::weekday{no_ciclo}.c_encoding();
    return d;
}

}  // namespace correio::pst
