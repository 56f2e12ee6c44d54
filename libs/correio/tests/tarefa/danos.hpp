// Shared by the damage tests: the ways they damage a store's bytes on purpose,
// with the checks that must still hold made to match where the damage must be
// trusted.
#pragma once

#include <correio/bin/crc.hpp>
#include <correio/bin/leitor.hpp>
#include <correio/pst/ndb/bloco.hpp>
#include <correio/pst/ndb/layout.hpp>
#include <correio/pst/ndb/ndb.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "comum/arquivos.hpp"

namespace correio::teste {

using Bytes = std::vector<std::byte>;

inline void escrever_u32(Bytes& b, uint64_t pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[pos + i] = std::byte{static_cast<uint8_t>(v >> (8 * i))};
}

// Leaf pages (and with `todas` the inner ones too) of one B-tree, as the page scan finds them.
inline std::vector<uint64_t> paginas_bt(const pst::Ndb& ndb, uint8_t ptype, bool todas = false) {
    std::vector<uint64_t> r;
    const uint64_t tamanho = pst::layout::pagina(ndb.formato()).tamanho;
    for (uint64_t ib = 0; ib + tamanho <= ndb.dados.size(); ib += 512) {
        const auto p = pst::ler_pagina_bt(ndb, ib, ptype);
        if (p && (todas || p->nivel == 0)) r.push_back(ib);
    }
    return r;
}

// A page's CRC made to match bytes changed on purpose.
inline void refazer_crc_pagina(Bytes& copia, pst::FormatoPst formato, uint64_t ib) {
    const auto c = pst::layout::pagina(formato);
    escrever_u32(copia, ib + c.pos_crc, bin::crc_pst(std::span<const std::byte>(copia).subspan(ib, c.crc_cobre)));
}

// The same for a block.
inline void refazer_crc_bloco(Bytes& copia, const pst::Ndb& ndb, uint64_t bid) {
    const pst::EntradaBloco* e = ndb.bloco(bid);
    const uint64_t trailer = e->ib + pst::tamanho_bloco(ndb.formato(), e->cb) - pst::tamanho_trailer(ndb.formato());
    const uint64_t pos_crc = pst::layout::trailer(ndb.formato()).pos_crc;
    escrever_u32(copia, trailer + pos_crc, bin::crc_pst(std::span<const std::byte>(copia).subspan(e->ib, e->cb)));
}

// A node's entry taken out of every NBT leaf that names it (older copies of a
// leaf left in the file too), the entries after it moved up and each page's
// CRC recomputed, so the pages are trusted. Gives how many pages named it.
inline size_t tirar_do_nbt(Bytes& copia, const pst::Ndb& ndb, uint32_t nid) {
    size_t tiradas = 0;
    const auto campos = pst::layout::pagina(ndb.formato());
    for (uint64_t ib : paginas_bt(ndb, pst::PTYPE_NBT)) {
        const auto pagina = pst::ler_pagina_bt(ndb, ib, pst::PTYPE_NBT);
        const uint64_t cb = pagina->tamanho_entrada;
        const uint64_t n = pagina->entradas.size() / cb;
        for (uint64_t i = 0; i < n; ++i) {
            const uint64_t pos = ib + i * cb;
            if (bin::de_bytes<uint32_t>(std::span<const std::byte>(copia).subspan(pos, 4)) != nid) continue;
            const auto em = [&](uint64_t p) { return copia.begin() + static_cast<std::ptrdiff_t>(p); };
            std::copy(em(pos + cb), em(ib + n * cb), em(pos));
            std::fill_n(em(ib + (n - 1) * cb), cb, std::byte{0});
            copia[ib + campos.pos_cEnt] = std::byte{static_cast<uint8_t>(n - 1)};
            refazer_crc_pagina(copia, ndb.formato(), ib);
            ++tiradas;
            break;
        }
    }
    return tiradas;
}

}  // namespace correio::teste
