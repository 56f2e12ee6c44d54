#include "correio/rtf/texto.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "correio/codificacao.hpp"
#include "correio/rtf/pagina_de_codigo.hpp"
#include "correio/rtf/token.hpp"

namespace correio::rtf {

namespace {

constexpr std::string_view FROMHTML = "\\fromhtml";
constexpr int32_t ANSICPG_PADRAO = 1252;
constexpr size_t MAX_NOME_PALAVRA = 7;

// Groups that open with one of these words hold no text of the document.
constexpr std::array<std::string_view, 8> DESTINOS_SEM_TEXTO = {
    "pict", "info", "footer", "header", "object", "fonttbl", "colortbl", "stylesheet"};

struct Grupo {
    bool ignorar = false;
    bool htmltag = false;
};

// The text as it is gathered: bytes in the document's code page, which is only
// known at the end, and the characters of \u words at their places between them.
class Saida {
public:
    void byte(std::byte b) { bytes_.push_back(b); }
    void bytes(bin::Bytes trecho) { bytes_.insert(bytes_.end(), trecho.begin(), trecho.end()); }
    void caractere(uint32_t c) { caracteres_.push_back({bytes_.size(), c}); }

    // Output never has more bytes than the document: reserving that much up
    // front spares the copies of growing (untouched pages cost nothing).
    void reservar(size_t tamanho) { bytes_.reserve(tamanho); }

    std::string texto(Codificacao codificacao) const {
        if (caracteres_.empty()) return decodificar(codificacao, bytes_);
        std::string texto;
        texto.reserve(bytes_.size() + 4 * caracteres_.size());
        size_t inicio = 0;
        for (const auto& [posicao, c] : caracteres_) {
            decodificar_trecho(texto, codificacao, inicio, posicao);
            acrescentar_utf8(texto, c);
            inicio = posicao;
        }
        decodificar_trecho(texto, codificacao, inicio, bytes_.size());
        return texto;
    }

private:
    void decodificar_trecho(std::string& texto, Codificacao codificacao, size_t inicio, size_t fim) const {
        if (fim > inicio) texto += decodificar(codificacao, std::span(bytes_).subspan(inicio, fim - inicio));
    }

