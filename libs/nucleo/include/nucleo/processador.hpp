// What the processor offers beyond the baseline the program is built for.
#pragma once

// Where the compiler can build code for AVX-512 with byte permutes apart from
// the rest: a function marked QUORIX_ALVO_VBMI may use those instructions, and
// runs only where tem_avx512_vbmi() says the processor has them.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUORIX_VBMI 1
#define QUORIX_ALVO_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#endif

namespace nucleo {

// AVX-512 F, BW and VBMI, the set QUORIX_ALVO_VBMI builds for; false where
// there is no such code.
bool tem_avx512_vbmi();

}  // namespace nucleo
