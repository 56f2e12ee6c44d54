// The stage words of the engine's jobs, never translated, and the catalogue
// ids that label the engine's own stages in the journal's text file.
#pragma once

#include <string_view>

#include <nucleo/diario.hpp>

namespace correio::tarefa {

// Labelled by the journal itself.
inline constexpr std::string_view ETAPA_INICIO = "início";
inline constexpr std::string_view ETAPA_FIM = "fim";

inline constexpr std::string_view ETAPA_LEITURA = "leitura";
inline constexpr std::string_view ETAPA_GRAVACAO = "gravação";

inline constexpr nucleo::Etapa ETAPAS[] = {
    {ETAPA_LEITURA, "correio-etapa-leitura"},
    {ETAPA_GRAVACAO, "correio-etapa-gravacao"},
};

}  // namespace correio::tarefa
