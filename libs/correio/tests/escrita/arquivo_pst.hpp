// Shared by the file-layer tests: finishing a file written in memory or on
// disk, auditing it, and reading it back with the store reader's node database.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "escrita/pares.hpp"
#include "pasta_temporaria.hpp"

#include "comum/arquivos.hpp"
#include "correio/bin/leitor.hpp"
#include "pst/escrita/arquivo.hpp"
#include "correio/pst/escrita/auditoria.hpp"
#include "pst/escrita/contextos.hpp"
#include "pst/escrita/paginas.hpp"
#include "correio/pst/ndb/abertura.hpp"
#include "correio/pst/ndb/cabecalho.hpp"
#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst::escrita::teste {

inline std::vector<std::byte> bytes_de(std::string_view texto) {
    auto b = std::as_bytes(std::span(texto.data(), texto.size()));
    return {b.begin(), b.end()};
}

// `n` bytes that differ from block to block and from the permutation of each other.
inline std::vector<std::byte> padrao(size_t n, unsigned semente = 1) {
    std::vector<std::byte> dados(n);
    for (size_t i = 0; i < n; ++i) dados[i] = static_cast<std::byte>((i * 31 + semente * 7 + (i >> 8)) & 0xFF);
    return dados;
}

inline ArquivoPst arquivo_em_memoria(uint8_t cripto = CRIPTO_PERMUTACAO) {
    return ArquivoPst(SaidaPst::memoria(), cripto);
}

// Finishes a memory file and gives its bytes; fails the test on an error.
inline std::vector<std::byte> finalizar(ArquivoPst&& arquivo) {
    auto saida = gravar_mapas_e_cabecalho(std::move(arquivo), Rgnid{}, 0x51C0FFEE);
    EXPECT_TRUE(saida.ok()) << saida.erro().message();
    if (!saida) return {};
    return saida->soltar_bytes();
}

// Every file a test writes goes through the audit.
inline void auditar(std::span<const std::byte> bytes) {
    const auto problemas = auditar_pst(bytes);
    for (const auto& p : problemas) ADD_FAILURE() << p;
}

inline Ndb carregar(std::span<const std::byte> bytes) {
    auto aberto = abrir_ndb(bytes);
    EXPECT_TRUE(aberto && aberto->cabecalho.valido);
    if (!aberto) return {};
    Ndb ndb = std::move(*aberto);
    // Without nodes the reader scans whatever the B-trees say.
    if (!ndb.nos.empty()) {
        EXPECT_FALSE(ndb.saude.varredura);
    }
    EXPECT_EQ(ndb.saude.paginas_ruins, 0u);
    return ndb;
}

// A new file in a fresh temporary folder, removed with the object.
class ArquivoTemporario {
public:
    explicit ArquivoTemporario(const std::string& nome) : caminho_(pasta_ / nome) {}
    const std::filesystem::path& caminho() const { return caminho_; }
    nucleo::Descritor criar() const {
        return nucleo::Descritor(::open(caminho_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    }

private:
    nucleo::teste::PastaTemporaria pasta_;
    std::filesystem::path caminho_;
};

// The message store node 0x21 with a display name: enough for pffinfo to
// find, decode and parse a node through our B-trees.
inline void gravar_no_da_caixa(ArquivoPst& arquivo) {
    const std::u16string nome = u"Quorix";
    const auto valor = std::as_bytes(std::span(nome.data(), nome.size()));
    std::vector<PropriedadeNova> propriedades{{0x3001, 0x001F, {valor.begin(), valor.end()}}};
    ListaSubnos subnos;
    auto pc = construir_pc(propriedades, subnos);
    ASSERT_TRUE(pc.ok());
    auto bidData = gravar_dados(arquivo, *pc);
    auto bidSub = gravar_subnos(subnos, arquivo);
    ASSERT_TRUE(bidData.ok() && bidSub.ok());
    arquivo.nos.push_back({*bidData, *bidSub, 0x21, 0});
}

// pffinfo opens the file and reads the store node (skipped without pffinfo).
inline void julgar_com_pffinfo(const std::filesystem::path& caminho) {
    if (!programa_presente("pffinfo")) return;
    const Juizo juizo = julgar("pffinfo", entre_aspas(caminho));
    EXPECT_TRUE(juizo.limpo()) << juizo;
    EXPECT_NE(juizo.saida.find("64-bit"), std::string::npos) << juizo.saida;
    EXPECT_NE(juizo.saida.find("Message store:"), std::string::npos) << juizo.saida;
}

}  // namespace correio::pst::escrita::teste
