// The result of a job or a command: a value, or an error text already made for
// the page (translated, or one of the fixed texts of the runtime).
#pragma once

#include <nucleo/resultado.hpp>

#include <string>

namespace app {

template <typename T>
using Resultado = nucleo::Resultado<T, std::string>;

using nucleo::falha;

}  // namespace app
