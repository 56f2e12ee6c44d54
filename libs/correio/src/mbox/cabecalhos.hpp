// What the scanner needs of header parsing, in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace correio::mbox {

struct Campo {
    std::string nome;
    std::string valor;
};

bool linha_de_cabecalho(std::span<const std::byte> dados, uint64_t posicao);
std::vector<Campo> campos_do_cabecalho(std::span<const std::byte> bloco);
std::optional<std::string> fronteira_do_multipart(std::span<const std::byte> bloco);
std::string decodificar_valor(std::string_view valor);

}  // namespace correio::mbox
