// The few header fields read of each message. A message's header block can
// be long; only the lines of the wanted fields go through the shared parser,
// so that no allocation is made for the others.
#pragma once

#include "correio/mbox/valores.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace correio::mbox {

// For each name (lower case), the lines of the first field of that name in the
// header block at the start of `janela`: its header line and the continuation
// lines right after it; empty when there is none. False when a line that the
// parser skips falls inside a wanted field (a continuation after it would still
// join that field): the caller then parses the whole block.
bool achar_campos(std::string_view janela, std::span<const std::string_view> nomes,
                  std::span<std::string_view> trechos);

// The values of the header block at the start of `janela`.
ValoresMbox valores_da_janela(std::string_view janela);

// Only the Message-ID of that block, as `valores_da_janela` gives it: the
// scan asks it of every message to find the repeated ones.
std::optional<std::string> message_id_da_janela(std::string_view janela);

// The part of the data that holds the message's header block: at most
// JANELA_CABECALHO bytes from its start. Empty for the text before the first
// message, and for offsets that do not lie inside the data.
std::string_view janela_de_cabecalho(std::string_view dados, const MensagemMbox& mensagem);

}  // namespace correio::mbox
