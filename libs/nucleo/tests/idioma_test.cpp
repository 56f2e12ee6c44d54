/*
 * Checks translation, language tag normalisation, size formatting and the catalogues built into
 * the program. A phrase is asked for either in a named language or in the current one, a setting
 * that outlives the call, so tests that change it hold an IdiomaTemporario to put the earlier
 * value back. The catalogue tests parse the embedded texts directly and hold each language to the
 * ids and variables of the first one. The last test counts how often the phrases are built and
 * therefore needs a process in which nothing has been translated yet.
 */
#include "nucleo/idioma.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "idioma/frases.hpp"

namespace {

using nucleo::traduzir;
using nucleo::traduzir_em;

// Restores the current language after a test that changes it.
struct IdiomaTemporario {
  // Member initialisers run before the constructor body, so this captures the old language before
  // the body replaces it.
  std::string antes = nucleo::idioma_atual();
  explicit IdiomaTemporario(std::string_view codigo) { nucleo::definir_idioma_atual(codigo); }
  ~IdiomaTemporario() { nucleo::definir_idioma_atual(antes); }
};

TEST(Traducao, ReferenciaEmPortuguesDoBrasil) {
  EXPECT_EQ(traduzir_em("pt-BR", "correio-erro-nenhuma-aberta"), "Nenhuma caixa aberta.");
  EXPECT_EQ(traduzir_em("pt-BR", "correio-tipo-pst-ansi"), "PST antigo (ANSI, Outlook 97\u20132002)");
  EXPECT_EQ(traduzir_em("pt-BR", "correio-original-aberto", {{"hash", "0123456789ab"}}),
            "Original aberto só para leitura. Impressão digital guardada (SHA-256 0123456789ab\u2026).");
  EXPECT_EQ(traduzir_em("pt-BR", "correio-erro-divisao", {{"texto", "xyz"}, {"ano", "ano"}}),
            "\"xyz\" não é \"ano\" nem um tamanho em GB");
  EXPECT_EQ(traduzir_em("pt-BR", "erro-original-mudou", {{"antes", "aa"}, {"depois", "bb"}}),
            "o original mudou durante o trabalho (SHA-256 aa -> bb)");
}

// Fluent formatters commonly wrap arguments in invisible direction marks. The exact comparison
// fails if one is added, even though the printed text would look the same.
TEST(Traducao, ArgumentoEntraTalComoVeioSemMarcasDeIsolamento) {
  EXPECT_EQ(traduzir_em("pt-BR", "correio-erro-ler", {{"erro", "disco cheio"}}),
            "Não consegui ler o arquivo: disco cheio");
  // A count already formatted by the caller is not parsed or regrouped.
  EXPECT_EQ(traduzir_em("pt-BR", "correio-salvas", {{"n", "18.342"}}), "Mensagens salvas: 18.342.");
}

// The lookup is exact, including case: "en-US" gives Portuguese here, whereas normalizar_idioma
// turns it into "en". Callers holding a system tag have to normalise it first.
TEST(Traducao, IdiomaForaDaTabelaCaiNoPortuguesDoBrasil) {
  for (const char* codigo : {"xx", "", "PT-BR", "en-US"}) {
    EXPECT_EQ(traduzir_em(codigo, "correio-erro-nenhuma-aberta"), "Nenhuma caixa aberta.") << codigo;
  }
}

// Other tests rely on this rule: a result equal to the id means that no phrase was found.
TEST(Traducao, IdDesconhecidoVoltaComoVeio) {
  for (const auto codigo : nucleo::IDIOMAS) {
    EXPECT_EQ(traduzir_em(codigo, "correio-nao-existe"), "correio-nao-existe") << codigo;
  }
  EXPECT_EQ(traduzir(""), "");
}

// The gap shows as {$parte} while the rest of the phrase is still formatted; a missing variable
// neither empties the text nor returns the id.
TEST(Traducao, VariavelFaltandoAindaFormataNoIdiomaPedido) {
  EXPECT_EQ(traduzir_em("pt-BR", "correio-rotulo-parte", {{"base", "caixa"}}), "caixa (parte {$parte})");
}

TEST(Traducao, TraduzirUsaOIdiomaAtual) {
  IdiomaTemporario idioma("pt-BR");
  EXPECT_EQ(traduzir("correio-dividir-ano"), "ano");
}

// White space is trimmed, an underscore counts as a hyphen and ASCII case is ignored; then the
// first subtag decides. For Portuguese only the second subtag is looked at: PT, AO, TL and MZ give
// pt-PT and the others give pt-BR, so "pt-Latn-PT" ends as pt-BR. An empty first subtag, as in
// "-PT", gives pt-BR, while an unknown one, as in "zh-CN" or "eng", gives en.
TEST(NormalizarIdioma, EtiquetasDoSistemaViramUmDosNoveCodigos) {
  struct Caso {
    const char* entrada;
    const char* codigo;
  };
  const Caso casos[] = {
      {"pt_PT", "pt-PT"},     {" PT-br ", "pt-BR"},   {"pt-AO", "pt-PT"},      {"pt-tl", "pt-PT"},
      {"pt-MZ", "pt-PT"},     {"pt", "pt-BR"},        {"pt-Latn-PT", "pt-BR"}, {"pt-PRT", "pt-BR"},
      {"pt-BR", "pt-BR"},     {"en-US", "en"},        {"DE", "de"},            {"es-419", "es"},
      {"fr_CA", "fr"},        {"it-IT", "it"},        {"ja-JP", "ja"},         {"ar-EG", "ar"},
      {"zh-CN", "en"},        {"eng", "en"},          {"x", "en"},             {"", "pt-BR"},
      {"   ", "pt-BR"},       {"-PT", "pt-BR"},       {"_pt", "pt-BR"},        {"\tfr\n", "fr"},
      // Unicode white space (no-break space, ideographic space) is trimmed too.
      {"\u00a0de\u3000", "de"}, {"\u2003", "pt-BR"},
      // Only ASCII letters are lower-cased; anything else is just another subtag.
      {"\u00c9N", "en"},       {"\xff\xfe", "en"},
  };
  // The quotes in the message make blank and padded inputs visible when a case fails.
  for (const auto& c : casos) EXPECT_EQ(nucleo::normalizar_idioma(c.entrada), c.codigo) << '"' << c.entrada << '"';
}

// The setter returns the code it stored, not the one it was given: "fr-CA" becomes "fr", and an
// unknown word becomes "en". Size formatting follows at once, with a comma for French.
TEST(IdiomaAtual, DefinirNormalizaEGuarda) {
  IdiomaTemporario idioma("pt-BR");
  EXPECT_EQ(nucleo::definir_idioma_atual("fr-CA"), "fr");
  EXPECT_EQ(nucleo::idioma_atual(), "fr");
  EXPECT_EQ(nucleo::formatar_tamanho(1536), "1,5 KB");
  EXPECT_EQ(nucleo::definir_idioma_atual("qualquer"), "en");
  EXPECT_EQ(nucleo::idioma_atual(), "en");
}

TEST(FormatarTamanho, UnidadesEArredondamento) {
  IdiomaTemporario idioma("pt-BR");
  struct Caso {
    uint64_t bytes;
    const char* texto;
  };
  // Below 1024 the count is shown whole; from there on it is divided by 1024 per unit and given
  // one decimal. 1792 / 1024 is 1.75, also a tie, and goes up to 1,8 because 8 is even. The last
  // value is 2^64 - 1, which divided by 2^40 rounds to 2^24 = 16777216.
  const Caso casos[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1,0 KB"},
      {1280, "1,2 KB"},  // an exact tie goes to the even digit
      {1536, "1,5 KB"},
      {1792, "1,8 KB"},
      {1048575, "1024,0 KB"},  // the unit is chosen before rounding
      {1048576, "1,0 MB"},
      {1073741824, "1,0 GB"},
      {10737418240, "10,0 GB"},
      {1099511627776, "1,0 TB"},
      {1125899906842624, "1024,0 TB"},  // nothing above TB
      {18446744073709551615u, "16777216,0 TB"},
  };
  for (const auto& c : casos) EXPECT_EQ(nucleo::formatar_tamanho(c.bytes), c.texto) << c.bytes;
}

TEST(FormatarTamanho, PontoOuVirgulaPeloIdioma) {
  for (const auto codigo : nucleo::IDIOMAS) {
    IdiomaTemporario idioma(codigo);
    // Languages added to IDIOMAS are expected to use a comma unless they are listed here.
    const bool ponto = codigo == "en" || codigo == "ja" || codigo == "ar";
    EXPECT_EQ(nucleo::formatar_tamanho(1536), ponto ? "1.5 KB" : "1,5 KB") << codigo;
    // Plain bytes carry neither a decimal mark nor a thousands separator, so the text is the same
    // in each language.
    EXPECT_EQ(nucleo::formatar_tamanho(1000), "1000 B") << codigo;
  }
}

// Thread 0 switches between German and English while three others read. "ano" is also accepted,
// since a reader may run before the first switch. The language can change between a reader's two
// calls, so the phrase and the size are checked apart and not as a matching pair.
TEST(IdiomaAtual, LeiturasEEscritasAoMesmoTempo) {
  IdiomaTemporario idioma("pt-BR");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        if (t == 0) {
          nucleo::definir_idioma_atual(i % 2 ? "en" : "de");
        } else {
          const auto texto = nucleo::traduzir("correio-dividir-ano");
          EXPECT_TRUE(texto == "year" || texto == "Jahr" || texto == "ano") << texto;
          const auto tamanho = nucleo::formatar_tamanho(1536);
          EXPECT_TRUE(tamanho == "1.5 KB" || tamanho == "1,5 KB") << tamanho;
        }
      }
    });
  }
  // The joins come before the guard goes out of scope, so no thread can change the language after
  // it has been restored.
  for (auto& t : threads) t.join();
}

