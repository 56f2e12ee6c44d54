#include "salvar_rascunho.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>
#include <string>
#include <utility>

#include <nucleo/erro.hpp>
#include <nucleo/nomes.hpp>

namespace correio::tarefa {

namespace {

// Hidden, and named so a user who finds one after a crash knows what it was.
constexpr std::string_view MODELO_PASTA = ".quorix-salvando-XXXXXX";

// A rename that fails rather than replace what is at the target. File systems
// without the flag fall back to a test and a plain rename.
int renomear_sem_substituir(const std::filesystem::path& de, const std::filesystem::path& para) {
    if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    struct stat estado {};
    if (::lstat(para.c_str(), &estado) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(de.c_str(), para.c_str());
}

}  // namespace

nucleo::Resultado<Rascunho, std::error_code> Rascunho::criar(const std::filesystem::path& pasta_saida) {
    std::string modelo = (pasta_saida / MODELO_PASTA).string();
    if (::mkdtemp(modelo.data()) == nullptr) return nucleo::falha(nucleo::ultimo_erro());
    return Rascunho{pasta_saida, std::filesystem::path{modelo}};
}

Rascunho::Rascunho(Rascunho&& outro) noexcept
    : pasta_saida_(std::move(outro.pasta_saida_)), pasta_(std::exchange(outro.pasta_, {})) {}

Rascunho::~Rascunho() {
    if (pasta_.empty()) return;
    std::error_code ignorado;
    std::filesystem::remove_all(pasta_, ignorado);
}

nucleo::Resultado<std::filesystem::path, std::error_code> Rascunho::publicar(const std::filesystem::path& pronto,
                                                                             std::string_view base,
                                                                             std::string_view extensao) const {
    for (uint32_t numero = 1;; ++numero) {
        auto destino = pasta_saida_ / nucleo::nome_candidato(base, extensao, numero);
        if (renomear_sem_substituir(pronto, destino) == 0) return destino;
        if (errno != EEXIST && errno != ENOTEMPTY) return nucleo::falha(nucleo::ultimo_erro());
        if (numero == std::numeric_limits<uint32_t>::max()) return nucleo::falha(nucleo::ultimo_erro());
    }
}

}  // namespace correio::tarefa
