#include "nucleo/hash.hpp"
#include "nucleo/utf8.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <type_traits>

#include "arquivo_comum.hpp"
#include "nucleo/erro.hpp"
#include "nucleo/idioma.hpp"

namespace nucleo {

namespace {

using ContextoSha = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

std::string em_hexadecimal(std::span<const unsigned char> bytes) {
    static constexpr char DIGITOS[] = "0123456789abcdef";
    std::string texto;
    texto.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        texto.push_back(DIGITOS[b >> 4]);
        texto.push_back(DIGITOS[b & 0x0F]);
    }
    return texto;
}

// Whether a status failure means that nothing is at the path, as opposed to a
// path that is there but cannot be looked at.
bool significa_ausente(int numero) { return numero == ENOENT || numero == ENOTDIR; }

}  // namespace

Resultado<std::string, std::error_code> hash_arquivo(const std::filesystem::path& caminho) {
    auto aberto = interno::abrir_arquivo_comum(caminho);
    if (!aberto) return falha(aberto.erro());
    const int fd = aberto->descritor.fd();

    ContextoSha contexto{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    if (!contexto || EVP_DigestInit_ex(contexto.get(), EVP_sha256(), nullptr) != 1) {
        return falha(erro_do_sistema(ENOMEM));
    }

    // Read once front to back: ask for generous read-ahead.
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Not cleared: every byte digested was first written by the read.
    const auto pedaco = std::make_unique_for_overwrite<unsigned char[]>(PEDACO_HASH);
    for (;;) {
        const ssize_t lidos = ::read(fd, pedaco.get(), PEDACO_HASH);
        if (lidos < 0) {
            if (errno == EINTR) continue;
            return falha(ultimo_erro());
        }
        if (lidos == 0) break;
        if (EVP_DigestUpdate(contexto.get(), pedaco.get(), static_cast<size_t>(lidos)) != 1) {
            return falha(erro_do_sistema(ENOMEM));
        }
    }

    std::array<unsigned char, EVP_MAX_MD_SIZE> resumo{};
    unsigned int comprimento = 0;
    if (EVP_DigestFinal_ex(contexto.get(), resumo.data(), &comprimento) != 1) return falha(erro_do_sistema(ENOMEM));
    return em_hexadecimal(std::span{resumo.data(), comprimento});
}

HashAoLado::HashAoLado(std::filesystem::path caminho) {
    auto marca = [caminho] {
        struct stat estado {};
        if (::stat(caminho.c_str(), &estado) != 0) return std::optional<std::pair<off_t, timespec>>{};
        return std::optional{std::pair{estado.st_size, estado.st_mtim}};
    };
    futuro_ = std::async(std::launch::async, [caminho = std::move(caminho), marca, antes = marca()] {
        Resumo resumo{hash_arquivo(caminho), false};
        const auto depois = marca();
        resumo.estavel = antes && depois && antes->first == depois->first &&
                         antes->second.tv_sec == depois->second.tv_sec &&
                         antes->second.tv_nsec == depois->second.tv_nsec;
        return resumo;
    });
}

bool HashAoLado::pronto() const {
    return resumo_ || futuro_.wait_for(std::chrono::seconds{0}) == std::future_status::ready;
}

const HashAoLado::Resumo& HashAoLado::esperar() {
    if (!resumo_) resumo_.emplace(futuro_.get());
    return *resumo_;
}

std::string texto_do_caminho(const std::filesystem::path& caminho) { return utf8_valido(caminho.native()); }

std::string ErroNucleo::texto() const {
    return std::visit(
        [](const auto& causa) -> std::string {
            using C = std::decay_t<decltype(causa)>;
            if constexpr (std::is_same_v<C, NaoEncontrado>) {
                return traduzir("erro-nao-encontrado", {{"caminho", texto_do_caminho(causa.caminho)}});
            } else if constexpr (std::is_same_v<C, NaoEArquivo>) {
                return traduzir("erro-nao-e-arquivo", {{"caminho", texto_do_caminho(causa.caminho)}});
            } else if constexpr (std::is_same_v<C, Leitura>) {
                return traduzir("erro-leitura", {{"erro", texto_do_erro(causa.erro)}});
            } else {
                return traduzir("erro-original-mudou", {{"antes", causa.antes}, {"depois", causa.depois}});
            }
        },
        causa_);
}

Resultado<uint64_t, ErroNucleo> conferir_original(const std::filesystem::path& caminho) {
    struct stat estado {};
    if (::stat(caminho.c_str(), &estado) != 0) {
        const int numero = errno;
        if (significa_ausente(numero)) return falha(ErroNucleo{ErroNucleo::NaoEncontrado{caminho}});
        return falha(ErroNucleo{ErroNucleo::Leitura{erro_do_sistema(numero)}});
    }
    if (!S_ISREG(estado.st_mode)) return falha(ErroNucleo{ErroNucleo::NaoEArquivo{caminho}});
    return static_cast<uint64_t>(estado.st_size);
}

}  // namespace nucleo
