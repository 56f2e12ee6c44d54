#include "nucleo/em_ordem.hpp"

#include <algorithm>
#include <thread>

namespace nucleo {

unsigned trabalhadores_padrao() {
    // A system that cannot tell gives 0: then there is one core to count on.
    const unsigned nucleos = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(nucleos > 2 ? nucleos - 2 : 1u, 1u, TRABALHADORES_MAX);
}

}  // namespace nucleo
