// Which folders of a store are the user's: the one rule that the PST copy,
// the MBOX and EML export and the folder list of the diagnosis all follow.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "correio/pst/ltp/pasta.hpp"

namespace correio::pst {

struct PastasDoUsuario {
    // The IPM subtree; the root when the store names none that its listed
    // tree holds below the root (none at all, one that is missing, the root
    // itself, or one found only among the recovered orphans).
    const PastaLida* topo = nullptr;
    bool com_ipm = false;  // `topo` is an IPM subtree below the root
    // With an IPM subtree, the recovered-items folders at the root, in order;
    // without one they are already below `topo`.
    std::vector<const PastaLida*> recuperadas;

    // `topo`, then each of `recuperadas`.
    std::vector<const PastaLida*> arvores() const;
};

// The user's folders are `topo` with everything below it and each of
// `recuperadas` with everything below it; these trees never overlap.
PastasDoUsuario pastas_do_usuario(const PastaLida& raiz, std::optional<uint32_t> nid_ipm);

}  // namespace correio::pst
