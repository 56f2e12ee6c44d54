// Lines of mail text as the scanner walks them: split at LF, a CR right before
// the LF (or at the end of a last line without LF) not part of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace correio::mbox {

struct Linha {
    uint64_t inicio = 0;
    uint64_t fim = 0;        // past the last byte of the line's text (CR and LF excluded)
    uint64_t proxima = 0;    // where the next line begins, or the data length
    bool tem_lf = false;

    uint64_t comprimento() const { return fim - inicio; }
    bool vazia() const { return fim == inicio; }
};

// The line that begins at `inicio` (which must lie inside the data).
inline Linha linha_em(std::span<const std::byte> dados, uint64_t inicio) {
    const uint64_t tamanho = dados.size();
    const auto resto = dados.subspan(static_cast<size_t>(inicio));
    // A byte search for LF keeps the scan near the speed of reading the file.
    const void* lf = std::memchr(resto.data(), '\n', resto.size());
    Linha linha;
    linha.inicio = inicio;
    if (lf != nullptr) {
        const auto deslocamento = static_cast<uint64_t>(static_cast<const std::byte*>(lf) - resto.data());
        linha.fim = inicio + deslocamento;
        linha.proxima = linha.fim + 1;
        linha.tem_lf = true;
    } else {
        linha.fim = tamanho;
        linha.proxima = tamanho;
    }
    if (linha.fim > linha.inicio && dados[static_cast<size_t>(linha.fim - 1)] == std::byte{'\r'}) --linha.fim;
    return linha;
}

inline std::span<const std::byte> bytes_da_linha(std::span<const std::byte> dados, const Linha& linha) {
    return dados.subspan(static_cast<size_t>(linha.inicio), static_cast<size_t>(linha.comprimento()));
}

// TAB, LF, FF, CR and SPACE: the white space of the separator and blank-line rules.
inline bool e_espaco(std::byte b) {
    return b == std::byte{'\t'} || b == std::byte{'\n'} || b == std::byte{'\f'} || b == std::byte{'\r'} ||
           b == std::byte{' '};
}

}  // namespace correio::mbox
