// Test-only round trip of the LTP builders: nodes written into a PST in
// memory by the file layer, then read back by the store reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "pst/escrita/subnos.hpp"
#include "escrita/arquivo_pst.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst::escrita::teste {

struct NoEscrito {
    uint32_t nid = 0;
    Pedacos pedacos;
    ListaSubnos subnos;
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
    auto arquivo = teste::arquivo_em_memoria();
    for (auto& n : nos) {
        auto dados = gravar_dados(arquivo, n.pedacos);
        auto subnos = gravar_subnos(n.subnos, arquivo);
        EXPECT_TRUE(dados.ok() && subnos.ok());
        if (!dados || !subnos) return nullptr;
        arquivo.nos.push_back({*dados, *subnos, n.nid, 0});
    }
    auto relido = std::make_unique<PstRelido>();
    relido->bytes = teste::finalizar(std::move(arquivo));
    teste::auditar(relido->bytes);
    relido->ndb = teste::carregar(relido->bytes);
    return relido;
}

}  // namespace correio::pst::escrita::teste
