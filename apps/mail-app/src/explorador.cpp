/*
 * Checks that a path the page asks for belongs to the last save, and hands paths to the desktop
 * through xdg-open as file URIs. The check is separate from the opening: AbridorXdg takes whatever
 * path it is given, so caminho_para_abrir has to come first. The callback runs before `abrir` or
 * `mostrar` returns and reports only whether the program could be started, not how it ended.
 */
#include "app/explorador.hpp"

#include "app/argumentos.hpp"

#include <nucleo/erro.hpp>

#include <spawn.h>
#include <sys/wait.h>

#include <system_error>
#include <thread>

extern char** environ;

namespace app {

Resultado<std::optional<std::filesystem::path>> caminho_para_abrir(EstadoCompartilhado& estado,
                                                                   std::string_view comando,
                                                                   const std::string& caminho) {
    const std::filesystem::path alvo = caminho;
    // Tested before existence, so a path outside the last save gets the same refusal whether or
    // not it exists.
    if (caminho.empty() || !saida_conhecida(estado, alvo)) {
        return falha(argumento_recusado(comando, "caminho", "not a file or folder of the last save"));
    }
    // The user may have moved or deleted it since: nothing to show, and not
    // an error of the program.
    std::error_code erro;
    // With an error_code the check does not throw; if it fails, the path is treated as gone.
    if (!std::filesystem::exists(alvo, erro)) return std::optional<std::filesystem::path>{};
    return std::optional<std::filesystem::path>{alvo};
}

// A file is shown through its folder: /a/b.pst gives /a, while the folder /a gives itself. A path
// that cannot be checked also gives its parent.
std::filesystem::path pasta_para_mostrar(const std::filesystem::path& caminho) {
    std::error_code erro;
    if (std::filesystem::is_directory(caminho, erro)) return caminho;
    return caminho.parent_path();
}

std::string uri_de_arquivo(const std::filesystem::path& caminho) {
    std::error_code erro;
    std::filesystem::path absoluto = std::filesystem::absolute(caminho, erro);
    if (erro) absoluto = caminho;
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char letra : absoluto.string()) {
        const auto c = static_cast<unsigned char>(letra);
        // Anything else is encoded byte by byte, so a space becomes %20 and the two UTF-8 bytes of
        // "é" become %C3%A9. The slash stays, since it separates the components.
        const bool livre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (livre) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 0x0F];
        }
    }
    return uri;
}

std::optional<std::string> iniciar_processo(const std::vector<std::string>& argv) {
    if (argv.empty()) return nucleo::texto_do_erro(nucleo::erro_do_sistema(EINVAL));
    std::vector<char*> ponteiros;
    // These pointers borrow the strings in `argv`, which must stay unchanged until the spawn. The
    // null added after them ends the list.
    for (const std::string& argumento : argv) ponteiros.push_back(const_cast<char*>(argumento.c_str()));
    ponteiros.push_back(nullptr);
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno, and looks the program up in PATH.
    const int erro = posix_spawnp(&pid, ponteiros[0], nullptr, nullptr, ponteiros.data(), environ);
    if (erro != 0) return nucleo::texto_do_erro(nucleo::erro_do_sistema(erro));
    // Nobody waits for the program; this only keeps it from lingering as a
    // zombie once it ends.
    std::thread([pid] {
        int situacao = 0;
        // A signal can interrupt the wait; without another try the ended child would stay
        // unreaped.
        while (waitpid(pid, &situacao, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return std::nullopt;
}

void AbridorXdg::abrir(const std::filesystem::path& caminho, AoAbrir pronto) {
    pronto(iniciar_processo({"xdg-open", uri_de_arquivo(caminho)}));
}

void AbridorXdg::mostrar(const std::filesystem::path& caminho, AoAbrir pronto) {
    pronto(iniciar_processo({"xdg-open", uri_de_arquivo(pasta_para_mostrar(caminho))}));
}

}  // namespace app
