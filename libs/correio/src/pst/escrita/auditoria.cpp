/*
 * Audits a PST held in memory and returns its faults as texts, an empty list when it finds none.
 * The header comes first and supplies the tree roots, the BID limits and the number of allocation
 * intervals. Both B-trees are then walked to collect their leaf entries; the BBT leaves fill the
 * table of blocks in which the data and subnode trees of the NBT leaves are looked up. Tree pages,
 * blocks and map pages mark their space in one shared bitmap, which is compared with the AMaps at
 * the end, so the order of the steps in `executar` matters. Most faults are noted and the walk
 * goes on.
 */
#include "correio/pst/escrita/auditoria.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "correio/pst/ndb/layout.hpp"
#include "correio/bin/crc.hpp"
#include "correio/bin/leitor.hpp"
#include "arquivo.hpp"
#include "paginas.hpp"
#include "correio/pst/ndb/blocos_internos.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst::escrita {

namespace {

const auto& L = layout::PAGINA_UNICODE;
const auto& H = layout::CABECALHO_UNICODE;
const auto& E = layout::ENTRADA_UNICODE;
const auto& T = layout::TRAILER_UNICODE;
// The writer makes wide files only, so their internal blocks are judged in that form.
const auto& SUBNOS = interno::SUBNOS_LARGO;
constexpr uint64_t LARGURA_BID = interno::largura_bid(FormatoPst::Unicode);
// Bytes that one bit stands for, in an AMap and in `ocupado_` alike.
constexpr uint64_t UNIDADE = UNIDADE_AMAP;
// A damaged file can make thousands of the same complaint; past this many the
// list only says that it stopped.
constexpr size_t PROBLEMAS_MAX = 200;
// The root is at depth 0. The limit bounds the recursion when damaged pages keep pointing further
// down.
constexpr unsigned PROFUNDIDADE_MAX = 16;

std::string hex(uint64_t valor) {
    std::ostringstream texto;
    texto << "0x" << std::hex << std::uppercase << valor;
    return texto.str();
}

// Where a block lies and how many data bytes it has, padding and trailer not counted.
struct Bloco {
    uint64_t ib = 0;
    uint16_t cb = 0;
};

// An object serves one run: its sets and leaf lists are not cleared, and `executar` moves the list
// of faults out.
class Auditoria {
public:
    explicit Auditoria(Bytes arquivo) : f_(arquivo) {}

    std::vector<std::string> executar() {
        // This is false only for a file shorter than the header or one of another format, where
        // the field offsets used later would not apply. A wrong magic or CRC is noted and the
        // audit continues.
        if (!cabecalho()) return std::move(problemas_);
        arvore(PTYPE_NBT, nbt_, TAMANHO_NBTENTRY, folhas_nbt_);
        arvore(PTYPE_BBT, bbt_, TAMANHO_BBTENTRY, folhas_bbt_);
        blocos();
        nos();
        mapas();
        return std::move(problemas_);
    }

private:
    void problema(std::string texto) {
        if (problemas_.size() < PROBLEMAS_MAX) problemas_.push_back(std::move(texto));
        else if (problemas_.size() == PROBLEMAS_MAX) problemas_.push_back("mais problemas omitidos");
    }

    // These four readers give 0 for a position outside the file, so a damaged offset ends in a
    // failed comparison and does not stop the audit.
    uint64_t u64(uint64_t pos) const { return f_.u64(pos).value_or(0); }
    uint32_t u32(uint64_t pos) const { return f_.u32(pos).value_or(0); }
    uint16_t u16(uint64_t pos) const { return f_.u16(pos).value_or(0); }
    uint8_t u8(uint64_t pos) const { return f_.u8(pos).value_or(0); }

