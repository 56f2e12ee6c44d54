// What the export reads from property lists: texts by plain id; the names
// mail dates write.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "correio/pst/datas.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::exportacao {

// The text of the first property with this plain id; nothing when it is
// missing or has no text.
std::optional<std::string> texto_da_propriedade(std::span<const pst::Propriedade> lista, uint16_t id);

// English three-letter names, as mail dates write them.
inline constexpr const char* DIAS_DA_SEMANA[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr const char* MESES[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace correio::exportacao
