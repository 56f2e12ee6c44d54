// An MBOX source saved again as a clean MBOX or as EML files, straight from
// the mapped bytes and the scan's message list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <correio/mbox/varredura.hpp>

namespace correio::tarefa {

// The separator line written before a message that has none of its own.
inline constexpr std::string_view SEPARADOR_PADRAO = "From - Mon Jan  1 00:00:00 2001";

struct Selecao {
    std::vector<std::pair<uint64_t, const mbox::MensagemMbox*>> mantidas;  // (position, entry)
    uint64_t fragmentos = 0;  // text before the first message, left out
};

Selecao selecionar_mensagens(const std::vector<mbox::MensagemMbox>& mensagens);

// The bytes [inicio, fim) without NUL bytes and without the CR and LF at the end.
std::vector<std::byte> limpar_mensagem(std::span<const std::byte> dados, uint64_t inicio, uint64_t fim);

// The separator line of a message in the output: its own line as it was
// (without the line end), or SEPARADOR_PADRAO.
std::span<const std::byte> linha_separadora(std::span<const std::byte> dados, const mbox::MensagemMbox& mensagem);

}  // namespace correio::tarefa
