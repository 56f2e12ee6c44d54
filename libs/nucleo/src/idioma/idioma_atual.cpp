// The current language, the normalisation of language tags and readable sizes.
#include <algorithm>
#include <charconv>
#include <mutex>
#include <shared_mutex>

#include "idioma/atual.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/utf8.hpp"

namespace nucleo {

namespace {

// Keeps one language code for the whole process and formats sizes by it. Every tag that comes in
// goes through normalizar, which trims and lowercases a copy and maps it to a supported code. The
// stored view therefore never points into the caller's text or that copy, and can be returned
// after the lock is released. Readers share the lock, and a change takes it exclusively.
struct IdiomaAtual {
  std::shared_mutex trava;
  std::string_view codigo = IDIOMA_PADRAO;  // always one of IDIOMAS
};

IdiomaAtual& idioma_global() {
  static IdiomaAtual global;
  return global;
}

bool espaco_unicode(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The text without Unicode white space at either end.
std::string_view aparar(std::string_view s) {
  while (!s.empty()) {
    std::size_t fim = 0;
    if (!espaco_unicode(ler_ponto(s, fim))) break;
    s.remove_prefix(fim);
  }
  while (!s.empty()) {
    // Steps back over at most three continuation bytes to the start of the last code point: for
    // U+3000 (E3 80 80) it moves from the final 80 to E3.
    std::size_t inicio = s.size() - 1;
    while (inicio > 0 && s.size() - inicio < 4 && (static_cast<unsigned char>(s[inicio]) & 0xC0) == 0x80) --inicio;
    std::size_t fim = inicio;
    // A decode that stops short of the end means malformed bytes, which are kept.
    if (!espaco_unicode(ler_ponto(s, fim)) || fim != s.size()) break;
    s.remove_suffix(s.size() - inicio);
  }
  return s;
}

std::string_view normalizar(std::string_view texto) {
  std::string tag(aparar(texto));
  for (auto& c : tag) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const std::string_view t = tag;
  const auto hifen = t.find('-');
  const auto primaria = t.substr(0, hifen);
  std::string_view segunda;
  if (hifen != std::string_view::npos) {
    const auto resto = t.substr(hifen + 1);
    // Just the second subtag is kept: "pt_PT" has become "pt-pt" by now, so segunda is "pt" and
    // the result is IDIOMAS[1].
    segunda = resto.substr(0, resto.find('-'));
  }
  if (primaria.empty()) return IDIOMA_PADRAO;
  if (primaria == "pt") {
    constexpr std::string_view EUROPEU[] = {"pt", "ao", "mz", "cv", "gw", "st", "tl"};
    return std::find(std::begin(EUROPEU), std::end(EUROPEU), segunda) != std::end(EUROPEU) ? IDIOMAS[1]
                                                                                          : IDIOMA_PADRAO;
  }
  // The first two entries are the Portuguese ones, settled above. The others are compared with the
  // primary subtag alone, so "de-AT" finds "de".
  const auto achado = std::find(IDIOMAS.begin() + 2, IDIOMAS.end(), primaria);
  return achado != IDIOMAS.end() ? *achado : IDIOMAS[2];  // anything else reads as English
}

}  // namespace

namespace idioma_interno {

std::string_view codigo_idioma_atual() {
  auto& global = idioma_global();
  std::shared_lock leitura(global.trava);
  return global.codigo;
}

}  // namespace idioma_interno

std::string normalizar_idioma(std::string_view texto) { return std::string(normalizar(texto)); }

std::string definir_idioma_atual(std::string_view codigo) {
  const auto normalizado = normalizar(codigo);
  auto& global = idioma_global();
  std::unique_lock escrita(global.trava);
  global.codigo = normalizado;
  return std::string(normalizado);
}

std::string idioma_atual() { return std::string(idioma_interno::codigo_idioma_atual()); }

std::string formatar_tamanho(uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  constexpr const char* UNIDADES[] = {"KB", "MB", "GB", "TB"};
  double valor = static_cast<double>(bytes) / 1024.0;
  std::size_t unidade = 0;
  // Stops at TB however large the value is: 1536 bytes give 1.5 KB, while 5120 TB stays in TB.
  while (valor >= 1024.0 && unidade + 1 < std::size(UNIDADES)) {
    valor /= 1024.0;
    ++unidade;
  }
  char numero[64];
  // to_chars ignores the C locale and writes a point, which the replacement below relies on.
  const auto fim = std::to_chars(numero, numero + sizeof numero, valor, std::chars_format::fixed, 1).ptr;
  std::string texto(numero, fim);
  const auto idioma = idioma_interno::codigo_idioma_atual();
  if (idioma != "en" && idioma != "ja" && idioma != "ar") std::replace(texto.begin(), texto.end(), '.', ',');
  return texto + " " + UNIDADES[unidade];
}

}  // namespace nucleo
