// The output file of a new Unicode PST: where blocks go, how they are
// numbered, encoded and trailed, and how a stream becomes a data tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <system_error>
#include <vector>

#include "correio/pst/escrita/saida.hpp"
#include "correio/pst/mensagem.hpp"
#include "erro.hpp"
#include "correio/pst/ndb/cabecalho.hpp"
#include "correio/pst/ndb/layout.hpp"
#include "correio/pst/ndb/varredura.hpp"
#include "nucleo/resultado.hpp"

namespace correio::pst::escrita {

using Bytes = std::span<const std::byte>;
using Pedacos = std::vector<std::vector<std::byte>>;

template <typename T>
using Resultado = nucleo::Resultado<T, std::error_code>;
using ResultadoBid = Resultado<uint64_t>;

// Largest number of data bytes in one block written here (8192 − trailer).
inline constexpr uint64_t BLOCO_ESCRITO_MAX = 8176;
// Most BIDs in one XBLOCK or XXBLOCK (8 + 1021 × 8 = BLOCO_ESCRITO_MAX).
inline constexpr uint64_t XBLOCO_MAX_BIDS = 1021;

// File areas of a Unicode PST with 512-byte pages.
inline constexpr uint64_t TAMANHO_CABECALHO = layout::TAMANHO_CABECALHO;
inline constexpr uint64_t POSICAO_DLIST = 0x4200;
inline constexpr uint64_t INICIO_INTERVALOS = INICIO_DADOS;  // 0x4400, the first AMap
inline constexpr uint64_t TAMANHO_INTERVALO = 0x3E000;  // bytes one AMap covers
inline constexpr uint64_t TAMANHO_PAGINA = 512;
inline constexpr uint64_t PRIMEIRO_LIVRE = 0x4800;  // after the AMap and PMap of interval 0
// Offsets stay below this, so every sum of an offset and a block size fits
// the file system's signed 64-bit offsets.
inline constexpr uint64_t DESLOCAMENTO_MAX = uint64_t{1} << 62;

// A byte range the allocator skipped and left free; both ends multiples of 64.
struct Lacuna {
    uint64_t inicio = 0;
    uint64_t fim = 0;  // exclusive
    bool operator==(const Lacuna&) const = default;
};

// The writer's BBT entry of one block.
struct BlocoGravado {
    uint64_t bid = 0;
    uint64_t ib = 0;
    uint16_t cb = 0;  // data length, without padding and trailer
    bool operator==(const BlocoGravado&) const = default;
};

// The BBT entries of the blocks written, in writing order. A large store
// writes millions, and gravar_bloco numbers and places them one after another,
// so each entry is kept as small steps from the one before: in runs of at most
// CAPACIDADE_TRECHO entries, a run holds its first entry in full and, for each
// entry after it, three LEB128 numbers: the BID step / 2 and the offset step
// / 64, each less one (no step is 0, so a full block's offset step of 128
// units fits one byte), and cb. A typical entry takes 3 or 4 bytes in place of 24. An entry
// whose BID is not above the one before, or an odd step away, or whose offset
// is not above the one before, or not a multiple of 64 away, starts a new run.
// The steps go into chunks of TAMANHO_PEDACO bytes, each allocated once, a run
// never across two, so the list grows without copying. The last entry is also
// kept in full for back().
class ListaBlocos {
public:
    void push_back(const BlocoGravado& bloco);
    size_t size() const { return quantos_; }
    bool empty() const { return quantos_ == 0; }
    // Whether every BID is above the one before, as gravar_bloco numbers them.
    bool em_ordem() const { return em_ordem_; }
    // Decodes from the start of entry i's run: for a pass over the list, use the iterator.
    BlocoGravado operator[](size_t i) const;
    BlocoGravado front() const { return (*this)[0]; }
    BlocoGravado back() const { return ultimo_; }

    // Decodes the entries one after another, keeping its place in the run, so
    // a whole pass costs one step per entry. push_back invalidates it.
    class Iterador {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = BlocoGravado;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = BlocoGravado;

        Iterador() = default;
        Iterador(const ListaBlocos& lista, size_t i);
        BlocoGravado operator*() const { return atual_; }
        Iterador& operator++();
        Iterador operator++(int) {
            Iterador antes = *this;
            ++*this;
            return antes;
        }
        bool operator==(const Iterador& outro) const { return lista_ == outro.lista_ && i_ == outro.i_; }

    private:
        // To the first entry of run t.
        void entrar(size_t t);
        const ListaBlocos* lista_ = nullptr;
        size_t i_ = 0;
        size_t trecho_ = 0;                 // the run holding entry i_
        const std::byte* passo_ = nullptr;  // the step to entry i_ + 1 when in the same run
        BlocoGravado atual_;
    };
    Iterador begin() const { return {*this, 0}; }
    Iterador end() const { return {*this, quantos_}; }

private:
    static constexpr size_t CAPACIDADE_TRECHO = 256;
    static constexpr size_t TAMANHO_PEDACO = size_t{1} << 16;
    struct Trecho {
        uint64_t primeiro = 0;  // index of its first entry in the list
        uint64_t bid = 0;       // of its first entry
        uint64_t ib = 0;
        uint32_t pedaco = 0;    // the chunk holding its steps,
        uint16_t inicio = 0;    // from this byte on
        uint16_t cb = 0;
    };
    std::vector<Trecho> trechos_;
    std::vector<std::vector<std::byte>> pedacos_;
    BlocoGravado ultimo_;
    size_t quantos_ = 0;
    bool em_ordem_ = true;
};

// The writer's NBT entry of one node.
struct NoGravado {
    uint64_t bidData = 0;
    uint64_t bidSub = 0;
    uint32_t nid = 0;
    uint32_t nidParent = 0;
    bool operator==(const NoGravado&) const = default;
};

// The file layer of one output PST: the output, the allocator and the lists
// that become the BBT and the NBT.
struct ArquivoPst {
    explicit ArquivoPst(SaidaPst saida, uint8_t cripto = CRIPTO_PERMUTACAO)
        : saida(std::move(saida)), cripto(cripto) {}