// --- Building the bundles ---------------------------------------------------

using nucleo::idioma_interno::CatalogoEmbutido;
using nucleo::idioma_interno::construir_frases;

// Each case passes a single catalogue, made of a code, a common text and a mail text, with one
// flaw in it. The builder must return no phrases and an error that starts with the given words.
TEST(ConstruirFrases, FalhasDosCatalogosDaoOsTextosFatais) {
  struct Caso {
    CatalogoEmbutido catalogo;
    const char* comeco;
  };
  const Caso casos[] = {
      {{"p", "a = 1\n", "correio-a = 1\n"}, "código de idioma válido: "},
      {{"en", "a = { $x\n", "correio-a = 1\n"}, "erro em locales/en: [comum.ftl:"},
      {{"de", "a = 1\n", "correio-a = }\n"}, "erro em locales/de: [correio.ftl:1:"},
      {{"fr", "a = 1\na = 2\n", "correio-a = 1\n"}, "frases repetidas nos .ftl: [fr a]"},
      {{"fr", "a = 1\n", "a = 2\n"}, "frases repetidas nos .ftl: [fr a]"},  // across the two texts
  };
  for (const auto& c : casos) {
    const auto r = construir_frases(std::span(&c.catalogo, 1));
    EXPECT_FALSE(r.frases);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the parser's own wording after the prefix is left free.
    EXPECT_EQ(r.erro.rfind(c.comeco, 0), 0u) << r.erro;
  }
  // A catalogue of the same shape without a flaw must build, which shows that the cases above fail
  // because of their flaw and not because the texts are so small.
  const CatalogoEmbutido bom{"pt-BR", "a = 1\n", "correio-a = { $n }\n"};
  const auto r = construir_frases(std::span(&bom, 1));
  ASSERT_TRUE(r.frases) << r.erro;
  EXPECT_EQ(r.frases->pacotes.count("pt-BR"), 1u);
}

