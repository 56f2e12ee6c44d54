// Checks the node database of a Unicode PST the way the writer's tests do:
//   quorix-auditar FILE.pst...
// Prints each problem found; exits 0 when every file is sound, 1 when a
// problem was found, 2 on a usage or open error.
#include <cstdio>

#include "correio/pst/escrita/auditoria.hpp"
#include "nucleo/erro.hpp"
#include "nucleo/mapa.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorix-auditar FILE.pst...\n");
        return 2;
    }
    int saida = 0;
    for (int i = 1; i < argc; ++i) {
        auto mapa = nucleo::MapaArquivo::abrir(argv[i]);
        if (!mapa) {
            std::fprintf(stderr, "%s: %s\n", argv[i], nucleo::texto_do_erro(mapa.erro()).c_str());
            saida = 2;
            continue;
        }
        const auto problemas = correio::pst::escrita::auditar_pst(mapa->bytes());
        for (const auto& problema : problemas) std::printf("%s: %s\n", argv[i], problema.c_str());
        if (problemas.empty()) std::printf("%s: ok\n", argv[i]);
        else if (saida == 0) saida = 1;
    }
    return saida;
}
