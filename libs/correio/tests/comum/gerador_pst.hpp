// Test-only maker of small PST/OST files: data and internal blocks with right
// trailers and CRCs, node and block B-trees, and a header with right CRCs.
// Tests damage the bytes it gives back to show one fault at a time.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "correio/bin/escritor.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/cabecalho.hpp"

namespace correio::pst::teste {

using Vetor = std::vector<std::byte>;

// Copies the text's bytes as they are, with no terminator.
inline Vetor bytes_de(std::string_view texto) {
    Vetor v(texto.size());
    if (!texto.empty()) std::memcpy(v.data(), texto.data(), texto.size());
    return v;
}

// What `GeradorPst::gerar` made, with the places tests need to damage it.
struct PstGerado {
    Vetor bytes;
    // Offsets of the root pages in `bytes`, as also written in the header.
    uint64_t raiz_nbt = 0;
    uint64_t raiz_bbt = 0;
    std::map<uint64_t, uint64_t> ib_por_bid;  // where each block starts
    std::vector<uint64_t> paginas_nbt;        // leaf pages first, then index pages
    std::vector<uint64_t> paginas_bbt;

    // A view into `bytes`: it stops being valid if a test makes the vector grow.
    std::span<const std::byte> vista() const { return bytes; }
};

// A leaf entry of a subnode block: the subnode, its data block and the block of its own subnodes.
struct EntradaSl {
    uint32_t nid;
    uint64_t bidData;
    uint64_t bidSub;
};

// An entry of the level above, which leads to a child subnode block.
struct EntradaSi {
    uint32_t nid;  // first NID of the child block
    uint64_t bid;
};

// Blocks and nodes are gathered in memory, and `gerar` lays them out. Blocks are added first,
// since each call gives the BID that parent blocks and nodes then name. BIDs passed in are not
// checked against the blocks made, so a test can point a node or a tree at nothing.
class GeradorPst {
public:
    explicit GeradorPst(FormatoPst formato = FormatoPst::Unicode, uint8_t cripto = CRIPTO_NENHUMA)
        : formato_(formato), cripto_(cripto) {}

    // Changes just the client mark in the header; the page and block layout depends on the format.
    bool ost = false;

    FormatoPst formato() const { return formato_; }
    bool largo() const { return formato_ != FormatoPst::Ansi; }

    // A data block holding `dados` (encoded by the crypt method as stored);
    // gives its BID.
    uint64_t bloco(const Vetor& dados) {
        // The BID is drawn before encoding because the cyclic cipher uses it as its key.
        const uint64_t bid = proximo_bid(false);
        Vetor guardado = dados;
        codificar(guardado, bid);
        blocos_.push_back({bid, std::move(guardado), 0});
        tamanho_dados_[bid] = dados.size();
        return bid;
    }

    // A compressed data block of a 4 KiB-page file: a zlib stream of `dados`,
    // with `cb_inflado` stated in the trailer (the real size unless told).
    uint64_t bloco_comprimido(const Vetor& dados, int cb_inflado = -1, bool deflate_cru = false) {
        // Compression comes before encoding, so a reader has to decode first and inflate
        // afterwards. A `cb_inflado` of 0 is written as given; a negative one means the real size.
        const uint64_t bid = proximo_bid(false);
        Vetor guardado = comprimir(dados, deflate_cru);
        codificar(guardado, bid);
        blocos_.push_back({bid, std::move(guardado),
                           static_cast<uint16_t>(cb_inflado < 0 ? dados.size() : static_cast<size_t>(cb_inflado))});
        // The size before compression is kept, so totals in the blocks above count inflated bytes
        // whatever the trailer claims.
        tamanho_dados_[bid] = dados.size();
        return bid;
    }

    // An internal block with raw contents, for malformed trees.
    uint64_t bloco_interno(const Vetor& dados) {
        // Contents are stored without encoding, whatever the crypt method. No data size is noted,
        // so a parent counts this block as 0 unless `xblock` made it.
        const uint64_t bid = proximo_bid(true);
        blocos_.push_back({bid, dados, 0});
        return bid;
    }

