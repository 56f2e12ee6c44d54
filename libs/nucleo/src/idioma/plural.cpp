// Language identifiers and the CLDR cardinal plural rules of the program's
// languages, for the select expressions of the catalogues.
#include <algorithm>
#include <cstdint>

#include "nucleo/fluent.hpp"

namespace nucleo::fluent {

namespace {

// Reads a language tag into a Localidade with its plural rule, and later picks a number's plural
// category under that rule. analisar_localidade splits the tag and checks its subtags in order,
// then regra_do_idioma chooses the rule; categoria_plural applies it to the operands of the
// number. Numbers stay text because the written digits matter: "1" and "1.0" can differ in
// category. The character tests are ASCII only and accept empty text, so callers check lengths
// themselves.
bool so_letras(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}
bool so_digitos(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool alfanumerico(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}
std::string minusculas(std::string_view s) {
  std::string r(s);
  for (auto& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

// Expects lingua in lowercase already, but takes regiao in either case. "pt-PT" gets the European
// rule, while "pt" alone or with another region gets Portugues.
RegraPlural regra_do_idioma(std::string_view lingua, std::string_view regiao) {
  if (lingua == "pt") return minusculas(regiao) == "pt" ? RegraPlural::PortuguesEuropeu : RegraPlural::Portugues;
  if (lingua == "en") return RegraPlural::Ingles;
  if (lingua == "es") return RegraPlural::Espanhol;
  if (lingua == "fr") return RegraPlural::Frances;
  if (lingua == "de") return RegraPlural::Alemao;
  if (lingua == "it") return RegraPlural::Italiano;
  if (lingua == "ja") return RegraPlural::Japones;
  if (lingua == "ar") return RegraPlural::Arabe;
  return RegraPlural::SoOutros;
}

// The CLDR operands of a number literal: i (integer digits), v (count of
// fraction digits) and whether the fraction is zero (n is then an integer).
struct Operandos {
  std::string inteiro;      // without sign or leading zeros; "" for zero
  std::size_t v = 0;
  bool fracao_zero = true;

  // Comparing text works because leading zeros were stripped, and it cannot overflow on long
  // numbers.
  bool inteiro_e(std::uint64_t k) const { return inteiro == (k == 0 ? "" : std::to_string(k)); }
  // True for "1.0" as well as "1" when k is 1, but not for "1.5".
  bool n_e(std::uint64_t k) const { return fracao_zero && inteiro_e(k); }
  // Converts just the last digits, so a number of any length fits. This needs m to divide ten to
  // the power of digitos, as 100 does with 2: "1103" leaves "03", which gives 3.
  std::uint64_t inteiro_mod(std::uint64_t m, std::size_t digitos) const {
    const auto cauda = inteiro.size() > digitos ? inteiro.substr(inteiro.size() - digitos) : inteiro;
    return cauda.empty() ? 0 : std::stoull(cauda) % m;
  }
  // Zero is excluded by its empty text, and "2000000.0" by its visible fraction digit.
  bool milhao_redondo() const { return !inteiro.empty() && v == 0 && inteiro_mod(1000000, 6) == 0; }
};

// Gives nothing for "", "5.", ".5" or "1.2.3". "-007.50" gives inteiro "7", v 2 and a fraction
// that is not zero.
std::optional<Operandos> operandos(std::string_view numero) {
  if (!numero.empty() && numero.front() == '-') numero.remove_prefix(1);
  const auto ponto = numero.find('.');
  const auto inteiro = numero.substr(0, ponto);
  const auto fracao = ponto == std::string_view::npos ? std::string_view{} : numero.substr(ponto + 1);
  if (inteiro.empty() || !so_digitos(inteiro) || (ponto != std::string_view::npos && fracao.empty()) ||
      !so_digitos(fracao)) {
    return std::nullopt;
  }
  Operandos o;
  const auto primeiro = inteiro.find_first_not_of('0');
  o.inteiro = primeiro == std::string_view::npos ? "" : std::string(inteiro.substr(primeiro));
  o.v = fracao.size();
  o.fracao_zero = fracao.find_first_not_of('0') == std::string_view::npos;
  return o;
}

}  // namespace

ResultadoLocalidade analisar_localidade(std::string_view codigo) {
  std::vector<std::string_view> partes;
  std::size_t inicio = 0;
  // Running one step past the end pushes the last piece too, so even an empty code yields one part
  // and partes[0] exists.
  for (std::size_t i = 0; i <= codigo.size(); ++i) {
    if (i == codigo.size() || codigo[i] == '-' || codigo[i] == '_') {
      partes.push_back(codigo.substr(inicio, i - inicio));
      inicio = i + 1;
    }
  }
  const auto lingua = partes[0];
  // Leaves two, three or five to eight letters; four is the length of a script.
  if (!so_letras(lingua) || lingua.size() < 2 || lingua.size() == 4 || lingua.size() > 8) {
    return {std::nullopt, "subetiqueta de língua inválida: \"" + std::string(lingua) + "\""};
  }
  std::size_t i = 1;
  if (i < partes.size() && partes[i].size() == 4 && so_letras(partes[i])) ++i;  // script
  std::string_view regiao;
  // Script and region are both optional but their order is fixed: in "pt-BR-Latn" the script falls
  // through to the variant check and is refused.
  if (i < partes.size() && ((partes[i].size() == 2 && so_letras(partes[i])) ||
                            (partes[i].size() == 3 && so_digitos(partes[i])))) {
    regiao = partes[i++];
  }
  for (; i < partes.size(); ++i) {
    const auto v = partes[i];
    // A four-character variant must start with a digit, as in "de-1996". Empty pieces from doubled
    // separators fail here as well.
    const bool variante = alfanumerico(v) && ((v.size() >= 5 && v.size() <= 8) ||
                                              (v.size() == 4 && v[0] >= '0' && v[0] <= '9'));
    if (!variante) return {std::nullopt, "subetiqueta inválida: \"" + std::string(v) + "\""};
  }
  return {Localidade{std::string(codigo), regra_do_idioma(minusculas(lingua), regiao)}, {}};
}

std::string_view categoria_plural(RegraPlural regra, std::string_view numero) {
  const auto o = operandos(numero);
  if (!o) return "other";
  // Needs no fraction digits at all, so "1" passes and "1.0" does not.
  const bool inteiro_um = o->inteiro_e(1) && o->v == 0;
  switch (regra) {
    case RegraPlural::Portugues:
    case RegraPlural::Frances:
      // Looks at the integer part alone, so "0.5" and "1.7" are "one" as well.
      if (o->inteiro_e(0) || o->inteiro_e(1)) return "one";
      return o->milhao_redondo() ? "many" : "other";
    case RegraPlural::PortuguesEuropeu:
    case RegraPlural::Italiano:
      if (inteiro_um) return "one";
      return o->milhao_redondo() ? "many" : "other";
    case RegraPlural::Espanhol:
      // Unlike the Italian case above, "1.0" still counts as one here.
      if (o->n_e(1)) return "one";
      return o->milhao_redondo() ? "many" : "other";
    case RegraPlural::Ingles:
    case RegraPlural::Alemao:
      return inteiro_um ? "one" : "other";
    case RegraPlural::Arabe: {
      if (o->n_e(0)) return "zero";
      if (o->n_e(1)) return "one";
      if (o->n_e(2)) return "two";
      if (!o->fracao_zero) return "other";
      // Depends on the last two digits: "103" gives 3 and is "few", "111" gives 11 and is "many",
      // while "100" and "102" fall to "other". The exact values 0, 1 and 2 have returned before
      // this.
      const auto resto = o->inteiro_mod(100, 2);
      if (resto >= 3 && resto <= 10) return "few";
      if (resto >= 11) return "many";
      return "other";
    }
    case RegraPlural::Japones:
    case RegraPlural::SoOutros:
      return "other";
  }
  return "other";
}

}  // namespace nucleo::fluent
