// One block of a PST or OST by its BID: trailer and CRC checks, decoding by
// the file's crypt method, inflating the compressed blocks of 4 KiB files.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst {

// Largest stored block size the scans accept.
inline constexpr uint16_t BLOCO_MAX = 65000;
// Largest inflated block a compressed block may give (its stated size is 16-bit).
inline constexpr uint64_t BLOCO_INFLADO_MAX = 65536;

struct TrailerBloco {
    uint16_t cb = 0;
    uint16_t wSig = 0;
    uint32_t dwCRC = 0;
    uint64_t bid = 0;
    uint16_t cb_inflado = 0;  // Unicode4k only
};

struct BlocoLido {
    std::vector<std::byte> dados;  // decoded, and inflated when compressed
    bool integro = false;          // trailer matched and CRC right
};

// A block as `ler_bloco` gives it, without a copy where none is needed: the
// bytes of an internal or unencoded, uncompressed block are those of the
// file itself; the others are decoded into `proprios`. `dados` is valid while
// the Ndb and this object live; moving keeps it valid, copying is not allowed.
struct BlocoVisto {
    Bytes dados;
    std::vector<std::byte> proprios;
    bool integro = false;

    BlocoVisto() = default;
    BlocoVisto(BlocoVisto&&) = default;
    BlocoVisto& operator=(BlocoVisto&&) = default;
    BlocoVisto(const BlocoVisto&) = delete;
    BlocoVisto& operator=(const BlocoVisto&) = delete;
};

// BIDs with bit 1 set name internal blocks, which are never encoded.
constexpr bool bid_interno(uint64_t bid) { return (bid & 2) != 0; }

// The size on disk of a block of `cb` stored bytes, trailer and padding included.
uint64_t tamanho_bloco(FormatoPst formato, uint16_t cb);
uint64_t tamanho_trailer(FormatoPst formato);
uint16_t assinatura_bloco(uint64_t ib, uint64_t bid);

std::optional<TrailerBloco> ler_trailer_bloco(const Ndb& ndb, uint64_t ib, uint16_t cb);
// Whether the trailer at ib fits a block of cb bytes stored under `bid`,
// including the CRC of the stored bytes.
bool bloco_confere(const Ndb& ndb, uint64_t ib, uint16_t cb, uint64_t bid);

// Decoding in place of a data block's bytes.
void decodificar_permutacao(std::span<std::byte> dados);
// The writer's direction of the permutation; the cyclic method is its own inverse.
void codificar_permutacao(std::span<std::byte> dados);
// The same from `origem` into the first origem.size() bytes of `destino`, in one pass.
void codificar_permutacao(Bytes origem, std::span<std::byte> destino);
void decodificar_ciclico(std::span<std::byte> dados, uint32_t chave);

// Reads the block named by `bid`; nothing when it is not in the block map, lies
// past the end, or is a compressed block that cannot be inflated at all.
std::optional<BlocoLido> ler_bloco(const Ndb& ndb, uint64_t bid);
// The same block with the same checks and the same failures, borrowed where it
// needs no decoding.
std::optional<BlocoVisto> ver_bloco(const Ndb& ndb, uint64_t bid);

}  // namespace correio::pst
