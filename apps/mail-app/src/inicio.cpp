/*
 * Chooses the starting language from the environment and fits a window size into an area.
 * idioma_inicial tries the program's own variable first and then the usual locale ones, reading
 * them through the function it is given. The other language functions clean up locale names and
 * turn a code into the list form that gettext reads from LANGUAGE. No state is kept between calls.
 */
#include "app/inicio.hpp"

#include <nucleo/idioma.hpp>

#include <algorithm>
#include <string_view>

namespace app {

namespace {

constexpr std::string_view BRANCOS = " \t\r\n\f\v";

bool em_branco(std::string_view texto) { return texto.find_first_not_of(BRANCOS) == std::string_view::npos; }

}  // namespace

// "pt_BR.UTF-8" gives "pt_BR" and "de_DE@euro" gives "de_DE". The encoding is cut off before the
// test for "C", so "C.UTF-8" gives empty too, which tells idioma_inicial to try the next variable.
std::string idioma_do_locale(std::string_view locale) {
    const auto fim = locale.find_first_of(".@");
    if (fim != std::string_view::npos) locale = locale.substr(0, fim);
    const auto inicio = locale.find_first_not_of(BRANCOS);
    if (inicio == std::string_view::npos) return {};
    locale = locale.substr(inicio, locale.find_last_not_of(BRANCOS) + 1 - inicio);
    if (locale == "C" || locale == "POSIX") return {};
    return std::string(locale);
}

// "pt-BR" becomes "pt_BR:pt"; a code without a hyphen, such as "en", is returned unchanged.
std::string idioma_do_gettext(std::string_view codigo) {
    const size_t hifen = codigo.find('-');
    if (hifen == std::string_view::npos) return std::string(codigo);
    // The region's catalogue first, then the language's own.
    return std::string(codigo.substr(0, hifen)) + "_" + std::string(codigo.substr(hifen + 1)) + ":" +
           std::string(codigo.substr(0, hifen));
}

// With these locales gettext does no translation, whatever LANGUAGE says. The comparison is exact
// and expects the name already in this form.
bool locale_ignora_language(std::string_view locale_das_mensagens) {
    return locale_das_mensagens == "C" || locale_das_mensagens == "POSIX";
}

std::string idioma_inicial(const LerAmbiente& ler) {
    // A variable that is set and not blank wins even when it names no
    // supported language; normalising handles its spaces and underscores.
    if (const char* escolhido = ler("QUORIX_REPAIR_IDIOMA"); escolhido != nullptr && !em_branco(escolhido)) {
        return nucleo::normalizar_idioma(escolhido);
    }
    for (const char* nome : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* valor = ler(nome);
        if (valor == nullptr) continue;
        std::string_view texto = valor;
        // LANGUAGE is a list in order of preference: "pt_BR:en".
        if (std::string_view(nome) == "LANGUAGE") texto = texto.substr(0, texto.find(':'));
        // A value that is empty, blank or names the C locale gives nothing here, and the loop
        // moves on to the next variable.
        const std::string idioma = idioma_do_locale(texto);
        if (!idioma.empty()) return nucleo::normalizar_idioma(idioma);
    }
    return nucleo::normalizar_idioma("");
}

std::optional<Retangulo> ajustar_a_area(uint32_t largura, uint32_t altura, const Retangulo& area) {
    // No rectangle means the size already fits and the window can be left as it is.
    if (largura <= area.largura && altura <= area.altura) return std::nullopt;
    Retangulo novo;
    novo.largura = std::min(largura, area.largura);
    novo.altura = std::min(altura, area.altura);
    // The new size is never larger than the area, so the unsigned subtraction cannot wrap. For
    // 1200x600 in an area of 1000x800, the size becomes 1000x600, with x at the area's left edge
    // and y 100 below its top.
    novo.x = area.x + static_cast<int32_t>((area.largura - novo.largura) / 2);
    novo.y = area.y + static_cast<int32_t>((area.altura - novo.altura) / 2);
    return novo;
}

}  // namespace app
