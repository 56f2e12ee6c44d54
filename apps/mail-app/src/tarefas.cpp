#include "app/tarefas.hpp"

#include <correio/tipo_caixa.hpp>
#include <correio/tarefa/diagnostico_pst.hpp>
#include <correio/tarefa/leitura.hpp>
#include <correio/tarefa/resumo_mbox.hpp>
#include <nucleo/em_ordem.hpp>
#include <nucleo/erro.hpp>

#include <utility>

namespace app {

namespace tarefa = correio::tarefa;

namespace {

std::string erro_mensagem() { return nucleo::traduzir("correio-erro-mensagem"); }

// Steps after the state is emptied: map, choose the road, read, diagnose.
Resultado<tarefa::ResultadoDiagnostico> abrir_e_diagnosticar(const EmissorPtr& emissor, EstadoCompartilhado& estado,
                                                              const std::string& caminho) {
    // The map refuses a folder, a FIFO or a device before reading anything,
    // so nothing below can block on a file that never ends.
    auto mapa = nucleo::MapaArquivo::abrir(caminho);
    if (!mapa) {
        return falha(nucleo::traduzir("correio-erro-ler", {{"erro", nucleo::texto_do_erro(mapa.erro())}}));
    }
    const std::span<const std::byte> bytes = mapa->bytes();
    nucleo::Diario diario;
    tarefa::Exame exame;
    uint64_t tentadas = 0;  // what a save will try: a PST's lost messages count, but cannot be tried
    std::optional<FonteCaixa> fonte;
    if (correio::e_mbox(caminho)) {
        auto indice = correio::mbox::varrer_mbox(bytes, [&emissor, &mapa](uint64_t feitos, uint64_t total) {
            // The scan never looks far back: what it passed can go, so a large
            // mailbox does not stay resident.
            mapa->liberar_paginas();
            if (emissor) emitir_progresso(*emissor, tarefa::Progresso{tarefa::FASE_VARREDURA, feitos, total});
        });
        exame = tarefa::resumir_mbox(indice, diario);
        tentadas = exame.mensagens;
        fonte.emplace(FonteMbox{bytes, std::move(indice)});
    } else {
        // A store whose name map no index names is searched block by block
        // while it opens: what was read can go there too.
        DevolucaoDePaginas devolucao{*mapa};
        auto leitor =
            correio::pst::abrir_pst(bytes, [&devolucao] { devolucao.talvez(); }, mapa->leitor_de_trechos());
        if (!leitor) return falha(nucleo::traduzir("correio-erro-sem-pst"));
        const auto ao_progredir = [&emissor, &mapa](const tarefa::Progresso& progresso) {
            // Each step of the check reads other messages: what it read so far
            // can go, so a 10 GB file does not stay resident.
            mapa->liberar_paginas();
            if (emissor) emitir_progresso(*emissor, progresso);
        };
        // The check reads every message and writes nothing: each worker
        // holds little, so it takes more of them than a save.
        exame = tarefa::diagnosticar_pst(*leitor, diario, ao_progredir, nucleo::trabalhadores_de_leitura());
        tentadas = leitor->contagem.mensagens;
        fonte.emplace(FontePst{std::move(*leitor)});
    }
    if (mapa->perdeu_bytes()) return falha(texto_arquivo_encolheu());
    mapa->liberar_paginas();
    estado.caixa.emplace(CaixaAberta{caminho, tentadas, std::move(*mapa), std::move(*fonte)});
    return tarefa::ResultadoDiagnostico{std::move(exame), std::move(diario.eventos)};
}

}  // namespace

std::string texto_arquivo_encolheu() {
    return nucleo::traduzir("correio-erro-ler",
                            {{"erro", nucleo::texto_do_erro(std::make_error_code(std::errc::io_error))}});
}

Resultado<tarefa::ResultadoDiagnostico> diagnosticar_caixa(const EmissorPtr& emissor, const Estado& estado,
                                                           const std::string& caminho) {
    std::lock_guard trava(estado->trava);
    // A new diagnosis starts from nothing, so it may follow a failed job.
    estado->envenenado = false;
    estado->caixa.reset();
    try {
        return abrir_e_diagnosticar(emissor, *estado, caminho);
    } catch (...) {
        estado->caixa.reset();
        estado->envenenado = true;
        throw;
    }
}

Resultado<std::vector<tarefa::ResumoMensagem>> tarefa_previa(const Estado& estado, const std::string& pasta,
                                                             uint64_t inicio, uint64_t quantas) {
    return com_caixa_aberta(estado, [&](const CaixaAberta& caixa) -> Resultado<std::vector<tarefa::ResumoMensagem>> {
        if (const auto* mbox = std::get_if<FonteMbox>(&caixa.fonte)) {
            return tarefa::previa_mbox(mbox->indice, mbox->dados, inicio, quantas);
        }
        return tarefa::previa_pst(std::get<FontePst>(caixa.fonte).leitor, pasta, inicio, quantas);
    });
}

Resultado<tarefa::Mensagem> tarefa_ler(const Estado& estado, uint64_t id) {
    return com_caixa_aberta(estado, [&](const CaixaAberta& caixa) -> Resultado<tarefa::Mensagem> {
        std::optional<tarefa::Mensagem> mensagem;
        if (const auto* mbox = std::get_if<FonteMbox>(&caixa.fonte)) {
            mensagem = tarefa::ler_mbox(mbox->indice, mbox->dados, id);
        } else {
            mensagem = tarefa::ler_pst(std::get<FontePst>(caixa.fonte).leitor, id);
        }
        if (!mensagem) return falha(erro_mensagem());
        return std::move(*mensagem);
    });
}

void fechar_caixa(const Estado& estado) {
    std::lock_guard trava(estado->trava);
    estado->caixa.reset();
    estado->envenenado = false;
}

}  // namespace app
