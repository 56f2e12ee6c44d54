// A new output file written through the writer's buffered output, so that a
// message goes to the system in a few large writes instead of one per line.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <system_error>

#include <correio/pst/escrita/saida.hpp>
#include <nucleo/descritor.hpp>

namespace correio::tarefa {

class SaidaBuffer {
public:
    explicit SaidaBuffer(nucleo::Descritor arquivo) : saida_(pst::escrita::SaidaPst::arquivo(std::move(arquivo))) {}

    // The first write error is kept and every later call gives it again.
    std::error_code escrever(std::span<const std::byte> bytes);
    std::error_code escrever(std::string_view texto);
    // Writes what is held and closes the file.
    std::error_code fechar();

private:
    pst::escrita::SaidaPst saida_;
    std::error_code erro_;
};

}  // namespace correio::tarefa
