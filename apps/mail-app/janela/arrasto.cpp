/*
 * Turns GTK's drag signals on the web view into the page's enter, move, drop and leave notices.
 * Motion announces the drag and sets `arrastando`; a drop then asks the source for its URI list,
 * and the paths go to the page only when that data arrives in a later signal. A leave is held in
 * an idle source, `sair_adiado`, which a following motion or drop cancels. The handlers keep a
 * bare pointer to `Janela`, so it must outlive them and a pending idle.
 */
#include "janela.hpp"

#include <app/janela.hpp>

#include <string>
#include <vector>

// WebKit gives the page no paths of dropped files, so the view takes drops
// itself and tells the page through the event "arrasto". Nothing dropped is
// ever loaded as a page.

namespace janela {

namespace {

constexpr const char* LISTA_DE_URIS = "text/uri-list";

void enviar(Janela& janela, app::Arrasto tipo, double x = 0, double y = 0, const std::vector<std::string>& caminhos = {}) {
    janela.fila->emitir("arrasto", app::json_compacto(app::escrever_arrasto(tipo, x, y, caminhos)));
}

bool oferece_arquivos(GdkDragContext* contexto) {
    const GdkAtom alvo = gdk_atom_intern_static_string(LISTA_DE_URIS);
    // Atoms are interned, so comparing pointers is enough; the list belongs to the context and is
    // not freed here.
    for (GList* item = gdk_drag_context_list_targets(contexto); item != nullptr; item = item->next) {
        if (GDK_POINTER_TO_ATOM(item->data) == alvo) return true;
    }
    return false;
}

void cancelar_sair(Janela& janela) {
    if (janela.sair_adiado != 0) g_source_remove(janela.sair_adiado);
    // Zero means nothing is pending; removing an id whose source is gone makes GLib complain.
    janela.sair_adiado = 0;
}

gboolean ao_mover(GtkWidget*, GdkDragContext* contexto, gint x, gint y, guint hora, gpointer dados) {
    auto& janela = *static_cast<Janela*>(dados);
    if (!oferece_arquivos(contexto)) {
        gdk_drag_status(contexto, static_cast<GdkDragAction>(0), hora);
        return TRUE;
    }
    cancelar_sair(janela);
    gdk_drag_status(contexto, GDK_ACTION_COPY, hora);
    // The first accepted motion sends `Entrar`, later ones `Mover`, until a leave or drop clears
    // `arrastando`.
    enviar(janela, janela.arrastando ? app::Arrasto::Mover : app::Arrasto::Entrar, x, y);
    janela.arrastando = true;
    return TRUE;
}

gboolean sair_agora(gpointer dados) {
    auto& janela = *static_cast<Janela*>(dados);
    janela.sair_adiado = 0;
    if (janela.arrastando) enviar(janela, app::Arrasto::Sair);
    janela.arrastando = false;
    return G_SOURCE_REMOVE;
}

// GTK also announces a leave right before every drop: the page hears of it
// only when no drop follows.
void ao_sair(GtkWidget* vista, GdkDragContext*, guint, gpointer dados) {
    auto& janela = *static_cast<Janela*>(dados);
    // This signal returns nothing, so the emission must be stopped by name to keep the view's own
    // handler from running; for motion and drop, returning TRUE does that.
    g_signal_stop_emission_by_name(vista, "drag-leave");
    cancelar_sair(janela);
    janela.sair_adiado = g_idle_add(sair_agora, &janela);
}

gboolean ao_soltar(GtkWidget* vista, GdkDragContext* contexto, gint, gint, guint hora, gpointer dados) {
    auto& janela = *static_cast<Janela*>(dados);
    cancelar_sair(janela);
    if (!oferece_arquivos(contexto)) {
        janela.arrastando = false;
        gtk_drag_finish(contexto, FALSE, FALSE, hora);
        return TRUE;
    }
    gtk_drag_get_data(vista, contexto, gdk_atom_intern_static_string(LISTA_DE_URIS), hora);
    return TRUE;
}

void ao_receber(GtkWidget* vista, GdkDragContext* contexto, gint x, gint y, GtkSelectionData* selecao, guint,
                guint hora, gpointer dados) {
    auto& janela = *static_cast<Janela*>(dados);
    g_signal_stop_emission_by_name(vista, "drag-data-received");
    std::vector<std::string> caminhos;
    if (gchar** uris = gtk_selection_data_get_uris(selecao)) {
        for (gchar** uri = uris; *uri != nullptr; ++uri) {
            // Only local files: anything else has no path to examine.
            if (gchar* nome = g_filename_from_uri(*uri, nullptr, nullptr)) {
                caminhos.emplace_back(nome);
                g_free(nome);
            }
        }
        g_strfreev(uris);
    }
    janela.arrastando = false;
    enviar(janela, app::Arrasto::Soltar, x, y, caminhos);
    // Success without deletion: the source keeps its files.
    gtk_drag_finish(contexto, TRUE, FALSE, hora);
}

}  // namespace

void ligar_arrasto(Janela& janela) {
    GtkWidget* vista = GTK_WIDGET(janela.vista);
    const GtkTargetEntry alvos[] = {{const_cast<gchar*>(LISTA_DE_URIS), GTK_TARGET_OTHER_APP, 0}};
    // No default behaviours are asked for, so the handlers themselves must answer each motion with
    // a status and end each drop with `gtk_drag_finish`.
    gtk_drag_dest_set(vista, static_cast<GtkDestDefaults>(0), alvos, 1, GDK_ACTION_COPY);
    g_signal_connect(vista, "drag-motion", G_CALLBACK(ao_mover), &janela);
    g_signal_connect(vista, "drag-leave", G_CALLBACK(ao_sair), &janela);
    g_signal_connect(vista, "drag-drop", G_CALLBACK(ao_soltar), &janela);
    g_signal_connect(vista, "drag-data-received", G_CALLBACK(ao_receber), &janela);
}

}  // namespace janela
