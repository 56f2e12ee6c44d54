// A read-only memory map of a whole file: how every reader sees the mailbox.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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

// Fills the span with the file's bytes from the position on.
using LerTrecho = std::function<void(uint64_t posicao, std::span<std::byte> destino)>;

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

    // Reads pieces of the same file by system call. A pass that reads each
    // byte once costs less this way than the first touch of every page of the
    // map, and leaves nothing mapped. Bytes the system cannot give (the file
    // shrank, the disk failed) read as zeros and mark the map as having lost
    // bytes, as a read of the map would. The function keeps the file open on
    // its own, outlives moves of the map and may be called from several
    // threads at once.
    LerTrecho leitor_de_trechos() const;

private:
    struct Trechos;
    MapaArquivo(void* base, size_t tamanho, IdentidadeArquivo identidade, int vaga, std::shared_ptr<Trechos> trechos)
        : base_(base), tamanho_(tamanho), identidade_(identidade), vaga_(vaga), trechos_(std::move(trechos)) {}
    void liberar();

    void* base_ = nullptr;
    size_t tamanho_ = 0;
    std::optional<IdentidadeArquivo> identidade_;
    int vaga_ = -1;  // its place in the guard against a shrinking file
    std::shared_ptr<Trechos> trechos_;
};

}  // namespace nucleo
