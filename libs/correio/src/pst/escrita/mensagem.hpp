// One message of the source turned into the content of one node of the new
// PST: its property context, recipient and attachment tables, attachments and
// embedded messages, and the subnodes of long values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "contextos.hpp"
#include "heap.hpp"
#include "nomes.hpp"
#include "subnos.hpp"
#include "correio/pst/mensagem.hpp"

namespace correio::pst::escrita {

struct EscritorPst;

// The node content of one message, not yet written.
struct NoMontado {
    std::vector<std::vector<std::byte>> blocos;  // heap blocks of the property context
    ListaSubnos subnos;
    std::vector<PropriedadeNova> propriedades;   // converted, sorted by id; values moved to subnodes left empty
    // Its cells for the row columns montar_mensagem was given, taken before
    // the long values left `propriedades`.
    std::vector<PropriedadeNova> linha;
    // Properties left out because their type is none a PST can hold (as a
    // damaged source's unreadable entries come back); other readers refuse
    // the whole object over one of them.
    uint64_t tipos_invalidos = 0;
    // Recipient table columns past the format's 255, left out of the table.
    uint64_t colunas_descartadas = 0;
};

// Whether a PST property of this type can be written: the fixed-size,
// string, binary, GUID and object types and their multi-valued forms.
bool tipo_gravavel(uint16_t tipo);

// Builds the node of a message; takes one type-4 index per embedded message
// and may add names to the writer's map. Fails only on what the format cannot
// hold (a table past its limits, a heap past 65536 blocks).
// The message is consumed: its values move into the node rather than being
// copied, so a large attachment is held once. With `colunas_linha` the node
// also carries the message's cells for that table (its folder's contents).
ResultadoLtp<NoMontado> montar_mensagem(EscritorPst& escritor, MensagemPst&& mensagem,
                                        std::span<const ColunaTc> colunas_linha = {});
// The same on a copy of the message.
ResultadoLtp<NoMontado> montar_mensagem(EscritorPst& escritor, const MensagemPst& mensagem);

// What building a message's node reads of its writer, taken from it so that
// other threads can build nodes while the writer goes on: the names mapped so
// far and the layouts of the recipient and attachment tables.
struct MoldeMensagem {
    IndiceNomes nomes;
    std::vector<uint32_t> colunas_destinatarios;
    std::vector<uint32_t> colunas_anexos;
};
MoldeMensagem molde_de(const EscritorPst& escritor);
// Whether the molde alone builds this message as its writer would: the
// message embeds no message (each takes a NID of the writer) and every named
// property in it has a name the molde holds (a new one would take an id).
bool montavel_pelo_molde(const MoldeMensagem& molde, const MensagemPst& mensagem);
// The node montar_mensagem would give on the writer the molde was taken from,
// for a message montavel_pelo_molde accepts, built without the writer.
ResultadoLtp<NoMontado> montar_mensagem(const MoldeMensagem& molde, MensagemPst&& mensagem,
                                        std::span<const ColunaTc> colunas_linha = {});

// The Windows code page a message's PT_STRING8 values are written in:
// PR_MESSAGE_CODEPAGE, else PR_INTERNET_CPID, else nothing.
std::optional<uint32_t> pagina_da_mensagem(std::span<const PropriedadeNova> propriedades);

// The cells of one table row for these columns (row id and version left to the
// table builder). A PT_STRING8 value under a PT_UNICODE column is widened from
// the code page given, else the one the properties state, else windows-1252.
std::vector<PropriedadeNova> linha_da_tabela(std::span<const ColunaTc> colunas,
                                             std::span<const PropriedadeNova> propriedades,
                                             std::optional<uint32_t> pagina = std::nullopt);

}  // namespace correio::pst::escrita
