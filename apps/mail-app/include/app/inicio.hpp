// What the window decides once at start: the language it opens in, and how it
// fits the work area of its monitor. Pure, so both are tested on tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Reads one environment variable; nullptr when it is not set.
using LerAmbiente = std::function<const char*(const char*)>;

// The language code to start in: `QUORIX_REPAIR_IDIOMA` when it is not blank,
// else the first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG
// that names a locale, without its ".codeset" and "@modifier". "C" and
// "POSIX" name none. Always one of the nine codes; "pt-BR" when nothing
// decides.
std::string idioma_inicial(const LerAmbiente& ler);

// A locale name without ".codeset" and "@modifier"; empty for "C", "POSIX"
// and blanks.
std::string idioma_do_locale(std::string_view locale);

// The gettext LANGUAGE list for one of the nine codes, so that GTK's own
// texts (the file dialog's buttons) speak the program's language: "pt-BR"
// gives "pt_BR:pt", "ja" gives "ja".
std::string idioma_do_gettext(std::string_view codigo);

// Whether the messages locale that setlocale reports makes gettext ignore
// LANGUAGE: "C" and "POSIX" (not "C.UTF-8").
bool locale_ignora_language(std::string_view locale_das_mensagens);

struct Retangulo {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t largura = 0;
    uint32_t altura = 0;

    bool operator==(const Retangulo&) const = default;
};

// The window's new place when it does not fit the work area: each side cut to
// the area's and the window centred in it. Nothing when it fits.
std::optional<Retangulo> ajustar_a_area(uint32_t largura, uint32_t altura, const Retangulo& area);

}  // namespace app
