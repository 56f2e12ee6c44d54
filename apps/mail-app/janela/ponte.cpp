/*
 * Receives the page's calls, checks where they come from and turns them into engine commands, a
 * file dialog or window actions. ligar_ponte injects the script that holds a fresh key and
 * connects the signals; ao_receber then checks the page's address and the key before tratar_pedido
 * picks the action. Each call carries a RespostaJanela, which may be answered at once or much
 * later from a job, and which sends its text through the window's Fila. ligar_ponte needs
 * janela.vista to exist already and must run before the page loads, because the script goes in at
 * document start.
 */
#include "janela.hpp"

#include <app/janela.hpp>
#include <app/json.hpp>

#include "ponte_js.hpp"

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace janela {

namespace {

// Exactly one answer per call: one that nobody gave by the time the last
// holder lets go is answered with an error, so the page's promise never
// hangs.
class RespostaJanela : public app::Resposta {
public:
    // Takes over one reference on the reply; the queue releases it after delivery.
    RespostaJanela(std::shared_ptr<Fila> fila, WebKitScriptMessageReply* resposta)
        : fila_(std::move(fila)), resposta_(resposta) {}
    ~RespostaJanela() override {
        if (WebKitScriptMessageReply* resposta = resposta_.exchange(nullptr)) {
            fila_->responder(resposta, app::envelope_falha("the call ended without an answer"));
        }
    }
    void sucesso(const app::Json& valor) override { enviar(app::envelope_sucesso(valor)); }
    void falha(const std::string& texto) override { enviar(app::envelope_falha(texto)); }

private:
    void enviar(std::string envelope) {
        // The exchange lets one caller win even when threads race: whoever gets the pointer sends,
        // and later calls, the destructor's included, find null and do nothing.
        if (WebKitScriptMessageReply* resposta = resposta_.exchange(nullptr)) {
            fila_->responder(resposta, std::move(envelope));
        }
    }

    // Shared ownership keeps the queue alive for as long as a job still holds an answer.
    std::shared_ptr<Fila> fila_;
    std::atomic<WebKitScriptMessageReply*> resposta_;
};

void mover_janela(Janela& janela) {
    const Toque& toque = janela.toque;
    // Button 0 means that no press has been recorded yet, so there is nothing to start a drag
    // from.
    if (toque.botao == 0) return;
    gtk_window_begin_move_drag(janela.janela, static_cast<gint>(toque.botao), static_cast<gint>(toque.x),
                               static_cast<gint>(toque.y), toque.hora);
}

void alternar_maximizar(Janela& janela) {
    if (gtk_window_is_maximized(janela.janela)) {
        gtk_window_unmaximize(janela.janela);
    } else {
        gtk_window_maximize(janela.janela);
    }
}

// What the dialog's callback needs once abrir_dialogo has returned. It is allocated there and
// deleted in ao_responder_dialogo, and it holds the call's answer open while the user chooses.
struct DialogoAberto {
    Janela* janela;
    app::RespostaPtr resposta;
};

// Ends the life of a dialog: answers the call, clears janela.dialogo so that another one may open,
// then frees the state and the dialog. Cancelling is not a failure: the page gets a success with
// null, as it does when the chosen item has no local file name.
void ao_responder_dialogo(GtkNativeDialog* dialogo, gint resposta, gpointer dados) {
    auto* aberto = static_cast<DialogoAberto*>(dados);
    app::Json escolhido = nullptr;
    if (resposta == GTK_RESPONSE_ACCEPT) {
        if (gchar* nome = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialogo))) {
            escolhido = app::utf8_valido(nome);
            g_free(nome);
        }
    }
    aberto->resposta->sucesso(escolhido);
    aberto->janela->dialogo = nullptr;
    delete aberto;
    g_object_unref(dialogo);
}

void abrir_dialogo(Janela& janela, const app::Json& argumentos, app::RespostaPtr resposta) {
    auto opcoes = app::ler_opcoes_dialogo(argumentos);
    if (!opcoes) return resposta->falha(opcoes.erro());
    // One dialog at a time: janela.dialogo stays set from here until the response arrives, and a
    // second call in between is refused without touching the first.
    if (janela.dialogo != nullptr) return resposta->falha("a file dialog is already open");
    GtkFileChooserNative* dialogo = gtk_file_chooser_native_new(
        opcoes->titulo.empty() ? nullptr : opcoes->titulo.c_str(), janela.janela, GTK_FILE_CHOOSER_ACTION_OPEN,
        nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialogo), TRUE);
    for (const app::FiltroDialogo& filtro : opcoes->filtros) {
        GtkFileFilter* gtk_filtro = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filtro, filtro.nome.c_str());
        for (const std::string& padrao : filtro.padroes) gtk_file_filter_add_pattern(gtk_filtro, padrao.c_str());
        // The chooser takes ownership of the new filter, so it is not released here.
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialogo), gtk_filtro);
    }
    janela.dialogo = dialogo;
    auto* aberto = new DialogoAberto{&janela, std::move(resposta)};
    g_signal_connect(dialogo, "response", G_CALLBACK(ao_responder_dialogo), aberto);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialogo));
}

