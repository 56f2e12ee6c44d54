// The tokens of an RTF document, read one at a time from a position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "correio/bin/leitor.hpp"

namespace correio::rtf {

enum class TipoToken : uint8_t {
    Fim,         // end of the bytes, or a backslash sequence cut short
    AbreGrupo,   // {
    FechaGrupo,  // }
    Palavra,     // a control word, with an optional parameter
    Literal,     // a byte of text (also the escaped \\ \{ \} and \~ as 0xA0)
    Hex,         // a byte given as \'hh
};

struct TokenRtf {
    TipoToken tipo = TipoToken::Fim;
    std::string nome;                    // Palavra: the name ("par", "*", "u")
    std::optional<int32_t> parametro;    // Palavra: the numeric parameter, when it fits 32 bits
    std::byte byte{};                    // Literal and Hex

    bool e_palavra(std::string_view palavra) const { return tipo == TipoToken::Palavra && nome == palavra; }
};

// The token at `posicao` of `rtf`; `posicao` moves past it. CR and LF bytes
// between tokens are skipped; control symbols that carry no text vanish.
TokenRtf proximo_token_rtf(bin::Bytes rtf, size_t& posicao);

}  // namespace correio::rtf
