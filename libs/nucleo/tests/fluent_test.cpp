/*
 * Exercises the reader and formatter of Fluent texts, the syntax of the program's message
 * catalogues. A text goes through analisar, which gives entries and positioned errors, then into a
 * Pacote tied to one locale, which finds messages by id and formats their patterns with the
 * caller's arguments. Most formatting tests take that path through pacote_de and formatar; the
 * parser tests look at the entries directly. A recurring rule is that faults are reported and
 * worked around: a bad entry does not cost the next one, and a bad reference still gives text.
 */
#include "nucleo/fluent.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "idioma/catalogos.hpp"

namespace {

using namespace nucleo::fluent;

// A bundle of one text in a language, isolation off unless asked.
Pacote pacote_de(std::string_view fonte, std::string_view idioma = "pt-BR", bool isolar = false) {
  // The tag must be a valid one, since the locale is used without a check. A source with syntax
  // errors or repeated ids fails the calling test.
  auto localidade = analisar_localidade(idioma);
  Pacote pacote(*localidade.localidade);
  pacote.usar_isolamento(isolar);
  auto recurso = analisar(fonte);
  // Has to come before the resource is moved into the bundle.
  EXPECT_TRUE(recurso.erros.empty()) << descrever(recurso.erros);
  EXPECT_TRUE(pacote.adicionar(std::move(recurso)).empty());
  return pacote;
}

std::string formatar(const Pacote& pacote, std::string_view id, const Argumentos& args = {},
                     std::vector<std::string>* erros_saida = nullptr) {
  std::vector<std::string> erros;
  const auto* m = pacote.mensagem(id);
  // An unknown id and a message that has only attributes give the same marker, so neither can pass
  // for an empty text.
  if (!m || !m->valor) return "<sem mensagem>";
  auto texto = pacote.formatar(*m->valor, args, erros);
  // Replaces the caller's list instead of adding to it, so a reused vector holds the errors of the
  // last call alone. It is left untouched when there is no message to format.
  if (erros_saida) *erros_saida = erros;
  return texto;
}

TEST(FluentAnalise, EntradasComentariosEAtributos) {
  const auto r = analisar(
      "### recurso\n"
      "## grupo\n"
      "# da mensagem\n"
      "ola = Olá, { $nome }!\n"
      "\n"
      "-marca = Quorix\n"
      "    .genero = masculino\n"
      "so-atributos =\n"
      "    .titulo = Título\n");
  ASSERT_TRUE(r.erros.empty()) << descrever(r.erros);
  // The three kinds of comment produce no entries of their own.
  ASSERT_EQ(r.entradas.size(), 3u);
  EXPECT_EQ(r.entradas[0].id, "ola");
  EXPECT_FALSE(r.entradas[0].termo);
  // A term's id is kept without its dash; the termo flag tells it from a message of the same name.
  EXPECT_EQ(r.entradas[1].id, "marca");
  EXPECT_TRUE(r.entradas[1].termo);
  ASSERT_EQ(r.entradas[1].atributos.size(), 1u);
  EXPECT_EQ(r.entradas[1].atributos[0].nome, "genero");
  // A message may lack a value if it has attributes. A term may not, as the fault cases below
  // show.
  EXPECT_FALSE(r.entradas[2].valor.has_value());
  EXPECT_EQ(r.entradas[2].atributos.size(), 1u);
}

// Each text holds one fault; the entry after it must still be read.
TEST(FluentAnalise, ErrosDeSintaxeSaoRelatadosEAEntradaSeguinteSobrevive) {
  struct Caso {
    const char* fonte;
    std::size_t linha;  // where the fault shows: some only at the end of their construct
  };
  const Caso casos[] = {
      {"a = { $x\nb = ok\n", 2},                        // placeable not closed: seen on the next line
      {"a = texto }\nb = ok\n", 1},                     // stray closing brace
      {"a =\nb = ok\n", 1},                             // message with neither value nor attributes
      {"-t =\n    .x = y\nb = ok\n", 2},                // term without value
      {"a = { \"sem fim }\nb = ok\n", 1},               // string literal not closed
      {"a = { \"\\q\" }\nb = ok\n", 1},                 // unknown escape
      {"a = { 1. }\nb = ok\n", 1},                      // number without fraction digits
      {"#sem espaço\nb = ok\n", 1},                     // comment needs a space after #
      {"x = 1\n9a = b\nb = ok\n", 2},                   // id must start with a letter
      {"a = { $n ->\n   [one] um\n}\nb = ok\n", 2},     // select without default
      {"a = { $n ->\n  *[one] um\n  *[other] v\n}\nb = ok\n", 3},  // two defaults
      {"a = { $n -> *[other] v }\nb = ok\n", 1},        // variants must be on their own lines
      {"a = { outra ->\n  *[x] y\n}\nb = ok\n", 1},     // message reference as selector
      {"a = { -t ->\n  *[x] y\n}\nb = ok\n", 1},        // term value as selector
      {"a = { -t.attr }\nb = ok\n", 1},                 // term attribute as placeable
      {"a = { f(1) }\nb = ok\n", 1},                    // function names are upper case
      {"a = { F(x: $y) }\nb = ok\n", 1},                // named arguments take literals only
      {"a = { F(x: 1, x: 2) }\nb = ok\n", 1},           // repeated named argument
  };
  for (const auto& caso : casos) {
    const auto r = analisar(caso.fonte);
    // One fault must give exactly one error: what follows it inside the same entry is skipped, not
    // reported again.
    ASSERT_EQ(r.erros.size(), 1u) << caso.fonte;
    EXPECT_EQ(r.erros[0].linha, caso.linha) << caso.fonte << descrever(r.erros);
    ASSERT_FALSE(r.entradas.empty()) << caso.fonte;
    // The last entry is checked, not the first, because some texts hold a good entry before the
    // broken one.
    EXPECT_EQ(r.entradas.back().id, "b") << caso.fonte;
  }
}

TEST(FluentAnalise, AninhamentoSemFimEhErroENaoEstouraAPilha) {
  // Deep enough to exhaust the stack if each brace cost a level of recursion, so nesting has to
  // stop at a limit and count as one syntax error.
  const std::string fundo(100000, '{');
  const auto r = analisar("a = " + fundo + "\nb = ok\n");
  ASSERT_EQ(r.erros.size(), 1u);
  ASSERT_EQ(r.entradas.size(), 1u);
  EXPECT_EQ(r.entradas[0].id, "b");
}

TEST(FluentAnalise, MuitoLixoEUmErroPorEntradaComPosicaoCerta) {
  std::string fonte;
  // The leading space keeps these lines from starting an entry, so recovery runs past them all as
  // one stretch.
  for (int i = 0; i < 20000; ++i) fonte += " lixo }\n";
  fonte += "b = ok\n";
  const auto r = analisar(fonte);
  EXPECT_EQ(r.erros.size(), 1u);  // one run of junk: recovery skips to the next entry start
  EXPECT_EQ(r.erros[0].linha, 1u);
  ASSERT_EQ(r.entradas.size(), 1u);
  std::string muitas;
  // Here each line does start an entry, so each gives its own error.
  for (int i = 0; i < 20000; ++i) muitas.append("a").append(std::to_string(i)).append(" = }\n");
  const auto varias = analisar(muitas);
  ASSERT_EQ(varias.erros.size(), 20000u);
  EXPECT_EQ(varias.erros.back().linha, 20000u);
  // Columns count from 1. "a19999 = " is nine characters long, so the stray brace is at column 10.
  EXPECT_EQ(varias.erros.back().coluna, std::string("a19999 = ").size() + 1);
}

TEST(FluentAnalise, TextoArbitrarioNaoQuebraOLeitor) {
  // Every prefix of a rich text, so each construct is cut at every byte.
  const std::string fonte =
      "a = x { $n ->\n  [one] um { -t(caso: \"g\") }\n *[other] { NUMBER(1.5, y: -2) } \"\\u00e9\"\n}\n"
      "-t = { $caso ->\n  *[g] Ge\n}\n    .attr = z\n";
  for (std::size_t n = 0; n <= fonte.size(); ++n) {
    const auto prefixo = fonte.substr(0, n);
    const auto r = analisar(prefixo);
    // One more than the number of newlines, because an error at the very end of a text closed by a
    // newline falls on the line after it.
    const auto linhas = static_cast<std::size_t>(std::count(prefixo.begin(), prefixo.end(), '\n')) + 1;
    for (const auto& erro : r.erros) {
      EXPECT_GE(erro.linha, 1u) << n;
      EXPECT_LE(erro.linha, linhas) << n;
    }
    for (const auto& entrada : r.entradas) EXPECT_FALSE(entrada.id.empty()) << n;
  }
  // The whole text is correct, so errors in the loop come from the cut and not from the source.
  const auto inteiro = analisar(fonte);
  EXPECT_TRUE(inteiro.erros.empty()) << descrever(inteiro.erros);
  EXPECT_EQ(inteiro.entradas.size(), 2u);
}

// The real catalogue with bytes overwritten by the special characters of the
// syntax: every damaged copy parses, and every message of it formats.
TEST(FluentAnalise, CatalogoEstragadoNuncaQuebraLeituraNemFormatacao) {
  // Copied into a string because each round damages its own copy.
  const std::string original(nucleo::idioma_interno::catalogos_embutidos()[0].correio);
  const std::string especiais = "{}[]*.-$\"\\\n #=->(),:";
  const auto entradas_originais = analisar(original).entradas.size();
  // The fixed seed repeats the same damage in each run. Taking remainders of the raw numbers keeps
  // it equal across standard libraries, whose distributions may differ.
  std::mt19937 sorteio(20261217);
  for (int rodada = 0; rodada < 300; ++rodada) {
    std::string texto = original;
    for (int i = 0; i < 4; ++i) {
      texto[sorteio() % texto.size()] = especiais[sorteio() % especiais.size()];
    }
    Pacote pacote(*analisar_localidade("pt-BR").localidade);
    auto recurso = analisar(texto);
    // Recovery resumes at the next entry: four spoilt bytes cost a few
    // entries around them, never the rest of the catalogue.
    EXPECT_GE(recurso.entradas.size() + 12, entradas_originais) << rodada;
    // The list of repeated ids is ignored: damage can turn one id into another that already
    // exists.
    pacote.adicionar(std::move(recurso));
    // The text is parsed again because the first result was moved into the bundle.
    for (const auto& e : analisar(texto).entradas) {
      std::vector<std::string> erros;
      // Neither text nor errors are compared; formatting just has to return. Damage may leave an
      // entry without a value or make it a term, and those are passed over.
      if (const auto* m = pacote.mensagem(e.id); m && m->valor) pacote.formatar(*m->valor, {{"n", "1"}}, erros);
    }
  }
}

TEST(FluentPadrao, LinhasContinuadasPerdemORecuoComum) {
  const auto p = pacote_de(
      "bloco =\n"
      "    primeira\n"
      "      recuada\n"
      "\n"
      "    depois do branco\n"
      "em-linha = começo\n"
      "    continua   \n"
      "crlf = um\r\n  dois\r\n"
      "literal = { \"{\" } e { \"\\u00e9\\U01F600\" } e {\"\\\\\"}\n"
      "numero = { 42 } { -1.50 }\n");
  // The lines are indented by 4, 6 and 4 spaces. The common 4 are removed, which leaves 2 before
  // "recuada", and the empty line does not count towards the minimum.
  EXPECT_EQ(formatar(p, "bloco"), "primeira\n  recuada\n\ndepois do branco");
  // Text on the same line as the equals sign has no indent to compare, and blanks at the end of
  // the pattern are dropped.
  EXPECT_EQ(formatar(p, "em-linha"), "começo\ncontinua");
  // A CRLF pair inside a pattern becomes a single newline.
  EXPECT_EQ(formatar(p, "crlf"), "um\ndois");
  EXPECT_EQ(formatar(p, "literal"), "{ e \u00e9\U0001F600 e \\");
  // Number literals keep their digits as written, including the final zero.
  EXPECT_EQ(formatar(p, "numero"), "42 -1.50");
}

TEST(FluentFormatacao, ReferenciasATermosEMensagens) {
  const auto p = pacote_de(
      "-marca = Quorix\n"
      "    .curto = QX\n"
      "-com-caso = { $caso ->\n"
      "    [gen] do Quorix\n"
      "   *[nom] o Quorix\n"
      "}\n"
      "titulo = { -marca } Mail Repair\n"
      "    .dica = Ajuda de { -marca }\n"
      "usa-atributo = { titulo.dica } e { titulo }\n"
      "termo-com-argumento = Janela { -com-caso(caso: \"gen\") }\n"
      "termo-sem-argumento = { -com-caso }\n"
      "termo-nao-ve-variavel = { -com-caso }\n"
      "ausentes = { nada } { -nada } { titulo.nada } { $nada }\n"
      "ciclo-a = A { ciclo-b }\n"
      "ciclo-b = B { ciclo-a }\n"
      "funcao = { NUMBER(1) }\n"
      "pelo-atributo = { -marca.curto ->\n"
      "    [QX] curto\n"
      "   *[outro] longo\n"
      "}\n");
  EXPECT_EQ(formatar(p, "titulo"), "Quorix Mail Repair");
  EXPECT_EQ(formatar(p, "usa-atributo"), "Ajuda de Quorix e Quorix Mail Repair");
  EXPECT_EQ(formatar(p, "termo-com-argumento"), "Janela do Quorix");
  // Without the argument $caso is missing inside the term, so the default variant is taken.
  EXPECT_EQ(formatar(p, "termo-sem-argumento"), "o Quorix");
  // A term's attribute may choose a variant but may not be shown directly, which is one of the
  // syntax faults above.
  EXPECT_EQ(formatar(p, "pelo-atributo"), "curto");
  // The caller's variables do not leak into a term.
  EXPECT_EQ(formatar(p, "termo-nao-ve-variavel", {{"caso", "gen"}}), "o Quorix");
  EXPECT_EQ(p.mensagem("marca"), nullptr);  // a term is not a message

  std::vector<std::string> erros;
  // A reference that leads nowhere is written in braces under its own name, so the gap can be seen
  // in the text, and each of the four adds an error.
  EXPECT_EQ(formatar(p, "ausentes", {}, &erros), "{nada} {-nada} {titulo.nada} {$nada}");
  EXPECT_EQ(erros.size(), 4u);
  // ciclo-a opens ciclo-b, which refers back to a message still being formatted. The cycle is cut
  // there, keeping the text gathered so far.
  EXPECT_EQ(formatar(p, "ciclo-a", {}, &erros), "A B {???}");
  // Function calls are accepted by the parser but not carried out; the name is shown in place of a
  // result.
  EXPECT_EQ(formatar(p, "funcao", {}, &erros), "{NUMBER()}");
}

TEST(FluentFormatacao, ReferenciasQueSeMultiplicamTemLimite) {
  std::string fonte = "m0 = x\n";
  // Each message shows the previous one twice, so m30 would grow to 2^30 letters, over a thousand
  // million, from a source of 31 lines.
  for (int i = 1; i <= 30; ++i) {
    const auto a = std::string("m").append(std::to_string(i - 1));
    fonte.append("m").append(std::to_string(i)).append(" = { ").append(a).append(" }{ ").append(a).append(" }\n");
  }
  const auto p = pacote_de(fonte);
  std::vector<std::string> erros;
  const auto texto = formatar(p, "m30", {}, &erros);
  // Formatting stops early with a short text and says so in the errors.
  EXPECT_LT(texto.size(), 1000u);
  EXPECT_FALSE(erros.empty());
}

TEST(FluentFormatacao, IsolamentoSoQuandoLigado) {
  const char* fonte = "m = Erro: { $e }\nso = { $e }\n";
  EXPECT_EQ(formatar(pacote_de(fonte, "pt-BR", false), "m", {{"e", "x"}}), "Erro: x");
  // U+2068 and U+2069 wrap the inserted value so that its writing direction does not disturb the
  // text around it.
  EXPECT_EQ(formatar(pacote_de(fonte, "pt-BR", true), "m", {{"e", "x"}}), "Erro: \u2068x\u2069");
  // A pattern made of a single placeable is not wrapped, as there is no text around it to protect.
  EXPECT_EQ(formatar(pacote_de(fonte, "pt-BR", true), "so", {{"e", "x"}}), "x");
}

TEST(FluentFormatacao, SelecaoPorPluralTextoENumeroExato) {
  // The exact key [0] comes before the plural categories: in Portuguese zero also belongs to
  // [one], yet "nenhum" must win. Keys compare by value, so 0.0 matches [0] as well.
  const char* fonte =
      "itens = { $n ->\n"
      "    [0] nenhum\n"
      "    [zero] categoria zero\n"
      "    [one] um\n"
      "    [two] dois\n"
      "    [few] poucos\n"
      "    [many] muitos\n"
      "   *[other] outros\n"
      "}\n"
      "tipo = { $t ->\n"
      "    [pst] arquivo PST\n"
      "   *[outro] outro arquivo\n"
      "}\n"
      "literal = { 1 ->\n"
      "    [one] um\n"
      "   *[other] outros\n"
      "}\n";
  struct Caso {
    const char* idioma;
    // Kept as text because the written digits matter: in English "1" is singular and "1.0" is not,
    // while Spanish treats both as one.
    const char* n;
    const char* esperado;
  };
  // Arabic goes by the last two digits of whole numbers: 103 and 110 end in 03 and 10 and are few,
  // 11 and 99 are many, and 100 falls to other. A text that is no number takes the default
  // variant. A separator counts as grouping only before groups of exactly three digits, so in
  // pt-BR "1.000" is a thousand, while "1.00" and "1.0000" are the decimal 1 and therefore
  // singular. The sign is ignored, which makes -1 singular.
  const Caso casos[] = {
      {"pt-BR", "0", "nenhum"},    {"pt-BR", "0.0", "nenhum"},    {"pt-BR", "1", "um"},
      {"pt-BR", "1.5", "um"},      {"pt-BR", "2", "outros"},      {"pt-BR", "1000000", "muitos"},
      {"pt-PT", "1", "um"},        {"pt-PT", "1.5", "outros"},    {"pt-PT", "0.5", "outros"},
      {"en", "1", "um"},           {"en", "1.0", "outros"},       {"en", "2", "outros"},
      {"de", "1", "um"},           {"es", "1.0", "um"},           {"es", "2000000", "muitos"},
      {"fr", "0.5", "um"},         {"fr", "2", "outros"},         {"it", "1", "um"},
      {"it", "1000000", "muitos"}, {"ja", "1", "outros"},         {"ar", "1", "um"},
      {"ar", "2", "dois"},         {"ar", "3", "poucos"},         {"ar", "110", "poucos"},
      {"ar", "103", "poucos"},     {"ar", "11", "muitos"},        {"ar", "99.0", "muitos"},
      {"ar", "2.5", "outros"},     {"ar", "100", "outros"},     {"pt-BR", "abc", "outros"},
      // Counts come grouped by the language: read as the whole number.
      {"pt-BR", "1.000", "outros"}, {"pt-BR", "1.000.000", "muitos"}, {"es", "1.000", "outros"},
      {"en", "1,000", "outros"},   {"fr", "1\u202F000", "outros"}, {"ar", "1,003", "poucos"},
      {"pt-BR", "1.00", "um"},     {"pt-BR", "1.0000", "um"},     {"pt-BR", "1.000,5", "outros"},
      {"en", "-1", "um"},          {"pt-BR", "123456789012345678901234567890", "outros"},
  };
  for (const auto& c : casos) {
    // A bundle is built for each case because its plural rule comes from the locale given at
    // construction.
    EXPECT_EQ(formatar(pacote_de(fonte, c.idioma), "itens", {{"n", c.n}}), c.esperado) << c.idioma << " " << c.n;
  }
  const auto p = pacote_de(fonte);
  // A selector that is text is compared with the variant's name, and without a match the starred
  // variant is used.
  EXPECT_EQ(formatar(p, "tipo", {{"t", "pst"}}), "arquivo PST");
  EXPECT_EQ(formatar(p, "tipo", {{"t", "mbox"}}), "outro arquivo");
  // A number written in the source goes through the plural rules just like an argument.
  EXPECT_EQ(formatar(p, "literal"), "um");
  std::vector<std::string> erros;
  EXPECT_EQ(formatar(p, "itens", {}, &erros), "outros");  // missing selector: the default variant
  EXPECT_EQ(erros.size(), 1u);
}

TEST(FluentPacote, IdRepetidoGuardaOPrimeiroERelata) {
  Pacote pacote(*analisar_localidade("en").localidade);
  EXPECT_TRUE(pacote.adicionar(analisar("a = primeiro\n-t = termo\n")).empty());
  const auto repetidos = pacote.adicionar(analisar("a = segundo\n-t = outro\nt = mensagem t\n"));
  // Rejected ids come back in source order, terms with their dash. The message "t" is not among
  // them although a term "-t" exists.
  EXPECT_EQ(repetidos, (std::vector<std::string>{"a", "-t"}));
  EXPECT_EQ(formatar(pacote, "a"), "primeiro");
  EXPECT_EQ(formatar(pacote, "t"), "mensagem t");  // messages and terms have separate names
  // Repetition inside one text is treated like repetition between texts: the second "b" is the one
  // reported.
  const auto mesmo_texto = pacote.adicionar(analisar("b = 1\nb = 2\n"));
  EXPECT_EQ(mesmo_texto, (std::vector<std::string>{"b"}));
}

TEST(FluentLocalidade, IdentificadoresBcp47) {
  // Covers script, region and variant subtags, a numeric region and an underscore as separator.
  for (const char* valido : {"pt-BR", "pt-PT", "en", "ar", "ja", "de-CH-1901", "zh-Hant-TW", "es-419", "pt_PT"}) {
    EXPECT_TRUE(analisar_localidade(valido).localidade) << valido;
  }
  // Empty subtags, a lone "x" and languages that are too short, too long or numeric are refused.
  // "1901" above and "BRA1" have the same length, but a four-character variant must begin with a
  // digit.
  for (const char* invalido : {"", "p", "pt-", "pt-BR-x", "pt--BR", "toolonglang", "12", "pt-BRA1"}) {
    const auto r = analisar_localidade(invalido);
    EXPECT_FALSE(r.localidade) << invalido;
    // A refusal has to bring a reason along with the missing locale.
    EXPECT_FALSE(r.erro.empty()) << invalido;
  }
  // The region decides the rule here: 1.5 is plural in pt-PT and singular in pt-BR, as the
  // selection cases show.
  EXPECT_EQ(analisar_localidade("pt-PT").localidade->regra, RegraPlural::PortuguesEuropeu);
  EXPECT_EQ(analisar_localidade("pt-BR").localidade->regra, RegraPlural::Portugues);
  // Chinese has a single category, so every count takes [other].
  EXPECT_EQ(analisar_localidade("zh").localidade->regra, RegraPlural::SoOutros);
}

}  // namespace