    // Header: magic, version, both CRCs, the file size and the map area sizes.
    bool cabecalho() {
        if (f_.tamanho() < TAMANHO_CABECALHO) {
            problema("arquivo menor que o cabeçalho (" + std::to_string(f_.tamanho()) + " bytes)");
            return false;
        }
        if (u32(0) != layout::MAGICA) problema("dwMagic não é !BDN");
        if (u16(layout::POS_CLIENTE) != CLIENTE_PST) problema("wMagicClient não é SM");
        const uint16_t wVer = u16(layout::POS_WVER);
        if (layout::formato_da_versao(wVer) != FormatoPst::Unicode) {
            problema("wVer " + std::to_string(wVer) + " não é de um PST Unicode de páginas de 512 bytes");
            return false;
        }
        // Both CRCs start at the same offset and differ in how many bytes they cover. The slices
        // are dereferenced without a test because the file was found above to hold a whole header.
        if (u32(layout::POS_CRC_PARCIAL) != crc_pst(*f_.fatia(layout::INICIO_CRC, layout::CRC_PARCIAL_COBRE))) {
            problema("dwCRCPartial errado");
        }
        if (u32(layout::POS_CRC_COMPLETO) != crc_pst(*f_.fatia(layout::INICIO_CRC, layout::CRC_COMPLETO_COBRE))) {
            problema("dwCRCFull errado");
        }
        eof_ = u64(H.ibFileEof);
        if (eof_ != f_.tamanho()) {
            problema("ibFileEof " + hex(eof_) + " difere do tamanho do arquivo " + hex(f_.tamanho()));
        }
        // A valid size is the start of the first interval plus one or more whole intervals.
        if (eof_ < INICIO_INTERVALOS + TAMANHO_INTERVALO || (eof_ - INICIO_INTERVALOS) % TAMANHO_INTERVALO != 0) {
            problema("ibFileEof " + hex(eof_) + " não fecha um intervalo de alocação");
        }
        // Each interval has one AMap, so this counts both. The comparison keeps the unsigned
        // subtraction from wrapping.
        amaps_ = eof_ > INICIO_INTERVALOS ? (eof_ - INICIO_INTERVALOS) / TAMANHO_INTERVALO : 0;
        if (amaps_ > 0 && u64(H.ibAMapLast) != inicio_intervalo(amaps_ - 1)) problema("ibAMapLast errado");
        if (amaps_ > 0 && !f_.contem(inicio_intervalo(amaps_ - 1), TAMANHO_INTERVALO)) {
            problema("o arquivo termina antes do seu último intervalo de alocação");
            // Only whole intervals that are really present stay in the count: if the header
            // promises 5 and the file holds three and a half, 3 remain. The inner `min` keeps the
            // subtraction from wrapping in a file that ends before the first interval.
            amaps_ = std::min(amaps_, (f_.tamanho() - std::min(f_.tamanho(), INICIO_INTERVALOS)) / TAMANHO_INTERVALO);
        }
        bidNextP_ = u64(H.bidNextP);
        bidNextB_ = u64(H.bidNextB);
        // A BREF is stored as the BID followed by the file offset, one field width apart.
        nbt_ = {u64(H.BREFNBT), u64(H.BREFNBT + H.largura)};
        bbt_ = {u64(H.BREFBBT), u64(H.BREFBBT + H.largura)};
        // Sized after `amaps_` has been cut to what the file holds, so a false size in the header
        // cannot inflate it.
        ocupado_.assign(amaps_ * BITS_AMAP / 8, 0);
        return true;
    }

