// Pages of message summaries and single messages of an open mailbox, as the
// page shows them.
#pragma once

#include <correio/mbox/varredura.hpp>
#include <correio/pst/leitor.hpp>
#include <correio/pst/mensagem.hpp>
#include <correio/tarefa/registros.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace correio::tarefa {

// The positions [inicio, inicio + quantidade) of a list of n entries that one
// page holds: at most `quantas` and PREVIA_MAX; none past the end.
struct Janela {
    uint64_t inicio = 0;
    uint64_t quantidade = 0;
};
Janela janela_da_pagina(uint64_t n, uint64_t inicio, uint64_t quantas);

// "{ano}-{mm}-{dd} {hh}:{mm}" in UTC of a FILETIME (100 ns ticks since 1601).
std::string texto_da_data(uint64_t filetime);

// One page of an MBOX: every message is in the one folder. The rows' values
// are decoded from `dados`, the bytes that were indexed.
std::vector<ResumoMensagem> previa_mbox(const mbox::IndiceMbox& indice, std::span<const std::byte> dados,
                                        uint64_t inicio, uint64_t quantas);

// One page of the own messages of the PST folder named by `pasta`; an id that
// names no folder gives an empty page. Only each message's property context is read.
std::vector<ResumoMensagem> previa_pst(const pst::LeitorPst& leitor, std::string_view pasta, uint64_t inicio,
                                       uint64_t quantas);

// The summary row of a PST message from its properties.
ResumoMensagem resumo_pst(uint32_t nid, std::span<const pst::Propriedade> propriedades, bool intacta);

// The sender's name: PR_SENT_REPRESENTING_NAME, else PR_SENDER_NAME.
std::string remetente_pst(std::span<const pst::Propriedade> propriedades);

// The first usable of the delivery, submit and creation times, as text.
std::string data_pst(std::span<const pst::Propriedade> propriedades);

// The recipients joined by ", ": each row's display name, else its SMTP address.
std::string destinatarios_pst(const pst::MensagemPst& mensagem);

// The body as plain text: the plain text when there is one, else the HTML
// decoded by its byte-order mark or its label (UTF-8 when the label names no
// encoding) and turned into text.
std::string texto_do_corpo(std::span<const pst::Propriedade> propriedades);

// An attachment's name: long file name, display name, the attached message's
// subject, or the word for an attachment.
std::string nome_do_anexo(const pst::AnexoPst& anexo);

// Message `id` of an MBOX (its position); nothing when there is none.
std::optional<Mensagem> ler_mbox(const mbox::IndiceMbox& indice, std::span<const std::byte> dados, uint64_t id);

// Message `id` (its NID) of a PST; nothing when the node is not in the map,
// cannot be read, or the id does not fit a NID.
std::optional<Mensagem> ler_pst(const pst::LeitorPst& leitor, uint64_t id);

}  // namespace correio::tarefa
