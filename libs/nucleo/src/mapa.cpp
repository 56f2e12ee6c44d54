#include "nucleo/mapa.hpp"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <utility>
#include <vector>

#include "arquivo_comum.hpp"
#include "guarda_mapa.hpp"
#include "nucleo/erro.hpp"

namespace nucleo {

namespace {

constexpr size_t JANELA_MIN = 16 * 1024;
constexpr size_t JANELA_MAX = 512 * 1024;

// What this thread's last read fetched beyond what it was asked for. Block
// reads mostly move forward through the file, and a system call costs more
// than the copy: bytes read ahead answer the next reads without one. The
// window grows while it serves reads and shrinks back when they jump about.
struct Janela {
    uint64_t arquivo = 0;  // the id of the file it holds bytes of, 0 for none
    uint64_t inicio = 0;
    size_t validos = 0;
    size_t tamanho = JANELA_MIN;
    bool usada = false;  // it served a read after the one that filled it
    std::vector<std::byte> bytes;
};

thread_local Janela janela;
std::atomic<uint64_t> proximo_id{1};

}  // namespace

struct MapaArquivo::Trechos {
    Descritor arquivo;
    uint64_t tamanho = 0;
    uint64_t id = proximo_id.fetch_add(1, std::memory_order_relaxed);
    mutable std::atomic<bool> perdeu{false};

    // Reads up to the size the file had when mapped; gives how many bytes came.
    size_t ler_direto(uint64_t posicao, std::span<std::byte> destino) const {
        size_t lidos = 0;
        while (lidos < destino.size() && posicao + lidos < tamanho) {
            const size_t pedir = static_cast<size_t>(std::min<uint64_t>(destino.size() - lidos, tamanho - posicao - lidos));
            const ssize_t n = ::pread(arquivo.fd(), destino.data() + lidos, pedir, static_cast<off_t>(posicao + lidos));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            lidos += static_cast<size_t>(n);
        }
        return lidos;
    }

    size_t ler_pela_janela(uint64_t posicao, std::span<std::byte> destino) const {
        Janela& j = janela;
        const bool dentro = j.arquivo == id && posicao >= j.inicio && posicao - j.inicio <= j.validos &&
                            destino.size() <= j.validos - (posicao - j.inicio);
        if (!dentro) {
            if (destino.size() >= JANELA_MAX) return ler_direto(posicao, destino);
            j.tamanho = j.arquivo != id ? JANELA_MIN
                        : j.usada      ? std::min(2 * j.tamanho, JANELA_MAX)
                                       : std::max(j.tamanho / 2, JANELA_MIN);
            // A block's pieces lie close together but not always in the order
            // they are read: the window takes in some bytes behind the read too.
            const uint64_t atras = std::min<uint64_t>(posicao, j.tamanho / 4) & ~uint64_t{4095};
            const size_t pedir = std::max(j.tamanho, destino.size() + static_cast<size_t>(atras));
            if (j.bytes.size() < pedir) j.bytes.resize(pedir);
            j.arquivo = id;
            j.inicio = posicao - atras;
            j.usada = false;
            j.validos = ler_direto(j.inicio, std::span(j.bytes).first(pedir));
        } else {
            j.usada = true;
        }
        const size_t desde = static_cast<size_t>(posicao - j.inicio);
        const size_t lidos = std::min(destino.size(), j.validos - desde);
        std::copy_n(j.bytes.begin() + static_cast<std::ptrdiff_t>(desde), lidos, destino.begin());
        return lidos;
    }

