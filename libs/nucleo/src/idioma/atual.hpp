// The current language as a view of its constant code, for the readers inside
// the module that need no owned copy.
#pragma once

#include <string_view>

namespace nucleo::idioma_interno {

// Copies the code under the read lock and releases it at once; the view points
// at one of the constant codes of IDIOMAS.
std::string_view codigo_idioma_atual();

}  // namespace nucleo::idioma_interno