    // An XBLOCK (nivel 1) or XXBLOCK (nivel 2) listing `filhos`; `cEnt` may
    // claim more entries than are written. lcbTotal is the data below it, as
    // far as this generator made it.
    uint64_t xblock(const std::vector<uint64_t>& filhos, uint8_t nivel = 1, int cEnt = -1) {
        // Two children of 100 and 50 bytes give 150. A child this generator did not make adds
        // nothing.
        uint64_t total = 0;
        for (uint64_t f : filhos) {
            if (const auto achado = tamanho_dados_.find(f); achado != tamanho_dados_.end()) total += achado->second;
        }
        Vetor d;
        d.push_back(std::byte{1});
        d.push_back(std::byte{nivel});
        bin::acrescentar<uint16_t>(d, static_cast<uint16_t>(cEnt < 0 ? filhos.size() : static_cast<size_t>(cEnt)));
        bin::acrescentar<uint32_t>(d, static_cast<uint32_t>(total));
        for (uint64_t f : filhos) acrescentar_bid(d, f);
        const uint64_t bid = bloco_interno(d);
        // Noted so that a level 2 block can add up its level 1 children in the same way.
        tamanho_dados_[bid] = total;
        return bid;
    }

    // The NID is widened to the size of a BID, so an entry takes 24 bytes, or 12 in ANSI files.
    uint64_t slblock(const std::vector<EntradaSl>& entradas) {
        Vetor d = cabecalho_subnos(0, entradas.size());
        for (const auto& e : entradas) {
            acrescentar_bid(d, e.nid);
            acrescentar_bid(d, e.bidData);
            acrescentar_bid(d, e.bidSub);
        }
        return bloco_interno(d);
    }

    // Same header with level 1 and entries of two fields: 16 bytes, or 8 in ANSI files.
    uint64_t siblock(const std::vector<EntradaSi>& entradas) {
        Vetor d = cabecalho_subnos(1, entradas.size());
        for (const auto& e : entradas) {
            acrescentar_bid(d, e.nid);
            acrescentar_bid(d, e.bid);
        }
        return bloco_interno(d);
    }

    // The BID the next block will get, for trees that must point at themselves.
    uint64_t bid_previsto(bool interno) const { return (proximo_ + 4) | (interno ? 2 : 0); }

    // Nodes may be added in any order and with repeated NIDs; sorting waits until `gerar`.
    void no(uint32_t nid, uint64_t bidData, uint64_t bidSub = 0, uint32_t nidParent = 0) {
        nos_.push_back({nid, bidData, bidSub, nidParent});
    }

    // A node whose data is one new data block; gives the block's BID.
    uint64_t no_com_dados(uint32_t nid, const Vetor& dados, uint32_t nidParent = 0, uint64_t bidSub = 0) {
        const uint64_t bid = bloco(dados);
        no(nid, bid, bidSub, nidParent);
        return bid;
    }

