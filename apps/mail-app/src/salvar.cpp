/*
 * Runs a save of the open mailbox and reports on it as it goes. `tarefa_salvar` works inside
 * `com_caixa_aberta`, wraps the mailbox as a source of borrowed pointers and passes two callbacks
 * to `salvar_caixa`. The progress callback first gives read pages back, then sends the step on or
 * holds it; the journal callback passes entries to the window. A successful save ends by
 * remembering its outputs, which the shell may open later.
 */
#include "app/tarefas.hpp"

#include <utility>
#include <variant>

namespace app {

namespace tarefa = correio::tarefa;

namespace {

// Rounds down, so 199 of 200 gives 99 and 100 appears only when the work is done. An unknown total
// gives 0 instead of a division by zero.
uint64_t por_cento(const tarefa::Progresso& progresso) {
    if (progresso.total == 0) return 0;
    return static_cast<uint64_t>(100.0 * static_cast<double>(progresso.feitos) / static_cast<double>(progresso.total));
}

// The result points into `caixa` (its map, index or reader), so it must not outlive it.
tarefa::OrigemSalvar origem_da_caixa(const CaixaAberta& caixa) {
    tarefa::OrigemSalvar origem;
    origem.caminho = caixa.caminho;
    origem.identidade = caixa.mapa.identidade();
    origem.mapa = &caixa.mapa;
    origem.total_de_mensagens = caixa.mensagens;
    if (const auto* mbox = std::get_if<FonteMbox>(&caixa.fonte)) {
        origem.fonte = tarefa::FonteMboxSalvar{mbox->dados, &mbox->indice};
    } else {
        origem.fonte = &std::get<FontePst>(caixa.fonte).leitor;
    }
    return origem;
}

// What the shell may open after this save: every output, the report, the
// JSON-lines journal and the output folder.
std::vector<std::filesystem::path> saidas_do_salvar(const tarefa::ResultadoSalvar& resultado) {
    std::vector<std::filesystem::path> saidas = resultado.caminhos;
    if (!resultado.caminho_relatorio.empty()) saidas.push_back(resultado.caminho_relatorio);
    if (!resultado.caminho_jsonl.empty()) saidas.push_back(resultado.caminho_jsonl);
    saidas.push_back(resultado.caminho_pasta);
    return saidas;
}

}  // namespace

void DevolucaoDePaginas::talvez() {
    const auto agora = std::chrono::steady_clock::now();
    if (agora - ultima_ < INTERVALO) return;
    ultima_ = agora;
    mapa_.liberar_paginas();
}

bool EventosDoSalvar::devido(const tarefa::Progresso& progresso) const {
    if (!enviado_ || enviado_->fase != progresso.fase) return true;
    // With a total of 1000, a step at 14 after one sent at 10 is still 1 percent and is held; 20
    // makes 2 percent and is due.
    if (progresso.total != 0) return por_cento(progresso) != por_cento(*enviado_);
    return std::chrono::steady_clock::now() - quando_ >= INTERVALO;
}

void EventosDoSalvar::enviar(const tarefa::Progresso& progresso) {
    pendente_.reset();
    enviado_ = progresso;
    quando_ = std::chrono::steady_clock::now();
    if (emissor_) emitir_progresso(*emissor_, progresso);
}

void EventosDoSalvar::progresso(const tarefa::Progresso& progresso) {
    if (devido(progresso)) {
        enviar(progresso);
    } else {
        // A newer step replaces the held one, so at most one waits.
        pendente_ = progresso;
    }
}

void EventosDoSalvar::diario(const nucleo::Evento& evento) {
    concluir();
    if (emissor_) emitir_diario(*emissor_, evento);
}

void EventosDoSalvar::concluir() {
    if (pendente_) enviar(*pendente_);
}

Resultado<tarefa::ResultadoSalvar> tarefa_salvar(const EmissorPtr& emissor, const Estado& estado,
                                                 tarefa::FormatoSaida destino,
                                                 const std::optional<std::string>& dividir) {
    return com_caixa_aberta(estado, [&](const CaixaAberta& caixa) -> Resultado<tarefa::ResultadoSalvar> {
        auto eventos = std::make_shared<EventosDoSalvar>(emissor);
        DevolucaoDePaginas devolucao{caixa.mapa};
        auto resultado = tarefa::salvar_caixa(
            origem_da_caixa(caixa), destino, dividir, [eventos](const nucleo::Evento& e) { eventos->diario(e); },
            [&devolucao, eventos](const tarefa::Progresso& p) {
                // What the save read so far can go, so a large mailbox does not stay resident.
                devolucao.talvez();
                eventos->progresso(p);
            });
        eventos->concluir();
        // A failed save skips this and leaves the remembered outputs as they were.
        if (resultado) lembrar_saidas(*estado, saidas_do_salvar(*resultado));
        return resultado;
    });
}

}  // namespace app
