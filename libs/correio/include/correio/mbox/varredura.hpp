// The MBOX scanner: one pass over the mapped bytes of a mailbox that finds its
// messages even when separator lines are lost, areas are zeroed or messages are
// cut or repeated, and judges what it found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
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

// The set of problem codes of a message.
class Problemas {
public:
    constexpr Problemas() = default;
    constexpr Problemas(std::initializer_list<uint8_t> codigos) {
        for (const uint8_t codigo : codigos) marcar(codigo);
    }

    constexpr void marcar(uint8_t codigo) { bits_ = static_cast<uint8_t>(bits_ | bit(codigo)); }
    constexpr bool tem(uint8_t codigo) const { return (bits_ & bit(codigo)) != 0; }
    constexpr bool vazio() const { return bits_ == 0; }
    // Whether every code in the set is one of `codigos`.
    constexpr bool so(Problemas codigos) const { return (bits_ & ~codigos.bits_) == 0; }
    constexpr bool operator==(const Problemas&) const = default;

private:
    static constexpr uint8_t bit(uint8_t codigo) { return static_cast<uint8_t>(1u << (codigo & 7u)); }
    uint8_t bits_ = 0;
};

// One message of the index: where its bytes lie and what is wrong with it. Its
// header values are decoded from those bytes when asked for (valores.hpp), so
// that the index stays a few bytes a message however large the mailbox.
struct MensagemMbox {
    // Offset of the separator line; meaningful only with `tem_separador` (else 0).
    uint64_t inicio_separador = 0;
    // The message's bytes are [inicio, fim) of the scanned data.
    uint64_t inicio = 0;
    uint64_t fim = 0;
    Problemas problemas;
    uint8_t estado = ESTADO_SEPARADOR;
    bool tem_separador = false;

    bool tem_problema(uint8_t codigo) const { return problemas.tem(codigo); }
    // Whole when nothing but a repeated Message-ID is wrong with it: a repeat
    // is a complete copy. The diagnosis counts and the read flags by this.
    bool inteira() const { return problemas.so({PROBLEMA_REPETIDA}); }
};
// A large mailbox has millions of these: keep the entry this small.
static_assert(sizeof(MensagemMbox) <= 32);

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

// How far the scan is: bytes passed, of the whole. Called at the start, at
// each whole percentage, and at the end; a caller may give back the pages of
// the map that the scan has passed.
using AvisoVarredura = std::function<void(uint64_t feitos, uint64_t total)>;

// Indexes the whole mailbox. Never fails: any bytes give an index, whose
// offsets refer to `dados` (the caller keeps them mapped while it is used).
// Bytes in which no message starts anywhere give an index without entries.
IndiceMbox varrer_mbox(std::span<const std::byte> dados, const AvisoVarredura& aviso = {});

}  // namespace correio::mbox
