// A read-only memory map of a whole file: how every reader sees the mailbox.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "nucleo/resultado.hpp"

namespace nucleo {

// Which file a path or a map names: device and inode, as the system knows it.
struct IdentidadeArquivo {
    uint64_t dispositivo = 0;
    uint64_t inode = 0;
    bool operator==(const IdentidadeArquivo&) const = default;
};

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
    // The file that was mapped, so a later check by path can tell whether the
    // path still names it (nothing for a map made without a file).
    const std::optional<IdentidadeArquivo>& identidade() const { return identidade_; }

    // Whether the file shrank under the map while it was read: the missing
    // bytes read as zeros instead of killing the program, and whatever was
    // read from the map since cannot be trusted.
    bool perdeu_bytes() const;

    // Lets the system take back the pages read so far. They come back from
    // the file (or its cache) on the next read, so a pass over a large file
    // keeps only the index in memory, not the whole file.
    void liberar_paginas() const;

private:
    MapaArquivo(void* base, size_t tamanho, IdentidadeArquivo identidade, int vaga)
        : base_(base), tamanho_(tamanho), identidade_(identidade), vaga_(vaga) {}
    void liberar();

    void* base_ = nullptr;
    size_t tamanho_ = 0;
    std::optional<IdentidadeArquivo> identidade_;
    int vaga_ = -1;  // its place in the guard against a shrinking file
};

}  // namespace nucleo
