// The folder tree: folders from their hierarchy and contents tables, and from
// the nidParent links of the node map where the tables are damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "correio/pst/ltp/nomes.hpp"
#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst {

// Folders at this depth keep their messages but get no children.
inline constexpr unsigned PROFUNDIDADE_MAX_PASTAS = 64;

// How a folder was found.
inline constexpr uint8_t ORIGEM_LISTADA = 0;      // the root, or listed in its parent's hierarchy table
inline constexpr uint8_t ORIGEM_ACHADA = 1;       // through nidParent links only
inline constexpr uint8_t ORIGEM_RECUPERADOS = 2;  // the made-up folder of recovered items

struct PastaLida {
    ListaPropriedades propriedades;  // its first 0x3001 always has a text
    std::vector<PastaLida> filhas;
    std::vector<uint32_t> mensagens;
    uint32_t nid = 0;  // 0 for the recovered-items folder
    uint8_t origem = ORIGEM_LISTADA;
};

// Folders and messages of the node map by their nidParent.
using MapaPorPai = std::unordered_map<uint32_t, std::vector<uint32_t>>;

MapaPorPai montar_mapa_por_pai(const Ndb& ndb);

// What a walk of the folders counted. Found ones came back through nidParent
// links only. Lost ones are named by a folder's table but gone from the node
// map, each counted once; a folder whose contents table is gone or lost rows
// adds the messages its own count (PR_CONTENT_COUNT) holds beyond those still known.
struct ContagemPastas {
    uint64_t pastas = 0;
    uint64_t mensagens = 0;
    uint64_t pastas_achadas = 0;
    uint64_t mensagens_achadas = 0;
    uint64_t mensagens_sem_pasta = 0;  // left to the caller: the walk places only what a folder names
    uint64_t pastas_perdidas = 0;
    uint64_t mensagens_perdidas = 0;
};

// One walk over a store's folders: each folder and each message is placed
// once, and each lost one counted once.
struct PercursoPastas {
    MapaPorPai mapa_por_pai;
    std::unordered_set<uint32_t> visitadas;
    std::unordered_set<uint32_t> mensagens_vistas;
    std::unordered_set<uint32_t> perdidas;  // listed folders and messages whose nodes are gone
    ContagemPastas contagem;
};

// A walk over this node map, nothing visited yet.
PercursoPastas iniciar_percurso(const Ndb& ndb);

// Always returns a folder, even when nothing of it can be read; the folders
// and messages it places, finds and misses go into the walk's counts.
PastaLida ler_pasta(const Ndb& ndb, const NomesPorId& nomes, PercursoPastas& percurso, uint32_t nid, uint8_t origem,
                    unsigned profundidade);

const PastaLida* pasta_por_nid(uint32_t nid, const PastaLida& pasta);
PastaLida* pasta_por_nid(uint32_t nid, PastaLida& pasta);
uint64_t contar_mensagens(const PastaLida& pasta);
void percorrer_pastas(const PastaLida& pasta, std::vector<uint32_t>& nids);

// The folder's display name (first 0x3001 as text), when it has one.
std::optional<std::string> nome_da_pasta(const PastaLida& pasta);

// The IPM subtree: the folder named by PR_IPM_SUBTREE_ENTRYID when the tree
// holds it, else the best folder named IPM_SUBTREE, else the entry id's NID
// even when no folder of the tree has it.
std::optional<uint32_t> escolher_ipm_subtree(std::span<const Propriedade> propriedades_caixa, const PastaLida& raiz);

}  // namespace correio::pst
