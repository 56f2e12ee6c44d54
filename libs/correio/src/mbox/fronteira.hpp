// The boundary of each message start, found for message starts in file order.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace correio::mbox {

// Gives what `fronteira_multipart` gives on the header window of a message
// start (JANELA_CABECALHO bytes from it), without reading that window again
// for every start. A block without an empty line can run far past the next
// starts, and reading the whole window at each of them made tiny messages cost
// a quarter of a megabyte each; here every line is classified once: the empty
// lines, and the Content-Type header lines with the extent of their fields
// (up to the next header line or empty line), which is all the boundary
// depends on.
class BuscaFronteira {
public:
    explicit BuscaFronteira(std::string_view dados) : dados_(dados) {}

    // `inicio` must be a line start, not before any asked before.
    std::optional<std::string> fronteira(uint64_t inicio);

private:
    struct Marco {
        uint64_t inicio = 0;
        bool vazia = false;       // an empty line (else a Content-Type header line)
        uint64_t fim_campo = 0;   // where its field ends, once known
        bool fechado = false;
    };

    void classificar_proxima();
    void fechar_campo_aberto(uint64_t fim);

    std::string_view dados_;
    std::deque<Marco> marcos_;
    uint64_t lido_ = 0;  // lines before this one are classified

    // The last boundary parsed, for the starts that share its field.
    uint64_t cache_inicio_ = UINT64_MAX;
    uint64_t cache_fim_ = 0;
    std::optional<std::string> cache_;
};

}  // namespace correio::mbox
