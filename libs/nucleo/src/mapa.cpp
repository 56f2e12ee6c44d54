#include "nucleo/mapa.hpp"

#include <sys/mman.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "arquivo_comum.hpp"
#include "nucleo/erro.hpp"

namespace nucleo {

Resultado<MapaArquivo, std::error_code> MapaArquivo::abrir(const std::filesystem::path& caminho) {
    auto aberto = interno::abrir_arquivo_comum(caminho);
    if (!aberto) return falha(aberto.erro());

    // mmap refuses a length of zero; an empty file is simply an empty view.
    if (aberto->tamanho == 0) return MapaArquivo{};
    if (aberto->tamanho > std::numeric_limits<size_t>::max()) return falha(erro_do_sistema(EFBIG));
    const auto tamanho = static_cast<size_t>(aberto->tamanho);

    void* base = ::mmap(nullptr, tamanho, PROT_READ, MAP_PRIVATE, aberto->descritor.fd(), 0);
    if (base == MAP_FAILED) return falha(ultimo_erro());
    // The scans read front to back; the hint only tunes read-ahead, so its failure is harmless.
    (void)::madvise(base, tamanho, MADV_SEQUENTIAL);
    // The mapping holds its own reference to the file; the descriptor closes here.
    return MapaArquivo{base, tamanho};
}

MapaArquivo::~MapaArquivo() { liberar(); }

MapaArquivo::MapaArquivo(MapaArquivo&& outro) noexcept
    : base_(std::exchange(outro.base_, nullptr)), tamanho_(std::exchange(outro.tamanho_, 0)) {}

MapaArquivo& MapaArquivo::operator=(MapaArquivo&& outro) noexcept {
    if (this != &outro) {
        liberar();
        base_ = std::exchange(outro.base_, nullptr);
        tamanho_ = std::exchange(outro.tamanho_, 0);
    }
    return *this;
}

void MapaArquivo::liberar() {
    if (base_ != nullptr) ::munmap(base_, tamanho_);
    base_ = nullptr;
    tamanho_ = 0;
}

}  // namespace nucleo
