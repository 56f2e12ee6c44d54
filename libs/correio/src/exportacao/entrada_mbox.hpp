// A message's text as an entry of an MBOX file: LF line ends, and every line
// that would read as the start of the next message ("From " after any number
// of ">") quoted with one more ">".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "correio/exportacao/mime.hpp"

namespace correio::exportacao {

// Appends the entry of `texto`, one LF after its last line, to `saida`.
void acrescentar_entrada_mbox(std::string_view texto, std::string& saida);

// The same for what `texto` holds from `inicio` on, in place.
void entrada_mbox_no_lugar(std::string& texto, size_t inicio);

// The same for a text whose large bodies are still pending: the pieces around
// them are turned, and each body's place moves with the text. A body's lines,
// once encoded, are base64 joined by LF, which no quoting touches.
void entrada_mbox_com_pendentes(std::string& texto, size_t inicio, std::span<CorpoPendente> pendentes);

}  // namespace correio::exportacao
