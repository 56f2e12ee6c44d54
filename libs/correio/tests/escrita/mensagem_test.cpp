/*
 * Exercises how a message held in memory turns into PST nodes, first as structure and then as a
 * finished file. The early tests call linha_da_tabela or montar_mensagem and inspect the returned
 * cells, counters and subnode NIDs without finishing a file. The later ones go through
 * gravar_mensagem and finalizar_pst, then read the result back. The writer carries the NID
 * counters, so expected NIDs depend on what was written before with the same writer. A NID is an
 * index shifted left five bits plus a type in the low five, which is how the hexadecimal
 * expectations are derived.
 */
#include "pst/escrita/mensagem.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "correio/bin/escritor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "pst/escrita/escritor.hpp"
#include "pst/escrita/parte.hpp"
#include "pst/escrita/pastas.hpp"
#include "correio/pst/corpo.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "comum/arquivos.hpp"
#include "escrita/loja.hpp"

namespace correio::pst::escrita {
namespace {

using Vetor = std::vector<std::byte>;

// std::byte takes no implicit conversion from integers, so the list comes in as uint8_t and is
// converted one by one. A constant above 255 in the braces fails to compile instead of being cut.
Vetor bytes(std::initializer_list<uint8_t> lista) {
    Vetor v;
    for (const uint8_t b : lista) v.push_back(std::byte{b});
    return v;
}

// PT_LONG values are stored least significant byte first: code page 1251, 0x04E3, becomes E3 04 00
// 00.
Vetor le32(uint32_t valor) {
    Vetor v;
    bin::acrescentar<uint32_t>(v, valor);
    return v;
}

// Arguments run id, type, value, while the aggregate is filled value, name, type. The id is
// wrapped in NomeId, so these are properties with a numeric id, not named ones.
Propriedade prop(uint16_t id, uint16_t tipo, Vetor valor) { return {std::move(valor), NomeId{id}, tipo}; }

// Keeps the list's order and stays on one level, so comparisons against it also pin the order of
// the subnodes. Nested ones are reached by passing filhos.
std::vector<uint32_t> nids(const ListaSubnos& lista) {
    std::vector<uint32_t> n;
    for (const auto& s : lista.subnos) n.push_back(s.nid);
    return n;
}

// Searches one level only and returns a reference into the list, so the node that owns the list
// must outlive the result.
const Subno& subno(const ListaSubnos& lista, uint32_t nid) {
    const auto s = std::find_if(lista.subnos.begin(), lista.subnos.end(), [&](const auto& x) { return x.nid == nid; });
    EXPECT_NE(s, lista.subnos.end()) << std::hex << nid;
    return *s;
}

// PT_STRING8 values are widened to PT_UNICODE from the message's own code page.
TEST(LinhaDaTabela, CelulasPorTipoDaColuna) {
    // A column tag holds the property id in the high 16 bits and the type in the low 16: 0x0037
    // with 0x001F is the Unicode subject, with 0x001E the 8-bit one.
    const uint32_t assunto_w = 0x0037001F;
    const uint32_t assunto_a = 0x0037001E;
    // pagina is the code page handed in by the caller, apart from any the properties carry. An
    // empty celula means the row must have no cell for the column.
    struct Caso {
        const char* nome;
        uint32_t coluna;
        std::vector<PropriedadeNova> propriedades;
        std::optional<uint32_t> pagina;
        std::optional<PropriedadeNova> celula;
    };
    const Vetor ola_1252 = bytes({'O', 'l', 0xE1, 0, 'x'});  // text ends at the NUL
    // The Cyrillic and Japanese bytes would decode to other characters under 1252, so these cases
    // pass only if the right page is picked up.
    const Vetor pri_1251 = bytes({0xCF, 0xF0, 0xE8});
    const Vetor nihon_sjis = bytes({0x93, 0xFA, 0x96, 0x7B});
    // With no page from either side, 0xE1 reads as á, as in 1252. Conversion goes one way: 8-bit
    // text widens into a Unicode column, but Unicode text is not narrowed into an 8-bit one and
    // leaves no cell. When an id repeats, a first entry of the wrong type is not passed over for a
    // later one that would fit.
    const std::vector<Caso> casos = {
        {"mesmo tipo", assunto_w, {{0x0037, PT_UNICODE, texto_para_utf16("a")}}, {},
         PropriedadeNova{0x0037, PT_UNICODE, texto_para_utf16("a")}},
        {"8 bits sem pagina", assunto_w, {{0x0037, PT_STRING8, ola_1252}}, {},
         PropriedadeNova{0x0037, PT_UNICODE, texto_para_utf16("Olá")}},
        {"pagina da mensagem", assunto_w,
         {{0x0037, PT_STRING8, pri_1251}, {PR_MESSAGE_CODEPAGE, PT_LONG, le32(1251)}}, {},
         PropriedadeNova{0x0037, PT_UNICODE, texto_para_utf16("При")}},
        {"charset da internet", assunto_w,
         {{0x0037, PT_STRING8, nihon_sjis}, {PR_INTERNET_CPID, PT_LONG, le32(932)}}, {},
         PropriedadeNova{0x0037, PT_UNICODE, texto_para_utf16("日本")}},
        {"pagina dada", assunto_w, {{0x0037, PT_STRING8, pri_1251}}, 1251u,
         PropriedadeNova{0x0037, PT_UNICODE, texto_para_utf16("При")}},
        {"8 bits em coluna de 8 bits", assunto_a, {{0x0037, PT_STRING8, pri_1251}}, {},
         PropriedadeNova{0x0037, PT_STRING8, pri_1251}},
        {"unicode em coluna de 8 bits", assunto_a, {{0x0037, PT_UNICODE, texto_para_utf16("a")}}, {}, {}},
        {"so o primeiro do id conta", assunto_w,
         {{0x0037, PT_LONG, le32(1)}, {0x0037, PT_UNICODE, texto_para_utf16("a")}}, {}, {}},
        {"ausente", assunto_w, {{0x0038, PT_UNICODE, texto_para_utf16("a")}}, {}, {}},
    };
    for (const auto& c : casos) {
        const std::vector<uint32_t> tags = {c.coluna};
        const Colunas colunas = montar_colunas(tags);
        const auto linha = linha_da_tabela(colunas.descritores, c.propriedades, c.pagina);
        if (!c.celula) {
            // A value that is missing or does not fit gives no cell at all, not a cell with an
            // empty value.
            EXPECT_TRUE(linha.empty()) << c.nome;
            continue;
        }
        ASSERT_EQ(linha.size(), 1u) << c.nome;
        EXPECT_EQ(linha[0], *c.celula) << c.nome;
    }
}

TEST(MontarMensagem, SemDestinatariosNemAnexos) {
    auto e = teste::escritor_em_memoria();
    MensagemPst m;
    m.propriedades.push_back(prop(0x0037, PT_UNICODE, texto_para_utf16("oi")));
    const auto no = montar_mensagem(e, m);
    ASSERT_TRUE(no.ok());
    // The recipient table is present even with no recipients, whereas no attachment table appears
    // when there are no attachments.
    EXPECT_EQ(nids(no->subnos), std::vector<uint32_t>{NID_TABELA_DESTINATARIOS});
    EXPECT_EQ(no->propriedades.size(), 1u);
    EXPECT_FALSE(no->blocos.empty());
}

// Entries a damaged source gives back without a type are left out and counted:
// other readers refuse a whole property context over one of them.
TEST(MontarMensagem, TiposQueUmPstNaoGuardaFicamDeFora) {
    auto e = teste::escritor_em_memoria();
    MensagemPst m;
    m.propriedades.push_back(prop(0x0037, PT_UNICODE, texto_para_utf16("oi")));
    m.propriedades.push_back(prop(0x3A06, 0x0000, le32(1)));
    m.propriedades.push_back(prop(0x3A07, 0x1003, le32(0)));  // PT_MV_LONG stays
    m.destinatarios.push_back({prop(0x3001, 0x0001, {}), prop(0x0C15, PT_LONG, le32(1))});
    const auto no = montar_mensagem(e, m);
    ASSERT_TRUE(no.ok());
    // One comes from the message (0x3A06, type 0) and one from the recipient (0x3001, type 1), so
    // the count spans both levels.
    EXPECT_EQ(no->tipos_invalidos, 2u);
    ASSERT_EQ(no->propriedades.size(), 2u);
    // Index 1 was the untyped entry in the source; the multi-value one moves up into its place,
    // the order otherwise kept.
    EXPECT_EQ(no->propriedades[1].tipo, 0x1003);
}

// A recipient with more columns than a table holds keeps the first 255; the
// rest is counted for the save's journal.
TEST(MontarMensagem, ColunasDeDestinatariosAlemDoLimiteSaoContadas) {
    auto e = teste::escritor_em_memoria();
    MensagemPst m;
    std::vector<Propriedade> destinatario{prop(0x3001, PT_UNICODE, texto_para_utf16("Ana")),
                                          prop(0x0C15, PT_LONG, le32(1))};
    // 300 more ids, 0x6000 to 0x612B, bring the recipient to 302 distinct columns, at least 47
    // over the limit.
    for (uint16_t id = 0x6000; id < 0x6000 + 300; ++id) destinatario.push_back(prop(id, PT_LONG, le32(id)));
    m.destinatarios.push_back(std::move(destinatario));
    const auto no = montar_mensagem(e, m);
    ASSERT_TRUE(no.ok());
    EXPECT_GT(no->colunas_descartadas, 0u);
    // Same writer, second message: the count belongs to the message being built and does not carry
    // over from the one before.
    const auto cabe = montar_mensagem(e, MensagemPst{});
    ASSERT_TRUE(cabe.ok());
    EXPECT_EQ(cabe->colunas_descartadas, 0u);
}

TEST(MontarMensagem, SubnosDeAnexosEValoresLongos) {
    auto e = teste::escritor_em_memoria();
    MensagemPst m;
    // 5000 bytes is more than the 3580 a heap item can hold, so the value has to move to a
    // subnode. The bytes need not be valid text here, only long.
    m.propriedades.push_back(prop(0x1000, PT_UNICODE, Vetor(5000, std::byte{'a'})));
    m.destinatarios.push_back({prop(0x3001, PT_UNICODE, texto_para_utf16("Ana")), prop(0x0C15, PT_LONG, le32(1))});
    // Differs from the first recipient in the type of the name and in having an extra column, so
    // the two rows do not share one shape.
    m.destinatarios.push_back({prop(0x3001, PT_STRING8, bytes({'B', 'i', 'a'})), prop(0x0C15, PT_LONG, le32(2)),
                               prop(0x39FE, PT_UNICODE, texto_para_utf16("bia@x"))});
    for (int i = 0; i < 2; ++i) {
        AnexoPst a;
        a.propriedades.push_back(prop(0x3701, PT_BINARY, Vetor(10, std::byte{1})));
        m.anexos.push_back(std::move(a));
    }
    const auto no = montar_mensagem(e, m);
    ASSERT_TRUE(no.ok());
    // Attachments and long values draw on one index counter starting at 0x400. The two attachments
    // (type 5) take 0x400 and 0x401, giving 0x8005 and 0x8025; the long body (type 0x1F) then
    // takes 0x402, giving 0x805F. The tables have the fixed NIDs 0x692 and 0x671.
    EXPECT_EQ(nids(no->subnos), (std::vector<uint32_t>{0x692, 0x8005, 0x8025, 0x671, 0x805F}));
}

// The four data bytes are filler: for an embedded message the writer puts its own object value in
// their place. The attachment owns the embedded message through a unique_ptr, so it can be moved
// but not copied.
AnexoPst anexo_embutido(bool com_metodo) {
    AnexoPst a;
    a.propriedades.push_back(prop(PR_ATTACH_DATA_OBJ, PT_BINARY, Vetor(4, std::byte{9})));
    if (com_metodo) a.propriedades.push_back(prop(PR_ATTACH_METHOD, PT_LONG, le32(6)));
    a.embutida = std::make_unique<MensagemPst>();
    a.embutida->propriedades.push_back(prop(0x0037, PT_UNICODE, texto_para_utf16("dentro")));
    return a;
}

TEST(MontarMensagem, MensagemEmbutidaTomaNidDoContador) {
    auto e = teste::escritor_em_memoria();
    // An index away from the starting one shows that the NID really comes from this counter:
    // 0x10005 shifted left five bits, plus type 4, is 0x2000A4.
    e.proximos_indices[NID_TIPO_MENSAGEM] = 0x10005;
    MensagemPst m;
    m.anexos.push_back(anexo_embutido(false));
    const auto no = montar_mensagem(e, m);
    ASSERT_TRUE(no.ok());
    // Up by one only: the embedded message took an index, while building the outer one took none.
    // The outer NID is given out by gravar_mensagem.
    EXPECT_EQ(e.proximos_indices[NID_TIPO_MENSAGEM], 0x10006u);
    const auto& anexo = subno(no->subnos, 0x8005);
    ASSERT_EQ(nids(anexo.filhos), std::vector<uint32_t>{0x2000A4});
    // The embedded message is built like an outer one, with its own recipient table nested below
    // it.
    EXPECT_EQ(nids(anexo.filhos.subnos[0].filhos), std::vector<uint32_t>{NID_TABELA_DESTINATARIOS});
}

// Read back from a whole file: the object names the embedded node and its
// size; a missing attach method becomes 5, an existing one stays.
TEST(MontarMensagem, ObjetoEMetodoDaMensagemEmbutida) {
    for (const bool com_metodo : {false, true}) {
        auto e = teste::escritor_em_memoria();
        MensagemPst m;
        // A message that gives no property back is unreadable; this one has its subject.
        m.propriedades.push_back(prop(0x0037, PT_UNICODE, texto_para_utf16("fora")));
        m.anexos.push_back(anexo_embutido(com_metodo));
        const auto nid = gravar_mensagem(e, {}, 0, m);
        ASSERT_TRUE(nid.ok());
        // The outer message takes its index before its attachments are built: 0x10000 gives
        // 0x200004, leaving 0x10001, or 0x200024, for the embedded one.
        EXPECT_EQ(nid->nid, 0x200004u);
        const auto lido = teste::finalizar_e_ler(std::move(e));
        ASSERT_NE(lido, nullptr);
        const LeitorPst& l = lido->l();
        const auto* no_msg = l.ndb.no(0x200004);
        ASSERT_NE(no_msg, nullptr);
        // Walks down by hand, from message node to its subnodes to the attachment's property
        // context, to see the stored values before the message reader interprets them.
        const auto subnos = mapa_de_subnos(l.ndb, no_msg->bidSub);
        ASSERT_TRUE(subnos.contains(0x8005));
        const auto hn = abrir_hn(l.ndb, subnos.at(0x8005).bidData);
        ASSERT_TRUE(hn.has_value());
        const auto pc = ler_pc(*hn, l.ndb, mapa_de_subnos(l.ndb, subnos.at(0x8005).bidSub));
        ASSERT_TRUE(pc.has_value());
        const auto achar = [&](uint16_t id) {
            const auto p = std::find_if(pc->entradas.begin(), pc->entradas.end(), [&](const auto& x) { return x.id == id; });
            return p == pc->entradas.end() ? nullptr : &*p;
        };
        const auto* objeto = achar(PR_ATTACH_DATA_OBJ);
        ASSERT_NE(objeto, nullptr);
        EXPECT_EQ(objeto->tipo, PT_OBJECT);
        // Four bytes of NID followed by four of size; the filler binary value would have been four
        // bytes long.
        ASSERT_EQ(objeto->valor.size(), 8u);
        EXPECT_EQ(*bin::Leitor(objeto->valor).u32(0), 0x200024u);
        const auto* metodo = achar(PR_ATTACH_METHOD);
        ASSERT_NE(metodo, nullptr);
        EXPECT_EQ(*bin::Leitor(metodo->valor).u32(0), com_metodo ? 6u : 5u);
        const auto* embutida = l.ndb.no(0x200024);
        EXPECT_EQ(embutida, nullptr);  // a subnode of the attachment, not a node of its own
        // Only the run that ends with method 5, an embedded message, is also read back through the
        // message reader. With method 6 just the stored properties are checked.
        if (!com_metodo) {
            const auto relida = ler_mensagem_por_nid(l, 0x200004);
            ASSERT_TRUE(relida.has_value());
            ASSERT_NE(relida->anexos.at(0).embutida, nullptr);
            EXPECT_EQ(assunto_da_mensagem(relida->anexos[0].embutida->propriedades), "dentro");
        }
    }
}

TEST(MontarMensagem, DadosDoAnexoComoObjetoOuBinario) {
    auto e = teste::escritor_em_memoria();
    MensagemPst m;
    AnexoPst objeto;
    objeto.propriedades.push_back(prop(PR_ATTACH_DATA_OBJ, PT_OBJECT, Vetor(100, std::byte{3})));
    // At 4000 bytes the long file name cannot stay in the heap, so it competes with the object
    // data for subnode indexes.
    objeto.propriedades.push_back(prop(0x3707, PT_UNICODE, Vetor(4000, std::byte{'n'})));
    AnexoPst binario;
    binario.propriedades.push_back(prop(PR_ATTACH_DATA_OBJ, PT_BINARY, Vetor(4000, std::byte{4})));
    AnexoPst vazio;
    vazio.propriedades.push_back(prop(PR_ATTACH_DATA_OBJ, PT_OBJECT, {}));
    vazio.propriedades.push_back(prop(0x3707, PT_UNICODE, Vetor(4000, std::byte{'v'})));
    m.anexos.push_back(std::move(objeto));
    m.anexos.push_back(std::move(binario));
    m.anexos.push_back(std::move(vazio));
    const auto no = montar_mensagem(e, m);
    ASSERT_TRUE(no.ok());
    const auto& a = subno(no->subnos, 0x8005);
    // The object's 100 bytes would fit in the heap but still get a subnode, because of their type,
    // and take the first index, 0x400. The name follows with 0x401.
    EXPECT_EQ(nids(a.filhos), (std::vector<uint32_t>{0x801F, 0x803F}));
    EXPECT_EQ(a.filhos.subnos[0].fluxo, Vetor(100, std::byte{3}));  // moved whole, cut into blocks when written
    const auto& b = subno(no->subnos, 0x8025);
    // Binary data moves out only for its length. The index starts again at 0x400, as each of these
    // attachments numbers its own subnodes.
    EXPECT_EQ(nids(b.filhos), std::vector<uint32_t>{0x801F});
    // An empty object names no storage: its long name takes the first index.
    const auto& c = subno(no->subnos, 0x8045);
    EXPECT_EQ(nids(c.filhos), std::vector<uint32_t>{0x801F});
    EXPECT_EQ(c.filhos.subnos[0].fluxo, Vetor(4000, std::byte{'v'}));
}

// An attachment whose object data is empty is written as an empty binary
// value: no subnode of no bytes, which libpff cannot read. The audit passes the
// file, both peers take the attachment without a complaint, and our reader
// gives the empty data back.
TEST(MontarMensagem, ObjetoVazioViraBinarioVazio) {
    // The outside programs open the PST by path, so this test writes to disk instead of memory.
    // Declared first, the folder is destroyed last, after all that uses it.
    teste::PastaTemporaria pasta;
    const auto caminho = pasta.caminho() / "objeto-vazio.pst";
    nucleo::Descritor d(::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    auto e = criar_escritor_em(SaidaPst::arquivo(std::move(d)), "Objeto vazio", std::nullopt);
    ASSERT_TRUE(e.ok());
    const Propriedade pasta_de_email[] = {{texto_para_utf16("Entrada"), NomeId{0x3001}, PT_UNICODE},
                                          {texto_para_utf16("IPF.Note"), NomeId{0x3613}, PT_UNICODE}};
    // The message needs a real folder under the visible root, since readpst is later expected to
    // export it by folder path.
    const uint32_t entrada = criar_pasta_nova(*e, e->nid_ipm, pasta_de_email, std::nullopt);
    MensagemPst m;
    m.propriedades.push_back(prop(0x001A, PT_UNICODE, texto_para_utf16("IPM.Note")));
    m.propriedades.push_back(prop(0x0037, PT_UNICODE, texto_para_utf16("objeto vazio")));
    m.propriedades.push_back(prop(0x1000, PT_UNICODE, texto_para_utf16("corpo")));
    m.propriedades.push_back(prop(PR_MESSAGE_FLAGS, PT_LONG, le32(1)));  // read
    AnexoPst objeto;
    objeto.propriedades.push_back(prop(PR_ATTACH_METHOD, PT_LONG, le32(6)));  // ATTACH_OLE
    objeto.propriedades.push_back(prop(0x3707, PT_UNICODE, texto_para_utf16("vazio.bin")));
    objeto.propriedades.push_back(prop(PR_ATTACH_DATA_OBJ, PT_OBJECT, {}));
    m.anexos.push_back(std::move(objeto));
    // The pair ties key 1 to the new folder, and the argument after it picks that key for the
    // message.
    const auto gravada = gravar_mensagem(*e, {{1, entrada}}, 1, m);
    ASSERT_TRUE(gravada.ok());
    auto finalizado = finalizar_pst(std::move(*e));
    ASSERT_TRUE(finalizado.ok());
    // Closing comes before the file is read back. The call gives an error value, so false means
    // success.
    ASSERT_FALSE(finalizado->saida.fechar());

    // Kept in a named variable because the reader works over these bytes and must not outlive
    // them.
    const auto arquivo = correio::teste::ler_arquivo(caminho);
    for (const auto& problema : auditar_pst(arquivo)) ADD_FAILURE() << problema;
    const auto lido = abrir_pst(arquivo);
    ASSERT_TRUE(lido.has_value());
    const auto relida = ler_mensagem_por_nid(*lido, gravada->nid);
    ASSERT_TRUE(relida.has_value());
    EXPECT_FALSE(relida->danificada);
    ASSERT_EQ(relida->anexos.size(), 1u);
    // PR_ATTACH_DATA_BIN and PR_ATTACH_DATA_OBJ share the id 0x3701 and differ in type, so the
    // lookup finds the entry either way and the type is checked on its own.
    const auto* dados = primeira_propriedade(relida->anexos[0].propriedades, PR_ATTACH_DATA_BIN);
    ASSERT_NE(dados, nullptr);
    EXPECT_EQ(dados->tipo, PT_BINARY);
    EXPECT_TRUE(dados->valor.empty());

    // The peers are optional: where a program is not installed its part is skipped, and the checks
    // above still count.
    if (teste::programa_presente("pffexport")) {
        const auto alvo = pasta.caminho() / "pff";
        const auto juizo = teste::julgar("pffexport", "-q -m all -t " + teste::entre_aspas(alvo) + " " +
                                                          teste::entre_aspas(caminho));
        EXPECT_TRUE(juizo.limpo()) << juizo;
        // The attachment is there, by its name, with nothing in it.
        std::vector<uintmax_t> anexos;
        // pffexport adds .export to the target name it is given, so the search starts there and
        // not in alvo itself.
        for (const auto& f : std::filesystem::recursive_directory_iterator(alvo.string() + ".export")) {
            if (f.path().filename() == "1_vazio.bin") anexos.push_back(f.file_size());
        }
        // The braces make a list of one element, zero: exactly one such file must exist, and it
        // must be empty.
        EXPECT_EQ(anexos, std::vector<uintmax_t>{0});
    }
    if (teste::programa_presente("readpst")) {
        const auto alvo = pasta.caminho() / "readpst";
        // readpst writes into a directory that already exists, so it is made first.
        std::filesystem::create_directory(alvo);
        const auto juizo = teste::julgar("readpst", "-j 0 -q -S -D -b -o " + teste::entre_aspas(alvo) + " " +
                                                        teste::entre_aspas(caminho));
        EXPECT_TRUE(juizo.limpo()) << juizo;
        // readpst saves no file for an attachment without content, but the message is read whole.
        EXPECT_TRUE(std::filesystem::is_regular_file(alvo / "Objeto vazio" / "Entrada" / "1"));
    }
}

}  // namespace
}  // namespace correio::pst::escrita
