// The store open on small generated stores: the folder tree, orphans gathered
// in the recovered-items folder, the IPM subtree choice and the verdict.
#include <gtest/gtest.h>

#include "correio/bin/escritor.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/nomes.hpp"
#include "correio/pst/mensagem.hpp"
#include "nucleo/idioma.hpp"
#include "comum/montador.hpp"

namespace correio::pst {
namespace {

using teste::Loja;

constexpr uint32_t IPM = 0x8022;
constexpr uint32_t CAIXA_ENTRADA = 0x8042;

// Root -> IPM_SUBTREE -> Inbox with two messages.
Loja loja_basica() {
    Loja l;
    l.caixa("Caixa", IPM);
    l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {IPM}, {});
    l.pasta(IPM, "IPM_SUBTREE", NID_RAIZ, {CAIXA_ENTRADA}, {});
    l.pasta(CAIXA_ENTRADA, "Inbox", IPM, {}, {0x200024, 0x200044});
    l.mensagem(0x200024, CAIXA_ENTRADA, "um");
    l.mensagem(0x200044, CAIXA_ENTRADA, "dois");
    return l;
}

const PastaLida* recuperados(const PastaLida& pasta) {
    if (pasta.origem == ORIGEM_RECUPERADOS) return &pasta;
    for (const auto& f : pasta.filhas) {
        if (const auto* r = recuperados(f)) return r;
    }
    return nullptr;
}

TEST(AbrirPst, LojaSadiaEIntegra) {
    const auto gerado = loja_basica().g.gerar();
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(leitor->situacao, Situacao::Integro);
    EXPECT_EQ(leitor->nome, "Caixa");
    EXPECT_EQ(leitor->contagem.pastas, 3u);
    EXPECT_EQ(leitor->contagem.mensagens, 2u);
    EXPECT_EQ(leitor->nid_ipm, IPM);
    EXPECT_FALSE(leitor->saude.varredura);
    EXPECT_EQ(recuperados(leitor->raiz), nullptr);
    const PastaLida* inbox = pasta_por_nid(CAIXA_ENTRADA, leitor->raiz);
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(nome_da_pasta(*inbox), "Inbox");
    EXPECT_EQ(inbox->mensagens, (std::vector<uint32_t>{0x200024, 0x200044}));
    // The root has no name of its own: it gets a made-up one.
    EXPECT_EQ(nome_da_pasta(leitor->raiz), "Pasta 0x122");
}

// The same store in every variant and crypt method reads the same.
TEST(AbrirPst, TodosOsFormatosECifras) {
    const std::pair<FormatoPst, uint8_t> casos[] = {
        {FormatoPst::Ansi, CRIPTO_NENHUMA},
        {FormatoPst::Unicode, CRIPTO_PERMUTACAO},
        {FormatoPst::Unicode4k, CRIPTO_CICLICA},
    };
    for (const auto& [formato, cripto] : casos) {
        Loja l{teste::GeradorPst(formato, cripto)};
        l.caixa("Caixa", IPM);
        l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {IPM}, {});
        l.pasta(IPM, "IPM_SUBTREE", NID_RAIZ, {}, {0x200024});
        l.mensagem(0x200024, IPM, "olá");
        const auto gerado = l.g.gerar();
        const auto leitor = abrir_pst(gerado.vista());
        ASSERT_TRUE(leitor.has_value());
        EXPECT_EQ(leitor->formato, formato);
        EXPECT_EQ(leitor->situacao, Situacao::Integro);
        const auto m = ler_mensagem_por_nid(*leitor, 0x200024);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(assunto_da_mensagem(m->propriedades), "olá");
    }
}

TEST(AbrirPst, SoARaizESemConteudo) {
    Loja l;
    l.caixa("Vazia", std::nullopt);
    l.pasta(NID_RAIZ, "", NID_RAIZ, {}, {});
    const auto gerado = l.g.gerar();
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(leitor->situacao, Situacao::SemConteudo);
    EXPECT_FALSE(leitor->nid_ipm.has_value());
}

