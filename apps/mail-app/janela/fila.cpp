/*
 * Carries command replies and events from the threads that produce them to the page, through one
 * queue, so that their relative order is kept. colocar stores an item under the lock and schedules
 * at most one idle callback; drenar then runs on the main loop, takes the whole batch and hands
 * each item to entregar. The idle callback holds a bare pointer, so the queue must outlive it.
 */
#include "janela.hpp"

#include <app/janela.hpp>

#include <utility>

namespace janela {

namespace {

// Finishing yields either a value to release or an error to free; the script's result itself is
// not used.
void fim_da_entrega(GObject* vista, GAsyncResult* resultado, gpointer) {
    GError* erro = nullptr;
    if (JSCValue* valor = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(vista), resultado, &erro)) {
        g_object_unref(valor);
    }
    // A page that is not listening simply misses the event.
    if (erro != nullptr) g_error_free(erro);
}

}  // namespace

void Fila::responder(WebKitScriptMessageReply* resposta, std::string envelope) {
    colocar(Item{resposta, {}, std::move(envelope)});
}

void Fila::emitir(std::string nome, std::string carga) { colocar(Item{nullptr, std::move(nome), std::move(carga)}); }

void Fila::ligar(WebKitWebView* vista) { vista_ = vista; }

void Fila::colocar(Item item) {
    std::lock_guard guarda(trava_);
    itens_.push_back(std::move(item));
    // A set flag means a drain is already pending and will take this item too: three items queued
    // in a row cost one callback.
    if (agendada_) return;
    agendada_ = true;
    g_idle_add(&Fila::drenar, this);
}

gboolean Fila::drenar(gpointer dados) {
    auto* fila = static_cast<Fila*>(dados);
    std::deque<Item> itens;
    {
        // The swap and the flag reset share one lock. Were the flag cleared later, an item queued
        // during delivery would see it set, schedule nothing and wait for some later item.
        std::lock_guard guarda(fila->trava_);
        itens.swap(fila->itens_);
        fila->agendada_ = false;
    }
    // Delivery runs without the lock, so other threads can keep queueing meanwhile.
    for (Item& item : itens) fila->entregar(item);
    return G_SOURCE_REMOVE;
}

void Fila::entregar(Item& item) {
    if (item.resposta != nullptr) {
        if (contexto_ == nullptr) contexto_ = jsc_context_new();
        JSCValue* valor = jsc_value_new_string(contexto_, item.texto.c_str());
        webkit_script_message_reply_return_value(item.resposta, valor);
        g_object_unref(valor);
        // Gives back the reference that came with the item, once the value is handed over.
        webkit_script_message_reply_unref(item.resposta);
        return;
    }
    if (vista_ == nullptr) return;
    const char* uri = webkit_web_view_get_uri(vista_);
    // Events are dropped, not kept for later, while the view has no page or shows one outside the
    // permitted navigation.
    if (uri == nullptr || !app::navegacao_permitida(uri)) return;
    // Name and payload go in as arguments: no text of the program ever
    // becomes part of the script.
    GVariantBuilder argumentos;
    g_variant_builder_init(&argumentos, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&argumentos, "{sv}", "nome", g_variant_new_string(item.nome.c_str()));
    g_variant_builder_add(&argumentos, "{sv}", "carga", g_variant_new_string(item.texto.c_str()));
    webkit_web_view_call_async_javascript_function(vista_, "window.__quorix._entregar(nome, carga);", -1,
                                                   g_variant_builder_end(&argumentos), nullptr, nullptr, nullptr,
                                                   fim_da_entrega, nullptr);
}

}  // namespace janela