    // Marks [ib, ib + tamanho) as used; what lies outside the intervals or is
    // already used is a fault of its own.
    void ocupar(uint64_t ib, uint64_t tamanho, const std::string& o_que) {
        // The lower bound is tested first because the subtraction after it is unsigned.
        if (ib < INICIO_INTERVALOS || ib % UNIDADE != 0 || !bin::cabe(amaps_ * TAMANHO_INTERVALO, ib - INICIO_INTERVALOS, tamanho)) {
            problema(o_que + " em " + hex(ib) + " fora das áreas de alocação");
            return;
        }
        for (uint64_t u = (ib - INICIO_INTERVALOS) / UNIDADE; u < (ib - INICIO_INTERVALOS + tamanho) / UNIDADE; ++u) {
            // The highest bit comes first, as in an AMap: unit 0 is 0x80 of byte 0, unit 10 is
            // 0x20 of byte 1.
            const auto bit = static_cast<uint8_t>(0x80 >> (u % 8));
            // One complaint per structure is enough. Units marked before the clash stay marked and
            // the rest of the range is left as it was.
            if (ocupado_[u / 8] & bit) {
                problema(o_que + " em " + hex(ib) + " sobrepõe outra estrutura");
                return;
            }
            ocupado_[u / 8] |= bit;
        }
    }

    // A page's trailer: type, CRC, and for B-tree pages signature and BID.
    bool pagina_confere(uint64_t ib, uint8_t ptype, uint64_t bid, uint16_t wSig, const std::string& o_que) {
        if (!f_.contem(ib, TAMANHO_PAGINA)) {
            problema(o_que + " em " + hex(ib) + " fora do arquivo");
            return false;
        }
        // Only a wrong type or CRC makes the result false, and the caller then leaves the entries
        // unread. A wrong signature or BID is noted, but the page is still used.
        bool certo = true;
        // The type is stored in two adjacent bytes and both must match; the message shows just the
        // first.
        if (u8(ib + L.pos_ptype) != ptype || u8(ib + L.pos_ptype + 1) != ptype) {
            problema(o_que + " em " + hex(ib) + ": ptype " + hex(u8(ib + L.pos_ptype)) + " em vez de " + hex(ptype));
            certo = false;
        }
        if (u32(ib + L.pos_crc) != crc_pst(*f_.fatia(ib, L.crc_cobre))) {
            problema(o_que + " em " + hex(ib) + ": CRC errado");
            certo = false;
        }
        if (u16(ib + L.pos_ptype + 2) != wSig) problema(o_que + " em " + hex(ib) + ": wSig errado");
        if (u64(ib + L.pos_bid) != bid) {
            problema(o_que + " em " + hex(ib) + ": BID " + hex(u64(ib + L.pos_bid)) + " em vez de " + hex(bid));
        }
        return certo;
    }

    // A leaf entry is kept as key and position; its other fields are read from the file when
    // `blocos` or `nos` needs them.
    struct Folha {
        uint64_t chave;
        uint64_t pos;  // file offset of the entry
    };

