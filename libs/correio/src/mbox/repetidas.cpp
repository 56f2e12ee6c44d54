/*
 * Looks up and records Message-IDs in one pass over a hash table. Places hold positions instead of
 * text, so they stay right only if the caller appends messages in the order it asks about them.
 * Entries are never removed, which lets an empty place end a search.
 */
#include "repetidas.hpp"

#include "campos.hpp"

#include <functional>

namespace correio::mbox {

uint64_t hash_do_message_id(std::string_view message_id) { return std::hash<std::string_view>{}(message_id); }

bool BuscaRepetidas::repetida(std::string_view message_id, std::span<const MensagemMbox> anteriores) {
    // At most three quarters full, so that a probe soon meets an empty place.
    if (4 * (ocupadas_ + 1) > 3 * vagas_.size()) crescer();
    const uint64_t hash = hash_(message_id);
    // With a power-of-two size the mask keeps the low bits: among 64 places, hash 130 starts at 2.
    const size_t mascara = vagas_.size() - 1;
    size_t i = static_cast<size_t>(hash) & mascara;
    for (; vagas_[i].posicao != VAZIA; i = (i + 1) & mascara) {
        if (vagas_[i].hash == hash && mesma(vagas_[i].posicao, message_id, anteriores)) return true;
    }
    vagas_[i] = {hash, anteriores.size()};
    ++ocupadas_;
    return false;
}

bool BuscaRepetidas::mesma(uint64_t posicao, std::string_view message_id,
                           std::span<const MensagemMbox> anteriores) const {
    // A remembered position may not have been appended yet; it then counts as no match.
    if (posicao >= anteriores.size()) return false;
    const auto anterior = message_id_da_janela(janela_de_cabecalho(dados_, anteriores[static_cast<size_t>(posicao)]));
    return anterior && *anterior == message_id;
}

void BuscaRepetidas::crescer() {
    // With 48 of 64 places taken, 4 × 49 exceeds 3 × 64, so the next call doubles the table to
    // 128, even for a repeated ID.
    std::vector<Vaga> antigas(vagas_.empty() ? 64 : 2 * vagas_.size());
    antigas.swap(vagas_);
    const size_t mascara = vagas_.size() - 1;
    // The stored hashes suffice to place entries again, so no Message-ID is decoded here.
    for (const Vaga& vaga : antigas) {
        if (vaga.posicao == VAZIA) continue;
        size_t i = static_cast<size_t>(vaga.hash) & mascara;
        while (vagas_[i].posicao != VAZIA) i = (i + 1) & mascara;
        vagas_[i] = vaga;
    }
}

}  // namespace correio::mbox
