// Messages of a PST: properties, recipient rows, attachments and attached
// messages, read past every damaged part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "correio/pst/ltp/tags.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ndb/arvore.hpp"

namespace correio::pst {

// Attached messages are read down to this depth.
inline constexpr unsigned PROFUNDIDADE_MAX_EMBUTIDA = 7;
inline constexpr int64_t ATTACH_EMBEDDED_MSG = 5;
// Attachment data one message read takes beyond twice the file's size (128
// times for 4 KiB-page files, whose blocks may be compressed).
inline constexpr uint64_t LIMITE_BYTES_MENSAGEM_MINIMO = uint64_t{256} << 20;

struct MensagemPst;

// Attachment data left where it lies in the file, found whole by its read:
// `passar_dados_adiados` hands it over block by block, the bytes a whole read
// would have kept. Valid while the reader that read it lives.
struct DadosAdiados {
    const Ndb* ndb = nullptr;
    uint64_t bid = 0;  // the root of its data tree
    bool operator==(const DadosAdiados&) const = default;
};

struct AnexoPst {
    ListaPropriedades propriedades;
    std::unique_ptr<MensagemPst> embutida;  // the attached message, when read
    // Bytes of its data (PR_ATTACH_DATA_BIN or _OBJ), also when the read only
    // checked them and left them out of `propriedades`.
    uint64_t tamanho_dados = 0;
    // Set when the read left the data of PR_ATTACH_DATA_BIN in the file: the
    // property is there, without bytes.
    std::optional<DadosAdiados> adiados;

    AnexoPst() = default;
    AnexoPst(const AnexoPst& outro);
    AnexoPst& operator=(const AnexoPst& outro);
    AnexoPst(AnexoPst&&) noexcept = default;
    AnexoPst& operator=(AnexoPst&&) noexcept = default;
    ~AnexoPst();
};

struct MensagemPst {
    ListaPropriedades propriedades;
    std::vector<ListaPropriedades> destinatarios;  // one list per recipient row
    std::vector<AnexoPst> anexos;
    uint32_t nid = 0;
    bool danificada = false;  // some part of it was lost
    // Named properties of it, its recipients or attachments were dropped
    // because the store's name-to-id map is lost, or is an older copy that
    // lacks their ids (it is `danificada` too).
    bool sem_nomes = false;
};

// Nothing when the message's heap or property context cannot be read or gives
// no property at all. Named properties dropped because the store's name-to-id
// map is lost, or is an older copy that lacks their ids, make it `danificada`
// and `sem_nomes`. A block that failed its check anywhere in the message (its
// properties, recipients, attachments, attachment data, attached messages)
// makes it `danificada`; its bytes are kept. So does a node the scans took
// from an older copy of a lost NBT page when no walked BBT names its blocks:
// it may be an older version of the message. `limite_bytes` replaces the bound
// on the attachment data one read takes (by default LIMITE_BYTES_MENSAGEM_MINIMO
// beyond the file's size).
std::optional<MensagemPst> ler_mensagem_pst(const LeitorPst& leitor, uint32_t nid, uint64_t bidData,
                                            uint64_t bidSub, unsigned profundidade,
                                            std::optional<uint64_t> limite_bytes = std::nullopt);

// The message as `ler_mensagem_pst` at depth 0 reads it, damage included, but
// with every attachment's data checked block by block where it lies, never
// copied, decoded or joined: the attachments keep their other properties and
// `tamanho_dados`. For listing a message; whoever needs the data reads it whole.
std::optional<MensagemPst> ler_mensagem_sem_dados_pst(const LeitorPst& leitor, uint32_t nid, uint64_t bidData,
                                                      uint64_t bidSub);

enum class EstadoMensagem : uint8_t { Inteira, Danificada, Ilegivel };

// What `ler_mensagem_pst` at depth 0 would say of the message, found the
// cheaper way of `ler_mensagem_sem_dados_pst`.
EstadoMensagem conferir_mensagem_pst(const LeitorPst& leitor, uint32_t nid, uint64_t bidData, uint64_t bidSub);

// The message of a folder by its NID, looked up in the node map.
std::optional<MensagemPst> ler_mensagem_por_nid(const LeitorPst& leitor, uint32_t nid);

// Small attachment data is read with its message, as its blocks were just
// read for the check: left in the file, it was read a second time, by the
// thread that writes, for little memory saved.
inline constexpr uint64_t DADOS_COM_A_MENSAGEM_MAX = uint64_t{1} << 20;

// The same message, but attachment data that lies in a subnode and is found
// whole when checked block by block is left in the file (`AnexoPst::adiados`)
// once the data read with the message would pass `com_a_mensagem_max` bytes:
// a writer then takes it a block at a time instead of holding it whole and
// again encoded. Everything else, damage included, is as the whole read gives it.
std::optional<MensagemPst> ler_mensagem_adiando_dados(const LeitorPst& leitor, uint32_t nid,
                                                      uint64_t com_a_mensagem_max = DADOS_COM_A_MENSAGEM_MAX);

// Hands deferred attachment data to `receptor`, leaf by leaf. The read found
// every block whole; only a file changed since could now read otherwise, and
// the save's second digest of the original tells of that.
void passar_dados_adiados(const DadosAdiados& adiados, ReceptorDeFolhas& receptor);
// The same data read whole, for where it is wanted in one piece after all.
std::vector<std::byte> ler_dados_adiados(const DadosAdiados& adiados);

// When several threads read a store's messages, each reads this many
// neighbouring ones in a row, so the blocks it reads ahead are its own and
// not read again by another.
inline constexpr size_t MENSAGENS_POR_LOTE = 64;

}  // namespace correio::pst
