// A read-only memory map of a whole file: how every reader sees the mailbox.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include "nucleo/resultado.hpp"

namespace nucleo {

class MapaArquivo {
public:
    // Maps the whole file for reading. The file is never opened for writing;
    // anything but a regular file is refused (a folder with EISDIR, a FIFO or
    // device with ENODEV) without blocking; an empty file gives an empty map.
    static Resultado<MapaArquivo, std::error_code> abrir(const std::filesystem::path& caminho);

    MapaArquivo() = default;
    ~MapaArquivo();
    MapaArquivo(MapaArquivo&& outro) noexcept;
    MapaArquivo& operator=(MapaArquivo&& outro) noexcept;
    MapaArquivo(const MapaArquivo&) = delete;
    MapaArquivo& operator=(const MapaArquivo&) = delete;

    std::span<const std::byte> bytes() const { return {static_cast<const std::byte*>(base_), tamanho_}; }
    uint64_t tamanho() const { return tamanho_; }

private:
    MapaArquivo(void* base, size_t tamanho) : base_(base), tamanho_(tamanho) {}
    void liberar();

    void* base_ = nullptr;
    size_t tamanho_ = 0;
};

}  // namespace nucleo
