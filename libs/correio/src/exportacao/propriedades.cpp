#include "propriedades.hpp"

namespace correio::exportacao {

namespace {

constexpr uint64_t TICKS_POR_SEGUNDO = 10'000'000;
constexpr int64_t SEGUNDOS_1601_A_1970 = 11'644'473'600;
constexpr int64_t SEGUNDOS_POR_DIA = 86'400;

int64_t divisao_piso(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::optional<std::string> texto_da_propriedade(std::span<const pst::Propriedade> lista, uint16_t id) {
    const auto* p = pst::primeira_propriedade(lista, id);
    if (p == nullptr) return std::nullopt;
    return pst::propriedade_para_texto(*p);
}

std::optional<uint64_t> filetime_da_propriedade(std::span<const pst::Propriedade> lista, uint16_t id) {
    const auto* p = pst::primeira_propriedade(lista, id);
    if (p == nullptr || p->tipo != pst::PT_SYSTIME || p->valor.size() < 8) return std::nullopt;
    uint64_t valor = 0;
    for (size_t i = 8; i-- > 0;) valor = valor << 8 | static_cast<uint8_t>(p->valor[i]);
    return valor;
}

DataCivil data_civil(uint64_t filetime) {
    const int64_t s = static_cast<int64_t>(filetime / TICKS_POR_SEGUNDO) - SEGUNDOS_1601_A_1970;
    const int64_t dias = divisao_piso(s, SEGUNDOS_POR_DIA);
    const int64_t segundos = s - dias * SEGUNDOS_POR_DIA;
    DataCivil d;
    d.hora = static_cast<unsigned>(segundos / 3600);
    d.minuto = static_cast<unsigned>(segundos % 3600 / 60);
    d.segundo = static_cast<unsigned>(segundos % 60);
    d.dia_da_semana = static_cast<unsigned>(((dias + 4) % 7 + 7) % 7);
    // Days since 1970-01-01 to a civil date (H. Hinnant's algorithm).
    const int64_t z = dias + 719468;
    const int64_t era = divisao_piso(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d.dia = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    d.mes = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    d.ano = yoe + era * 400 + (d.mes <= 2 ? 1 : 0);
    return d;
}

}  // namespace correio::exportacao
