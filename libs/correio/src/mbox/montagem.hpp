// Building the index while the line scan finds the message starts: each start
// ends the message before it, which then goes into the index at once.
#pragma once

#include "correio/mbox/varredura.hpp"
#include "repetidas.hpp"

#include <cstdint>
#include <string_view>

namespace correio::mbox {

// The scan's working record of the message it is in.
struct InicioMensagem {
    uint64_t inicio_separador = 0;  // meaningful only with `tem_separador`
    uint64_t inicio = 0;
    uint64_t nulos = 0;             // NUL bytes seen since it began
    bool tem_separador = false;
    bool multipart = false;         // its header block names a multipart boundary
    bool fechado = false;           // the boundary's closing line was seen
    uint8_t estado = ESTADO_SEPARADOR;

    // Where the message's text begins: its separator line, or its first line.
    uint64_t inicio_do_texto() const { return tem_separador ? inicio_separador : inicio; }
};

class Montagem {
public:
    explicit Montagem(std::string_view dados) : dados_(dados), repetidas_(dados) {}

    // The text before the first message start ends at `fim`; it held `nulos`
    // NUL bytes. `sem_mensagens`: no message starts after it, so it is no mail.
    void fechar_preambulo(uint64_t fim, uint64_t nulos, bool sem_mensagens);
    // The message `inicio` began ends at `fim`; `ultima` when no message follows it.
    void fechar(const InicioMensagem& inicio, uint64_t fim, bool ultima);
    // The index, once every message is closed.
    IndiceMbox concluir(uint64_t separadores_falsos) &&;

private:
    void acrescentar(const MensagemMbox& mensagem, uint64_t nulos);

    std::string_view dados_;
    BuscaRepetidas repetidas_;
    IndiceMbox indice_;
};

}  // namespace correio::mbox
