// The small decoders of Internet mail headers that the MBOX scanner and the
// MIME-to-text conversion share. All of them read raw mailbox bytes in place,
// never fail on malformed input and own nothing of it.
//
// Lines end at LF; a CR right before the LF, or at the end of a last line
// without LF, is not part of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace correio {

// One header field: `nome` in ASCII lower case, `valor` trimmed, with
// continuation lines joined by single spaces.
struct CampoCabecalho {
    std::string nome;
    std::string valor;
    bool operator==(const CampoCabecalho&) const = default;
};

// The fields of the header block that begins at the first byte, in order, up to
// the first empty line (never past it). Lines that are neither header lines nor
// continuations are skipped.
std::vector<CampoCabecalho> ler_cabecalhos(std::span<const std::byte> dados);
std::vector<CampoCabecalho> ler_cabecalhos(std::string_view dados);

// The value of the first field named `nome` (lower case), or nothing.
const std::string* primeiro_campo(const std::vector<CampoCabecalho>& campos, std::string_view nome);

// The header-line rule on a line's text: the position of its first colon when
// that is at byte index 1 to 76 with only bytes 0x21 to 0x7E before it, else
// nothing. Inline: the MBOX scan asks it of most header lines of a file.
constexpr std::optional<size_t> fim_do_nome_de_campo(std::string_view linha) {
    constexpr size_t NOME_MAX = 76;
    const size_t limite = linha.size() < NOME_MAX + 1 ? linha.size() : NOME_MAX + 1;
    for (size_t i = 0; i < limite; ++i) {
        const auto c = static_cast<unsigned char>(linha[i]);
        if (c == ':') return i == 0 ? std::nullopt : std::optional<size_t>(i);
        if (c < 0x21 || c > 0x7E) return std::nullopt;
    }
    return std::nullopt;
}

// Whether the line starting at `posicao` is a header line (the rule above).
bool e_linha_cabecalho(std::span<const std::byte> dados, uint64_t posicao);
bool e_linha_cabecalho(std::string_view dados, uint64_t posicao);

// The boundary of the multipart entity whose header block begins at the first byte.
std::optional<std::string> fronteira_multipart(std::span<const std::byte> dados);
std::optional<std::string> fronteira_multipart(std::string_view dados);

enum class Base64 {
    Estrito,    // a byte outside the alphabet before the first "=" gives nothing
    Tolerante,  // such bytes are skipped (mail bodies, where one stray byte must not lose the rest)
};

// Base64 with the standard and the URL-safe alphabet together; white space is
// skipped and the first "=" ends the data. The result holds bytes.
std::optional<std::string> decodificar_base64(std::span<const std::byte> dados, Base64 modo = Base64::Estrito);
std::optional<std::string> decodificar_base64(std::string_view dados, Base64 modo = Base64::Estrito);

// Quoted-printable; `sublinhado_e_espaco` is set only for the Q encoding of
// encoded words. Malformed escapes are copied as written. The result holds bytes.
std::string decodificar_qp(std::span<const std::byte> dados, bool sublinhado_e_espaco);
std::string decodificar_qp(std::string_view dados, bool sublinhado_e_espaco);

// A header value with its RFC 2047 encoded words decoded; words it cannot
// decode stay as written.
std::string decodificar_palavras(std::string_view valor);

// Each byte taken as the code point of the same value.
std::string latin1_para_texto(std::span<const std::byte> dados);
std::string latin1_para_texto(std::string_view dados);

// Text helpers of mail parsing: Unicode white space trimmed from both ends (or
// one end), and ASCII-only lower case.
std::string_view aparar(std::string_view texto);
std::string_view aparar_inicio(std::string_view texto);
std::string_view aparar_fim(std::string_view texto);
std::string minusculas_ascii(std::string_view texto);

// The line that starts at `posicao`: its text without LF and final CR, and
// where the next line starts (the length of `dados` after the last line).
struct Linha {
    std::string_view texto;
    size_t proxima;
};
Linha linha_em(std::string_view dados, size_t posicao);

}  // namespace correio
