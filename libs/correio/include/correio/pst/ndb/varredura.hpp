// Rebuilding the maps from raw bytes when the B-trees cannot be trusted,
// guessing the format of a header without magic, and detecting the crypt
// method of a store whose header is not valid.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst {

inline constexpr uint64_t INICIO_DADOS = 0x4400;
inline constexpr uint64_t JANELA_DE_TESTE = 0x10000000;  // 256 MiB

// The three scans (pages, blocks, node recovery); sets `saude.varredura`.
// `carregar_ndb` runs them itself when needed. `antes_dos_nos` runs between the
// block scan and the node recovery: entries the walk set aside then see every
// block found, and still win over the scans' own.
void executar_varreduras(Ndb& ndb, const std::function<void(Ndb&)>& antes_dos_nos = nullptr);

// Trial loads for a file whose header gave nothing: the made-up header of the
// format that finds the most nodes, or nothing when none finds any.
std::optional<CabecalhoPst> varredura_de_teste(Bytes arquivo, const std::function<void()>& ao_avancar = {});

// Called after the load when the header is not valid: may change `cripto` of
// the `Ndb` by looking at the store's first block.
void detectar_cripto(Ndb& ndb);

}  // namespace correio::pst
