// Translating a message id through the built-in catalogues.
#include "idioma/atual.hpp"
#include "idioma/frases.hpp"
#include "nucleo/idioma.hpp"

namespace nucleo {

std::string traduzir_em(std::string_view idioma, std::string_view id, const Argumentos& argumentos) {
  const auto& pacotes = idioma_interno::frases().pacotes;
  for (const auto candidato : {idioma, IDIOMA_PADRAO}) {
    const auto pacote = pacotes.find(candidato);
    if (pacote == pacotes.end()) continue;
    const auto* mensagem = pacote->second.mensagem(id);
    if (!mensagem || !mensagem->valor) continue;
    // A missing variable still gives this language's text, with "{$nome}" in its place.
    std::vector<std::string> erros;
    return pacote->second.formatar(*mensagem->valor, argumentos, erros);
  }
  return std::string(id);
}

std::string traduzir(std::string_view id, const Argumentos& argumentos) {
  return traduzir_em(idioma_interno::codigo_idioma_atual(), id, argumentos);
}

}  // namespace nucleo
