#include "correio/tarefa/salvar_divisao.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include <nucleo/idioma.hpp>

namespace correio::tarefa {

namespace {

constexpr double BYTES_POR_GB = 1024.0 * 1024.0 * 1024.0;

// The Unicode White_Space characters.
bool e_espaco(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// One code point of valid-looking UTF-8 at `i`, with its length; a stray byte
// is taken as itself, one byte long.
std::pair<char32_t, size_t> decodificar(std::string_view texto, size_t i) {
    const auto b = static_cast<unsigned char>(texto[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > texto.size()) return {b, 1};
    char32_t c = n == 1 ? b : (b & (0x7F >> n));
    for (size_t k = 1; k < n; ++k) {
        const auto seguinte = static_cast<unsigned char>(texto[i + k]);
        if ((seguinte & 0xC0) != 0x80) return {b, 1};
        c = (c << 6) | (seguinte & 0x3F);
    }
    return {c, n};
}

void codificar(std::string& saida, char32_t c) {
    if (c < 0x80) {
        saida += static_cast<char>(c);
    } else if (c < 0x800) {
        saida += static_cast<char>(0xC0 | (c >> 6));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        saida += static_cast<char>(0xE0 | (c >> 12));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        saida += static_cast<char>(0xF0 | (c >> 18));
        saida += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t minuscula(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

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

}  // namespace

std::string_view aparar_espacos(std::string_view texto) {
    size_t inicio = 0;
    while (inicio < texto.size()) {
        const auto [c, n] = decodificar(texto, inicio);
        if (!e_espaco(c)) break;
        inicio += n;
    }
    size_t fim = texto.size();
    while (fim > inicio) {
        size_t i = fim - 1;
        while (i > inicio && (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) --i;
        const auto [c, n] = decodificar(texto, i);
        if (i + n != fim || !e_espaco(c)) break;
        fim = i;
    }
    return texto.substr(inicio, fim - inicio);
}

std::string minusculas(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        const auto [c, n] = decodificar(texto, i);
        if (n == 1 && c >= 0x80) {
            saida += texto[i];  // a stray byte stays as it was
        } else {
            codificar(saida, minuscula(c));
        }
        i += n;
    }
    return saida;
}

nucleo::Resultado<Divisao, std::string> ler_divisao(const std::optional<std::string>& dividir,
                                                    std::string_view palavra_ano) {
    if (!dividir) return Divisao{};
    const std::string_view texto = aparar_espacos(*dividir);
    if (texto.empty()) return Divisao{};
    if (texto == "ano" || minusculas(texto) == minusculas(palavra_ano)) return Divisao{Divisao::Tipo::Ano, 0};

    std::string_view numero = texto;
    while (!numero.empty() && (numero.back() == ' ' || e_letra_ascii(numero.back()))) numero.remove_suffix(1);
    std::string com_ponto{numero};
    for (char& c : com_ponto) {
        if (c == ',') c = '.';
    }
    const auto gb = ler_decimal(com_ponto);
    if (!gb || !std::isfinite(*gb) || *gb < DIVISAO_MINIMA_GB) {
        return nucleo::falha(nucleo::traduzir("correio-erro-divisao",
                                              {{"texto", std::string{texto}}, {"ano", std::string{palavra_ano}}}));
    }
    const double bytes = *gb * BYTES_POR_GB;
    constexpr double TETO = 18446744073709551616.0;  // 2^64
    const uint64_t limite =
        bytes >= TETO ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(bytes);
    return Divisao{Divisao::Tipo::Tamanho, limite};
}

}  // namespace correio::tarefa