TEST(AbrirPst, OrfaosVaoParaItensRecuperadosSobOIpm) {
    nucleo::definir_idioma_atual("pt-BR");
    Loja l = loja_basica();
    // A folder whose parent is gone, holding a message by parent link only,
    // and a message whose folder is gone.
    l.pasta(0x8062, "Perdida", 0x9F02, {}, {});
    l.mensagem(0x200064, 0x8062, "achada");
    l.mensagem(0x200084, 0x9F22, "sem pasta");
    // Listed by the table and by its parent link: read once.
    l.mensagem(0x2000A4, CAIXA_ENTRADA, "sem linha");
    const auto gerado = l.g.gerar();
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(leitor->situacao, Situacao::Reparavel);
    EXPECT_EQ(leitor->contagem.pastas, 5u);  // root, IPM, Inbox, the orphan, recovered items
    EXPECT_EQ(leitor->contagem.mensagens, 5u);
    EXPECT_EQ(leitor->contagem.pastas_achadas, 1u);
    EXPECT_EQ(leitor->contagem.mensagens_achadas, 2u);
    EXPECT_EQ(leitor->contagem.mensagens_sem_pasta, 1u);

    const PastaLida* ipm = pasta_por_nid(IPM, leitor->raiz);
    ASSERT_NE(ipm, nullptr);
    const PastaLida& rec = ipm->filhas.back();
    EXPECT_EQ(rec.origem, ORIGEM_RECUPERADOS);
    EXPECT_EQ(rec.nid, 0u);
    // Unnamed until the reporting job names it in the user's language.
    EXPECT_EQ(nome_da_pasta(rec), std::nullopt);
    PastaLida nomeada = leitor->raiz;
    nomear_recuperados(nomeada, "Itens recuperados");
    EXPECT_EQ(nome_da_pasta(pasta_por_nid(IPM, nomeada)->filhas.back()), "Itens recuperados");
    EXPECT_EQ(nome_da_pasta(nomeada), nome_da_pasta(leitor->raiz));  // only the made-up folder
    ASSERT_EQ(rec.filhas.size(), 1u);
    EXPECT_EQ(rec.filhas[0].nid, 0x8062u);
    EXPECT_EQ(rec.filhas[0].origem, ORIGEM_ACHADA);
    EXPECT_EQ(rec.filhas[0].mensagens, (std::vector<uint32_t>{0x200064}));
    EXPECT_EQ(rec.mensagens, (std::vector<uint32_t>{0x200084}));
    const PastaLida* inbox = pasta_por_nid(CAIXA_ENTRADA, leitor->raiz);
    EXPECT_EQ(inbox->mensagens, (std::vector<uint32_t>{0x200024, 0x200044, 0x2000A4}));

    std::vector<uint32_t> todas;
    percorrer_pastas(leitor->raiz, todas);
    EXPECT_EQ(todas.size(), 5u);
    EXPECT_EQ(contar_mensagens(leitor->raiz), 5u);
}

TEST(AbrirPst, IpmQueNaoExisteNaArvoreFicaComONidDaCaixa) {
    Loja l;
    l.caixa("Caixa", 0x9F02);  // names a folder that is not there
    l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {0x8022}, {});
    l.pasta(0x8022, "Top", NID_RAIZ, {}, {});
    l.mensagem(0x200084, 0x9F22, "sem pasta");
    const auto gerado = l.g.gerar();
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    // No folder is named IPM_SUBTREE: the store's entry id stands, though no
    // folder has it, and the recovered items go under the root.
    EXPECT_EQ(leitor->nid_ipm, 0x9F02u);
    EXPECT_EQ(pasta_por_nid(0x9F02, leitor->raiz), nullptr);
    EXPECT_EQ(leitor->raiz.filhas.back().origem, ORIGEM_RECUPERADOS);
}

TEST(AbrirPst, EscolhaDoIpmPeloNome) {
    // Two root children named IPM_SUBTREE with the same message count: the
    // later wins a tie, the one with more child folders wins otherwise.
    for (const bool empate : {true, false}) {
        Loja l;
        l.caixa("Caixa", std::nullopt);
        l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {0x8022, 0x8042, 0x8062}, {});
        l.pasta(0x8022, "Root - Public", NID_RAIZ, {0x8082}, {});
        l.pasta(0x8082, "IPM_SUBTREE", 0x8022, {}, {0x200024, 0x200044, 0x200064});
        l.pasta(0x8042, "IPM_SUBTREE", NID_RAIZ, {0x80A2}, {});
        l.pasta(0x80A2, "a", 0x8042, {}, {});
        l.pasta(0x8062, "IPM_SUBTREE", NID_RAIZ, empate ? std::vector<uint32_t>{0x80C2} : std::vector<uint32_t>{}, {});
        if (empate) l.pasta(0x80C2, "b", 0x8062, {}, {});
        for (uint32_t m : {0x200024u, 0x200044u, 0x200064u}) l.mensagem(m, 0x8082, "x");
        const auto gerado = l.g.gerar();
        const auto leitor = abrir_pst(gerado.vista());
        ASSERT_TRUE(leitor.has_value());
        EXPECT_EQ(leitor->nid_ipm, empate ? 0x8062u : 0x8042u) << empate;
    }
}

