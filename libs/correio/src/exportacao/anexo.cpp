/*
 * Turns one attachment of a PST message into a MIME part: headers plus either the stored bytes,
 * left for base64, or an embedded message written out as text. parte_do_anexo works out the
 * Content-ID, whether the HTML body cites it, and the name, then hands over to mensagem_anexada or
 * arquivo_anexo. A file's content type comes from its stored tag when that is usable, else from
 * the extension of its name. Embedded messages go back through escrever_mensagem_mime with the
 * same Fronteira and a depth one higher.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "correio/pst/ltp/tags.hpp"
#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"
#include "correio/exportacao/codificacao_mime.hpp"
#include "correio/exportacao/mime.hpp"
#include "propriedades.hpp"
#include "correio/exportacao/utf8.hpp"

namespace correio::exportacao {

namespace {

// Keys are lower case and have no dot, as the lookup compares them exactly. The size must match
// the number of entries: a spare slot would hold an empty key, and a name without extension would
// then get an empty type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> TIPOS = {{
    {"pdf", "application/pdf"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"bmp", "image/bmp"},
    {"txt", "text/plain"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"csv", "text/csv"},
    {"zip", "application/zip"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xls", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"ics", "text/calendar"},
    {"vcf", "text/vcard"},
    {"msg", "application/vnd.ms-outlook"},
}};

// A token of RFC 2045: visible ASCII without the tspecials.
bool e_token(std::string_view texto) {
    // all_of is true for an empty range, so without this "image/" would pass as a full type.
    if (texto.empty()) return false;
    return std::all_of(texto.begin(), texto.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b > 0x20 && b < 0x7F && std::string_view("()<>@,;:\\\"/[]?=").find(c) == std::string_view::npos;
    });
}

// The stored MIME tag, when it is one type/subtype pair of tokens. Composite
// types are refused too: their parts may not travel in base64.
std::optional<std::string> tipo_do_rotulo(std::span<const pst::Propriedade> propriedades) {
    const auto rotulo = texto_da_propriedade(propriedades, PR_ATTACH_MIME_TAG);
    if (!rotulo) return std::nullopt;
    const std::string tipo = minusculas_ascii(aparar(*rotulo));
    const size_t barra = tipo.find('/');
    if (barra == std::string::npos) return std::nullopt;
    // Since '/', ';' and space are no token characters, "a/b/c" and "text/plain; charset=x" both
    // fail here and the extension decides instead.
    if (!e_token(std::string_view(tipo).substr(0, barra)) || !e_token(std::string_view(tipo).substr(barra + 1))) {
        return std::nullopt;
    }
    if (tipo.starts_with("message/") || tipo.starts_with("multipart/")) return std::nullopt;
    return tipo;
}

std::string tipo_do_anexo(std::span<const pst::Propriedade> propriedades, std::string_view nome) {
    if (auto tipo = tipo_do_rotulo(propriedades)) return std::move(*tipo);
    // The last dot counts: "dados.tar.ZIP" gives "zip". A name with no dot, or ending in one,
    // looks up the empty extension and gets the octet-stream default.
    const size_t ponto = nome.rfind('.');
    if (ponto == std::string_view::npos) return std::string(tipo_por_extensao({}));
    return std::string(tipo_por_extensao(minusculas_ascii(nome.substr(ponto + 1))));
}

std::optional<std::string> nome_do_anexo(std::span<const pst::Propriedade> propriedades) {
    for (uint16_t id : {PR_ATTACH_LONG_FILENAME, PR_ATTACH_FILENAME, PR_DISPLAY_NAME}) {
        if (auto texto = texto_da_propriedade(propriedades, id)) {
            const auto nome = aparar(*texto);
            if (nome.empty()) return std::nullopt;
            return std::string(nome);
        }
    }
    return std::nullopt;
}

std::optional<std::string> content_id(std::span<const pst::Propriedade> propriedades) {
    const auto texto = texto_da_propriedade(propriedades, PR_ATTACH_CONTENT_ID);
    if (!texto) return std::nullopt;
    // Angle brackets are stripped because HTML cites the bare id after "cid:" and arquivo_anexo
    // puts its own pair around it.
    std::string_view id = aparar(*texto);
    while (!id.empty() && (id.front() == '<' || id.front() == '>')) id.remove_prefix(1);
    while (!id.empty() && (id.back() == '<' || id.back() == '>')) id.remove_suffix(1);
    if (id.empty()) return std::nullopt;
    return std::string(id);
}

// A plain search of the raw HTML bytes, where case counts; without HTML no attachment is related.
bool html_cita(std::optional<std::span<const std::byte>> html, const std::string& id) {
    if (!html) return false;
    const std::string procurado = "cid:" + id;
    const auto texto = como_texto(*html);
    return texto.find(procurado) != std::string_view::npos;
}

// `id` must hold a value whenever `relacionada` is true, as it is then dereferenced unchecked.
std::optional<ParteDoAnexo> arquivo_anexo(const pst::AnexoPst& anexo, uint64_t posicao, std::optional<std::string> nome,
                                          const std::optional<std::string>& id, bool relacionada) {
    const auto* dados = pst::primeira_propriedade(anexo.propriedades, PR_ATTACH_DATA_BIN);
    if (dados == nullptr || (dados->tipo != pst::PT_BINARY && dados->tipo != pst::PT_OBJECT)) return std::nullopt;
    const std::string nome_final = nome ? std::move(*nome) : "anexo " + std::to_string(posicao);

    Folha folha;
    // The semicolon comes first because dobrar_cabecalho starts with a line break and a tab:
    // "Content-Type: application/pdf;", then name="a.pdf" on the next line.
    folha.cabecalhos.push_back("Content-Type: " + tipo_do_anexo(anexo.propriedades, nome_final) + ";" +
                               dobrar_cabecalho("name", nome_final));
    folha.cabecalhos.push_back("Content-Transfer-Encoding: base64");
    // A line break left inside the id would end the header early, so controls become spaces.
    if (relacionada) folha.cabecalhos.push_back("Content-ID: <" + trocar_controles(*id, ' ') + ">");
    folha.cabecalhos.push_back(std::string(relacionada ? "Content-Disposition: inline;" : "Content-Disposition: attachment;") +
                               dobrar_cabecalho("filename", nome_final));
    folha.base64 = dados->valor;
    if (anexo.adiados) {
        // Only the address is kept, so the deferred data must outlive the part.
        folha.adiados = &*anexo.adiados;
        folha.tamanho_adiado = anexo.tamanho_dados;
    }
    return ParteDoAnexo{ParteMime{std::move(folha)}, relacionada};
}

ParteDoAnexo mensagem_anexada(const pst::AnexoPst& anexo, uint64_t posicao, std::optional<std::string> nome,
                              bool relacionada, Fronteira& fronteira, uint64_t profundidade) {
    const auto& embutida = *anexo.embutida;
    // The name falls back to the subject, then to the position: a subject "Ata" gives "Ata.eml",
    // while "Ata.EML" stays as it is.
    if (!nome) nome = pst::assunto_da_mensagem(embutida.propriedades);
    if (!nome || nome->empty()) nome = "mensagem " + std::to_string(posicao);
    if (!minusculas_ascii(*nome).ends_with(".eml")) *nome += ".eml";

    Folha folha;
    folha.corpo = escrever_mensagem_mime(embutida, fronteira, profundidade + 1);
    // message/rfc822 may not be sent in base64, so the label must tell what the finished body
    // holds; one byte of 0x80 or more makes it 8bit.
    const bool oito_bits = std::any_of(folha.corpo.begin(), folha.corpo.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    folha.cabecalhos.push_back("Content-Type: message/rfc822");
    folha.cabecalhos.push_back(std::string("Content-Transfer-Encoding: ") + (oito_bits ? "8bit" : "7bit"));
    folha.cabecalhos.push_back("Content-Disposition: attachment;" + dobrar_cabecalho("filename", *nome));
    return ParteDoAnexo{ParteMime{std::move(folha)}, relacionada};
}

}  // namespace

// Expects the extension in lower case without its dot. The views returned point at string literals
// and stay valid.
std::string_view tipo_por_extensao(std::string_view extensao) {
    for (const auto& [ext, tipo] : TIPOS) {
        if (ext == extensao) return tipo;
    }
    return "application/octet-stream";
}

std::optional<ParteDoAnexo> parte_do_anexo(const pst::AnexoPst& anexo, uint64_t posicao,
                                           std::optional<std::span<const std::byte>> html,
                                           Fronteira& fronteira, uint64_t profundidade) {
    const auto id = content_id(anexo.propriedades);
    // Testing `id` first guards the dereference and ensures that a related part has an id.
    const bool relacionada = id && html_cita(html, *id);
    auto nome = nome_do_anexo(anexo.propriedades);
    if (anexo.embutida) return mensagem_anexada(anexo, posicao, std::move(nome), relacionada, fronteira, profundidade);
    return arquivo_anexo(anexo, posicao, std::move(nome), id, relacionada);
}

}  // namespace correio::exportacao
