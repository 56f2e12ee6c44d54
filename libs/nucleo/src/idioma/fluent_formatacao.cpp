// A bundle of parsed messages and the formatting of their patterns. Anything
// that cannot be resolved is written as "{...}" and reported, never thrown.
#include <algorithm>
#include <charconv>

#include "nucleo/fluent.hpp"

namespace nucleo::fluent {

namespace {

// Message references can multiply a text; past this many placeables in one
// formatting the rest is left out, as a catalogue that grows without bound
// is a fault, not a message.
constexpr std::size_t MAX_PLACEABLES = 100;

constexpr std::string_view ISOLA_INICIO = "\u2068";
constexpr std::string_view ISOLA_FIM = "\u2069";

bool e_numero(std::string_view texto) {
  if (!texto.empty() && texto.front() == '-') texto.remove_prefix(1);
  const auto ponto = texto.find('.');
  const auto inteiro = texto.substr(0, ponto);
  const auto fracao = ponto == std::string_view::npos ? std::string_view{"0"} : texto.substr(ponto + 1);
  auto digitos = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return digitos(inteiro) && digitos(fracao);
}

double valor_numerico(std::string_view texto) {
  double v = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), v);
  return v;
}

// The program hands its counts over already grouped by the language
// ("18.342", "18,342", "18\u202F342"): a head of one to three digits, then
// groups of three after one separator throughout. Such a text is read as the
// whole count it shows, so "1.000" in Portuguese is a thousand, not one. No
// decimal ever comes grouped so, hence no other number reads differently.
std::string sem_grupos(std::string_view texto) {
  static constexpr std::string_view SEPARADORES[] = {".", ",", "\u202F", "\u00A0"};
  const auto digitos = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  for (const auto separador : SEPARADORES) {
    const auto primeiro = texto.find(separador);
    if (primeiro == std::string_view::npos) continue;
    if (primeiro == 0 || primeiro > 3 || !digitos(texto.substr(0, primeiro))) break;
    std::string contagem(texto.substr(0, primeiro));
    for (auto i = primeiro; i < texto.size(); i += separador.size() + 3) {
      const auto grupo = texto.substr(i + separador.size(), 3);
      if (texto.substr(i, separador.size()) != separador || grupo.size() != 3 || !digitos(grupo)) {
        return std::string(texto);
      }
      contagem += grupo;
    }
    return contagem;
  }
  return std::string(texto);
}

// A resolved value: text, or a number kept as written (plural categories
// apply); `lido` is the number as a select reads it.
struct Valor {
  std::string texto;
  bool numero = false;
  std::string lido = texto;
};

}  // namespace

class Formatador {
 public:
  Formatador(const Pacote& pacote, const Argumentos& argumentos, std::vector<std::string>& erros)
      : pacote_(pacote), argumentos_(&argumentos), erros_(erros) {}

  void padrao(const Padrao& padrao, std::string& saida) {
    if (std::find(ativos_.begin(), ativos_.end(), &padrao) != ativos_.end()) {
      erros_.push_back("referência cíclica");
      saida += "{???}";
      return;
    }
    ativos_.push_back(&padrao);
    for (const auto& elemento : padrao) {
      if (!elemento.expressao) {
        saida += elemento.texto;
        continue;
      }
      if (++placeables_ > MAX_PLACEABLES) {
        if (placeables_ == MAX_PLACEABLES + 1) erros_.push_back("placeables demais numa só mensagem");
        saida += "{???}";
        break;
      }
      const auto tipo = elemento.expressao->tipo;
      const bool isolar = pacote_.isolar_ && padrao.size() > 1 && tipo != Expressao::Tipo::Mensagem &&
                          tipo != Expressao::Tipo::Termo && tipo != Expressao::Tipo::Texto;
      if (isolar) saida += ISOLA_INICIO;
      saida += resolver(*elemento.expressao).texto;
      if (isolar) saida += ISOLA_FIM;
    }
    ativos_.pop_back();
  }

 private:
  const Pacote& pacote_;
  const Argumentos* argumentos_;
  std::vector<std::string>& erros_;
  std::vector<const Padrao*> ativos_;
  std::size_t placeables_ = 0;

