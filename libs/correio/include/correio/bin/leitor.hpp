// The one way the engine reads bytes: little-endian fields at offsets inside
// a borrowed byte span, every offset and length checked before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace correio::bin {

using Bytes = std::span<const std::byte>;

// Whether [deslocamento, deslocamento + comprimento) lies inside a buffer of
// `tamanho` bytes; written so that no sum can overflow.
constexpr bool cabe(uint64_t tamanho, uint64_t deslocamento, uint64_t comprimento) {
    return deslocamento <= tamanho && comprimento <= tamanho - deslocamento;
}

class Leitor {
public:
    constexpr Leitor() = default;
    constexpr explicit Leitor(Bytes dados) : dados_(dados) {}

    constexpr uint64_t tamanho() const { return dados_.size(); }
    constexpr Bytes bytes() const { return dados_; }
    constexpr bool contem(uint64_t deslocamento, uint64_t comprimento) const {
        return cabe(dados_.size(), deslocamento, comprimento);
    }

    std::optional<uint8_t> u8(uint64_t deslocamento) const { return ler<uint8_t>(deslocamento); }
    std::optional<uint16_t> u16(uint64_t deslocamento) const { return ler<uint16_t>(deslocamento); }
    std::optional<uint32_t> u32(uint64_t deslocamento) const { return ler<uint32_t>(deslocamento); }
    std::optional<uint64_t> u64(uint64_t deslocamento) const { return ler<uint64_t>(deslocamento); }

    // A field of 1, 2, 4 or 8 bytes widened to 64 bits: the BIDs and offsets
    // that are 32-bit in ANSI files and 64-bit in Unicode ones.
    std::optional<uint64_t> campo(uint64_t deslocamento, unsigned largura) const {
        switch (largura) {
            case 1: return opcional_largo(u8(deslocamento));
            case 2: return opcional_largo(u16(deslocamento));
            case 4: return opcional_largo(u32(deslocamento));
            case 8: return u64(deslocamento);
            default: return std::nullopt;
        }
    }

    // A view of `comprimento` bytes at `deslocamento`, or nothing when it does not fit.
    std::optional<Bytes> fatia(uint64_t deslocamento, uint64_t comprimento) const {
        if (!contem(deslocamento, comprimento)) return std::nullopt;
        return dados_.subspan(static_cast<size_t>(deslocamento), static_cast<size_t>(comprimento));
    }

    // Everything from `deslocamento` to the end (empty when past it).
    Bytes resto(uint64_t deslocamento) const {
        if (deslocamento >= dados_.size()) return {};
        return dados_.subspan(static_cast<size_t>(deslocamento));
    }

private:
    template <typename T>
    static std::optional<uint64_t> opcional_largo(std::optional<T> valor) {
        if (!valor) return std::nullopt;
        return uint64_t{*valor};
    }

    template <typename T>
    std::optional<T> ler(uint64_t deslocamento) const {
        if (!contem(deslocamento, sizeof(T))) return std::nullopt;
        T valor = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            valor |= static_cast<T>(static_cast<T>(dados_[static_cast<size_t>(deslocamento) + i]) << (8 * i));
        }
        return valor;
    }

    Bytes dados_;
};

// Unchecked little-endian decoding of a fixed-size field that the caller has
// already taken as a checked `fatia`.
template <typename T>
T de_bytes(Bytes campo) {
    T valor = 0;
    for (size_t i = 0; i < sizeof(T) && i < campo.size(); ++i) {
        valor |= static_cast<T>(static_cast<T>(campo[i]) << (8 * i));
    }
    return valor;
}

}  // namespace correio::bin
