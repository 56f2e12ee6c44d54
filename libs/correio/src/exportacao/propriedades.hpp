// What the export reads from property lists: texts by plain id, and FILETIME dates.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "correio/pst/ltp/propriedade.hpp"

namespace correio::exportacao {

// The text of the first property with this plain id; nothing when it is
// missing or has no text.
std::optional<std::string> texto_da_propriedade(std::span<const pst::Propriedade> lista, uint16_t id);

// The FILETIME of the first property with this plain id, when it is a
// PT_SYSTIME with at least 8 value bytes.
std::optional<uint64_t> filetime_da_propriedade(std::span<const pst::Propriedade> lista, uint16_t id);

// A FILETIME as a UTC calendar date (proleptic Gregorian).
struct DataCivil {
    int64_t ano = 1970;
    unsigned mes = 1;  // 1 to 12
    unsigned dia = 1;
    unsigned hora = 0, minuto = 0, segundo = 0;
    unsigned dia_da_semana = 0;  // 0 is Sunday
};
DataCivil data_civil(uint64_t filetime);

// English three-letter names, as mail dates write them.
inline constexpr const char* DIAS_DA_SEMANA[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr const char* MESES[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace correio::exportacao