  // The value of an expression; on failure the error is recorded and the
  // result holds the "{...}" stand-in text, with `falhou` set.
  Valor resolver(const Expressao& e, bool* falhou = nullptr) {
    auto falha = [&](std::string erro, std::string substituto) {
      erros_.push_back(std::move(erro));
      if (falhou) *falhou = true;
      return Valor{std::move(substituto), false};
    };
    switch (e.tipo) {
      case Expressao::Tipo::Texto:
        return Valor{e.valor, false};
      case Expressao::Tipo::Numero:
        return Valor{e.valor, true};
      case Expressao::Tipo::Variavel: {
        const auto& args = *argumentos_;
        const auto it = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == e.valor; });
        if (it == args.end()) return falha("variável desconhecida: $" + e.valor, "{$" + e.valor + "}");
        auto lido = sem_grupos(it->second);
        const bool numero = e_numero(lido);
        return Valor{it->second, numero, std::move(lido)};
      }
      case Expressao::Tipo::Mensagem:
      case Expressao::Tipo::Termo:
        return referencia(e, falha);
      case Expressao::Tipo::Funcao:
        return falha("função desconhecida: " + e.valor, "{" + e.valor + "()}");
      case Expressao::Tipo::Selecao:
        return selecao(e);
    }
    return Valor{};
  }

  template <typename Falha>
  Valor referencia(const Expressao& e, Falha& falha) {
    const bool termo = e.tipo == Expressao::Tipo::Termo;
    const std::string nome = (termo ? "-" : "") + e.valor + (e.atributo ? "." + *e.atributo : "");
    const auto& tabela = termo ? pacote_.termos_ : pacote_.mensagens_;
    const auto it = tabela.find(e.valor);
    if (it == tabela.end()) {
      return falha(std::string(termo ? "termo" : "mensagem") + " desconhecido: " + nome, "{" + nome + "}");
    }
    const Padrao* alvo = it->second->valor ? &*it->second->valor : nullptr;
    if (e.atributo) {
      const auto& atributos = it->second->atributos;
      const auto a = std::find_if(atributos.begin(), atributos.end(),
                                  [&](const Atributo& x) { return x.nome == *e.atributo; });
      alvo = a == atributos.end() ? nullptr : &a->valor;
    }
    if (!alvo) return falha("sem valor: " + nome, "{" + nome + "}");

    // A term sees only the arguments of its own call, never the caller's.
    Argumentos locais;
    const Argumentos* antes = argumentos_;
    if (termo) {
      for (const auto& a : e.nomeados) locais.emplace_back(a.nome, a.valor);
      argumentos_ = &locais;
    }
    Valor v;
    padrao(*alvo, v.texto);
    argumentos_ = antes;
    return v;
  }

  Valor selecao(const Expressao& e) {
    bool falhou = false;
    const auto seletor = resolver(*e.seletor, &falhou);
    const Variante* escolhida = nullptr;
    if (!falhou) {
      for (const auto& v : e.variantes) {
        if (casa(v, seletor)) {
          escolhida = &v;
          break;
        }
      }
    }
    if (!escolhida) {
      escolhida = &*std::find_if(e.variantes.begin(), e.variantes.end(), [](const Variante& v) { return v.padrao; });
    }
    Valor v;
    padrao(escolhida->valor, v.texto);
    return v;
  }

  bool casa(const Variante& v, const Valor& seletor) const {
    if (v.chave_numerica) return seletor.numero && valor_numerico(v.chave) == valor_numerico(seletor.lido);
    if (seletor.texto == v.chave) return true;
    return seletor.numero && categoria_plural(pacote_.localidade_.regra, seletor.lido) == v.chave;
  }
};

Pacote::Pacote(Localidade localidade) : localidade_(std::move(localidade)) {}

std::vector<std::string> Pacote::adicionar(Recurso recurso) {
  std::vector<std::string> repetidos;
  recursos_.push_back(std::make_unique<Recurso>(std::move(recurso)));
  for (const auto& entrada : recursos_.back()->entradas) {
    auto& tabela = entrada.termo ? termos_ : mensagens_;
    if (!tabela.emplace(entrada.id, &entrada).second) repetidos.push_back((entrada.termo ? "-" : "") + entrada.id);
  }
  return repetidos;
}

const Entrada* Pacote::mensagem(std::string_view id) const {
  const auto it = mensagens_.find(id);
  return it == mensagens_.end() ? nullptr : it->second;
}

std::string Pacote::formatar(const Padrao& padrao, const Argumentos& argumentos,
                             std::vector<std::string>& erros) const {
  std::string saida;
  Formatador(*this, argumentos, erros).padrao(padrao, saida);
  return saida;
}

}  // namespace nucleo::fluent
