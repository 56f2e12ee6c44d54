// Message dates: which date property a use prefers, and a FILETIME as a UTC
// calendar date. The preview, the export and the split by year read dates
// through here, so they cannot drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ltp/tags.hpp"

namespace correio::pst {

// When the message reached the store, falling back to when it was sent and
// then created: the date a mailbox sorts and files a message by.
inline constexpr std::array<uint16_t, 3> DATAS_ENTREGA_PRIMEIRO{PR_MESSAGE_DELIVERY_TIME, PR_CLIENT_SUBMIT_TIME,
                                                               PR_CREATION_TIME};
// When the sender sent it, first: what a "Date:" header line says.
inline constexpr std::array<uint16_t, 3> DATAS_ENVIO_PRIMEIRO{PR_CLIENT_SUBMIT_TIME, PR_MESSAGE_DELIVERY_TIME,
                                                             PR_CREATION_TIME};

// The FILETIME of the first property with this plain id, when it is a
// PT_SYSTIME with at least 8 value bytes.
std::optional<uint64_t> filetime_da_propriedade(std::span<const Propriedade> lista, uint16_t id);

// The FILETIME of the first id of `preferencia` that has one.
std::optional<uint64_t> primeira_data(std::span<const Propriedade> lista, std::span<const uint16_t> preferencia);

// A FILETIME (100 ns ticks since 1601-01-01) as a UTC date of the proleptic
// Gregorian calendar; every FILETIME has one, up to the year 60056.
struct DataCivil {
    int64_t ano = 1970;
    unsigned mes = 1;  // 1 to 12
    unsigned dia = 1;
    unsigned hora = 0, minuto = 0, segundo = 0;
    unsigned dia_da_semana = 0;  // 0 is Sunday
    bool operator==(const DataCivil&) const = default;
};
DataCivil data_civil(uint64_t filetime);

}  // namespace correio::pst