    // Walks one tree depth first, checking each page and appending the leaf entries to `folhas` in
    // the order met.
    void arvore(uint8_t ptype, BREF raiz, uint8_t cbFolha, std::vector<Folha>& folhas) {
        const std::string nome = ptype == PTYPE_NBT ? "NBT" : "BBT";
        // Last leaf key of the whole tree, not of one page: a leaf that begins with the key on
        // which the previous leaf ended is reported too.
        std::optional<uint64_t> ultima;
        // A `std::function`, because the lambda has to call itself by name.
        std::function<void(BREF, int, unsigned, std::optional<uint64_t>)> pagina =
            [&](BREF bref, int nivel_esperado, unsigned profundidade, std::optional<uint64_t> chave) {
                const std::string o_que = "página " + nome + " " + hex(bref.bid);
                // `visitadas_` is shared by both trees and holds file offsets, so a page reached
                // again, by a cycle or from the other tree, is not walked twice.
                if (profundidade > PROFUNDIDADE_MAX || !visitadas_.insert(bref.ib).second) {
                    problema(o_que + " repetida ou funda demais");
                    return;
                }
                if (!pagina_confere(bref.ib, ptype, bref.bid, assinatura_bloco(bref.ib, bref.bid), o_que)) return;
                // Reached only when type and CRC hold. The space of a rejected page stays unmarked
                // and can show up again as a difference in its AMap.
                ocupar(bref.ib, TAMANHO_PAGINA, o_que);
                if (!bids_pagina_.insert(bref.bid).second) problema(o_que + ": BID de página repetido");
                if (bref.bid >= bidNextP_) problema(o_que + ": BID não está abaixo de bidNextP " + hex(bidNextP_));
                const uint8_t cEnt = u8(bref.ib + L.pos_cEnt);
                const uint8_t cEntMax = u8(bref.ib + L.pos_cEnt + 1);
                const uint8_t cbEnt = u8(bref.ib + L.pos_cbEnt);
                const uint8_t cLevel = u8(bref.ib + L.pos_cLevel);
                if (nivel_esperado >= 0 && cLevel != nivel_esperado) problema(o_que + ": cLevel inesperado");
                // The trees differ only in their leaf entries; above the leaves both use the same
                // BTENTRY.
                const uint8_t esperado = cLevel == 0 ? cbFolha : TAMANHO_BTENTRY;
                // This test must come before the loop: it keeps `cEnt` entries of `cbEnt` bytes
                // within the entry area of the page.
                if (cbEnt != esperado || cEntMax != L.area_entradas / esperado || cEnt > cEntMax) {
                    problema(o_que + ": cbEnt, cEntMax ou cEnt errados");
                    return;
                }
                if (cEnt == 0 && profundidade > 0) problema(o_que + ": página vazia abaixo da raiz");
                for (uint8_t i = 0; i < cEnt; ++i) {
                    const uint64_t pos = bref.ib + uint64_t{i} * cbEnt;
                    const uint64_t k = u64(pos);
                    // The parent's entry repeats the first key of the page it points to. The root
                    // has no parent, so `chave` is empty there.
                    if (i == 0 && chave && *chave != k) problema(o_que + ": btkey do pai difere da primeira chave");
                    if (cLevel > 0) {
                        pagina({u64(pos + E.largura), u64(pos + E.bt_filho)}, cLevel - 1, profundidade + 1, k);
                        continue;
                    }
                    if (ultima && k <= *ultima) problema(nome + ": chave " + hex(k) + " fora de ordem ou repetida");
                    ultima = k;
                    folhas.push_back({k, pos});
                }
            };
        // With -1 the root's level is taken as found; from there on each child must be exactly one
        // level lower.
        pagina(raiz, -1, 0, std::nullopt);
    }

    // Every BBT entry: its trailer, its place in the file.
    void blocos() {
        for (const Folha& folha : folhas_bbt_) {
            const uint64_t bid = folha.chave;
            const uint64_t ib = u64(folha.pos + E.bbt_ib);
            const uint16_t cb = u16(folha.pos + E.bbt_cb);
            const std::string o_que = "bloco " + hex(bid);
            if (bid >= bidNextB_) problema(o_que + ": BID não está abaixo de bidNextB " + hex(bidNextB_));
            if (cb > BLOCO_ESCRITO_MAX) problema(o_que + ": cb " + std::to_string(cb) + " acima do máximo");
            // The whole space of the block: data, padding and trailer. A `cb` of 100 with a
            // 16-byte trailer fills 128 bytes, and the trailer starts at byte 112.
            const uint64_t tamanho = tamanho_bloco(FormatoPst::Unicode, cb);
            ocupar(ib, tamanho, o_que);
            // The lowest BID bit is ignored, here and in `bloco`, so 0x25 and 0x24 name the same
            // block. The entry is made before the bounds test, so that a block past the end is not
            // also reported as missing by whoever cites it.
            blocos_[bid & ~uint64_t{1}] = {ib, cb};
            if (!bin::cabe(f_.tamanho(), ib, tamanho)) {
                problema(o_que + " passa do fim do arquivo");
                continue;
            }
            const uint64_t t = ib + tamanho - T.tamanho;
            if (u16(t) != cb) problema(o_que + ": cb do trailer " + std::to_string(u16(t)) + " em vez de " + std::to_string(cb));
            if (u16(t + 2) != assinatura_bloco(ib, bid)) problema(o_que + ": wSig errado");
            // The CRC covers the `cb` data bytes and leaves out the padding.
            if (u32(t + T.pos_crc) != crc_pst(*f_.fatia(ib, cb))) problema(o_que + ": CRC errado");
            if (u64(t + T.pos_bid) != bid) problema(o_que + ": BID do trailer " + hex(u64(t + T.pos_bid)));
        }
    }

