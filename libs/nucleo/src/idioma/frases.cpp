// Building the message bundles of the nine languages, once per process.
#include "idioma/frases.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace nucleo::idioma_interno {

namespace {

// Turns the embedded catalogues into one bundle per language and keeps them for the rest of the
// process. construir_frases does the work and hands back the first fault as text instead of ending
// the process. carregar_frases counts the attempt, feeds it the built-in catalogues and aborts on
// a fault, and frases keeps the result in a static. The counter is atomic, so it can be read while
// another thread builds.
std::atomic<std::size_t> construcoes{0};

std::string listar(const std::vector<std::string>& itens) {
  std::string texto = "[";
  for (const auto& item : itens) texto += (texto.size() > 1 ? ", " : "") + item;
  return texto + "]";
}

Frases carregar_frases() {
  ++construcoes;
  auto resultado = construir_frases(catalogos_embutidos());
  if (!resultado.frases) {
    std::fprintf(stderr, "%s\n", resultado.erro.c_str());
    std::abort();
  }
  return std::move(*resultado.frases);
}

}  // namespace

ResultadoFrases construir_frases(std::span<const CatalogoEmbutido> catalogos) {
  Frases frases;
  for (const auto& catalogo : catalogos) {
    auto localidade = fluent::analisar_localidade(catalogo.codigo);
    if (!localidade.localidade) return {std::nullopt, "código de idioma válido: " + localidade.erro};
    fluent::Pacote pacote(std::move(*localidade.localidade));
    // With isolation on, Formatador would put U+2068 and U+2069 around values such as variables in
    // mixed patterns.
    pacote.usar_isolamento(false);
    std::vector<std::string> repetidos;
    for (const auto& [nome, texto] : {std::pair{"comum.ftl", catalogo.comum}, std::pair{"correio.ftl", catalogo.correio}}) {
      auto recurso = fluent::analisar(texto);
      if (!recurso.erros.empty()) {
        std::vector<std::string> erros;
        for (const auto& e : recurso.erros) erros.push_back(std::string(nome) + ":" + fluent::descrever({e}));
        return {std::nullopt, "erro em locales/" + std::string(catalogo.codigo) + ": " + listar(erros)};
      }
      // Both files share one bundle, so an id found in comum.ftl and again in correio.ftl counts
      // as repeated. The check waits until both are in, so the error lists every repeat of that
      // language.
      for (auto& id : pacote.adicionar(std::move(recurso))) repetidos.push_back(std::string(catalogo.codigo) + " " + id);
    }
    if (!repetidos.empty()) return {std::nullopt, "frases repetidas nos .ftl: " + listar(repetidos)};
    frases.pacotes.emplace(std::string(catalogo.codigo), std::move(pacote));
  }
  return {std::move(frases), {}};
}

const Frases& frases() {
  // A function-local static: concurrent first callers wait for the one build.
  static const Frases construidas = carregar_frases();
  return construidas;
}

std::size_t construcoes_de_frases() { return construcoes.load(); }

}  // namespace nucleo::idioma_interno
