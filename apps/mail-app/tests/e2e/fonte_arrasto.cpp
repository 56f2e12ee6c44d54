// A tiny window that offers the files named on its command line as a drag
// source, so the end-to-end tests can drop them on the program's window with
// xdotool. It sits at the top-left corner of the screen, 200 × 200.
#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> uris;

void ao_pedir_dados(GtkWidget*, GdkDragContext*, GtkSelectionData* selecao, guint, guint, gpointer) {
    std::vector<gchar*> lista;
    for (std::string& uri : uris) lista.push_back(uri.data());
    lista.push_back(nullptr);
    gtk_selection_data_set_uris(selecao, lista.data());
}

}  // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) return 101;
    for (int i = 1; i < argc; ++i) {
        if (gchar* uri = g_filename_to_uri(argv[i], nullptr, nullptr)) {
            uris.emplace_back(uri);
            g_free(uri);
        }
    }
    GtkWidget* janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(janela), "fonte");
    gtk_window_set_default_size(GTK_WINDOW(janela), 200, 200);
    gtk_window_move(GTK_WINDOW(janela), 0, 0);
    GtkWidget* caixa = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(janela), caixa);
    const GtkTargetEntry alvos[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_source_set(caixa, GDK_BUTTON1_MASK, alvos, 1, GDK_ACTION_COPY);
    g_signal_connect(caixa, "drag-data-get", G_CALLBACK(ao_pedir_dados), nullptr);
    g_signal_connect(janela, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(janela);
    gtk_main();
    return 0;
}