    // Looks a BID up in the table that `blocos` filled and reports a missing one in the name of
    // `quem`. The pointer stays valid because the table no longer grows once lookups begin.
    const Bloco* bloco(uint64_t bid, const std::string& quem) {
        auto it = blocos_.find(bid & ~uint64_t{1});
        if (it == blocos_.end()) {
            problema(quem + " cita o BID " + hex(bid) + ", que não existe");
            return nullptr;
        }
        return &it->second;
    }

    // Bytes of an internal block, which is never encoded.
    std::optional<Bytes> interno(uint64_t bid, const std::string& quem) {
        const Bloco* b = bloco(bid, quem);
        if (!b) return std::nullopt;
        // An internal block may be cited once. Refusing the second visit also ends any cycle among
        // data or subnode trees.
        if (!internos_.insert(bid).second) {
            problema("bloco interno " + hex(bid) + " citado mais de uma vez");
            return std::nullopt;
        }
        // Empty for a block that passes the end of the file, which `blocos` has already reported.
        return f_.fatia(b->ib, b->cb);
    }

    // Size of the data tree at `bid`, checking every XBLOCK and XXBLOCK.
    uint64_t dados(uint64_t bid, const std::string& quem, unsigned nivel_max) {
        // An external block is itself the data, so its `cb` is the size. It may be cited by
        // several trees; a missing one counts as 0.
        if (!bid_interno(bid)) {
            const Bloco* b = bloco(bid, quem);
            return b ? b->cb : 0;
        }
        auto bytes = interno(bid, quem);
        if (!bytes) return 0;
        bin::Leitor x(*bytes);
        const std::string o_que = "XBLOCK " + hex(bid);
        const uint8_t cLevel = x.u8(interno::POS_CLEVEL).value_or(0);
        const uint16_t cEnt = x.u16(interno::POS_CENT).value_or(0);
        // A level that could not be read becomes 0 and is refused here as too low. The length test
        // covers all the child BIDs, which is why the reads in the loop are dereferenced directly.
        if (x.u8(interno::POS_BTYPE) != interno::BTYPE_XBLOCK || cLevel < interno::NIVEL_XBLOCK ||
            cLevel > nivel_max || !x.contem(interno::CABECALHO_XBLOCK, uint64_t{cEnt} * LARGURA_BID)) {
            problema(o_que + ": cabeçalho de árvore de dados inválido");
            return 0;
        }
        uint64_t total = 0;
        for (uint16_t i = 0; i < cEnt; ++i) {
            const uint64_t filho = *x.u64(interno::CABECALHO_XBLOCK + uint64_t{i} * LARGURA_BID);
            if (cLevel == interno::NIVEL_XBLOCK && bid_interno(filho)) {
                problema(o_que + ": aponta para bloco interno " + hex(filho));
            }
            // A child may be at most one level below its parent, which bounds the depth. Under an
            // XBLOCK the limit leaves room for external blocks only, so an internal child adds 0
            // to the total.
            total += dados(filho, o_que, cLevel - 1u);
        }
        const uint32_t lcbTotal = *x.u32(interno::POS_LCBTOTAL);
        // The sum is kept in 64 bits and compared with the stored 32-bit field: children of 8176
        // and 1000 bytes require 9176.
        if (total != lcbTotal) problema(o_que + ": lcbTotal " + std::to_string(lcbTotal) + " em vez de " + std::to_string(total));
        return total;
    }

