// Showing the user a result of the program in the file manager, or opening it
// with its default application. Only paths that the engine itself produced
// are ever handed out, and always as one argument or one URI, never through a
// shell.
#pragma once

#include "app/estado.hpp"
#include "app/resultado.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What starts the outside programs. The window brings one built on the
// desktop's own services; `AbridorXdg` serves everywhere else. Each call
// answers once through `pronto`: nothing when the item was opened, else the
// error text; the answer may come later, from the thread's main loop.
using AoAbrir = std::function<void(std::optional<std::string> erro)>;

class Abridor {
public:
    virtual ~Abridor() = default;
    // Opens the file or folder with the default application.
    virtual void abrir(const std::filesystem::path& caminho, AoAbrir pronto) = 0;
    // Shows the item selected in its folder.
    virtual void mostrar(const std::filesystem::path& caminho, AoAbrir pronto) = 0;
};

using AbridorPtr = std::shared_ptr<Abridor>;

// Checks `caminho` of `abrir` or `mostrar`: refused (with the text for the
// page) unless the last save produced it; nothing to do when it no longer
// exists; otherwise the path to hand over.
Resultado<std::optional<std::filesystem::path>> caminho_para_abrir(EstadoCompartilhado& estado,
                                                                   std::string_view comando,
                                                                   const std::string& caminho);

// The folder that a file manager opens to show `caminho`: its parent, or the
// path itself when it is a folder.
std::filesystem::path pasta_para_mostrar(const std::filesystem::path& caminho);

// "file://" and the absolute path, every byte outside the unreserved set and
// "/" percent-encoded.
std::string uri_de_arquivo(const std::filesystem::path& caminho);

// Starts `argv` (the program found on PATH) without a shell and without
// waiting for it; the system's text when it could not be started.
std::optional<std::string> iniciar_processo(const std::vector<std::string>& argv);

// Both through `xdg-open`; `mostrar` opens the folder that holds the item.
// Answers at once: the error when `xdg-open` could not be started.
class AbridorXdg : public Abridor {
public:
    void abrir(const std::filesystem::path& caminho, AoAbrir pronto) override;
    void mostrar(const std::filesystem::path& caminho, AoAbrir pronto) override;
};

}  // namespace app
