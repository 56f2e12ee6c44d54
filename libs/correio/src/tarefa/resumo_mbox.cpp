/*
 * Turns a finished mbox index into the examination result, writing the same findings to the
 * journal on the way. The totals come first, then one warning for each kind of anomaly found, then
 * the overall state. It reads no message data: the figures come from the index's counters and its
 * message list.
 */
#include "correio/tarefa/resumo_mbox.hpp"

#include <correio/tarefa/numeros.hpp>
#include <nucleo/idioma.hpp>

#include <algorithm>
#include <utility>

#include "etapas.hpp"

namespace correio::tarefa {

Exame resumir_mbox(const mbox::IndiceMbox& indice, nucleo::Diario& diario) {
    const uint64_t n = indice.mensagens.size();
    const uint64_t inteiras =
        static_cast<uint64_t>(std::count_if(indice.mensagens.begin(), indice.mensagens.end(),
                                            [](const mbox::MensagemMbox& m) { return m.inteira(); }));

    nucleo::registrar(diario, nucleo::Nivel::Info, ETAPA_LEITURA,
                      nucleo::traduzir("correio-mbox-resumo", {{"tamanho", nucleo::formatar_tamanho(indice.tamanho)},
                                                               {"mensagens", formatar_numero_atual(n)},
                                                               {"inteiras", formatar_numero_atual(inteiras)}}));

    Exame exame;
    const std::pair<uint64_t, const char*> anomalias[] = {
        {indice.sem_separador, "correio-mbox-sem-separador"},
        {indice.separadores_falsos, "correio-mbox-separador-falso"},
        {indice.zeradas, "correio-mbox-zerado"},
        {indice.cortadas, "correio-mbox-cortadas"},
        {indice.repetidas, "correio-mbox-repetidas"},
    };
    // The array's order is the order in the journal and in the result. A zero count leaves no
    // trace in either.
    for (const auto& [contagem, id] : anomalias) {
        if (contagem == 0) continue;
        std::string achado = nucleo::traduzir(id, {{"n", formatar_numero_atual(contagem)}});
        nucleo::registrar(diario, nucleo::Nivel::Aviso, ETAPA_LEITURA, achado);
        // The move has to come after the journal call, which still needs the text.
        exame.achados.push_back(std::move(achado));
    }

    exame.resumo = nucleo::traduzir("correio-situacao", {{"estado", texto_da_situacao(indice.situacao)}});
    nucleo::registrar(diario, indice.situacao == Situacao::Integro ? nucleo::Nivel::Ok : nucleo::Nivel::Info,
                      ETAPA_LEITURA, exame.resumo);

    exame.tipo = TipoCaixa::Mbox;
    exame.descricao = nucleo::traduzir("correio-tipo-mbox");
    exame.tamanho = indice.tamanho;
    exame.estado = indice.situacao;
    // An mbox has no folder tree here, so one folder stands for the file and holds all its
    // messages, which makes both its counts n.
    Pasta unica;
    unica.nome = nucleo::traduzir("correio-pasta-mensagens");
    unica.mensagens = n;
    unica.total = n;
    exame.pastas.push_back(std::move(unica));
    exame.mensagens = n;
    // The subtraction can't wrap, since inteiras counts a subset of the same list: 10 messages
    // with 7 whole give 3 damaged.
    exame.danificadas = n - inteiras;
    exame.ilegiveis = 0;
    return exame;
}

}  // namespace correio::tarefa
