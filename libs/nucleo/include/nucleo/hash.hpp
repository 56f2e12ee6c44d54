// The SHA-256 digest of a file and the errors of the check that the original
// stayed unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "nucleo/resultado.hpp"

namespace nucleo {

// Size of each read of the digest: the original may be many gigabytes. A
// piece that stays in the core's own cache between the read's copy and the
// digest's pass is read and digested about twice as fast as a larger one.
inline constexpr size_t PEDACO_HASH = 256 * 1024;

// The digest as 64 lower-case hexadecimal digits, or the system error of the
// open or of a read. The file is read in pieces of PEDACO_HASH, not mapped.
// Anything but a regular file fails (a folder with EISDIR, a FIFO or device
// with ENODEV), so a pipe can neither block nor pass for an empty file.
Resultado<std::string, std::error_code> hash_arquivo(const std::filesystem::path& caminho);

// hash_arquivo on a thread of its own, started at construction, so work that
// only reads the same file can go on beside it. The destructor waits for it.
class HashAoLado {
public:
    struct Resumo {
        Resultado<std::string, std::error_code> hash;
        // Whether the file kept its size and modification time from the
        // construction to the end of the digest: a file written meanwhile may
        // have been read by the work beside it as it was before the digest saw it.
        bool estavel = false;
    };

    explicit HashAoLado(std::filesystem::path caminho);
    HashAoLado(const HashAoLado&) = delete;
    HashAoLado& operator=(const HashAoLado&) = delete;

    // Whether the digest is done, without waiting for it.
    bool pronto() const;
    // The digest, waiting for it the first time.
    const Resumo& esperar();

private:
    std::future<Resumo> futuro_;
    std::optional<Resumo> resumo_;
};

class ErroNucleo {
public:
    struct NaoEncontrado {
        std::filesystem::path caminho;
    };
    struct NaoEArquivo {
        std::filesystem::path caminho;
    };
    struct Leitura {
        std::error_code erro;
    };
    struct OriginalMudou {
        std::string antes;
        std::string depois;
    };
    using Causa = std::variant<NaoEncontrado, NaoEArquivo, Leitura, OriginalMudou>;

    template <typename C>
        requires std::is_constructible_v<Causa, C>
    ErroNucleo(C causa) : causa_(std::move(causa)) {}

    const Causa& causa() const { return causa_; }

    // The message in the current language at the moment of the call.
    std::string texto() const;

private:
    Causa causa_;
};

// The path as text for messages: bytes that are not valid UTF-8 become U+FFFD.
std::string texto_do_caminho(const std::filesystem::path& caminho);

// What the original-file check needs before digesting: the file's size, or
// NaoEncontrado when nothing is there, NaoEArquivo when it is not a regular
// file, and Leitura when its status cannot be read for another reason
// (permission, I/O error).
Resultado<uint64_t, ErroNucleo> conferir_original(const std::filesystem::path& caminho);

}  // namespace nucleo
