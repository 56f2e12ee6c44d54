#include "nucleo/hash.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <type_traits>
#include <vector>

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
    std::vector<unsigned char> pedaco(PEDACO_HASH);
    for (;;) {
        const ssize_t lidos = ::read(fd, pedaco.data(), pedaco.size());
        if (lidos < 0) {
            if (errno == EINTR) continue;
            return falha(ultimo_erro());
        }
        if (lidos == 0) break;
        if (EVP_DigestUpdate(contexto.get(), pedaco.data(), static_cast<size_t>(lidos)) != 1) {
            return falha(erro_do_sistema(ENOMEM));
        }
    }

    std::array<unsigned char, EVP_MAX_MD_SIZE> resumo{};
    unsigned int comprimento = 0;
    if (EVP_DigestFinal_ex(contexto.get(), resumo.data(), &comprimento) != 1) return falha(erro_do_sistema(ENOMEM));
    return em_hexadecimal(std::span{resumo.data(), comprimento});
}

std::string texto_do_caminho(const std::filesystem::path& caminho) {
    const std::string& bytes = caminho.native();
    std::string texto;
    texto.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Length of the sequence and the smallest and largest second byte it allows
        // (this rules out overlong forms, surrogates and code points past U+10FFFF).
        size_t comprimento = 0;
        unsigned char minimo = 0x80, maximo = 0xBF;
        if (b < 0x80) comprimento = 1;
        else if (b >= 0xC2 && b <= 0xDF) comprimento = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            comprimento = 3;
            if (b == 0xE0) minimo = 0xA0;
            if (b == 0xED) maximo = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            comprimento = 4;
            if (b == 0xF0) minimo = 0x90;
            if (b == 0xF4) maximo = 0x8F;
        }
        size_t valido = comprimento == 0 ? 0 : 1;
        while (valido > 0 && valido < comprimento && i + valido < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[i + valido]);
            const bool cabe = valido == 1 ? (c >= minimo && c <= maximo) : (c >= 0x80 && c <= 0xBF);
            if (!cabe) break;
            ++valido;
        }
        if (valido == comprimento && comprimento > 0) {
            texto.append(bytes, i, comprimento);
            i += comprimento;
        } else {
            // One replacement for the longest broken start, as decoders usually do.
            texto.append("\xEF\xBF\xBD");
            i += valido == 0 ? 1 : valido;
        }
    }
    return texto;
}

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
