#include "nucleo/mapa.hpp"

#include <sys/mman.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "arquivo_comum.hpp"
#include "guarda_mapa.hpp"
#include "nucleo/erro.hpp"

namespace nucleo {

Resultado<MapaArquivo, std::error_code> MapaArquivo::abrir(const std::filesystem::path& caminho) {
    auto aberto = interno::abrir_arquivo_comum(caminho);
    if (!aberto) return falha(aberto.erro());

    // mmap refuses a length of zero; an empty file is simply an empty view.
    if (aberto->tamanho == 0) return MapaArquivo{nullptr, 0, aberto->identidade, -1};
    if (aberto->tamanho > std::numeric_limits<size_t>::max()) return falha(erro_do_sistema(EFBIG));
    const auto tamanho = static_cast<size_t>(aberto->tamanho);

    void* base = ::mmap(nullptr, tamanho, PROT_READ, MAP_PRIVATE, aberto->descritor.fd(), 0);
    if (base == MAP_FAILED) return falha(ultimo_erro());
    // The scans read front to back; the hint only tunes read-ahead, so its failure is harmless.
    (void)::madvise(base, tamanho, MADV_SEQUENTIAL);
    // The mapping holds its own reference to the file; the descriptor closes here.
    return MapaArquivo{base, tamanho, aberto->identidade, interno::guardar_mapa(base, tamanho)};
}

MapaArquivo::~MapaArquivo() { liberar(); }

MapaArquivo::MapaArquivo(MapaArquivo&& outro) noexcept
    : base_(std::exchange(outro.base_, nullptr)),
      tamanho_(std::exchange(outro.tamanho_, 0)),
      identidade_(std::exchange(outro.identidade_, std::nullopt)),
      vaga_(std::exchange(outro.vaga_, -1)) {}

MapaArquivo& MapaArquivo::operator=(MapaArquivo&& outro) noexcept {
    if (this != &outro) {
        liberar();
        base_ = std::exchange(outro.base_, nullptr);
        tamanho_ = std::exchange(outro.tamanho_, 0);
        identidade_ = std::exchange(outro.identidade_, std::nullopt);
        vaga_ = std::exchange(outro.vaga_, -1);
    }
    return *this;
}

bool MapaArquivo::perdeu_bytes() const { return interno::mapa_perdeu_bytes(vaga_); }

void MapaArquivo::liberar_paginas() const {
    // Dropping clean pages of a read-only map loses nothing; failure only
    // means the memory stays in use, so it is ignored.
    if (base_ != nullptr) (void)::madvise(base_, tamanho_, MADV_DONTNEED);
}

void MapaArquivo::liberar() {
    interno::soltar_mapa(std::exchange(vaga_, -1));
    if (base_ != nullptr) ::munmap(base_, tamanho_);
    base_ = nullptr;
    tamanho_ = 0;
}

}  // namespace nucleo
