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

#include "nucleo/utf8.hpp"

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

// The encodings other modules name directly (positions in the standard's own
// order, checked against the generated table when the converter is built).
inline constexpr Codificacao UTF_8{0};
inline constexpr Codificacao WINDOWS_1252{21};
inline constexpr Codificacao UTF_16BE{37};
inline constexpr Codificacao UTF_16LE{38};

// The encoding a label names (ASCII case and surrounding white space ignored);
// nothing for a label the standard does not know.
std::optional<Codificacao> codificacao_por_rotulo(std::string_view rotulo);

// Decodes bytes in the given encoding to UTF-8.
std::string decodificar(Codificacao codificacao, std::span<const std::byte> bytes);
std::string decodificar(Codificacao codificacao, std::string_view bytes);

// As `decodificar`, but a leading byte-order mark (EF BB BF, FF FE, FE FF) wins
// over the given encoding and is dropped.
std::string decodificar_com_bom(Codificacao codificacao, std::span<const std::byte> bytes);
std::string decodificar_com_bom(Codificacao codificacao, std::string_view bytes);

// Bytes taken as UTF-8, each malformed sequence replaced by U+FFFD.
std::string utf8_com_perdas(std::span<const std::byte> bytes);
std::string utf8_com_perdas(std::string_view bytes);

// Bytes seen as text in place, for the text routines that take string views.
inline std::string_view como_texto(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Appends a code point as UTF-8 (U+FFFD for a surrogate or a value past U+10FFFF).
using nucleo::acrescentar_utf8;

}  // namespace correio
