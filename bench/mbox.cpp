// Times the MBOX scan over one file as the diagnosis does it: map the file and
// index it in one pass, page faults included, so that the figure compares
// directly with a program that reads the file once (sha256sum in bench/mbox.sh).
// Then times the message list as the page asks for it, a page of rows at a
// time, over every message, and the read of every hundredth message.
#include <algorithm>
#include <cstdio>

#include "correio/mbox/varredura.hpp"
#include "correio/tarefa/leitura.hpp"
#include "comum.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_mbox <file.mbox>\n");
        return 2;
    }
    const auto inicio = bench::Relogio::now();
    const auto mapa = bench::mapear_ou_sair(argv[1]);
    const correio::mbox::IndiceMbox indice = correio::mbox::varrer_mbox(mapa.bytes());
    const double segundos = bench::segundos_desde(inicio);

    bench::relatar("varrer_mbox", indice.tamanho, segundos);
    std::printf("  messages %zu, without separator %llu, false separators %llu, cut %llu, zeroed %llu, "
                "repeated %llu, verdict %d\n",
                indice.mensagens.size(), static_cast<unsigned long long>(indice.sem_separador),
                static_cast<unsigned long long>(indice.separadores_falsos),
                static_cast<unsigned long long>(indice.cortadas), static_cast<unsigned long long>(indice.zeradas),
                static_cast<unsigned long long>(indice.repetidas), static_cast<int>(indice.situacao));

    constexpr uint64_t POR_PAGINA = 100;
    const uint64_t total = indice.mensagens.size();
    const auto inicio_lista = bench::Relogio::now();
    uint64_t linhas = 0;
    for (uint64_t p = 0; p < total; p += POR_PAGINA) {
        linhas += correio::tarefa::previa_mbox(indice, mapa.bytes(), p, POR_PAGINA).size();
    }
    const double lista = bench::segundos_desde(inicio_lista);
    const uint64_t paginas = std::max<uint64_t>(1, (total + POR_PAGINA - 1) / POR_PAGINA);
    std::printf("%-22s %8.3f s %10.1f us a page of %llu (%llu rows)\n", "previa_mbox", lista, lista * 1e6 / paginas,
                static_cast<unsigned long long>(POR_PAGINA), static_cast<unsigned long long>(linhas));

    const auto inicio_leitura = bench::Relogio::now();
    uint64_t lidas = 0;
    for (uint64_t id = 0; id < total; id += POR_PAGINA) lidas += correio::tarefa::ler_mbox(indice, mapa.bytes(), id).has_value();
    const double leitura = bench::segundos_desde(inicio_leitura);
    std::printf("%-22s %8.3f s %10.1f us a message (%llu read)\n", "ler_mbox", leitura,
                leitura * 1e6 / static_cast<double>(std::max<uint64_t>(1, lidas)), static_cast<unsigned long long>(lidas));
    return 0;
}
