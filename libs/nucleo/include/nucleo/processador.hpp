// What the processor offers beyond the baseline the program is built for.
#pragma once

namespace nucleo {

// AVX-512 with byte permutes (F, BW and VBMI). Loops that use them are built
// for them apart and chosen at run time; elsewhere this is false.
bool tem_avx512_vbmi();

}  // namespace nucleo
