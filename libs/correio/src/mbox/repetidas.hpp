// Finding the messages whose Message-ID an earlier message already had,
// without keeping the text of every Message-ID: a table holds a 64-bit hash
// of each distinct one and the message that had it first. When a hash
// matches, that earlier message's Message-ID is decoded again from the data
// and compared, so a collision of hashes never marks a message.
#pragma once

#include "correio/mbox/varredura.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace correio::mbox {

// The hash the table keys on.
uint64_t hash_do_message_id(std::string_view message_id);

class BuscaRepetidas {
public:
    using Hash = uint64_t (*)(std::string_view);

    // `dados` are the bytes that the messages' offsets refer to; `hash` is
    // replaced only to show that colliding hashes mark nothing.
    explicit BuscaRepetidas(std::string_view dados, Hash hash = hash_do_message_id) : dados_(dados), hash_(hash) {}

    // Whether a message of `anteriores` (the messages indexed so far, in order)
    // had `message_id`. When none had, the next message, the one at
    // anteriores.size(), is remembered as the first to have it.
    bool repetida(std::string_view message_id, std::span<const MensagemMbox> anteriores);

private:
    static constexpr uint64_t VAZIA = UINT64_MAX;
    struct Vaga {
        uint64_t hash = 0;
        uint64_t posicao = VAZIA;  // the message that had it first
    };

    bool mesma(uint64_t posicao, std::string_view message_id, std::span<const MensagemMbox> anteriores) const;
    void crescer();

    std::string_view dados_;
    Hash hash_;
    std::vector<Vaga> vagas_;  // open addressing, linear probing; the size is a power of two
    size_t ocupadas_ = 0;
};

}  // namespace correio::mbox
