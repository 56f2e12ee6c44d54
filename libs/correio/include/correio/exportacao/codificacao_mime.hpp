// The byte-level pieces of an Internet message: quoted-printable and base64
// bodies, header text as encoded words, header parameters and display names.
// None of them fails; only a base64 body that comes in pieces keeps state.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace correio::exportacao {

// Longest header line the writer produces, without its CR LF (RFC 5322).
inline constexpr size_t LINHA_CABECALHO_MAX = 998;

// Quoted-printable of text or HTML: line ends become CR LF, lines are cut with
// soft breaks at 76 characters, a leading "." or "From " is escaped. A last line
// without a line end stays without one: a part's text keeps its own last line end,
// and the delimiter or the end of the message brings the one that closes the body.
std::string codificar_qp(std::span<const std::byte> dados);
std::string codificar_qp(std::string_view dados);

// Base64 with the standard alphabet and padding, without line breaks.
std::string codificar_base64(std::span<const std::byte> dados);
std::string codificar_base64(std::string_view dados);
// The same, appended to `saida`.
void acrescentar_base64(std::string& saida, std::span<const std::byte> dados);
// A base64 body: lines of 76 characters (57 bytes) joined by CR LF, with no
// line end after the last; and how many characters it takes.
void acrescentar_corpo_base64(std::string& saida, std::span<const std::byte> dados);
size_t tamanho_corpo_base64(size_t bytes);

// Base64 body lines of 76 characters.
inline constexpr size_t BYTES_POR_LINHA_BASE64 = 57;

// The same body, given in pieces of any size: once `terminar` is called,
// `saida` has what `acrescentar_corpo_base64` would append for all the pieces
// joined, without them ever being joined; with `fim_de_linha` "\n", the lines
// are joined as an MBOX entry's are. What `saida` holds may be taken away
// between pieces: the body goes on where it left off.
class CorpoBase64 {
public:
    explicit CorpoBase64(std::string& saida, std::string_view fim_de_linha = "\r\n")
        : saida_(saida), fim_de_linha_(fim_de_linha) {}
    void acrescentar(std::span<const std::byte> dados);
    void terminar();

private:
    void escrever_linhas(const std::byte* dados, size_t linhas);

    std::string& saida_;
    std::string_view fim_de_linha_;
    std::array<std::byte, BYTES_POR_LINHA_BASE64> resto_{};  // the start of a line not yet whole
    size_t guardados_ = 0;
    bool comecou_ = false;
};

// A subject or display name made header-safe: control characters become spaces;
// plain short ASCII stays as it is, anything else becomes UTF-8 base64 encoded
// words of at most 45 bytes each, folded onto continuation lines.
std::string palavra_codificada(std::string_view texto);

// The parameter `nome`=`valor` for a header line that ends in ";": begins with
// CR LF and a tab. A non-ASCII value is given twice, as encoded words and in the
// RFC 2231 form; a value too long for one line is split into RFC 2231 sections.
std::string dobrar_cabecalho(std::string_view nome, std::string_view valor);

// A display name as a header phrase: a quoted-string, or encoded words when it
// is not plain ASCII. Control characters become spaces.
std::string citar_frase(std::string_view nome);

// Every control character (U+0000 to U+001F, U+007F to U+009F) of a UTF-8 text
// replaced by `substituto`; malformed UTF-8 becomes U+FFFD.
std::string trocar_controles(std::string_view texto, char substituto);

}  // namespace correio::exportacao
