#include "regras.hpp"

#include "cabecalhos.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace correio::mbox {

namespace {

constexpr size_t TAMANHO_FROM = 5;  // "From "

bool e_digito(std::byte b) { return b >= std::byte{'0'} && b <= std::byte{'9'}; }

// A year ("19" or "20" and two more digits) or a time (two digits, ":", two
// digits) lying wholly inside `texto`.
bool tem_ano_ou_hora(std::span<const std::byte> texto) {
    const size_t n = texto.size();
    for (size_t i = 0; i + 4 <= n; ++i) {
        if (!e_digito(texto[i]) || !e_digito(texto[i + 1])) continue;
        const bool seculo = texto[i] == std::byte{'1'} ? texto[i + 1] == std::byte{'9'}
                                                        : texto[i] == std::byte{'2'} && texto[i + 1] == std::byte{'0'};
        if (seculo && e_digito(texto[i + 2]) && e_digito(texto[i + 3])) return true;
        if (i + 5 <= n && texto[i + 2] == std::byte{':'} && e_digito(texto[i + 3]) && e_digito(texto[i + 4])) {
            return true;
        }
    }
    return false;
}

// The field names that only a message's own header block carries.
constexpr std::array<std::string_view, 7> NOMES_DE_TRANSPORTE = {
    "received", "return-path", "delivered-to", "x-mozilla-status", "x-gm-thrid", "x-gmail-labels", "message-id"};

// The name before the colon, ASCII letters lowered, in a small fixed buffer:
// the names worth knowing are short, longer ones only count.
std::string_view nome_do_campo(std::span<const std::byte> texto, std::array<char, 24>& buffer) {
    size_t n = 0;
    while (n < texto.size() && texto[n] != std::byte{':'}) ++n;
    if (n > buffer.size()) return {};
    for (size_t i = 0; i < n; ++i) {
        auto c = std::to_integer<char>(texto[i]);
        buffer[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::string_view(buffer.data(), n);
}

}  // namespace

bool e_separador(std::span<const std::byte> dados, const Linha& linha) {
    const auto texto = bytes_da_linha(dados, linha);
    if (texto.size() <= TAMANHO_FROM || e_espaco(texto[TAMANHO_FROM])) return false;
    if (!tem_ano_ou_hora(texto.subspan(TAMANHO_FROM))) return false;
    return linha.tem_lf && linha_de_cabecalho(dados, linha.proxima);
}

bool e_cabecalho_de_mensagem(std::span<const std::byte> dados, uint64_t inicio) {
    uint32_t nomes = 0;
    uint32_t contadas = 0;
    bool from = false;
    bool date = false;
    bool transporte = false;
    std::array<char, 24> buffer{};
    uint64_t pos = inicio;
    while (pos < dados.size() && contadas < MAX_LINHAS_FAREJADAS) {
        const Linha linha = linha_em(dados, pos);
        if (linha.vazia()) break;
        ++contadas;
        const auto texto = bytes_da_linha(dados, linha);
        if (texto[0] == std::byte{'\t'} || texto[0] == std::byte{' '}) {
            if (nomes == 0) return false;
        } else {
            if (!linha_de_cabecalho(dados, pos)) return false;
            ++nomes;
            const std::string_view nome = nome_do_campo(texto, buffer);
            from = from || nome == "from";
            date = date || nome == "date";
            transporte = transporte || std::find(NOMES_DE_TRANSPORTE.begin(), NOMES_DE_TRANSPORTE.end(), nome) !=
                                           NOMES_DE_TRANSPORTE.end();
        }
        pos = linha.proxima;
    }
    return nomes >= 3 && from && date && transporte;
}

bool e_linha_em_branco(std::span<const std::byte> dados, const Linha& linha) {
    const auto texto = bytes_da_linha(dados, linha);
    return std::all_of(texto.begin(), texto.end(), e_espaco);
}

}  // namespace correio::mbox
