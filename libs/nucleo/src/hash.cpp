/*
 * Computes the SHA-256 of a file as lowercase hex, either in the caller's thread or in a
 * background task, and turns failures into translated text. The path of the data is: hash_arquivo
 * opens the file, a reader thread fills two buffers in turn, and the calling thread feeds them to
 * the digest. HashAoLado runs that same function in an async task between two stat calls, so its
 * result also tells whether the file held still meanwhile. conferir_original is separate: it looks
 * at the path by stat alone and gives a size or an ErroNucleo.
 */
#include "nucleo/hash.hpp"
#include "nucleo/utf8.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "arquivo_comum.hpp"
#include "nucleo/erro.hpp"
#include "nucleo/idioma.hpp"

namespace nucleo {

namespace {

using ContextoSha = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// High half first: the byte 0x1F gives "1f", so a 32-byte digest makes 64 characters.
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

// One read into `pedaco`, again after a signal: its byte count, or -1 with errno set.
ssize_t ler_um(int fd, std::span<unsigned char> pedaco) {
    for (;;) {
        const ssize_t lidos = ::read(fd, pedaco.data(), pedaco.size());
        // A count below the buffer's size is passed on as it is, so callers must go on until 0,
        // the end of the file, and not stop at a short piece.
        if (lidos >= 0 || errno != EINTR) return lidos;
    }
}

// Hands `usar` the file's bytes front to back, in pieces of PEDACO_HASH, while
// a thread of its own reads the next piece: copying a piece out of the page
// cache takes about a third of what digesting it does, and one core did both
// in turn. Gives false when `usar` does; a failed read's error goes to `erro`.
template <class Usar>
bool ler_em_pedacos(int fd, std::error_code& erro, Usar usar) {
    // A buffer that changes hands through `cheia`: false, it belongs to the reader; true, to the
    // digesting side. That is why the bytes can be filled and digested without holding `trava`.
    struct Vaga {
        // Not cleared: every byte used was first written by the read.
        std::unique_ptr<unsigned char[]> bytes = std::make_unique_for_overwrite<unsigned char[]>(PEDACO_HASH);
        ssize_t lidos = 0;
        int numero = 0;  // errno of a failed read
        bool cheia = false;
    };
    std::array<Vaga, 2> vagas;
    std::mutex trava;
    std::condition_variable mudou;
    bool parar = false;
    const auto ler = [&] {
        // Both sides start at slot 0 and alternate 0, 1, 0, 1, which keeps the pieces in file
        // order without a queue.
        for (size_t k = 0;; k ^= 1) {
            Vaga& vaga = vagas[k];
            {
                std::unique_lock espera(trava);
                // `parar` has to end this wait too: if the other side gives up while this slot is
                // full, nobody will empty it and the join would hang.
                mudou.wait(espera, [&] { return parar || !vaga.cheia; });
                if (parar) return;
            }
            const ssize_t lidos = ler_um(fd, {vaga.bytes.get(), PEDACO_HASH});
            // errno belongs to each thread, so it is taken here and carried over in the slot.
            const int numero = lidos < 0 ? errno : 0;
            {
                std::lock_guard guarda(trava);
                vaga.lidos = lidos;
                vaga.numero = numero;
                vaga.cheia = true;
            }
            mudou.notify_all();
            // The end or the failure is published as a full slot before leaving; the digesting
            // side stops on that slot.
            if (lidos <= 0) return;
        }
    };
    std::thread leitor;
    try {
        leitor = std::thread(ler);
    } catch (const std::system_error&) {
        // No thread to spare: read and digest in turn.
        for (;;) {
            const ssize_t lidos = ler_um(fd, {vagas[0].bytes.get(), PEDACO_HASH});
            if (lidos < 0) {
                erro = ultimo_erro();
                // True only says that `usar` refused nothing; the caller has to look at `erro` as
                // well.
                return true;
            }
            if (lidos == 0) return true;
            if (!usar(std::span<const unsigned char>(vagas[0].bytes.get(), static_cast<size_t>(lidos)))) return false;
        }
    }
    // Has to run before leaving once the thread exists: the thread uses this function's locals by
    // reference, and destroying a joinable std::thread ends the program.
    const auto terminar = [&] {
        {
            std::lock_guard guarda(trava);
            // Set under the lock so that the reader cannot miss it between testing its condition
            // and going to sleep.
            parar = true;
        }
        mudou.notify_all();
        leitor.join();
    };
    for (size_t k = 0;; k ^= 1) {
        Vaga& vaga = vagas[k];
        {
            std::unique_lock espera(trava);
            mudou.wait(espera, [&] { return vaga.cheia; });
        }
        // Read without the lock, since the reader leaves a full slot alone until `cheia` is
        // cleared.
        if (vaga.lidos < 0) erro = erro_do_sistema(vaga.numero);
        if (vaga.lidos <= 0) break;
        if (!usar(std::span<const unsigned char>(vaga.bytes.get(), static_cast<size_t>(vaga.lidos)))) {
            terminar();
            return false;
        }
        {
            std::lock_guard guarda(trava);
            vaga.cheia = false;
        }
        mudou.notify_all();
    }
    terminar();
    return true;
}

}  // namespace

Resultado<std::string, std::error_code> hash_arquivo(const std::filesystem::path& caminho) {
    auto aberto = interno::abrir_arquivo_comum(caminho);
    if (!aberto) return falha(aberto.erro());
    const int fd = aberto->descritor.fd();

    ContextoSha contexto{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    if (!contexto || EVP_DigestInit_ex(contexto.get(), EVP_sha256(), nullptr) != 1) {
        // OpenSSL failures have no errno of their own and are reported as ENOMEM, here and below.
        return falha(erro_do_sistema(ENOMEM));
    }

    // Read once front to back: ask for generous read-ahead.
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::error_code erro;
    const bool lido = ler_em_pedacos(fd, erro, [&](std::span<const unsigned char> pedaco) {
        return EVP_DigestUpdate(contexto.get(), pedaco.data(), pedaco.size()) == 1;
    });
    // Tested before `lido`, which is true after a failed read.
    if (erro) return falha(erro);
    if (!lido) return falha(erro_do_sistema(ENOMEM));

    std::array<unsigned char, EVP_MAX_MD_SIZE> resumo{};
    unsigned int comprimento = 0;
    if (EVP_DigestFinal_ex(contexto.get(), resumo.data(), &comprimento) != 1) return falha(erro_do_sistema(ENOMEM));
    // Takes just the bytes written, 32 for SHA-256, out of an array sized for the largest digest.
    return em_hexadecimal(std::span{resumo.data(), comprimento});
}

HashAoLado::HashAoLado(std::filesystem::path caminho) {
    auto marca = [caminho] {
        struct stat estado {};
        if (::stat(caminho.c_str(), &estado) != 0) return std::optional<std::pair<off_t, timespec>>{};
        return std::optional{std::pair{estado.st_size, estado.st_mtim}};
    };
    // `antes` is taken in the constructor's thread, before the task starts, so a change made while
    // the task waits to run is noticed too. `marca` has its own copy of the path and is not
    // affected by the move.
    futuro_ = std::async(std::launch::async, [caminho = std::move(caminho), marca, antes = marca()] {
        Resumo resumo{hash_arquivo(caminho), false};
        const auto depois = marca();
        // A failed stat on either side counts as not stable. So does a rewrite to the same size,
        // as long as the modification time differs.
        resumo.estavel = antes && depois && antes->first == depois->first &&
                         antes->second.tv_sec == depois->second.tv_sec &&
                         antes->second.tv_nsec == depois->second.tv_nsec;
        return resumo;
    });
}

bool HashAoLado::pronto() const {
    // resumo_ is tested first because the get() in esperar uses up a std::future, which may not be
    // waited on afterwards.
    return resumo_ || futuro_.wait_for(std::chrono::seconds{0}) == std::future_status::ready;
}

const HashAoLado::Resumo& HashAoLado::esperar() {
    // The result is fetched once and kept, so later calls give a reference to the same object.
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
                // Takes whatever alternative is left, so a new one without `antes` and `depois`
                // fails to compile here.
                return traduzir("erro-original-mudou", {{"antes", causa.antes}, {"depois", causa.depois}});
            }
        },
        causa_);
}

Resultado<uint64_t, ErroNucleo> conferir_original(const std::filesystem::path& caminho) {
    struct stat estado {};
    if (::stat(caminho.c_str(), &estado) != 0) {
        // Saved at once, before another call can overwrite errno.
        const int numero = errno;
        if (significa_ausente(numero)) return falha(ErroNucleo{ErroNucleo::NaoEncontrado{caminho}});
        return falha(ErroNucleo{ErroNucleo::Leitura{erro_do_sistema(numero)}});
    }
    // stat follows symbolic links, so a link to a regular file passes, while a directory or a
    // device does not.
    if (!S_ISREG(estado.st_mode)) return falha(ErroNucleo{ErroNucleo::NaoEArquivo{caminho}});
    return static_cast<uint64_t>(estado.st_size);
}

}  // namespace nucleo
