// Reading a command's arguments from the JSON object the page sends, with the
// refusal texts that the page shows when one cannot be taken.
#pragma once

#include "app/json.hpp"
#include "app/resultado.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// How a refusal names the value it found: "integer `5`", "string \"7\"",
// "null", "boolean `true`", "floating point `1.5`", "sequence", "map".
std::string descrever_valor(const JsonEntrada& valor);
std::string descrever_valor(const Json& valor);

// "invalid args `chave` for command `comando`: motivo".
std::string argumento_recusado(std::string_view comando, std::string_view chave, std::string_view motivo);

// The value under a key that must be present, whatever its type.
Resultado<JsonEntrada> ler_valor(const JsonEntrada& argumentos, std::string_view comando, std::string_view chave);

// A string argument (an empty string is accepted).
Resultado<std::string> ler_texto(const JsonEntrada& argumentos, std::string_view comando, std::string_view chave);

// An integer argument from 0 to 2^64 - 1.
Resultado<uint64_t> ler_inteiro(const JsonEntrada& argumentos, std::string_view comando, std::string_view chave);

// A string, or nothing for null or an absent key.
Resultado<std::optional<std::string>> ler_texto_opcional(const JsonEntrada& argumentos, std::string_view comando,
                                                          std::string_view chave);

}  // namespace app
