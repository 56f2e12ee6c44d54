// Header sniffing: whether a header block that follows a blank line is the
// start of a message that lost its separator line.
#pragma once

#include "linha.hpp"

#include <cstdint>
#include <deque>
#include <string_view>

namespace correio::mbox {

// Reads ahead of the scan over the lines of a candidate block: up to an empty
// line, the end of the data or MAX_LINHAS_FAREJADAS lines; a line that is
// neither a header line nor a continuation abandons the candidate. The block
// is a message when it holds at least three fields, From, Date and a
// transport field.
//
// Candidates come in file order; the lines read ahead stay in a sliding window,
// so that candidates inside one long block do not read it again each time and
// the scan stays linear in the file.
class Farejador {
public:
    explicit Farejador(std::string_view dados) : dados_(dados) {}

    // `inicio` must be the start of a header line, later than any asked before.
    bool e_mensagem(uint64_t inicio);

private:
    struct LinhaLida {
        uint64_t inicio = 0;
        bool campo = false;  // a header line (else a continuation line)
        bool from = false;
        bool date = false;
        bool transporte = false;
    };
    enum class Parada { Nenhuma, Vazia, Invalida };

    void recomecar(uint64_t inicio);
    void ler_proxima();
    void contar(const LinhaLida& linha, bool entra);

    std::string_view dados_;
    std::deque<LinhaLida> janela_;  // the lines read ahead, from the candidate on
    uint64_t lido_ = 0;             // the next line to read ahead
    Parada parada_ = Parada::Nenhuma;  // the line at `lido_` ends the block
    uint64_t campos_ = 0, froms_ = 0, dates_ = 0, transportes_ = 0;
};

}  // namespace correio::mbox
