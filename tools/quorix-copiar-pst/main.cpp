// Copies a whole PST or OST into a new Unicode PST through the program's own
// reader and writer, the way a save without split does; for the round-trip
// tests, the benchmark and a look at the writer's output by other readers.
// Usage: quorix-copiar-pst <source> <new.pst>   (the output must not exist)
#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "correio/pst/escrita/copia.hpp"
#include "correio/pst/leitor.hpp"
#include "nucleo/descritor.hpp"
#include "nucleo/erro.hpp"
#include "nucleo/idioma.hpp"
#include "nucleo/mapa.hpp"

int main(int argc, char** argv) {
    using namespace correio::pst;
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s <origem.pst> <nova.pst>\n", argv[0]);
        return 2;
    }
    auto mapa = nucleo::MapaArquivo::abrir(argv[1]);
    if (!mapa) {
        std::fprintf(stderr, "%s: %s\n", argv[1], nucleo::texto_do_erro(mapa.erro()).c_str());
        return 1;
    }
    auto origem = abrir_pst(mapa->bytes());
    if (!origem) {
        std::fprintf(stderr, "%s: não é um PST legível\n", argv[1]);
        return 1;
    }
    nomear_recuperados(origem->raiz, nucleo::traduzir("correio-pasta-recuperados"));
    // Never over an existing file.
    nucleo::Descritor saida(::open(argv[2], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!saida.aberto()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], nucleo::texto_do_erro(nucleo::ultimo_erro()).c_str());
        return 1;
    }
    const std::string nome = origem->nome.value_or(std::filesystem::path(argv[1]).stem().string());
    auto copia = escrita::copiar_pst(*origem, escrita::SaidaPst::arquivo(std::move(saida)), nome);
    if (!copia) {
        std::fprintf(stderr, "%s: %s\n", argv[2], copia.erro().message().c_str());
        return 1;
    }
    if (const auto erro = copia->finalizado.saida.fechar()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], nucleo::texto_do_erro(erro).c_str());
        return 1;
    }
    const auto& c = copia->contagem;
    std::printf("pastas %llu mensagens %llu danificadas %llu ilegiveis %llu sistema %llu recusadas %llu bytes %llu\n",
                static_cast<unsigned long long>(copia->finalizado.pastas),
                static_cast<unsigned long long>(c.salvas), static_cast<unsigned long long>(c.danificadas),
                static_cast<unsigned long long>(c.ilegiveis), static_cast<unsigned long long>(c.sistema),
                static_cast<unsigned long long>(c.recusadas),
                static_cast<unsigned long long>(copia->finalizado.tamanho));
    return 0;
}
