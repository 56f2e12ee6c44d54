// The text of a MIME message: walk multipart bodies, prefer plain text over
// HTML, undo the transfer encoding and the declared charset.
#include <optional>
#include <vector>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"
#include "correio/mime/texto.hpp"

namespace correio {

namespace {

// The body begins after the first empty line, which may be the very first line
// (a part with no header fields); without an empty line there is no body.
std::string_view corpo_da_entidade(std::string_view entidade) {
    size_t posicao = 0;
    while (posicao < entidade.size()) {
        Linha linha = linha_em(entidade, posicao);
        if (linha.texto.empty()) return entidade.substr(linha.proxima);
        posicao = linha.proxima;
    }
    return {};
}

// The line end that precedes a delimiter line belongs to the delimiter, not to
// the part before it (RFC 2046 5.1.1): CR LF, or LF alone in LF-only mail.
void soltar_fim_de_linha(std::string& parte) {
    if (!parte.empty() && parte.back() == '\n') parte.pop_back();
    if (!parte.empty() && parte.back() == '\r') parte.pop_back();
}

// The parts between delimiter lines, with their own line ends; the preamble is
// dropped and the text after the closing delimiter is a part like any other.
std::vector<std::string> partes_do_corpo(std::string_view corpo, std::string_view delimitador) {
    std::vector<std::string> partes;
    size_t posicao = 0;
    for (;;) {
        size_t lf = corpo.find('\n', posicao);
        const bool ultima = lf == std::string_view::npos;
        std::string_view linha = corpo.substr(posicao, ultima ? std::string_view::npos : lf + 1 - posicao);
        std::string_view sem_fim = linha;
        if (sem_fim.ends_with('\n')) sem_fim.remove_suffix(1);
        if (sem_fim.ends_with('\r')) sem_fim.remove_suffix(1);
        if (sem_fim.starts_with(delimitador)) {
            if (!partes.empty()) soltar_fim_de_linha(partes.back());
            partes.emplace_back();
        } else if (!partes.empty()) {
            partes.back().append(linha);
        }
        if (ultima) break;
        posicao = lf + 1;
    }
    return partes;
}

std::string texto_multipart(std::string_view corpo, std::string_view fronteira, uint64_t profundidade) {
    const std::string delimitador = "--" + std::string(fronteira);
    std::optional<std::string> html;
    for (const std::string& parte : partes_do_corpo(corpo, delimitador)) {
        auto campos = ler_cabecalhos(parte);
        const std::string* campo_tipo = primeiro_campo(campos, "content-type");
        const std::string tipo = campo_tipo ? minusculas_ascii(*campo_tipo) : std::string("text/plain");
        if (tipo.starts_with("text/plain") || tipo.starts_with("multipart/")) {
            std::string texto = texto_do_mime(parte, profundidade + 1);
            if (!aparar(texto).empty()) return texto;
        } else if (tipo.starts_with("text/html") && !html) {
            html = texto_do_mime(parte, profundidade + 1);
        }
    }
    return html.value_or(std::string{});
}

// The charset parameter of a lower-cased content type, "utf-8" without one.
std::string_view rotulo_do_charset(std::string_view tipo) {
    size_t posicao = 0;
    while (posicao <= tipo.size()) {
        size_t fim = tipo.find(';', posicao);
        if (fim == std::string_view::npos) fim = tipo.size();
        std::string_view peca = aparar(tipo.substr(posicao, fim - posicao));
        if (peca.starts_with("charset=")) {
            peca.remove_prefix(8);
            while (!peca.empty() && peca.front() == '"') peca.remove_prefix(1);
            while (!peca.empty() && peca.back() == '"') peca.remove_suffix(1);
            return peca;
        }
        posicao = fim + 1;
    }
    return "utf-8";
}

// A declared media type other than text (and multipart read as one entity) is
// an attachment or an image: it has no text to show.
bool tipo_sem_texto(std::string_view tipo) {
    std::string_view media = aparar(tipo.substr(0, tipo.find(';')));
    if (media.find('/') == std::string_view::npos) return false;
    return !media.starts_with("text/") && !media.starts_with("multipart/");
}

std::string texto_de_entidade_simples(std::string_view corpo, const std::vector<CampoCabecalho>& campos,
                                      std::string_view tipo) {
    if (tipo_sem_texto(tipo)) return {};
    const std::string* campo_cte = primeiro_campo(campos, "content-transfer-encoding");
    const std::string cte = campo_cte ? minusculas_ascii(aparar(*campo_cte)) : std::string{};
    std::string decodificado;
    std::string_view bytes = corpo;
    if (cte == "base64") {
        // One stray byte in a long body must not cost the rest of it.
        decodificado = decodificar_base64(corpo, Base64::Tolerante).value_or(std::string{});
        bytes = decodificado;
    } else if (cte == "quoted-printable") {
        decodificado = decodificar_qp(corpo, false);
        bytes = decodificado;
    }
    Codificacao codificacao = codificacao_por_rotulo(rotulo_do_charset(tipo)).value_or(WINDOWS_1252);
    std::string texto = decodificar_com_bom(codificacao, bytes);
    if (tipo.starts_with("text/html")) return html_para_texto(texto);
    return texto;
}

}  // namespace

std::string texto_do_mime(std::string_view mensagem, uint64_t profundidade) {
    auto campos = ler_cabecalhos(mensagem);
    std::string_view corpo = corpo_da_entidade(mensagem);
    const std::string* campo_tipo = primeiro_campo(campos, "content-type");
    const std::string tipo = campo_tipo ? minusculas_ascii(*campo_tipo) : std::string{};
    if (profundidade < PROFUNDIDADE_MIME_MAX) {
        if (auto fronteira = fronteira_multipart(mensagem)) return texto_multipart(corpo, *fronteira, profundidade);
    }
    return texto_de_entidade_simples(corpo, campos, tipo);
}

std::string texto_do_mime(std::span<const std::byte> mensagem, uint64_t profundidade) {
    return texto_do_mime(como_texto(mensagem), profundidade);
}

}  // namespace correio
