// A 512-byte page of a Unicode PST: its content and its PAGETRAILER.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "correio/pst/ndb/layout.hpp"
#include "correio/bin/crc.hpp"
#include "arquivo.hpp"

namespace correio::pst::escrita {

using Pagina = std::array<std::byte, TAMANHO_PAGINA>;
inline constexpr uint64_t CONTEUDO_PAGINA = layout::PAGINA_UNICODE.crc_cobre;  // 496

// Fills the trailer of `pagina` (content already in place): ptype twice, wSig,
// the CRC of the content and the BID.
inline void fechar_pagina(Pagina& pagina, uint8_t ptype, uint16_t wSig, uint64_t bid) {
    const auto& l = layout::PAGINA_UNICODE;
    const auto por = [&](uint64_t pos, uint64_t valor, unsigned largura) {
        for (unsigned i = 0; i < largura; ++i) pagina[pos + i] = static_cast<std::byte>((valor >> (8 * i)) & 0xFF);
    };
    por(l.pos_ptype, ptype, 1);
    por(l.pos_ptype + 1, ptype, 1);
    por(l.pos_ptype + 2, wSig, 2);
    por(l.pos_crc, bin::crc_pst(std::span(pagina).first(l.crc_cobre)), 4);
    por(l.pos_crc + 4, bid, 8);
}

}  // namespace correio::pst::escrita
