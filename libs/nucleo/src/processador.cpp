/*
 * Asks the processor once whether it offers the three AVX-512 extensions; builds without
 * QUORIX_VBMI answer false.
 */
#include "nucleo/processador.hpp"

namespace nucleo {

bool tem_avx512_vbmi() {
#ifdef QUORIX_VBMI
    static const bool tem = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return tem;
#else
    return false;
#endif
}

}  // namespace nucleo
