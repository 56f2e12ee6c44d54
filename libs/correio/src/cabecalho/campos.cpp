// Header blocks: the header-line rule, the fields with unfolding, and the
// boundary of a multipart entity.
#include <algorithm>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"

namespace correio {

// A position at or past the end is no header line, and that test runs on the 64-bit value before
// the cast to size_t can narrow it. The position is taken as the start of a line: one in mid-line
// judges only the rest of that line.
bool e_linha_cabecalho(std::string_view dados, uint64_t posicao) {
    if (posicao >= dados.size()) return false;
    return fim_do_nome_de_campo(linha_em(dados, static_cast<size_t>(posicao)).texto).has_value();
}

bool e_linha_cabecalho(std::span<const std::byte> dados, uint64_t posicao) {
    return e_linha_cabecalho(como_texto(dados), posicao);
}

// Reads up to the first empty line, a bare CR LF included, so the body after it is not parsed.
// Lines with no valid field name are dropped, and repeated fields are kept in the order they were
// read.
std::vector<CampoCabecalho> ler_cabecalhos(std::string_view dados) {
    std::vector<CampoCabecalho> campos;
    size_t posicao = 0;
    while (posicao < dados.size()) {
        Linha linha = linha_em(dados, posicao);
        posicao = linha.proxima;
        if (linha.texto.empty()) break;
        if (linha.texto.front() == '\t' || linha.texto.front() == ' ') {
            // A continuation line before the first field has nothing to join.
            if (campos.empty()) continue;
            std::string& valor = campos.back().valor;
            // One space stands for the line break and the white space around it: "um" followed by
            // the line "\t dois" gives "um dois".
            valor.push_back(' ');
            valor.append(aparar(utf8_com_perdas(linha.texto)));
            continue;
        }
        if (auto dois_pontos = fim_do_nome_de_campo(linha.texto)) {
            // For "Subject: Oi" the colon is at 7, which gives the name "subject" and the value
            // "Oi".
            campos.push_back({minusculas_ascii(linha.texto.substr(0, *dois_pontos)),
                              std::string(aparar(utf8_com_perdas(linha.texto.substr(*dois_pontos + 1))))});
        }
    }
    return campos;
}

std::vector<CampoCabecalho> ler_cabecalhos(std::span<const std::byte> dados) {
    return ler_cabecalhos(como_texto(dados));
}

// The match is exact, so `nome` must be in lower case, as ler_cabecalhos stores names. The pointer
// leads into `campos` and lasts only as long as that vector stays unchanged.
const std::string* primeiro_campo(const std::vector<CampoCabecalho>& campos, std::string_view nome) {
    for (const auto& campo : campos) {
        if (campo.nome == nome) return &campo.valor;
    }
    return nullptr;
}

std::optional<std::string> fronteira_multipart(std::string_view dados) {
    auto campos = ler_cabecalhos(dados);
    const std::string* tipo = primeiro_campo(campos, "content-type");
    if (!tipo) return std::nullopt;
    std::string_view valor = aparar_inicio(*tipo);
    // ASCII lower-casing keeps the length, so a position found in this copy also holds in `valor`.
    std::string minusculo = minusculas_ascii(valor);
    if (!minusculo.starts_with("multipart/")) return std::nullopt;
    size_t achado = minusculo.find("boundary=");
    if (achado == std::string::npos) return std::nullopt;
    // The boundary keeps its case: it is read from the value as written.
    std::string_view parametro = valor.substr(achado + 9);
    std::string_view fronteira;
    if (!parametro.empty() && parametro.front() == '"') {
        parametro.remove_prefix(1);
        // With no closing quote, find gives npos and the rest of the value is taken.
        fronteira = parametro.substr(0, parametro.find('"'));
    } else {
        fronteira = parametro.substr(0, parametro.find_first_of("\t ;"));
    }
    if (fronteira.empty()) return std::nullopt;
    return std::string(fronteira);
}

std::optional<std::string> fronteira_multipart(std::span<const std::byte> dados) {
    return fronteira_multipart(como_texto(dados));
}

}  // namespace correio
