#include "nucleo/descritor.hpp"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "nucleo/erro.hpp"

namespace nucleo {

Descritor::~Descritor() { (void)fechar(); }

Descritor::Descritor(Descritor&& outro) noexcept : fd_(outro.soltar()) {}

Descritor& Descritor::operator=(Descritor&& outro) noexcept {
    if (this != &outro) {
        (void)fechar();
        fd_ = outro.soltar();
    }
    return *this;
}

int Descritor::soltar() { return std::exchange(fd_, -1); }

std::error_code Descritor::fechar() {
    if (fd_ < 0) return {};
    // The descriptor is gone after close even when it reports an error; never retry.
    const int resultado = ::close(std::exchange(fd_, -1));
    return resultado == 0 ? std::error_code{} : ultimo_erro();
}

namespace {

// Calls `escrever(bytes, feitos)` until every byte is written, going on after
// interrupted or partial writes; a write that accepts nothing is an error.
template <class Escrever>
std::error_code escrever_tudo(std::span<const std::byte> bytes, Escrever escrever) {
    uint64_t feitos = 0;
    while (!bytes.empty()) {
        const ssize_t escritos = escrever(bytes, feitos);
        if (escritos < 0) {
            if (errno == EINTR) continue;
            return ultimo_erro();
        }
        if (escritos == 0) return erro_do_sistema(EIO);
        bytes = bytes.subspan(static_cast<size_t>(escritos));
        feitos += static_cast<uint64_t>(escritos);
    }
    return {};
}

}  // namespace

std::error_code Descritor::escrever(std::span<const std::byte> bytes) const {
    return escrever_tudo(bytes, [this](std::span<const std::byte> resto, uint64_t) {
        return ::write(fd_, resto.data(), resto.size());
    });
}

std::error_code escrever_em(int fd, std::span<const std::byte> bytes, uint64_t deslocamento) {
    return escrever_tudo(bytes, [fd, deslocamento](std::span<const std::byte> resto, uint64_t feitos) {
        return ::pwrite(fd, resto.data(), resto.size(), static_cast<off_t>(deslocamento + feitos));
    });
}

std::error_code Descritor::escrever(std::string_view texto) const {
    return escrever(std::as_bytes(std::span{texto.data(), texto.size()}));
}

}  // namespace nucleo
