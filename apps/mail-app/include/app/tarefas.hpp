// The mailbox jobs behind the commands `diagnosticar`, `previa` and `ler`.
// Each holds the lock of `Estado` for its whole run and gives its record or
// an error text already made for the page.
#pragma once

#include "app/emissor.hpp"
#include "app/estado.hpp"
#include "app/resultado.hpp"

#include <correio/tarefa/registros.hpp>
#include <nucleo/idioma.hpp>

#include <cstdint>
#include <mutex>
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

// Drops the open mailbox, waiting for a running job, and clears the mark of
// a job that ended abnormally.
void fechar_caixa(const Estado& estado);

}  // namespace app
