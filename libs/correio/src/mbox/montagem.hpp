// Turning the message starts of the line scan into the index.
#pragma once

#include "correio/mbox/varredura.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace correio::mbox {

// What the line scan leaves behind for the assembly.
struct ResultadoVarredura {
    std::vector<InicioMensagem> inicios;
    uint64_t nulos_antes = 0;  // NUL bytes seen before the first message start
    uint64_t separadores_falsos = 0;
};

IndiceMbox montar_indice(std::string_view dados, const ResultadoVarredura& varredura);

}  // namespace correio::mbox
