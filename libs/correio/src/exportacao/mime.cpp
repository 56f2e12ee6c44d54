/*
 * Turns a stored message into MIME text: header lines, then a tree of parts written depth first.
 * Fields of the original transport headers come first, and fields built from properties fill in
 * the names those lack. Body and attachments become a tree of leaves and multiparts, which is
 * measured to reserve space and then written by recursion. One boundary object with its counter is
 * shared by the whole tree. Given a list of pending bodies, the writer leaves large attachment
 * data out of the text and notes its offset there, and the caller encodes that data later through
 * codificar_corpo_pendente.
 */
#include "correio/pst/ltp/tags.hpp"
#include "correio/exportacao/mime.hpp"

#include <cstdio>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"
#include "correio/exportacao/codificacao_mime.hpp"
#include "correio/pst/corpo.hpp"
#include "propriedades.hpp"
#include "correio/exportacao/utf8.hpp"

namespace correio::exportacao {

namespace {

// An absent text counts as having no at sign, so callers need no separate test for it.
bool tem_arroba(const std::optional<std::string>& texto) {
    return texto && texto->find('@') != std::string::npos;
}

// Absent stays absent, while a text of white space alone becomes an empty string, which
// acrescentar_cabecalho later drops.
std::optional<std::string> aparado(std::optional<std::string> texto) {
    if (!texto) return std::nullopt;
    return std::string(aparar(*texto));
}

// Trims white space, then every leading and trailing character of `fora`.
std::string_view aparar_com(std::string_view texto, std::string_view fora) {
    // White space is trimmed once, before the other characters, so "< a >" with "<>" comes out as
    // " a ", its inner spaces kept. formatar_endereco therefore trims a second time.
    texto = aparar(texto);
    while (!texto.empty() && fora.find(texto.front()) != std::string_view::npos) texto.remove_prefix(1);
    while (!texto.empty() && fora.find(texto.back()) != std::string_view::npos) texto.remove_suffix(1);
    return texto;
}

// One physical line of a header field: a CR or LF that is not part of a
// folding CR LF, and every other control character but the tab, would end the
// header block early in a reader, so they become spaces.
std::string limpar_linha_cabecalho(std::string_view linha) {
    std::string saida;
    saida.reserve(linha.size());
    for (size_t i = 0; i < linha.size(); ++i) {
        const auto c = static_cast<unsigned char>(linha[i]);
        // The white space after the CR LF is what makes it a fold. A CR LF at the very end of the
        // line has none, so it turns into two spaces instead of ending the field.
        const bool dobra = c == '\r' && i + 2 < linha.size() && linha[i + 1] == '\n' &&
                           (linha[i + 2] == ' ' || linha[i + 2] == '\t');
        if (dobra) {
            saida += "\r\n";
            // Skips the LF already written; the white space after it is copied by the next round.
            ++i;
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            saida += ' ';
        } else {
            saida += static_cast<char>(c);
        }
    }
    return saida;
}

// Folds every physical line longer than the limit at its last white space
// within reach, or breaks it at a character boundary when it has none.
std::string limitar_linha(std::string linha) {
    std::string saida;
    size_t inicio = 0;
    // A field may already hold folds, so the limit is applied to each stretch between CR LFs, and
    // those existing folds are written back unchanged.
    while (inicio < linha.size()) {
        size_t fim = linha.find("\r\n", inicio);
        if (fim == std::string::npos) fim = linha.size();
        std::string_view fisica = std::string_view(linha).substr(inicio, fim - inicio);
        while (fisica.size() > LINHA_CABECALHO_MAX) {
            // The search covers positions 0 to LINHA_CABECALHO_MAX, so what stands before the cut
            // is at most the limit long.
            size_t corte = fisica.find_last_of(" \t", LINHA_CABECALHO_MAX);
            // After a fold the rest begins with the white space it was cut at. Cutting there again
            // would take nothing off and never end, and a cut after nothing but white space would
            // write a blank-looking line in the middle of the header.
            if (corte != std::string_view::npos && corte > 0 &&
                fisica.substr(0, corte).find_first_not_of(" \t") != std::string_view::npos) {
                saida += fisica.substr(0, corte);
                saida += "\r\n";
                // The white space at the cut stays with the rest and opens the continuation line,
                // so this fold adds no character to the unfolded value.
                fisica.remove_prefix(corte);
            } else {
                const auto parte = nucleo::cortar_utf8(fisica, LINHA_CABECALHO_MAX - 1);
                saida += parte;
                // With no usable white space, the space written here is new: it marks the rest as
                // a continuation, and the value gains it when unfolded.
                saida += "\r\n ";
                fisica.remove_prefix(parte.size());
            }
        }
        saida += fisica;
        if (fim < linha.size()) saida += "\r\n";
        // Past the last stretch this lands beyond the end, which stops the loop.
        inicio = fim + 2;
    }
    return saida;
}

// The lines of the header text cut at LF, each without its trailing CRs and NULs.
std::vector<std::string_view> linhas_do_texto(std::string_view texto) {
    // The result has at least one line: an empty text gives one empty line, and "a\r\nb\n" gives
    // "a", "b" and a last empty one.
    std::vector<std::string_view> linhas;
    size_t inicio = 0;
    while (true) {
        const size_t lf = texto.find('\n', inicio);
        std::string_view linha = texto.substr(inicio, lf == std::string_view::npos ? std::string_view::npos : lf - inicio);
        while (!linha.empty() && (linha.back() == '\r' || linha.back() == '\0')) linha.remove_suffix(1);
        linhas.push_back(linha);
        if (lf == std::string_view::npos) break;
        inicio = lf + 1;
    }
    return linhas;
}

// One field of the transport headers: its name as written there, and its full text from the name
// on, with continuation lines joined by CR LF.
struct CabecalhoOriginal {
    std::string nome;
    std::string linha;
};

bool so_espacos(std::string_view linha) { return aparar(linha).empty(); }

std::vector<CabecalhoOriginal> cabecalhos_originais(std::string_view texto) {
    std::vector<CabecalhoOriginal> campos;
    for (std::string_view linha : linhas_do_texto(texto)) {
        // Blank lines before the first field are skipped; the first one after a field ends the
        // header, so body text that follows is not taken for fields.
        if (so_espacos(linha)) {
            if (campos.empty()) continue;
            break;
        }
        // Reading front() needs a line that is not empty, which the blank test above ensures.
        if (linha.front() == ' ' || linha.front() == '\t') {
            // A continuation with no field before it has nothing to join and is dropped.
            if (campos.empty()) continue;
            campos.back().linha += "\r\n";
            campos.back().linha += linha;
            continue;
        }
        const auto fim = fim_do_nome_de_campo(linha);
        if (!fim) continue;
        campos.push_back({std::string(linha.substr(0, *fim)), std::string(linha)});
    }
    return campos;
}

void coletar_transporte(const pst::ListaPropriedades& propriedades, std::vector<std::string>& linhas,
                        CabecalhosPresentes& presentes) {
    const auto texto = texto_da_propriedade(propriedades, PR_TRANSPORT_MESSAGE_HEADERS);
    if (!texto) return;
    for (auto& campo : cabecalhos_originais(*texto)) {
        const std::string nome = minusculas_ascii(campo.nome);
        // These fields describe the body as it was first sent. The body is built anew here with
        // its own type and encoding, so keeping them would contradict it.
        if (nome.starts_with("content-") || nome == "mime-version") continue;
        // The lower-case name goes into the set that acrescentar_cabecalho checks, which keeps a
        // generated field from repeating this one. Repeated transport fields, such as several
        // Received lines, are all kept.
        presentes.insert(nome);
        linhas.push_back(limpar_linha_cabecalho(campo.linha));
    }
}

std::optional<std::string> data_da_mensagem(const pst::ListaPropriedades& propriedades) {
    // Send dates are preferred here, while the "From " line of an MBOX entry asks for delivery
    // dates first.
    const auto filetime = pst::primeira_data(propriedades, pst::DATAS_ENVIO_PRIMEIRO);
    if (!filetime) return std::nullopt;
    return formatar_data_mime(*filetime);
}

std::optional<std::string> endereco_do_remetente(const pst::ListaPropriedades& propriedades) {
    auto smtp = texto_da_propriedade(propriedades, PR_SENT_REPRESENTING_SMTP_ADDRESS);
    // The second SMTP property is read only when the first is absent. If the one found has no at
    // sign, the search goes on with the general email addresses, which must have one too.
    if (!smtp) smtp = texto_da_propriedade(propriedades, PR_SENDER_SMTP_ADDRESS);
    if (tem_arroba(smtp)) return smtp;
    for (uint16_t id : {PR_SENT_REPRESENTING_EMAIL_ADDRESS, PR_SENDER_EMAIL_ADDRESS}) {
        auto texto = texto_da_propriedade(propriedades, id);
        if (tem_arroba(texto)) return texto;
    }
    return std::nullopt;
}

// Name and address are looked up separately, so one may come from the represented sender and the
// other from the actual sender. With neither, there is no From value.
std::optional<std::string> remetente(const pst::ListaPropriedades& propriedades) {
    auto nome = texto_da_propriedade(propriedades, PR_SENT_REPRESENTING_NAME);
    if (!nome) nome = texto_da_propriedade(propriedades, PR_SENDER_NAME);
    const auto endereco = endereco_do_remetente(propriedades);
    return formatar_endereco(nome ? std::optional<std::string_view>(*nome) : std::nullopt,
                             endereco ? std::optional<std::string_view>(*endereco) : std::nullopt);
}

std::optional<std::string> lista_de_enderecos(std::span<const pst::ListaPropriedades> destinatarios, uint64_t tipo) {
    const auto enderecos = enderecos_do_tipo(destinatarios, tipo);
    if (enderecos.empty()) return std::nullopt;
    std::string valor;
    for (const auto& e : enderecos) {
        // Each further address starts on a folded line of its own, so limitar_linha measures the
        // addresses one by one and not as one long line.
        if (!valor.empty()) valor += ",\r\n ";
        valor += e;
    }
    return valor;
}

// A message id or reference list: trimmed, with control characters as spaces.
std::optional<std::string> identificador(const pst::ListaPropriedades& propriedades, uint16_t id) {
    auto texto = aparado(texto_da_propriedade(propriedades, id));
    if (!texto) return std::nullopt;
    return trocar_controles(*texto, ' ');
}

// Importance 0 is low and 2 is high. Normal importance, an absent property or a value that is not
// an integer matches neither, and no header is written.
std::optional<std::string> prioridade(const pst::ListaPropriedades& propriedades) {
    const auto* p = pst::primeira_propriedade(propriedades, PR_IMPORTANCE);
    if (p == nullptr) return std::nullopt;
    const auto valor = pst::valor_inteiro(*p);
    if (valor == 0) return "5 (Lowest)";
    if (valor == 2) return "1 (Highest)";
    return std::nullopt;
}

// The view points into the optional passed in. A temporary argument lives until the end of the
// full expression, so the result may be used within the same call, as campos_gerados does, but
// must not be kept.
std::optional<std::string_view> vista(const std::optional<std::string>& texto) {
    if (!texto) return std::nullopt;
    return std::string_view(*texto);
}

// Needs `presentes` already filled by coletar_transporte. The values are worked out in any case,
// and acrescentar_cabecalho drops those that are absent, empty or already given by the transport
// headers.
void campos_gerados(const pst::MensagemPst& mensagem, const CabecalhosPresentes& presentes,
                    std::vector<std::string>& linhas) {
    const auto& p = mensagem.propriedades;
    const auto assunto = pst::assunto_da_mensagem(p);
    const std::optional<std::string> assunto_codificado =
        assunto ? std::optional<std::string>(palavra_codificada(*assunto)) : std::nullopt;
    acrescentar_cabecalho(presentes, linhas, "Date", vista(data_da_mensagem(p)));
    acrescentar_cabecalho(presentes, linhas, "From", vista(remetente(p)));
    // The numbers are the MAPI recipient types: 1 for To, 2 for Cc, 3 for Bcc.
    acrescentar_cabecalho(presentes, linhas, "To", vista(lista_de_enderecos(mensagem.destinatarios, 1)));
    acrescentar_cabecalho(presentes, linhas, "Cc", vista(lista_de_enderecos(mensagem.destinatarios, 2)));
    acrescentar_cabecalho(presentes, linhas, "Bcc", vista(lista_de_enderecos(mensagem.destinatarios, 3)));
    acrescentar_cabecalho(presentes, linhas, "Subject", vista(assunto_codificado));
    acrescentar_cabecalho(presentes, linhas, "Message-ID", vista(identificador(p, PR_INTERNET_MESSAGE_ID)));
    acrescentar_cabecalho(presentes, linhas, "In-Reply-To", vista(identificador(p, PR_IN_REPLY_TO_ID)));
    acrescentar_cabecalho(presentes, linhas, "References", vista(identificador(p, PR_INTERNET_REFERENCES)));
    acrescentar_cabecalho(presentes, linhas, "X-Priority", vista(prioridade(p)));
}

// HTML in UTF-16 cannot be cut into lines byte by byte: it goes out as UTF-8.
pst::CorpoHtml html_para_saida(pst::CorpoHtml html) {
    // A label that names no known encoding matches neither UTF-16 form, so its bytes and label
    // pass through unchanged.
    const auto codificacao = codificacao_por_rotulo(html.rotulo);
    if (codificacao == UTF_16LE || codificacao == UTF_16BE) {
        const std::string texto = decodificar_com_bom(*codificacao, html.dados);
        html.dados.assign(reinterpret_cast<const std::byte*>(texto.data()),
                          reinterpret_cast<const std::byte*>(texto.data()) + texto.size());
        // The label must change together with the bytes, since it becomes the charset of the part.
        html.rotulo = "utf-8";
    }
    return html;
}

// A character-set label as a header parameter: only token characters survive.
std::string rotulo_seguro(std::string_view rotulo) {
    std::string saida;
    for (char c : rotulo) {
        // The label ends up between double quotes, so a quote or backslash in it would break the
        // parameter. For example, `latin1"; x` becomes `latin1;x`, and a label with nothing left
        // becomes utf-8.
        const auto b = static_cast<unsigned char>(c);
        if (b > 0x20 && b < 0x7F && c != '"' && c != '\\') saida += c;
    }
    return saida.empty() ? "utf-8" : saida;
}

// With everything present the nesting is mixed[alternative[text, related[html, inline parts]],
// attachments]. A layer is left out when it has nothing to group, so a plain message without
// attachments is a single text leaf.
ParteMime arvore_de_partes(const pst::MensagemPst& mensagem, Fronteira& fronteira, uint64_t profundidade) {
    auto corpo = pst::corpo_da_mensagem(mensagem.propriedades);
    std::optional<pst::CorpoHtml> html;
    if (corpo.html) html = html_para_saida(std::move(*corpo.html));

    std::vector<ParteMime> relacionadas;
    std::vector<ParteMime> mistas;
    // This span looks into `html`, so the HTML must already be in its final form and stay
    // unchanged while the attachments are matched against it.
    const std::optional<std::span<const std::byte>> bytes_html =
        html ? std::optional<std::span<const std::byte>>(html->dados) : std::nullopt;
    for (size_t i = 0; i < mensagem.anexos.size(); ++i) {
        // Attachments are numbered from 1 by their place in the message, so one that yields no
        // part still uses up its number.
        auto parte = parte_do_anexo(mensagem.anexos[i], i + 1, bytes_html, fronteira, profundidade);
        if (!parte) continue;
        (parte->relacionada ? relacionadas : mistas).push_back(std::move(parte->parte));
    }

    ParteMime corpo_parte;
    if (!html) {
        // A message with neither text nor HTML still gets an empty text part, so the tree has a
        // body.
        corpo_parte = parte_texto(corpo.texto ? std::string_view(*corpo.texto) : std::string_view());
    } else {
        Folha folha;
        folha.cabecalhos.push_back("Content-Type: text/html; charset=\"" + rotulo_seguro(html->rotulo) + "\"");
        folha.cabecalhos.push_back("Content-Transfer-Encoding: quoted-printable");
        folha.corpo = codificar_qp(html->dados);
        corpo_parte.valor = std::move(folha);
        if (!relacionadas.empty()) {
            // The HTML goes first because readers take the first part of a multipart/related as
            // its root.
            Multipla relacionada{"related", {std::move(corpo_parte)}};
            for (auto& p : relacionadas) relacionada.partes.push_back(std::move(p));
            corpo_parte.valor = std::move(relacionada);
        }
        if (corpo.texto) {
            // Alternatives run from plainest to richest, as readers show the last one they can
            // handle; the HTML, with its related parts, must come after the text.
            Multipla alternativa{"alternative", {}};
            alternativa.partes.push_back(parte_texto(*corpo.texto));
            alternativa.partes.push_back(std::move(corpo_parte));
            corpo_parte = ParteMime{std::move(alternativa)};
        }
    }
    if (mistas.empty()) return corpo_parte;
    Multipla mista{"mixed", {}};
    mista.partes.push_back(std::move(corpo_parte));
    for (auto& p : mistas) mista.partes.push_back(std::move(p));
    return ParteMime{std::move(mista)};
}

// A data tree's leaves encoded as base64 body lines as they come; with
// `escoar`, what is encoded goes out each time it passes CORPO_PENDENTE_MIN.
class CodificarFolhas final : public pst::ReceptorDeFolhas {
public:
    // `saida` and `escoar` are held by reference and pointer and must outlive this object. Feed
    // the leaves in order, then call terminar once.
    CodificarFolhas(std::string& saida, std::string_view fim_de_linha,
                    const std::function<void(std::string&)>* escoar = nullptr)
        : saida_(saida), corpo_(saida, fim_de_linha), escoar_(escoar) {}
    void folha(std::span<const std::byte> dados) override {
        corpo_.acrescentar(dados);
        // The callback has to empty the string. Otherwise it stays past the threshold, and the
        // same text would go out again with the next leaf.
        if (escoar_ != nullptr && saida_.size() >= CORPO_PENDENTE_MIN) (*escoar_)(saida_);
    }
    void terminar() {
        // The encoder finishes before the last drain, so that whatever it still held goes out too.
        // The drain runs even when there was little or no data.
        corpo_.terminar();
        if (escoar_ != nullptr) (*escoar_)(saida_);
    }

private:
    std::string& saida_;
    CorpoBase64 corpo_;
    const std::function<void(std::string&)>* escoar_;
};

// Both the size estimate and escrever_parte ask this, so the space reserved agrees with what is
// really written. Without a list, nothing is left pending.
bool fica_pendente(const Folha& folha, const std::vector<CorpoPendente>* pendentes) {
    return pendentes != nullptr && folha.adiados != nullptr && folha.tamanho_adiado >= CORPO_PENDENTE_MIN;
}

// Near what `escrever_parte` adds for this part, so the text is reserved at
// once: growing it by doubling would copy a large attachment's encoded body
// several times over, into fresh pages each time.
size_t tamanho_previsto(const ParteMime& parte, const std::vector<CorpoPendente>* pendentes) {
    constexpr size_t POR_DELIMITADOR = 64;  // a delimiter line with its line ends
    if (const auto* folha = std::get_if<Folha>(&parte.valor)) {
        // A pending body adds nothing to the text now. Otherwise the size comes from the deferred
        // data or from the bytes held in the leaf, and is turned into its base64 length below.
        const uint64_t bytes = fica_pendente(*folha, pendentes) ? 0
                               : folha->adiados != nullptr      ? folha->tamanho_adiado
                                                                : folha->base64.size();
        // The 2 is the blank line after the part's headers; each header line likewise adds its CR
        // LF.
        size_t n = folha->corpo.size() + tamanho_corpo_base64(static_cast<size_t>(bytes)) + 2;
        for (const auto& linha : folha->cabecalhos) n += linha.size() + 2;
        return n;
    }
    const auto& multipla = std::get<Multipla>(parte.valor);
    size_t n = 2 * POR_DELIMITADOR + multipla.subtipo.size();
    for (const auto& filha : multipla.partes) n += tamanho_previsto(filha, pendentes) + POR_DELIMITADOR;
    return n;
}

}  // namespace

Fronteira::Fronteira(uint32_t nid) {
    // Eight hex digits and the closing NUL: nid 0x200024 gives "00200024". The prefix depends on
    // the nid alone, so the same message gets the same boundaries each time.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", nid);
    // Neither quoted-printable nor base64 can produce "=_", so a line encoded that way is not
    // mistaken for a delimiter.
    prefixo = "=_QuorixMail_";
    prefixo += hex;
}

std::string escrever_eml(const pst::MensagemPst& mensagem) {
    std::string saida;
    escrever_eml(mensagem, saida);
    return saida;
}

// Appends to `saida` and keeps what it holds, which lets an MBOX entry put its "From " line first.
// Offsets in `pendentes` count from the start of `saida`, that line included.
void escrever_eml(const pst::MensagemPst& mensagem, std::string& saida, std::vector<CorpoPendente>* pendentes) {
    Fronteira fronteira(mensagem.nid);
    escrever_mensagem_mime(mensagem, fronteira, 0, saida, pendentes);
}

std::string escrever_mensagem_mime(const pst::MensagemPst& mensagem, Fronteira& fronteira, uint64_t profundidade) {
    std::string saida;
    escrever_mensagem_mime(mensagem, fronteira, profundidade, saida);
    return saida;
}

void escrever_mensagem_mime(const pst::MensagemPst& mensagem, Fronteira& fronteira, uint64_t profundidade,
                            std::string& saida, std::vector<CorpoPendente>* pendentes) {
    std::vector<std::string> linhas;
    CabecalhosPresentes presentes;
    // The transport fields must be collected first, as they decide which generated ones are left
    // out.
    coletar_transporte(mensagem.propriedades, linhas, presentes);
    campos_gerados(mensagem, presentes, linhas);

    for (auto& linha : linhas) {
        saida += limitar_linha(std::move(linha));
        saida += "\r\n";
    }
    // No blank line follows here: the root part's own Content lines still belong to the message
    // header, and escrever_parte writes the blank line that ends it.
    saida += "MIME-Version: 1.0\r\n";
    const ParteMime arvore = arvore_de_partes(mensagem, fronteira, profundidade);
    saida.reserve(saida.size() + tamanho_previsto(arvore, pendentes) + 2);
    escrever_parte(arvore, fronteira, profundidade, saida, pendentes);
    // A message is whole lines: a body whose text has no line end of its own
    // gets one, a pending body too.
    const bool acaba_pendente = pendentes != nullptr && !pendentes->empty() && pendentes->back().posicao == saida.size();
    // A pending body at the very end has no bytes in the text yet, so `saida` ends with the CR LF
    // of the blank line before it. Testing the ending alone would take that for the body's line
    // end and leave its last line open.
    if (acaba_pendente || !saida.ends_with("\r\n")) saida += "\r\n";
}

void escrever_parte(const ParteMime& parte, Fronteira& fronteira, uint64_t profundidade, std::string& saida,
                    std::vector<CorpoPendente>* pendentes) {
    if (const auto* folha = std::get_if<Folha>(&parte.valor)) {
        for (const auto& linha : folha->cabecalhos) {
            saida += linha;
            saida += "\r\n";
        }
        saida += "\r\n";
        saida += folha->corpo;
        if (fica_pendente(*folha, pendentes)) {
            // The offset marks where the encoded body belongs, and it stays valid when the string
            // reallocates. As the text only grows during writing, the entries stand in ascending
            // order, which the writers rely on when they cut the text between them.
            pendentes->push_back({saida.size(), *folha->adiados});
        } else if (folha->adiados != nullptr) {
            CodificarFolhas codificar(saida, "\r\n");
            pst::passar_dados_adiados(*folha->adiados, codificar);
            codificar.terminar();
        } else {
            acrescentar_corpo_base64(saida, folha->base64);
        }
        return;
    }
    const auto& multipla = std::get<Multipla>(parte.valor);
    // The counter rises before the children are written and the boundary is kept in a local, since
    // nested multiparts raise it again. From a counter of 0 at depth 0, the outer one ends in
    // "_0_1" and the first one inside it in "_0_2".
    ++fronteira.contador;
    const std::string fronteira_texto =
        fronteira.prefixo + "_" + std::to_string(profundidade) + "_" + std::to_string(fronteira.contador);
    saida += "Content-Type: multipart/";
    saida += multipla.subtipo;
    saida += ";\r\n\tboundary=\"";
    saida += fronteira_texto;
    saida += "\"\r\n\r\n";
    // The CR LF before each delimiter after a part is the delimiter's, so a
    // part's body keeps its own last line end (RFC 2046 5.1.1).
    for (size_t i = 0; i < multipla.partes.size(); ++i) {
        if (i > 0) saida += "\r\n";
        saida += "--";
        saida += fronteira_texto;
        saida += "\r\n";
        escrever_parte(multipla.partes[i], fronteira, profundidade, saida, pendentes);
    }
    saida += "\r\n--";
    saida += fronteira_texto;
    // The closing delimiter gets no line end here. An enclosing multipart supplies it with its
    // next delimiter, and at the root escrever_mensagem_mime adds it.
    saida += "--";
}

void codificar_corpo_pendente(const CorpoPendente& corpo, std::string_view fim_de_linha,
                              const std::function<void(std::string&)>& escoar) {
    // Serves as the buffer that `escoar` receives and must clear; it is drained as it fills, so a
    // large body is never held whole in encoded form.
    std::string texto;
    CodificarFolhas codificar(texto, fim_de_linha, &escoar);
    pst::passar_dados_adiados(corpo.dados, codificar);
    codificar.terminar();
}

std::optional<std::string> formatar_endereco(std::optional<std::string_view> nome,
                                             std::optional<std::string_view> endereco) {
    // An absent name or address becomes an empty string, so the cases below need only test for
    // empty.
    std::string e = endereco ? trocar_controles(aparar_com(*endereco, "<>'"), ' ') : std::string();
    std::string n = nome ? trocar_controles(aparar_com(*nome, "'"), ' ') : std::string();
    // Removing controls may leave white space at the ends.
    e = std::string(aparar_com(e, "<>'"));
    n = std::string(aparar_com(n, "'"));
    if (!e.empty() && !n.empty()) {
        // A name that merely repeats the address adds nothing, so the address stands alone.
        if (n == e) return e;
        return citar_frase(n) + " <" + e + ">";
    }
    // The empty angle brackets keep a name without an address from being read as an address
    // itself.
    if (!n.empty()) return citar_frase(n) + " <>";
    if (!e.empty()) return e;
    return std::nullopt;
}

std::vector<std::string> enderecos_do_tipo(std::span<const pst::ListaPropriedades> destinatarios, uint64_t tipo) {
    std::vector<std::string> enderecos;
    for (const auto& linha : destinatarios) {
        // A recipient whose type is absent or not an integer counts as To.
        uint64_t tipo_linha = 1;
        if (const auto* p = pst::primeira_propriedade(linha, PR_RECIPIENT_TYPE)) {
            // Only the low four bits hold the type; higher bits may carry flags. So 0x10000001
            // still counts as type 1.
            if (const auto v = pst::valor_inteiro(*p)) tipo_linha = static_cast<uint64_t>(*v) & 0xF;
        }
        if (tipo_linha != tipo) continue;
        const auto nome = texto_da_propriedade(linha, PR_DISPLAY_NAME);
        std::optional<std::string> endereco = texto_da_propriedade(linha, PR_SMTP_ADDRESS);
        // Without a usable SMTP address, the general one is taken if its type is SMTP, in any
        // letter case, or if it has an at sign. Others, such as Exchange directory names, are
        // dropped, and the recipient is listed by name alone.
        if (!tem_arroba(endereco)) {
            endereco = texto_da_propriedade(linha, PR_EMAIL_ADDRESS);
            const auto tipo_endereco = texto_da_propriedade(linha, PR_ADDRTYPE);
            const bool smtp = tipo_endereco && minusculas_ascii(*tipo_endereco) == "smtp";
            if (!smtp && !tem_arroba(endereco)) endereco.reset();
        }
        // A recipient left with neither name nor address is skipped.
        if (auto e = formatar_endereco(vista(nome), vista(endereco))) enderecos.push_back(std::move(*e));
    }
    return enderecos;
}

std::string formatar_data_mime(uint64_t filetime) {
    const auto data = pst::data_civil(filetime);
    char texto[64];
    // Months count from 1 and the table from 0. The fixed +0000 holds because a FILETIME counts in
    // UTC, so data_civil must not shift it to local time.
    std::snprintf(texto, sizeof texto, "%s, %u %s %lld %02u:%02u:%02u +0000", DIAS_DA_SEMANA[data.dia_da_semana], data.dia,
                  MESES[data.mes - 1], static_cast<long long>(data.ano), data.hora, data.minuto, data.segundo);
    return texto;
}

// The charset is fixed, so `texto` must already be UTF-8.
ParteMime parte_texto(std::string_view texto) {
    Folha folha;
    folha.cabecalhos = {"Content-Type: text/plain; charset=\"utf-8\"", "Content-Transfer-Encoding: quoted-printable"};
    folha.corpo = codificar_qp(texto);
    return ParteMime{std::move(folha)};
}

void acrescentar_cabecalho(const CabecalhosPresentes& presentes, std::vector<std::string>& linhas,
                           std::string_view nome, std::optional<std::string_view> valor) {
    if (!valor || valor->empty()) return;
    // Field names ignore case, so the lookup uses the lower-case form that coletar_transporte
    // stored. The set is not added to here: two calls with the same name would write the field
    // twice.
    if (presentes.contains(minusculas_ascii(nome))) return;
    std::string linha(nome);
    linha += ": ";
    linha += *valor;
    linhas.push_back(std::move(linha));
}

}  // namespace correio::exportacao
