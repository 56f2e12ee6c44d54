// Shared by the tests of the new-PST writer: writers in memory, finished
// files read back by the store reader, and the independent readers as judges.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "correio/pst/escrita/auditoria.hpp"
#include "correio/pst/escrita/escritor.hpp"
#include "correio/pst/escrita/finalizar.hpp"
#include "correio/pst/leitor.hpp"

namespace correio::pst::teste {

inline EscritorPst escritor_em_memoria(std::optional<UidPst> uid_origem = std::nullopt,
                                       const std::string& nome = "Caixa nova") {
    auto escritor = criar_escritor_em(escrita::SaidaPst::memoria(), nome, uid_origem);
    if (!escritor) {
        ADD_FAILURE() << escritor.erro().message();
        std::abort();
    }
    return std::move(*escritor);
}

// A finished file and the store reader over it; the bytes outlive the reader.
struct PstLido {
    std::vector<std::byte> bytes;
    std::optional<LeitorPst> leitor;
    const LeitorPst& l() const { return *leitor; }
};

// Finishes the writer, audits the file and opens it with the store reader.
inline std::unique_ptr<PstLido> finalizar_e_ler(EscritorPst escritor) {
    auto finalizado = finalizar_pst(std::move(escritor));
    EXPECT_TRUE(finalizado.ok()) << finalizado.erro().message();
    if (!finalizado) return nullptr;
    auto lido = std::make_unique<PstLido>();
    lido->bytes = finalizado->saida.soltar_bytes();
    for (const auto& problema : escrita::auditar_pst(lido->bytes)) ADD_FAILURE() << problema;
    lido->leitor = abrir_pst(lido->bytes);
    EXPECT_TRUE(lido->leitor.has_value());
    if (!lido->leitor) return nullptr;
    EXPECT_EQ(lido->leitor->saude.paginas_ruins, 0u);
    EXPECT_FALSE(lido->leitor->saude.varredura);
    return lido;
}

inline bool programa_presente(const std::string& nome) {
    return std::system(("command -v " + nome + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command line built by the test from its own paths; gives its exit
// status and its standard output.
inline std::pair<int, std::string> executar(const std::string& comando) {
    std::string saida;
    FILE* processo = popen((comando + " 2>/dev/null").c_str(), "r");
    if (processo == nullptr) return {-1, {}};
    char buffer[4096];
    size_t lidos = 0;
    while ((lidos = std::fread(buffer, 1, sizeof buffer, processo)) > 0) saida.append(buffer, lidos);
    const int estado = pclose(processo);
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, saida};
}

}  // namespace correio::pst::teste
