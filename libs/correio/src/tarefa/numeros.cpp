/*
 * Writes counts with the thousands separator of a language and turns a situation into its
 * translated text. `formatar_numero` depends only on its arguments, while the other two public
 * functions follow the current language.
 */
#include "correio/tarefa/numeros.hpp"

#include <nucleo/idioma.hpp>

namespace correio::tarefa {

namespace {

std::string_view separador_de_milhar(std::string_view idioma) {
    if (idioma == "en" || idioma == "ja" || idioma == "ar") return ",";
    // A narrow no-break space, which takes several bytes in UTF-8; this is why separators are
    // strings and the reserve below uses their size.
    if (idioma == "fr") return "\u202F";
    return ".";
}

}  // namespace

std::string formatar_numero(std::string_view idioma, uint64_t n) {
    const std::string digitos = std::to_string(n);
    const std::string_view separador = separador_de_milhar(idioma);
    std::string texto;
    texto.reserve(digitos.size() + (digitos.size() / 3) * separador.size());
    for (size_t i = 0; i < digitos.size(); ++i) {
        // A separator goes in when the digits left are a multiple of three. For 1234567 that is at
        // i = 1 (6 left) and i = 4 (3 left), giving "1.234.567"; the test on i keeps 123 from
        // starting with one.
        if (i > 0 && (digitos.size() - i) % 3 == 0) texto += separador;
        texto += digitos[i];
    }
    return texto;
}

std::string formatar_numero_atual(uint64_t n) {
    return formatar_numero(nucleo::idioma_atual(), n);
}

std::string texto_da_situacao(Situacao situacao) {
    switch (situacao) {
        case Situacao::Integro: return nucleo::traduzir("correio-estado-integro");
        case Situacao::Reparavel: return nucleo::traduzir("correio-estado-reparavel");
        case Situacao::Parcial: return nucleo::traduzir("correio-estado-parcial");
        // Shares the final return, which also answers for a value outside the enumeration.
        case Situacao::SemConteudo: break;
    }
    return nucleo::traduzir("correio-estado-sem-conteudo");
}

}  // namespace correio::tarefa
