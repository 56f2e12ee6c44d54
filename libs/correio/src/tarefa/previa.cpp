#include "correio/pst/ltp/tags.hpp"
#include "correio/tarefa/leitura.hpp"

#include <correio/mbox/valores.hpp>
#include <correio/pst/ltp/pc.hpp>
#include <correio/tarefa/pastas.hpp>

#include <algorithm>
#include <cstdio>

namespace correio::tarefa {

namespace {

constexpr uint8_t MSGFLAG_HASATTACH = 0x10;

constexpr int64_t SEGUNDOS_1601_A_1970 = 11'644'473'600;
constexpr int64_t SEGUNDOS_POR_DIA = 86'400;

// The proleptic Gregorian date of a day counted from 1970-01-01 (civil-from-days).
void data_civil(int64_t dia, int64_t& ano, unsigned& mes, unsigned& dia_do_mes) {
    dia += 719'468;
    const int64_t era = (dia >= 0 ? dia : dia - 146'096) / 146'097;
    const auto dia_da_era = static_cast<uint64_t>(dia - era * 146'097);
    const uint64_t ano_da_era = (dia_da_era - dia_da_era / 1460 + dia_da_era / 36'524 - dia_da_era / 146'096) / 365;
    const uint64_t dia_do_ano = dia_da_era - (365 * ano_da_era + ano_da_era / 4 - ano_da_era / 100);
    const uint64_t mp = (5 * dia_do_ano + 2) / 153;
    dia_do_mes = static_cast<unsigned>(dia_do_ano - (153 * mp + 2) / 5 + 1);
    mes = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    ano = static_cast<int64_t>(ano_da_era) + era * 400 + (mes <= 2 ? 1 : 0);
}

bool anexos_pelas_flags(std::span<const pst::Propriedade> propriedades) {
    const pst::Propriedade* flags = pst::primeira_propriedade(propriedades, PR_MESSAGE_FLAGS);
    if (flags == nullptr || flags->valor.empty()) return false;
    size_t minimo = 0;
    switch (flags->tipo) {
        case pst::PT_SHORT: minimo = 2; break;
        case pst::PT_LONG:
        case pst::PT_ERROR: minimo = 4; break;
        case pst::PT_BOOLEAN: minimo = 1; break;
        case pst::PT_I8: minimo = 8; break;
        default: return false;
    }
    if (flags->valor.size() < minimo) return false;
    return (std::to_integer<uint8_t>(flags->valor[0]) & MSGFLAG_HASATTACH) != 0;
}

}  // namespace

Janela janela_da_pagina(uint64_t n, uint64_t inicio, uint64_t quantas) {
    if (quantas == 0 || inicio >= n) return {inicio, 0};
    return {inicio, std::min({quantas, PREVIA_MAX, n - inicio})};
}

std::string texto_da_data(uint64_t filetime) {
    const int64_t s = static_cast<int64_t>(filetime / 10'000'000) - SEGUNDOS_1601_A_1970;
    int64_t d = s / SEGUNDOS_POR_DIA;
    if (s % SEGUNDOS_POR_DIA < 0) --d;
    const int64_t r = s - SEGUNDOS_POR_DIA * d;
    int64_t ano = 0;
    unsigned mes = 0, dia = 0;
    data_civil(d, ano, mes, dia);
    char texto[64];
    std::snprintf(texto, sizeof texto, "%lld-%02u-%02u %02lld:%02lld", static_cast<long long>(ano), mes, dia,
                  static_cast<long long>(r / 3600), static_cast<long long>((r / 60) % 60));
    return texto;
}

std::string remetente_pst(std::span<const pst::Propriedade> propriedades) {
    for (uint16_t id : {PR_SENT_REPRESENTING_NAME, PR_SENDER_NAME}) {
        const pst::Propriedade* p = pst::primeira_propriedade(propriedades, id);
        if (p == nullptr) continue;
        if (auto texto = pst::propriedade_para_texto(*p)) return *texto;
    }
    return {};
}

std::string data_pst(std::span<const pst::Propriedade> propriedades) {
    for (uint16_t id : {PR_MESSAGE_DELIVERY_TIME, PR_CLIENT_SUBMIT_TIME, PR_CREATION_TIME}) {
        const pst::Propriedade* p = pst::primeira_propriedade(propriedades, id);
        if (p == nullptr || p->tipo != pst::PT_SYSTIME || p->valor.size() < 8) continue;
        uint64_t filetime = 0;
        for (size_t i = 0; i < 8; ++i) filetime |= static_cast<uint64_t>(std::to_integer<uint8_t>(p->valor[i])) << (8 * i);
        return texto_da_data(filetime);
    }
    return {};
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
        resumo.id = p;
        resumo.assunto = std::move(valores.assunto).value_or(std::string{});
        resumo.de = std::move(valores.de).value_or(std::string{});
        resumo.data = std::move(valores.data).value_or(std::string{});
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
            pagina.push_back(resumo_pst(nid, {}, false));
        }
    }
    return pagina;
}

}  // namespace correio::tarefa
