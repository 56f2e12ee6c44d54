#include "nucleo/em_ordem.hpp"

#include <algorithm>
#include <thread>

namespace nucleo {

namespace {

// The cores less two, at least one and at most `maximo`.
unsigned sem_dois_nucleos(unsigned maximo) {
    // A system that cannot tell gives 0: then there is one core to count on.
    const unsigned nucleos = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(nucleos > 2 ? nucleos - 2 : 1u, 1u, maximo);
}

}  // namespace

unsigned trabalhadores_padrao() { return sem_dois_nucleos(TRABALHADORES_MAX); }

unsigned trabalhadores_de_leitura() { return sem_dois_nucleos(LEITORES_MAX); }

}  // namespace nucleo
