// The diagnosis of a PST or OST: every message read once, the verdict settled
// with what was lost, the journal told and the folder tree built.
#pragma once

#include <correio/pst/leitor.hpp>
#include <correio/tarefa/registros.hpp>
#include <nucleo/diario.hpp>

#include <cstdint>
#include <functional>

namespace correio::tarefa {

// When a progress event is due: whenever the whole percentage changes, and at
// the last step, so at most 100 events whatever the count.
class MarcaProgresso {
public:
    explicit MarcaProgresso(uint64_t total) : total_(total) {}
    // Whether step `feitos` (1 to total) should be told.
    bool devido(uint64_t feitos);

private:
    uint64_t total_;
    uint64_t ultimo_ = 0;
};

using AoProgredir = std::function<void(const Progresso&)>;

// Reads every message listed in the folder tree (each dropped at once, on up
// to `trabalhadores` threads), records the journal entries and gives the
// diagnosis with its counts and verdict; the reader keeps the verdict of its
// open. The counts, progress events and journal do not depend on the number
// of threads; `ao_progredir` is called on the calling thread.
Exame diagnosticar_pst(pst::LeitorPst& leitor, nucleo::Diario& diario, const AoProgredir& ao_progredir,
                       unsigned trabalhadores = 1);

}  // namespace correio::tarefa
