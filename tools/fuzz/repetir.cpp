// Runs a fuzz entry point over every file of a folder (or over single files),
// so that the seed corpus replays in the ordinary test suite without libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho);

namespace {

int repetir_arquivo(const std::filesystem::path& caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    if (!entrada) {
        std::fprintf(stderr, "cannot read %s\n", caminho.c_str());
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int falhas = 0;
    size_t rodados = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path alvo(argv[i]);
        if (std::filesystem::is_directory(alvo)) {
            for (const auto& item : std::filesystem::recursive_directory_iterator(alvo)) {
                if (item.is_regular_file()) {
                    falhas += repetir_arquivo(item.path());
                    ++rodados;
                }
            }
        } else {
            falhas += repetir_arquivo(alvo);
            ++rodados;
        }
    }
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("replayed %zu inputs\n", rodados);
    return falhas == 0 ? 0 : 1;
}
