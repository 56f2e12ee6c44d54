// The EntryID by which a store names one of its folders or messages: rgbFlags,
// the store's UID, then the NID. Read and written here only, so the reader and
// the writer cannot disagree about where the UID or the NID lies.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "correio/bin/escritor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst {

struct EntryId {
    static constexpr size_t TAMANHO = 24;
    static constexpr size_t POS_UID = 4;
    static constexpr size_t POS_NID = 20;

    uint32_t flags = 0;  // rgbFlags
    Guid uid{};
    uint32_t nid = 0;

    // The first 24 bytes of a value; nothing when it is shorter.
    static std::optional<EntryId> ler(std::span<const std::byte> valor) {
        const bin::Leitor l(valor);
        if (!l.contem(0, TAMANHO)) return std::nullopt;
        EntryId id{*l.u32(0), {}, *l.u32(POS_NID)};
        std::copy_n(valor.begin() + POS_UID, id.uid.size(), id.uid.begin());
        return id;
    }

    std::vector<std::byte> bytes() const {
        std::vector<std::byte> valor;
        valor.reserve(TAMANHO);
        bin::Escritor e(valor);
        e.u32(flags);
        e.bytes(uid);
        e.u32(nid);
        return valor;
    }

    bool operator==(const EntryId&) const = default;
};

}  // namespace correio::pst
