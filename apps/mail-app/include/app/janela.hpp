// The window's fixed settings and the parts of its bridge to the page that
// need no window: which calls the page may make, how calls and answers are
// written, the file dialog's filters and the lookup of the embedded files.
#pragma once

#include "app/json.hpp"
#include "app/resultado.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::string_view TITULO = "Quorix Mail Repair";
inline constexpr std::string_view ID_APLICACAO = "com.quorix.MailRepair";
inline constexpr int LARGURA_INICIAL = 1280;
inline constexpr int ALTURA_INICIAL = 800;
inline constexpr int LARGURA_MINIMA = 1024;
inline constexpr int ALTURA_MINIMA = 560;

// Everything the page loads comes from the embedded files; images and fonts
// may also be data URLs, styles may be inline. Scripts only from the files;
// no frames, which the bridge would not answer anyway.
inline constexpr std::string_view POLITICA_CONTEUDO =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self' data:; "
    "frame-src 'none'";

// The page's own origin, under a scheme that only the program serves.
inline constexpr std::string_view ESQUEMA = "quorix";
inline constexpr std::string_view ORIGEM = "quorix://app";
inline constexpr std::string_view PAGINA_INICIAL = "quorix://app/index.html";

// The name of the script message handler that carries the page's calls.
inline constexpr std::string_view CANAL = "quorix";

// The calls that the bridge takes, besides the program's own commands.
enum class Chamada : uint8_t {
    Comando,         // handed to `tratar_comando`
    Dialogo,         // plugin:dialog|open
    Minimizar,       // plugin:window|minimize
    Maximizar,       // plugin:window|toggle_maximize (and back)
    Fechar,          // plugin:window|close
    Arrastar,        // plugin:window|start_dragging
};

// What a name asks for; nothing for a shell name the page may not call.
// Names without the "plugin:" prefix all go to the dispatcher, which answers
// the ones it does not know.
std::optional<Chamada> classificar_chamada(std::string_view nome);

// "Command NAME not allowed".
std::string texto_chamada_recusada(std::string_view nome);

// One call as the page posts it: {cmd: string, args?: object, chave?: string}.
// `chave` is the bridge's key: the window answers only calls that carry it,
// and only the bridge in the top frame holds it.
struct Pedido {
    std::string nome;
    Json argumentos;
    std::string chave;
};

Resultado<Pedido> ler_pedido(std::string_view texto);

// What goes back to the page's promise: {"ok":value} or {"erro":text}.
std::string envelope_sucesso(const Json& valor);
std::string envelope_falha(std::string_view texto);

// The file dialog: the page's title and filters, each extension matched in
// any letter case; "*" is every file.
struct FiltroDialogo {
    std::string nome;
    std::vector<std::string> padroes;
};

struct OpcoesDialogo {
    std::string titulo;
    std::vector<FiltroDialogo> filtros;
};

Resultado<OpcoesDialogo> ler_opcoes_dialogo(const Json& argumentos);

// "pst" gives "*.[pP][sS][tT]"; a glob character in the extension matches
// only itself.
std::string padrao_da_extensao(std::string_view extensao);

// One embedded file of the page.
struct Ativo {
    std::string_view caminho;  // "/index.html", "/assets/index-T3OmkOwO.js"
    std::string_view tipo;     // content type
    std::span<const unsigned char> dados;
};

// The exact path of a request on the page's origin ("/assets/a.js" of
// "quorix://app/assets/a.js?v=1"); nothing for another scheme or host, nor
// for a path with a "." or ".." segment (also percent-encoded): the page
// names its files plainly, so such a path leads nowhere it should go.
std::optional<std::string> caminho_do_pedido(std::string_view uri);

// The entry whose path is exactly `caminho`; nullptr when there is none.
const Ativo* achar_ativo(std::span<const Ativo> tabela, std::string_view caminho);

// Whether the view may load `uri`: only the page's own origin.
bool navegacao_permitida(std::string_view uri);

// The payload of the event "arrasto" (files dragged over the window).
enum class Arrasto : uint8_t { Entrar, Mover, Soltar, Sair };

Json escrever_arrasto(Arrasto tipo, double x, double y, const std::vector<std::string>& caminhos);

}  // namespace app
