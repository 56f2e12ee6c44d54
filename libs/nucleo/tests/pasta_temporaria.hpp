// A fresh folder for one test, removed with everything in it afterwards; every
// test module takes its scratch folders from here.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace nucleo::teste {

// Made under the system's temporary folder with a name no other run can take;
// kept when QUORIX_MANTER_TEMPORARIOS is set, to look at what a test wrote.
class PastaTemporaria {
public:
    PastaTemporaria() {
        std::string modelo = (std::filesystem::temp_directory_path() / "quorix-teste-XXXXXX").string();
        // A test must not go on to write into "" (the working folder).
        if (::mkdtemp(modelo.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + modelo);
        }
        caminho_ = modelo;
        // Open to other users, so that a step run without privileges reaches inside.
        ::chmod(caminho_.c_str(), 0755);
    }
    ~PastaTemporaria() {
        if (std::getenv("QUORIX_MANTER_TEMPORARIOS") != nullptr) return;
        std::error_code ignorado;
        std::filesystem::remove_all(caminho_, ignorado);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    const std::filesystem::path& caminho() const { return caminho_; }
    std::filesystem::path operator/(std::string_view nome) const { return caminho_ / nome; }

    // Writes a file of the given content and returns its path.
    std::filesystem::path escrever(std::string_view nome, std::string_view conteudo) const {
        auto destino = caminho_ / nome;
        std::ofstream(destino, std::ios::binary) << conteudo;
        return destino;
    }
    // A copy of a file in the folder, under its own name.
    std::filesystem::path copiar(const std::filesystem::path& origem) const {
        auto copia = caminho_ / origem.filename();
        std::filesystem::copy_file(origem, copia);
        return copia;
    }
    // How many entries the folder holds.
    size_t arquivos() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(caminho_), {}));
    }

private:
    std::filesystem::path caminho_;
};

inline std::string ler_tudo(const std::filesystem::path& caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

// Runs `passo` where permission bits apply: as it is for an ordinary user, and for
// the superuser (whom they do not stop) in a child process turned into "nobody".
// Gives what `passo` returned (0 to 255), or -1 when the child could not run it.
template <typename Passo>
int sem_privilegios(Passo passo) {
    if (::geteuid() != 0) return passo();
    const pid_t filho = ::fork();
    if (filho < 0) return -1;
    if (filho == 0) {
        constexpr uid_t NINGUEM = 65534;
        if (::setgid(NINGUEM) != 0 || ::setuid(NINGUEM) != 0) ::_exit(255);
        ::_exit(passo());
    }
    int estado = 0;
    if (::waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado)) return -1;
    return WEXITSTATUS(estado);
}

}  // namespace nucleo::teste