// Every variable named anywhere in a pattern, selectors and variants included.
void variaveis(const nucleo::fluent::Padrao& padrao, std::set<std::string>& nomes);
// The two overloads call each other: an expression holds patterns in its arguments and variants,
// and a pattern holds expressions. The descent ends at elements without an expression. Names go
// into a set, so a variable used in several variants counts once.
void variaveis(const nucleo::fluent::Expressao& e, std::set<std::string>& nomes) {
  using Tipo = nucleo::fluent::Expressao::Tipo;
  if (e.tipo == Tipo::Variavel) nomes.insert(e.valor);
  for (const auto& p : e.posicionais) variaveis(p, nomes);
  // The selector is an expression itself, so a variable that only picks the variant and is never
  // printed is collected too.
  if (e.seletor) variaveis(*e.seletor, nomes);
  for (const auto& v : e.variantes) variaveis(v.valor, nomes);
}
void variaveis(const nucleo::fluent::Padrao& padrao, std::set<std::string>& nomes) {
  for (const auto& elemento : padrao) {
    if (elemento.expressao) variaveis(*elemento.expressao, nomes);
  }
}

// id -> variables, for one catalogue text.
std::map<std::string, std::set<std::string>> ids_e_variaveis(std::string_view texto) {
  std::map<std::string, std::set<std::string>> ids;
  auto recurso = nucleo::fluent::analisar(texto);
  for (const auto& e : recurso.entradas) {
    // Terms are private building blocks that callers cannot ask for by id, so languages may differ
    // in them.
    if (e.termo) continue;
    // Creates the entry even if the message has no value or no variables; without it such an id
    // would drop out of the comparison between languages.
    auto& nomes = ids[e.id];
    if (e.valor) variaveis(*e.valor, nomes);
  }
  return ids;
}

