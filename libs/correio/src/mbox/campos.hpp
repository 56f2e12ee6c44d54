// The few header fields the scanner reads of each message. A message's header
// block can be long; only the lines of the wanted fields go through the shared
// parser, so that no allocation is made for the others.
#pragma once

#include "correio/mbox/varredura.hpp"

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

// Fills `de`, `para`, `assunto`, `data` and `message_id` from the first field
// of each name in the header block at the start of `janela`, decoded.
void ler_valores(std::string_view janela, MensagemMbox& mensagem);

}  // namespace correio::mbox
