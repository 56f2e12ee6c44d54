// The message bundles of every language, built once from the catalogues.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "idioma/catalogos.hpp"
#include "nucleo/fluent.hpp"

namespace nucleo::idioma_interno {

// One bundle per language code (exact text), holding both of its catalogues.
struct Frases {
  std::map<std::string, fluent::Pacote, std::less<>> pacotes;
};

// The bundles, or the text of the fault that prevents building them: an invalid
// language code, a syntax error or an id defined twice in one language.
struct ResultadoFrases {
  std::optional<Frases> frases;
  std::string erro;
};
ResultadoFrases construir_frases(std::span<const CatalogoEmbutido> catalogos);

// The built-in bundles, built by the first caller while the others wait. A
// broken built-in catalogue is a programming error and ends the process.
const Frases& frases();

// How many times the built-in bundles were built in this process.
std::size_t construcoes_de_frases();

}  // namespace nucleo::idioma_interno
