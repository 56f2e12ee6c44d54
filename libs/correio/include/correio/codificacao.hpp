// The character-encoding converter of the whole program: encodings are found by
// the labels of the WHATWG Encoding Standard and decode to UTF-8, with malformed
// input replaced by U+FFFD and no byte-order-mark handling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace correio {

class Codificacao {
public:
    // The encoding's name as the standard spells it ("UTF-8", "windows-1252", "Shift_JIS").
    std::string_view nome() const;
    bool operator==(const Codificacao&) const = default;

    // Internal: the position in the converter's table.
    constexpr explicit Codificacao(uint16_t indice) : indice_(indice) {}
    constexpr uint16_t indice() const { return indice_; }

private:
    uint16_t indice_;
};

// The encoding a label names (ASCII case and surrounding white space ignored);
// nothing for a label the standard does not know.
std::optional<Codificacao> codificacao_por_rotulo(std::string_view rotulo);

// Decodes bytes in the given encoding to UTF-8.
std::string decodificar(Codificacao codificacao, std::span<const std::byte> bytes);

// Bytes taken as UTF-8, each malformed sequence replaced by U+FFFD.
std::string utf8_com_perdas(std::span<const std::byte> bytes);
std::string utf8_com_perdas(std::string_view bytes);

}  // namespace correio
