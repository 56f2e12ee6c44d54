// The rules by which the scanner tells where a message begins.
#pragma once

#include "linha.hpp"

#include <cstdint>
#include <string_view>

namespace correio::mbox {

// Whether a line that begins with "From " is a separator line: a sender right
// after "From ", a year or a time on the line, and a header line after it.
bool e_separador(std::string_view dados, const Linha& linha);

// What a header line's field tells about a block that may be a message's own
// header: From and Date, and the transport fields that only a message carries.
struct PapelDoCampo {
    bool from = false;
    bool date = false;
    bool transporte = false;
};
PapelDoCampo papel_do_campo(std::string_view linha);

}  // namespace correio::mbox
