// The MBOX scanner: one pass over the mapped bytes of a mailbox that finds its
// messages even when separator lines are lost, areas are zeroed or messages are
// cut or repeated, and judges what it found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "correio/situacao.hpp"

namespace correio::mbox {

using Situacao = correio::Situacao;

// Problem codes of a message, in the order in which the scan finds them.
inline constexpr uint8_t PROBLEMA_NULOS = 0;           // NUL bytes inside it
inline constexpr uint8_t PROBLEMA_CORTADA = 1;         // multipart never closed, or the file ends mid-line
inline constexpr uint8_t PROBLEMA_SEM_CABECALHO = 2;   // its first line is no header line
inline constexpr uint8_t PROBLEMA_REPETIDA = 3;        // an earlier message has the same Message-ID

// How a message was found.
inline constexpr uint8_t ESTADO_SEPARADOR = 0;   // at a "From " separator line
inline constexpr uint8_t ESTADO_FAREJADA = 1;    // by the look of its header block
inline constexpr uint8_t ESTADO_PREAMBULO = 2;   // the text before the first message

// Only this much of a message is read for its header block.
inline constexpr uint64_t JANELA_CABECALHO = 0x40000;
// The look-ahead over a candidate header block stops after this many lines.
inline constexpr uint32_t MAX_LINHAS_FAREJADAS = 400;

struct MensagemMbox {
    bool tem_separador = false;
    // Offset of the separator line; meaningful only with `tem_separador` (else 0).
    uint64_t inicio_separador = 0;
    std::vector<uint8_t> problemas;
    std::optional<std::string> de;
    std::optional<std::string> para;
    std::optional<std::string> assunto;
    std::optional<std::string> data;
    std::optional<std::string> message_id;
    // The message's bytes are [inicio, fim) of the scanned data.
    uint64_t inicio = 0;
    uint64_t fim = 0;
    uint8_t estado = ESTADO_SEPARADOR;

    bool tem_problema(uint8_t codigo) const;
    // Whole when nothing but a repeated Message-ID is wrong with it: a repeat
    // is a complete copy. The diagnosis counts and the read flags by this.
    bool inteira() const;
};

struct IndiceMbox {
    std::vector<MensagemMbox> mensagens;
    uint64_t tamanho = 0;
    uint64_t separadores_falsos = 0;
    uint64_t sem_separador = 0;
    uint64_t cortadas = 0;
    uint64_t zeradas = 0;
    uint64_t repetidas = 0;
    uint64_t bytes_nulos = 0;
    bool crlf = false;
    Situacao situacao = Situacao::SemConteudo;
};

// The scanner's working record of one message start.
struct InicioMensagem {
    bool tem_separador = false;
    uint64_t inicio_separador = 0;
    // "--" boundary "--" of a multipart message: the line that closes it.
    std::optional<std::string> delimitador_final;
    uint64_t inicio = 0;
    uint64_t nulos = 0;
    bool fechado = false;
    uint8_t estado = ESTADO_SEPARADOR;
};

// A message start at `inicio`, with the closing line of its multipart body
// taken from its header block (the JANELA_CABECALHO bytes from `inicio`).
InicioMensagem novo_inicio(std::span<const std::byte> dados, bool tem_separador, uint64_t inicio_separador,
                           uint64_t inicio, uint8_t estado);

// Indexes the whole mailbox. Never fails: any bytes give an index, whose
// offsets refer to `dados` (the caller keeps them mapped while it is used).
IndiceMbox varrer_mbox(std::span<const std::byte> dados);

}  // namespace correio::mbox