    struct Caractere {
        size_t posicao;  // how many bytes come before it
        uint32_t c;
    };
    std::vector<std::byte> bytes_;
    std::vector<Caractere> caracteres_;
};

bool e_escalar_unicode(int64_t c) { return c >= 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

class Extracao {
public:
    Extracao(bin::Bytes rtf, bool html_em_rtf) : rtf_(rtf), html_(html_em_rtf) { saida_.reservar(rtf.size()); }

    std::string executar() {
        while (true) {
            if (consumir_texto_corrido()) continue;
            TokenRtf token = proximo_token_rtf(rtf_, pos_);
            switch (token.tipo) {
                case TipoToken::Fim:
                    return terminar();
                case TipoToken::FechaGrupo:
                    // Fewer than three entries: the document's own group is closing.
                    if (grupos_.size() < 3) return terminar();
                    grupos_.pop_back();
                    break;
                case TipoToken::AbreGrupo:
                    abrir_grupo();
                    break;
                case TipoToken::Palavra:
                    palavra(token);
                    break;
                case TipoToken::Hex:
                    if (texto_permitido()) acrescentar_byte(token.byte);
                    break;
                case TipoToken::Literal:
                    if (texto_permitido() && token.byte != std::byte{0}) acrescentar_byte(token.byte);
                    break;
            }
        }
    }

private:
    const Grupo& topo() const { return grupos_.back(); }

    // Bytes that the token reader would return one by one as literals (not a
    // backslash, brace, CR, LF or NUL) are taken as a whole run: plain text,
    // and the long hex runs of pictures, cost one pass.
    static bool e_corrido(std::byte b) {
        switch (std::to_integer<unsigned char>(b)) {
            case '\\':
            case '{':
            case '}':
            case '\r':
            case '\n':
            case '\0':
                return false;
            default:
                return true;
        }
    }

    bool consumir_texto_corrido() {
        size_t fim = pos_;
        while (fim < rtf_.size() && e_corrido(rtf_[fim])) ++fim;
        if (fim == pos_) return false;
        if (texto_permitido()) {
            const size_t pulados = std::min<size_t>(static_cast<size_t>(pular_), fim - pos_);
            pular_ -= static_cast<int32_t>(pulados);
            saida_.bytes(rtf_.subspan(pos_ + pulados, fim - pos_ - pulados));
        }
        pos_ = fim;
        return true;
    }

    bool texto_permitido() const { return !topo().ignorar && (!htmlrtf_ || topo().htmltag); }

    void abrir_grupo() {
        size_t adiante = pos_;
        const TokenRtf proximo = proximo_token_rtf(rtf_, adiante);
        if (proximo.e_palavra("*")) {
            const TokenRtf destino = proximo_token_rtf(rtf_, adiante);
            if (destino.e_palavra("htmltag") && html_) {
                grupos_.push_back({topo().ignorar, true});
            } else {
                grupos_.push_back({true, false});
            }
            pos_ = adiante;
            return;
        }
        if (proximo.tipo == TipoToken::Palavra &&
            std::find(DESTINOS_SEM_TEXTO.begin(), DESTINOS_SEM_TEXTO.end(), proximo.nome) != DESTINOS_SEM_TEXTO.end()) {
            grupos_.push_back({true, false});
            pos_ = adiante;
            return;
        }
        grupos_.push_back({topo().ignorar, false});
    }

    void palavra(const TokenRtf& token) {
        const std::string& nome = token.nome;
        if (nome.empty() || nome.size() > MAX_NOME_PALAVRA) return;
        if (nome == "u") {
            if (!texto_permitido()) return;
            int64_t valor = token.parametro.value_or(0);
            if (valor < 0) valor += 65536;
            if (e_escalar_unicode(valor)) saida_.caractere(static_cast<uint32_t>(valor));
            pular_ = uc_;
        } else if (nome == "uc") {
            uc_ = token.parametro ? std::max(*token.parametro, 0) : 1;
        } else if (nome == "tab") {
            if (texto_permitido()) saida_.byte(std::byte{0x09});
        } else if (nome == "par" || nome == "line") {
            if (texto_permitido()) {
                saida_.byte(std::byte{0x0D});
                saida_.byte(std::byte{0x0A});
            }
        } else if (nome == "htmlrtf") {
            htmlrtf_ = !token.parametro || *token.parametro != 0;
        } else if (nome == "ansicpg") {
            ansicpg_ = token.parametro.value_or(ANSICPG_PADRAO);
        }
    }

    // A byte of text, unless it is one of the fallback bytes that follow a \u.
    void acrescentar_byte(std::byte b) {
        if (pular_ > 0) {
            --pular_;
        } else {
            saida_.byte(b);
        }
    }

    std::string terminar() const { return saida_.texto(codificacao_da_pagina(static_cast<uint32_t>(ansicpg_))); }

    bin::Bytes rtf_;
    bool html_;
    size_t pos_ = 0;
    std::vector<Grupo> grupos_{Grupo{}};
    bool htmlrtf_ = false;
    int32_t pular_ = 0;
    int32_t uc_ = 1;
    int32_t ansicpg_ = ANSICPG_PADRAO;
    Saida saida_;
};

}  // namespace

bool e_html_em_rtf(bin::Bytes rtf) {
    const auto inicio = rtf.first(std::min(rtf.size(), ALCANCE_FROMHTML));
    const auto achado = std::search(inicio.begin(), inicio.end(), FROMHTML.begin(), FROMHTML.end(),
                                    [](std::byte b, char c) { return b == static_cast<std::byte>(c); });
    return achado != inicio.end();
}

std::string extrair_texto_rtf(bin::Bytes rtf, bool html_em_rtf) { return Extracao(rtf, html_em_rtf).executar(); }

}  // namespace correio::rtf
