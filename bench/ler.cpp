// Times the read job (`ler`) of every message of one PST beside the
// diagnosis's check of the same messages, the cost a user pays per opened
// message against the cost the diagnosis already paid.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"
#include "correio/tarefa/leitura.hpp"
#include "correio/pst/ltp/pasta.hpp"
#include "comum.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ler <file.pst> [rounds]\n");
        return 2;
    }
    const int voltas = argc > 2 ? std::atoi(argv[2]) : 5;
    const auto mapa = bench::mapear_ou_sair(argv[1]);
    const auto leitor = correio::pst::abrir_pst(mapa.bytes());
    if (!leitor) {
        std::fprintf(stderr, "no PST structure found\n");
        return 1;
    }
    std::vector<uint32_t> nids;
    correio::pst::percorrer_pastas(leitor->raiz, nids);
    uint64_t anexos = 0;
    for (uint32_t nid : nids) {
        // This untimed pass counts the attachments and also touches the pages ler_pst reads, so
        // the first timed round does not pay for loading them. Messages that cannot be read add
        // nothing.
        if (const auto m = correio::tarefa::ler_pst(*leitor, nid)) anexos += m->anexos.size();
    }
    // Collects a result from both timed loops, so that the compiler cannot drop their work as
    // unused.
    uint64_t soma = 0;
    // Starts far above a real round, so the first one replaces it. Keeping the fastest round
    // leaves out most of the noise from other activity on the machine.
    double conferir = 1e9, ler = 1e9;
    for (int v = 0; v < voltas; ++v) {
        conferir = std::min(conferir, bench::cronometrar([&] {
                                for (uint32_t nid : nids) {
                                    const auto* no = leitor->ndb.no(nid);
                                    // An id without a node has no data to check.
                                    if (no == nullptr) continue;
                                    soma += static_cast<uint64_t>(
                                        correio::pst::conferir_mensagem_pst(*leitor, nid, no->bidData, no->bidSub));
                                }
                            }));
        ler = std::min(ler, bench::cronometrar([&] {
                           for (uint32_t nid : nids) {
                               if (const auto m = correio::tarefa::ler_pst(*leitor, nid)) soma += m->texto.size();
                           }
                       }));
    }
    // Makes soma count as used; it prints a stray space only if the sum is exactly 1.
    if (soma == 1) std::printf(" ");
    std::printf("%s: %zu messages, %llu attachments\n", argv[1], nids.size(), static_cast<unsigned long long>(anexos));
    // Both figures are for one round over all messages, not per message.
    std::printf("  diagnosis check %8.3f ms   ler %8.3f ms   ratio %.2f\n", conferir * 1e3, ler * 1e3,
                ler / (conferir > 0 ? conferir : 1e-9));
    return 0;
}
