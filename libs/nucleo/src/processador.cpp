#include "nucleo/processador.hpp"

namespace nucleo {

bool tem_avx512_vbmi() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool tem = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return tem;
#else
    return false;
#endif
}

}  // namespace nucleo
