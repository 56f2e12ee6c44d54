/*
 * Passes writes on to the buffered output until one fails; after that nothing more is written, and
 * closing gives the kept error too.
 */
#include "salvar_saida.hpp"

namespace correio::tarefa {

std::error_code SaidaBuffer::escrever(std::span<const std::byte> bytes) {
    if (!erro_) erro_ = saida_.acrescentar(bytes);
    return erro_;
}

std::error_code SaidaBuffer::escrever(std::string_view texto) {
    return escrever(std::as_bytes(std::span{texto.data(), texto.size()}));
}

std::error_code SaidaBuffer::fechar() {
    if (erro_) return erro_;
    return erro_ = saida_.fechar();
}

}  // namespace correio::tarefa
