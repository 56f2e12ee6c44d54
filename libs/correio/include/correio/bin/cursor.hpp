// Fields read one after another from a borrowed byte span. The first read
// that does not fit sets a flag that stays set; it and every later read give
// zero (or an empty span), so a run of fields is read straight through and
// checked once, where the values are used, and no read can escape its check.
#pragma once

#include <cstdint>
#include <optional>

#include "correio/bin/leitor.hpp"

namespace correio::bin {

class Cursor {
public:
    constexpr Cursor() = default;
    constexpr explicit Cursor(Bytes dados, uint64_t posicao = 0) : leitor_(dados), posicao_(posicao) {}

    // Whether every read so far lay inside the bytes.
    constexpr bool ok() const { return ok_; }
    constexpr uint64_t posicao() const { return posicao_; }

    uint8_t u8() { return seguir(leitor_.u8(posicao_), 1); }
    uint16_t u16() { return seguir(leitor_.u16(posicao_), 2); }
    uint32_t u32() { return seguir(leitor_.u32(posicao_), 4); }
    uint64_t u64() { return seguir(leitor_.u64(posicao_), 8); }
    // A field of 1, 2, 4 or 8 bytes widened to 64 bits; any other width fails.
    uint64_t campo(unsigned largura) { return seguir(leitor_.campo(posicao_, largura), largura); }

    Bytes fatia(uint64_t comprimento) {
        return seguir(leitor_.fatia(posicao_, comprimento), comprimento);
    }
    // Steps over fields that are not needed; they must still be there.
    void pular(uint64_t comprimento) { (void)fatia(comprimento); }
    // Moves to an absolute offset; only a read there can fail.
    void ir(uint64_t posicao) { posicao_ = posicao; }

private:
    template <typename T>
    T seguir(std::optional<T> valor, uint64_t largura) {
        if (!ok_ || !valor) {
            ok_ = false;
            return T{};
        }
        posicao_ += largura;
        return *valor;
    }

    Leitor leitor_;
    uint64_t posicao_ = 0;
    bool ok_ = true;
};

}  // namespace correio::bin
