#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "arquivo.hpp"
#include "nucleo/erro.hpp"

namespace correio::pst::escrita {

namespace {

// Zero runs at least this long are skipped and left as a hole.
constexpr uint64_t ZEROS_COMO_BURACO = 64 * 1024;

}  // namespace

// The thread that writes full buffers while the caller fills the next: the
// kernel's part of a write, taking pages for the file and copying into them,
// was a third of the time of the thread that builds a PST. A few buffers wait
// in a queue, so a write held up while the system flushes dirty pages does
// not hold up the caller.
struct SaidaPst::Escoamento {
    explicit Escoamento(int descritor) : fd(descritor) { thread = std::thread([this] { escoar(); }); }
    Escoamento(const Escoamento&) = delete;
    Escoamento& operator=(const Escoamento&) = delete;
    // Writes what was handed over, then stops.
    ~Escoamento() {
        {
            std::lock_guard guarda(trava);
            parar = true;
        }
        mudou.notify_all();
        thread.join();
    }

    // Queues `buffer`, to be written at `deslocamento`, and gives back an
    // empty one; waits while the queue is full. Gives the first write error
    // instead, after which nothing more is written.
    std::error_code entregar(BufferSaida& buffer, uint64_t deslocamento) {
        std::unique_lock espera(trava);
        mudou.wait(espera, [this] { return fila.size() < FILA_MAX || erro; });
        if (erro) return erro;
        fila.push_back({std::move(buffer), deslocamento});
        if (livres.empty()) {
            buffer = {};
            buffer.reserve(TAMANHO_BUFFER);
        } else {
            buffer = std::move(livres.back());
            livres.pop_back();
        }
        espera.unlock();
        mudou.notify_all();
        return {};
    }

    // Waits until everything handed over is written; the first write error.
    std::error_code esperar() {
        std::unique_lock espera(trava);
        mudou.wait(espera, [this] { return fila.empty() && !escrevendo; });
        return erro;
    }

    void escoar() {
        std::unique_lock espera(trava);
        while (true) {
            mudou.wait(espera, [this] { return parar || !fila.empty(); });
            if (fila.empty()) return;
            Pedaco pedaco = std::move(fila.front());
            fila.pop_front();
            escrevendo = true;
            const bool falhou = static_cast<bool>(erro);
            espera.unlock();
            const std::error_code resultado =
                falhou ? std::error_code{} : nucleo::escrever_em(fd, pedaco.bytes, pedaco.posicao);
            pedaco.bytes.clear();
            espera.lock();
            if (resultado && !erro) erro = resultado;
            livres.push_back(std::move(pedaco.bytes));
            escrevendo = false;
            mudou.notify_all();
        }
    }

    struct Pedaco {
        BufferSaida bytes;
        uint64_t posicao = 0;
    };
    static constexpr size_t FILA_MAX = 8;

    int fd;
    std::mutex trava;
    std::condition_variable mudou;
    std::deque<Pedaco> fila;          // handed over, not yet written
    std::vector<BufferSaida> livres;  // written, to be filled again
    bool escrevendo = false;          // a buffer taken from the queue is being written
    bool parar = false;
    std::error_code erro;  // of the first write that failed
    std::thread thread;
};

SaidaPst::SaidaPst() = default;
SaidaPst::SaidaPst(SaidaPst&&) noexcept = default;
SaidaPst& SaidaPst::operator=(SaidaPst&&) noexcept = default;
SaidaPst::~SaidaPst() = default;

SaidaPst SaidaPst::arquivo(nucleo::Descritor descritor) {
    SaidaPst saida;
    saida.descritor_ = std::move(descritor);
    saida.buffer_.reserve(TAMANHO_BUFFER);
    try {
        saida.escoamento_ = std::make_unique<Escoamento>(saida.descritor_.fd());
    } catch (const std::system_error&) {
        // No thread to spare: each buffer is written as it fills.
    }
    return saida;
}

SaidaPst SaidaPst::memoria() { return SaidaPst{}; }

std::error_code SaidaPst::gravar_buffer() {
    if (buffer_.empty()) return {};
    const uint64_t tamanho = buffer_.size();
    if (escoamento_) {
        if (auto erro = escoamento_->entregar(buffer_, no_arquivo_)) return erro;
    } else {
        if (auto erro = nucleo::escrever_em(descritor_.fd(), buffer_, no_arquivo_)) return erro;
        buffer_.clear();
    }
    no_arquivo_ += tamanho;
    return {};
}

std::error_code SaidaPst::esperar_escoamento() {
    if (auto erro = gravar_buffer()) return erro;
    return escoamento_ ? escoamento_->esperar() : std::error_code{};
}

std::error_code SaidaPst::descarregar() {
    if (em_memoria()) return {};
    if (auto erro = esperar_escoamento()) return erro;
    // A hole at the very end is not part of the file until something follows
    // it; give the file its full length.
    const off_t real = ::lseek(descritor_.fd(), 0, SEEK_END);
    if (real < 0) return nucleo::ultimo_erro();
    if (static_cast<uint64_t>(real) < fim_ && ::ftruncate(descritor_.fd(), static_cast<off_t>(fim_)) != 0) {
        return nucleo::ultimo_erro();
    }
    return {};
}

std::error_code SaidaPst::acrescentar(Bytes dados) {
    if (em_memoria()) {
        memoria_.insert(memoria_.end(), dados.begin(), dados.end());
        fim_ += dados.size();
        return {};
    }
    fim_ += dados.size();
    while (!dados.empty()) {
        const size_t cabe = std::min(TAMANHO_BUFFER - buffer_.size(), dados.size());
        buffer_.insert(buffer_.end(), dados.begin(), dados.begin() + static_cast<std::ptrdiff_t>(cabe));
        dados = dados.subspan(cabe);
        if (buffer_.size() == TAMANHO_BUFFER) {
            if (auto erro = gravar_buffer()) return erro;
        }
    }
    return {};
}

nucleo::Resultado<std::span<std::byte>, std::error_code> SaidaPst::acrescentar_lugar(size_t quantos) {
    if (quantos > TAMANHO_BUFFER) return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
    if (em_memoria()) {
        memoria_.resize(memoria_.size() + quantos);
        fim_ += quantos;
        return std::span(memoria_).last(quantos);
    }
    // The room is one run of the buffer: a buffer without enough left goes out short.
    if (TAMANHO_BUFFER - buffer_.size() < quantos) {
        if (auto erro = gravar_buffer()) return nucleo::falha(erro);
    }
    buffer_.resize(buffer_.size() + quantos);
    fim_ += quantos;
    return std::span(buffer_).last(quantos);
}

std::error_code SaidaPst::acrescentar_zeros(uint64_t quantos) {
    if (em_memoria()) {
        memoria_.resize(memoria_.size() + quantos);
        fim_ += quantos;
        return {};
    }
    if (quantos >= ZEROS_COMO_BURACO) {
        if (auto erro = gravar_buffer()) return erro;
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
    if (auto erro = esperar_escoamento()) return erro;
    return nucleo::escrever_em(descritor_.fd(), dados, deslocamento);
}

std::error_code SaidaPst::fechar() {
    if (em_memoria()) return {};
    auto erro = descarregar();
    escoamento_.reset();
    auto erro_fechar = descritor_.fechar();
    return erro ? erro : erro_fechar;
}

}  // namespace correio::pst::escrita
