#include "correio/tarefa/salvar_divisao.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <correio/exportacao/nomes.hpp>
#include <nucleo/idioma.hpp>
#include <nucleo/utf8.hpp>

#include "correio/exportacao/utf8.hpp"

namespace correio::tarefa {

namespace {

constexpr double BYTES_POR_GB = 1024.0 * 1024.0 * 1024.0;
// How much of a refused rule the error repeats: enough to recognise it, never
// a whole pasted text.
constexpr size_t CARACTERES_ECOADOS = 40;

bool e_letra_ascii(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool e_digito(char c) { return c >= '0' && c <= '9'; }

// A decimal number as a whole: optional sign, digits with an optional
// fraction, optional exponent. Nothing for anything else (no "inf", no hex).
std::optional<double> ler_decimal(std::string_view texto) {
    size_t i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
    const size_t inicio = i;
    size_t digitos = 0;
    while (i < texto.size() && e_digito(texto[i])) ++i, ++digitos;
    if (i < texto.size() && texto[i] == '.') {
        ++i;
        while (i < texto.size() && e_digito(texto[i])) ++i, ++digitos;
    }
    if (digitos == 0) return std::nullopt;
    if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
        size_t expoente = 0;
        while (i < texto.size() && e_digito(texto[i])) ++i, ++expoente;
        if (expoente == 0) return std::nullopt;
    }
    if (i != texto.size()) return std::nullopt;
    double valor = 0;
    const auto [fim, erro] = std::from_chars(texto.data() + inicio, texto.data() + texto.size(), valor);
    // Out of range: too large is no size at all; too small is below the minimum anyway.
    if (erro == std::errc::result_out_of_range) return std::nullopt;
    if (erro != std::errc{} || fim != texto.data() + texto.size()) return std::nullopt;
    return negativo ? -valor : valor;
}

// The rule as the error repeats it: its first characters, "…" when there were more.
std::string eco_da_regra(std::string_view texto) {
    size_t fim = 0;
    for (size_t caracteres = 0; fim < texto.size() && caracteres < CARACTERES_ECOADOS; ++caracteres) {
        nucleo::ler_ponto(texto, fim);
    }
    std::string eco{texto.substr(0, fim)};
    if (fim < texto.size()) eco += "…";
    return eco;
}

}  // namespace

std::string_view aparar_espacos(std::string_view texto) {
    size_t inicio = texto.size(), fim = 0;
    for (size_t i = 0; i < texto.size();) {
        const size_t antes = i;
        if (!exportacao::e_espaco_unicode(nucleo::ler_ponto(texto, i))) {
            inicio = std::min(inicio, antes);
            fim = i;
        }
    }
    return inicio < fim ? texto.substr(inicio, fim - inicio) : std::string_view{};
}

nucleo::Resultado<Divisao, std::string> ler_divisao(const std::optional<std::string>& dividir,
                                                    std::string_view palavra_ano) {
    if (!dividir) return Divisao{};
    const std::string_view texto = aparar_espacos(*dividir);
    if (texto.empty()) return Divisao{};
    if (texto == "ano" || exportacao::minusculas_unicode(texto) == exportacao::minusculas_unicode(palavra_ano)) {
        return Divisao{Divisao::Tipo::Ano, 0};
    }

    std::string_view numero = texto;
    while (!numero.empty() && (numero.back() == ' ' || e_letra_ascii(numero.back()))) numero.remove_suffix(1);
    std::string com_ponto{numero};
    for (char& c : com_ponto) {
        if (c == ',') c = '.';
    }
    const auto gb = ler_decimal(com_ponto);
    if (!gb || !std::isfinite(*gb) || *gb < DIVISAO_MINIMA_GB) {
        return nucleo::falha(nucleo::traduzir("correio-erro-divisao",
                                              {{"texto", eco_da_regra(texto)}, {"ano", std::string{palavra_ano}}}));
    }
    const double bytes = *gb * BYTES_POR_GB;
    constexpr double TETO = 18446744073709551616.0;  // 2^64
    const uint64_t limite =
        bytes >= TETO ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(bytes);
    return Divisao{Divisao::Tipo::Tamanho, limite};
}

}  // namespace correio::tarefa
