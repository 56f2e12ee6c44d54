// The header values of an indexed MBOX message, decoded from the mailbox's
// bytes when the list or a read asks for them: the index keeps none of them.
#pragma once

#include "correio/mbox/varredura.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace correio::mbox {

// The first field of each name in the message's header block, decoded; none
// when the message has no such field.
struct ValoresMbox {
    std::optional<std::string> de;
    std::optional<std::string> para;
    std::optional<std::string> assunto;
    std::optional<std::string> data;
    std::optional<std::string> message_id;
};

// The values of `mensagem`, an entry of the index of `dados` (the bytes that
// were scanned). The text before the first message has none, and neither has
// an entry whose offsets do not lie inside `dados`.
ValoresMbox valores_da_mensagem(std::span<const std::byte> dados, const MensagemMbox& mensagem);

}  // namespace correio::mbox
