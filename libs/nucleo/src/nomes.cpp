#include "nucleo/nomes.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "nucleo/erro.hpp"

namespace nucleo {

namespace {

constexpr uint32_t ULTIMO_NUMERO = std::numeric_limits<uint32_t>::max();

enum class Ocupacao { Livre, Ocupado, Indeterminavel };

// Whether anything occupies the path, a broken symbolic link included. A failure
// that concerns the folder or the length of the path, not the entry, is the same
// for every candidate: no name there can be tested, and counting on would not end.
Ocupacao ocupacao(const std::filesystem::path& caminho) {
    struct stat estado {};
    if (::lstat(caminho.c_str(), &estado) == 0) return Ocupacao::Ocupado;
    switch (errno) {
        case ENOENT:
            return Ocupacao::Livre;
        case EACCES:
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return Ocupacao::Indeterminavel;
        default:
            // An entry that is there but cannot be read is not a free name.
            return Ocupacao::Ocupado;
    }
}

}  // namespace

std::string nome_candidato(std::string_view base, std::string_view extensao, uint32_t numero) {
    std::string nome{base};
    if (numero >= 2) {
        nome += " (";
        nome += std::to_string(numero);
        nome += ')';
    }
    if (!extensao.empty()) {
        nome += '.';
        nome += extensao;
    }
    return nome;
}

std::filesystem::path caminho_livre(const std::filesystem::path& pasta, std::string_view base,
                                    std::string_view extensao) {
    for (uint32_t numero = 1;; ++numero) {
        auto candidato = pasta / nome_candidato(base, extensao, numero);
        // An untestable name is returned as it is: creating it will report the real error.
        if (numero == ULTIMO_NUMERO || ocupacao(candidato) != Ocupacao::Ocupado) return candidato;
    }
}

Resultado<ArquivoLivre, std::error_code> criar_arquivo_livre(const std::filesystem::path& pasta,
                                                             std::string_view base,
                                                             std::string_view extensao) {
    for (uint32_t numero = 1;; ++numero) {
        auto candidato = pasta / nome_candidato(base, extensao, numero);
        // O_EXCL also refuses a symbolic link, broken or not, so nothing is followed.
        const int fd = ::open(candidato.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) return ArquivoLivre{std::move(candidato), Descritor{fd}};
        if (errno != EEXIST || numero == ULTIMO_NUMERO) return falha(ultimo_erro());
    }
}

Resultado<std::filesystem::path, std::error_code> criar_pasta_livre(const std::filesystem::path& pasta,
                                                                    std::string_view base) {
    for (uint32_t numero = 1;; ++numero) {
        auto candidato = pasta / nome_candidato(base, {}, numero);
        if (::mkdir(candidato.c_str(), 0777) == 0) return candidato;
        if (errno != EEXIST || numero == ULTIMO_NUMERO) return falha(ultimo_erro());
    }
}

}  // namespace nucleo
