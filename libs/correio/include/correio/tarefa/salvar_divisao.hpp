// The split rule of a save to PST, as the user typed it: one file, one file
// per calendar year, or numbered parts below a size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nucleo/resultado.hpp>

namespace correio::tarefa {

struct Divisao {
    enum class Tipo : uint8_t { Nenhuma, Ano, Tamanho };
    Tipo tipo = Tipo::Nenhuma;
    uint64_t limite = 0;  // bytes, only for Tamanho

    bool operator==(const Divisao&) const = default;
};

// The smallest size a part may be given, in GB.
inline constexpr double DIVISAO_MINIMA_GB = 0.1;

// Reads `dividir`: nothing or blank gives Nenhuma; "ano" or the translated word
// for year (`palavra_ano`, any letter case) gives Ano; a number of GB from 0.1
// on, with "," or "." as decimal point and any unit letters after it, gives
// Tamanho. Anything else, an infinite number included, gives the translated
// "correio-erro-divisao".
nucleo::Resultado<Divisao, std::string> ler_divisao(const std::optional<std::string>& dividir,
                                                    std::string_view palavra_ano);

// Both ends trimmed of Unicode white space.
std::string_view aparar_espacos(std::string_view texto);

}  // namespace correio::tarefa
