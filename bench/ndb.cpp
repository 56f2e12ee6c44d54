// Times the bottom layer of the PST reader over one mapped file: the B-tree
// load as the header names it, and the full repair scan (forcar_varredura),
// beside the CRC of the whole file as the cost floor of checking every block.
#include <cstdio>
#include <optional>
#include <span>

#include "correio/pst/ndb/abertura.hpp"
#include "correio/pst/ndb/cabecalho.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "comum.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ndb <file.pst>\n");
        return 2;
    }
    const auto mapa = bench::mapear_ou_sair(argv[1]);
    const auto bytes = mapa.bytes();
    std::printf("file                   %s (%.1f MB)\n", argv[1], bytes.size() / 1e6);

    // Touch every page once so that neither timing below pays for the first faults.
    volatile uint32_t soma = 0;
    bench::relatar("first touch (crc_pst)", bytes.size(), bench::cronometrar([&] { soma = correio::pst::crc_pst(bytes); }));
    bench::relatar("crc_pst", bytes.size(), bench::cronometrar([&] { soma = correio::pst::crc_pst(bytes); }));

    std::optional<correio::pst::Ndb> carregado;
    bench::relatar("open (B-tree load)", bytes.size(), bench::cronometrar([&] { carregado = correio::pst::abrir_ndb(bytes); }));
    if (!carregado) {
        std::fprintf(stderr, "no PST structure found\n");
        return 1;
    }
    std::printf("  nodes %zu, blocks %zu, %s\n", carregado->nos.size(), carregado->blocos.size(),
                correio::pst::texto_saude(carregado->saude).c_str());
    std::optional<correio::pst::Ndb> varrido;
    bench::relatar("open + repair scan", bytes.size(), bench::cronometrar([&] {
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
    bench::relatar("scan without roots", bytes.size(), bench::cronometrar([&] {
                refeito = correio::pst::carregar_ndb(bytes, bytes.size(), sem_raizes, false);
            }));
    std::printf("  nodes %zu, blocks %zu, %s\n", refeito.nos.size(), refeito.blocos.size(),
                correio::pst::texto_saude(refeito.saude).c_str());
    return 0;
}
