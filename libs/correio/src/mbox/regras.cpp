/*
 * Judges single lines by their text, keeping no state between calls. A separator must pass the
 * tests on its own line before the line after it is looked at, while a header field is judged by
 * its lower-cased name alone.
 */
#include "regras.hpp"

#include "correio/cabecalho.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace correio::mbox {

namespace {

constexpr std::string_view FROM = "From ";

bool e_digito(char c) { return c >= '0' && c <= '9'; }

// A year ("19" or "20" and two more digits) or a time (two digits, ":", two
// digits) lying wholly inside `texto`.
bool tem_ano_ou_hora(std::string_view texto) {
    const size_t n = texto.size();
    // Four characters suffice for a year, but a time needs five, hence the further bound below.
    // Neighbouring digits are not checked, so "120245" passes through the "2024" at offset 1.
    for (size_t i = 0; i + 4 <= n; ++i) {
        if (!e_digito(texto[i]) || !e_digito(texto[i + 1])) continue;
        const std::string_view seculo = texto.substr(i, 2);
        if ((seculo == "19" || seculo == "20") && e_digito(texto[i + 2]) && e_digito(texto[i + 3])) return true;
        if (i + 5 <= n && texto[i + 2] == ':' && e_digito(texto[i + 3]) && e_digito(texto[i + 4])) return true;
    }
    return false;
}

// The field names that only a message's own header block carries.
constexpr std::array<std::string_view, 7> NOMES_DE_TRANSPORTE = {
    "received", "return-path", "delivered-to", "x-mozilla-status", "x-gm-thrid", "x-gmail-labels", "message-id"};

}  // namespace

bool e_separador(std::string_view dados, const Linha& linha) {
    const std::string_view texto = linha.texto;
    // The size test comes first so that the character after "From " exists. A second space there
    // means no sender, and the line is refused.
    if (texto.size() <= FROM.size() || e_espaco(texto[FROM.size()])) return false;
    if (!tem_ano_ou_hora(texto.substr(FROM.size()))) return false;
    return linha.tem_lf && e_cabecalho_em(dados, linha.proxima);
}

PapelDoCampo papel_do_campo(std::string_view linha) {
    // The name is not trimmed, so "Date : x" gives "date " and matches nothing. Without a colon
    // the whole line is taken as the name.
    const std::string nome = minusculas_ascii(linha.substr(0, linha.find(':')));
    PapelDoCampo papel;
    papel.from = nome == "from";
    papel.date = nome == "date";
    papel.transporte = std::find(NOMES_DE_TRANSPORTE.begin(), NOMES_DE_TRANSPORTE.end(), nome) !=
                       NOMES_DE_TRANSPORTE.end();
    return papel;
}

}  // namespace correio::mbox