TEST(AbrirPst, SenhaSoEmPstENaoEmOst) {
    struct Caso {
        bool ost;
        uint16_t tipo;
        std::vector<std::byte> valor;
        bool senha;
    };
    const Caso casos[] = {
        {false, PT_LONG, teste::le<uint32_t>(0x1234), true},
        {false, PT_LONG, teste::le<uint32_t>(0), false},
        {false, PT_BINARY, teste::le<uint32_t>(1), false},
        {true, PT_LONG, teste::le<uint32_t>(1), false},
    };
    for (const auto& c : casos) {
        Loja l;
        l.g.ost = c.ost;
        l.caixa("Caixa", IPM, {{0x67FF, c.tipo, c.valor}});
        l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {IPM}, {});
        l.pasta(IPM, "IPM_SUBTREE", NID_RAIZ, {}, {});
        const auto gerado = l.g.gerar();
        const auto leitor = abrir_pst(gerado.vista());
        ASSERT_TRUE(leitor.has_value());
        EXPECT_EQ(leitor->senha, c.senha);
        EXPECT_EQ(leitor->ost, c.ost);
    }
}

TEST(AbrirPst, CortadoEMenorQueOCabecalho) {
    auto gerado = loja_basica().g.gerar();
    // ibFileEof one byte past the end.
    teste::GeradorPst::escrever<uint64_t>(gerado.bytes, 184, gerado.bytes.size() + 1);
    teste::GeradorPst::refazer_crc_cabecalho(gerado.bytes, FormatoPst::Unicode);
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_TRUE(leitor->cortado);
    EXPECT_EQ(leitor->situacao, Situacao::Reparavel);
    EXPECT_FALSE(abrir_pst(std::span(gerado.bytes).first(563)).has_value());
}

TEST(AbrirPst, VereditoDepoisDoDiagnostico) {
    auto gerado = loja_basica().g.gerar();
    auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(calcular_situacao(*leitor, {0, 0}), Situacao::Integro);
    EXPECT_EQ(calcular_situacao(*leitor, {0, 2}), Situacao::Parcial);
    EXPECT_EQ(calcular_situacao(*leitor, {1, 0}), Situacao::Parcial);
}

// Node 0x61 with two names, one numeric and one string.
teste::Vetor mapa_de_nomes() {
    teste::Vetor entradas;
    bin::acrescentar<uint32_t>(entradas, 0x8501);  // numeric name, PS_MAPI (wGuid 1), wPropIdx 3
    bin::acrescentar<uint16_t>(entradas, 1 << 1);
    bin::acrescentar<uint16_t>(entradas, 3);
    bin::acrescentar<uint32_t>(entradas, 0);  // string name at offset 0 of the string stream, GUID 0 of the stream
    bin::acrescentar<uint16_t>(entradas, (3 << 1) | 1);
    bin::acrescentar<uint16_t>(entradas, 4);
    teste::Vetor textos = teste::le<uint32_t>(6);
    const auto nome = teste::utf16("abc");
    textos.insert(textos.end(), nome.begin(), nome.end());
    teste::Vetor guids(16, std::byte{0x77});
    return teste::pc({{0x0002, PT_BINARY, guids}, {0x0003, PT_BINARY, entradas}, {0x0004, PT_BINARY, textos}});
}

