// How a job sends events to the page. The window implements `Emissor`; the
// command-line driver writes the events as lines; tests record them.
#pragma once

#include "app/json.hpp"

#include <correio/tarefa/registros.hpp>
#include <nucleo/diario.hpp>

#include <memory>
#include <string_view>

namespace app {

class Emissor {
public:
    virtual ~Emissor() = default;
    // Sends one named event with its payload; false when it could not be
    // delivered. Called from the job's thread.
    virtual bool emitir(std::string_view nome, const Json& carga) = 0;
};

using EmissorPtr = std::shared_ptr<Emissor>;

// The event "progresso"; the outcome is only informative, callers drop it.
bool emitir_progresso(Emissor& emissor, const correio::tarefa::Progresso& progresso);

// The event "diario" with one journal entry.
void emitir_diario(Emissor& emissor, const nucleo::Evento& evento);

}  // namespace app