    // Lays out blocks, then the two trees, then the header, because each part needs offsets from
    // the one before. It changes nothing in the generator, so a test may add more and call it
    // again.
    PstGerado gerar() const {
        PstGerado g;
        // Blocks start at 0x4400; the space below holds the header and is otherwise zeros.
        g.bytes.assign(0x4400, std::byte{0});
        for (const auto& b : blocos_) {
            const uint64_t ib = g.bytes.size();
            // Stored sizes are 16-bit fields in the trailer and in the tree, so a block's stored
            // bytes must not exceed 65535.
            const uint16_t cb = static_cast<uint16_t>(b.dados.size());
            const uint64_t tamanho = tamanho_bloco(formato_, cb);
            g.bytes.resize(ib + tamanho, std::byte{0});
            std::copy(b.dados.begin(), b.dados.end(), g.bytes.begin() + static_cast<std::ptrdiff_t>(ib));
            // The CRC covers the stored contents alone, not the zeros that pad the block.
            escrever_trailer_bloco(g.bytes, ib, tamanho, cb, b.bid, crc_pst(b.dados), b.cb_inflado);
            g.ib_por_bid[b.bid] = ib;
        }
        // Pages start on a 512-byte boundary after the last block.
        alinhar(g.bytes, 512);

        std::vector<Vetor> bbt;
        // No sort is needed: BIDs only grow as blocks are added, so the entries already have
        // ascending keys.
        for (const auto& b : blocos_) {
            Vetor e;
            acrescentar_bid(e, b.bid);
            acrescentar_bid(e, g.ib_por_bid.at(b.bid));
            bin::acrescentar<uint16_t>(e, static_cast<uint16_t>(b.dados.size()));
            bin::acrescentar<uint16_t>(e, 2);  // cRef
            // Padding brings the entry to 24 bytes; an ANSI entry has 12 without it.
            if (largo()) bin::acrescentar<uint32_t>(e, 0);
            bbt.push_back({std::move(e)});
        }
        std::vector<Vetor> nbt;
        auto nos = nos_;
        // Tree keys must ascend. A stable sort keeps nodes with the same NID in the order they
        // were added, and the copy leaves `nos_` alone.
        std::stable_sort(nos.begin(), nos.end(), [](const No& a, const No& b) { return a.nid < b.nid; });
        for (const auto& n : nos) {
            Vetor e;
            acrescentar_bid(e, n.nid);
            acrescentar_bid(e, n.bidData);
            acrescentar_bid(e, n.bidSub);
            bin::acrescentar<uint32_t>(e, n.nidParent);
            // Three 8-byte fields, the parent and this padding make 32 bytes; in ANSI files the
            // entry is 16.
            if (largo()) bin::acrescentar<uint32_t>(e, 0);
            nbt.push_back(std::move(e));
        }
        g.raiz_bbt = escrever_arvore(g.bytes, bbt, 0x80, g.paginas_bbt);
        g.raiz_nbt = escrever_arvore(g.bytes, nbt, 0x81, g.paginas_nbt);
        escrever_cabecalho(g);
        return g;
    }

    // Rewrites the header CRCs after a test changed a header field.
    static void refazer_crc_cabecalho(Vetor& bytes, FormatoPst formato) {
        // Both CRCs start at offset 8, past the magic and the first CRC field. The longer one
        // covers 516 bytes and so ends at 524, right where it is stored.
        auto crc = [&](size_t n) { return crc_pst(std::span<const std::byte>(bytes).subspan(8, n)); };
        escrever<uint32_t>(bytes, 4, crc(471));
        if (formato != FormatoPst::Ansi) escrever<uint32_t>(bytes, 524, crc(516));
    }

    // Rewrites the CRC of the page at `ib` after a test changed its bytes.
    static void refazer_crc_pagina(Vetor& bytes, FormatoPst formato, uint64_t ib) {
        // Coverage stops where the page trailer begins, so a changed entry or count needs this
        // call but a changed trailer does not.
        const auto l = layout_pagina(formato);
        escrever<uint32_t>(bytes, ib + l.pos_crc,
                           crc_pst(std::span<const std::byte>(bytes).subspan(ib, l.crc_cobre)));
    }

