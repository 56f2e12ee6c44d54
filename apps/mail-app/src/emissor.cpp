/*
 * Sends progress and log events to an Emissor as Json under fixed names; only the progress call
 * passes the result back.
 */
#include "app/emissor.hpp"

#include "app/registros_json.hpp"

namespace app {

bool emitir_progresso(Emissor& emissor, const correio::tarefa::Progresso& progresso) {
    return emissor.emitir("progresso", escrever_progresso(progresso));
}

void emitir_diario(Emissor& emissor, const nucleo::Evento& evento) {
    (void)emissor.emitir("diario", escrever_evento(evento));
}

}  // namespace app