TEST(AbrirPst, MapaDeNomesResolveEQuandoIlegivelEDano) {
    Loja l = loja_basica();
    l.g.no_com_dados(NID_MAPA_NOMES, mapa_de_nomes());
    l.g.no_com_dados(0x200064, teste::pc({{0x0037, PT_UNICODE, teste::utf16("nomeada")},
                                          {0x8003, PT_LONG, teste::le<uint32_t>(7)},
                                          {0x8004, PT_LONG, teste::le<uint32_t>(8)},
                                          {0x8010, PT_LONG, teste::le<uint32_t>(9)}}),
                     CAIXA_ENTRADA);
    const auto gerado = l.g.gerar();
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_FALSE(leitor->nomes_ilegiveis);
    const auto m = ler_mensagem_por_nid(*leitor, 0x200064);
    ASSERT_TRUE(m.has_value());
    ASSERT_EQ(m->propriedades.size(), 3u);  // 0x8010 is unknown and dropped
    EXPECT_EQ(m->propriedades[1].nome, NomePropriedade(NomeNumero{PS_MAPI, 0x8501}));
    Guid g;
    g.fill(std::byte{0x77});
    EXPECT_EQ(m->propriedades[2].nome, NomePropriedade(NomeTexto{g, "abc"}));
    EXPECT_FALSE(m->danificada);

    // The same map whose heap has lost its signature: every named property is gone,
    // and the verdict says so.
    auto estragado = gerado;
    const uint64_t ib = estragado.ib_por_bid.at(leitor->ndb.no(NID_MAPA_NOMES)->bidData);
    estragado.bytes[ib + 2] = std::byte{0};
    const auto sem_mapa = abrir_pst(estragado.vista());
    ASSERT_TRUE(sem_mapa.has_value());
    EXPECT_TRUE(sem_mapa->nomes_ilegiveis);
    EXPECT_TRUE(sem_mapa->nomes.empty());
    // Every message loses its named properties: no message comes back whole.
    EXPECT_EQ(sem_mapa->situacao, Situacao::Parcial);
    EXPECT_EQ(ler_mensagem_por_nid(*sem_mapa, 0x200064)->propriedades.size(), 1u);
}

}  // namespace
}  // namespace correio::pst

