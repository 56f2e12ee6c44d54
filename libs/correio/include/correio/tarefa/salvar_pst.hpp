// A PST or OST source saved as new Unicode PST files: which folders are the
// user's, which message goes to which part, and the dates and sizes that decide it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <correio/pst/leitor.hpp>
#include <correio/pst/mensagem.hpp>

namespace correio::tarefa {

// The key of every folder of the source tree, as the writer's folder map uses them.
using ChavesDasPastas = std::unordered_map<const pst::PastaLida*, uint32_t>;

// (folder key, message NID) of every message of the tree: a folder's own, then
// its children's, depth first.
std::vector<std::pair<uint32_t, uint32_t>> listar_mensagens(const pst::PastaLida& raiz, const ChavesDasPastas& chaves);

// The keys of the user's folders: the IPM subtree with everything below it and
// the recovered-items folders at the root; the whole tree when there is no IPM subtree.
std::unordered_set<uint32_t> pastas_a_salvar(const pst::LeitorPst& leitor, const ChavesDasPastas& chaves);

// The folder itself when its NID is the one sought, else the first match below it.
const pst::PastaLida* achar_pasta_por_nid(const pst::PastaLida& pasta, uint32_t nid);

// 2048 plus, for every property of the message, its rows and attachments,
// the value length plus 8; embedded messages counted the same way.
uint64_t estimar_tamanho(const pst::MensagemPst& mensagem);

// The first usable PT_SYSTIME of delivery, submit and creation time.
std::optional<uint64_t> data_de_entrega(std::span<const pst::Propriedade> propriedades);

// The calendar year (UTC, proleptic Gregorian) of a FILETIME.
uint32_t ano_da_data(uint64_t filetime);

}  // namespace correio::tarefa
