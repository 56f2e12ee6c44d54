#include <algorithm>
#include <functional>

#include "arquivo_pst.hpp"
#include "correio/bin/escritor.hpp"
#include "pst/escrita/paginas.hpp"
#include "pst/escrita/subnos.hpp"
#include "correio/pst/ndb/arvore.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "nucleo/mapa.hpp"

namespace correio::pst::escrita {
namespace {

using teste::padrao;

struct PaginaLida {
    uint8_t cEnt, cEntMax, cbEnt, cLevel, ptype;
    uint64_t bid;
    std::vector<uint64_t> chaves;
};

PaginaLida ler_pagina(const bin::Leitor& f, uint64_t ib) {
    PaginaLida p{*f.u8(ib + 488), *f.u8(ib + 489), *f.u8(ib + 490), *f.u8(ib + 491), *f.u8(ib + 496),
                 *f.u64(ib + 504), {}};
    for (unsigned i = 0; i < p.cEnt; ++i) p.chaves.push_back(*f.u64(ib + i * p.cbEnt));
    return p;
}

// `blocos` one-byte data blocks and `nos` nodes, added in descending NID order.
ArquivoPst arquivo_com(size_t blocos, size_t nos) {
    ArquivoPst arquivo = teste::arquivo_em_memoria();
    for (size_t i = 0; i < blocos; ++i) EXPECT_TRUE(gravar_bloco(arquivo, padrao(1, static_cast<unsigned>(i)), false).ok());
    for (size_t i = nos; i-- > 0;) {
        const uint64_t bid = blocos > 0 ? arquivo.blocos[i % blocos].bid : 0;
        arquivo.nos.push_back({bid, 0, static_cast<uint32_t>((1024 + i) * 32 + 4), 0x8022});
    }
    return arquivo;
}

// Leaves of 15 NBT or 20 BBT entries; one more gives a root one level up
// whose keys are the first keys of its leaves, written after them.
TEST(GravarArvoreB, FolhasEMaisUmNivelQuandoNaoCabem) {
    struct Caso {
        size_t blocos, nos;
        uint8_t nivel_nbt, nivel_bbt;
    };
    const Caso casos[] = {{0, 0, 0, 0}, {1, 15, 0, 0}, {1, 16, 1, 0}, {20, 1, 0, 0}, {21, 1, 0, 1}, {21, 400, 2, 1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.blocos) + " blocos, " + std::to_string(caso.nos) + " nós");
        const auto bytes = teste::finalizar(arquivo_com(caso.blocos, caso.nos));
        teste::auditar(bytes);
        const bin::Leitor f(bytes);
        const PaginaLida nbt = ler_pagina(f, *f.u64(224));
        const PaginaLida bbt = ler_pagina(f, *f.u64(240));
        EXPECT_EQ(nbt.ptype, PTYPE_NBT);
        EXPECT_EQ(bbt.ptype, PTYPE_BBT);
        EXPECT_EQ(nbt.cLevel, caso.nivel_nbt);
        EXPECT_EQ(bbt.cLevel, caso.nivel_bbt);
        EXPECT_EQ(nbt.cEntMax, nbt.cLevel == 0 ? 15 : 20);
        EXPECT_EQ(bbt.cEntMax, 20);
        if (caso.nos == 16) {
            EXPECT_EQ(nbt.chaves, (std::vector<uint64_t>{1024 * 32 + 4, (1024 + 15) * 32 + 4}));
            EXPECT_EQ(nbt.bid, 3u);  // the two leaves took 1 and 2
        }
        if (caso.nos == 0) {
            EXPECT_EQ(nbt.cEnt, 0);
        }
        const Ndb ndb = teste::carregar(bytes);
        EXPECT_EQ(ndb.nos.size(), caso.nos);
        EXPECT_EQ(ndb.blocos.size(), caso.blocos);
    }
}

// The header, density list and first AMap of a file that ends in interval 0.
TEST(GravarMapasECabecalho, ArquivoPequeno) {
    ArquivoPst arquivo = arquivo_com(1, 1);  // a 64-byte block at 0x4800
    ASSERT_TRUE(gravar_bloco(arquivo, padrao(100), false).ok());  // 128 bytes at 0x4840
    arquivo.cripto = CRIPTO_CICLICA;
    const auto bytes = teste::finalizar(std::move(arquivo));
    teste::auditar(bytes);
    const bin::Leitor f(bytes);
    EXPECT_EQ(bytes.size(), 0x42400u);
    EXPECT_EQ(*f.u64(184), 0x42400u);  // ibFileEof
    EXPECT_EQ(*f.u64(192), 0x4400u);   // ibAMapLast
    EXPECT_EQ(*f.u16(10), 23);
    EXPECT_EQ(*f.u8(248), 2);  // fAMapValid
    EXPECT_EQ(*f.u8(513), CRIPTO_CICLICA);
    EXPECT_EQ(*f.u64(516), 3u * 4);  // bidNextB: the BID the next data block gets
    EXPECT_EQ(*f.u32(40), 0x51C0FFEEu);
    for (unsigned m = 1; m < 128; ++m) EXPECT_EQ(*f.u8(256 + m), 0xFF) << m;
    for (unsigned i = 0; i < 128; ++i) EXPECT_EQ(*f.u8(384 + i), 0xFF) << i;

    // Pages 1 and 2 went to the NBT and BBT; the density list took 3 and the
    // header's next page BID is free.
    const PaginaLida dlist = ler_pagina(f, POSICAO_DLIST);
    EXPECT_EQ(dlist.ptype, PTYPE_DLIST);
    EXPECT_EQ(dlist.bid, 3u);
    EXPECT_EQ(*f.u32(POSICAO_DLIST + 4), 0u);  // ulCurrentPage
    EXPECT_EQ(*f.u64(32), 4u);                 // bidNextP

    // AMap 0: its own two map pages, the blocks at 0x4800 to 0x48BF, the gap
    // up to the first B-tree page at 0x4A00, the two B-tree pages, nothing more.
    const std::vector<uint8_t> inicio_amap{0xFF, 0xFF, 0xE0, 0xFF, 0xFF, 0x00};
    for (size_t i = 0; i < inicio_amap.size(); ++i) EXPECT_EQ(*f.u8(0x4400 + i), inicio_amap[i]) << i;
    EXPECT_EQ(*f.u8(0x4400 + 496), PTYPE_AMAP);
    EXPECT_EQ(*f.u8(0x4600 + 496), PTYPE_PMAP);
    EXPECT_EQ(*f.u64(200), (3968u - 16 - 3 - 16) * 64);  // cbAMapFree
    EXPECT_EQ(*f.u8(256), 255);

    auto cabecalho = ler_cabecalho(bytes);
    ASSERT_TRUE(cabecalho);
    EXPECT_TRUE(cabecalho->valido);
    EXPECT_EQ(cabecalho->formato, FormatoPst::Unicode);
}

// Finishes a file output with the store node, closes it, and maps it for
// reading once the audit and pffinfo have judged it.
nucleo::MapaArquivo finalizar_em_disco(ArquivoPst&& arquivo, const teste::ArquivoTemporario& temporario) {
    teste::gravar_no_da_caixa(arquivo);
    auto saida = gravar_mapas_e_cabecalho(std::move(arquivo), Rgnid{}, 7);
    EXPECT_TRUE(saida.ok());
    if (saida) {
        EXPECT_FALSE(saida->fechar());
    }
    auto mapa = nucleo::MapaArquivo::abrir(temporario.caminho());
    EXPECT_TRUE(mapa.ok());
    if (!mapa) return {};
    teste::auditar(mapa->bytes());
    teste::julgar_com_pffinfo(temporario.caminho());
    return std::move(*mapa);
}

// A file past allocation interval 128 (FMap) written through a file
// descriptor: one stream of 33 MB under an XXBLOCK.
TEST(GravarMapasECabecalho, ArquivoAlemDoIntervalo128) {
    teste::ArquivoTemporario temporario("grande.pst");
    ArquivoPst arquivo(SaidaPst::arquivo(temporario.criar()));
    const auto dados = padrao(inicio_intervalo(129) - PRIMEIRO_LIVRE);
    auto bid = gravar_fluxo(arquivo, dados);
    ASSERT_TRUE(bid.ok());
    arquivo.nos.push_back({*bid, 0, 0x8004, 0});
    const auto mapa = finalizar_em_disco(std::move(arquivo), temporario);
    const auto bytes = mapa.bytes();
    ASSERT_FALSE(bytes.empty());
    const bin::Leitor f(bytes);
    EXPECT_GT(*f.u64(184), inicio_intervalo(129));
    // Its fill bytes, like rgbFM's, are checked against the AMaps by the audit.
    EXPECT_EQ(*f.u8(inicio_intervalo(128) + 2 * TAMANHO_PAGINA + 496), PTYPE_FMAP);

    const Ndb ndb = teste::carregar(bytes);
    DadosLidos lidos;
    const auto juntos = ler_arvore_dados_juntos(ndb, *bid, lidos);
    EXPECT_EQ(lidos.faltando + lidos.ruins, 0u);
    EXPECT_TRUE(juntos == dados);
}

// Blocks, pages and maps past 4 GiB keep their 64-bit offsets. The space
// below is a recorded gap, as if the allocator had skipped it, and stays a
// hole in the file, so the test costs little disk.
TEST(GravarMapasECabecalho, ArquivoAlemDe4GiB) {
    teste::ArquivoTemporario temporario("alem.pst");
    ArquivoPst arquivo(SaidaPst::arquivo(temporario.criar()));
    const uint64_t longe = inicio_intervalo(17000) + 64;
    arquivo.lacunas.push_back({arquivo.proximo_livre, longe});
    arquivo.proximo_livre = longe;
    const auto dados = padrao(3 * BLOCO_ESCRITO_MAX);
    auto bid = gravar_fluxo(arquivo, dados);
    ASSERT_TRUE(bid.ok());
    ListaSubnos subnos;
    subnos.subnos.push_back({dividir_em_blocos(padrao(10)), subnos.novo_nid(0x1F), {}});
    auto sub = gravar_subnos(subnos, arquivo);
    ASSERT_TRUE(sub.ok());
    arquivo.nos.push_back({*bid, *sub, 0x8004, 0});
    EXPECT_GT(arquivo.blocos.front().ib, uint64_t{1} << 32);
    const auto mapa = finalizar_em_disco(std::move(arquivo), temporario);
    const auto bytes = mapa.bytes();
    ASSERT_FALSE(bytes.empty());
    const bin::Leitor f(bytes);
    EXPECT_EQ(*f.u64(184), inicio_intervalo(17001));
    EXPECT_EQ(*f.u8(inicio_intervalo(8192) + 2 * TAMANHO_PAGINA + 496), PTYPE_FPMAP);
    EXPECT_EQ(*f.u8(256), 255);  // AMap 0 is mostly free now

    const Ndb ndb = teste::carregar(bytes);
    DadosLidos lidos;
    const auto juntos = ler_arvore_dados_juntos(ndb, *bid, lidos);
    EXPECT_TRUE(juntos == dados);
    MapaSubnos lidos_sub;
    ler_subnos(ndb, *sub, lidos_sub);
    EXPECT_EQ(lidos_sub.size(), 1u);
}

// The header CRCs of a file patched by a test, made right again.
void refazer_crcs(std::vector<std::byte>& bytes) {
    bin::Escritor e(bytes);
    e.corrigir<uint32_t>(4, crc_pst(std::span(bytes).subspan(8, 471)));
    e.corrigir<uint32_t>(524, crc_pst(std::span(bytes).subspan(8, 516)));
}

// A header field set to `valor`, both CRCs made right again.
template <typename T>
std::function<void(std::vector<std::byte>&)> campo_do_cabecalho(uint64_t pos, T valor) {
    return [pos, valor](std::vector<std::byte>& b) {
        bin::Escritor(b).corrigir<T>(pos, valor);
        refazer_crcs(b);
    };
}

// An internal block of subnodes with one entry: an SLBLOCK (cLevel 0) whose
// entry has `bid` as bidData and no bidSub, or an SIBLOCK (cLevel 1) whose
// entry names the SLBLOCK `bid`.
uint64_t um_subno(ArquivoPst& a, uint8_t cLevel, uint32_t nid, uint64_t bid) {
    std::vector<std::byte> bloco(cLevel == 0 ? 8 + 24 : 8 + 16, std::byte{0});
    bin::Escritor e(bloco);
    e.corrigir<uint8_t>(0, 0x02);
    e.corrigir<uint8_t>(1, cLevel);
    e.corrigir<uint16_t>(2, 1);
    e.corrigir<uint64_t>(8, nid);
    e.corrigir<uint64_t>(16, bid);
    return *gravar_bloco(a, bloco, true);
}

// The audit finds each fault it is there for; one fault per row.
TEST(AuditarPst, AchaCadaDefeito) {
    struct Caso {
        const char* nome;
        std::function<void(ArquivoPst&)> antes;
        std::function<void(std::vector<std::byte>&)> depois;
        const char* esperado;
    };
    const auto nada_antes = [](ArquivoPst&) {};
    const auto nada_depois = [](std::vector<std::byte>&) {};
    const Caso casos[] = {
        {"bloco estragado", nada_antes, [](auto& b) { b[PRIMEIRO_LIVRE] ^= std::byte{1}; }, "CRC errado"},
        {"cabeçalho estragado", nada_antes, [](auto& b) { b[100] ^= std::byte{1}; }, "dwCRCPartial"},
        {"fim do cabeçalho estragado", nada_antes, [](auto& b) { b[500] ^= std::byte{1}; }, "dwCRCFull"},
        {"arquivo cortado", nada_antes, [](auto& b) { b.resize(b.size() - 512); }, "ibFileEof"},
        {"bit de AMap a mais", nada_antes, [](auto& b) {
             b[0x4400 + 400] = std::byte{0x01};
             bin::Escritor(b).corrigir<uint32_t>(0x4400 + 500, crc_pst(std::span(b).subspan(0x4400, 496)));
         }, "bits diferem"},
        {"espaço pulado sem lacuna", [](ArquivoPst& a) { a.proximo_livre += 4096; }, nada_depois, "bits diferem"},
        {"BID que não existe", [](ArquivoPst& a) { a.nos.push_back({0x400, 0, 0x42, 0}); }, nada_depois, "não existe"},
        {"NID repetido", [](ArquivoPst& a) { a.nos.push_back(a.nos.front()); }, nada_depois, "repetida"},
        {"subnó sem bloco de dados", [](ArquivoPst& a) {
             a.nos.push_back({a.blocos.front().bid, um_subno(a, 0, 0x801F, 0), 0x10004, 0x8022});
         }, nada_depois, "sem bloco de dados"},
        {"XBLOCK com lcbTotal errado", [](ArquivoPst& a) {
             const uint64_t filhos[] = {a.blocos[0].bid, a.blocos[1].bid};
             a.nos.push_back({*gravar_xbloco(a, 1, filhos, 3), 0, 0x10004, 0x8022});
         }, nada_depois, "lcbTotal 3 em vez de 2"},
        {"XBLOCK que cita blocos internos", [](ArquivoPst& a) {
             const uint64_t filhos[] = {a.blocos[0].bid};
             const uint64_t x = *gravar_xbloco(a, 1, filhos, 1);
             const uint64_t neto[] = {x};
             a.nos.push_back({*gravar_xbloco(a, 1, neto, 1), 0, 0x10004, 0x8022});
         }, nada_depois, "aponta para bloco interno"},
        {"SIBLOCK cuja chave não é a da folha", [](ArquivoPst& a) {
             // The leaf's entry is 0x801F; the SIBLOCK names it 0x803F.
             const uint64_t folha = um_subno(a, 0, 0x801F, a.blocos.front().bid);
             a.nos.push_back({a.blocos.front().bid, um_subno(a, 1, 0x803F, folha), 0x10004, 0x8022});
         }, nada_depois, "nid do SIENTRY difere"},
        {"wVer de ANSI", nada_antes, campo_do_cabecalho<uint16_t>(10, 14), "wVer 14"},
        {"wVer de páginas de 4 KiB", nada_antes, campo_do_cabecalho<uint16_t>(10, 36), "wVer 36"},
        {"página depois de bidNextP", nada_antes, campo_do_cabecalho<uint64_t>(32, 3), "bidNextP"},
        {"livres errados", nada_antes, campo_do_cabecalho<uint64_t>(200, 64), "cbAMapFree"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ArquivoPst arquivo = arquivo_com(3, 2);
        caso.antes(arquivo);
        auto bytes = teste::finalizar(std::move(arquivo));
        caso.depois(bytes);
        const auto problemas = auditar_pst(bytes);
        const bool achou = std::any_of(problemas.begin(), problemas.end(),
                                       [&](const std::string& p) { return p.find(caso.esperado) != std::string::npos; });
        EXPECT_TRUE(achou) << ::testing::PrintToString(problemas);
    }
    EXPECT_FALSE(auditar_pst(teste::bytes_de("!BDN")).empty());
}

}  // namespace
}  // namespace correio::pst::escrita
