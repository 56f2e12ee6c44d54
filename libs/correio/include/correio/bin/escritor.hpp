// The one way the writers lay out bytes: little-endian fields appended to a
// growing buffer, or patched at offsets already inside it, every patch checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "correio/bin/leitor.hpp"

namespace correio::bin {

// Little-endian append of one fixed-size field.
template <typename T>
void acrescentar(std::vector<std::byte>& destino, T valor) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        destino.push_back(static_cast<std::byte>((static_cast<uint64_t>(valor) >> (8 * i)) & 0xFF));
    }
}

class Escritor {
public:
    explicit Escritor(std::vector<std::byte>& destino) : destino_(destino) {}

    size_t tamanho() const { return destino_.size(); }

    void u8(uint8_t valor) { acrescentar(destino_, valor); }
    void u16(uint16_t valor) { acrescentar(destino_, valor); }
    void u32(uint32_t valor) { acrescentar(destino_, valor); }
    void u64(uint64_t valor) { acrescentar(destino_, valor); }
    void bytes(Bytes dados) { destino_.insert(destino_.end(), dados.begin(), dados.end()); }
    void zeros(size_t quantos) { destino_.insert(destino_.end(), quantos, std::byte{0}); }

    // Overwrites a field already laid out (a count or an offset known only
    // later); false, and nothing written, when it does not fit.
    template <typename T>
    bool corrigir(uint64_t deslocamento, T valor) {
        if (!cabe(destino_.size(), deslocamento, sizeof(T))) return false;
        for (size_t i = 0; i < sizeof(T); ++i) {
            destino_[static_cast<size_t>(deslocamento) + i] =
                static_cast<std::byte>((static_cast<uint64_t>(valor) >> (8 * i)) & 0xFF);
        }
        return true;
    }

private:
    std::vector<std::byte>& destino_;
};

}  // namespace correio::bin