    // Writes in place, low byte first on any machine: 0x1234 as 16 bits becomes 34 12. The vector
    // does not grow, so `pos` plus the size of T must lie inside it.
    template <typename T>
    static void escrever(Vetor& bytes, uint64_t pos, T valor) {
        for (size_t i = 0; i < sizeof(T); ++i) {
            bytes[pos + i] = static_cast<std::byte>((static_cast<uint64_t>(valor) >> (8 * i)) & 0xFF);
        }
    }

private:
    // `dados` holds the bytes as stored, after compression and encoding; `cb_inflado` is 0 for
    // blocks that are not compressed.
    struct BlocoGerado {
        uint64_t bid;
        Vetor dados;
        uint16_t cb_inflado;
    };
    struct No {
        uint32_t nid;
        uint64_t bidData;
        uint64_t bidSub;
        uint32_t nidParent;
    };
    // Offsets from the start of a page. `area` is the room for entries, and `tam_indice` the size
    // of an index entry, which is three BID-wide fields.
    struct LayoutPagina {
        uint64_t tamanho, area, pos_cEnt, pos_trailer, pos_crc, pos_bid, crc_cobre;
        uint8_t tam_indice;
    };

    // ANSI pages put the BID before the CRC (504, 508), while the other formats put the CRC first.
    static LayoutPagina layout_pagina(FormatoPst f) {
        switch (f) {
            case FormatoPst::Ansi: return {512, 496, 496, 500, 508, 504, 500, 12};
            case FormatoPst::Unicode4k: return {4096, 4056, 4056, 4072, 4076, 4080, 4072, 24};
            default: return {512, 488, 488, 496, 500, 504, 496, 24};
        }
    }

    // Steps of 4 leave the two low bits free, and bit 1 marks an internal block. From 0x100 the
    // first data block gets 0x104, and an internal one after it 0x10A.
    uint64_t proximo_bid(bool interno) {
        proximo_ += 4;
        return proximo_ | (interno ? 2 : 0);
    }

    // BIDs, offsets and widened NIDs go through here, so the format's field width is decided in
    // one place.
    void acrescentar_bid(Vetor& d, uint64_t valor) const {
        if (largo()) bin::acrescentar<uint64_t>(d, valor);
        else bin::acrescentar<uint32_t>(d, static_cast<uint32_t>(valor));
    }

    // Type 2, the level and the entry count; the padding makes the header 8 bytes, and ANSI files
    // go without it.
    Vetor cabecalho_subnos(uint8_t nivel, size_t n) const {
        Vetor d{std::byte{2}, std::byte{nivel}};
        bin::acrescentar<uint16_t>(d, static_cast<uint16_t>(n));
        if (largo()) bin::acrescentar<uint32_t>(d, 0);
        return d;
    }

    void codificar(Vetor& d, uint64_t bid) const {
        if (cripto_ == CRIPTO_PERMUTACAO) {
            // Encoding is the inverse of the decoding permutation.
            std::array<std::byte, 256> dec;
            // Decoding the identity table gives the whole decoding table, which is then turned
            // around: if 5 decodes to 90, enc[90] becomes 5.
            for (size_t i = 0; i < 256; ++i) dec[i] = static_cast<std::byte>(i);
            decodificar_permutacao(dec);
            std::array<std::byte, 256> enc;
            for (size_t i = 0; i < 256; ++i) enc[static_cast<uint8_t>(dec[i])] = static_cast<std::byte>(i);
            for (auto& b : d) b = enc[static_cast<uint8_t>(b)];
        } else if (cripto_ == CRIPTO_CICLICA) {
            decodificar_ciclico(d, static_cast<uint32_t>(bid));  // the cyclic cipher is its own inverse
        }
    }

    static Vetor comprimir(const Vetor& dados, bool cru) {
        // Negative window bits make a raw deflate stream without the zlib header and checksum, for
        // tests of that form.
        z_stream z{};
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, cru ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives the worst case, so the single call with Z_FINISH has room to
        // complete; the vector is cut to the real length afterwards.
        Vetor saida(deflateBound(&z, dados.size()) + 16);
        z.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(dados.data()));
        z.avail_in = static_cast<uInt>(dados.size());
        z.next_out = reinterpret_cast<Bytef*>(saida.data());
        z.avail_out = static_cast<uInt>(saida.size());
        deflate(&z, Z_FINISH);
        saida.resize(z.total_out);
        deflateEnd(&z);
        return saida;
    }

