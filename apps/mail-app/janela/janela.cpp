#include "ativos.hpp"
#include "janela.hpp"

#include <app/inicio.hpp>
#include <app/janela.hpp>

#include <nucleo/idioma.hpp>

#include <filesystem>
#include <string>
#include <system_error>

namespace janela {

namespace {

constexpr const char* NOME_DO_ICONE = "quorix-mail-repair";
constexpr int TAMANHOS_DO_ICONE[] = {16, 24, 32, 48, 64, 128, 256};

// The icons rasterised at build time sit beside the program in
// ../share/icons; a missing or unreadable one is skipped, never fatal.
void mostrar_icone(GtkWindow* janela) {
    gtk_window_set_default_icon_name(NOME_DO_ICONE);
    std::error_code erro;
    const auto programa = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro) return;
    const auto base = programa.parent_path().parent_path() / "share" / "icons" / "hicolor";
    GList* icones = nullptr;
    for (int lado : TAMANHOS_DO_ICONE) {
        const std::string pasta = std::to_string(lado) + "x" + std::to_string(lado);
        const auto arquivo = base / pasta / "apps" / (std::string(NOME_DO_ICONE) + ".png");
        if (GdkPixbuf* imagem = gdk_pixbuf_new_from_file(arquivo.c_str(), nullptr)) icones = g_list_append(icones, imagem);
    }
    if (icones == nullptr) return;
    gtk_window_set_icon_list(janela, icones);
    g_list_free_full(icones, g_object_unref);
}

WebKitWebsiteDataManager* novo_gerente_de_dados(const std::string& pasta) {
    const std::string dados = !pasta.empty() ? pasta : std::string(g_get_user_data_dir()) + "/" + NOME_DO_ICONE;
    const std::string cache = !pasta.empty() ? pasta + "/cache" : std::string(g_get_user_cache_dir()) + "/" + NOME_DO_ICONE;
    return webkit_website_data_manager_new("base-data-directory", dados.c_str(), "base-cache-directory",
                                           cache.c_str(), nullptr);
}

// Only the program's own pages load in the view; no new windows.
gboolean ao_decidir(WebKitWebView*, WebKitPolicyDecision* decisao, WebKitPolicyDecisionType tipo, gpointer) {
    if (tipo == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decisao);
        return TRUE;
    }
    if (tipo != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* acao =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
    // A page of the origin that is not one of its files would only show a
    // blank 404 in place of the program.
    const auto caminho = uri != nullptr ? app::caminho_do_pedido(uri) : std::nullopt;
    if (caminho && app::achar_ativo(tabela_ativos(), *caminho) != nullptr) return FALSE;
    webkit_policy_decision_ignore(decisao);
    return TRUE;
}

// The page asks for nothing that needs a permission.
gboolean ao_pedir_permissao(WebKitWebView*, WebKitPermissionRequest* pedido, gpointer) {
    webkit_permission_request_deny(pedido);
    return TRUE;
}

// The page's window.close(), and the end of an automation session.
void ao_fechar_vista(WebKitWebView*, gpointer dados) { gtk_widget_destroy(GTK_WIDGET(dados)); }

#ifdef QUORIX_AUTOMACAO
WebKitWebView* ao_criar_vista(WebKitAutomationSession*, gpointer dados) {
    return static_cast<Janela*>(dados)->vista;
}

void ao_iniciar_automacao(WebKitWebContext*, WebKitAutomationSession* sessao, gpointer dados) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    const std::string titulo(app::TITULO);
    webkit_application_info_set_name(info, titulo.c_str());
    webkit_application_info_set_version(info, 0, 1, 1);
    webkit_automation_session_set_application_info(sessao, info);
    webkit_application_info_unref(info);
    g_signal_connect(sessao, "create-web-view", G_CALLBACK(ao_criar_vista), dados);
}
#endif