// The catalogues must come in the order of IDIOMAS, since both are walked with one index. The size
// check has to be an ASSERT, because a longer catalogue list would read past the end of the table.
TEST(CatalogosEmbutidos, OsNoveIdiomasLeemSemErroNaOrdemDaTabela) {
  const auto catalogos = nucleo::idioma_interno::catalogos_embutidos();
  ASSERT_EQ(catalogos.size(), nucleo::IDIOMAS.size());
  for (std::size_t i = 0; i < catalogos.size(); ++i) {
    const auto& c = catalogos[i];
    EXPECT_EQ(c.codigo, nucleo::IDIOMAS[i]);
    for (const auto texto : {c.comum, c.correio}) {
      const auto recurso = nucleo::fluent::analisar(texto);
      EXPECT_TRUE(recurso.erros.empty()) << c.codigo << ": " << nucleo::fluent::descrever(recurso.erros);
    }
  }
  // Parsing each text alone cannot see an id repeated across the common and mail texts of one
  // language; building the whole set can.
  const auto r = construir_frases(catalogos);
  EXPECT_TRUE(r.frases) << r.erro;
}

// The first catalogue is the reference and has to be the default language. A phrase added, dropped
// or given another variable in just one language fails here, even if that phrase is never used by
// another test.
TEST(CatalogosEmbutidos, MesmosIdsEMesmasVariaveisEmTodosOsIdiomas) {
  const auto catalogos = nucleo::idioma_interno::catalogos_embutidos();
  ASSERT_FALSE(catalogos.empty());
  const auto& referencia = catalogos[0];
  ASSERT_EQ(referencia.codigo, nucleo::IDIOMA_PADRAO);
  const auto comum = ids_e_variaveis(referencia.comum);
  const auto correio = ids_e_variaveis(referencia.correio);
  // The common catalogue holds no mail id and the mail catalogue only mail ids.
  for (const auto& [id, _] : comum) EXPECT_NE(id.rfind("correio-", 0), 0u) << id;
  for (const auto& [id, _] : correio) EXPECT_EQ(id.rfind("correio-", 0), 0u) << id;
  for (const auto& c : catalogos) {
    // Map equality covers both the ids and the variables of each id, so a misspelt variable in one
    // translation is caught.
    EXPECT_EQ(ids_e_variaveis(c.comum), comum) << c.codigo;
    EXPECT_EQ(ids_e_variaveis(c.correio), correio) << c.codigo;
    for (const auto& tabela : {comum, correio}) {
      for (const auto& [id, _] : tabela) {
        // An unknown id comes back unchanged, so any other text shows that the phrase reached the
        // built set. It also means that no phrase may read exactly like its own id.
        EXPECT_NE(traduzir_em(c.codigo, id), id) << c.codigo << " " << id;
      }
    }
  }
}