    SaidaPst saida;
    std::vector<Lacuna> lacunas;
    ListaBlocos blocos;
    std::vector<NoGravado> nos;        // appended by the callers
    uint64_t proximo_livre = PRIMEIRO_LIVRE;  // where the allocator looks next
    uint64_t fim_escrito = 0;
    uint64_t proximo_bloco = 1;   // BIDs of blocks are this × 4 (+ 2 when internal)
    uint64_t proxima_pagina = 1;  // BIDs of B-tree pages
    uint8_t cripto = CRIPTO_PERMUTACAO;  // bCryptMethod: 0 none, 1 permutation, else cyclic
};

// The allocation maps: an AMap bit per 64 bytes of its interval; the header
// holds the fill bytes of the first 128 AMaps, an FMap those of the next 496
// from its own interval on.
inline constexpr uint64_t UNIDADE_AMAP = 64;
inline constexpr uint64_t BITS_AMAP = TAMANHO_INTERVALO / UNIDADE_AMAP;  // 3968
inline constexpr uint64_t AMAPS_NO_CABECALHO = 128;
inline constexpr uint64_t AMAPS_POR_FMAP = 496;

// Which map pages interval k holds besides its AMap: a PMap every 8
// intervals, an FMap from interval 128 on every 496, an FPMap from interval
// 8192 on every 31744. FMap and FPMap are the third page of the map area.
constexpr bool tem_pmap(uint64_t k) { return k % 8 == 0; }
constexpr bool tem_fmap(uint64_t k) { return k >= AMAPS_NO_CABECALHO && (k - AMAPS_NO_CABECALHO) % AMAPS_POR_FMAP == 0; }
constexpr bool tem_fpmap(uint64_t k) { return k >= 8192 && (k - 8192) % 31744 == 0; }

// Number of map pages (AMap, PMap, FMap, FPMap) at the start of interval k: 1 to 3.
unsigned paginas_de_mapa(uint64_t intervalo);
// Start of allocation interval k.
constexpr uint64_t inicio_intervalo(uint64_t intervalo) {
    return INICIO_INTERVALOS + intervalo * TAMANHO_INTERVALO;
}

// Positioned write. Below the end only over bytes already written; past the
// end the bytes between are zero.
Resultado<void> gravar_em(ArquivoPst& arquivo, uint64_t deslocamento, Bytes dados);
// Room for `tamanho` bytes aligned to `alinhamento` (64 for blocks, 512 for
// pages), never in a map area; what is skipped is recorded as a gap.
// Fails only past DESLOCAMENTO_MAX.
ResultadoBid reservar_espaco(ArquivoPst& arquivo, uint64_t tamanho, uint64_t alinhamento);
// One block with its trailer; data blocks are encoded by the crypt method.
// Data above BLOCO_ESCRITO_MAX is refused with ForaDoFormato.
ResultadoBid gravar_bloco(ArquivoPst& arquivo, Bytes dados, bool interno);
// An XBLOCK (cLevel 1) or XXBLOCK (cLevel 2) over at most 1021 BIDs.
ResultadoBid gravar_xbloco(ArquivoPst& arquivo, uint8_t cLevel, std::span<const uint64_t> bids,
                           uint32_t lcbTotal);
// Why one data tree cannot hold a stream of these pieces (a piece above
// BLOCO_ESCRITO_MAX, too many pieces or bytes), or nothing when it can.
std::error_code conferir_dados(std::span<const std::vector<std::byte>> pedacos);
// The same for a stream in one buffer, as gravar_fluxo cuts it.
std::error_code conferir_fluxo(Bytes fluxo);
// The same for a stream of `bytes` bytes cut that way.
std::error_code conferir_tamanho_fluxo(uint64_t bytes);
// A stream given as pieces of at most BLOCO_ESCRITO_MAX bytes: one data block, or the
// data blocks and the XBLOCK/XXBLOCK over them. 0 for no pieces. A stream a
// data tree cannot hold is refused with DadosDemais before anything is written.
ResultadoBid gravar_dados(ArquivoPst& arquivo, std::span<const std::vector<std::byte>> pedacos);
// The same for a stream in one buffer, cut into BLOCO_ESCRITO_MAX pieces without copying them.
ResultadoBid gravar_fluxo(ArquivoPst& arquivo, Bytes fluxo);
// The same for data left in the source file, cut the same way as its blocks
// are read: one block's room at a time.
ResultadoBid gravar_adiados(ArquivoPst& arquivo, const DadosAdiados& adiados);
// Pieces of BLOCO_ESCRITO_MAX bytes, the last one holding the rest; none for no bytes.
Pedacos dividir_em_blocos(Bytes dados);

}  // namespace correio::pst::escrita
