// The fields of BBT and NBT leaf entries, read by the layout of each format.
#pragma once

#include <cstdint>
#include <optional>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/layout.hpp"

namespace correio::pst {

struct CamposBbt {
    uint64_t bid = 0;
    uint64_t ib = 0;
    uint16_t cb = 0;
};

struct CamposNbt {
    uint32_t nid = 0;
    uint64_t bidData = 0;
    uint64_t bidSub = 0;
    uint32_t nidParent = 0;
};

// Nothing when the entry is too short for the fields.
inline std::optional<CamposBbt> ler_campos_bbt(FormatoPst formato, Bytes entrada) {
    const auto& le = layout::entrada(formato);
    const bin::Leitor e(entrada);
    if (e.tamanho() < le.bbt_lidos) return std::nullopt;
    return CamposBbt{*e.campo(0, le.largura), *e.campo(le.bbt_ib, le.largura), *e.u16(le.bbt_cb)};
}

inline std::optional<CamposNbt> ler_campos_nbt(FormatoPst formato, Bytes entrada) {
    const auto& le = layout::entrada(formato);
    const bin::Leitor e(entrada);
    if (e.tamanho() < le.nbt_lidos) return std::nullopt;
    return CamposNbt{*e.u32(0), *e.campo(le.nbt_bidData, le.largura), *e.campo(le.nbt_bidSub, le.largura),
                     *e.u32(le.nbt_pai)};
}

}  // namespace correio::pst
