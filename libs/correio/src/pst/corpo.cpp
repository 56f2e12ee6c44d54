#include "correio/pst/corpo.hpp"

#include <algorithm>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"
#include "correio/rtf/comprimido.hpp"
#include "correio/rtf/pagina_de_codigo.hpp"
#include "correio/rtf/texto.hpp"

namespace correio::pst {

namespace {

// Valid UTF-8 is exactly what the lossy conversion leaves unchanged: it
// replaces every malformed sequence (overlong, surrogate, cut short).
bool e_utf8_valido(std::span<const std::byte> s) {
    const std::string convertido = utf8_com_perdas(s);
    return std::equal(convertido.begin(), convertido.end(), s.begin(), s.end(),
                      [](char a, std::byte b) { return static_cast<std::byte>(a) == b; });
}

// Nothing but Unicode white space (or nothing at all).
bool so_espacos(std::string_view texto) { return aparar(texto).empty(); }

std::vector<std::byte> bytes_de(std::string_view texto) {
    std::vector<std::byte> bytes(texto.size());
    std::transform(texto.begin(), texto.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

// The plain text: PR_BODY without its trailing U+0000, unless nothing but white space is left.
std::optional<std::string> texto_candidato(std::span<const Propriedade> propriedades) {
    const auto* corpo = primeira_propriedade(propriedades, PR_BODY);
    if (corpo == nullptr) return std::nullopt;
    auto texto = propriedade_para_texto(*corpo);
    if (!texto) return std::nullopt;
    while (!texto->empty() && texto->back() == '\0') texto->pop_back();
    if (so_espacos(*texto)) return std::nullopt;
    return texto;
}

// The code page stated for binary HTML: PR_INTERNET_CPID, else PR_MESSAGE_CODEPAGE.
std::optional<uint32_t> pagina_declarada(std::span<const Propriedade> propriedades) {
    for (const uint16_t id : {PR_INTERNET_CPID, PR_MESSAGE_CODEPAGE}) {
        if (const auto* p = primeira_propriedade(propriedades, id)) {
            if (const auto valor = valor_inteiro(*p)) return static_cast<uint32_t>(*valor);
        }
    }
    return std::nullopt;
}

bool e_utf16(std::string_view rotulo) { return rotulo == "utf-16le" || rotulo == "utf-16be"; }

bool tem_bom_utf16(std::span<const std::byte> dados) {
    return dados.size() >= 2 && ((dados[0] == std::byte{0xFF} && dados[1] == std::byte{0xFE}) ||
                                 (dados[0] == std::byte{0xFE} && dados[1] == std::byte{0xFF}));
}

// Trailing NULs of UTF-16 are whole zero code units: dropping single zero bytes
// would eat the high byte of the last character.
void tirar_zeros_finais(std::vector<std::byte>& dados, bool utf16) {
    if (!utf16) {
        while (!dados.empty() && dados.back() == std::byte{0}) dados.pop_back();
        return;
    }
    if (dados.size() % 2 == 1 && dados.back() == std::byte{0}) dados.pop_back();
    while (dados.size() >= 2 && dados.size() % 2 == 0 && dados[dados.size() - 1] == std::byte{0} &&
           dados[dados.size() - 2] == std::byte{0}) {
        dados.resize(dados.size() - 2);
    }
}

bool e_branco_html(std::byte b) {
    const auto c = std::to_integer<unsigned char>(b);
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// Whether the HTML holds anything besides blanks; UTF-16 is looked at by code unit.
bool tem_conteudo(std::span<const std::byte> dados, std::string_view rotulo) {
    if (!e_utf16(rotulo)) return !std::all_of(dados.begin(), dados.end(), e_branco_html);
    const bool grande = rotulo == "utf-16be";
    for (size_t i = 0; i + 1 < dados.size(); i += 2) {
        const std::byte alto = grande ? dados[i] : dados[i + 1];
        const std::byte baixo = grande ? dados[i + 1] : dados[i];
        if (alto != std::byte{0} || !e_branco_html(baixo)) return true;
    }
    return dados.size() % 2 == 1;
}

// The HTML of PR_HTML with its label, when it holds more than blanks.
std::optional<CorpoHtml> html_de_pr_html(std::span<const Propriedade> propriedades) {
    const auto* html = primeira_propriedade(propriedades, PR_HTML);
    if (html == nullptr) return std::nullopt;
    CorpoHtml corpo;
    if (html->tipo == PT_BINARY) {
        corpo.dados = html->valor;
        const auto pagina = pagina_declarada(propriedades);
        if (pagina) corpo.rotulo = rtf::rotulo_da_codificacao(rtf::codificacao_da_pagina(*pagina));
        // The reader lets a byte-order mark decide before the label, so a UTF-16 one counts too.
        tirar_zeros_finais(corpo.dados, e_utf16(corpo.rotulo) || tem_bom_utf16(corpo.dados));
        if (!pagina) corpo.rotulo = e_utf8_valido(corpo.dados) ? "utf-8" : "windows-1252";
    } else {
        const auto texto = propriedade_para_texto(*html);
        if (!texto) return std::nullopt;
        corpo.dados = bytes_de(*texto);
        corpo.rotulo = "utf-8";
    }
    if (!tem_conteudo(corpo.dados, corpo.rotulo)) return std::nullopt;
    return corpo;
}

// The RTF document of PR_RTF_COMPRESSED.
std::optional<std::vector<std::byte>> rtf_da_mensagem(std::span<const Propriedade> propriedades) {
    const auto* rtf = primeira_propriedade(propriedades, PR_RTF_COMPRESSED);
    if (rtf == nullptr || rtf->tipo != PT_BINARY) return std::nullopt;
    return rtf::rtf_descomprimido(rtf->valor);
}

}  // namespace

CorpoMensagem corpo_da_mensagem(std::span<const Propriedade> propriedades) {
    CorpoMensagem corpo;
    corpo.texto = texto_candidato(propriedades);

    if (auto html = html_de_pr_html(propriedades)) {
        corpo.html = std::move(html);
        return corpo;
    }

    const auto rtf = rtf_da_mensagem(propriedades);
    if (!rtf) return corpo;
    const bool html_em_rtf = rtf::e_html_em_rtf(*rtf);
    std::string extraido = rtf::extrair_texto_rtf(*rtf, html_em_rtf);
    if (html_em_rtf) {
        corpo.html = CorpoHtml{bytes_de(extraido), "utf-8"};
    } else if (!corpo.texto && !so_espacos(extraido)) {
        corpo.texto = std::move(extraido);
    }
    return corpo;
}

}  // namespace correio::pst
