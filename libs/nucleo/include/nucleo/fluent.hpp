// A small reader and formatter of Fluent message catalogues: messages, terms,
// attributes, comments, placeables, literals, references and select
// expressions with the plural categories of the program's languages.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nucleo::fluent {

// Named text arguments, in the order given.
using Argumentos = std::vector<std::pair<std::string, std::string>>;

struct Expressao;

// A named argument of a term or function call; its value is always a literal.
struct ArgumentoNomeado {
  std::string nome;
  std::string valor;
  bool numero = false;
};

// A run of text or one placeable of a pattern.
struct Elemento {
  std::string texto;                      // used when `expressao` is empty
  std::unique_ptr<Expressao> expressao;
};
using Padrao = std::vector<Elemento>;

struct Variante {
  std::string chave;
  bool chave_numerica = false;
  bool padrao = false;                    // the default variant, marked "*"
  Padrao valor;
};

struct Expressao {
  enum class Tipo { Texto, Numero, Variavel, Mensagem, Termo, Funcao, Selecao };
  Tipo tipo = Tipo::Texto;
  std::string valor;                      // literal text, number as written, or identifier
  std::optional<std::string> atributo;    // message or term attribute
  std::vector<Expressao> posicionais;     // call arguments of a function or term
  std::vector<ArgumentoNomeado> nomeados;
  std::unique_ptr<Expressao> seletor;     // Selecao only
  std::vector<Variante> variantes;        // Selecao only
};

struct Atributo {
  std::string nome;
  Padrao valor;
};

// A message (`termo` false) or a term (`termo` true, id without the "-").
struct Entrada {
  std::string id;
  bool termo = false;
  std::optional<Padrao> valor;
  std::vector<Atributo> atributos;
};

struct ErroSintaxe {
  std::size_t linha = 0;                  // from 1
  std::size_t coluna = 0;                 // from 1, in bytes
  std::string descricao;
};

// One parsed Fluent text; entries that did not parse are left out and reported.
struct Recurso {
  std::vector<Entrada> entradas;
  std::vector<ErroSintaxe> erros;
};

Recurso analisar(std::string_view fonte);

// "linha:coluna: descrição" for each error, joined by "; ".
std::string descrever(const std::vector<ErroSintaxe>& erros);

// The plural rules of a language, keyed by its BCP 47 identifier.
enum class RegraPlural { Portugues, PortuguesEuropeu, Ingles, Espanhol, Frances, Alemao, Italiano,
                         Japones, Arabe, SoOutros };

struct Localidade {
  std::string codigo;
  RegraPlural regra = RegraPlural::SoOutros;
};

// A BCP 47 language identifier (language, optional script, region, variants);
// the error describes what does not parse.
struct ResultadoLocalidade {
  std::optional<Localidade> localidade;
  std::string erro;
};
ResultadoLocalidade analisar_localidade(std::string_view codigo);

// The CLDR cardinal category ("zero", "one", "two", "few", "many", "other") of
// a number written as a Fluent number literal; "other" for anything else.
std::string_view categoria_plural(RegraPlural regra, std::string_view numero);

// The messages and terms of one language, from one or more resources.
// Read-only after building, so several threads may format at once.
class Pacote {
 public:
  explicit Pacote(Localidade localidade);

  // Off: arguments go into the text exactly as given, without U+2068/U+2069.
  void usar_isolamento(bool ligado) { isolar_ = ligado; }

  // Adds the entries of a resource; an id already present keeps its first
  // definition and is returned among the clashes.
  std::vector<std::string> adicionar(Recurso recurso);

  // The message of that id (terms are not messages), or nullptr.
  const Entrada* mensagem(std::string_view id) const;

  // Formats a pattern of this bundle; problems are appended to `erros` and the
  // text is still produced, with "{...}" in place of what could not be resolved.
  std::string formatar(const Padrao& padrao, const Argumentos& argumentos,
                       std::vector<std::string>& erros) const;

  const Localidade& localidade() const { return localidade_; }

 private:
  friend class Formatador;
  Localidade localidade_;
  bool isolar_ = true;
  std::vector<std::unique_ptr<Recurso>> recursos_;
  std::map<std::string, const Entrada*, std::less<>> mensagens_;
  std::map<std::string, const Entrada*, std::less<>> termos_;
};

}  // namespace nucleo::fluent
