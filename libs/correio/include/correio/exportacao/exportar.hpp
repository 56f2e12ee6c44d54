// The export of PST folders as MBOX files or EML files, a few messages in memory
// at a time (read and encoded ahead on worker threads when the caller asks for
// them, always written in order by the caller), with progress reported through
// a sink the caller provides.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "correio/exportacao/nomes.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/pasta.hpp"
#include "correio/pst/mensagem.hpp"
#include "nucleo/resultado.hpp"

namespace correio::exportacao {

enum class FormatoExportacao { Mbox, Eml };

struct ContagemExportacao {
    uint64_t salvas = 0;       // messages written
    uint64_t ilegiveis = 0;    // listed but not readable, left out
    uint64_t danificadas = 0;  // written, with their damaged mark (also in `salvas`)
};

// Where progress goes: called with the phase ("salvar"), how many are done and
// the total, once for every listed message. May be empty.
using AvisoProgresso = std::function<void(std::string_view fase, uint64_t feitos, uint64_t total)>;

// The context of one export, shared by every call of it.
struct ExportacaoPst {
    const pst::LeitorPst& leitor;
    FormatoExportacao formato = FormatoExportacao::Mbox;
    uint64_t total = 0;  // the total given in every progress report
    AvisoProgresso progresso;
    ContagemExportacao contagem;
    // Threads that read and encode messages ahead of the writer. With one, the
    // default, everything runs on the caller's thread; a job may ask for more.
    unsigned trabalhadores = 1;
};

// Writes each of `pastas` and everything below it, in order, into the
// directory `destino` (which must exist), each under a name not yet in
// `usados`. Stops at the first I/O error and gives it; what was written stays.
// Never writes over a file it did not create.
nucleo::Resultado<void, std::error_code> exportar_pastas(ExportacaoPst& contexto,
                                                         std::span<const pst::PastaLida* const> pastas,
                                                         const std::filesystem::path& destino, NomesUsados& usados);

// The same for one folder.
nucleo::Resultado<void, std::error_code> exportar_pasta(ExportacaoPst& contexto, const pst::PastaLida& pasta,
                                                        const std::filesystem::path& destino, NomesUsados& usados);

}  // namespace correio::exportacao