// One row or more for each language other than those covered by the Portuguese reference test
// proves that the code selects its own catalogue. The summary rows also fix how counts choose
// between singular and plural: French keeps the singular for 0, while both forms of Portuguese use
// the plural.
TEST(Traducao, CadaIdiomaUsaOSeuCatalogo) {
  struct Caso {
    const char* idioma;
    const char* id;
    nucleo::Argumentos argumentos;
    const char* texto;
  };
  const Caso casos[] = {
      {"ja", "correio-erro-nenhuma-aberta", {}, "開いているメールボックスはありません。"},
      {"pt-PT", "correio-erro-ler", {{"erro", "E/S"}}, "Não foi possível ler o ficheiro: E/S"},
      {"en", "correio-rotulo-parte", {{"base", "caixa"}, {"parte", "2"}}, "caixa (part 2)"},
      {"es", "correio-dividir-ano", {}, "año"},
      {"fr", "correio-rel-tamanho", {}, "Taille\u00a0:"},
      {"de", "etapa-validacao", {}, "Prüfung"},
      {"it", "correio-salvas", {{"n", "18.342"}}, "Messaggi salvati: 18.342."},
      {"ar", "correio-erro-nenhuma-aberta", {}, "لا يوجد صندوق بريد مفتوح."},
      // A missing variable keeps the requested language.
      {"en", "correio-rotulo-parte", {{"base", "caixa"}}, "caixa (part {$parte})"},
      // Counts inside a sentence take the words of their number: 0 reads in
      // the plural in Brazilian Portuguese though its rule files it under
      // "one", and a count grouped by the language ("1.000") is a thousand.
      {"pt-BR", "correio-pst-resumo", {{"descricao", "PST"}, {"tamanho", "1 KB"}, {"pastas", "1"}, {"mensagens", "0"}},
       "PST, 1 KB: 1 pasta e 0 mensagens."},
      {"pt-BR", "correio-pst-resumo", {{"descricao", "PST"}, {"tamanho", "1 KB"}, {"pastas", "1.000"}, {"mensagens", "1"}},
       "PST, 1 KB: 1.000 pastas e 1 mensagem."},
      {"pt-PT", "correio-mbox-resumo", {{"tamanho", "1 KB"}, {"mensagens", "0"}, {"inteiras", "1"}},
       "Caixa MBOX, 1 KB: 0 mensagens (1 inteira)."},
      {"en", "correio-mbox-resumo", {{"tamanho", "1 KB"}, {"mensagens", "1"}, {"inteiras", "1"}},
       "MBOX mailbox, 1 KB: 1 message (1 whole)."},
      {"en", "correio-pst-resumo", {{"descricao", "PST"}, {"tamanho", "1 KB"}, {"pastas", "1,001"}, {"mensagens", "2"}},
       "PST, 1 KB: 1,001 folders and 2 messages."},
      {"fr", "correio-mbox-resumo", {{"tamanho", "1 Ko"}, {"mensagens", "0"}, {"inteiras", "0"}},
       "Boîte MBOX, 1 Ko : 0 message (0 complet)."},
      {"de", "correio-pst-resumo", {{"descricao", "PST"}, {"tamanho", "1 KB"}, {"pastas", "1"}, {"mensagens", "1"}},
       "PST, 1 KB: 1 Ordner und 1 Nachricht."},
  };
  for (const auto& c : casos) EXPECT_EQ(traduzir_em(c.idioma, c.id, c.argumentos), c.texto) << c.idioma << " " << c.id;
  // The rows above name their language; this last step goes through the current one, where "de-AT"
  // is stored as "de".
  IdiomaTemporario idioma("de-AT");
  EXPECT_EQ(traduzir("correio-dividir-ano"), "Jahr");
}

// In a fresh process (the threadsafe death-test style re-runs the program for
// this test alone), threads that translate at once cause exactly one build.
TEST(FrasesDeUmaVez, PrimeiroUsoConcorrenteConstroiUmaSoVez) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells the outcome: 2 if phrases had already been built before the threads
  // started, 1 if a translation failed or the build count is not 1, and 0 if all went well.
  EXPECT_EXIT(
      {
        if (nucleo::idioma_interno::construcoes_de_frases() != 0) std::exit(2);
        std::vector<std::thread> threads;
        std::atomic<bool> certo{true};
        for (const auto codigo : nucleo::IDIOMAS) {
          // The code is copied because the loop variable changes while the thread runs. The flag
          // can be shared by reference because the threads are joined before it is read.
          threads.emplace_back([codigo, &certo] {
            if (traduzir_em(codigo, "correio-erro-nenhuma-aberta") == "correio-erro-nenhuma-aberta") certo = false;
          });
        }
        for (auto& t : threads) t.join();
        std::exit(certo && nucleo::idioma_interno::construcoes_de_frases() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
