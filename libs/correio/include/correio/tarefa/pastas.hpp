// The folder tree that the page shows, built from the folders a PST reader
// found; a folder's id is its path of child positions from the root ("3/0").
#pragma once

#include <correio/pst/ltp/pasta.hpp>
#include <correio/tarefa/registros.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace correio::tarefa {

// The node of `pasta` with that id and, below it, every child whose subtree
// holds a message. Positions count every child, so ids never shift.
Pasta montar_pasta(const pst::PastaLida& pasta, const std::string& id);

// The id of the folder with that NID in the subtree of `pasta` (whose own id is `id`).
std::optional<std::string> caminho_da_pasta(const pst::PastaLida& pasta, uint32_t nid, const std::string& id);

// The node with that id, depth first, a node before its children.
const Pasta* achar_pasta(const Pasta& no, std::string_view id);

// The list `pastas` of a PST diagnosis: the folders below the IPM subtree (when
// known and holding messages, with a node of its own for the messages it holds
// itself) plus the recovered-items folder, or else the root's children; a root
// holding messages of its own comes first.
std::vector<Pasta> pastas_do_pst(const pst::PastaLida& raiz, std::optional<uint32_t> nid_ipm);

// The folder that a page's folder id names: pieces split at "/", empty pieces
// dropped, each a decimal position (one leading "+" allowed) among the
// children. Nothing when a piece is malformed or out of range.
const pst::PastaLida* pasta_pelo_id(const pst::PastaLida& raiz, std::string_view id);

}  // namespace correio::tarefa
