// The JSON of everything that crosses to the page: compact, keys in the order
// of each record's fields.
#pragma once

#include <nlohmann/json.hpp>
#include <nucleo/utf8.hpp>

#include <string>

namespace app {

using Json = nlohmann::ordered_json;
// What comes in from the page or a script: a plain object, whose keys are
// looked up rather than kept in order, so a call with very many keys still
// parses in n log n.
using JsonEntrada = nlohmann::json;

// Compact text of a value. Text read from a damaged mailbox may hold invalid
// UTF-8; it comes out with U+FFFD in its place, never as a failed reply.
std::string json_compacto(const Json& valor);

// The text with every malformed UTF-8 sequence replaced by U+FFFD.
using nucleo::utf8_valido;

}  // namespace app
