// The application's shared state: at most one open mailbox behind one mutex,
// which every mailbox job holds from start to end.
#pragma once

#include <correio/mbox/varredura.hpp>
#include <correio/pst/leitor.hpp>
#include <nucleo/mapa.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

struct FontePst {
    correio::pst::LeitorPst leitor;
};

struct FonteMbox {
    std::span<const std::byte> dados;  // borrowed from the map
    correio::mbox::IndiceMbox indice;
};

using FonteCaixa = std::variant<FontePst, FonteMbox>;

// The open mailbox. The source points into the map, so the map is declared
// before it and outlives it (members are destroyed in reverse order).
struct CaixaAberta {
    std::string caminho;
    uint64_t mensagens = 0;  // the messages a save will try: the total of its progress
    nucleo::MapaArquivo mapa;
    FonteCaixa fonte;
};

// What `Estado` shares. `envenenado` marks a job that ended abnormally while it
// held the lock: the mailbox may be half-changed, so the jobs that need it
// refuse to run until a diagnosis or `fechar` starts afresh.
struct EstadoCompartilhado {
    std::mutex trava;
    bool envenenado = false;
    std::optional<CaixaAberta> caixa;

    // What the last save produced (its outputs, report, journal and output
    // folder): the only paths `abrir` and `mostrar` hand to the file manager,
    // so the page can never make the program open a path of its choosing.
    // Guarded by its own mutex, since the quick commands read it while a job
    // may hold `trava`.
    std::mutex trava_saidas;
    std::vector<std::filesystem::path> saidas;
};

inline void lembrar_saidas(EstadoCompartilhado& estado, std::vector<std::filesystem::path> caminhos) {
    std::lock_guard guarda(estado.trava_saidas);
    estado.saidas = std::move(caminhos);
}

inline bool saida_conhecida(EstadoCompartilhado& estado, const std::filesystem::path& caminho) {
    std::lock_guard guarda(estado.trava_saidas);
    for (const auto& saida : estado.saidas) {
        if (saida == caminho) return true;
    }
    return false;
}

using Estado = std::shared_ptr<EstadoCompartilhado>;

inline Estado novo_estado() { return std::make_shared<EstadoCompartilhado>(); }

inline constexpr std::string_view TEXTO_ENVENENADO = "poisoned lock: another task failed inside";

}  // namespace app
