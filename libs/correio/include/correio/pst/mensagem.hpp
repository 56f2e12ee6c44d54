// Messages of a PST: properties, recipient rows, attachments and attached
// messages, read past every damaged part.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst {

// Attached messages are read down to this depth.
inline constexpr unsigned PROFUNDIDADE_MAX_EMBUTIDA = 7;
inline constexpr uint16_t PR_ATTACH_METHOD = 0x3705;
inline constexpr uint16_t PR_ATTACH_DATA_OBJ = 0x3701;
inline constexpr int64_t ATTACH_EMBEDDED_MSG = 5;
// Attachment data one message read takes beyond twice the file's size (128
// times for 4 KiB-page files, whose blocks may be compressed).
inline constexpr uint64_t LIMITE_BYTES_MENSAGEM_MINIMO = uint64_t{256} << 20;

struct MensagemPst;

struct AnexoPst {
    ListaPropriedades propriedades;
    std::unique_ptr<MensagemPst> embutida;  // the attached message, when read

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
};

// Nothing when the message's heap or property context cannot be read.
std::optional<MensagemPst> ler_mensagem_pst(const LeitorPst& leitor, uint32_t nid, uint64_t bidData,
                                            uint64_t bidSub, unsigned profundidade);

// The message of a folder by its NID, looked up in the node map.
std::optional<MensagemPst> ler_mensagem_por_nid(const LeitorPst& leitor, uint32_t nid);

}  // namespace correio::pst
