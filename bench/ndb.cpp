// Times the bottom layer of the PST reader over one mapped file: the B-tree
// load as the header names it, and the full repair scan (forcar_varredura),
// beside the CRC of the whole file as the cost floor of checking every block.
#include <chrono>
#include <cstdio>
#include <optional>
#include <span>

#include "correio/pst/ndb/abertura.hpp"
#include "correio/pst/ndb/cabecalho.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "nucleo/mapa.hpp"

namespace {

using Relogio = std::chrono::steady_clock;

template <typename F>
double cronometrar(F&& passo) {
    const auto inicio = Relogio::now();
    passo();
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

void relatar(const char* etapa, uint64_t bytes, double segundos) {
    std::printf("%-22s %8.3f s %10.1f MB/s\n", etapa, segundos, bytes / 1e6 / (segundos > 0 ? segundos : 1e-9));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ndb <file.pst>\n");
        return 2;
    }
    auto mapa = nucleo::MapaArquivo::abrir(argv[1]);
    if (!mapa) {
        std::fprintf(stderr, "cannot map %s: %s\n", argv[1], mapa.erro().message().c_str());
        return 1;
    }
    const auto bytes = mapa->bytes();
    std::printf("file                   %s (%.1f MB)\n", argv[1], bytes.size() / 1e6);

    // Touch every page once so that neither timing below pays for the first faults.
    volatile uint32_t soma = 0;
    relatar("first touch (crc_pst)", bytes.size(), cronometrar([&] { soma = correio::pst::crc_pst(bytes); }));
    relatar("crc_pst", bytes.size(), cronometrar([&] { soma = correio::pst::crc_pst(bytes); }));

    std::optional<correio::pst::Ndb> carregado;
    relatar("open (B-tree load)", bytes.size(), cronometrar([&] { carregado = correio::pst::abrir_ndb(bytes); }));
    if (!carregado) {
        std::fprintf(stderr, "no PST structure found\n");
        return 1;
    }
    std::printf("  nodes %zu, blocks %zu, %s\n", carregado->nos.size(), carregado->blocos.size(),
                correio::pst::texto_saude(carregado->saude).c_str());
    std::optional<correio::pst::Ndb> varrido;
    relatar("open + repair scan", bytes.size(), cronometrar([&] {
                varrido = correio::pst::abrir_ndb(bytes, true);
            }));
    std::printf("  nodes %zu, blocks %zu, %s\n", varrido->nos.size(), varrido->blocos.size(),
                correio::pst::texto_saude(varrido->saude).c_str());
    // With the roots gone every block and node comes from the scans: the
    // dearest case, one CRC per block found.
    correio::pst::CabecalhoPst sem_raizes = carregado->cabecalho;
    sem_raizes.BREFNBT = {};
    sem_raizes.BREFBBT = {};
    correio::pst::Ndb refeito;
    relatar("scan without roots", bytes.size(), cronometrar([&] {
                refeito = correio::pst::carregar_ndb(bytes, bytes.size(), sem_raizes, false);
            }));
    std::printf("  nodes %zu, blocks %zu, %s\n", refeito.nos.size(), refeito.blocos.size(),
                correio::pst::texto_saude(refeito.saude).c_str());
    return 0;
}
