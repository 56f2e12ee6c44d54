// Test-only round trip of the LTP builders: nodes written into a PST in
// memory by the file layer, then read back by the store reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "correio/pst/escrita/arquivo.hpp"
#include "correio/pst/escrita/auditoria.hpp"
#include "correio/pst/escrita/paginas.hpp"
#include "correio/pst/escrita/subnos.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst::teste {

struct NoEscrito {
    uint32_t nid = 0;
    escrita::Pedacos pedacos;
    escrita::ListaSubnos subnos;
};

// The bytes must outlive the node database that views them.
struct PstRelido {
    std::vector<std::byte> bytes;
    Ndb ndb;

    // The heap and subnodes of one node; fails the test when it cannot be opened.
    std::pair<HnLido, MapaSubnos> no(uint32_t nid) const {
        const EntradaNo* e = ndb.no(nid);
        EXPECT_NE(e, nullptr) << std::hex << nid;
        if (e == nullptr) return {};
        auto hn = abrir_hn(ndb, e->bidData);
        EXPECT_TRUE(hn.has_value()) << std::hex << nid;
        if (!hn) return {};
        EXPECT_TRUE(hn->integro);
        return {std::move(*hn), mapa_de_subnos(ndb, e->bidSub)};
    }
};

inline std::unique_ptr<PstRelido> gravar_e_reler(std::vector<NoEscrito> nos) {
    escrita::ArquivoPst arquivo(escrita::SaidaPst::memoria());
    for (auto& n : nos) {
        auto dados = escrita::gravar_dados(arquivo, n.pedacos);
        auto subnos = escrita::gravar_subnos(n.subnos, arquivo);
        EXPECT_TRUE(dados.ok() && subnos.ok());
        if (!dados || !subnos) return nullptr;
        arquivo.nos.push_back({*dados, *subnos, n.nid, 0});
    }
    auto saida = escrita::gravar_mapas_e_cabecalho(std::move(arquivo), escrita::Rgnid{}, 1);
    EXPECT_TRUE(saida.ok());
    if (!saida) return nullptr;
    auto relido = std::make_unique<PstRelido>();
    relido->bytes = saida->soltar_bytes();
    EXPECT_EQ(escrita::auditar_pst(relido->bytes), std::vector<std::string>{});
    const auto cabecalho = ler_cabecalho(relido->bytes);
    EXPECT_TRUE(cabecalho.has_value());
    if (!cabecalho) return nullptr;
    relido->ndb = carregar_ndb(relido->bytes, relido->bytes.size(), *cabecalho, false);
    return relido;
}

}  // namespace correio::pst::teste
