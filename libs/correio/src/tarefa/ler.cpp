/*
 * Reads one message for display and brings both kinds of store to the same `Mensagem`. `ler_mbox`
 * takes the id as a position in the index, `ler_pst` as a node id, and both return nothing when
 * the id leads to no message. Fields that are absent become empty strings, and a damaged message
 * is still returned with its flag set. The other functions choose, from the properties of a PST
 * message, the best text there is for recipients, body and attachment names.
 */
#include "correio/pst/ltp/tags.hpp"
#include "correio/tarefa/leitura.hpp"

#include <correio/codificacao.hpp>
#include <correio/mbox/valores.hpp>
#include <correio/mime/texto.hpp>
#include <correio/pst/mensagem.hpp>
#include <correio/pst/corpo.hpp>
#include <nucleo/idioma.hpp>

#include <limits>

namespace correio::tarefa {

namespace {

// Gives nothing both when the property is absent and when its value has no text form, so callers
// can fall back in one way for the two cases.
std::optional<std::string> texto_de(std::span<const pst::Propriedade> propriedades, uint16_t id) {
    const pst::Propriedade* p = pst::primeira_propriedade(propriedades, id);
    if (p == nullptr) return std::nullopt;
    return pst::propriedade_para_texto(*p);
}

}  // namespace

std::string destinatarios_pst(const pst::MensagemPst& mensagem) {
    std::string para;
    bool primeiro = true;
    for (const pst::ListaPropriedades& linha : mensagem.destinatarios) {
        // The display name is preferred and the SMTP address stands in for it; a recipient with
        // neither is left out, without a stray separator.
        auto nome = texto_de(linha, PR_DISPLAY_NAME);
        if (!nome) nome = texto_de(linha, PR_SMTP_ADDRESS);
        if (!nome) continue;
        if (!primeiro) para += ", ";
        para += *nome;
        // A flag, not a test for an empty `para`, decides on the comma: a first name that is
        // present but empty still counts as an entry.
        primeiro = false;
    }
    return para;
}

std::string texto_do_corpo(std::span<const pst::Propriedade> propriedades) {
    pst::CorpoMensagem corpo = pst::corpo_da_mensagem(propriedades);
    // Plain text wins over HTML, and the HTML is converted only when there is no plain text.
    if (corpo.texto) return std::move(*corpo.texto);
    if (!corpo.html) return {};
    // A character set label that is not recognised falls back to UTF-8, so the body is still
    // shown.
    const Codificacao codificacao = codificacao_por_rotulo(corpo.html->rotulo).value_or(UTF_8);
    return html_para_texto(decodificar_com_bom(codificacao, std::span<const std::byte>(corpo.html->dados)));
}

// Tries the long file name, then the display name, then the subject of an embedded message, and
// ends with a translated generic word, so there is always a name source to fall back on.
std::string nome_do_anexo(const pst::AnexoPst& anexo) {
    if (auto nome = texto_de(anexo.propriedades, PR_ATTACH_LONG_FILENAME)) return *nome;
    if (auto nome = texto_de(anexo.propriedades, PR_DISPLAY_NAME)) return *nome;
    if (anexo.embutida) {
        if (auto assunto = pst::assunto_da_mensagem(anexo.embutida->propriedades)) return *assunto;
    }
    return nucleo::traduzir("correio-anexo");
}

std::optional<Mensagem> ler_mbox(const mbox::IndiceMbox& indice, std::span<const std::byte> dados, uint64_t id) {
    // Checked in 64 bits before the cast to `size_t`, which could otherwise cut a large id down to
    // a valid position.
    if (id >= indice.mensagens.size()) return std::nullopt;
    const mbox::MensagemMbox& m = indice.mensagens[static_cast<size_t>(id)];
    mbox::ValoresMbox valores = mbox::valores_da_mensagem(dados, m);
    Mensagem mensagem;
    mensagem.assunto = std::move(valores.assunto).value_or(std::string{});
    mensagem.de = std::move(valores.de).value_or(std::string{});
    mensagem.para = std::move(valores.para).value_or(std::string{});
    mensagem.data = std::move(valores.data).value_or(std::string{});
    // The scan keeps inicio <= fim <= its size, but the span is checked all the same.
    if (m.inicio <= m.fim && m.fim <= dados.size()) {
        // `fim` is exclusive: a message from 100 to 250 gives 150 bytes. If the range doesn't fit
        // the data, the text stays empty and the other fields are kept.
        mensagem.texto = texto_do_mime(dados.subspan(static_cast<size_t>(m.inicio), static_cast<size_t>(m.fim - m.inicio)), 0);
    }
    // The same rule as the diagnosis count: a repeated Message-ID alone leaves the message whole.
    mensagem.danificada = !m.inteira();
    return mensagem;
}

std::optional<Mensagem> ler_pst(const pst::LeitorPst& leitor, uint64_t id) {
    // An id past 32 bits is no NID: taking its low bits would read another message.
    if (id > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    const auto nid = static_cast<uint32_t>(id);
    const auto no = leitor.ndb.nos.find(nid);
    if (no == leitor.ndb.nos.end()) return std::nullopt;
    // Only the attachments' names are shown: their data is checked, not copied.
    const auto lida = pst::ler_mensagem_sem_dados_pst(leitor, nid, no->second.bidData, no->second.bidSub);
    // Only a message that can't be read at all ends here; one read in part goes on and is marked
    // by `danificada` below.
    if (!lida) return std::nullopt;
    Mensagem mensagem;
    mensagem.assunto = pst::assunto_da_mensagem(lida->propriedades).value_or(std::string{});
    mensagem.de = remetente_pst(lida->propriedades);
    mensagem.para = destinatarios_pst(*lida);
    mensagem.data = data_pst(lida->propriedades);
    mensagem.texto = texto_do_corpo(lida->propriedades);
    for (const pst::AnexoPst& anexo : lida->anexos) mensagem.anexos.push_back(nome_do_anexo(anexo));
    mensagem.danificada = lida->danificada;
    return mensagem;
}

}  // namespace correio::tarefa
