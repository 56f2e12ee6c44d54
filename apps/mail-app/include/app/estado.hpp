// The application's shared state: at most one open mailbox behind one mutex,
// which every mailbox job holds from start to end.
#pragma once

#include <correio/mbox/varredura.hpp>
#include <correio/pst/leitor.hpp>
#include <nucleo/mapa.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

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
    uint64_t mensagens = 0;  // the diagnosis' count: the total of a save's progress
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
};

using Estado = std::shared_ptr<EstadoCompartilhado>;

inline Estado novo_estado() { return std::make_shared<EstadoCompartilhado>(); }

inline constexpr std::string_view TEXTO_ENVENENADO = "poisoned lock: another task failed inside";

}  // namespace app
