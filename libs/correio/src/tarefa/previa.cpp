/*
 * Builds one page of message summaries from an mbox index or from a PST reader. Both page
 * functions clip the requested range with the same window function and then visit just those
 * positions, so the work follows the page and not the mailbox. The mbox road takes its values from
 * the raw bytes, the PST road from the properties read for each node. A value that is absent
 * becomes an empty string, so a message with gaps still gets its row.
 */
#include "correio/pst/ltp/tags.hpp"
#include "correio/tarefa/leitura.hpp"

#include <correio/mbox/valores.hpp>
#include <correio/pst/datas.hpp>
#include <correio/pst/ltp/pc.hpp>
#include <correio/tarefa/pastas.hpp>

#include <algorithm>
#include <cstdio>

namespace correio::tarefa {

namespace {

constexpr uint8_t MSGFLAG_HASATTACH = 0x10;

bool anexos_pelas_flags(std::span<const pst::Propriedade> propriedades) {
    const pst::Propriedade* flags = pst::primeira_propriedade(propriedades, PR_MESSAGE_FLAGS);
    if (flags == nullptr) return false;
    const auto valor = pst::valor_inteiro(*flags);
    // The bit is tested alone, whatever else is set: 0x11 gives true, 0x01 gives false. A property
    // that holds no integer counts as no attachments.
    return valor && (*valor & MSGFLAG_HASATTACH) != 0;
}

}  // namespace

Janela janela_da_pagina(uint64_t n, uint64_t inicio, uint64_t quantas) {
    // Testing the start first keeps the unsigned n - inicio from wrapping. With n = 10, inicio = 8
    // and quantas = 5 the window is {8, 2}, unless PREVIA_MAX is smaller still.
    if (quantas == 0 || inicio >= n) return {inicio, 0};
    return {inicio, std::min({quantas, PREVIA_MAX, n - inicio})};
}

std::string texto_da_data(uint64_t filetime) {
    const pst::DataCivil d = pst::data_civil(filetime);
    char texto[64];
    std::snprintf(texto, sizeof texto, "%lld-%02u-%02u %02u:%02u", static_cast<long long>(d.ano), d.mes, d.dia, d.hora,
                  d.minuto);
    return texto;
}

std::string remetente_pst(std::span<const pst::Propriedade> propriedades) {
    // The order is the preference: the represented name wins over the sender's. A property that is
    // present but gives no text also falls through to the next one.
    for (uint16_t id : {PR_SENT_REPRESENTING_NAME, PR_SENDER_NAME}) {
        const pst::Propriedade* p = pst::primeira_propriedade(propriedades, id);
        if (p == nullptr) continue;
        if (auto texto = pst::propriedade_para_texto(*p)) return *texto;
    }
    return {};
}

std::string data_pst(std::span<const pst::Propriedade> propriedades) {
    const auto filetime = pst::primeira_data(propriedades, pst::DATAS_ENTREGA_PRIMEIRO);
    return filetime ? texto_da_data(*filetime) : std::string{};
}

ResumoMensagem resumo_pst(uint32_t nid, std::span<const pst::Propriedade> propriedades, bool intacta) {
    ResumoMensagem resumo;
    resumo.id = nid;
    resumo.assunto = pst::assunto_da_mensagem(propriedades).value_or(std::string{});
    resumo.de = remetente_pst(propriedades);
    resumo.data = data_pst(propriedades);
    resumo.anexos = anexos_pelas_flags(propriedades);
    resumo.danificada = !intacta;
    return resumo;
}

std::vector<ResumoMensagem> previa_mbox(const mbox::IndiceMbox& indice, std::span<const std::byte> dados,
                                        uint64_t inicio, uint64_t quantas) {
    const Janela janela = janela_da_pagina(indice.mensagens.size(), inicio, quantas);
    std::vector<ResumoMensagem> pagina;
    pagina.reserve(static_cast<size_t>(janela.quantidade));
    for (uint64_t p = janela.inicio; p < janela.inicio + janela.quantidade; ++p) {
        const mbox::MensagemMbox& m = indice.mensagens[static_cast<size_t>(p)];
        mbox::ValoresMbox valores = mbox::valores_da_mensagem(dados, m);
        ResumoMensagem resumo;
        // Here the id is the position in the whole index, not in the page; the PST page uses the
        // node's nid instead.
        resumo.id = p;
        resumo.assunto = std::move(valores.assunto).value_or(std::string{});
        resumo.de = std::move(valores.de).value_or(std::string{});
        resumo.data = std::move(valores.data).value_or(std::string{});
        // These two problems alone mark the row as damaged.
        resumo.danificada = m.tem_problema(mbox::PROBLEMA_NULOS) || m.tem_problema(mbox::PROBLEMA_CORTADA);
        pagina.push_back(std::move(resumo));
    }
    return pagina;
}

std::vector<ResumoMensagem> previa_pst(const pst::LeitorPst& leitor, std::string_view pasta, uint64_t inicio,
                                       uint64_t quantas) {
    const pst::PastaLida* achada = pasta_pelo_id(leitor.raiz, pasta);
    if (achada == nullptr) return {};
    const Janela janela = janela_da_pagina(achada->mensagens.size(), inicio, quantas);
    std::vector<ResumoMensagem> pagina;
    pagina.reserve(static_cast<size_t>(janela.quantidade));
    for (uint64_t p = janela.inicio; p < janela.inicio + janela.quantidade; ++p) {
        const uint32_t nid = achada->mensagens[static_cast<size_t>(p)];
        if (auto lidas = pst::ler_propriedades_no(leitor.ndb, leitor.nomes, nid)) {
            pagina.push_back(resumo_pst(nid, lidas->propriedades, lidas->integro));
        } else {
            // A node that can't be read keeps its row, with its nid and the damaged mark, so rows
            // and folder positions stay in step.
            pagina.push_back(resumo_pst(nid, {}, false));
        }
    }
    return pagina;
}

}  // namespace correio::tarefa
