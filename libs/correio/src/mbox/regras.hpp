// The rules by which the scanner tells where a message begins.
#pragma once

#include "linha.hpp"

#include <cstdint>
#include <string_view>

namespace correio::mbox {

// Whether a line that begins with "From " is a separator line: a sender right
// after "From ", a year or a time on the line, and a header line after it.
bool e_separador(std::string_view dados, const Linha& linha);

// Whether the header block that begins at `inicio` looks like the start of a
// message that lost its separator line (From, Date and a transport field).
bool e_cabecalho_de_mensagem(std::string_view dados, uint64_t inicio);

}  // namespace correio::mbox