    void ler(uint64_t posicao, std::span<std::byte> destino) const {
        const size_t lidos = ler_pela_janela(posicao, destino);
        // Short of the size the file had when it was mapped: it shrank or could not be read.
        const uint64_t esperados = posicao >= tamanho ? 0 : std::min<uint64_t>(destino.size(), tamanho - posicao);
        if (lidos < esperados) perdeu.store(true, std::memory_order_release);
        std::fill(destino.begin() + static_cast<std::ptrdiff_t>(lidos), destino.end(), std::byte{0});
    }
};

Resultado<MapaArquivo, std::error_code> MapaArquivo::abrir(const std::filesystem::path& caminho) {
    auto aberto = interno::abrir_arquivo_comum(caminho);
    if (!aberto) return falha(aberto.erro());

    // mmap refuses a length of zero; an empty file is simply an empty view.
    if (aberto->tamanho == 0) return MapaArquivo{nullptr, 0, aberto->identidade, -1, nullptr};
    if (aberto->tamanho > std::numeric_limits<size_t>::max()) return falha(erro_do_sistema(EFBIG));
    const auto tamanho = static_cast<size_t>(aberto->tamanho);

    void* base = ::mmap(nullptr, tamanho, PROT_READ, MAP_PRIVATE, aberto->descritor.fd(), 0);
    if (base == MAP_FAILED) return falha(ultimo_erro());
    // The scans read front to back; the hint only tunes read-ahead, so its failure is harmless.
    (void)::madvise(base, tamanho, MADV_SEQUENTIAL);
    auto trechos = std::make_shared<Trechos>();
    trechos->arquivo = std::move(aberto->descritor);
    trechos->tamanho = aberto->tamanho;
    return MapaArquivo{base, tamanho, aberto->identidade, interno::guardar_mapa(base, tamanho), std::move(trechos)};
}

MapaArquivo::~MapaArquivo() { liberar(); }

MapaArquivo::MapaArquivo(MapaArquivo&& outro) noexcept
    : base_(std::exchange(outro.base_, nullptr)),
      tamanho_(std::exchange(outro.tamanho_, 0)),
      identidade_(std::exchange(outro.identidade_, std::nullopt)),
      vaga_(std::exchange(outro.vaga_, -1)),
      trechos_(std::move(outro.trechos_)) {}

MapaArquivo& MapaArquivo::operator=(MapaArquivo&& outro) noexcept {
    if (this != &outro) {
        liberar();
        base_ = std::exchange(outro.base_, nullptr);
        tamanho_ = std::exchange(outro.tamanho_, 0);
        identidade_ = std::exchange(outro.identidade_, std::nullopt);
        vaga_ = std::exchange(outro.vaga_, -1);
        trechos_ = std::move(outro.trechos_);
    }
    return *this;
}

bool MapaArquivo::perdeu_bytes() const {
    if (interno::mapa_perdeu_bytes(vaga_)) return true;
    if (!trechos_) return false;
    // A read-ahead window may have answered from bytes fetched before the
    // file shrank, so no read came up short: the file's length tells too.
    struct stat estado {};
    if (::fstat(trechos_->arquivo.fd(), &estado) == 0 && static_cast<uint64_t>(estado.st_size) < trechos_->tamanho) {
        trechos_->perdeu.store(true, std::memory_order_release);
    }
    return trechos_->perdeu.load(std::memory_order_acquire);
}

LerTrecho MapaArquivo::leitor_de_trechos() const {
    if (!trechos_) return [](uint64_t, std::span<std::byte> destino) { std::ranges::fill(destino, std::byte{0}); };
    return [trechos = trechos_](uint64_t posicao, std::span<std::byte> destino) { trechos->ler(posicao, destino); };
}

void MapaArquivo::liberar_paginas() const {
    // Dropping clean pages of a read-only map loses nothing; failure only
    // means the memory stays in use, so it is ignored.
    if (base_ != nullptr) (void)::madvise(base_, tamanho_, MADV_DONTNEED);
}

void MapaArquivo::liberar() {
    interno::soltar_mapa(std::exchange(vaga_, -1));
    if (base_ != nullptr) ::munmap(base_, tamanho_);
    trechos_.reset();
    base_ = nullptr;
    tamanho_ = 0;
}

}  // namespace nucleo
