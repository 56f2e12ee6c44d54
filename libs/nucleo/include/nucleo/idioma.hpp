// The nine languages, the current language and translation through the
// built-in message catalogues.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nucleo {

// The supported language codes; every code the engine stores is one of these.
inline constexpr std::array<std::string_view, 9> IDIOMAS = {"pt-BR", "pt-PT", "en", "es", "fr",
                                                             "de",    "it",    "ja", "ar"};

// The reference language, and the fallback of every translation.
inline constexpr std::string_view IDIOMA_PADRAO = "pt-BR";

// Named text arguments of a message, in the order given.
using Argumentos = std::vector<std::pair<std::string, std::string>>;

// The message in the given language; falls back to "pt-BR" and then to the id.
// Never fails.
std::string traduzir_em(std::string_view idioma, std::string_view id, const Argumentos& argumentos = {});

// The message in the current language.
std::string traduzir(std::string_view id, const Argumentos& argumentos = {});

// One of the nine supported codes for any text; never fails.
std::string normalizar_idioma(std::string_view texto);

// Normalises and stores the current language; returns the stored code.
std::string definir_idioma_atual(std::string_view codigo);

// A copy of the current language code ("pt-BR" until set).
std::string idioma_atual();

// A readable size in the current language ("512 B", "1,5 KB", "2.0 MB" in English).
std::string formatar_tamanho(uint64_t bytes);

}  // namespace nucleo