    // Checks one subnode tree and, through its entries, the data and nested subnodes of each
    // subnode. `primeiro` is the NID by which a SIENTRY names this block; it is empty at the top
    // of a tree.
    void subnos(uint64_t bid, const std::string& quem, unsigned nivel_max, std::optional<uint32_t> primeiro) {
        if (!bid_interno(bid)) {
            problema(quem + ": bidSub " + hex(bid) + " não é bloco interno");
            return;
        }
        auto bytes = interno(bid, quem);
        if (!bytes) return;
        bin::Leitor s(*bytes);
        // An unreadable level becomes 0xFF, not 0, because 0 is the level of an SLBLOCK and would
        // pass.
        const uint8_t cLevel = s.u8(interno::POS_CLEVEL).value_or(0xFF);
        const bool sl = cLevel == interno::NIVEL_SLBLOCK;
        const std::string o_que = (sl ? "SLBLOCK " : "SIBLOCK ") + hex(bid);
        const uint16_t cEnt = s.u16(interno::POS_CENT).value_or(0);
        const uint64_t tamanho = sl ? SUBNOS.slentry : SUBNOS.sientry;
        // Unlike an XBLOCK, a subnode block without entries is refused.
        if (s.u8(interno::POS_BTYPE) != interno::BTYPE_SUBNOS || cLevel > nivel_max || cEnt == 0 ||
            !s.contem(SUBNOS.cabecalho, cEnt * tamanho)) {
            problema(o_que + ": cabeçalho de árvore de subnós inválido");
            return;
        }
        std::optional<uint32_t> ultimo;
        for (uint16_t i = 0; i < cEnt; ++i) {
            const uint64_t pos = SUBNOS.cabecalho + i * tamanho;
            // Only the low half is the NID; other writers leave the high half dirty.
            const uint32_t nid = *s.u32(pos);
            if (i == 0 && primeiro && nid != *primeiro) problema(o_que + ": nid do SIENTRY difere da primeira entrada");
            if (ultimo && nid <= *ultimo) problema(o_que + ": NIDs fora de ordem ou repetidos");
            ultimo = nid;
            const uint64_t bid_filho = *s.u64(pos + SUBNOS.largura);
            if (!sl) {
                // Below a SIBLOCK only an SLBLOCK is accepted, and it must begin with the NID of
                // this entry.
                subnos(bid_filho, o_que, interno::NIVEL_SLBLOCK, nid);
                continue;
            }
            const std::string entrada = o_que + " subnó " + hex(nid);
            // A node may go without data; a subnode may not: other readers
            // fail on the SLENTRY.
            if (bid_filho) dados(bid_filho, entrada, interno::NIVEL_XXBLOCK);
            else problema(entrada + ": sem bloco de dados (BID 0)");
            // The third field is the BID of the subnode's own subnode tree, 0 when it has none.
            if (const uint64_t sub = *s.u64(pos + 2 * SUBNOS.largura)) {
                // A nested tree starts again at the full level limit; the descent still ends,
                // because `interno` refuses a block already cited.
                subnos(sub, entrada, interno::NIVEL_SIBLOCK, std::nullopt);
            }
        }
    }

    // Follows each node of the NBT to its data and its subnodes; a BID of 0 means the node has
    // none. `blocos` must have run before, or every citation would look broken.
    void nos() {
        for (const Folha& folha : folhas_nbt_) {
            const std::string o_que = "nó " + hex(folha.chave);
            // The key takes 8 bytes, little-endian, with the NID in the low 4, so the upper half
            // starts at offset 4.
            if (u32(folha.pos + 4) != 0) problema(o_que + ": metade alta do NID não é zero");
            if (const uint64_t d = u64(folha.pos + E.nbt_bidData)) dados(d, o_que, interno::NIVEL_XXBLOCK);
            if (const uint64_t sub = u64(folha.pos + E.nbt_bidSub)) {
                subnos(sub, o_que, interno::NIVEL_SIBLOCK, std::nullopt);
            }
        }
    }

