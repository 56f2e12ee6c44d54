// The node database of a PST or OST: the block map and the node map, read
// from the two B-trees and, where those cannot be trusted, rebuilt by scans.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "correio/pst/ndb/cabecalho.hpp"
#include "correio/pst/ndb/tabela.hpp"
#include "correio/pst/ndb/tabela_blocos.hpp"

namespace correio::pst {

inline constexpr uint8_t PTYPE_BBT = 0x80;
inline constexpr uint8_t PTYPE_NBT = 0x81;
// Deepest level a B-tree walk reads below the root.
inline constexpr unsigned PROFUNDIDADE_MAX_ARVORE_B = 16;

// Eight bytes, as a large store's block map holds millions of them.
struct EntradaBloco {
    // Offsets from 64 TiB on, which only a damaged index names, are kept as
    // the largest the field holds: still past the end of any file.
    static constexpr uint64_t IB_MAX = (uint64_t{1} << 46) - 1;

    constexpr EntradaBloco() = default;
    constexpr EntradaBloco(uint64_t ib_, uint16_t cb_, bool pela_varredura_ = false)
        : ib(std::min(ib_, IB_MAX)), cb(cb_), pela_varredura(pela_varredura_) {}

    uint64_t ib : 46 = 0;  // file offset of the block
    uint64_t cb : 16 = 0;  // stored data size, without trailer and padding
    bool pela_varredura : 1 = false;  // found by the scans, named by no B-tree walked
    bool ambiguo : 1 = false;         // the scans also found another sound block under its BID
    bool operator==(const EntradaBloco&) const = default;
};
static_assert(sizeof(EntradaBloco) == 8);

struct EntradaNo {
    uint64_t bidData = 0;  // as on disk, bit 0 included
    uint64_t bidSub = 0;
    uint32_t nidParent = 0;
    bool pela_varredura = false;  // taken from a leaf page the scan met, named by no B-tree walked
    bool operator==(const EntradaNo&) const = default;
};

// Read health of a load.
struct Saude {
    uint64_t paginas_lidas = 0;
    uint64_t paginas_ruins = 0;
    bool varredura = false;
    uint64_t blocos_pela_varredura = 0;
    uint64_t nos_pela_varredura = 0;
    bool operator==(const Saude&) const = default;
};

// "Saude { paginas_lidas: 12, paginas_ruins: 0, varredura: false, ... }"
std::string texto_saude(const Saude& saude);

// What the indexes name but the load could not take back: evidence that
// messages may be gone, which no scan can disprove.
struct Perdas {
    // NBT pages a sound reference names that could not be read at all, or whose
    // failed CRC left entries that did not pass the plausibility checks.
    uint64_t paginas_nbt = 0;
    // Pages and blocks the indexes place past the end of the file.
    uint64_t alem_do_fim = 0;
    // BIDs the scans found as two sound blocks with different bytes, where no
    // walked B-tree said which is current: a message read through one may be
    // an older version of itself.
    uint64_t blocos_ambiguos = 0;
    bool operator==(const Perdas&) const = default;

    // Parts of the indexes that could not be taken back faithfully.
    uint64_t indices() const { return paginas_nbt + blocos_ambiguos; }
    bool alguma() const { return indices() > 0 || alem_do_fim > 0; }
};

// Fills the span with the file's bytes from the position on, zeros where the
// file has none; may be called from several threads at once.
using LerTrecho = std::function<void(uint64_t posicao, std::span<std::byte> destino)>;

struct Ndb {
    TabelaCompacta<EntradaBloco> blocos;  // key: BID with bit 0 cleared
    Bytes dados;  // borrowed view of the file; its owner must outlive the Ndb
    // When given, blocks are read through it instead of from `dados`: a read
    // call per block costs less than the first touch of the view's pages. It
    // reads the same file, so `dados` still bounds every offset.
    LerTrecho ler_trecho;
    // When given, called now and then while a scan reads its way through the
    // whole file, so the file's owner can give back the pages read so far.
    std::function<void()> ao_avancar;
    TabelaOrdenada<uint32_t, EntradaNo> nos;  // ascending NID order
    Saude saude;
    CabecalhoPst cabecalho;
    Perdas perdas;

    FormatoPst formato() const { return cabecalho.formato; }
    // The file ends before the end its header states.
    bool cortado() const { return dados.size() < cabecalho.ibFileEof; }
    uint8_t cripto() const { return cabecalho.cripto; }
    // Block map look-up by a BID as stored (bit 0 ignored).
    const EntradaBloco* bloco(uint64_t bid) const;
    const EntradaNo* no(uint32_t nid) const;
};

// One B-tree page as read: a view of its used entry bytes.
struct PaginaBt {
    Bytes entradas;
    uint8_t nivel = 0;
    uint8_t tamanho_entrada = 0;
    bool integra = true;  // its CRC matched
};

// Builds the node database over the first `comprimento` bytes of `arquivo`.
// Never fails: an unusable file gives empty maps.
Ndb carregar_ndb(Bytes arquivo, uint64_t comprimento, const CabecalhoPst& cabecalho,
                 bool forcar_varredura, std::function<void()> ao_avancar = {});

// With `aceitar_crc_ruim`, a page whose only fault is its CRC is still given,
// with `integra` false and at most as many entries as its area holds. With
// `bid_esperado` (the BID of a reference to be trusted), so is a page whose
// type bytes are wrong but whose trailer carries that BID.
std::optional<PaginaBt> ler_pagina_bt(const Ndb& ndb, uint64_t ib, uint8_t ptype, bool aceitar_crc_ruim = false,
                                      std::optional<uint64_t> bid_esperado = std::nullopt);
// Walks one tree and gathers its leaf pages in key order. A page that failed
// only its CRC, or (reached through a trusted reference whose BID its trailer
// carries) only its type bytes, counts as bad and is still read: its index
// entries lead to pages that check themselves; as a leaf it is gathered with
// `integra` false, and each of its entries must then pass the plausibility
// checks. `confiavel`: the reference comes from a sound header or page, so a
// page that cannot be read there is a loss.
void percorrer_arvore_b(Ndb& ndb, BREF ref, uint8_t ptype, std::unordered_set<uint64_t>& visitadas_paginas,
                        unsigned profundidade, bool confiavel, std::vector<PaginaBt>& folhas);
// Takes the entries of an NBT leaf page that failed its CRC: each one whose
// NID type is plausible, whose blocks are known and whose parent is a folder
// where it must be; counts the page as a loss when a used entry fails.
void adicionar_folha_nbt_suspeita(Ndb& ndb, const PaginaBt& pagina);
// The plausibility checks of an NBT entry whose page failed its CRC.
bool entrada_nbt_plausivel(const Ndb& ndb, Bytes entrada);
void adicionar_entrada_bbt(Ndb& ndb, Bytes entrada, uint8_t cbEnt, bool modo_varredura);
// A block the scans met at `ib`: taken when its BID is new and the block is
// sound. A sound block with other bytes under a BID the scans took already
// (no walked B-tree names it) makes that BID ambiguous: the first stays, and
// the doubt is counted as a loss.
void adicionar_bloco_achado(Ndb& ndb, uint64_t bid, uint64_t ib, uint16_t cb);
void adicionar_entrada_nbt(Ndb& ndb, Bytes entrada, uint8_t cbEnt, bool modo_varredura);

}  // namespace correio::pst
