// Properties of PST objects as the whole system passes them around, and the
// small conversions between property values and text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "correio/pst/ltp/tags.hpp"

namespace correio::pst {

// MAPI property types the readers care about.
inline constexpr uint16_t PT_SHORT = 0x0002;
inline constexpr uint16_t PT_LONG = 0x0003;
inline constexpr uint16_t PT_FLOAT = 0x0004;
inline constexpr uint16_t PT_DOUBLE = 0x0005;
inline constexpr uint16_t PT_CURRENCY = 0x0006;
inline constexpr uint16_t PT_APPTIME = 0x0007;
inline constexpr uint16_t PT_ERROR = 0x000A;
inline constexpr uint16_t PT_BOOLEAN = 0x000B;
inline constexpr uint16_t PT_OBJECT = 0x000D;
inline constexpr uint16_t PT_I8 = 0x0014;
inline constexpr uint16_t PT_STRING8 = 0x001E;
inline constexpr uint16_t PT_UNICODE = 0x001F;
inline constexpr uint16_t PT_SYSTIME = 0x0040;
inline constexpr uint16_t PT_BINARY = 0x0102;
// A multi-valued type is its single type with this flag.
inline constexpr uint16_t MV_FLAG = 0x1000;
inline constexpr uint16_t PT_MV_LONG = PT_LONG | MV_FLAG;
inline constexpr uint16_t PT_MV_BINARY = PT_BINARY | MV_FLAG;

// A property set GUID in its 16-byte stored form (first three fields little-endian).
using Guid = std::array<std::byte, 16>;

// How a property is named: a plain id below 0x8000, or a named property
// (property set GUID with a numeric or a string name). Equal only when the
// same kind with equal fields.
struct NomeId {
    uint16_t id = 0;
    bool operator==(const NomeId&) const = default;
};
struct NomeNumero {
    Guid guid{};
    uint32_t lid = 0;
    bool operator==(const NomeNumero&) const = default;
};
struct NomeTexto {
    Guid guid{};
    std::string nome;
    bool operator==(const NomeTexto&) const = default;
};

struct NomePropriedade {
    using Id = NomeId;
    using Numero = NomeNumero;
    using Texto = NomeTexto;

    std::variant<Id, Numero, Texto> valor;

    NomePropriedade() = default;
    NomePropriedade(Id v) : valor(v) {}
    NomePropriedade(Numero v) : valor(v) {}
    NomePropriedade(Texto v) : valor(std::move(v)) {}

    // The plain id, when this is a plain-id name.
    std::optional<uint16_t> id_simples() const {
        if (const auto* i = std::get_if<Id>(&valor)) return i->id;
        return std::nullopt;
    }
    bool e_id(uint16_t id) const {
        const auto* i = std::get_if<Id>(&valor);
        return i != nullptr && i->id == id;
    }

    bool operator==(const NomePropriedade&) const = default;
};

// One entry of a property context as stored, before named ids are resolved.
struct PropriedadeBruta {
    std::vector<std::byte> valor;  // raw little-endian value
    uint16_t id = 0;               // 0x8000 and above: key in the name-to-id map
    uint16_t tipo = 0;
};

// One property of a PST object: PT_STRING8 holds the stored bytes, PT_UNICODE
// the UTF-16LE bytes, the rest their little-endian value.
struct Propriedade {
    std::vector<std::byte> valor;
    NomePropriedade nome;
    uint16_t tipo = 0;
};

using ListaPropriedades = std::vector<Propriedade>;

// The first property with this plain id, or nothing; every look-up by name takes the first match.
const Propriedade* primeira_propriedade(std::span<const Propriedade> lista, uint16_t id);
const Propriedade* primeira_propriedade(std::span<const Propriedade> lista, const NomePropriedade& nome);

// Replaces the first entry with the same name, or appends.
void definir_propriedade(std::vector<Propriedade>& lista, Propriedade nova);

// PT_STRING8 up to the first NUL as windows-1252, PT_UNICODE as UTF-16LE; other types: nothing.
// The result is UTF-8.
std::optional<std::string> propriedade_para_texto(const Propriedade& propriedade);

// UTF-16LE to UTF-8: odd last byte ignored, trailing zero units dropped,
// unpaired surrogates become U+FFFD.
std::string utf16_para_texto(std::span<const std::byte> bytes);

// UTF-8 text to UTF-16LE bytes, no byte-order mark, no terminating zero unit.
std::vector<std::byte> texto_para_utf16(std::string_view texto);

// PR_SUBJECT as text without its U+0001 prefix pair; nothing when absent or not a string.
std::optional<std::string> assunto_da_mensagem(std::span<const Propriedade> lista);

// An integer property read by its type (PT_SHORT, PT_LONG, PT_ERROR, PT_BOOLEAN
// unsigned, PT_I8), sign-extended; nothing for other types or a short value.
std::optional<int64_t> valor_inteiro(const Propriedade& propriedade);

}  // namespace correio::pst

template <>
struct std::hash<correio::pst::NomePropriedade> {
    size_t operator()(const correio::pst::NomePropriedade& nome) const noexcept;
};
