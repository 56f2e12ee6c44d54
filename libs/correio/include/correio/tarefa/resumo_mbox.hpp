// The diagnosis of an MBOX: what the scan found, told in the journal and as
// the record the page shows.
#pragma once

#include <correio/mbox/varredura.hpp>
#include <correio/tarefa/registros.hpp>
#include <nucleo/diario.hpp>

namespace correio::tarefa {

// Records the summary, one finding per kind of anomaly and the verdict
// sentence, and gives the diagnosis with a single folder of every message.
Exame resumir_mbox(const mbox::IndiceMbox& indice, nucleo::Diario& diario);

}  // namespace correio::tarefa
