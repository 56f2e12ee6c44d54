// Opening the user's file for reading, shared by the digest and the map.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "nucleo/descritor.hpp"
#include "nucleo/mapa.hpp"
#include "nucleo/resultado.hpp"

namespace nucleo::interno {

struct ArquivoComum {
    Descritor descritor;
    uint64_t tamanho = 0;
    IdentidadeArquivo identidade;
};

// Opens a regular file read-only. The open does not block (a FIFO would wait
// for a writer forever) and anything but a regular file is refused: a folder
// with EISDIR, anything else with ENODEV, what mmap itself says of such files.
Resultado<ArquivoComum, std::error_code> abrir_arquivo_comum(const std::filesystem::path& caminho);

}  // namespace nucleo::interno
