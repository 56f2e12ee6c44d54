// The MIME message writer: one PST message, with its attachments and embedded
// messages, as the text of an Internet message with CR LF line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/mensagem.hpp"

namespace correio::exportacao {

// The boundaries of one output message: `prefixo` "=_QuorixMail_" and the top
// message's NID in 8 hex digits; `contador` numbers the multipart parts written.
struct Fronteira {
    std::string prefixo;
    uint32_t contador = 0;

    explicit Fronteira(uint32_t nid);
};

struct ParteMime;

// A leaf part: whole header lines without line ends (folded values may hold
// CR LF and white space) and the body, already transfer-encoded, or bytes of
// the source message to write as a base64 body: a large attachment is then
// encoded straight into the message text, never into a copy of its own. Data
// the read left in the file is encoded block by block as it is read.
struct Folha {
    std::vector<std::string> cabecalhos;
    std::string corpo;
    std::span<const std::byte> base64 = {};  // the message outlives the part
    const pst::DadosAdiados* adiados = nullptr;
    uint64_t tamanho_adiado = 0;
};

// A multipart part: "mixed", "related" or "alternative", with its children in order.
struct Multipla {
    std::string subtipo;
    std::vector<ParteMime> partes;
};

struct ParteMime {
    std::variant<Folha, Multipla> valor;
};

// A large base64 body of attachment data left in the file, not yet encoded:
// it belongs at `posicao` of the message text, before the byte there, and is
// encoded only as the text is written out, so no message holds it.
struct CorpoPendente {
    size_t posicao = 0;
    pst::DadosAdiados dados;
};
// Deferred data from this size on is left pending when the caller takes
// pending bodies; below it, the text is cheaper to keep whole.
inline constexpr uint64_t CORPO_PENDENTE_MIN = uint64_t{1} << 20;

// Encodes a pending body as it reads it, its lines joined by `fim_de_linha`:
// `escoar` is handed the text encoded so far each time it passes
// CORPO_PENDENTE_MIN, and the rest at the end, and may take it away.
void codificar_corpo_pendente(const CorpoPendente& corpo, std::string_view fim_de_linha,
                              const std::function<void(std::string&)>& escoar);

// The lower-cased names of the transport header fields a message keeps.
using CabecalhosPresentes = std::unordered_set<std::string>;

// The whole message, ending in CR LF; the second form writes it after what
// `saida` already holds and, given `pendentes`, leaves the large bodies of its
// own attachments' deferred data out of it (an attached message's are always
// written in), listed there in order.
std::string escrever_eml(const pst::MensagemPst& mensagem);
void escrever_eml(const pst::MensagemPst& mensagem, std::string& saida,
                  std::vector<CorpoPendente>* pendentes = nullptr);

// One message at `profundidade` (0 for the top message, +1 per embedded level),
// drawing boundary numbers from the shared `fronteira`; likewise.
std::string escrever_mensagem_mime(const pst::MensagemPst& mensagem, Fronteira& fronteira, uint64_t profundidade);
void escrever_mensagem_mime(const pst::MensagemPst& mensagem, Fronteira& fronteira, uint64_t profundidade,
                            std::string& saida, std::vector<CorpoPendente>* pendentes = nullptr);

// Writes a part and all its descendants to `saida`.
void escrever_parte(const ParteMime& parte, Fronteira& fronteira, uint64_t profundidade, std::string& saida,
                    std::vector<CorpoPendente>* pendentes = nullptr);

// One mailbox for From, To, Cc or Bcc; nothing when there is neither name nor address.
std::optional<std::string> formatar_endereco(std::optional<std::string_view> nome,
                                             std::optional<std::string_view> endereco);

// The formatted mailboxes of the recipient rows of one type (1 To, 2 Cc, 3 Bcc), in row order.
std::vector<std::string> enderecos_do_tipo(std::span<const pst::ListaPropriedades> destinatarios, uint64_t tipo);

// A FILETIME as an RFC 5322 date in UTC: "Tue, 5 Mar 2024 14:07:09 +0000".
std::string formatar_data_mime(uint64_t filetime);

// The text/plain part, UTF-8, quoted-printable.
ParteMime parte_texto(std::string_view texto);

// Appends "name: value" to `linhas` unless the value is absent or empty or the
// message's own headers already carry that name.
void acrescentar_cabecalho(const CabecalhosPresentes& presentes, std::vector<std::string>& linhas,
                           std::string_view nome, std::optional<std::string_view> valor);

// The media type of a lower-case file extension; "application/octet-stream" when unknown.
std::string_view tipo_por_extensao(std::string_view extensao);

// One attachment as a part, and whether the HTML body refers to it by Content-ID
// (it then belongs in multipart/related). Nothing for an attachment without data.
// A file's part views the attachment's data, which must outlive it.
struct ParteDoAnexo {
    ParteMime parte;
    bool relacionada = false;
};
std::optional<ParteDoAnexo> parte_do_anexo(const pst::AnexoPst& anexo, uint64_t posicao,
                                           std::optional<std::span<const std::byte>> html,
                                           Fronteira& fronteira, uint64_t profundidade);

}  // namespace correio::exportacao
