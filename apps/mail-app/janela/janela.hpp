// The program's window: one GTK window holding one web view with the page,
// and the bridge between the page and the same dispatcher as quorix-cli.
#pragma once

#include <app/comandos.hpp>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace janela {

struct Opcoes {
    bool automacao = false;  // allow WebKit automation (test builds only)
    std::string dados;       // the website-data folder; empty for the default
};

// Replies and events on their way to the page. Any thread puts them in; the
// main loop takes them out in the same order, so the last event of a job
// always reaches the page before the job's reply.
class Fila {
public:
    // Takes the reference on `resposta`.
    void responder(WebKitScriptMessageReply* resposta, std::string envelope);
    void emitir(std::string nome, std::string carga);
    // The view that events go to; replies need none.
    void ligar(WebKitWebView* vista);

private:
    struct Item {
        WebKitScriptMessageReply* resposta = nullptr;  // a reply when set, else an event
        std::string nome;
        std::string texto;
    };

    void colocar(Item item);
    static gboolean drenar(gpointer fila);
    void entregar(Item& item);

    std::mutex trava_;
    std::deque<Item> itens_;
    bool agendada_ = false;
    WebKitWebView* vista_ = nullptr;  // main thread only
    JSCContext* contexto_ = nullptr;  // main thread only
};

// The last press of a mouse button on the view: a window move starts from it.
struct Toque {
    guint botao = 0;
    double x = 0;
    double y = 0;
    guint32 hora = 0;
};

struct Janela {
    Janela(app::Aplicacao& aplicacao_, std::shared_ptr<Fila> fila_, Opcoes opcoes_)
        : aplicacao(aplicacao_), fila(std::move(fila_)), opcoes(std::move(opcoes_)) {}

    app::Aplicacao& aplicacao;
    std::shared_ptr<Fila> fila;
    Opcoes opcoes;
    GtkWindow* janela = nullptr;
    WebKitWebView* vista = nullptr;
    Toque toque;
    std::string chave;                        // the bridge's key (ponte.cpp)
    GtkFileChooserNative* dialogo = nullptr;  // the open file dialog, if any
    bool arrastando = false;                  // files are dragged over the view
    guint sair_adiado = 0;                    // the pending "sair" of a drag
};

// Builds the window and its view, loads the page and shows it.
void abrir_janela(Janela& janela);

// The page's calls (ponte.cpp).
void ligar_ponte(Janela& janela, WebKitUserContentManager* conteudo);

// The page's files under the app scheme (esquema.cpp).
void registrar_esquema(WebKitWebContext* contexto);

// Files dragged from outside onto the view (arrasto.cpp).
void ligar_arrasto(Janela& janela);

// What opens a save's results on the desktop (abridor_gio.cpp).
app::AbridorPtr novo_abridor_gio();

}  // namespace janela
