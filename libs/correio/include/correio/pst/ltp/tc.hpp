// Table contexts: a heap holding a TCINFO with column descriptors, a row index
// BTH and a row matrix, in the heap or in a subnode.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst {

struct ColunaTc {
    uint32_t tag = 0;  // type in the low 16 bits, id in the high 16 bits
    uint16_t ibData = 0;
    uint8_t cbData = 0;
    uint8_t iBit = 0;
};

struct LinhaLida {
    std::vector<PropriedadeBruta> celulas;  // column order; empty when not asked for
    uint32_t id_linha = 0;                  // dwRowID
};

struct TabelaLida {
    std::vector<ColunaTc> colunas;
    std::vector<LinhaLida> linhas;
    // Rows the row index names but the row matrix lacks, variable cells whose
    // value could not be read or came back short or unchecked, and 1 each when
    // the heap or the row matrix lost a block or failed a check.
    uint64_t falhas = 0;
};

std::optional<TabelaLida> ler_tc(const HnLido& hn, const Ndb& ndb, const MapaSubnos& subnos, bool celulas);

std::optional<TabelaLida> ler_tabela_por_nid(const Ndb& ndb, uint32_t nid, bool celulas);

// Row ids of a node's table in row order; empty on any failure.
std::vector<uint32_t> ids_da_tabela(const Ndb& ndb, uint32_t nid);

// A table kept in a subnode of a message (recipients 0x692, attachments 0x671).
std::optional<TabelaLida> ler_tabela_do_subno(const Ndb& ndb, const MapaSubnos& subnos, uint32_t nid_subno,
                                              bool celulas);

}  // namespace correio::pst
