/*
 * Pins the plain functions that stand between the page and the native window, from the name and
 * JSON of a call to the text of its answer, plus dialog options, drag payloads and the lookup of
 * what an address asks for. The tests hand literal text or small tables to free functions and
 * compare exact results, so no window is built and no state passes from one test to the next. A
 * refusal shows up as an empty optional, a null pointer or a failed result, depending on the
 * function.
 */
#include <app/janela.hpp>

#include <gtest/gtest.h>

#include <array>

namespace {

using app::Chamada;
using app::Json;

// Names that begin with "plugin:" must match a granted one in full, so a trailing space or an
// empty remainder is refused. Everything without that prefix, even the empty name, counts as a
// command.
TEST(Janela, ChamadasQueAPaginaPodeFazer) {
    const struct {
        const char* nome;
        // Empty means the call is refused.
        std::optional<Chamada> esperado;
    } casos[] = {
        {"sobre", Chamada::Comando},
        // Any other name goes to the dispatcher, which answers it as unknown.
        {"Examinar", Chamada::Comando},
        {"", Chamada::Comando},
        {"plugin:dialog|open", Chamada::Dialogo},
        {"plugin:window|minimize", Chamada::Minimizar},
        {"plugin:window|toggle_maximize", Chamada::Maximizar},
        {"plugin:window|close", Chamada::Fechar},
        {"plugin:window|start_dragging", Chamada::Arrastar},
        // The shell's other commands are not granted.
        {"plugin:dialog|save", std::nullopt},
        {"plugin:dialog|message", std::nullopt},
        {"plugin:window|set_size", std::nullopt},
        {"plugin:window|internal_toggle_maximize", std::nullopt},
        {"plugin:event|emit", std::nullopt},
        {"plugin:window|close ", std::nullopt},
        {"plugin:", std::nullopt},
    };
    for (const auto& caso : casos) EXPECT_EQ(app::classificar_chamada(caso.nome), caso.esperado) << caso.nome;
    // The refusal repeats the whole name as received, prefix included.
    EXPECT_EQ(app::texto_chamada_recusada("plugin:dialog|save"), "Command plugin:dialog|save not allowed");
}

TEST(Janela, LerPedido) {
    const auto pedido = app::ler_pedido(R"({"cmd":"examinar","args":{"caminho":"/a"}})");
    ASSERT_TRUE(pedido.ok());
    EXPECT_EQ(pedido->nome, "examinar");
    EXPECT_EQ(pedido->argumentos, Json::parse(R"({"caminho":"/a"})"));
    // A missing key reads as an empty text, so callers cannot tell it from a key sent empty.
    EXPECT_EQ(pedido->chave, "");
    // The bridge's key travels beside the call; only a text is a key.
    EXPECT_EQ(app::ler_pedido(R"({"cmd":"sobre","chave":"k1"})")->chave, "k1");
    EXPECT_EQ(app::ler_pedido(R"({"cmd":"sobre","chave":1})")->chave, "");
    // No arguments, or null, read as an empty object.
    for (const char* texto : {R"({"cmd":"sobre"})", R"({"cmd":"sobre","args":null})"}) {
        const auto sem = app::ler_pedido(texto);
        ASSERT_TRUE(sem.ok()) << texto;
        EXPECT_EQ(sem->argumentos, Json::object()) << texto;
    }
    // One message covers every malformed call: a value that is not an object, a `cmd` missing or
    // not a text, and text that is not JSON at all. The last two inputs would make a plain parse
    // throw, so the failure has to come back as a result.
    for (const char* texto : {"42", R"("sobre")", R"({"cmd":7})", R"({"args":{}})", "{", ""}) {
        const auto ruim = app::ler_pedido(texto);
        ASSERT_FALSE(ruim.ok()) << texto;
        EXPECT_EQ(ruim.erro(), "invalid call: expected {cmd: string, args: object}") << texto;
    }
}

// The answer has a single key, `ok` or `erro`. A success with nothing to return still carries `ok`
// with null, which keeps it distinct from a failure.
TEST(Janela, Envelopes) {
    EXPECT_EQ(app::envelope_sucesso(Json::parse(R"({"a":[1,"b"]})")), R"({"ok":{"a":[1,"b"]}})");
    EXPECT_EQ(app::envelope_sucesso(nullptr), R"({"ok":null})");
    // Quotes and backslashes are escaped, while the slash stays as it is.
    EXPECT_EQ(app::envelope_falha("a \"b\" </script>\\"), R"({"erro":"a \"b\" </script>\\"})");
    // A system text in a broken encoding still makes a readable answer.
    EXPECT_EQ(app::envelope_falha("x\xff"), "{\"erro\":\"x\xEF\xBF\xBD\"}");
}

