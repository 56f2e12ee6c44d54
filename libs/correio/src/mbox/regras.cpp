#include "regras.hpp"

#include "correio/cabecalho.hpp"
#include "correio/mbox/varredura.hpp"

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
    if (texto.size() <= FROM.size() || e_espaco(texto[FROM.size()])) return false;
    if (!tem_ano_ou_hora(texto.substr(FROM.size()))) return false;
    return linha.tem_lf && e_cabecalho_em(dados, linha.proxima);
}

bool e_cabecalho_de_mensagem(std::string_view dados, uint64_t inicio) {
    uint32_t nomes = 0;
    uint32_t contadas = 0;
    bool from = false;
    bool date = false;
    bool transporte = false;
    uint64_t pos = inicio;
    while (pos < dados.size() && contadas < MAX_LINHAS_FAREJADAS) {
        const Linha linha = linha_em(dados, pos);
        if (linha.texto.empty()) break;
        ++contadas;
        if (linha.texto[0] == '\t' || linha.texto[0] == ' ') {
            if (nomes == 0) return false;
        } else {
            if (!e_texto_de_cabecalho(linha.texto)) return false;
            ++nomes;
            const std::string nome = minusculas_ascii(linha.texto.substr(0, linha.texto.find(':')));
            from = from || nome == "from";
            date = date || nome == "date";
            transporte = transporte || std::find(NOMES_DE_TRANSPORTE.begin(), NOMES_DE_TRANSPORTE.end(), nome) !=
                                           NOMES_DE_TRANSPORTE.end();
        }
        pos = linha.proxima;
    }
    return nomes >= 3 && from && date && transporte;
}

}  // namespace correio::mbox