// The window is no larger than the work area of its monitor.
void ajustar(GtkWindow* janela) {
    GdkWindow* superficie = gtk_widget_get_window(GTK_WIDGET(janela));
    if (superficie == nullptr) return;
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gtk_widget_get_display(GTK_WIDGET(janela)), superficie);
    if (monitor == nullptr) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    gint largura = 0;
    gint altura = 0;
    gtk_window_get_size(janela, &largura, &altura);
    if (largura <= 0 || altura <= 0 || area.width <= 0 || area.height <= 0) return;
    const auto novo = app::ajustar_a_area(
        static_cast<uint32_t>(largura), static_cast<uint32_t>(altura),
        app::Retangulo{area.x, area.y, static_cast<uint32_t>(area.width), static_cast<uint32_t>(area.height)});
    if (!novo) return;
    gtk_window_resize(janela, static_cast<gint>(novo->largura), static_cast<gint>(novo->altura));
    gtk_window_move(janela, novo->x, novo->y);
}

WebKitWebView* nova_vista(Janela& janela, WebKitWebContext* contexto, WebKitUserContentManager* conteudo) {
    WebKitSettings* ajustes = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(ajustes, janela.opcoes.automacao);
    webkit_settings_set_enable_write_console_messages_to_stdout(ajustes, janela.opcoes.automacao);
    webkit_settings_set_javascript_can_open_windows_automatically(ajustes, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(ajustes, FALSE);
    auto* vista = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexto, "user-content-manager",
                                               conteudo, "settings", ajustes, "is-controlled-by-automation",
                                               janela.opcoes.automacao ? TRUE : FALSE, nullptr));
    g_object_unref(ajustes);
    return vista;
}

}  // namespace

void abrir_janela(Janela& janela) {
    WebKitWebsiteDataManager* dados = novo_gerente_de_dados(janela.opcoes.dados);
    WebKitWebContext* contexto = webkit_web_context_new_with_website_data_manager(dados);
    g_object_unref(dados);
    // The web process reads mail text that anyone may have written: it runs
    // in WebKit's bubblewrap sandbox, which the page needs nothing outside of
    // (its files come through the app scheme, from this process).
    webkit_web_context_set_sandbox_enabled(contexto, TRUE);
    // The page starts from the browser's language: the same as the engine's.
    const std::string idioma = nucleo::idioma_atual();
    const gchar* idiomas[] = {idioma.c_str(), nullptr};
    webkit_web_context_set_preferred_languages(contexto, idiomas);
    registrar_esquema(contexto);
#ifdef QUORIX_AUTOMACAO
    if (janela.opcoes.automacao) {
        webkit_web_context_set_automation_allowed(contexto, TRUE);
        g_signal_connect(contexto, "automation-started", G_CALLBACK(ao_iniciar_automacao), &janela);
    }
#endif

    WebKitUserContentManager* conteudo = webkit_user_content_manager_new();
    janela.vista = nova_vista(janela, contexto, conteudo);
    ligar_ponte(janela, conteudo);
    ligar_arrasto(janela);
    janela.fila->ligar(janela.vista);
    g_signal_connect(janela.vista, "decide-policy", G_CALLBACK(ao_decidir), nullptr);
    g_signal_connect(janela.vista, "permission-request", G_CALLBACK(ao_pedir_permissao), nullptr);

    janela.janela = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    const std::string titulo(app::TITULO);
    gtk_window_set_title(janela.janela, titulo.c_str());
    gtk_window_set_default_size(janela.janela, app::LARGURA_INICIAL, app::ALTURA_INICIAL);
    gtk_window_set_position(janela.janela, GTK_WIN_POS_CENTER);
    mostrar_icone(janela.janela);
    // An empty title bar that is never shown: the page draws its own, and
    // GTK still draws the shadow and takes resizes at the edges.
    gtk_window_set_titlebar(janela.janela, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0));
    gtk_widget_set_size_request(GTK_WIDGET(janela.vista), app::LARGURA_MINIMA, app::ALTURA_MINIMA);
    gtk_container_add(GTK_CONTAINER(janela.janela), GTK_WIDGET(janela.vista));
    g_signal_connect(janela.vista, "close", G_CALLBACK(ao_fechar_vista), janela.janela);
    g_signal_connect(janela.janela, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    gtk_widget_show(GTK_WIDGET(janela.vista));
    gtk_widget_show(GTK_WIDGET(janela.janela));
    ajustar(janela.janela);
    const std::string inicio(app::PAGINA_INICIAL);
    webkit_web_view_load_uri(janela.vista, inicio.c_str());
    g_object_unref(conteudo);
    g_object_unref(contexto);
}

}  // namespace janela
