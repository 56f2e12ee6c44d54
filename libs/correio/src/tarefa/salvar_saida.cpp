#include "salvar_saida.hpp"

namespace correio::tarefa {

std::error_code SaidaBuffer::despejar() {
    if (!erro_ && !buffer_.empty()) erro_ = arquivo_.escrever(buffer_);
    buffer_.clear();
    return erro_;
}

std::error_code SaidaBuffer::escrever(std::span<const std::byte> bytes) {
    if (erro_) return erro_;
    if (buffer_.size() + bytes.size() > BUFFER_SAIDA) {
        if (despejar()) return erro_;
        // What does not fit in an empty buffer goes straight to the file.
        if (bytes.size() >= BUFFER_SAIDA) return erro_ = arquivo_.escrever(bytes);
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return {};
}

std::error_code SaidaBuffer::escrever(std::string_view texto) {
    return escrever(std::as_bytes(std::span{texto.data(), texto.size()}));
}

std::error_code SaidaBuffer::fechar() {
    if (despejar()) return erro_;
    return erro_ = arquivo_.fechar();
}

}  // namespace correio::tarefa
