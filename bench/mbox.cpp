// Times the MBOX scan over one file as the diagnosis does it: map the file and
// index it in one pass, page faults included, so that the figure compares
// directly with a program that reads the file once (sha256sum in bench/mbox.sh).
#include <chrono>
#include <cstdio>

#include "correio/mbox/varredura.hpp"
#include "nucleo/mapa.hpp"

namespace {

using Relogio = std::chrono::steady_clock;

void relatar(const char* etapa, uint64_t bytes, double segundos) {
    std::printf("%-22s %8.3f s %10.1f MB/s\n", etapa, segundos, bytes / 1e6 / (segundos > 0 ? segundos : 1e-9));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_mbox <file.mbox>\n");
        return 2;
    }
    const auto inicio = Relogio::now();
    auto mapa = nucleo::MapaArquivo::abrir(argv[1]);
    if (!mapa) {
        std::fprintf(stderr, "cannot map %s: %s\n", argv[1], mapa.erro().message().c_str());
        return 1;
    }
    const correio::mbox::IndiceMbox indice = correio::mbox::varrer_mbox(mapa->bytes());
    const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();

    relatar("varrer_mbox", indice.tamanho, segundos);
    std::printf("  messages %zu, without separator %llu, false separators %llu, cut %llu, zeroed %llu, "
                "repeated %llu, verdict %d\n",
                indice.mensagens.size(), static_cast<unsigned long long>(indice.sem_separador),
                static_cast<unsigned long long>(indice.separadores_falsos),
                static_cast<unsigned long long>(indice.cortadas), static_cast<unsigned long long>(indice.zeradas),
                static_cast<unsigned long long>(indice.repetidas), static_cast<int>(indice.situacao));
    return 0;
}
