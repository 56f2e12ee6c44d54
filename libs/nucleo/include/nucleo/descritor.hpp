// An open file descriptor owned by one object, closed when it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <system_error>

namespace nucleo {

class Descritor {
public:
    Descritor() = default;
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor();

    Descritor(Descritor&& outro) noexcept;
    Descritor& operator=(Descritor&& outro) noexcept;
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;

    int fd() const { return fd_; }
    bool aberto() const { return fd_ >= 0; }

    // Hands the descriptor over; this object then owns nothing.
    int soltar();

    // Closes now, reporting the error that a deferred write may surface at close.
    std::error_code fechar();

    // Writes every byte, going on after interrupted or partial writes; a write
    // that accepts nothing is an error.
    std::error_code escrever(std::span<const std::byte> bytes) const;
    std::error_code escrever(std::string_view texto) const;

private:
    int fd_ = -1;
};

// Writes every byte into the open file `fd` at `deslocamento`, leaving its
// position alone, as Descritor::escrever goes on after interrupted or partial
// writes; for a file written from several threads at once.
std::error_code escrever_em(int fd, std::span<const std::byte> bytes, uint64_t deslocamento);

}  // namespace nucleo
