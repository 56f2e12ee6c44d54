// The independent readers (pffinfo, pffexport, readpst, lspst) as judges of
// the files the writer's tests make: a file passes when the peer exits 0 and
// reports nothing failing on the way, since a peer that cannot read a part of
// a file often says so and still exits 0.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace correio::pst::escrita::teste {

inline bool programa_presente(const std::string& nome) {
    return std::system(("command -v " + nome + " >/dev/null 2>&1").c_str()) == 0;
}

// How a peer took a file: its exit status, its standard output, and the
// lines of its output that report something it could not read.
struct Juizo {
    int estado = -1;
    std::string saida;
    std::vector<std::string> falhas;

    bool limpo() const { return estado == 0 && falhas.empty(); }
};

inline std::ostream& operator<<(std::ostream& s, const Juizo& j) {
    s << "exit " << j.estado;
    for (const auto& falha : j.falhas) s << "\n  " << falha;
    return s;
}

inline std::vector<std::string> linhas_de(const std::string& texto) {
    std::vector<std::string> linhas;
    std::istringstream entrada(texto);
    for (std::string linha; std::getline(entrada, linha);) {
        if (!linha.empty()) linhas.push_back(linha);
    }
    return linhas;
}

// readpst's own progress lines, without -q; anything else it writes is a failure.
inline bool progresso_do_readpst(std::string_view linha) {
    return linha == "Opening PST file and indexes..." || linha.starts_with("Processing Folder \"") ||
           (linha.starts_with("\t\"") && linha.find(" items done, ") != std::string_view::npos);
}

// The failures in a peer's output. libpff's tools write the trace of every
// library call that failed (lines that begin "libpff_") and then a line of
// their own for each step they could not take; a trace alone is the tool
// probing for what an item may lack (an HTML body). readpst writes its
// failures among its progress lines, lspst on its error output only.
inline std::vector<std::string> falhas_do_par(std::string_view programa, const std::string& saida,
                                              const std::string& erros) {
    std::vector<std::string> falhas;
    for (const auto& linha : linhas_de(erros)) {
        const bool rastro = (programa == "pffinfo" || programa == "pffexport") && linha.starts_with("libpff_");
        if (!rastro) falhas.push_back(linha);
    }
    if (programa == "readpst") {
        for (const auto& linha : linhas_de(saida)) {
            if (!progresso_do_readpst(linha)) falhas.push_back(linha);
        }
    }
    return falhas;
}

// Runs `programa` with arguments the test built from its own paths (quoted
// by the caller) and judges what it wrote.
inline Juizo julgar(const std::string& programa, const std::string& argumentos) {
    char modelo[] = "/tmp/quorix-par-XXXXXX";
    const int fd = ::mkstemp(modelo);
    if (fd < 0) return {};
    ::close(fd);
    const std::filesystem::path erros = modelo;
    Juizo juizo;
    FILE* processo = ::popen((programa + " " + argumentos + " 2>'" + erros.string() + "'").c_str(), "r");
    if (processo != nullptr) {
        char buffer[4096];
        size_t lidos = 0;
        while ((lidos = std::fread(buffer, 1, sizeof buffer, processo)) > 0) juizo.saida.append(buffer, lidos);
        const int estado = ::pclose(processo);
        juizo.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }
    std::ifstream arquivo(erros, std::ios::binary);
    const std::string texto_erros{std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
    std::filesystem::remove(erros);
    juizo.falhas = falhas_do_par(programa, juizo.saida, texto_erros);
    return juizo;
}

inline std::string entre_aspas(const std::filesystem::path& caminho) { return "'" + caminho.string() + "'"; }

}  // namespace correio::pst::escrita::teste
