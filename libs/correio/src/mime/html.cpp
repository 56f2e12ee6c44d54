// HTML to text: a single-pass tag stripper followed by a pass that tidies the
// white space of each line. Not a parser: broken markup only loses text.
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"
#include "correio/mime/texto.hpp"
#include "mime/entidades_geradas.hpp"

namespace correio {

namespace {

using mime_interno::ENTIDADE_MAX;
using mime_interno::ENTIDADES;

bool letra_ou_digito(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Whether `nome` (lower case, with its "<" or "</") stands at `i` as a whole
// tag name, so that "<header" is not taken for "<head".
bool tag_em(std::string_view minusculo, size_t i, std::string_view nome) {
    if (minusculo.compare(i, nome.size(), nome) != 0) return false;
    size_t depois = i + nome.size();
    return depois >= minusculo.size() || !(letra_ou_digito(minusculo[depois]) || minusculo[depois] == '-');
}

// The first whole tag `nome` at or after `desde`, or npos.
size_t achar_tag(std::string_view minusculo, size_t desde, std::string_view nome) {
    for (size_t i = minusculo.find(nome, desde); i != std::string_view::npos; i = minusculo.find(nome, i + 1)) {
        if (tag_em(minusculo, i, nome)) return i;
    }
    return std::string_view::npos;
}

struct BlocoDescartado {
    std::string_view abertura;
    std::string_view fim;
};

constexpr BlocoDescartado BLOCOS[] = {
    {"<script", "</script"},
    {"<style", "</style"},
    {"<head", "</head"},
};

// The next whole tag of one name at or after a position. Reading only moves
// forward, so an answer holds until reading passes it: blocks that never close
// (or a head with no body after it) cost one search in all, not one each.
class ProximaTag {
public:
    ProximaTag(std::string_view minusculo, std::string_view nome) : minusculo_(minusculo), nome_(nome) {}

    size_t a_partir_de(size_t desde) {
        if (!buscada_ || (achada_ != std::string_view::npos && achada_ < desde)) {
            achada_ = achar_tag(minusculo_, desde, nome_);
            buscada_ = true;
        }
        return achada_;
    }

private:
    std::string_view minusculo_;
    std::string_view nome_;
    bool buscada_ = false;
    size_t achada_ = 0;
};

// Where reading goes on after a dropped block, for blocks met in file order.
class FimDosBlocos {
public:
    explicit FimDosBlocos(std::string_view minusculo)
        : minusculo_(minusculo),
          fins_{ProximaTag(minusculo, BLOCOS[0].fim), ProximaTag(minusculo, BLOCOS[1].fim),
                ProximaTag(minusculo, BLOCOS[2].fim)},
          corpo_(minusculo, "<body") {}

    // After the block of BLOCOS[bloco] that opens at `i` (the input's size when it never closes).
    size_t depois(size_t i, size_t bloco) {
        size_t marca = fins_[bloco].a_partir_de(i);
        if (BLOCOS[bloco].abertura == "<head") {
            // A head left open ends where the body begins; the body tag is then read as markup.
            size_t corpo = corpo_.a_partir_de(i);
            if (corpo != std::string_view::npos && (marca == std::string_view::npos || corpo < marca)) return corpo;
        }
        if (marca == std::string_view::npos) return minusculo_.size();
        size_t maior = minusculo_.find('>', marca);
        return maior == std::string_view::npos ? minusculo_.size() : maior + 1;
    }

private:
    std::string_view minusculo_;
    std::array<ProximaTag, std::size(BLOCOS)> fins_;
    ProximaTag corpo_;
};

// Where a tag whose name ends at `depois_do_nome` ends, just past its ">".
// A quoted attribute value may hold ">" and whole markup (<iframe
// srcdoc="<script>...">), none of it text. A value whose quote never closes
// ends at the next ">", as the damaged mail most likely meant; no quote of
// its kind follows it, so that search to the end happens once per kind.
class FimDaTag {
public:
    explicit FimDaTag(std::string_view html) : html_(html) {}

    size_t depois(size_t depois_do_nome) {
        size_t j = depois_do_nome;
        while (true) {
            j = html_.find_first_of(">\"'", j);
            if (j == std::string_view::npos) return html_.size();
            if (html_[j] == '>') return j + 1;
            if (!abre_valor(j)) {
                ++j;
                continue;
            }
            size_t fecha = html_.find(html_[j], j + 1);
            if (fecha == std::string_view::npos) {
                size_t maior = html_.find('>', j + 1);
                return maior == std::string_view::npos ? html_.size() : maior + 1;
            }
            j = fecha + 1;
        }
    }

private:
    // A quote opens a value only after "=" (spaces between allowed); elsewhere it is part of a name.
    bool abre_valor(size_t aspa) const {
        size_t k = aspa;
        while (k > 0 && (html_[k - 1] == ' ' || html_[k - 1] == '\t' || html_[k - 1] == '\n' || html_[k - 1] == '\r')) --k;
        return k > 0 && html_[k - 1] == '=';
    }

    std::string_view html_;
};

// What a tag writes, by its name.
std::string_view escrito_pela_tag(std::string_view nome) {
    static constexpr std::string_view QUEBRAS[] = {"p",  "br", "tr", "li",    "h1",        "h2",
                                                   "h3", "h4", "div", "table", "blockquote"};
    if (nome == "td") return "\t";
    if (std::find(std::begin(QUEBRAS), std::end(QUEBRAS), nome) != std::end(QUEBRAS)) return "\n";
    return {};
}

// The value of an unsigned 32-bit number with an optional leading "+".
std::optional<uint32_t> numero(std::string_view digitos, int base) {
    if (!digitos.empty() && digitos.front() == '+') digitos.remove_prefix(1);
    if (digitos.empty()) return std::nullopt;
    uint32_t valor = 0;
    auto [fim, erro] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor, base);
    if (erro != std::errc{} || fim != digitos.data() + digitos.size()) return std::nullopt;
    return valor;
}

// The text of the reference whose name is `nome` (between "&" and ";").
std::optional<std::string> referencia(std::string_view nome) {
    if (nome.starts_with('#')) {
        std::string_view resto = nome.substr(1);
        std::optional<uint32_t> valor;
        if (resto.starts_with('x') || resto.starts_with('X')) valor = numero(resto.substr(1), 16);
        if (!valor) valor = numero(resto, 10);
        if (!valor || *valor > 0x10FFFF || (*valor >= 0xD800 && *valor <= 0xDFFF)) return std::nullopt;
        std::string texto;
        acrescentar_utf8(texto, *valor);
        return texto;
    }
    // A no-break space reads better as a plain space in extracted text.
    if (nome == "nbsp") return std::string(" ");
    auto achado = std::lower_bound(ENTIDADES.begin(), ENTIDADES.end(), nome,
                                   [](const auto& e, std::string_view n) { return e.nome < n; });
    if (achado == ENTIDADES.end() || achado->nome != nome) return std::nullopt;
    return std::string(achado->texto);
}

bool especial(char c) { return c == '<' || c == '&' || c == '\r' || c == '\n'; }

// First pass: markup out, line breaks and tabs in, references decoded.
std::string sem_marcacao(std::string_view html) {
    const std::string minusculo = minusculas_ascii(html);
    std::string saida;
    saida.reserve(html.size() / 2);
    FimDosBlocos fim_dos_blocos(minusculo);
    FimDaTag fim_da_tag(html);
    size_t i = 0;
    while (i < html.size()) {
        char c = html[i];
        if (c == '<') {
            std::optional<size_t> bloco;
            for (size_t b = 0; b < std::size(BLOCOS); ++b) {
                if (tag_em(minusculo, i, BLOCOS[b].abertura)) bloco = b;
            }
            if (bloco) {
                i = fim_dos_blocos.depois(i, *bloco);
                continue;
            }
            if (minusculo.compare(i, 4, "<!--") == 0) {
                size_t fim = minusculo.find("-->", i);
                i = fim == std::string_view::npos ? html.size() : fim + 3;
                continue;
            }
            size_t inicio_nome = i + 1;
            while (inicio_nome < html.size() && html[inicio_nome] == '/') ++inicio_nome;
            size_t fim_nome = inicio_nome;
            while (fim_nome < html.size() && letra_ou_digito(html[fim_nome])) ++fim_nome;
            saida.append(escrito_pela_tag(std::string_view(minusculo).substr(inicio_nome, fim_nome - inicio_nome)));
            i = fim_da_tag.depois(fim_nome);
            continue;
        }
        if (c == '\r' || c == '\n') {
            saida.push_back(' ');
            ++i;
            continue;
        }
        if (c == '&') {
            // Only as far as the longest name, so text full of "&" stays linear.
            size_t ponto_e_virgula = html.substr(0, i + ENTIDADE_MAX + 2).find(';', i + 1);
            if (ponto_e_virgula != std::string_view::npos) {
                if (auto texto = referencia(html.substr(i + 1, ponto_e_virgula - i - 1))) {
                    saida.append(*texto);
                    i = ponto_e_virgula + 1;
                    continue;
                }
            }
        }
        // Ordinary text is copied a run at a time.
        size_t fim = i + 1;
        while (fim < html.size() && !especial(html[fim])) ++fim;
        saida.append(html.substr(i, fim - i));
        i = fim;
    }
    return saida;
}

// One line with its runs of spaces made single and its ends free of spaces.
std::string espacos_unicos(std::string_view linha) {
    std::string saida;
    size_t i = 0;
    while (i < linha.size()) {
        size_t fim = linha.find(' ', i);
        if (fim == std::string_view::npos) fim = linha.size();
        if (fim > i) {
            if (!saida.empty()) saida.push_back(' ');
            saida.append(linha.substr(i, fim - i));
        }
        i = fim + 1;
    }
    return saida;
}

// Second pass: tidy each line; no empty line at the top, never two in a row.
std::string arrumar_linhas(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size());
    size_t vazias = 0;
    size_t posicao = 0;
    while (posicao < texto.size()) {
        Linha linha = linha_em(texto, posicao);
        posicao = linha.proxima;
        std::string unida = espacos_unicos(linha.texto);
        if (!aparar(unida).empty()) {
            saida.append(aparar_fim(unida));
            saida.push_back('\n');
            vazias = 0;
            continue;
        }
        ++vazias;
        if (vazias == 1 && !saida.empty()) saida.push_back('\n');
    }
    saida.resize(aparar_fim(saida).size());
    return saida;
}

}  // namespace

std::string html_para_texto(std::string_view html) { return arrumar_linhas(sem_marcacao(html)); }

}  // namespace correio
