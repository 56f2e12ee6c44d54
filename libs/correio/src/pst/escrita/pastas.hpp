// The folders of a PST being written, and the copy of a source folder tree
// into the frame of the template store.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "correio/pst/ltp/tags.hpp"
#include "contextos.hpp"
#include "correio/pst/ltp/pasta.hpp"

namespace correio::pst {
struct LeitorPst;
}  // namespace correio::pst

namespace correio::pst::escrita {

struct EscritorPst;

// One folder of the new PST; finalizar_pst writes it with its three tables.
struct PastaNova {
    // Without PR_CONTENT_COUNT, PR_CONTENT_UNREAD and PR_SUBFOLDERS, which are
    // counted again when the folder is written.
    std::vector<PropriedadeNova> propriedades;
    std::vector<uint32_t> filhas;  // in linking order
    LinhasCompactas linhas;  // contents rows, one per message filed here
    // Once its contents table is written ahead of the finish, how many rows
    // it had; the rows are gone then.
    std::optional<uint64_t> conteudo_gravado;
    Colunas colunas_hierarquia;
    Colunas colunas_conteudo;
    Colunas colunas_associado;
    std::vector<LinhaTabela> linhas_extras;  // hierarchy rows that are not folders of the new PST
    uint32_t pai = 0;  // the root is its own parent
    uint32_t nao_lidas = 0;
};

// Source folder key -> NID of the folder made for it in the new PST.
using MapaDePastas = std::unordered_map<uint32_t, uint32_t>;

// Bit of the keys of source folders that have no NID of their own.
inline constexpr uint32_t CHAVE_SEM_NID = 0x80000000;

// The key of every folder of a source tree: its NID, or, for a folder without
// one (the made-up folder of recovered items), CHAVE_SEM_NID with its position
// in the tree's pre-order. The save job files messages with the same keys.
std::unordered_map<const PastaLida*, uint32_t> chaves_das_pastas(const PastaLida& raiz);

// Creates in the writer the folders whose messages a save copies and gives the
// folder map. Never fails; runs once, before any message.
MapaDePastas copiar_arvore_de_pastas(const LeitorPst& leitor, EscritorPst& escritor);

// A new normal folder under `pai` made from a source folder's properties; gives its NID.
uint32_t criar_pasta_nova(EscritorPst& escritor, uint32_t pai, std::span<const Propriedade> propriedades,
                          std::optional<uint32_t> nid_origem);

}  // namespace correio::pst::escrita
