// Where a new PST, or any file the save writes, goes: an open file written
// through a buffer, or a byte buffer in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "nucleo/descritor.hpp"
#include "nucleo/resultado.hpp"

namespace correio::pst::escrita {

// Hands out bytes without zeroing them first: the output's buffers are made
// room in and then written over, so clearing them would be a pass for nothing.
template <class T>
struct SemZerar : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = SemZerar<U>;
    };
    SemZerar() = default;
    template <class U>
    SemZerar(const SemZerar<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using BufferSaida = std::vector<std::byte, SemZerar<std::byte>>;

// Where a PST goes: an open file (written through a buffer, zero runs left as
// holes) or a byte buffer in memory (the built-in template store). A file's
// full buffers are written by a thread of its own while the next one fills,
// so a write error may be reported by a later call; `fechar` reports any.
class SaidaPst {
public:
    static SaidaPst arquivo(nucleo::Descritor descritor);
    static SaidaPst memoria();

    SaidaPst(SaidaPst&&) noexcept;
    SaidaPst& operator=(SaidaPst&&) noexcept;
    ~SaidaPst();

    bool em_memoria() const { return !descritor_.aberto(); }
    // Length of the output as written so far, buffered bytes included.
    uint64_t tamanho() const { return fim_; }

    // Appends at the end.
    std::error_code acrescentar(std::span<const std::byte> dados);
    // Room for `quantos` bytes (at most TAMANHO_BUFFER) at the end, not
    // cleared: the caller fills every byte of it before the next call.
    nucleo::Resultado<std::span<std::byte>, std::error_code> acrescentar_lugar(size_t quantos);
    // Appends `quantos` zero bytes; long runs become a hole in a file.
    std::error_code acrescentar_zeros(uint64_t quantos);
    // Overwrites bytes already written (the buffer is flushed first).
    std::error_code sobrescrever(uint64_t deslocamento, std::span<const std::byte> dados);
    // Sends the buffered bytes to the file.
    std::error_code descarregar();

    // The file output: flushes, then closes, reporting a deferred write error.
    std::error_code fechar();
    // The memory output.
    const std::vector<std::byte>& bytes() const { return memoria_; }
    std::vector<std::byte> soltar_bytes() { return std::move(memoria_); }

private:
    struct Escoamento;

    SaidaPst();
    std::error_code gravar_buffer();
    // Waits for the bytes handed over to reach the file; the first error of theirs.
    std::error_code esperar_escoamento();

    nucleo::Descritor descritor_;
    std::unique_ptr<Escoamento> escoamento_;  // declared after the descriptor: it goes first
    std::vector<std::byte> memoria_;  // the whole output, for the memory kind
    BufferSaida buffer_;              // bytes not yet in the file
    uint64_t no_arquivo_ = 0;         // bytes of the file already written out
    uint64_t fim_ = 0;
};

// Size of the write buffer in front of a file output.
inline constexpr size_t TAMANHO_BUFFER = 256 * 1024;

}  // namespace correio::pst::escrita
