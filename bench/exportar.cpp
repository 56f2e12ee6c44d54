// Times the export of a whole PST or OST as MBOX files (or EML files) into a
// folder: open, read every message, write it as an internet message.
// Usage: bench_exportar <file.pst> <empty output folder> [mbox|eml]
#include <cstdio>
#include <string_view>

#include "correio/exportacao/exportar.hpp"
#include "correio/pst/leitor.hpp"
#include "comum.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_exportar <file.pst> <output folder> [mbox|eml]\n");
        return 2;
    }
    const auto formato = argc > 3 && std::string_view(argv[3]) == "eml" ? correio::exportacao::FormatoExportacao::Eml
                                                                        : correio::exportacao::FormatoExportacao::Mbox;
    const auto inicio = bench::Relogio::now();
    const auto mapa = bench::mapear_ou_sair(argv[1]);
    const auto leitor = correio::pst::abrir_pst(mapa.bytes());
    if (!leitor) {
        std::fprintf(stderr, "no PST structure found in %s\n", argv[1]);
        return 1;
    }
    correio::exportacao::ExportacaoPst contexto{*leitor, formato, leitor->contagem.mensagens, {}, {}};
    correio::exportacao::NomesUsados usados;
    const auto r = correio::exportacao::exportar_pasta(contexto, leitor->raiz, argv[2], usados);
    const double segundos = bench::segundos_desde(inicio);
    if (!r) {
        std::fprintf(stderr, "export failed: %s\n", r.erro().message().c_str());
        return 1;
    }
    std::printf("exported %llu messages (%llu unreadable, %llu damaged) in %.3f s\n",
                static_cast<unsigned long long>(contexto.contagem.salvas),
                static_cast<unsigned long long>(contexto.contagem.ilegiveis),
                static_cast<unsigned long long>(contexto.contagem.danificadas), segundos);
    return 0;
}
