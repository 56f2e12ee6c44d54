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

std::error_code Descritor::escrever(std::span<const std::byte> bytes) const {
    while (!bytes.empty()) {
        const ssize_t escritos = ::write(fd_, bytes.data(), bytes.size());
        if (escritos < 0) {
            if (errno == EINTR) continue;
            return ultimo_erro();
        }
        if (escritos == 0) return erro_do_sistema(EIO);
        bytes = bytes.subspan(static_cast<size_t>(escritos));
    }
    return {};
}

std::error_code Descritor::escrever(std::string_view texto) const {
    return escrever(std::as_bytes(std::span{texto.data(), texto.size()}));
}

}  // namespace nucleo
