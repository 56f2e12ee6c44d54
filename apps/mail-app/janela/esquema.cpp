/*
 * Answers the page's requests for its own files from the table embedded in the program, so that
 * loading the page needs neither disk nor network. registrar_esquema hooks the scheme to ao_pedir,
 * which turns each request's URI into a path and looks it up in the table; responder then builds
 * the answer for the file found or for none. The scheme has to be registered on the context before
 * the view loads its first page.
 */
#include "ativos.hpp"
#include "janela.hpp"

#include <app/janela.hpp>

#include <libsoup/soup.h>

#include <string>

namespace janela {

namespace {

// Every answer carries the page's security policy, the 404 too.
void responder(WebKitURISchemeRequest* pedido, const app::Ativo* ativo) {
    // An empty body still gets a real pointer, paired with length 0.
    static const unsigned char VAZIO[1] = {0};
    const unsigned char* dados = ativo != nullptr ? ativo->dados.data() : VAZIO;
    const gsize tamanho = ativo != nullptr ? ativo->dados.size() : 0;
    // With no destroy function GLib neither copies nor frees the bytes, so they must stay valid
    // for as long as the stream is read.
    GInputStream* corpo = g_memory_input_stream_new_from_data(dados, static_cast<gssize>(tamanho), nullptr);
    WebKitURISchemeResponse* resposta = webkit_uri_scheme_response_new(corpo, static_cast<gint64>(tamanho));
    const std::string tipo(ativo != nullptr ? ativo->tipo : "text/plain; charset=utf-8");
    webkit_uri_scheme_response_set_content_type(resposta, tipo.c_str());
    if (ativo == nullptr) webkit_uri_scheme_response_set_status(resposta, 404, "Not Found");
    SoupMessageHeaders* cabecalhos = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    const std::string politica(app::POLITICA_CONTEUDO);
    soup_message_headers_append(cabecalhos, "Content-Security-Policy", politica.c_str());
    soup_message_headers_append(cabecalhos, "Content-Type", tipo.c_str());
    soup_message_headers_append(cabecalhos, "X-Content-Type-Options", "nosniff");
    soup_message_headers_append(cabecalhos, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(resposta, cabecalhos);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(pedido, resposta);
    // WebKit keeps its own references to what it still has to send; these two drop only the ones
    // created here.
    g_object_unref(resposta);
    g_object_unref(corpo);
}

void ao_pedir(WebKitURISchemeRequest* pedido, gpointer) {
    const auto caminho = app::caminho_do_pedido(webkit_uri_scheme_request_get_uri(pedido));
    // A URI that yields no path and a path absent from the table both end as the same 404.
    responder(pedido, caminho ? app::achar_ativo(tabela_ativos(), *caminho) : nullptr);
}

}  // namespace

void registrar_esquema(WebKitWebContext* contexto) {
    const std::string esquema(app::ESQUEMA);
    webkit_web_context_register_uri_scheme(contexto, esquema.c_str(), ao_pedir, nullptr, nullptr);
    WebKitSecurityManager* seguranca = webkit_web_context_get_security_manager(contexto);
    webkit_security_manager_register_uri_scheme_as_secure(seguranca, esquema.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(seguranca, esquema.c_str());
}

}  // namespace janela