    // The map pages against what the blocks and B-tree pages use: AMaps,
    // their free counts and fill bytes, PMaps, FPMaps, FMaps and the DList.
    void mapas() {
        // The AMaps count the map pages themselves as used, so these are marked before the
        // comparison.
        ocupar_paginas_de_mapa();
        const Preenchimento amaps = conferir_amaps();
        conferir_rgbfm(amaps.preenchimentos);
        conferir_pmaps_e_fpmaps();
        conferir_fmaps(amaps.preenchimentos);
        if (amaps.livre != u64(H.cbAMapFree)) {
            problema("cbAMapFree " + std::to_string(u64(H.cbAMapFree)) + " em vez de " + std::to_string(amaps.livre));
        }
        conferir_dlist();
    }

    void ocupar_paginas_de_mapa() {
        for (uint64_t m = 0; m < amaps_; ++m) {
            const uint64_t o = inicio_intervalo(m);
            for (unsigned p = 0; p < paginas_de_mapa(m); ++p) ocupar(o + p * TAMANHO_PAGINA, TAMANHO_PAGINA, "página de mapa");
        }
    }

    struct Preenchimento {
        uint64_t livre = 0;                   // bytes free in all AMaps
        std::vector<uint8_t> preenchimentos;  // longest free run of each AMap, capped at 255
    };

    // Each AMap's bits against what is used, with its free bytes and fill byte.
    Preenchimento conferir_amaps() {
        Preenchimento total;
        for (uint64_t m = 0; m < amaps_; ++m) {
            const uint64_t o = inicio_intervalo(m);
            // A map page carries its own file offset as BID and a signature of 0. The result is
            // ignored, so the bits are compared even after a bad trailer.
            pagina_confere(o, PTYPE_AMAP, o, 0, "AMap");
            const Bytes amap = f_.fatia(o, BITS_AMAP / 8).value_or(Bytes{});
            if (amap.size() != BITS_AMAP / 8) continue;
            uint64_t diferentes = 0;
            uint64_t livres = 0, corrida = 0, maior = 0;
            for (uint64_t i = 0; i < BITS_AMAP / 8; ++i) {
                const auto byte = static_cast<uint8_t>(amap[i]);
                // The XOR leaves a 1 where the two maps disagree: 0xF0 against 0xC0 gives 0x30,
                // two units.
                diferentes += static_cast<unsigned>(std::popcount(static_cast<uint8_t>(byte ^ ocupado_[m * BITS_AMAP / 8 + i])));
                for (int bit = 7; bit >= 0; --bit) {
                    const bool usado = (byte >> bit) & 1;
                    livres += !usado;
                    // The run carries over from byte to byte: 0xF0 followed by 0x0F has a free run
                    // of 8 units.
                    corrida = usado ? 0 : corrida + 1;
                    maior = std::max(maior, corrida);
                }
            }
            if (diferentes > 0) {
                problema("AMap em " + hex(o) + ": " + std::to_string(diferentes) + " bits diferem do que está ocupado");
            }
            total.livre += livres * UNIDADE;
            total.preenchimentos.push_back(static_cast<uint8_t>(std::min<uint64_t>(maior, 255)));
        }
        return total;
    }

    // The header's fill bytes of the first 128 AMaps; 0xFF past the last one.
    void conferir_rgbfm(std::span<const uint8_t> preenchimentos) {
        for (uint64_t m = 0; m < std::min<uint64_t>(preenchimentos.size(), AMAPS_NO_CABECALHO); ++m) {
            if (u8(H.rgbFM + m) != preenchimentos[m]) problema("rgbFM errado para o AMap " + std::to_string(m));
        }
        // Starts at the first slot without an AMap and does nothing when the AMaps fill the table.
        // One complaint stands for all the wrong slots.
        for (uint64_t m = amaps_; m < AMAPS_NO_CABECALHO; ++m) {
            if (u8(H.rgbFM + m) != 0xFF) {
                problema("rgbFM não é 0xFF depois do último AMap");
                break;
            }
        }
    }

