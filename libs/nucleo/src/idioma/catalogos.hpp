// The catalogue texts compiled into the program (generated from locales/).
#pragma once

#include <span>
#include <string_view>

namespace nucleo::idioma_interno {

// One language: its code and its two Fluent texts, the common catalogue first.
struct CatalogoEmbutido {
  std::string_view codigo;
  std::string_view comum;
  std::string_view correio;
};

// The built-in catalogues, in the order of the language table.
std::span<const CatalogoEmbutido> catalogos_embutidos();

}  // namespace nucleo::idioma_interno