// A hook of test builds: sends any event, so tests can check what reaches
// the page.
bool chamada_de_teste(Janela& janela, const app::Pedido& pedido, app::Resposta& resposta) {
#ifdef QUORIX_AUTOMACAO
    // Both the build and the start-up option must allow automation. Returning true means the call
    // has been answered, even if with a failure, and that tratar_pedido must stop.
    if (janela.opcoes.automacao && pedido.nome == "teste:emitir") {
        const app::Json& args = pedido.argumentos;
        if (!args.is_object() || !args.contains("nome") || !args["nome"].is_string() || !args.contains("carga")) {
            resposta.falha("teste:emitir takes {nome, carga}");
        } else {
            // The event is emitted before the answer is given, so a test that awaits the call can
            // expect the event first.
            janela.aplicacao.emissor->emitir(args["nome"].get<std::string>(), args["carga"]);
            resposta.sucesso(nullptr);
        }
        return true;
    }
#else
    (void)janela;
    (void)pedido;
    (void)resposta;
#endif
    return false;
}

// Routes a call that has already passed the checks in ao_receber. Cases that break share the
// success at the end; cases that return have answered already or passed the answer on to someone
// who will.
void tratar_pedido(Janela& janela, const app::Pedido& pedido, app::RespostaPtr resposta) {
    if (chamada_de_teste(janela, pedido, *resposta)) return;
    const auto chamada = app::classificar_chamada(pedido.nome);
    if (!chamada) return resposta->falha(app::texto_chamada_recusada(pedido.nome));
    switch (*chamada) {
        case app::Chamada::Comando:
            // False means that no command has this name, and then the answer is still ours to
            // give.
            if (!app::tratar_comando(janela.aplicacao, pedido.nome, pedido.argumentos, resposta)) {
                resposta->falha(app::texto_comando_desconhecido(pedido.nome));
            }
            return;
        case app::Chamada::Dialogo: return abrir_dialogo(janela, pedido.argumentos, std::move(resposta));
        case app::Chamada::Minimizar: gtk_window_iconify(janela.janela); break;
        case app::Chamada::Maximizar: alternar_maximizar(janela); break;
        case app::Chamada::Arrastar: mover_janela(janela); break;
        case app::Chamada::Fechar:
            // This case answers before it asks for the close, so it returns instead of reaching
            // the shared success below.
            resposta->sucesso(nullptr);
            gtk_window_close(janela.janela);
            return;
    }
    resposta->sucesso(nullptr);
}

gboolean ao_receber(WebKitUserContentManager*, JSCValue* valor, WebKitScriptMessageReply* reply, gpointer dados) {
    auto& janela = *static_cast<Janela*>(dados);
    // The answer may come long after this handler returns, so the reply needs a reference of its
    // own. Returning TRUE, even after a refusal, tells WebKit that the message is handled.
    webkit_script_message_reply_ref(reply);
    auto resposta = std::make_shared<RespostaJanela>(janela.fila, reply);
    // Only the page served by the program may call.
    const char* uri = webkit_web_view_get_uri(janela.vista);
    if (uri == nullptr || !app::navegacao_permitida(uri)) {
        resposta->falha("not allowed");
        return TRUE;
    }
    gchar* texto = jsc_value_to_json(valor, 0);
    // A value with no JSON form gives a null text, which is read as an empty request.
    auto pedido = app::ler_pedido(texto != nullptr ? texto : "");
    g_free(texto);
    if (!pedido) {
        resposta->falha(pedido.erro());
        return TRUE;
    }
    // Without the key the call came from a frame the bridge is not in.
    if (pedido->chave != janela.chave) {
        resposta->falha("not allowed");
        return TRUE;
    }
    tratar_pedido(janela, *pedido, std::move(resposta));
    return TRUE;
}

// 128 bits from the system's random source, as hexadecimal digits: nothing a
// frame without the key could guess.
std::string nova_chave() {
    std::random_device fonte;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string chave;
    for (int i = 0; i < 4; ++i) {
        // Each draw gives eight digits, lowest four bits first: 0x1234abcd becomes "dcba4321".
        // Four draws make a key of 32 characters.
        uint32_t bits = fonte();
        for (int j = 0; j < 8; ++j, bits >>= 4) chave += HEX[bits & 15u];
    }
    return chave;
}

gboolean ao_apertar(GtkWidget*, GdkEventButton* evento, gpointer dados) {
    auto& janela = *static_cast<Janela*>(dados);
    // Double and triple clicks arrive as other event types and leave the recorded press alone.
    // Root coordinates are kept because gtk_window_begin_move_drag expects them. Returning FALSE
    // lets the press go on to the page.
    if (evento->type == GDK_BUTTON_PRESS) {
        janela.toque = Toque{evento->button, evento->x_root, evento->y_root, evento->time};
    }
    return FALSE;
}

}  // namespace

void ligar_ponte(Janela& janela, WebKitUserContentManager* conteudo) {
    janela.chave = nova_chave();
    std::string fonte = PONTE_JS;
    const std::string_view marca = "__CHAVE_DA_PONTE__";
    // PONTE_JS must contain the marker, or replace throws. The key is made of hexadecimal digits
    // only, so it needs no escaping inside the script.
    fonte.replace(fonte.find(marca), marca.size(), janela.chave);
    const std::string origem = std::string(app::ORIGEM) + "/*";
    const gchar* permitidas[] = {origem.c_str(), nullptr};
    WebKitUserScript* script =
        webkit_user_script_new(fonte.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, permitidas, nullptr);
    webkit_user_content_manager_add_script(conteudo, script);
    webkit_user_script_unref(script);
    const std::string canal(app::CANAL);
    webkit_user_content_manager_register_script_message_handler_with_reply(conteudo, canal.c_str(), nullptr);
    const std::string sinal = "script-message-with-reply-received::" + canal;
    g_signal_connect(conteudo, sinal.c_str(), G_CALLBACK(ao_receber), &janela);
    g_signal_connect(janela.vista, "button-press-event", G_CALLBACK(ao_apertar), &janela);
}

}  // namespace janela
