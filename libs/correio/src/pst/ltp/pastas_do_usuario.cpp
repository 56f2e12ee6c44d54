/*
 * Chooses the folder tree that counts as the user's: the IPM folder if found below the root
 * outside the recovered folders, otherwise the root itself. The result points into raiz, which
 * must outlive it.
 */
#include "correio/pst/ltp/pastas_do_usuario.hpp"

namespace correio::pst {

PastasDoUsuario pastas_do_usuario(const PastaLida& raiz, std::optional<uint32_t> nid_ipm) {
    PastasDoUsuario pastas{&raiz, false, {}};
    // NID 0 is the made-up folder's; the root as IPM subtree frames nothing.
    if (!nid_ipm || *nid_ipm == 0 || *nid_ipm == raiz.nid) return pastas;
    for (const auto& filha : raiz.filhas) {
        if (filha.origem == ORIGEM_RECUPERADOS) continue;
        if (const PastaLida* ipm = pasta_por_nid(*nid_ipm, filha)) {
            pastas.topo = ipm;
            pastas.com_ipm = true;
            break;
        }
    }
    // With the root as top, its tree already holds the recovered folders; listing them too would
    // make arvores() return them twice.
    if (!pastas.com_ipm) return pastas;
    for (const auto& filha : raiz.filhas) {
        if (filha.origem == ORIGEM_RECUPERADOS) pastas.recuperadas.push_back(&filha);
    }
    return pastas;
}

std::vector<const PastaLida*> PastasDoUsuario::arvores() const {
    std::vector<const PastaLida*> todas{topo};
    todas.insert(todas.end(), recuperadas.begin(), recuperadas.end());
    return todas;
}

}  // namespace correio::pst
