// What the benchmark programs share: a stopwatch and the mapped input file.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "nucleo/mapa.hpp"

namespace bench {

using Relogio = std::chrono::steady_clock;

inline double segundos_desde(Relogio::time_point inicio) {
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

// Seconds one call of `passo` takes.
template <typename F>
double cronometrar(F&& passo) {
    const auto inicio = Relogio::now();
    passo();
    return segundos_desde(inicio);
}

// "etapa   0.123 s   456.7 MB/s"
inline void relatar(const char* etapa, uint64_t bytes, double segundos) {
    std::printf("%-22s %8.3f s %10.1f MB/s\n", etapa, segundos, bytes / 1e6 / (segundos > 0 ? segundos : 1e-9));
}

// The file mapped read-only, or the program ends with a message: a benchmark
// has nothing to time without its input.
inline nucleo::MapaArquivo mapear_ou_sair(const char* caminho) {
    auto mapa = nucleo::MapaArquivo::abrir(caminho);
    if (!mapa) {
        std::fprintf(stderr, "cannot map %s: %s\n", caminho, mapa.erro().message().c_str());
        std::exit(1);
    }
    return std::move(*mapa);
}

}  // namespace bench
