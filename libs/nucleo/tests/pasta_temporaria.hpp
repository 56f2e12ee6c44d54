// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace nucleo::teste {

class PastaTemporaria {
public:
    PastaTemporaria() {
        std::string modelo = (std::filesystem::temp_directory_path() / "quorix-nucleo-XXXXXX").string();
        if (::mkdtemp(modelo.data()) != nullptr) caminho_ = modelo;
    }
    ~PastaTemporaria() {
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

private:
    std::filesystem::path caminho_;
};

inline std::string ler_tudo(const std::filesystem::path& caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

// Permission bits do not stop the superuser, so tests of unreadable entries skip then.
inline bool sou_superusuario() { return ::geteuid() == 0; }

}  // namespace nucleo::teste
