// The mailbox jobs behind the commands `diagnosticar`, `previa`, `ler` and `salvar`.
// Each holds the lock of `Estado` for its whole run and gives its record or
// an error text already made for the page.
#pragma once

#include "app/emissor.hpp"
#include "app/estado.hpp"
#include "app/resultado.hpp"

#include <correio/tarefa/registros.hpp>
#include <correio/tarefa/salvar.hpp>
#include <nucleo/idioma.hpp>
#include <nucleo/mapa.hpp>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The error of a job whose file shrank or vanished while it was read.
std::string texto_arquivo_encolheu();

// Runs `corpo` with the open mailbox, holding the lock of `Estado` from start
// to end. A poisoned state or no open mailbox answer at once. A body that
// throws marks the state poisoned on its way out. The pages the body read are
// given back afterwards, so an open mailbox costs its index, not its size.
template <typename Corpo>
auto com_caixa_aberta(const Estado& estado, Corpo&& corpo) -> decltype(corpo(std::declval<const CaixaAberta&>())) {
    std::lock_guard trava(estado->trava);
    if (estado->envenenado) return falha(std::string(TEXTO_ENVENENADO));
    if (!estado->caixa) return falha(nucleo::traduzir("correio-erro-nenhuma-aberta"));
    try {
        auto resultado = corpo(*estado->caixa);
        // A file that shrank under the job read as zeros: nothing the job gave
        // can be trusted, and the mailbox cannot stay open.
        if (estado->caixa->mapa.perdeu_bytes()) {
            estado->caixa.reset();
            return falha(texto_arquivo_encolheu());
        }
        estado->caixa->mapa.liberar_paginas();
        return resultado;
    } catch (...) {
        estado->envenenado = true;
        throw;
    }
}

// Closes whatever was open, opens and diagnoses the file at `caminho` and
// keeps it open. Also starts afresh after a job that ended abnormally.
Resultado<correio::tarefa::ResultadoDiagnostico> diagnosticar_caixa(const EmissorPtr& emissor, const Estado& estado,
                                                                     const std::string& caminho);

// One page (at most 500 rows) of the messages of folder `pasta`.
Resultado<std::vector<correio::tarefa::ResumoMensagem>> tarefa_previa(const Estado& estado, const std::string& pasta,
                                                                      uint64_t inicio, uint64_t quantas);

// One message in full.
Resultado<correio::tarefa::Mensagem> tarefa_ler(const Estado& estado, uint64_t id);

// Saves the open mailbox as `destino`, split as `dividir` says, and keeps its
// outputs, report, journal and output folder as what `abrir` and `mostrar` may open.
Resultado<correio::tarefa::ResultadoSalvar> tarefa_salvar(const EmissorPtr& emissor, const Estado& estado,
                                                          correio::tarefa::FormatoSaida destino,
                                                          const std::optional<std::string>& dividir);

// Gives back the mailbox's pages that a long job has read, at most once per
// interval. Paced by time, not by messages, so a mailbox of large messages
// stays as small as one of short ones, and a call per message costs a clock read.
class DevolucaoDePaginas {
public:
    explicit DevolucaoDePaginas(const nucleo::MapaArquivo& mapa) : mapa_(mapa) {}
    void talvez();

    // About what the save reads from the page cache in this time: a few MB.
    static constexpr std::chrono::milliseconds INTERVALO{20};

private:
    const nucleo::MapaArquivo& mapa_;
    std::chrono::steady_clock::time_point ultima_ = std::chrono::steady_clock::now();
};

// The events of a save on their way to the page. A save of many messages would
// send one `progresso` per message; these are thinned to one per whole
// percent (or per interval when there is no total), the others held back. A
// held-back count goes out before the next `diario` entry and at `concluir`,
// so the page sees every entry, and the last count of the phase, in order.
class EventosDoSalvar {
public:
    explicit EventosDoSalvar(EmissorPtr emissor) : emissor_(std::move(emissor)) {}
    void progresso(const correio::tarefa::Progresso& progresso);
    void diario(const nucleo::Evento& evento);
    void concluir();

    // Without a total, the least time between two counts sent.
    static constexpr std::chrono::milliseconds INTERVALO{100};

private:
    bool devido(const correio::tarefa::Progresso& progresso) const;
    void enviar(const correio::tarefa::Progresso& progresso);

    EmissorPtr emissor_;
    std::optional<correio::tarefa::Progresso> pendente_;
    std::optional<correio::tarefa::Progresso> enviado_;
    std::chrono::steady_clock::time_point quando_{};
};

// Drops the open mailbox, waiting for a running job, and clears the mark of
// a job that ended abnormally.
void fechar_caixa(const Estado& estado);

}  // namespace app