// Each ASCII letter becomes a class of both cases, lower case first, and glob characters are
// bracketed to stand for themselves: "a*?[]" turns into [aA], [*], [?], [[] and []]. Digits, dots
// and the bytes of "é" are copied unchanged. An extension that is just "*" is the exception and
// stays a wildcard.
TEST(Janela, PadraoDaExtensaoEmQualquerCaixa) {
    const struct {
        const char* extensao;
        const char* padrao;
    } casos[] = {
        {"pst", "*.[pP][sS][tT]"},
        {"MBX", "*.[mM][bB][xX]"},
        {"*", "*"},
        {"tar.gz", "*.[tT][aA][rR].[gG][zZ]"},
        {"a*?[]", "*.[aA][*][?][[][]]"},
        {"7z", "*.7[zZ]"},
        {"ém", "*.\xC3\xA9[mM]"},
    };
    for (const auto& caso : casos) EXPECT_EQ(app::padrao_da_extensao(caso.extensao), caso.padrao) << caso.extensao;
}

TEST(Janela, OpcoesDoDialogo) {
    const auto opcoes = app::ler_opcoes_dialogo(Json::parse(R"({"options":{"multiple":false,"directory":false,
        "title":"Escolher a caixa de e-mail","filters":[
          {"name":"Caixas de e-mail","extensions":["pst","ost","mbox","mbx","mbs"]},
          {"name":"Todos os arquivos","extensions":["*"]}]}})"));
    ASSERT_TRUE(opcoes.ok());
    EXPECT_EQ(opcoes->titulo, "Escolher a caixa de e-mail");
    // The checks below index into the filters, so a wrong count must end the test here.
    ASSERT_EQ(opcoes->filtros.size(), 2u);
    EXPECT_EQ(opcoes->filtros[0].nome, "Caixas de e-mail");
    EXPECT_EQ(opcoes->filtros[0].padroes,
              (std::vector<std::string>{"*.[pP][sS][tT]", "*.[oO][sS][tT]", "*.[mM][bB][oO][xX]", "*.[mM][bB][xX]",
                                        "*.[mM][bB][sS]"}));
    EXPECT_EQ(opcoes->filtros[1].padroes, std::vector<std::string>{"*"});

    // Missing options, null options and null arguments all give a dialog with no title and no
    // filters, not an error.
    for (const char* sem : {"{}", R"({"options":null})", "null"}) {
        const auto vazias = app::ler_opcoes_dialogo(Json::parse(sem));
        ASSERT_TRUE(vazias.ok()) << sem;
        EXPECT_TRUE(vazias->titulo.empty() && vazias->filtros.empty()) << sem;
    }
    // One wrong type at any depth refuses the whole call, and so does a filter without
    // `extensions`.
    for (const char* ruim : {R"({"options":"pst"})", R"({"options":{"title":5}})", R"({"options":{"filters":"pst"}})",
                             R"({"options":{"filters":[{"name":"x"}]}})",
                             R"({"options":{"filters":[{"name":"x","extensions":[1]}]}})"}) {
        const auto recusadas = app::ler_opcoes_dialogo(Json::parse(ruim));
        ASSERT_FALSE(recusadas.ok()) << ruim;
        // Only the fixed start of the message is compared, because the rest may differ with the
        // part that was wrong.
        EXPECT_TRUE(recusadas.erro().starts_with("invalid args `options` for command `plugin:dialog|open`: ")) << ruim;
    }
}

