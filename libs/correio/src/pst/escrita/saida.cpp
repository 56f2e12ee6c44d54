#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "arquivo.hpp"
#include "nucleo/erro.hpp"

namespace correio::pst::escrita {

namespace {

// Zero runs at least this long are skipped with a seek and left as a hole.
constexpr uint64_t ZEROS_COMO_BURACO = 64 * 1024;

std::error_code posicionar(int fd, uint64_t deslocamento) {
    if (::lseek(fd, static_cast<off_t>(deslocamento), SEEK_SET) < 0) return nucleo::ultimo_erro();
    return {};
}

}  // namespace

SaidaPst SaidaPst::arquivo(nucleo::Descritor descritor) {
    SaidaPst saida;
    saida.descritor_ = std::move(descritor);
    saida.buffer_.reserve(TAMANHO_BUFFER);
    return saida;
}

SaidaPst SaidaPst::memoria() { return SaidaPst{}; }

std::error_code SaidaPst::gravar_buffer() {
    if (buffer_.empty()) return {};
    if (auto erro = descritor_.escrever(buffer_)) return erro;
    no_arquivo_ += buffer_.size();
    buffer_.clear();
    return {};
}

std::error_code SaidaPst::descarregar() {
    if (em_memoria()) return {};
    if (auto erro = gravar_buffer()) return erro;
    // A hole at the very end is not part of the file until something follows
    // it; give the file its full length.
    const off_t real = ::lseek(descritor_.fd(), 0, SEEK_END);
    if (real < 0) return nucleo::ultimo_erro();
    if (static_cast<uint64_t>(real) < fim_ && ::ftruncate(descritor_.fd(), static_cast<off_t>(fim_)) != 0) {
        return nucleo::ultimo_erro();
    }
    return posicionar(descritor_.fd(), no_arquivo_);
}

std::error_code SaidaPst::acrescentar(Bytes dados) {
    if (em_memoria()) {
        memoria_.insert(memoria_.end(), dados.begin(), dados.end());
        fim_ += dados.size();
        return {};
    }
    if (buffer_.size() + dados.size() > TAMANHO_BUFFER) {
        if (auto erro = gravar_buffer()) return erro;
    }
    if (dados.size() >= TAMANHO_BUFFER) {
        if (auto erro = descritor_.escrever(dados)) return erro;
        no_arquivo_ += dados.size();
    } else {
        buffer_.insert(buffer_.end(), dados.begin(), dados.end());
    }
    fim_ += dados.size();
    return {};
}

std::error_code SaidaPst::acrescentar_zeros(uint64_t quantos) {
    if (em_memoria()) {
        memoria_.resize(memoria_.size() + quantos);
        fim_ += quantos;
        return {};
    }
    if (quantos >= ZEROS_COMO_BURACO) {
        if (auto erro = gravar_buffer()) return erro;
        if (auto erro = posicionar(descritor_.fd(), no_arquivo_ + quantos)) return erro;
        no_arquivo_ += quantos;
        fim_ += quantos;
        return {};
    }
    static constexpr std::byte ZEROS[TAMANHO_BUFFER] = {};
    while (quantos > 0) {
        const uint64_t parte = std::min<uint64_t>(quantos, TAMANHO_BUFFER);
        if (auto erro = acrescentar(Bytes(ZEROS, parte))) return erro;
        quantos -= parte;
    }
    return {};
}

std::error_code SaidaPst::sobrescrever(uint64_t deslocamento, Bytes dados) {
    if (deslocamento > fim_ || dados.size() > fim_ - deslocamento) return ErroEscrita::ForaDoFormato;
    if (em_memoria()) {
        if (!dados.empty()) std::memcpy(memoria_.data() + deslocamento, dados.data(), dados.size());
        return {};
    }
    if (auto erro = gravar_buffer()) return erro;
    if (auto erro = posicionar(descritor_.fd(), deslocamento)) return erro;
    if (auto erro = descritor_.escrever(dados)) return erro;
    return posicionar(descritor_.fd(), no_arquivo_);
}

std::error_code SaidaPst::fechar() {
    if (em_memoria()) return {};
    auto erro = descarregar();
    auto erro_fechar = descritor_.fechar();
    return erro ? erro : erro_fechar;
}

}  // namespace correio::pst::escrita
