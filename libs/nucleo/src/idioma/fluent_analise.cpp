// Reading a Fluent text into messages and terms. Each entry that does not
// parse is reported with its position and skipped up to the next entry, so one
// mistake never hides the rest of the catalogue.
#include "nucleo/fluent.hpp"
#include "nucleo/utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace nucleo::fluent {

namespace {

// Lies outside 0 to 255, the values car gives for real bytes, so the end of the text matches no
// character test.
constexpr int FIM = -1;
// Placeables nest by recursion; a deeper text is refused rather than allowed
// to exhaust the stack.
constexpr std::size_t PROFUNDIDADE_MAX = 100;

// These tests are ASCII only and take the int from car, so FIM simply fails them.
bool e_letra(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool e_digito(int c) { return c >= '0' && c <= '9'; }
bool e_hex(int c) { return e_digito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A piece of a pattern before the common indentation of its lines is removed.
struct Peca {
  // Texto is a run within one line, Recuo the line ends and leading spaces before a continued
  // line, and Placeable uses only `expressao`. Recuo stands apart because only indentation may be
  // shortened later, not spaces inside the text.
  enum class Tipo { Texto, Recuo, Placeable } tipo;
  std::string texto;
  std::unique_ptr<Expressao> expressao;
};

// A recursive descent parser with one cursor, p_. Reading methods move p_ and, on failure, record
// the error through falhar and give false or nullopt, which callers pass straight up to executar.
// The const helpers take an offset and give back an offset, a length or an answer, so they can
// look ahead without consuming anything. The text is only viewed and must outlive the parser.
class Analisador {
 public:
  explicit Analisador(std::string_view fonte) : f_(fonte) {}

  Recurso executar() {
    Recurso recurso;
    // Skips a UTF-8 byte order mark, which entrada would refuse as the start of an entry.
    if (f_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;
    while (true) {
      pular_linhas_em_branco();
      if (p_ >= f_.size()) break;
      const std::size_t inicio = p_;
      erro_.reset();
      // placeable and argumentos leave the depth raised when they fail; without this reset, broken
      // entries would use up the limit of the later ones.
      profundidade_ = 0;
      if (!entrada(recurso)) {
        auto erro = erro_.value_or(ErroSintaxe{0, p_, "erro de sintaxe"});
        // Kept before posicionar replaces the byte offset with a real column, because the skip
        // below needs the offset.
        const std::size_t onde = erro.coluna;
        posicionar(erro, onde);
        recurso.erros.push_back(std::move(erro));
        pular_para_proxima_entrada(inicio, onde);
      }
    }
    return recurso;
  }

 private:
  std::string_view f_;
  std::size_t p_ = 0;
  std::optional<ErroSintaxe> erro_;  // coluna holds the byte offset until posicionar
  std::size_t profundidade_ = 0;
  std::size_t contado_ = 0;        // line counting of posicionar
  std::size_t linha_contada_ = 0;
  std::size_t inicio_linha_ = 0;

  // The cast keeps bytes from 0x80 up positive where char is signed; otherwise 0xFF would equal
  // FIM.
  int car(std::size_t i) const { return i < f_.size() ? static_cast<unsigned char>(f_[i]) : FIM; }
  int car() const { return car(p_); }

  // Length of the line end at i (LF or CR LF), 0 when there is none.
  std::size_t fim_de_linha(std::size_t i) const {
    if (car(i) == '\n') return 1;
    if (car(i) == '\r' && car(i + 1) == '\n') return 2;
    return 0;
  }

  std::size_t espacos(std::size_t i) const {
    std::size_t n = 0;
    while (car(i + n) == ' ') ++n;
    return n;
  }

  // Spaces and line ends, as Fluent's "blank".
  std::size_t apos_brancos(std::size_t i) const {
    while (true) {
      if (car(i) == ' ') { ++i; continue; }
      if (const auto n = fim_de_linha(i)) { i += n; continue; }
      return i;
    }
  }

  bool falhar(std::string descricao) {
    // The first error wins, so a more general one reported further up cannot cover the precise
    // one. The result is false so that bool methods can return the call directly.
    if (!erro_) erro_ = ErroSintaxe{0, p_, std::move(descricao)};
    return false;
  }

  bool esperar(char c, const char* descricao) {
    if (car() != static_cast<unsigned char>(c)) return falhar(descricao);
    ++p_;
    return true;
  }

  // Line and column of an offset. Errors come in text order, so counting goes
  // on from the previous one instead of from the start each time.
  void posicionar(ErroSintaxe& erro, std::size_t deslocamento) {
    deslocamento = std::min(deslocamento, f_.size());
    // An offset behind the point already counted starts over from the top of the text.
    if (deslocamento < contado_) contado_ = linha_contada_ = inicio_linha_ = 0;
    for (; contado_ < deslocamento; ++contado_) {
      if (f_[contado_] == '\n') {
        ++linha_contada_;
        inicio_linha_ = contado_ + 1;
      }
    }
    erro.linha = linha_contada_ + 1;
    erro.coluna = deslocamento - inicio_linha_ + 1;
  }

  void pular_linhas_em_branco() {
    while (true) {
      const std::size_t q = p_ + espacos(p_);
      if (const auto n = fim_de_linha(q)) {
        p_ = q + n;
      } else {
        // Spaces that close the text are consumed so that executar can stop. Before real content
        // they are left in place, so an indented line reaches entrada and is refused there.
        if (q >= f_.size()) p_ = q;
        return;
      }
    }
  }

  // After an error: on to the next line that can start an entry, looking from
  // the line of the error (an error found past a line end may lie on the
  // first line of the next entry).
  void pular_para_proxima_entrada(std::size_t inicio, std::size_t onde) {
    std::size_t i = std::min(onde, f_.size());
    const auto anterior = f_.rfind('\n', i);
    // Steps back to the line end before the error, so that the error's own line is tried as an
    // entry. In "a = {\nb = 1" the error is found at offset 8, the "=" of the second line; going
    // back to the line end at 5 lets b be read. A line end before `inicio` is not used, since that
    // would read the same broken entry again without end.
    if (anterior != std::string_view::npos && anterior > inicio) i = anterior;
    while (i < f_.size()) {
      const auto nl = f_.find('\n', i);
      if (nl == std::string_view::npos) {
        i = f_.size();
        break;
      }
      i = nl + 1;
      const int c = car(i);
      if (e_letra(c) || c == '-' || c == '#') break;
    }
    p_ = i;
  }

  bool entrada(Recurso& recurso) {
    const int c = car();
    if (c == '#') return comentario();
    if (c == '-' || e_letra(c)) {
      Entrada e;
      if (!mensagem_ou_termo(e)) return false;
      // Added only once it has parsed whole, so a broken entry leaves nothing behind but its
      // error.
      recurso.entradas.push_back(std::move(e));
      return true;
    }
    return falhar("esperava uma mensagem, um termo ou um comentário");
  }

  // Checks the form of a comment and steps over it; its text is not stored.
  bool comentario() {
    std::size_t nivel = 0;
    while (car() == '#') {
      ++nivel;
      ++p_;
    }
    if (nivel > 3) return falhar("comentário com mais de três #");
    if (car() == ' ') {
      while (car() != FIM && !fim_de_linha(p_)) ++p_;
    } else if (car() != FIM && !fim_de_linha(p_)) {
      return falhar("esperava um espaço depois do # do comentário");
    }
    // Adds 0 at the end of the text, so a last line without a line end is accepted.
    p_ += fim_de_linha(p_);
    return true;
  }

  std::optional<std::string> identificador() {
    if (!e_letra(car())) {
      falhar("esperava um identificador");
      return std::nullopt;
    }
    const std::size_t inicio = p_;
    while (e_letra(car()) || e_digito(car()) || car() == '_' || car() == '-') ++p_;
    return std::string(f_.substr(inicio, p_ - inicio));
  }

  bool mensagem_ou_termo(Entrada& e) {
    e.termo = car() == '-';
    if (e.termo) ++p_;
    auto id = identificador();
    if (!id) return false;
    e.id = std::move(*id);
    p_ += espacos(p_);
    if (!esperar('=', "esperava = depois do identificador")) return false;
    e.valor = talvez_padrao();
    // nullopt from talvez_padrao means either no value or a failure; only erro_ tells them apart.
    if (erro_) return false;
    while (true) {
      // A value stops at its line end, so the dot of an attribute is sought past line ends and
      // indentation. When there is none, p_ stays where it was for the end-of-line check below.
      const std::size_t q = apos_brancos(p_);
      if (car(q) != '.' || q == p_) break;
      p_ = q;
      Atributo a;
      if (!atributo(a)) return false;
      e.atributos.push_back(std::move(a));
    }
    // A term must have a value, while a message may live on its attributes alone.
    if (!e.valor) {
      if (e.termo) return falhar("o termo -" + e.id + " não tem valor");
      if (e.atributos.empty()) return falhar("a mensagem " + e.id + " não tem valor nem atributos");
    }
    if (car() != FIM && !fim_de_linha(p_)) return falhar("esperava o fim da linha");
    p_ += fim_de_linha(p_);
    return true;
  }

  bool atributo(Atributo& a) {
    ++p_;  // "."
    auto nome = identificador();
    if (!nome) return false;
    a.nome = std::move(*nome);
    p_ += espacos(p_);
    if (!esperar('=', "esperava = depois do nome do atributo")) return false;
    auto valor = talvez_padrao();
    if (erro_) return false;
    if (!valor) return falhar("o atributo ." + a.nome + " não tem valor");
    a.valor = std::move(*valor);
    return true;
  }

  // Does the line starting at i continue a pattern (indented text, or a placeable)?
  bool continua_padrao(std::size_t i) const {
    const std::size_t n = espacos(i);
    const int c = car(i + n);
    // A placeable continues the pattern even at column 0; other text needs at least one space
    // before it.
    if (c == '{') return true;
    if (n == 0 || c == FIM || fim_de_linha(i + n)) return false;
    // Even when indented, these open or close something around the pattern: the end of a
    // placeable, an attribute, a variant or a default variant.
    return c != '}' && c != '.' && c != '[' && c != '*';
  }

  // Past the blank lines from i (the line end at i included); `linhas` gets one
  // "\n" per line end skipped.
  std::size_t apos_bloco_em_branco(std::size_t i, std::string& linhas) const {
    while (true) {
      const std::size_t q = i + espacos(i);
      if (const auto n = fim_de_linha(q)) {
        linhas += '\n';
        i = q + n;
        continue;
      }
      // Gives the start of the first line that is not blank, with its indentation still ahead, so
      // that the caller can measure it.
      return i;
    }
  }

  // Reads a value that starts on the same line or on a continued line below. p_ moves only if one
  // is found, so with nullopt and no error the caller can still look for attributes from the same
  // place.
  std::optional<Padrao> talvez_padrao() {
    const std::size_t q = p_ + espacos(p_);
    if (car(q) != FIM && !fim_de_linha(q)) {
      p_ = q;
      return padrao(false);
    }
    std::string linhas;
    const std::size_t r = apos_bloco_em_branco(q, linhas);
    // r > q means that at least one line end was crossed.
    if (r > q && continua_padrao(r)) {
      p_ = r;
      return padrao(true);
    }
    return std::nullopt;
  }

  std::optional<Padrao> padrao(bool em_bloco) {
    std::vector<Peca> pecas;
    // Stands for no indentation seen yet; the first continued line replaces it through min.
    std::size_t recuo_comum = std::numeric_limits<std::size_t>::max();
    if (em_bloco) {
      const std::size_t n = espacos(p_);
      p_ += n;
      pecas.push_back({Peca::Tipo::Recuo, std::string(n, ' '), nullptr});
      recuo_comum = n;
    }
    while (car() != FIM) {
      if (fim_de_linha(p_)) {
        std::string linhas;
        const std::size_t q = apos_bloco_em_branco(p_, linhas);
        // Leaves p_ at the line end instead of past it, because mensagem_ou_termo and selecao both
        // test for a line end there.
        if (!continua_padrao(q)) break;
        const std::size_t n = espacos(q);
        // Measured on the line that continues the pattern, so the blank lines between do not lower
        // the common indentation. A line starting with "{" at column 0 brings it to 0.
        recuo_comum = std::min(recuo_comum, n);
        pecas.push_back({Peca::Tipo::Recuo, linhas + std::string(n, ' '), nullptr});
        p_ = q + n;
      } else if (car() == '{') {
        auto e = placeable();
        if (!e) return std::nullopt;
        pecas.push_back({Peca::Tipo::Placeable, {}, std::make_unique<Expressao>(std::move(*e))});
      } else if (car() == '}') {
        falhar("} sem { correspondente");
        return std::nullopt;
      } else {
        const std::size_t inicio = p_;
        while (car() != FIM && car() != '{' && car() != '}' && !fim_de_linha(p_)) ++p_;
        pecas.push_back({Peca::Tipo::Texto, std::string(f_.substr(inicio, p_ - inicio)), nullptr});
      }
    }
    return sem_recuo_comum(std::move(pecas), recuo_comum);
  }

  // Joins the pieces into the final pattern. With lines indented by 4 and 6 spaces holding "one"
  // and "two", the common indentation is 4: the first Recuo becomes empty and is dropped, the
  // second keeps its line end and 2 spaces, and the result is the single text "one\n  two".
  static Padrao sem_recuo_comum(std::vector<Peca> pecas, std::size_t recuo_comum) {
    Padrao padrao;
    for (auto& peca : pecas) {
      if (peca.tipo == Peca::Tipo::Placeable) {
        padrao.push_back({{}, std::move(peca.expressao)});
        continue;
      }
      if (peca.tipo == Peca::Tipo::Recuo) {
        // The spaces come last in the piece, after its line ends, so cutting from the end removes
        // indentation and keeps the line breaks.
        peca.texto.resize(peca.texto.size() - std::min(recuo_comum, peca.texto.size()));
        if (peca.texto.empty()) continue;
      }
      if (!padrao.empty() && !padrao.back().expressao) {
        padrao.back().texto += peca.texto;
      } else {
        padrao.push_back({std::move(peca.texto), nullptr});
      }
    }
    // Only text that closes the pattern is trimmed; spaces before a placeable stay. A final space
    // can therefore be kept by writing it as { " " }.
    if (!padrao.empty() && !padrao.back().expressao) {
      auto& texto = padrao.back().texto;
      const auto ultimo = texto.find_last_not_of(" \n\r");
      texto.resize(ultimo == std::string::npos ? 0 : ultimo + 1);
      if (texto.empty()) padrao.pop_back();
    }
    return padrao;
  }

  // "{" blank? expression blank? "}"
  std::optional<Expressao> placeable() {
    // The count is shared with argumentos, since both recurse through expressao_inline and use the
    // same stack.
    if (++profundidade_ > PROFUNDIDADE_MAX) {
      falhar("placeables aninhados demais");
      return std::nullopt;
    }
    ++p_;  // "{"
    p_ = apos_brancos(p_);
    auto e = expressao_inline();
    if (!e) return std::nullopt;
    p_ = apos_brancos(p_);
    if (car() == '-' && car(p_ + 1) == '>') {
      e = selecao(std::move(*e));
      if (!e) return std::nullopt;
      p_ = apos_brancos(p_);
    } else if (e->tipo == Expressao::Tipo::Termo && e->atributo) {
      // The same expression followed by "->" is valid, which is why the arrow is tested first.
      falhar("atributo de termo só serve como seletor");
      return std::nullopt;
    }
    if (!esperar('}', "esperava } para fechar o placeable")) return std::nullopt;
    --profundidade_;
    return e;
  }

  std::optional<Expressao> selecao(Expressao seletor) {
    if (seletor.tipo == Expressao::Tipo::Mensagem) {
      falhar("uma mensagem não pode ser seletor");
      return std::nullopt;
    }
    if (seletor.tipo == Expressao::Tipo::Termo && !seletor.atributo) {
      falhar("um termo não pode ser seletor, só um atributo dele");
      return std::nullopt;
    }
    // Only an inner placeable can bring a selection here, because expressao_inline gives back its
    // expression without a wrapper. For the same reason the two checks above see through extra
    // braces.
    if (seletor.tipo == Expressao::Tipo::Selecao) {
      falhar("uma seleção não pode ser seletor");
      return std::nullopt;
    }
    p_ += 2;  // "->"
    p_ += espacos(p_);
    Expressao e;
    e.tipo = Expressao::Tipo::Selecao;
    e.seletor = std::make_unique<Expressao>(std::move(seletor));
    std::size_t padroes = 0;
    while (true) {
      // Each variant has to start on a new line, so p_ must stand at a line end after the arrow
      // and after every variant's value.
      if (!fim_de_linha(p_)) break;
      const std::size_t q = apos_brancos(p_);
      if (car(q) != '[' && car(q) != '*') break;
      p_ = q;
      Variante v;
      if (!variante(v)) return std::nullopt;
      padroes += v.padrao ? 1 : 0;
      e.variantes.push_back(std::move(v));
    }
    if (e.variantes.empty()) {
      falhar("esperava as variantes da seleção, cada uma na sua linha");
      return std::nullopt;
    }
    // Exactly one default is required, so that a selector matching no key still has a variant to
    // fall back on.
    if (padroes != 1) {
      falhar(padroes == 0 ? "falta a variante padrão (*)" : "mais de uma variante padrão (*)");
      return std::nullopt;
    }
    // After a variant p_ is at a line end or at the end of the text, and only the first can lead
    // on to the closing brace.
    if (!fim_de_linha(p_)) {
      falhar("esperava o fim da linha depois da variante");
      return std::nullopt;
    }
    return e;
  }

  bool variante(Variante& v) {
    v.padrao = car() == '*';
    if (v.padrao) ++p_;
    if (!esperar('[', "esperava [ da chave da variante")) return false;
    p_ = apos_brancos(p_);
    // A "-" here can only begin a number, since identifiers start with a letter.
    if (e_digito(car()) || car() == '-') {
      auto n = numero();
      if (!n) return false;
      // The key keeps its spelling, so [1.0] is stored as "1.0"; chave_numerica tells it from a
      // name.
      v.chave = std::move(n->valor);
      v.chave_numerica = true;
    } else {
      auto id = identificador();
      if (!id) return false;
      v.chave = std::move(*id);
    }
    p_ = apos_brancos(p_);
    if (!esperar(']', "esperava ] da chave da variante")) return false;
    auto valor = talvez_padrao();
    if (erro_) return false;
    if (!valor) return falhar("a variante [" + v.chave + "] não tem valor");
    v.valor = std::move(*valor);
    return true;
  }

  std::optional<Expressao> expressao_inline() {
    const int c = car();
    if (c == '"') return texto_literal();
    // Has to come before the term branch, which also starts with "-": -1 is a number, -marca a
    // term.
    if (e_digito(c) || (c == '-' && e_digito(car(p_ + 1)))) return numero();
    if (c == '{') return placeable();
    if (c == '$') {
      ++p_;
      auto id = identificador();
      if (!id) return std::nullopt;
      Expressao e;
      e.tipo = Expressao::Tipo::Variavel;
      e.valor = std::move(*id);
      return e;
    }
    if (c == '-') {
      ++p_;
      auto id = identificador();
      if (!id) return std::nullopt;
      Expressao e;
      e.tipo = Expressao::Tipo::Termo;
      e.valor = std::move(*id);
      if (!talvez_atributo(e)) return std::nullopt;
      // Looks for "(" past blanks but moves p_ only if it is there.
      if (car(apos_brancos(p_)) == '(') {
        p_ = apos_brancos(p_);
        if (!argumentos(e)) return std::nullopt;
      }
      return e;
    }
    if (e_letra(c)) {
      auto id = identificador();
      if (!id) return std::nullopt;
      Expressao e;
      e.valor = std::move(*id);
      // A parenthesis after the name makes it a function call, and only then do the stricter
      // naming rules apply; otherwise it refers to a message.
      if (car(apos_brancos(p_)) == '(') {
        if (!nome_de_funcao(e.valor)) {
          falhar("nome de função inválido: " + e.valor);
          return std::nullopt;
        }
        e.tipo = Expressao::Tipo::Funcao;
        p_ = apos_brancos(p_);
        if (!argumentos(e)) return std::nullopt;
        return e;
      }
      e.tipo = Expressao::Tipo::Mensagem;
      if (!talvez_atributo(e)) return std::nullopt;
      return e;
    }
    falhar("esperava uma expressão");
    return std::nullopt;
  }

  // NUMBER and DATE_2 pass, Number does not: the first character must be a capital, the rest
  // capitals, digits, "_" or "-".
  static bool nome_de_funcao(std::string_view nome) {
    if (nome.empty() || !(nome[0] >= 'A' && nome[0] <= 'Z')) return false;
    return std::all_of(nome.begin(), nome.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || e_digito(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
  }

  bool talvez_atributo(Expressao& e) {
    // Having no attribute is a success; false means a dot without a name after it.
    if (car() != '.') return true;
    ++p_;
    auto nome = identificador();
    if (!nome) return false;
    e.atributo = std::move(*nome);
    return true;
  }

  // "(" arguments ")": positional ones first, then named ones with literal values.
  bool argumentos(Expressao& e) {
    if (++profundidade_ > PROFUNDIDADE_MAX) return falhar("argumentos aninhados demais");
    ++p_;  // "("
    while (true) {
      p_ = apos_brancos(p_);
      if (car() == ')') break;
      if (!argumento(e)) return false;
      p_ = apos_brancos(p_);
      if (car() == ',') {
        ++p_;
        // Goes back to the test for ")", so a comma after the last argument is accepted.
        continue;
      }
      if (car() != ')') return falhar("esperava , ou ) nos argumentos");
    }
    ++p_;  // ")"
    --profundidade_;
    return true;
  }

  bool argumento(Expressao& e) {
    const std::size_t inicio = p_;
    if (e_letra(car())) {
      auto nome = identificador();
      if (!nome) return false;
      // A name may begin a named argument or a whole expression, and only the colon decides.
      // Without one, p_ returns to the start and expressao_inline reads the name again.
      if (car(apos_brancos(p_)) == ':') return argumento_nomeado(e, std::move(*nome));
      p_ = inicio;
    }
    if (!e.nomeados.empty()) return falhar("argumento posicional depois de um nomeado");
    auto valor = expressao_inline();
    if (!valor) return false;
    e.posicionais.push_back(std::move(*valor));
    return true;
  }

  bool argumento_nomeado(Expressao& e, std::string nome) {
    // The inner call finds the colon, + 1 steps over it, and the outer call skips the blanks
    // before the value.
    p_ = apos_brancos(apos_brancos(p_) + 1);
    std::optional<Expressao> valor;
    if (car() == '"') {
      valor = texto_literal();
    } else if (e_digito(car()) || car() == '-') {
      valor = numero();
    } else {
      return falhar("argumento nomeado só aceita texto ou número literal");
    }
    if (!valor) return false;
    const bool repetido = std::any_of(e.nomeados.begin(), e.nomeados.end(),
                                      [&](const ArgumentoNomeado& a) { return a.nome == nome; });
    if (repetido) return falhar("argumento nomeado repetido: " + nome);
    const bool numero = valor->tipo == Expressao::Tipo::Numero;
    // Only the literal's text is stored, with a flag that keeps 1 and "1" apart.
    e.nomeados.push_back({std::move(nome), std::move(valor->valor), numero});
    return true;
  }

  std::optional<Expressao> numero() {
    const std::size_t inicio = p_;
    if (car() == '-') ++p_;
    if (!e_digito(car())) {
      falhar("esperava um número");
      return std::nullopt;
    }
    while (e_digito(car())) ++p_;
    if (car() == '.') {
      ++p_;
      if (!e_digito(car())) {
        falhar("esperava dígitos depois do ponto decimal");
        return std::nullopt;
      }
      while (e_digito(car())) ++p_;
    }
    Expressao e;
    e.tipo = Expressao::Tipo::Numero;
    // Kept as written and not converted, so 1.50 keeps both decimals. Digits are required on both
    // sides of the point: .5 and 1. are refused.
    e.valor = std::string(f_.substr(inicio, p_ - inicio));
    return e;
  }

  std::optional<Expressao> texto_literal() {
    ++p_;  // opening quote
    Expressao e;
    e.tipo = Expressao::Tipo::Texto;
    while (true) {
      const int c = car();
      // A literal has to close on the line where it opens, so a forgotten quote cannot swallow the
      // following entries.
      if (c == FIM || fim_de_linha(p_)) {
        falhar("texto literal sem as aspas do fim");
        return std::nullopt;
      }
      ++p_;
      if (c == '"') break;
      if (c != '\\') {
        // Braces have no meaning in here, which lets a pattern show one by writing { "{" }.
        e.valor += static_cast<char>(c);
        continue;
      }
      const int escape = car();
      // After a backslash that ends the text this puts p_ one past the end. car checks its range
      // and both posicionar and the skip clamp the offset, so the last branch just reports the
      // error.
      ++p_;
      if (escape == '\\' || escape == '"') {
        e.valor += static_cast<char>(escape);
      } else if (escape == 'u' || escape == 'U') {
        const std::size_t digitos = escape == 'u' ? 4 : 6;
        std::uint32_t cp = 0;
        for (std::size_t i = 0; i < digitos; ++i) {
          const int h = car();
          if (!e_hex(h)) {
            falhar("escape \\" + std::string(1, static_cast<char>(escape)) + " precisa de " +
                   std::to_string(digitos) + " dígitos hexadecimais");
            return std::nullopt;
          }
          cp = cp * 16 + static_cast<std::uint32_t>(e_digito(h) ? h - '0' : (h | 0x20) - 'a' + 10);
          ++p_;
        }
        acrescentar_utf8(e.valor, cp);
      } else {
        falhar("escape desconhecido no texto literal");
        return std::nullopt;
      }
    }
    return e;
  }
};

}  // namespace

// Errors do not stop the reading: the result holds the entries that parsed beside the errors of
// those that did not, so callers have to look at both.
Recurso analisar(std::string_view fonte) { return Analisador(fonte).executar(); }

// Puts everything on one line, such as "2:1: first; 5:3: second", with line before column. No
// errors give an empty text.
std::string descrever(const std::vector<ErroSintaxe>& erros) {
  std::string texto;
  for (const auto& e : erros) {
    if (!texto.empty()) texto += "; ";
    texto += std::to_string(e.linha) + ":" + std::to_string(e.coluna) + ": " + e.descricao;
  }
  return texto;
}

}  // namespace nucleo::fluent
