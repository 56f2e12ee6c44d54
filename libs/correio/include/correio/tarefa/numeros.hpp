// Counts as text with the thousands separator of a language, so that the
// message catalogues only ever insert text; and the text of a verdict.
#pragma once

#include <correio/tarefa/registros.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace correio::tarefa {

// "1.000" in pt-BR, "1,000" in English, "1 000" (narrow no-break space) in French.
std::string formatar_numero(std::string_view idioma, uint64_t n);

// formatar_numero in the current language.
std::string formatar_numero_atual(uint64_t n);

// The verdict in words, in the current language.
std::string texto_da_situacao(Situacao situacao);

}  // namespace correio::tarefa
