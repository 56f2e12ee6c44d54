/*
 * Runs one table of folder trees through pastas_do_usuario and checks which folder becomes the top
 * and which recovered folders stand beside it. The two helpers build each tree by value, and a
 * single loop compares the result with its row. The IPM folder becomes the top only in the last
 * row, where its NID is found below the root and outside the recovered folders.
 */
#include "correio/pst/ltp/pastas_do_usuario.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace correio::pst {
namespace {

PastaLida pasta(uint32_t nid, std::vector<PastaLida> filhas = {}, uint8_t origem = ORIGEM_LISTADA) {
    PastaLida p;
    p.nid = nid;
    p.filhas = std::move(filhas);
    p.origem = origem;
    return p;
}

// Recovered folders carry NID 0, so an IPM of 0 would match one if the search went by number
// alone.
PastaLida recuperados(std::vector<PastaLida> filhas = {}) { return pasta(0, std::move(filhas), ORIGEM_RECUPERADOS); }

// The user's trees never overlap, so no road saves, lists or exports a folder twice.
TEST(PastasDoUsuario, UmaRegraParaCadaLoja) {
    struct Caso {
        const char* nome;
        PastaLida raiz;
        std::optional<uint32_t> nid_ipm;
        uint32_t topo;  // NID of the expected top
        bool com_ipm;
        size_t recuperadas;
    };
    const Caso casos[] = {
        {"sem IPM", pasta(NID_RAIZ, {pasta(0x8022), recuperados()}), std::nullopt, NID_RAIZ, false, 0},
        {"IPM é a raiz", pasta(NID_RAIZ, {pasta(0x8022), recuperados()}), NID_RAIZ, NID_RAIZ, false, 0},
        {"IPM ausente da árvore", pasta(NID_RAIZ, {pasta(0x8022), recuperados()}), 0x8042, NID_RAIZ, false, 0},
        {"IPM zero não é a pasta inventada", pasta(NID_RAIZ, {recuperados()}), 0, NID_RAIZ, false, 0},
        {"IPM só entre os órfãos", pasta(NID_RAIZ, {recuperados({pasta(0x8022)})}), 0x8022, NID_RAIZ, false, 0},
        {"IPM abaixo da raiz", pasta(NID_RAIZ, {pasta(0x8002, {pasta(0x8022)}), recuperados(), recuperados()}), 0x8022,
         0x8022, true, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const PastasDoUsuario usuario = pastas_do_usuario(c.raiz, c.nid_ipm);
        ASSERT_NE(usuario.topo, nullptr);
        EXPECT_EQ(usuario.topo->nid, c.topo);
        EXPECT_EQ(usuario.com_ipm, c.com_ipm);
        EXPECT_EQ(usuario.recuperadas.size(), c.recuperadas);
        for (const PastaLida* recuperada : usuario.recuperadas) EXPECT_EQ(recuperada->origem, ORIGEM_RECUPERADOS);
        // A recovered folder inside the top's own tree is not counted again: the last row gives 1
        // + 2 = 3 trees, the others 1.
        EXPECT_EQ(usuario.arvores().size(), 1 + c.recuperadas);
    }
}

}  // namespace
}  // namespace correio::pst
