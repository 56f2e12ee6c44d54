#include "janela.hpp"

#include <app/explorador.hpp>

#include <gio/gio.h>

#include <string>

// The desktop's own ways: the default application for a file, and the file
// manager's ShowItems to show an item selected; xdg-open on its folder when
// no file manager answers. Paths go as file:// URIs, never through a shell.

namespace janela {

namespace {

constexpr int ESPERA_DO_GERENCIADOR_MS = 2000;

std::optional<std::string> texto_do_erro(GError* erro) {
    std::string texto = erro != nullptr ? erro->message : "unknown error";
    if (erro != nullptr) g_error_free(erro);
    return texto;
}

bool mostrar_pelo_gerenciador(const std::string& uri) {
    GError* erro = nullptr;
    GDBusConnection* sessao = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &erro);
    if (sessao == nullptr) {
        g_error_free(erro);
        return false;
    }
    const gchar* uris[] = {uri.c_str(), nullptr};
    GVariant* resultado = g_dbus_connection_call_sync(
        sessao, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, ESPERA_DO_GERENCIADOR_MS,
        nullptr, &erro);
    g_object_unref(sessao);
    if (resultado == nullptr) {
        g_error_free(erro);
        return false;
    }
    g_variant_unref(resultado);
    return true;
}

class AbridorGio : public app::Abridor {
public:
    std::optional<std::string> abrir(const std::filesystem::path& caminho) override {
        const std::string uri = app::uri_de_arquivo(caminho);
        GError* erro = nullptr;
        if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &erro)) return texto_do_erro(erro);
        return std::nullopt;
    }

    std::optional<std::string> mostrar(const std::filesystem::path& caminho) override {
        if (mostrar_pelo_gerenciador(app::uri_de_arquivo(caminho))) return std::nullopt;
        return app::AbridorXdg().mostrar(caminho);
    }
};

}  // namespace

app::AbridorPtr novo_abridor_gio() { return std::make_shared<AbridorGio>(); }

}  // namespace janela
