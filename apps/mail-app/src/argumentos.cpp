/*
 * Reads a command's named arguments out of the JSON object sent with it, giving either the value
 * in the wanted type or an error text that names the key and the command. The ler_ functions share
 * one path: valor_da_chave finds the entry, chave_ausente words its absence, and descrever_valor
 * names a value of the wrong kind inside argumento_recusado. Nothing is converted between types,
 * so the text "5" is not accepted as an integer.
 */
#include "app/argumentos.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

// A float as the reader prints it: the shortest form that reads back, with
// ".0" on whole numbers and an exponent ("1e20") for very large or small ones.
std::string texto_do_real(double valor) {
    // NaN is the one value that differs from itself; the infinities keep their sign.
    if (!std::isfinite(valor)) return valor != valor ? "NaN" : (valor < 0 ? "-inf" : "inf");
    const double modulo = std::fabs(valor);
    // Fixed notation covers zero and magnitudes from 1e-5 up to, but not including, 1e16. Within
    // that range the text fits easily in the buffer.
    const bool cientifico = modulo >= 1e16 || (modulo != 0 && modulo < 1e-5);
    char texto[64];
    const auto [fim, erro] = std::to_chars(texto, texto + sizeof texto, valor,
                                           cientifico ? std::chars_format::scientific : std::chars_format::fixed);
    if (erro != std::errc{}) return "NaN";
    std::string saida(texto, fim);
    const size_t mais = saida.find("e+");
    // to_chars writes 1e20 as "1e+20"; removing the plus gives "1e20".
    if (mais != std::string::npos) saida.erase(mais + 1, 1);
    // A whole number such as 5 comes out as "5" and becomes "5.0", so a message never shows a
    // float as if it were an integer.
    if (!cientifico && saida.find('.') == std::string::npos) saida += ".0";
    return saida;
}

std::string entre_aspas(const std::string& texto) {
    Json j = texto;
    return json_compacto(j);
}

// The pointer refers into `argumentos` and lasts no longer than it does. Arguments that are not an
// object count as having no keys, so callers report a missing key instead of a wrong type.
const JsonEntrada* valor_da_chave(const JsonEntrada& argumentos, std::string_view chave) {
    if (!argumentos.is_object()) return nullptr;
    const auto achado = argumentos.find(std::string(chave));
    return achado == argumentos.end() ? nullptr : &*achado;
}

std::string chave_ausente(std::string_view comando, std::string_view chave) {
    // For key "id" of command "abrir" the reason reads "command abrir missing required key id",
    // after the usual prefix that names both.
    return argumento_recusado(comando, chave,
                              "command " + std::string(comando) + " missing required key " + std::string(chave));
}

}  // namespace

namespace {

// How the runtime names a refused value, for either kind of JSON value.
template <typename Valor>
std::string descrever(const Valor& valor) {
    switch (valor.type()) {
        case Valor::value_t::null: return "null";
        case Valor::value_t::boolean: return std::string("boolean `") + (valor.template get<bool>() ? "true" : "false") + "`";
        // Unsigned and signed integers are read through their own types, so the largest uint64_t
        // prints in full instead of as a negative number.
        case Valor::value_t::number_unsigned: return "integer `" + std::to_string(valor.template get<uint64_t>()) + "`";
        case Valor::value_t::number_integer: return "integer `" + std::to_string(valor.template get<int64_t>()) + "`";
        case Valor::value_t::number_float: return "floating point `" + texto_do_real(valor.template get<double>()) + "`";
        case Valor::value_t::string: return "string " + entre_aspas(valor.template get<std::string>());
        case Valor::value_t::array: return "sequence";
        case Valor::value_t::object: return "map";
        default: return "byte array";
    }
}

}  // namespace

std::string descrever_valor(const JsonEntrada& valor) { return descrever(valor); }
std::string descrever_valor(const Json& valor) { return descrever(valor); }

std::string argumento_recusado(std::string_view comando, std::string_view chave, std::string_view motivo) {
    return "invalid args `" + std::string(chave) + "` for command `" + std::string(comando) + "`: " +
           std::string(motivo);
}

// Accepts a value of any type. A key that is present with null is a value too; only an absent key
// fails.
Resultado<JsonEntrada> ler_valor(const JsonEntrada& argumentos, std::string_view comando, std::string_view chave) {
    const JsonEntrada* valor = valor_da_chave(argumentos, chave);
    if (valor == nullptr) return falha(chave_ausente(comando, chave));
    return *valor;
}

Resultado<std::string> ler_texto(const JsonEntrada& argumentos, std::string_view comando, std::string_view chave) {
    const JsonEntrada* valor = valor_da_chave(argumentos, chave);
    if (valor == nullptr) return falha(chave_ausente(comando, chave));
    if (!valor->is_string()) {
        return falha(argumento_recusado(comando, chave, "invalid type: " + descrever_valor(*valor) + ", expected a string"));
    }
    return valor->get<std::string>();
}

Resultado<uint64_t> ler_inteiro(const JsonEntrada& argumentos, std::string_view comando, std::string_view chave) {
    const JsonEntrada* valor = valor_da_chave(argumentos, chave);
    if (valor == nullptr) return falha(chave_ausente(comando, chave));
    if (valor->is_number_unsigned()) return valor->get<uint64_t>();
    // A value built from a signed C++ integer is stored as signed even when it is not negative, so
    // it needs this second test.
    if (valor->is_number_integer() && valor->get<int64_t>() >= 0) return static_cast<uint64_t>(valor->get<int64_t>());
    if (valor->is_number_integer()) {
        // A negative integer has the right type but the wrong range: -5 gives "invalid value:
        // integer `-5`, expected u64". A float is refused below as a wrong type, even a whole one:
        // 3.0 gives "invalid type: floating point `3.0`, expected u64".
        return falha(argumento_recusado(comando, chave, "invalid value: " + descrever_valor(*valor) + ", expected u64"));
    }
    return falha(argumento_recusado(comando, chave, "invalid type: " + descrever_valor(*valor) + ", expected u64"));
}

Resultado<std::optional<std::string>> ler_texto_opcional(const JsonEntrada& argumentos, std::string_view comando,
                                                          std::string_view chave) {
    const JsonEntrada* valor = valor_da_chave(argumentos, chave);
    // An absent key and an explicit null both mean "not given". An empty string is a given value
    // and comes back as one.
    if (valor == nullptr || valor->is_null()) return std::optional<std::string>{};
    if (!valor->is_string()) {
        return falha(argumento_recusado(comando, chave,
                                        "invalid type: " + descrever_valor(*valor) + ", expected a string"));
    }
    return std::optional<std::string>(valor->get<std::string>());
}

}  // namespace app
