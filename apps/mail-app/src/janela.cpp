/*
 * Reads the calls the page sends to the window, sorts them into program commands and window calls,
 * and builds the Json envelopes that go back. It also turns request URIs into asset paths and
 * describes drag events for the page. These functions neither touch a window nor keep state: they
 * take values and return values, with a refusal given as text, a null pointer or an empty
 * optional. A call is parsed by ler_pedido before its name can be classified.
 */
#include "app/janela.hpp"

#include "app/argumentos.hpp"

#include <algorithm>
#include <array>

namespace app {

namespace {

constexpr std::string_view PREFIXO_SHELL = "plugin:";
constexpr std::string_view DIALOGO = "plugin:dialog|open";

struct NomeDaChamada {
    std::string_view nome;
    Chamada chamada;
};

constexpr std::array<NomeDaChamada, 5> CHAMADAS_DO_SHELL = {{
    {DIALOGO, Chamada::Dialogo},
    {"plugin:window|minimize", Chamada::Minimizar},
    {"plugin:window|toggle_maximize", Chamada::Maximizar},
    {"plugin:window|close", Chamada::Fechar},
    {"plugin:window|start_dragging", Chamada::Arrastar},
}};

// Errors name the whole `options` argument, so `motivo` has to say which part of it is wrong.
std::string recusa_das_opcoes(std::string_view motivo) {
    return argumento_recusado(DIALOGO, "options", motivo);
}

Resultado<FiltroDialogo> ler_filtro(const Json& valor) {
    // Presence is tested before type because indexing a const Json with a missing key is
    // undefined, and `get` throws on the wrong type.
    if (!valor.is_object() || !valor.contains("name") || !valor["name"].is_string() ||
        !valor.contains("extensions") || !valor["extensions"].is_array()) {
        return falha(recusa_das_opcoes("a filter is {name: string, extensions: [string]}"));
    }
    FiltroDialogo filtro{valor["name"].get<std::string>(), {}};
    for (const Json& extensao : valor["extensions"]) {
        // One bad extension refuses the whole filter, not just that entry.
        if (!extensao.is_string()) return falha(recusa_das_opcoes("an extension is a string"));
        filtro.padroes.push_back(padrao_da_extensao(extensao.get<std::string>()));
    }
    return filtro;
}

// Whether a segment of the path, once "%2e" is read as ".", is "." or "..".
bool tem_segmento_de_ponto(std::string_view caminho) {
    size_t inicio = 0;
    // The equals sign lets the empty segment after a final slash be looked at. After the last
    // segment `inicio` is size + 1, which ends the loop.
    while (inicio <= caminho.size()) {
        const size_t fim = std::min(caminho.find('/', inicio), caminho.size());
        std::string_view segmento = caminho.substr(inicio, fim - inicio);
        size_t pontos = 0;
        while (!segmento.empty()) {
            if (segmento.front() == '.') {
                segmento.remove_prefix(1);
            } else if (segmento.size() >= 3 && segmento[0] == '%' && segmento[1] == '2' &&
                       (segmento[2] == 'e' || segmento[2] == 'E')) {
                segmento.remove_prefix(3);
            } else {
                break;
            }
            ++pontos;
        }
        // The segment must be used up by dots alone: "%2E." counts two and matches, "..." counts
        // three and does not, and ".a" stops with text left over.
        if (segmento.empty() && (pontos == 1 || pontos == 2)) return true;
        inicio = fim + 1;
    }
    return false;
}

}  // namespace

// "ler" is a Comando, "plugin:window|close" is Fechar, and a name with the prefix that is not in
// the table gives nothing. Names without the prefix are not checked here; the command table
// decides on them.
std::optional<Chamada> classificar_chamada(std::string_view nome) {
    if (!nome.starts_with(PREFIXO_SHELL)) return Chamada::Comando;
    for (const auto& [conhecido, chamada] : CHAMADAS_DO_SHELL) {
        if (nome == conhecido) return chamada;
    }
    return std::nullopt;
}

std::string texto_chamada_recusada(std::string_view nome) {
    return "Command " + std::string(nome) + " not allowed";
}

Resultado<Pedido> ler_pedido(std::string_view texto) {
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    const Json valor = Json::parse(texto, nullptr, false);
    if (valor.is_discarded() || !valor.is_object() || !valor.contains("cmd") || !valor["cmd"].is_string()) {
        return falha(std::string("invalid call: expected {cmd: string, args: object}"));
    }
    Pedido pedido{valor["cmd"].get<std::string>(), Json::object(), {}};
    // Missing or null `args` leave an empty object. Other types are passed on as they are, so
    // those who read the arguments must check them. A `chave` that is not a string is ignored and
    // stays empty.
    if (valor.contains("args") && !valor["args"].is_null()) pedido.argumentos = valor["args"];
    if (valor.contains("chave") && valor["chave"].is_string()) pedido.chave = valor["chave"].get<std::string>();
    return pedido;
}

// An envelope has a single key, and which one it is tells success from failure: a command with
// nothing to return still gives {"ok":null}.
std::string envelope_sucesso(const Json& valor) {
    Json envelope = Json::object();
    envelope["ok"] = valor;
    return json_compacto(envelope);
}

std::string envelope_falha(std::string_view texto) {
    Json envelope = Json::object();
    // Error texts can quote file names, whose bytes need not be UTF-8.
    envelope["erro"] = utf8_valido(std::string(texto));
    return json_compacto(envelope);
}

// Builds a glob that ignores the case of ASCII letters: "pst" gives "*.[pP][sS][tT]" and "7z"
// gives "*.7[zZ]". A lone "*" stands for all files, while inside a longer extension "?" becomes
// "[?]" so that it is taken literally.
std::string padrao_da_extensao(std::string_view extensao) {
    if (extensao == "*") return "*";
    std::string padrao = "*.";
    for (char c : extensao) {
        const char minuscula = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const char maiuscula = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        // Only ASCII letters have two different forms; other bytes, including those of UTF-8
        // sequences, come out equal.
        if (minuscula != maiuscula) {
            padrao += {'[', minuscula, maiuscula, ']'};
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            padrao += {'[', c, ']'};
        } else {
            padrao += c;
        }
    }
    return padrao;
}

// Missing or null options, title and filters keep their defaults; only a value of the wrong type
// is refused. The first bad filter ends the reading with its own error.
Resultado<OpcoesDialogo> ler_opcoes_dialogo(const Json& argumentos) {
    OpcoesDialogo opcoes;
    if (!argumentos.is_object() || !argumentos.contains("options") || argumentos["options"].is_null()) return opcoes;
    const Json& dados = argumentos["options"];
    if (!dados.is_object()) return falha(recusa_das_opcoes("invalid type: " + descrever_valor(dados) + ", expected a map"));
    if (dados.contains("title") && !dados["title"].is_null()) {
        if (!dados["title"].is_string()) return falha(recusa_das_opcoes("the title is a string"));
        opcoes.titulo = dados["title"].get<std::string>();
    }
    if (dados.contains("filters") && !dados["filters"].is_null()) {
        if (!dados["filters"].is_array()) return falha(recusa_das_opcoes("the filters are a list"));
        for (const Json& valor : dados["filters"]) {
            auto filtro = ler_filtro(valor);
            if (!filtro) return falha(std::move(filtro.erro()));
            opcoes.filtros.push_back(std::move(*filtro));
        }
    }
    return opcoes;
}

std::optional<std::string> caminho_do_pedido(std::string_view uri) {
    // The slash is part of the prefix, so a longer host name that merely begins with the origin
    // does not match.
    const std::string origem = std::string(ORIGEM) + "/";
    if (!uri.starts_with(origem)) return std::nullopt;
    // Steps back by one to keep that slash: the origin followed by "/app.js?v=1" gives "/app.js"
    // once the query is cut.
    std::string_view caminho = uri.substr(origem.size() - 1);
    caminho = caminho.substr(0, caminho.find_first_of("?#"));
    // Tested after the query and fragment are gone, so dots in those do not count.
    if (tem_segmento_de_ponto(caminho)) return std::nullopt;
    return std::string(caminho);
}

// The pointer leads into `tabela` and is valid only as long as the table is; null means no entry
// has exactly this path.
const Ativo* achar_ativo(std::span<const Ativo> tabela, std::string_view caminho) {
    const auto achado = std::find_if(tabela.begin(), tabela.end(), [&](const Ativo& a) { return a.caminho == caminho; });
    return achado == tabela.end() ? nullptr : &*achado;
}

// Follows the same rule as asset requests, but does not ask whether the asset exists.
bool navegacao_permitida(std::string_view uri) { return caminho_do_pedido(uri).has_value(); }

Json escrever_arrasto(Arrasto tipo, double x, double y, const std::vector<std::string>& caminhos) {
    // The enum value is used as the index, so the order here must match that of Arrasto.
    static constexpr std::array<std::string_view, 4> TIPOS = {"entrar", "mover", "soltar", "sair"};
    Json carga = Json::object();
    carga["tipo"] = std::string(TIPOS[static_cast<size_t>(tipo)]);
    // Leaving carries no position. Paths are sent only with the drop, where the list is present
    // even if empty.
    if (tipo == Arrasto::Sair) return carga;
    carga["x"] = x;
    carga["y"] = y;
    if (tipo == Arrasto::Soltar) {
        carga["caminhos"] = Json::array();
        for (const std::string& caminho : caminhos) carga["caminhos"].push_back(utf8_valido(caminho));
    }
    return carga;
}

}  // namespace app
