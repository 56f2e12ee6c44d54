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

#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst {

struct LeitorPst;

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

// Shared by the reads of one store.
using MapaPorPai = std::unordered_map<uint32_t, std::vector<uint32_t>>;

MapaPorPai montar_mapa_por_pai(const LeitorPst& leitor);

// Always returns a folder, even when nothing of it can be read; updates the
// reader's folder and message counters.
PastaLida ler_pasta(LeitorPst& leitor, uint32_t nid, uint8_t origem, const MapaPorPai& mapa_por_pai,
                    std::unordered_set<uint32_t>& visitadas, std::unordered_set<uint32_t>& mensagens_vistas,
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
