// Data trees (a data block, or XBLOCK/XXBLOCK trees of them) and subnode
// trees (SLBLOCK/SIBLOCK) of a node, read without ever failing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst {

// Internal blocks are followed at depths 0 to 2 in a data tree, 0 to 4 in a
// subnode tree.
inline constexpr unsigned PROFUNDIDADE_MAX_DADOS = 3;
inline constexpr unsigned PROFUNDIDADE_MAX_SUBNOS = 5;
// Most bytes one data-tree read collects; what lies past it counts as missing.
inline constexpr uint64_t LIMITE_BYTES_ARVORE = uint64_t{1} << 30;

// The data of one leaf block, read as a span of bytes. Where the block needed
// no decoding it borrows the file's own bytes, valid while the Ndb lives;
// where it was decoded or inflated it owns them. Copies and moves keep the
// view right.
class Pedaco {
public:
    Pedaco() = default;
    // Owns `proprios`; a vector given where a piece is wanted becomes one.
    Pedaco(std::vector<std::byte> proprios) : proprios_(std::move(proprios)), vista_(proprios_) {}
    static Pedaco emprestar(std::span<const std::byte> vista) {
        Pedaco p;
        p.vista_ = vista;
        return p;
    }

    Pedaco(const Pedaco& outro) { *this = outro; }
    Pedaco(Pedaco&& outro) noexcept { *this = std::move(outro); }
    Pedaco& operator=(const Pedaco& outro) {
        if (this == &outro) return *this;
        proprios_ = outro.proprios_;
        vista_ = outro.emprestado() ? outro.vista_ : std::span<const std::byte>(proprios_);
        return *this;
    }
    Pedaco& operator=(Pedaco&& outro) noexcept {
        if (this == &outro) return *this;
        const bool emprestado = outro.emprestado();
        proprios_ = std::move(outro.proprios_);
        vista_ = emprestado ? outro.vista_ : std::span<const std::byte>(proprios_);
        outro.proprios_.clear();
        outro.vista_ = {};
        return *this;
    }

    std::span<const std::byte> bytes() const { return vista_; }
    const std::byte* data() const { return vista_.data(); }
    size_t size() const { return vista_.size(); }
    bool empty() const { return vista_.empty(); }
    const std::byte* begin() const { return vista_.data(); }
    const std::byte* end() const { return vista_.data() + vista_.size(); }
    // Whether the bytes are the file's own rather than held here.
    bool emprestado() const { return proprios_.empty() && !vista_.empty(); }

private:
    std::vector<std::byte> proprios_;
    std::span<const std::byte> vista_;
};

struct DadosLidos {
    std::vector<Pedaco> pedacos;  // leaf data in tree order
    uint64_t folhas = 0;  // leaf entries met in a read that keeps data, lost ones included
    uint64_t faltando = 0;  // unreadable blocks, entries outside their block, data past the limit
    uint64_t ruins = 0;     // failed checks, unusable or repeated internal blocks
};

struct EntradaSubno {
    uint64_t bidData = 0;
    uint64_t bidSub = 0;
    bool operator==(const EntradaSubno&) const = default;
};

using MapaSubnos = std::unordered_map<uint32_t, EntradaSubno>;

// Appends the leaf data of the tree rooted at `bid` (never 0). A block met twice
// in one read is damage and is not read again; a leaf that would take the read
// past `limite_bytes` ends it, counted once in `faltando`.
void ler_arvore_dados(const Ndb& ndb, uint64_t bid, DadosLidos& dados,
                      uint64_t limite_bytes = LIMITE_BYTES_ARVORE);
// The same read with the leaves' data laid end to end as it comes, so a large
// value is never held both in pieces and whole; `pedacos` stays empty.
std::vector<std::byte> ler_arvore_dados_juntos(const Ndb& ndb, uint64_t bid, DadosLidos& dados,
                                               uint64_t limite_bytes = LIMITE_BYTES_ARVORE);
// Takes a data tree's leaves as a read hands them over, in tree order.
class ReceptorDeFolhas {
public:
    // The total the top block states, within the bound and the file's size:
    // only a hint, as a damaged block may state anything.
    virtual void previsto(uint64_t) {}
    // One leaf's data, valid during the call only.
    virtual void folha(std::span<const std::byte> dados) = 0;

protected:
    ~ReceptorDeFolhas() = default;
};
// The same read, each leaf handed to `receptor` and then let go, so a value
// of any size takes one block's room; `pedacos` stays empty.
void passar_arvore_dados(const Ndb& ndb, uint64_t bid, DadosLidos& dados, ReceptorDeFolhas& receptor,
                         uint64_t limite_bytes = LIMITE_BYTES_ARVORE);
// The same walk with the same counts, keeping no data: data blocks are checked
// where they lie (trailer and CRC) without being copied or decoded; only
// internal blocks, and compressed blocks whose size needs inflating, are read.
// `pedacos` stays empty; gives the total size of the leaves' data.
uint64_t conferir_arvore_dados(const Ndb& ndb, uint64_t bid, DadosLidos& dados,
                               uint64_t limite_bytes = LIMITE_BYTES_ARVORE);
// Adds the SLENTRYs of the subnode tree rooted at `bid` (never 0); the last
// entry read for a NID wins. Gives the number of its blocks that could not be
// read, failed their checks, or were no usable subnode block.
uint64_t ler_subnos(const Ndb& ndb, uint64_t bid, MapaSubnos& mapa);

}  // namespace correio::pst
