// The built-in template store: held still by its digest, opened by our reader
// with the folders, store properties and table templates a new PST starts
// from, and by the independent readers.
#include "correio/pst/escrita/modelo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "comum/arquivos.hpp"
#include "correio/bin/leitor.hpp"
#include "pst/escrita/contextos.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/tc.hpp"
#include "correio/pst/ndb/arvore.hpp"
#include "escrita/arquivo_pst.hpp"

namespace correio::pst::escrita {
namespace {

namespace fs = std::filesystem;

// Gives the template as an owned vector, so the generator's result can be compared with it byte by
// byte through vector equality.
std::vector<std::byte> copia() {
    const auto m = modelo_pst();
    return {m.begin(), m.end()};
}

// Any change to the template changes every PST the program writes: it must
// be made on purpose, with this digest updated beside it.
TEST(Modelo, BytesFixos) {
    ASSERT_EQ(modelo_pst().size(), 271360u);
    EXPECT_EQ(correio::teste::sha256_hex(modelo_pst()), "9d1172078599fd2221bd1bd58500cb0ae4cb53c4c1ea7ab6131bf5cb4cb4c3ca");
    // The generator must give these same bytes on each run: a clock reading or random value in it
    // would fail here and in the digest above.
    EXPECT_EQ(gerar_modelo_pst(), copia());
    teste::auditar(modelo_pst());
}

// Every node a minimal store needs, with its parent; no node has subnodes.
TEST(Modelo, NosEPais) {
    const Ndb ndb = teste::carregar(modelo_pst());
    // Keys are node ids: the low five bits give the node type, the rest an index. Folder 0x8022 is
    // index 0x401 with type 2, and its hierarchy, contents and associated tables are 0x802D,
    // 0x802E and 0x802F. The root 0x122 is its own parent, and the tables have parent 0.
    const std::map<uint32_t, uint32_t> esperados = {
        {0x21, 0},      {0x61, 0},      {0x122, 0x122}, {0x12D, 0},     {0x12E, 0},     {0x12F, 0},
        {0x1E1, 0},     {0x201, 0},     {0x261, 0},     {0x60D, 0},     {0x60E, 0},     {0x60F, 0},
        {0x610, 0},     {0x671, 0},     {0x692, 0},     {0x8022, 0x122}, {0x802D, 0},   {0x802E, 0},
        {0x802F, 0},    {0x8042, 0x122}, {0x804D, 0},   {0x804E, 0},    {0x804F, 0},    {0x8062, 0x8022},
        {0x806D, 0},    {0x806E, 0},    {0x806F, 0},    {0x8082, 0x122}, {0x808D, 0},   {0x808E, 0},
        {0x808F, 0},
    };
    std::map<uint32_t, uint32_t> achados;
    for (const auto& [nid, no] : ndb.nos) {
        achados[nid] = no.nidParent;
        EXPECT_EQ(no.bidSub, 0u) << std::hex << nid;
    }
    // Comparing whole maps makes an extra node fail as well as a missing one or a wrong parent.
    EXPECT_EQ(achados, esperados);
    EXPECT_EQ(ndb.cripto(), CRIPTO_PERMUTACAO);

    // rgnid: the first new folder is 0x80A2, the first message 0x200004.
    const bin::Leitor cabecalho(modelo_pst());
    // The header keeps one four-byte index counter per node type, at 44 + 4 * type. Folders are
    // type 2, and 0x404 << 5 | 2 is 0x8082, the last folder of the template, so a counter below
    // 0x404 would lead to an id already taken.
    EXPECT_EQ(*cabecalho.u32(44 + 4 * 2), 0x404u);
    EXPECT_EQ(*cabecalho.u32(44 + 4 * 4), 0x10000u);
    EXPECT_EQ(*cabecalho.u32(44 + 4 * 3), 0x4000u);
    EXPECT_EQ(*cabecalho.u32(44 + 4 * 8), 0x8000u);
    // Type 13 is the hierarchy table, which takes its folder's index (0x8082 goes with 0x808D), so
    // this counter stands level with the folder one.
    EXPECT_EQ(*cabecalho.u32(44 + 4 * 13), 0x404u);
    EXPECT_EQ(*cabecalho.u32(44 + 4 * 1), 0x400u);
    // dwUnique: the UID's first four bytes.
    EXPECT_EQ(*cabecalho.u32(40), bin::de_bytes<uint32_t>(std::span(UID_MODELO).first(4)));
}

// The UID stands in the record key and the three special-folder entry ids of
// the store, and nowhere else: replacing it must touch nothing by chance.
TEST(Modelo, UidSoOndeDeve) {
    // Guards the count below: a UID made of zeros would also match any long enough run of zero
    // bytes in a node.
    EXPECT_FALSE(std::all_of(UID_MODELO.begin(), UID_MODELO.end(), [](std::byte b) { return b == std::byte{0}; }));
    const Ndb ndb = teste::carregar(modelo_pst());
    for (const auto& [nid, no] : ndb.nos) {
        if (no.bidData == 0) continue;
        DadosLidos dados;
        // The search runs on each node's joined data, not on the raw file, where block data is
        // stored under the permutation coding and where a value could be split between two blocks.
        const auto bytes = ler_arvore_dados_juntos(ndb, no.bidData, dados);
        size_t vezes = 0;
        // After a match the search resumes one byte further on, not past the whole match, so
        // overlapping occurrences would be counted too.
        for (auto it = bytes.begin();
             (it = std::search(it, bytes.end(), UID_MODELO.begin(), UID_MODELO.end())) != bytes.end(); ++it) {
            ++vezes;
        }
        // Four for the store node: one record key plus three entry ids. A copy added in another
        // property has to be counted here, and whatever replaces the UID must know about it.
        EXPECT_EQ(vezes, nid == NID_CAIXA ? 4u : 0u) << std::hex << nid;
    }
}

// Takes n bytes from position a as integers, which compare easily with a literal list. It stops at
// the end of v, so a short value gives a shorter vector and a failed comparison instead of a read
// out of range.
std::vector<uint8_t> de_ate(const std::vector<std::byte>& v, size_t a, size_t n) {
    std::vector<uint8_t> r;
    for (size_t i = a; i < a + n && i < v.size(); ++i) r.push_back(static_cast<uint8_t>(v[i]));
    return r;
}

TEST(Modelo, LeitorAbreIntegroComAsPastasEAsPropriedadesDaCaixa) {
    const auto leitor = abrir_pst(modelo_pst());
    ASSERT_TRUE(leitor.has_value());
    EXPECT_EQ(leitor->situacao, Situacao::Integro);
    EXPECT_EQ(leitor->nome, "Quorix Mail Repair");
    EXPECT_EQ(leitor->nid_ipm, NID_IPM_MODELO);
    EXPECT_FALSE(leitor->nomes_ilegiveis);
    EXPECT_EQ(leitor->contagem.mensagens, 0u);

    const PastaLida& raiz = leitor->raiz;
    EXPECT_EQ(raiz.nid, 0x122u);
    std::vector<std::pair<uint32_t, std::string>> filhas;
    // A folder whose name can't be read shows up as "?", so the comparison below fails with its
    // node id in view. The order of the children is checked too.
    for (const auto& f : raiz.filhas) filhas.push_back({f.nid, nome_da_pasta(f).value_or("?")});
    const std::vector<std::pair<uint32_t, std::string>> esperadas = {
        {0x8022, "Top of Personal Folders"}, {0x8042, "Search Root"}, {0x8082, "SPAM Search Folder 2"}};
    EXPECT_EQ(filhas, esperadas);
    const PastaLida* lixeira = pasta_por_nid(NID_LIXEIRA_MODELO, raiz);
    ASSERT_NE(lixeira, nullptr);
    EXPECT_EQ(nome_da_pasta(*lixeira), "Deleted Items");
    // Deleted Items is a child of the IPM subtree, not of the root, so it is missing from the list
    // above and is the one child counted here.
    EXPECT_EQ(pasta_por_nid(NID_IPM_MODELO, raiz)->filhas.size(), 1u);

    const Propriedade* chave = primeira_propriedade(leitor->propriedades_caixa, 0x0FF9);
    ASSERT_NE(chave, nullptr);
    EXPECT_EQ(chave->tipo, PT_BINARY);
    // The form with both ends given also compares lengths, so a key that merely starts with the
    // UID fails.
    EXPECT_TRUE(std::equal(chave->valor.begin(), chave->valor.end(), UID_MODELO.begin(), UID_MODELO.end()));
    // Each property holds the entry id of one special folder. An entry id is 24 bytes: four flag
    // bytes at zero, the 16-byte UID at 4 and the little-endian node id at 20. The UID must equal
    // the record key, since that is how an entry id is tied to its store.
    for (const auto& [id, nid] : {std::pair{0x35E0, NID_IPM_MODELO}, std::pair{0x35E3, NID_LIXEIRA_MODELO},
                                 std::pair{0x35E7, NID_PESQUISA_MODELO}}) {
        const Propriedade* e = primeira_propriedade(leitor->propriedades_caixa, static_cast<uint16_t>(id));
        ASSERT_NE(e, nullptr) << std::hex << id;
        // This has to stop the test on a wrong length, because the iterator ranges below go up to
        // byte 20 without a check of their own.
        ASSERT_EQ(e->valor.size(), 24u);
        EXPECT_EQ(de_ate(e->valor, 0, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
        EXPECT_TRUE(std::equal(e->valor.begin() + 4, e->valor.begin() + 20, UID_MODELO.begin()));
        EXPECT_EQ(bin::de_bytes<uint32_t>(std::span(e->valor).subspan(20)), nid);
    }
}

// Adds the row id and row version columns to an expected set. They belong to each of the tables
// checked here, so the lists below leave them out.
std::set<uint32_t> tags(std::initializer_list<uint32_t> lista) {
    std::set<uint32_t> s(lista);
    s.insert(TAG_ID_LINHA);
    s.insert(TAG_VERSAO_LINHA);
    return s;
}

// The column sets MS-PST publishes for the table templates (those of Outlook's
// own files in the corpus), read back.
TEST(Modelo, ColunasDosModelosDeTabela) {
    const auto leitor = abrir_pst(modelo_pst());
    ASSERT_TRUE(leitor.has_value());
    // A tag holds the property id in its high half and the type in its low half: 0x3001001F is
    // property 0x3001 as Unicode text (0x001F). A column with the right id but another type
    // therefore counts as a difference. Sets are compared, so the order of columns in the file
    // doesn't matter.
    const std::map<uint32_t, std::set<uint32_t>> esperadas = {
        {0x60D, tags({0x0E300102, 0x0E330014, 0x0E340102, 0x0E380003, 0x3001001F, 0x36020003, 0x36030003,
                      0x360A000B, 0x3613001F, 0x66350003, 0x66360003})},
        {0x60E, tags({0x00170003, 0x001A001F, 0x00360003, 0x0037001F, 0x00390040, 0x0042001F, 0x0057000B,
                      0x0058000B, 0x0070001F, 0x00710102, 0x0E03001F, 0x0E04001F, 0x0E060040, 0x0E070003,
                      0x0E080003, 0x0E170003, 0x0E300102, 0x0E330014, 0x0E340102, 0x0E380003, 0x0E3C0102,
                      0x0E3D0102, 0x10970003, 0x30080040, 0x30130102, 0x65C60003})},
        {0x60F, tags({0x001A001F, 0x0E070003, 0x0E170003, 0x3001001F, 0x6800001F, 0x6803000B, 0x68051003,
                      0x682F001F, 0x70030003, 0x70040102, 0x70050102, 0x7006001F, 0x70070003})},
        {0x610, tags({0x00170003, 0x001A001F, 0x00360003, 0x0037001F, 0x0042001F, 0x0057000B, 0x0058000B,
                      0x0E03001F, 0x0E04001F, 0x0E05001F, 0x0E060040, 0x0E070003, 0x0E080003, 0x0E170003,
                      0x0E2A000B, 0x30080040, 0x67F10003})},
        {0x671, tags({0x0E200003, 0x3704001F, 0x37050003, 0x370B0003})},
        {0x692, tags({0x0C150003, 0x0E0F000B, 0x0FF90102, 0x0FFE0003, 0x0FFF0102, 0x3001001F, 0x3002001F,
                      0x3003001F, 0x300B0102, 0x39000003, 0x39FF001F, 0x3A40000B})},
    };
    for (const auto& [nid, colunas] : esperadas) {
        const auto tabela = ler_tabela_por_nid(leitor->ndb, nid, true);
        ASSERT_TRUE(tabela.has_value()) << std::hex << nid;
        std::set<uint32_t> lidas;
        for (const auto& c : tabela->colunas) lidas.insert(c.tag);
        EXPECT_EQ(lidas, colunas) << std::hex << nid;
        // The templates supply columns only; a row left in one would be no part of a new folder or
        // message.
        EXPECT_TRUE(tabela->linhas.empty());
    }
    // The root's hierarchy table lists its three folders; the IPM subtree's, Deleted Items.
    EXPECT_EQ(ids_da_tabela(leitor->ndb, 0x12D), (std::vector<uint32_t>{0x8022, 0x8042, 0x8082}));
    // Table 0x802D shares its index with folder 0x8022. Its row must agree with the parent that
    // the node tree gives 0x8062, as the hierarchy is recorded in both places.
    EXPECT_EQ(ids_da_tabela(leitor->ndb, 0x802D), (std::vector<uint32_t>{0x8062}));
}

// Node 0x61 names two properties (readers refuse empty streams), from 0x8000 without gaps.
TEST(Modelo, MapaDeNomes) {
    const auto leitor = abrir_pst(modelo_pst());
    ASSERT_TRUE(leitor.has_value());
    // With exactly two names, finding both 0x8000 and 0x8001 below proves that the ids have no
    // gap.
    ASSERT_EQ(leitor->nomes.size(), 2u);
    EXPECT_EQ(leitor->nomes.at(0x8000), (NomePropriedade{NomeTexto{PS_PUBLIC_STRINGS, "Keywords"}}));
    EXPECT_TRUE(std::holds_alternative<NomeNumero>(leitor->nomes.at(0x8001).valor));
}

// The independent readers open the template on their own.
TEST(Modelo, LeitoresIndependentes) {
    teste::ArquivoTemporario arquivo("modelo.pst");
    {
        // The inner scope closes the stream before a program opens the file; without it the last
        // bytes could still sit in the buffer.
        std::ofstream saida(arquivo.caminho(), std::ios::binary);
        const auto m = modelo_pst();
        saida.write(reinterpret_cast<const char*>(m.data()), static_cast<std::streamsize>(m.size()));
    }
    const std::string caminho = teste::entre_aspas(arquivo.caminho());
    const fs::path pasta = arquivo.caminho().parent_path();
    bool algum = false;
    if (teste::programa_presente("pffinfo")) {
        algum = true;
        const auto juizo = teste::julgar("pffinfo", caminho);
        EXPECT_TRUE(juizo.limpo()) << juizo;
        // The searched text is what pffinfo itself prints, spelling included, so it must stay as
        // it is.
        EXPECT_NE(juizo.saida.find("Subtree, Wastbox, Finder"), std::string::npos) << juizo.saida;
    }
    if (teste::programa_presente("pffexport")) {
        algum = true;
        const fs::path destino = pasta / "exportado";
        const auto juizo = teste::julgar("pffexport", "-q -m all -t " + teste::entre_aspas(destino) + " " + caminho);
        EXPECT_TRUE(juizo.limpo()) << juizo;
        std::set<std::string> pastas;
        // The target passed with -t is a prefix, not a folder: pffexport adds .export, .orphans or
        // .recovered to it.
        const fs::path raiz = destino.string() + ".export";
        for (const auto& e : fs::recursive_directory_iterator(raiz)) {
            // The walk visits files as well as folders, so an exported item would also break the
            // comparison.
            pastas.insert(fs::relative(e.path(), raiz).string());
        }
        // No orphan or recovered items: only the four folders.
        const std::set<std::string> esperadas = {"Search Root", "SPAM Search Folder 2", "Top of Personal Folders",
                                                 "Top of Personal Folders/Deleted Items"};
        EXPECT_EQ(pastas, esperadas);
        EXPECT_FALSE(fs::exists(destino.string() + ".orphans"));
        EXPECT_FALSE(fs::exists(destino.string() + ".recovered"));
    }
    if (teste::programa_presente("readpst")) {
        algum = true;
        const fs::path destino = pasta / "readpst";
        // readpst writes into the folder given by -o, so it has to exist before the run.
        fs::create_directory(destino);
        // The -D option makes readpst include deleted items, which the check for that folder below
        // depends on; -j 0 keeps the work in one process.
        const auto juizo = teste::julgar("readpst", "-j 0 -D -o " + teste::entre_aspas(destino) + " " + caminho);
        EXPECT_TRUE(juizo.limpo()) << juizo;
        EXPECT_NE(juizo.saida.find("Processing Folder \"Deleted Items\""), std::string::npos) << juizo.saida;
        EXPECT_NE(juizo.saida.find("\"Quorix Mail Repair\""), std::string::npos) << juizo.saida;
    }
    if (teste::programa_presente("lspst")) {
        algum = true;
        const auto juizo = teste::julgar("lspst", caminho);
        EXPECT_TRUE(juizo.limpo()) << juizo;
    }
    // The skip comes last and only when none of the four programs was found, so a machine without
    // them doesn't report a pass for checks that never ran.
    if (!algum) GTEST_SKIP() << "no independent reader installed";
}

}  // namespace
}  // namespace correio::pst::escrita