namespace correio::pst {
namespace {

// Whatever points to a lost message takes away the whole-message verdicts;
// damage that loses nothing leaves them.
TEST(AbrirPst, IndiciosDePerdaDaoParcial) {
    struct Caso {
        const char* nome;
        Situacao situacao;
        uint64_t pastas_perdidas, mensagens_perdidas, paginas_nbt, alem_do_fim;
    };
    // Root -> IPM_SUBTREE -> Inbox with two messages; the tables may list one
    // more of each, and the root and IPM_SUBTREE list them again.
    const auto montar = [](bool mensagem_a_mais, bool pasta_a_mais, bool duas_vezes, uint32_t enchimento) {
        Loja l;
        l.caixa("Caixa", IPM);
        std::vector<uint32_t> da_raiz{IPM};
        if (duas_vezes) da_raiz.push_back(0x8062);
        l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, da_raiz, {});
        std::vector<uint32_t> filhas{CAIXA_ENTRADA};
        if (pasta_a_mais) filhas.push_back(0x8062);
        l.pasta(IPM, "IPM_SUBTREE", NID_RAIZ, filhas,
                duas_vezes ? std::vector<uint32_t>{0x200064} : std::vector<uint32_t>{});
        std::vector<uint32_t> mensagens{0x200024, 0x200044};
        if (mensagem_a_mais) mensagens.push_back(0x200064);
        l.pasta(CAIXA_ENTRADA, "Inbox", IPM, {}, mensagens);
        l.mensagem(0x200024, CAIXA_ENTRADA, "um");
        l.mensagem(0x200044, CAIXA_ENTRADA, "dois");
        // Nodes enough for an NBT of several leaves under an index root.
        for (uint32_t i = 0; i < enchimento; ++i) l.g.no_com_dados(0x300021 + 0x20 * i, teste::bytes_de("x"));
        return l;
    };
    const Caso casos[] = {
        {"a contents row names a message that is gone", Situacao::Parcial, 0, 1, 0, 0},
        {"a hierarchy row names a folder that is gone", Situacao::Parcial, 1, 0, 0, 0},
        // Each is lost once, however many tables name it.
        {"two tables each name the gone message and folder", Situacao::Parcial, 1, 1, 0, 0},
        // The scans find the NBT leaves again, but nothing can tell that they were all.
        {"cut before the NBT root page the header names", Situacao::Parcial, 0, 0, 1, 1},
        {"the header claims one byte more than there is", Situacao::Reparavel, 0, 0, 0, 0},
        {"an NBT leaf fails its CRC in its padding", Situacao::Reparavel, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string_view nome = c.nome;
        const bool duas_vezes = nome.starts_with("two tables");
        const bool mensagem_a_mais = nome.starts_with("a contents row") || duas_vezes;
        const bool pasta_a_mais = nome.starts_with("a hierarchy row") || duas_vezes;
        Loja l = montar(mensagem_a_mais, pasta_a_mais, duas_vezes, nome.starts_with("cut") ? 30 : 0);
        auto gerado = l.g.gerar();
        auto& bytes = gerado.bytes;
        const uint64_t tamanho = bytes.size();
        if (nome.starts_with("cut")) bytes.resize(tamanho - 512);  // the NBT root, written last
        if (nome.starts_with("the header claims")) {
            teste::GeradorPst::escrever<uint64_t>(bytes, 184, tamanho + 1);
            teste::GeradorPst::refazer_crc_cabecalho(bytes, FormatoPst::Unicode);
        }
        if (nome.starts_with("an NBT leaf")) bytes[gerado.raiz_nbt + 492] ^= std::byte{0x10};
        const auto leitor = abrir_pst(gerado.vista());
        ASSERT_TRUE(leitor.has_value());
        EXPECT_EQ(leitor->situacao, c.situacao);
        EXPECT_EQ(leitor->contagem.pastas_perdidas, c.pastas_perdidas);
        EXPECT_EQ(leitor->contagem.mensagens_perdidas, c.mensagens_perdidas);
        EXPECT_EQ(leitor->ndb.perdas.paginas_nbt, c.paginas_nbt);
        EXPECT_EQ(leitor->ndb.perdas.alem_do_fim, c.alem_do_fim);
        EXPECT_EQ(ha_perda(*leitor), c.situacao == Situacao::Parcial);
        if (c.situacao == Situacao::Reparavel) {
            // Nothing was lost: both messages are in their folder and whole.
            const PastaLida* inbox = pasta_por_nid(CAIXA_ENTRADA, leitor->raiz);
            ASSERT_NE(inbox, nullptr);
            EXPECT_EQ(inbox->mensagens, (std::vector<uint32_t>{0x200024, 0x200044}));
            for (uint32_t nid : inbox->mensagens) EXPECT_FALSE(ler_mensagem_por_nid(*leitor, nid)->danificada);
        }
    }
}

// A folder whose contents table is gone or lost rows can only tell through its
// own count that messages went with the table; a table read whole is believed
// over a stale count, and so is nothing over a count that cannot be trusted.
TEST(AbrirPst, ContagemDaPastaSoValeQuandoATabelaSePerde) {
    enum class Conteudo { Inteira, Ausente, Ilegivel, SemLinhas };
    struct Caso {
        const char* nome;
        Conteudo conteudo;
        uint32_t declaradas;  // the Inbox's PR_CONTENT_COUNT
        bool pc_danificada;
        Situacao situacao;
        uint64_t perdidas;
    };
    const Caso casos[] = {
        {"a whole table and a stale count", Conteudo::Inteira, 5, false, Situacao::Integro, 0},
        {"no table, the count matches what the parent links find", Conteudo::Ausente, 2, false, Situacao::Reparavel, 0},
        {"no table, one message more counted", Conteudo::Ausente, 3, false, Situacao::Parcial, 1},
        {"a table that is no heap, three more counted", Conteudo::Ilegivel, 5, false, Situacao::Parcial, 3},
        {"a table whose row matrix is lost, one more counted", Conteudo::SemLinhas, 3, false, Situacao::Parcial, 1},
        {"no table, a count no file this size could hold", Conteudo::Ausente, 0x7FFFFFFF, false, Situacao::Reparavel,
         0},
        {"no table, the count read from a block that fails its check", Conteudo::Ausente, 3, true, Situacao::Reparavel,
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Loja l;
        l.caixa("Caixa", IPM);
        l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {IPM}, {});
        l.pasta(IPM, "IPM_SUBTREE", NID_RAIZ, {CAIXA_ENTRADA}, {});
        const uint64_t bid_pc = l.g.no_com_dados(
            CAIXA_ENTRADA,
            teste::pc({{PR_DISPLAY_NAME, PT_UNICODE, teste::utf16("Inbox")},
                       {PR_CONTENT_COUNT, PT_LONG, teste::le<uint32_t>(c.declaradas)}}),
            IPM);
        l.g.no_com_dados(nid_com_tipo(CAIXA_ENTRADA, NID_TIPO_HIERARQUIA), teste::tabela_de_ids({}));
        const uint32_t nid_conteudo = nid_com_tipo(CAIXA_ENTRADA, NID_TIPO_CONTEUDO);
        auto tabela = teste::tabela_so_de_ids({0x200024, 0x200044});
        if (c.conteudo == Conteudo::SemLinhas) tabela.subno_linhas = 0x3F;  // a subnode the table node lacks
        if (c.conteudo == Conteudo::Inteira || c.conteudo == Conteudo::SemLinhas) {
            l.g.no_com_dados(nid_conteudo, tabela.bloco());
        }
        if (c.conteudo == Conteudo::Ilegivel) l.g.no_com_dados(nid_conteudo, teste::bytes_de("no heap here"));
        l.mensagem(0x200024, CAIXA_ENTRADA, "um");
        l.mensagem(0x200044, CAIXA_ENTRADA, "dois");
        auto gerado = l.g.gerar();
        // The first heap item, the folder's name: the count still reads, but the block's CRC fails.
        if (c.pc_danificada) gerado.bytes[gerado.ib_por_bid.at(bid_pc) + 12] ^= std::byte{0x01};
        const auto leitor = abrir_pst(gerado.vista());
        ASSERT_TRUE(leitor.has_value());
        EXPECT_EQ(leitor->situacao, c.situacao);
        EXPECT_EQ(leitor->contagem.mensagens_perdidas, c.perdidas);
        EXPECT_EQ(ha_perda(*leitor), c.perdidas > 0);
        // The messages still in the node map come back in their folder either way.
        const PastaLida* inbox = pasta_por_nid(CAIXA_ENTRADA, leitor->raiz);
        ASSERT_NE(inbox, nullptr);
        EXPECT_EQ(inbox->mensagens, (std::vector<uint32_t>{0x200024, 0x200044}));
    }
}

// A chain of 66 folders below the root: the one at depth 64 keeps its message
// but gets no child; its child comes back as an orphan under the recovered items.
// A cycle of hierarchy tables and one of parent links read each folder once.
TEST(AbrirPst, LimiteDeProfundidadeECiclosDePastas) {
    nucleo::definir_idioma_atual("pt-BR");
    Loja l;
    l.caixa("Caixa", std::nullopt);
    constexpr uint32_t N = 66;
    auto nid_pasta = [](uint32_t i) { return 0x10002u + 0x20 * i; };
    l.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {nid_pasta(1), 0x8022}, {});
    for (uint32_t i = 1; i <= N; ++i) {
        const uint32_t pai = i == 1 ? NID_RAIZ : nid_pasta(i - 1);
        const uint32_t msg = 0x400004 + 0x20 * i;
        l.pasta(nid_pasta(i), "f" + std::to_string(i), pai, i < N ? std::vector<uint32_t>{nid_pasta(i + 1)} : std::vector<uint32_t>{},
                {msg});
        l.mensagem(msg, nid_pasta(i), "m");
    }
    // 0x8022 and 0x8042 list each other; 0x8062 and 0x8082 name each other as parent.
    l.pasta(0x8022, "A", NID_RAIZ, {0x8042}, {});
    l.pasta(0x8042, "B", 0x8022, {0x8022}, {});
    l.pasta(0x8062, "C", 0x8082, {}, {});
    l.pasta(0x8082, "D", 0x8062, {}, {});
    const auto gerado = l.g.gerar();
    const auto leitor = abrir_pst(gerado.vista());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(leitor->contagem.mensagens, N);
    EXPECT_EQ(contar_mensagens(leitor->raiz), N);
    // root + 66 + A + B + C + D + recovered items, each once.
    EXPECT_EQ(leitor->contagem.pastas, 1u + N + 4u + 1u);
    const PastaLida* funda = pasta_por_nid(nid_pasta(64), leitor->raiz);
    ASSERT_NE(funda, nullptr);
    EXPECT_TRUE(funda->filhas.empty());
    EXPECT_EQ(funda->mensagens.size(), 1u);
    const PastaLida* rec = recuperados(leitor->raiz);
    ASSERT_NE(rec, nullptr);
    std::vector<uint32_t> orfas;
    for (const auto& f : rec->filhas) orfas.push_back(f.nid);
    EXPECT_EQ(orfas, (std::vector<uint32_t>{0x8062, nid_pasta(65)}));
    EXPECT_EQ(rec->filhas[0].filhas.size(), 1u);  // D under C, and C not again under D
    const PastaLida* a = pasta_por_nid(0x8022, leitor->raiz);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->filhas.size(), 1u);
    EXPECT_TRUE(a->filhas[0].filhas.empty());
}

}  // namespace
}  // namespace correio::pst
