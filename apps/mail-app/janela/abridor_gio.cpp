#include "janela.hpp"

#include <app/explorador.hpp>

#include <gio/gio.h>

#include <string>
#include <utility>

// The desktop's own ways: the default application for a file, and the file
// manager's ShowItems to show an item selected; the default application of
// its folder when no file manager answers. Paths go as file:// URIs, never
// through a shell. The file manager is asked without blocking the window:
// its answer, or the fallback's, comes back on the main loop.

namespace janela {

namespace {

constexpr int ESPERA_DO_GERENCIADOR_MS = 2000;

std::string texto_do_erro(GError* erro) {
    std::string texto = erro != nullptr ? erro->message : "unknown error";
    if (erro != nullptr) g_error_free(erro);
    return texto;
}

std::optional<std::string> abrir_com_o_padrao(const std::filesystem::path& caminho) {
    const std::string uri = app::uri_de_arquivo(caminho);
    GError* erro = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &erro)) return texto_do_erro(erro);
    return std::nullopt;
}

// One ShowItems on its way: what to fall back to, and whom to answer.
struct Mostrando {
    std::filesystem::path caminho;
    app::AoAbrir pronto;

    // The file manager did not show it: open its folder instead.
    void sem_gerenciador() { pronto(abrir_com_o_padrao(app::pasta_para_mostrar(caminho))); }
};

void ao_mostrar(GObject* origem, GAsyncResult* resultado, gpointer dados) {
    auto* mostrando = static_cast<Mostrando*>(dados);
    GError* erro = nullptr;
    GVariant* resposta = g_dbus_connection_call_finish(G_DBUS_CONNECTION(origem), resultado, &erro);
    if (resposta != nullptr) {
        g_variant_unref(resposta);
        mostrando->pronto(std::nullopt);
    } else {
        g_error_free(erro);
        mostrando->sem_gerenciador();
    }
    delete mostrando;
}

void ao_ter_sessao(GObject*, GAsyncResult* resultado, gpointer dados) {
    auto* mostrando = static_cast<Mostrando*>(dados);
    GError* erro = nullptr;
    GDBusConnection* sessao = g_bus_get_finish(resultado, &erro);
    if (sessao == nullptr) {
        g_error_free(erro);
        mostrando->sem_gerenciador();
        delete mostrando;
        return;
    }
    const std::string uri = app::uri_de_arquivo(mostrando->caminho);
    const gchar* uris[] = {uri.c_str(), nullptr};
    g_dbus_connection_call(sessao, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                           "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, ESPERA_DO_GERENCIADOR_MS, nullptr, ao_mostrar, mostrando);
    g_object_unref(sessao);
}

class AbridorGio : public app::Abridor {
public:
    void abrir(const std::filesystem::path& caminho, app::AoAbrir pronto) override {
        pronto(abrir_com_o_padrao(caminho));
    }

    void mostrar(const std::filesystem::path& caminho, app::AoAbrir pronto) override {
        g_bus_get(G_BUS_TYPE_SESSION, nullptr, ao_ter_sessao, new Mostrando{caminho, std::move(pronto)});
    }
};

}  // namespace

app::AbridorPtr novo_abridor_gio() { return std::make_shared<AbridorGio>(); }

}  // namespace janela