    void conferir_pmaps_e_fpmaps() {
        for (uint64_t m = 0; m < amaps_; ++m) {
            const uint64_t o = inicio_intervalo(m);
            // For PMaps and FPMaps only the trailer is checked, not the contents.
            if (tem_pmap(m)) pagina_confere(o + TAMANHO_PAGINA, PTYPE_PMAP, o + TAMANHO_PAGINA, 0, "PMap");
            if (tem_fpmap(m)) {
                pagina_confere(o + 2 * TAMANHO_PAGINA, PTYPE_FPMAP, o + 2 * TAMANHO_PAGINA, 0, "FPMap");
            }
        }
    }

    // Each FMap holds the fill bytes of the AMaps from its own interval on.
    void conferir_fmaps(std::span<const uint8_t> preenchimentos) {
        // The header holds the fill bytes of the first 128 AMaps, so the FMaps begin after them.
        // With 496 AMaps to an FMap, the first one covers 128 to 623.
        for (uint64_t m = AMAPS_NO_CABECALHO; m < amaps_; m += AMAPS_POR_FMAP) {
            const uint64_t ib = inicio_intervalo(m) + 2 * TAMANHO_PAGINA;
            if (!pagina_confere(ib, PTYPE_FMAP, ib, 0, "FMap")) continue;
            for (uint64_t j = 0; j < AMAPS_POR_FMAP && m + j < preenchimentos.size(); ++j) {
                if (u8(ib + j) != preenchimentos[m + j]) {
                    problema("FMap em " + hex(ib) + " errado para o AMap " + std::to_string(m + j));
                    // One wrong byte is reported per FMap; the next FMap is still checked.
                    break;
                }
            }
        }
    }

    void conferir_dlist() {
        // The expected BID is read from the page itself, so the BID comparison in `pagina_confere`
        // holds by itself and type, CRC and signature are what it tests.
        const uint64_t bid_dlist = u64(POSICAO_DLIST + L.pos_bid);
        pagina_confere(POSICAO_DLIST, PTYPE_DLIST, bid_dlist, assinatura_bloco(POSICAO_DLIST, bid_dlist), "DList");
        // The BID is judged here instead, against the limit and the page BIDs gathered from both
        // trees, which must therefore have been walked already.
        if (bid_dlist >= bidNextP_ || bids_pagina_.count(bid_dlist)) problema("BID da DList repetido ou não abaixo de bidNextP");
    }

    bin::Leitor f_;
    std::vector<std::string> problemas_;
    uint64_t eof_ = 0;
    // Number of allocation intervals, cut to those the file really holds.
    uint64_t amaps_ = 0;
    uint64_t bidNextP_ = 0;
    uint64_t bidNextB_ = 0;
    BREF nbt_;
    BREF bbt_;
    std::vector<uint8_t> ocupado_;  // one bit per 64 bytes from the first AMap, laid out as the AMaps
    std::unordered_set<uint64_t> visitadas_;
    std::unordered_set<uint64_t> bids_pagina_;
    // BIDs of the XBLOCKs, XXBLOCKs, SLBLOCKs and SIBLOCKs already cited, shared by all nodes.
    std::unordered_set<uint64_t> internos_;
    // Keyed by the BID with its lowest bit cleared.
    std::unordered_map<uint64_t, Bloco> blocos_;
    std::vector<Folha> folhas_nbt_;
    std::vector<Folha> folhas_bbt_;
};

}  // namespace

std::vector<std::string> auditar_pst(std::span<const std::byte> arquivo) { return Auditoria(arquivo).executar(); }

}  // namespace correio::pst::escrita
