// A new output file written through a small buffer, so that a message goes to
// the system in a few large writes instead of one per line.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include <nucleo/descritor.hpp>

namespace correio::tarefa {

inline constexpr size_t BUFFER_SAIDA = 8 * 1024;

class SaidaBuffer {
public:
    explicit SaidaBuffer(nucleo::Descritor arquivo) : arquivo_(std::move(arquivo)) { buffer_.reserve(BUFFER_SAIDA); }

    // The first write error is kept and every later call gives it again.
    std::error_code escrever(std::span<const std::byte> bytes);
    std::error_code escrever(std::string_view texto);
    // Writes what is held and closes the file.
    std::error_code fechar();

private:
    std::error_code despejar();

    nucleo::Descritor arquivo_;
    std::vector<std::byte> buffer_;
    std::error_code erro_;
};

}  // namespace correio::tarefa