    // Rounds the size up to a multiple of `a` with zeros: 1000 becomes 1024 for 512, and an exact
    // multiple stays as it is.
    static void alinhar(Vetor& b, uint64_t a) { b.resize((b.size() + a - 1) / a * a, std::byte{0}); }

    void escrever_trailer_bloco(Vetor& b, uint64_t ib, uint64_t tamanho, uint16_t cb, uint64_t bid, uint32_t crc,
                                uint16_t cb_inflado) const {
        // The trailer fills the last bytes of the block, after any padding.
        const uint64_t t = ib + tamanho - tamanho_trailer(formato_);
        escrever<uint16_t>(b, t, cb);
        // The signature comes from the offset and the BID together, so it has to be made once the
        // block's place is known.
        escrever<uint16_t>(b, t + 2, assinatura_bloco(ib, bid));
        // ANSI trailers hold the BID before the CRC; the others hold the CRC first.
        if (formato_ == FormatoPst::Ansi) {
            escrever<uint32_t>(b, t + 4, static_cast<uint32_t>(bid));
            escrever<uint32_t>(b, t + 8, crc);
        } else {
            escrever<uint32_t>(b, t + 4, crc);
            escrever<uint64_t>(b, t + 8, bid);
            if (formato_ == FormatoPst::Unicode4k) escrever<uint16_t>(b, t + 18, cb_inflado);
        }
    }

    // Writes one level of pages per pass, leaves first; gives the root's offset.
    uint64_t escrever_arvore(Vetor& b, std::vector<Vetor> entradas, uint8_t ptype,
                             std::vector<uint64_t>& paginas) const {
        const auto l = layout_pagina(formato_);
        uint8_t nivel = 0;
        while (true) {
            // Entries of one level share one size, read from the first. An empty tree has none to
            // measure, so the leaf size is chosen here: 32 or 16 for type 0x81, and otherwise the
            // index size, which equals that of a block entry.
            const uint64_t tam_entrada = entradas.empty() ? (nivel == 0 && ptype == 0x81 ? (largo() ? 32 : 16)
                                                                                         : l.tam_indice)
                                                          : entradas.front().size();
            // Whole entries only: a 488-byte area holds 20 entries of 24 bytes or 15 of 32.
            const uint64_t por_pagina = l.area / tam_entrada;
            std::vector<Vetor> acima;
            size_t i = 0;
            // The body runs once even with no entries, so an empty tree still gets a page with a
            // count of 0.
            do {
                const size_t n = std::min<size_t>(por_pagina, entradas.size() - i);
                const uint64_t ib = b.size();
                b.resize(ib + l.tamanho, std::byte{0});
                for (size_t k = 0; k < n; ++k) {
                    std::copy(entradas[i + k].begin(), entradas[i + k].end(),
                              b.begin() + static_cast<std::ptrdiff_t>(ib + k * tam_entrada));
                }
                // The 4 KiB pages store the two counts in 16 bits; the others use one byte each,
                // which moves the fields after them.
                if (formato_ == FormatoPst::Unicode4k) {
                    escrever<uint16_t>(b, ib + l.pos_cEnt, static_cast<uint16_t>(n));
                    escrever<uint16_t>(b, ib + l.pos_cEnt + 2, static_cast<uint16_t>(por_pagina));
                    escrever<uint8_t>(b, ib + l.pos_cEnt + 4, static_cast<uint8_t>(tam_entrada));
                    escrever<uint8_t>(b, ib + l.pos_cEnt + 5, nivel);
                } else {
                    escrever<uint8_t>(b, ib + l.pos_cEnt, static_cast<uint8_t>(n));
                    escrever<uint8_t>(b, ib + l.pos_cEnt + 1, static_cast<uint8_t>(por_pagina));
                    escrever<uint8_t>(b, ib + l.pos_cEnt + 2, static_cast<uint8_t>(tam_entrada));
                    escrever<uint8_t>(b, ib + l.pos_cEnt + 3, nivel);
                }
                escrever<uint8_t>(b, ib + l.pos_trailer, ptype);
                escrever<uint8_t>(b, ib + l.pos_trailer + 1, ptype);
                // The size already includes this page and grows with each one, so no two pages
                // share a BID. A size of 0x4800 gives 0x10090.
                const uint64_t bid_pagina = 0x10000 + b.size() / 512 * 4;
                if (largo()) escrever<uint64_t>(b, ib + l.pos_bid, bid_pagina);
                else escrever<uint32_t>(b, ib + l.pos_bid, static_cast<uint32_t>(bid_pagina));
                // Done after the entries and counts are in place, since the CRC covers them.
                refazer_crc_pagina(b, formato_, ib);
                paginas.push_back(ib);
                // The index entry for this page: first key, then its BREF.
                Vetor indice;
                // The parent finds a page by the first key in it; a page without entries gets 0.
                // The key is read back in the width it was written in.
                const uint64_t chave =
                    n == 0 ? 0 : (largo() ? bin::de_bytes<uint64_t>(entradas[i]) : bin::de_bytes<uint32_t>(entradas[i]));
                acrescentar_bid(indice, chave);
                acrescentar_bid(indice, bid_pagina);
                acrescentar_bid(indice, ib);
                acima.push_back(std::move(indice));
                i += n;
            } while (i < entradas.size());
            // A level of one page is the root. With 45 nodes in a Unicode file, three leaves of 15
            // are written first, then one index page above them, whose offset is returned.
            if (acima.size() == 1) return paginas.back();
            // The index entries just made become the entries of the next level, so their size is
            // measured afresh.
            entradas = std::move(acima);
            ++nivel;
        }
    }

