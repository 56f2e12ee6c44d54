// Finishing a new PST: folders with freshly counted tables, the name-to-id
// map, the message store, the template nodes carried over, then the B-trees,
// allocation maps and header.
#pragma once

#include <cstdint>
#include <system_error>
#include <vector>

#include "arquivo.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "contextos.hpp"
#include "escritor.hpp"
#include "nucleo/resultado.hpp"

namespace correio::pst::escrita {

// Consumes the writer. After an error the file stays on disk without a header.
nucleo::Resultado<PstFinalizado, std::error_code> finalizar_pst(EscritorPst escritor);

// Writes a folder's contents table now, from the rows it has, and lets the
// rows go: the folder must get no more messages. Does nothing a second time.
nucleo::Resultado<void, std::error_code> fechar_conteudo(EscritorPst& escritor, uint32_t nid);

// Writes one table context node and enters it in the node list.
nucleo::Resultado<void, std::error_code> gravar_tabela(EscritorPst& escritor, uint32_t nid, const Colunas& colunas,
                                                       std::vector<LinhaTabela> linhas);

// Points the source store's entry ids in the folders' properties at the new
// store and the new folders. Only ids naming a mapped folder are changed.
void reescrever_entry_ids(EscritorPst& escritor);

}  // namespace correio::pst::escrita