TEST(Janela, CaminhoDoPedidoEOrigem) {
    const struct {
        const char* uri;
        std::optional<std::string> caminho;
    } casos[] = {
        {"quorix://app/index.html", "/index.html"},
        {"quorix://app/assets/index-T3OmkOwO.js?v=1#x", "/assets/index-T3OmkOwO.js"},
        {"quorix://app/", "/"},
        {"quorix://app", std::nullopt},
        {"quorix://app.outro/index.html", std::nullopt},
        {"quorix://app@outro/index.html", std::nullopt},
        {"quorix://outro/index.html", std::nullopt},
        {"QUORIX://app/index.html", std::nullopt},
        {"http://app/index.html", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"about:blank", std::nullopt},
        // Dot segments, plain or percent-encoded, are refused, not resolved.
        {"quorix://app/../../x", std::nullopt},
        {"quorix://app/assets/../index.html", std::nullopt},
        {"quorix://app/./index.html", std::nullopt},
        {"quorix://app/%2e%2E/x", std::nullopt},
        {"quorix://app/.%2e", std::nullopt},
        {"quorix://app/assets/..", std::nullopt},
        {"quorix://app/...", "/..."},
        {"quorix://app/.vite/a..b.js", "/.vite/a..b.js"},
        {"quorix://app/x?a=/../b", "/x"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(app::caminho_do_pedido(caso.uri), caso.caminho) << caso.uri;
        // Navigation is allowed exactly where a path can be read, so both functions must keep the
        // same idea of the origin.
        EXPECT_EQ(app::navegacao_permitida(caso.uri), caso.caminho.has_value()) << caso.uri;
    }
}

TEST(Janela, AtivoSoPeloCaminhoExato) {
    static constexpr std::array<unsigned char, 3> HTML = {'<', 'p', '>'};
    static constexpr std::array<unsigned char, 2> JS = {'1', ';'};
    const std::array<app::Ativo, 2> tabela = {{
        {"/index.html", "text/html; charset=utf-8", HTML},
        {"/assets/a-1.js", "text/javascript; charset=utf-8", JS},
    }};
    const app::Ativo* pagina = app::achar_ativo(tabela, "/index.html");
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->tipo, "text/html; charset=utf-8");
    EXPECT_EQ(pagina->dados.size(), 3u);
    ASSERT_NE(app::achar_ativo(tabela, "/assets/a-1.js"), nullptr);
    // The path is matched byte for byte: "/" does not fall back to the index page, case is not
    // folded, and "%61" is not decoded to "a".
    for (const char* ausente : {"/", "", "index.html", "/INDEX.html", "/index.html/", "/assets/../index.html",
                                "/assets/a-1.js.map", "/assets/%61-1.js"}) {
        EXPECT_EQ(app::achar_ativo(tabela, ausente), nullptr) << ausente;
    }
}

// The kind of drag decides the keys. Entering sends the position without paths, dropping also
// sends `caminhos` even when the list is empty, and leaving sends only `tipo`, whatever position
// and paths were passed in. Coordinates are written as floating point, so 10 appears as 10.0.
TEST(Janela, CargaDoArrasto) {
    EXPECT_EQ(app::json_compacto(app::escrever_arrasto(app::Arrasto::Entrar, 10, 20.5, {})),
              R"({"tipo":"entrar","x":10.0,"y":20.5})");
    // A byte that is not valid UTF-8 becomes U+FFFD in the path, since the serializer would
    // otherwise have no valid text to write.
    EXPECT_EQ(app::json_compacto(app::escrever_arrasto(app::Arrasto::Soltar, 1, 2, {"/a b/c.pst", "/x\xff.mbox"})),
              "{\"tipo\":\"soltar\",\"x\":1.0,\"y\":2.0,\"caminhos\":[\"/a b/c.pst\",\"/x\xEF\xBF\xBD.mbox\"]}");
    EXPECT_EQ(app::json_compacto(app::escrever_arrasto(app::Arrasto::Sair, 5, 5, {"/a"})), R"({"tipo":"sair"})");
    EXPECT_EQ(app::json_compacto(app::escrever_arrasto(app::Arrasto::Soltar, 0, 0, {})),
              R"({"tipo":"soltar","x":0.0,"y":0.0,"caminhos":[]})");
}

}  // namespace