    void escrever_cabecalho(PstGerado& g) const {
        Vetor& b = g.bytes;
        b[0] = std::byte{'!'};
        b[1] = std::byte{'B'};
        b[2] = std::byte{'D'};
        b[3] = std::byte{'N'};
        escrever<uint16_t>(b, 8, ost ? CLIENTE_OST : CLIENTE_PST);
        // The version number is what tells a reader which of the three layouts follows.
        const uint16_t wVer = formato_ == FormatoPst::Ansi ? 14 : formato_ == FormatoPst::Unicode4k ? 36 : 23;
        escrever<uint16_t>(b, 10, wVer);
        if (formato_ == FormatoPst::Ansi) {
            escrever<uint32_t>(b, 168, static_cast<uint32_t>(b.size()));
            escrever<uint32_t>(b, 184, 0x10000);
            escrever<uint32_t>(b, 188, static_cast<uint32_t>(g.raiz_nbt));
            escrever<uint32_t>(b, 192, 0x10004);
            escrever<uint32_t>(b, 196, static_cast<uint32_t>(g.raiz_bbt));
            escrever<uint8_t>(b, 461, cripto_);
        } else {
            // The file size is final here, because the header goes into space set aside at the
            // start and adds no bytes.
            escrever<uint64_t>(b, 184, b.size());
            escrever<uint64_t>(b, 216, 0x10000);
            escrever<uint64_t>(b, 224, g.raiz_nbt);
            escrever<uint64_t>(b, 232, 0x10004);
            escrever<uint64_t>(b, 240, g.raiz_bbt);
            escrever<uint8_t>(b, 513, cripto_);
        }
        // Last, as every header field written above has to be in place before its CRC is taken.
        refazer_crc_cabecalho(b, formato_);
    }

    FormatoPst formato_;
    uint8_t cripto_;
    // The last BID number handed out, not the next one: it is raised before use.
    uint64_t proximo_ = 0x100;
    std::map<uint64_t, uint64_t> tamanho_dados_;  // data bytes under each data block and XBLOCK
    std::vector<BlocoGerado> blocos_;
    std::vector<No> nos_;
};

}  // namespace correio::pst::teste
