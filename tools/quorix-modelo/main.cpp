// Writes the built-in template store to a new file, for reading it with other tools:
//   quorix-modelo OUT.pst
#include <cstdio>

#include "correio/pst/escrita/modelo.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorix-modelo OUT.pst\n");
        return 2;
    }
    const auto bytes = correio::pst::escrita::modelo_pst();
    if (bytes.empty()) {
        std::fprintf(stderr, "quorix-modelo: the template could not be built\n");
        return 1;
    }
    // "x": never overwrite a file this command did not create.
    std::FILE* saida = std::fopen(argv[1], "wbx");
    if (saida == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool gravado = std::fwrite(bytes.data(), 1, bytes.size(), saida) == bytes.size();
    if (std::fclose(saida) != 0 || !gravado) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
