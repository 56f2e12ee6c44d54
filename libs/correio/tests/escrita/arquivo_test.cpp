#include <fcntl.h>
#include <sys/mman.h>

#include "arquivo_pst.hpp"
#include "pst/escrita/arquivo.hpp"
#include "correio/pst/ndb/arvore.hpp"
#include "correio/pst/ndb/bloco.hpp"

namespace correio::pst::escrita {
namespace {

using teste::padrao;

// Stored bytes and trailer fields of a block as the file holds them.
struct Gravado {
    bin::Leitor arquivo;
    BlocoGravado bloco;

    Bytes dados() const { return *arquivo.fatia(bloco.ib, bloco.cb); }
    uint64_t trailer() const { return bloco.ib + tamanho_bloco(FormatoPst::Unicode, bloco.cb) - 16; }
};

// The compact block list gives back every entry as it was added, by index and
// by a pass: across runs (past a run's capacity and a chunk of steps, a BID
// step that is odd or not upward, an offset not above the one before or not a
// multiple of 64 away), with steps of several bytes and cb at both ends.
TEST(ListaBlocos, DevolveCadaEntradaComoDada) {
    std::vector<BlocoGravado> dadas;
    for (uint64_t i = 0; i < 20000; ++i) dadas.push_back({4 * (i + 1), PRIMEIRO_LIVRE + 192 * i, static_cast<uint16_t>(i % 8177)});
    struct Passo {
        int64_t bid;
        int64_t ib;
        uint16_t cb;
    };
    const Passo passos[] = {
        {4, int64_t{1} << 40, 17}, {int64_t{1} << 36, 64, 0}, {6, 128, 8176}, {2, 64, 65535}, {3, 64, 1},
        {2, 64, 2},                {2, 0, 3},                 {4, -64, 4},    {4, 32, 5},     {4, 64, 6},
        {-8, 64, 7},               {4, 64, 8},
    };
    ListaBlocos lista;
    for (const auto& b : dadas) lista.push_back(b);
    bool em_ordem = true;
    for (const Passo& p : passos) {
        const BlocoGravado antes = dadas.back();
        dadas.push_back({antes.bid + static_cast<uint64_t>(p.bid), antes.ib + static_cast<uint64_t>(p.ib), p.cb});
        lista.push_back(dadas.back());
        em_ordem = em_ordem && p.bid > 0;
        EXPECT_EQ(lista.em_ordem(), em_ordem) << dadas.size();
        EXPECT_EQ(lista.back(), dadas.back());
    }
    ASSERT_EQ(lista.size(), dadas.size());
    for (size_t i = 0; i < dadas.size(); ++i) ASSERT_EQ(lista[i], dadas[i]) << i;
    EXPECT_TRUE(std::equal(lista.begin(), lista.end(), dadas.begin(), dadas.end()));
}

TEST(GravarBloco, PoeCadaBlocoNoLugarETamanhoDoFormato) {
    struct Caso {
        size_t tamanho;
        bool interno;
        uint64_t ocupa;
    };
    const Caso casos[] = {{100, false, 128}, {0, false, 64}, {8176, false, 8192}, {48, true, 64}, {49, false, 128}};
    ArquivoPst arquivo = teste::arquivo_em_memoria(CRIPTO_NENHUMA);
    std::vector<std::vector<std::byte>> dados;
    uint64_t esperado_ib = PRIMEIRO_LIVRE;
    for (size_t i = 0; i < std::size(casos); ++i) {
        dados.push_back(padrao(casos[i].tamanho, static_cast<unsigned>(i)));
        auto bid = gravar_bloco(arquivo, dados.back(), casos[i].interno);
        ASSERT_TRUE(bid.ok());
        EXPECT_EQ(*bid, (i + 1) * 4 + (casos[i].interno ? 2 : 0)) << i;
        EXPECT_EQ(arquivo.blocos.back(), (BlocoGravado{*bid, esperado_ib, static_cast<uint16_t>(casos[i].tamanho)})) << i;
        esperado_ib += casos[i].ocupa;
    }
    EXPECT_EQ(arquivo.proximo_livre, esperado_ib);
    EXPECT_TRUE(arquivo.lacunas.empty());
    const auto blocos = arquivo.blocos;
    for (const BlocoGravado& b : blocos) {
        if (!bid_interno(b.bid)) arquivo.nos.push_back({b.bid, 0, static_cast<uint32_t>(b.bid * 8 + 1), 0});
    }
    const auto bytes = teste::finalizar(std::move(arquivo));
    teste::auditar(bytes);

    const bin::Leitor leitor(bytes);
    for (size_t i = 0; i < blocos.size(); ++i) {
        const Gravado g{leitor, blocos[i]};
        EXPECT_EQ(*leitor.u16(g.trailer()), blocos[i].cb);
        EXPECT_EQ(*leitor.u16(g.trailer() + 2), assinatura_bloco(blocos[i].ib, blocos[i].bid));
        EXPECT_EQ(*leitor.u32(g.trailer() + 4), blocos[i].cb == 0 ? 0u : crc_pst(dados[i]));
        EXPECT_EQ(*leitor.u64(g.trailer() + 8), blocos[i].bid);
        EXPECT_TRUE(std::ranges::equal(g.dados(), dados[i]));
    }
    const Ndb ndb = teste::carregar(bytes);
    for (size_t i = 0; i < blocos.size(); ++i) {
        auto lido = ler_bloco(ndb, blocos[i].bid);
        ASSERT_TRUE(lido);
        EXPECT_TRUE(lido->integro);
        EXPECT_EQ(lido->dados, dados[i]);
    }
}

// Data blocks are stored encoded and their CRC covers the stored bytes;
// internal blocks are always plain. Our reader gives every stream back.
TEST(GravarBloco, CodificaOsBlocosDeDadosPeloMetodoDoArquivo) {
    for (uint8_t cripto : {CRIPTO_NENHUMA, CRIPTO_PERMUTACAO, CRIPTO_CICLICA}) {
        SCOPED_TRACE(static_cast<int>(cripto));
        ArquivoPst arquivo = teste::arquivo_em_memoria(cripto);
        const auto dados = padrao(BLOCO_ESCRITO_MAX + 1, cripto);
        auto bid = gravar_fluxo(arquivo, dados);
        ASSERT_TRUE(bid.ok());
        ASSERT_EQ(arquivo.blocos.size(), 3u);
        arquivo.nos.push_back({*bid, 0, 0x21, 0});
        const auto blocos = arquivo.blocos;
        const auto bytes = teste::finalizar(std::move(arquivo));
        teste::auditar(bytes);

        const bin::Leitor leitor(bytes);
        const Gravado primeiro{leitor, blocos[0]};
        std::vector<std::byte> esperado(dados.begin(), dados.begin() + BLOCO_ESCRITO_MAX);
        if (cripto == CRIPTO_PERMUTACAO) codificar_permutacao(esperado);
        if (cripto == CRIPTO_CICLICA) decodificar_ciclico(esperado, static_cast<uint32_t>(blocos[0].bid));
        EXPECT_TRUE(std::ranges::equal(primeiro.dados(), esperado));
        EXPECT_EQ(cripto != CRIPTO_NENHUMA, !std::ranges::equal(primeiro.dados(), std::span(dados).first(BLOCO_ESCRITO_MAX)));
        const Gravado xbloco{leitor, blocos[2]};
        EXPECT_EQ(*leitor.u8(xbloco.bloco.ib), 0x01);  // plain btype

        const Ndb ndb = teste::carregar(bytes);
        EXPECT_EQ(ndb.cripto(), cripto);
        DadosLidos lidos;
        const auto juntos = ler_arvore_dados_juntos(ndb, *bid, lidos);
        EXPECT_EQ(lidos.faltando + lidos.ruins, 0u);
        EXPECT_EQ(juntos, dados);
    }
}

TEST(PaginasDeMapa, ContaAsPaginasDeCadaIntervalo) {
    const std::pair<uint64_t, unsigned> casos[] = {{0, 2},   {1, 1},     {7, 1},    {8, 2},     {127, 1},
                                                   {128, 3}, {129, 1},   {624, 3},  {8192, 3},  {8193, 1},
                                                   {8200, 2}, {39936, 3}, {8065, 1}};
    for (auto [k, paginas] : casos) EXPECT_EQ(paginas_de_mapa(k), paginas) << k;
}

// A candidate that would cross the map area of the next interval goes after
// it, and what was skipped becomes a gap.
TEST(ReservarEspaco, PulaAsAreasDeMapa) {
    for (uint64_t k : {1u, 8u, 128u, 8192u}) {
        SCOPED_TRACE(k);
        ArquivoPst arquivo = teste::arquivo_em_memoria();
        arquivo.proximo_livre = inicio_intervalo(k) - 64;
        auto ib = reservar_espaco(arquivo, 128, 64);
        ASSERT_TRUE(ib.ok());
        EXPECT_EQ(*ib, inicio_intervalo(k) + 512 * paginas_de_mapa(k));
        EXPECT_EQ(arquivo.lacunas, (std::vector<Lacuna>{{inicio_intervalo(k) - 64, inicio_intervalo(k)}}));
        EXPECT_EQ(arquivo.proximo_livre, *ib + 128);
    }
    ArquivoPst arquivo = teste::arquivo_em_memoria();
    arquivo.proximo_livre = PRIMEIRO_LIVRE + 64;
    auto pagina = reservar_espaco(arquivo, 512, 512);
    ASSERT_TRUE(pagina.ok());
    EXPECT_EQ(*pagina, PRIMEIRO_LIVRE + 512);
    EXPECT_EQ(arquivo.lacunas, (std::vector<Lacuna>{{PRIMEIRO_LIVRE + 64, PRIMEIRO_LIVRE + 512}}));
}

// Streams of every shape of data tree, read back whole.
TEST(GravarDados, MontaArvoresDeDadosLegiveis) {
    struct Caso {
        uint64_t tamanho;
        size_t blocos;      // data and internal blocks written
        int nivel_topo;     // -1 data block, 1 XBLOCK, 2 XXBLOCK
    };
    const Caso casos[] = {{1, 1, -1}, {BLOCO_ESCRITO_MAX, 1, -1}, {BLOCO_ESCRITO_MAX + 1, 3, 1},
                          {BLOCO_ESCRITO_MAX * 1021, 1022, 1}, {BLOCO_ESCRITO_MAX * 1021 + 5, 1022 + 3, 2}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tamanho);
        ArquivoPst arquivo = teste::arquivo_em_memoria();
        const auto dados = padrao(caso.tamanho);
        auto bid = gravar_dados(arquivo, dividir_em_blocos(dados));
        ASSERT_TRUE(bid.ok());
        EXPECT_EQ(arquivo.blocos.size(), caso.blocos);
        EXPECT_EQ(*bid, arquivo.blocos.back().bid);  // the top block is written last
        EXPECT_EQ(bid_interno(*bid), caso.nivel_topo > 0);
        arquivo.nos.push_back({*bid, 0, 0x21, 0});
        const auto bytes = teste::finalizar(std::move(arquivo));
        teste::auditar(bytes);
        const Ndb ndb = teste::carregar(bytes);
        if (caso.nivel_topo > 0) {
            auto topo = ler_bloco(ndb, *bid);
            ASSERT_TRUE(topo);
            bin::Leitor x(topo->dados);
            EXPECT_EQ(*x.u8(1), caso.nivel_topo);
            EXPECT_EQ(*x.u32(4), caso.tamanho);
        }
        DadosLidos lidos;
        const auto juntos = ler_arvore_dados_juntos(ndb, *bid, lidos);
        EXPECT_EQ(lidos.faltando + lidos.ruins, 0u);
        EXPECT_TRUE(juntos == dados);
    }
    ArquivoPst vazio = teste::arquivo_em_memoria();
    auto bid = gravar_dados(vazio, Pedacos{});
    ASSERT_TRUE(bid.ok());
    EXPECT_EQ(*bid, 0u);
    EXPECT_TRUE(vazio.blocos.empty());
    EXPECT_EQ(vazio.fim_escrito, 0u);
    EXPECT_EQ(dividir_em_blocos({}).size(), 0u);
}

// What the format cannot hold is an error value, and nothing is left behind.
TEST(GravarDados, RecusaOQueOFormatoNaoComporta) {
    ArquivoPst arquivo = teste::arquivo_em_memoria();
    const auto grande = padrao(BLOCO_ESCRITO_MAX + 1);
    auto bloco = gravar_bloco(arquivo, grande, false);
    ASSERT_FALSE(bloco.ok());
    EXPECT_EQ(bloco.erro(), ErroEscrita::ForaDoFormato);
    auto pedacos = gravar_dados(arquivo, Pedacos{grande, grande});
    EXPECT_EQ(pedacos.erro(), ErroEscrita::ForaDoFormato);
    std::vector<uint64_t> bids(XBLOCO_MAX_BIDS + 1, 4);
    EXPECT_EQ(gravar_xbloco(arquivo, 1, bids, 0).erro(), ErroEscrita::ForaDoFormato);
    EXPECT_EQ(gravar_xbloco(arquivo, 3, std::span(bids).first(2), 0).erro(), ErroEscrita::ForaDoFormato);
    EXPECT_EQ(gravar_em(arquivo, DESLOCAMENTO_MAX, std::span(grande).first(2)).erro(), ErroEscrita::ForaDoFormato);
    arquivo.proximo_livre = DESLOCAMENTO_MAX + 64;
    EXPECT_EQ(reservar_espaco(arquivo, 64, 64).erro(), ErroEscrita::ForaDoFormato);
    arquivo.proximo_livre = PRIMEIRO_LIVRE;

    // A stream past the 32-bit lcbTotal: never touched, so reserved address
    // space without memory behind it is enough.
    const size_t longo = (size_t{1} << 32) + 1;
    void* mapa = ::mmap(nullptr, longo, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapa, MAP_FAILED);
    auto fluxo = gravar_fluxo(arquivo, Bytes(static_cast<const std::byte*>(mapa), longo));
    ::munmap(mapa, longo);
    EXPECT_EQ(fluxo.erro(), ErroEscrita::DadosDemais);

    EXPECT_TRUE(arquivo.blocos.empty());
    EXPECT_EQ(arquivo.proximo_bloco, 1u);
    EXPECT_EQ(arquivo.fim_escrito, 0u);
}

// The file output gives the same bytes as the memory one, and a failing
// device surfaces as an error of the write or of the close.
TEST(SaidaPst, ArquivoIgualAMemoriaEErrosDoDispositivoVoltam) {
    const auto escrever = [](ArquivoPst& arquivo) -> Resultado<void> {
        auto bid = gravar_fluxo(arquivo, padrao(3 * BLOCO_ESCRITO_MAX + 17));
        if (!bid) return nucleo::falha(bid.erro());
        arquivo.nos.push_back({*bid, 0, 0x21, 0});
        return {};
    };
    ArquivoPst memoria = teste::arquivo_em_memoria();
    ASSERT_TRUE(escrever(memoria).ok());
    const auto esperado = teste::finalizar(std::move(memoria));

    teste::ArquivoTemporario temporario("saida.pst");
    ArquivoPst arquivo(SaidaPst::arquivo(temporario.criar()));
    ASSERT_TRUE(escrever(arquivo).ok());
    auto saida = gravar_mapas_e_cabecalho(std::move(arquivo), Rgnid{}, 0x51C0FFEE);
    ASSERT_TRUE(saida.ok());
    EXPECT_EQ(saida->tamanho(), esperado.size());
    EXPECT_FALSE(saida->fechar());
    EXPECT_EQ(correio::teste::ler_arquivo(temporario.caminho()), esperado);

    const int cheio = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (cheio < 0) GTEST_SKIP() << "sem /dev/full";
    ArquivoPst sem_espaco(SaidaPst::arquivo(nucleo::Descritor(cheio)));
    auto escrito = escrever(sem_espaco);
    std::error_code erro = escrito ? std::error_code{} : escrito.erro();
    if (escrito) {
        auto fim = gravar_mapas_e_cabecalho(std::move(sem_espaco), Rgnid{}, 1);
        erro = fim ? fim->fechar() : fim.erro();
    }
    EXPECT_EQ(erro, std::errc::no_space_on_device);
}

// Many buffers' worth through the queue of the writing thread: appends from a
// few bytes to several buffers, zero runs left as holes or written out, and
// overwrites of bytes long written or still buffered give the file exactly
// the memory output's bytes.
TEST(SaidaPst, ArquivoIgualAMemoriaPorMuitosBuffers) {
    const std::vector<std::byte> dados = padrao(3 * TAMANHO_BUFFER + 11);
    teste::ArquivoTemporario temporario("muitos.bin");
    SaidaPst arquivo = SaidaPst::arquivo(temporario.criar());
    SaidaPst memoria = SaidaPst::memoria();
    const auto em_ambas = [&](const auto& passo) {
        EXPECT_FALSE(passo(arquivo));
        EXPECT_FALSE(passo(memoria));
    };
    for (size_t i = 0; i < 40; ++i) {
        const size_t n = i * 7919 * 31 % dados.size();
        em_ambas([&](SaidaPst& s) { return s.acrescentar(Bytes(dados).first(n)); });
        if (i % 5 == 0) em_ambas([&](SaidaPst& s) { return s.acrescentar_zeros(i % 10 == 0 ? 100 * 1024 : 300); });
        // Room made at the end and filled, up to a block's size, wherever the buffer stands.
        const size_t lugar = i * 997 % 8192 + 1;
        em_ambas([&](SaidaPst& s) {
            auto vago = s.acrescentar_lugar(lugar);
            if (!vago) return vago.erro();
            std::copy_n(dados.begin() + static_cast<std::ptrdiff_t>(i), lugar, vago->begin());
            return std::error_code{};
        });
        if (i % 7 == 3) {
            for (const uint64_t onde : {memoria.tamanho() / 3, memoria.tamanho() - 10}) {
                em_ambas([&](SaidaPst& s) { return s.sobrescrever(onde, Bytes(dados).subspan(i, 10)); });
            }
        }
    }
    EXPECT_GT(memoria.tamanho(), 10 * TAMANHO_BUFFER);
    EXPECT_FALSE(memoria.acrescentar_lugar(TAMANHO_BUFFER + 1));
    EXPECT_FALSE(arquivo.acrescentar_lugar(TAMANHO_BUFFER + 1));
    EXPECT_FALSE(arquivo.fechar());
    EXPECT_EQ(correio::teste::ler_arquivo(temporario.caminho()), memoria.bytes());
}

}  // namespace
}  // namespace correio::pst::escrita
