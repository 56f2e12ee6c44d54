/*
 * Opens first and judges afterwards: type, size and identity all come from one fstat of the open
 * descriptor, so a path renamed meanwhile cannot make them disagree.
 */
#include "arquivo_comum.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "nucleo/erro.hpp"

namespace nucleo::interno {

Resultado<ArquivoComum, std::error_code> abrir_arquivo_comum(const std::filesystem::path& caminho) {
    // O_NOCTTY keeps a terminal given as the path from becoming the controlling terminal; every
    // early return below closes the descriptor through its destructor.
    Descritor descritor{::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (!descritor.aberto()) return falha(ultimo_erro());

    struct stat estado {};
    if (::fstat(descritor.fd(), &estado) != 0) return falha(ultimo_erro());
    if (S_ISDIR(estado.st_mode)) return falha(erro_do_sistema(EISDIR));
    if (!S_ISREG(estado.st_mode)) return falha(erro_do_sistema(ENODEV));

    // Back to ordinary blocking reads now that it is known to be a plain file.
    const int marcas = ::fcntl(descritor.fd(), F_GETFL);
    if (marcas >= 0) ::fcntl(descritor.fd(), F_SETFL, marcas & ~O_NONBLOCK);

    return ArquivoComum{std::move(descritor), static_cast<uint64_t>(estado.st_size),
                        IdentidadeArquivo{static_cast<uint64_t>(estado.st_dev), static_cast<uint64_t>(estado.st_ino)}};
}

}  // namespace nucleo::interno
