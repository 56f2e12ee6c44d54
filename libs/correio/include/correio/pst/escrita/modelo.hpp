// The template store every new PST starts from: a small, complete Unicode PST
// built by this writer, the same bytes on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst::escrita {

inline constexpr uint32_t NID_IPM_MODELO = 0x8022;
inline constexpr uint32_t NID_PESQUISA_MODELO = 0x8042;
inline constexpr uint32_t NID_LIXEIRA_MODELO = 0x8062;
inline constexpr uint32_t NID_SPAM_MODELO = 0x8082;

// The template's store UID (its PR_RECORD_KEY).
extern const Guid UID_MODELO;

// The template's bytes, built on first use; valid for the whole run. Empty
// only if the writer itself failed, which a template that opens as a PST
// rules out.
std::span<const std::byte> modelo_pst();

// Builds the template again from nothing; the same bytes on every call.
std::vector<std::byte> gerar_modelo_pst();

}  // namespace correio::pst::escrita
