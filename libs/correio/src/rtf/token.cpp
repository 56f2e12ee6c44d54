/*
 * Cuts RTF bytes into tokens, one for each call of `proximo_token_rtf`. The caller owns the
 * position, which is the only state kept between calls; a copy of it lets the caller look ahead
 * without consuming. Group braces, control words, hex escapes and single bytes each come back as
 * their own token type, and byte tokens are still in the document's code page, since no decoding
 * happens here. Malformed input never fails: it is replaced, skipped or taken as the end.
 */
#include "correio/rtf/token.hpp"

namespace correio::rtf {

namespace {

constexpr std::byte CR{0x0D};
constexpr std::byte LF{0x0A};

bool e_letra(std::byte b) {
    const auto c = std::to_integer<unsigned char>(b);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool e_digito(std::byte b) {
    const auto c = std::to_integer<unsigned char>(b);
    return c >= '0' && c <= '9';
}

std::optional<unsigned> valor_hex(std::byte b) {
    const auto c = std::to_integer<unsigned char>(b);
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The two characters after \' as an unsigned base-16 number, a leading "+" allowed.
std::optional<std::byte> byte_hex(std::byte a, std::byte b) {
    // With "+" in the first place only the second digit counts, so "+A" gives 10, while "4A" gives
    // 4 × 16 + 10 = 74.
    const auto baixo = valor_hex(b);
    if (!baixo) return std::nullopt;
    if (std::to_integer<unsigned char>(a) == '+') return static_cast<std::byte>(*baixo);
    const auto alto = valor_hex(a);
    if (!alto) return std::nullopt;
    return static_cast<std::byte>(*alto * 16 + *baixo);
}

TokenRtf palavra(std::string nome, std::optional<int32_t> parametro = std::nullopt) {
    TokenRtf token;
    token.tipo = TipoToken::Palavra;
    token.nome = std::move(nome);
    token.parametro = parametro;
    return token;
}

TokenRtf de_byte(TipoToken tipo, std::byte b) {
    TokenRtf token;
    token.tipo = tipo;
    token.byte = b;
    return token;
}

// A control word whose first letter is at `posicao`.
TokenRtf ler_palavra(bin::Bytes rtf, size_t& posicao) {
    std::string nome;
    while (posicao < rtf.size() && e_letra(rtf[posicao])) {
        nome.push_back(static_cast<char>(rtf[posicao++]));
    }
    // The hyphen is consumed even when no digit follows it; the word then simply has no parameter.
    bool negativo = false;
    if (posicao < rtf.size() && rtf[posicao] == std::byte{'-'}) {
        negativo = true;
        ++posicao;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range, so a
    // run of any length is consumed without overflow.
    int64_t valor = 0;
    bool digitos = false;
    bool cabe = true;
    while (posicao < rtf.size() && e_digito(rtf[posicao])) {
        digitos = true;
        if (cabe) {
            // While `cabe` holds, `valor` is at most 2147483648, so one more digit stays far
            // inside 64 bits. That bound is one past INT32_MAX so that -2147483648 can still be
            // read.
            valor = valor * 10 + std::to_integer<int>(rtf[posicao]) - '0';
            if (valor > int64_t{INT32_MAX} + 1) cabe = false;
        }
        ++posicao;
    }
    // One space ends the word and belongs to it; a second space is left to be read as text.
    if (posicao < rtf.size() && rtf[posicao] == std::byte{' '}) ++posicao;

    std::optional<int32_t> parametro;
    // A number outside the 32-bit range leaves the parameter empty, just as if the word had none,
    // though its digits are already consumed.
    if (digitos && cabe) {
        const int64_t com_sinal = negativo ? -valor : valor;
        if (com_sinal >= INT32_MIN && com_sinal <= INT32_MAX) parametro = static_cast<int32_t>(com_sinal);
    }
    return palavra(std::move(nome), parametro);
}

}  // namespace

TokenRtf proximo_token_rtf(bin::Bytes rtf, size_t& posicao) {
    while (posicao < rtf.size()) {
        const std::byte b = rtf[posicao];
        if (b == CR || b == LF) {
            ++posicao;
            continue;
        }
        if (b == std::byte{'{'}) {
            ++posicao;
            return de_byte(TipoToken::AbreGrupo, b);
        }
        if (b == std::byte{'}'}) {
            ++posicao;
            return de_byte(TipoToken::FechaGrupo, b);
        }
        if (b != std::byte{'\\'}) {
            ++posicao;
            return de_byte(TipoToken::Literal, b);
        }
        // A lone backslash at the end has nothing to escape, so it gives the same token as the end
        // of the input.
        if (rtf.size() - posicao < 2) {
            posicao = rtf.size();
            return {};
        }
        const std::byte seguinte = rtf[posicao + 1];
        if (e_letra(seguinte)) {
            posicao += 1;
            return ler_palavra(rtf, posicao);
        }
        // Both bytes are passed before the choice, so that the default case can go on with the
        // loop and not meet the same symbol again.
        posicao += 2;
        switch (std::to_integer<unsigned char>(seguinte)) {
            case '\'': {
                if (rtf.size() - posicao < 2) {
                    posicao = rtf.size();
                    return {};
                }
                const auto valor = byte_hex(rtf[posicao], rtf[posicao + 1]);
                posicao += 2;
                // Bad digits still use up their two bytes and give a "?", which keeps a mark in
                // the text where the character was.
                return de_byte(TipoToken::Hex, valor.value_or(std::byte{'?'}));
            }
            case '\\':
            case '{':
            case '}':
                return de_byte(TipoToken::Literal, seguinte);
            case '~':
                return de_byte(TipoToken::Literal, std::byte{0xA0});
            // An escaped line break is a paragraph. Of an escaped CR LF only the CR is taken here;
            // the LF is skipped by the next call.
            case '\r':
            case '\n':
                return palavra("par");
            // Returned as a word named "*", so that callers can test for it with `e_palavra` like
            // any other word.
            case '*':
                return palavra("*");
            default:
                // Control symbols without text of their own (\-, \_, \|, ...) vanish.
                continue;
        }
    }
    return {};
}

}  // namespace correio::rtf
