#include "arquivo_pst.hpp"
#include "pst/escrita/subnos.hpp"
#include "correio/pst/ndb/arvore.hpp"
#include "correio/pst/ndb/bloco.hpp"

namespace correio::pst::escrita {
namespace {

using teste::padrao;

Subno subno(uint32_t nid, size_t tamanho = 0) {
    Subno s;
    s.nid = nid;
    if (tamanho > 0) s.pedacos = dividir_em_blocos(padrao(tamanho, nid));
    return s;
}

// Writes the list as the subnodes of node 0x21 and reads the file back.
struct Escrito {
    uint64_t bidSub = 0;
    std::vector<BlocoGravado> blocos;
    std::vector<std::byte> bytes;
    Ndb ndb;
};

Escrito escrever(const ListaSubnos& lista) {
    Escrito e;
    ArquivoPst arquivo = teste::arquivo_em_memoria();
    auto bid = gravar_subnos(lista, arquivo);
    EXPECT_TRUE(bid.ok());
    e.bidSub = bid.ok() ? *bid : 0;
    e.blocos.assign(arquivo.blocos.begin(), arquivo.blocos.end());
    arquivo.nos.push_back({0, e.bidSub, 0x21, 0});
    e.bytes = teste::finalizar(std::move(arquivo));
    teste::auditar(e.bytes);
    e.ndb = teste::carregar(e.bytes);
    return e;
}

std::vector<uint32_t> nids_do_slblock(const Ndb& ndb, uint64_t bid) {
    auto bloco = ler_bloco(ndb, bid);
    std::vector<uint32_t> nids;
    if (!bloco) return nids;
    bin::Leitor l(bloco->dados);
    for (uint16_t i = 0; i < *l.u16(2); ++i) nids.push_back(static_cast<uint32_t>(*l.u64(8 + i * 24)));
    return nids;
}

TEST(ListaSubnos, IndicesComecamEm1024EValemParaTodosOsTipos) {
    ListaSubnos lista;
    EXPECT_EQ(lista.novo_nid(0x1F), 0x801Fu);
    EXPECT_EQ(lista.novo_nid(0x05), 0x8025u);
    EXPECT_EQ(lista.tomar_indice(), 1026u);
    ListaSubnos adiantada;
    adiantada.proximo_indice = 1025;
    EXPECT_EQ(adiantada.novo_nid(0x1F), 0x803Fu);
}

TEST(GravarSubnos, ListaVaziaNaoGravaNada) {
    ArquivoPst arquivo = teste::arquivo_em_memoria();
    auto bid = gravar_subnos(ListaSubnos{}, arquivo);
    ASSERT_TRUE(bid.ok());
    EXPECT_EQ(*bid, 0u);
    EXPECT_TRUE(arquivo.blocos.empty());
}

// Entries sorted by NID whatever the order they were added in; a subnode
// without data gets one empty block (other readers cannot open BID 0), one
// without children keeps 0 there; a child tree lies before its parent.
TEST(GravarSubnos, OrdenaPorNidEGravaFilhosAntes) {
    ListaSubnos lista;
    lista.subnos.push_back(subno(0x692, 300));
    lista.subnos.push_back(subno(0x8005));
    lista.subnos.back().filhos.subnos.push_back(subno(0x801F, 9000));
    lista.subnos.push_back(subno(0x671, 40));
    lista.subnos.push_back(subno(0x805F));
    const Escrito e = escrever(lista);

    const auto topo = std::find_if(e.blocos.begin(), e.blocos.end(), [&](auto& b) { return b.bid == e.bidSub; });
    ASSERT_NE(topo, e.blocos.end());
    EXPECT_EQ(topo->cb, 8 + 4 * 24);
    EXPECT_EQ(nids_do_slblock(e.ndb, e.bidSub), (std::vector<uint32_t>{0x671, 0x692, 0x8005, 0x805F}));

    MapaSubnos mapa;
    ler_subnos(e.ndb, e.bidSub, mapa);
    ASSERT_EQ(mapa.size(), 4u);
    EXPECT_EQ(mapa.at(0x805F).bidSub, 0u);
    for (const uint32_t sem_dados : {0x805Fu, 0x8005u}) {
        const uint64_t bid = mapa.at(sem_dados).bidData;
        ASSERT_NE(bid, 0u);
        EXPECT_EQ(e.ndb.bloco(bid)->cb, 0u);
    }
    const uint64_t filho = mapa.at(0x8005).bidSub;
    ASSERT_NE(filho, 0u);
    EXPECT_LT(e.ndb.bloco(filho)->ib, e.ndb.bloco(e.bidSub)->ib);

    MapaSubnos netos;
    ler_subnos(e.ndb, filho, netos);
    DadosLidos longo;
    EXPECT_EQ(ler_arvore_dados_juntos(e.ndb, netos.at(0x801F).bidData, longo), padrao(9000, 0x801F));
    DadosLidos curto;
    EXPECT_EQ(ler_arvore_dados_juntos(e.ndb, mapa.at(0x692).bidData, curto), padrao(300, 0x692));
}

// Past one SLBLOCK an SIBLOCK indexes them, each entry with the first NID of its leaf.
TEST(GravarSubnos, MaisDe340SubnosGanhamUmSiblock) {
    ListaSubnos lista;
    for (uint32_t i = 341; i-- > 0;) lista.subnos.push_back(subno((1024 + i) * 32 + 0x1F));
    const Escrito e = escrever(lista);
    auto si = ler_bloco(e.ndb, e.bidSub);
    ASSERT_TRUE(si);
    bin::Leitor l(si->dados);
    EXPECT_EQ(*l.u8(1), 1);
    ASSERT_EQ(*l.u16(2), 2);
    EXPECT_EQ(*l.u64(8 + 16), (1024u + 340) * 32 + 0x1F);
    EXPECT_EQ(nids_do_slblock(e.ndb, *l.u64(8 + 16 + 8)).size(), 1u);
    MapaSubnos mapa;
    ler_subnos(e.ndb, e.bidSub, mapa);
    EXPECT_EQ(mapa.size(), 341u);
}

// The largest tree the two levels hold is written; one more subnode, at the
// top or deep inside, is an error and nothing is written.
TEST(GravarSubnos, AlemDe173400SubnosEErroSemNadaGravado) {
    ListaSubnos cheia;
    for (uint32_t i = 0; i < SUBNOS_MAX; ++i) cheia.subnos.push_back(subno(cheia.novo_nid(0x1F)));
    const Escrito e = escrever(cheia);
    EXPECT_EQ(e.blocos.size(), SUBNOS_MAX + SIBLOCO_MAX + 1);  // an empty data block each, the leaves, the top
    MapaSubnos mapa;
    ler_subnos(e.ndb, e.bidSub, mapa);
    EXPECT_EQ(mapa.size(), SUBNOS_MAX);

    ListaSubnos demais = cheia;
    demais.subnos.push_back(subno(demais.novo_nid(0x1F)));
    ListaSubnos funda;
    funda.subnos.push_back(subno(0x8005, 10));
    funda.subnos.back().filhos = demais;
    for (const ListaSubnos* lista : {&demais, &funda}) {
        ArquivoPst outro = teste::arquivo_em_memoria();
        auto recusado = gravar_subnos(*lista, outro);
        ASSERT_FALSE(recusado.ok());
        EXPECT_EQ(recusado.erro(), ErroEscrita::SubnosDemais);
        EXPECT_TRUE(outro.blocos.empty());
        EXPECT_EQ(outro.fim_escrito, 0u);
    }
}

}  // namespace
}  // namespace correio::pst::escrita
