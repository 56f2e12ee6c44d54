// The verdict on a mailbox, one type for every mailbox kind.
#pragma once

#include <cstdint>

namespace correio {

// The values are the ones the jobs and the page use.
enum class Situacao : uint8_t { Integro = 0, Reparavel = 1, Parcial = 2, SemConteudo = 3 };

}  // namespace correio
