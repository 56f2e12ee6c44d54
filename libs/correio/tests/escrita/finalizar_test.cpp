/*
 * Builds small PST files through the writer, finishes them and reads them back, to check what the
 * finish derives: contents and hierarchy tables, folder counts and rewritten entry ids. Most cases
 * take one path: teste::escritor_em_memoria gives the writer state, gravar_mensagem files messages
 * into it, and teste::finalizar_e_ler takes it by move and returns a reader over the result. The
 * EntryIds cases stop earlier and run reescrever_entry_ids on the folder properties still held in
 * the writer. Whatever a check needs from the writer has to be taken out before that move.
 */
#include "pst/escrita/finalizar.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "correio/bin/escritor.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "pst/escrita/erro.hpp"
#include "correio/pst/escrita/modelo.hpp"
#include "pst/escrita/subnos.hpp"
#include "pst/escrita/parte.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/tc.hpp"
#include "escrita/loja.hpp"

namespace correio::pst::escrita {
namespace {

using Vetor = std::vector<std::byte>;

// Multi-valued form of PT_BINARY: the base type 0x0102 with the multi-value bit 0x1000 set.
constexpr uint16_t PT_MV_BINARY = 0x1102;

UidPst uid(uint8_t b) {
    UidPst u{};
    u.fill(std::byte{b});
    return u;
}

// Four bytes of flags, the 16-byte store key and the 4-byte NID make the 24 bytes of a folder
// entry id. The final resize gives the wrong lengths on purpose: 23 cuts the last byte of the NID,
// 25 adds a zero after it.
Vetor entry_id(const UidPst& u, uint32_t nid, uint8_t flag = 0, size_t tamanho = 24) {
    Vetor v(4, std::byte{0});
    v[0] = std::byte{flag};
    v.insert(v.end(), u.begin(), u.end());
    bin::acrescentar<uint32_t>(v, nid);
    v.resize(tamanho, std::byte{0});
    return v;
}

// A count, one offset per element, then the elements end to end. The count is a separate argument
// so that a case can announce more elements than the value holds.
Vetor multiplo(const std::vector<Vetor>& elementos, uint32_t contagem) {
    Vetor v;
    bin::acrescentar<uint32_t>(v, contagem);
    // Offsets run from the start of the value, so the first one skips the count and the offset
    // table. Two ids of 24 bytes get 4 + 4 * 2 = 12 and 12 + 24 = 36.
    uint32_t posicao = 4 + 4 * static_cast<uint32_t>(elementos.size());
    for (const auto& e : elementos) {
        bin::acrescentar<uint32_t>(v, posicao);
        posicao += static_cast<uint32_t>(e.size());
    }
    for (const auto& e : elementos) v.insert(v.end(), e.begin(), e.end());
    return v;
}

// Entry ids of the source store that name a copied folder move to the new
// store and folder; every other one stays exactly as it was.
TEST(EntryIds, SoOsDePastasMapeadasMudam) {
    constexpr uint32_t COPIADA = 0x8102;
    constexpr uint32_t NOVA = 0x80A2;
    constexpr uint32_t NAO_COPIADA = 0x80A2;  // happens to be a NID of the new file
    const UidPst origem = uid(0x0A);
    auto e = teste::escritor_em_memoria(origem);
    e.mapa_nids[COPIADA] = NOVA;
    const UidPst novo = e.uid_novo;
    struct Caso {
        const char* nome;
        uint16_t tipo;
        Vetor antes;
        Vetor depois;
    };
    // An id changes when its flags are zero, its length is 24, its key is the source's and its NID
    // is mapped; each unchanged binary case breaks one of these. In "contagem demais" 1000 offsets
    // would need 4004 bytes, but the value has 32, so even the sound id inside it must stay.
    const std::vector<Caso> casos = {
        {"mapeada", PT_BINARY, entry_id(origem, COPIADA), entry_id(novo, NOVA)},
        {"nao mapeada", PT_BINARY, entry_id(origem, NAO_COPIADA), entry_id(origem, NAO_COPIADA)},
        {"flags", PT_BINARY, entry_id(origem, COPIADA, 1), entry_id(origem, COPIADA, 1)},
        {"23 bytes", PT_BINARY, entry_id(origem, COPIADA, 0, 23), entry_id(origem, COPIADA, 0, 23)},
        {"25 bytes", PT_BINARY, entry_id(origem, COPIADA, 0, 25), entry_id(origem, COPIADA, 0, 25)},
        {"outra loja", PT_BINARY, entry_id(uid(0x0B), COPIADA), entry_id(uid(0x0B), COPIADA)},
        {"multiplo", PT_MV_BINARY, multiplo({entry_id(origem, COPIADA), entry_id(origem, COPIADA)}, 2),
         multiplo({entry_id(novo, NOVA), entry_id(novo, NOVA)}, 2)},
        {"contagem demais", PT_MV_BINARY, multiplo({entry_id(origem, COPIADA)}, 1000),
         multiplo({entry_id(origem, COPIADA)}, 1000)},
    };
    PastaNova& raiz = e.pastas.at(NID_RAIZ);
    for (size_t i = 0; i < casos.size(); ++i) {
        // Each case gets its own property id, so the checks can find it again without relying on
        // the order the rewrite leaves behind.
        raiz.propriedades.push_back({static_cast<uint16_t>(0x6800 + i), casos[i].tipo, casos[i].antes});
    }
    reescrever_entry_ids(e);
    for (size_t i = 0; i < casos.size(); ++i) {
        const auto p = std::find_if(raiz.propriedades.begin(), raiz.propriedades.end(),
                                    [&](const auto& x) { return x.id == 0x6800 + i; });
        ASSERT_NE(p, raiz.propriedades.end());
        EXPECT_EQ(p->valor, casos[i].depois) << casos[i].nome;
    }
}

// The NID is mapped, yet without a source key no id can be recognised as the source's, so the
// mapping alone must not trigger a rewrite.
TEST(EntryIds, SemChaveDaOrigemNadaMuda) {
    auto e = teste::escritor_em_memoria(std::nullopt);
    e.mapa_nids[0x8102] = 0x80A2;
    const Vetor id = entry_id(uid(0), 0x8102);
    e.pastas.at(NID_RAIZ).propriedades.push_back({0x6800, PT_BINARY, id});
    reescrever_entry_ids(e);
    EXPECT_EQ(e.pastas.at(NID_RAIZ).propriedades.back().valor, id);
}

// The low five bits of a NID are its type and the rest its index, so a folder's tables share its
// index: 0x8102 with type 0x0E gives 0x810E, its contents table. 0x0D is the hierarchy table and
// 0x0F the associated contents.
constexpr uint32_t com_tipo(uint32_t nid, uint32_t tipo) { return (nid & ~0x1Fu) | tipo; }

// Uses EXPECT and early returns because ASSERT macros need a void function. A missing node or
// property records a failure and yields 0xFFFFFFFF, which matches none of the expected counts.
uint32_t inteiro(const LeitorPst& leitor, uint32_t nid, uint16_t id) {
    const auto props = ler_pc_bruto(leitor.ndb, nid);
    EXPECT_TRUE(props.has_value());
    if (!props) return 0xFFFFFFFF;
    const auto p = std::find_if(props->begin(), props->end(), [&](const auto& x) { return x.id == id; });
    EXPECT_NE(p, props->end()) << std::hex << nid << " " << id;
    if (p == props->end()) return 0xFFFFFFFF;
    return static_cast<uint32_t>(valor_inteiro({p->valor, NomeId{id}, p->tipo}).value_or(-1));
}

// The copy hands a read message over: long values move into the new file
// instead of being copied, and still reach the folder's contents row, the
// message's own property context and its attachment.
TEST(Finalizar, ValoresLongosDaMensagemEntregueChegamATudo) {
    auto e = teste::escritor_em_memoria();
    const uint32_t pasta = criar_pasta_nova(e, e.nid_ipm, {}, std::nullopt);
    // 5000 bytes are more than the 3580 a heap item can hold, so the subject cannot sit inside a
    // property context or table heap. Even positions hold letters and odd ones zero, which makes
    // it valid UTF-16 text.
    Vetor assunto(5000);
    for (size_t i = 0; i < assunto.size(); ++i) assunto[i] = std::byte{static_cast<uint8_t>(i % 2 ? 0 : 'a' + i % 26)};
    // Five bytes past three full blocks, so the data needs a fourth, nearly empty block.
    Vetor dados(3 * BLOCO_ESCRITO_MAX + 5);
    for (size_t i = 0; i < dados.size(); ++i) dados[i] = std::byte{static_cast<uint8_t>(i * 7)};
    MensagemPst m;
    m.propriedades.push_back({assunto, NomeId{0x0037}, PT_UNICODE});
    AnexoPst anexo;
    anexo.propriedades.push_back({dados, NomeId{PR_ATTACH_DATA_BIN}, PT_BINARY});
    m.anexos.push_back(std::move(anexo));
    // The map sends source folder 7 to the new folder. The message is given away here, but assunto
    // and dados were copied into it, so the originals remain for the comparisons below.
    const auto gravada = gravar_mensagem(e, {{7, pasta}}, 7, std::move(m));
    ASSERT_TRUE(gravada.ok());

    const auto lido = teste::finalizar_e_ler(std::move(e));
    ASSERT_NE(lido, nullptr);
    const LeitorPst& l = lido->l();
    const auto conteudo = ler_tabela_por_nid(l.ndb, com_tipo(pasta, 0x0E), true);
    ASSERT_TRUE(conteudo && conteudo->linhas.size() == 1 && conteudo->falhas == 0);
    const auto& celulas = conteudo->linhas[0].celulas;
    const auto celula = std::find_if(celulas.begin(), celulas.end(), [](const auto& c) { return c.id == 0x0037; });
    ASSERT_NE(celula, celulas.end());
    EXPECT_EQ(celula->valor, assunto);
    const auto relida = ler_mensagem_por_nid(l, gravada->nid);
    ASSERT_TRUE(relida && relida->anexos.size() == 1);
    const auto* lido_assunto = primeira_propriedade(relida->propriedades, 0x0037);
    ASSERT_NE(lido_assunto, nullptr);
    EXPECT_EQ(lido_assunto->valor, assunto);
    const auto* lidos = primeira_propriedade(relida->anexos[0].propriedades, PR_ATTACH_DATA_BIN);
    ASSERT_NE(lidos, nullptr);
    EXPECT_EQ(lidos->valor, dados);
}

// Counts come from what was filed, whatever the folder carried before, and
// the same whether the folder's contents table was written at the finish or
// when the copy left the folder; a message sent to the folder after that is
// refused before anything of it is written.
TEST(Finalizar, ContagensETabelasDasPastas) {
    for (const bool fechada_antes : {false, true}) {
        SCOPED_TRACE(fechada_antes);
        auto e = teste::escritor_em_memoria();
        const uint32_t pasta = criar_pasta_nova(e, e.nid_ipm, {}, std::nullopt);
        // A stale count of 0x09090909 that the finish must replace with the 3 messages really
        // filed.
        e.pastas.at(pasta).propriedades.push_back({PR_CONTENT_COUNT, PT_LONG, Vetor(4, std::byte{9})});
        MensagemPst m;
        // Bit 0 of the message flags means read, so of these three messages one is unread.
        for (const uint8_t flags : {1, 0, 1}) {
            m = MensagemPst{};
            m.propriedades.push_back({{std::byte{flags}, {}, {}, {}}, NomeId{PR_MESSAGE_FLAGS}, PT_LONG});
            ASSERT_TRUE(gravar_mensagem(e, {{7, pasta}}, 7, m).ok());
        }
        if (fechada_antes) {
            ASSERT_TRUE(fechar_conteudo(e, pasta).ok());
            const auto nos = e.arquivo.nos.size();
            const auto blocos = e.arquivo.blocos.size();
            // m still holds the last message, which was accepted a moment ago, so the refusal can
            // come only from the folder being closed.
            EXPECT_FALSE(gravar_mensagem(e, {{7, pasta}}, 7, m).ok());
            EXPECT_EQ(e.arquivo.nos.size(), nos);
            EXPECT_EQ(e.arquivo.blocos.size(), blocos);
        }
        const auto lido = teste::finalizar_e_ler(std::move(e));
        ASSERT_NE(lido, nullptr);
        const LeitorPst& l = lido->l();
        EXPECT_EQ(inteiro(l, pasta, PR_CONTENT_COUNT), 3u);
        EXPECT_EQ(inteiro(l, pasta, PR_CONTENT_UNREAD), 1u);
        EXPECT_EQ(inteiro(l, pasta, PR_SUBFOLDERS), 0u);
        // PR_SUBFOLDERS is a yes or no flag, not a count of children.
        EXPECT_EQ(inteiro(l, NID_IPM_MODELO, PR_SUBFOLDERS), 1u);
        EXPECT_EQ(inteiro(l, NID_LIXEIRA_MODELO, PR_CONTENT_COUNT), 0u);
        // Message NIDs are index << 5 | 4. Indices start at 0x10000, which gives 0x200004, and
        // each following message adds 0x20.
        EXPECT_EQ(ids_da_tabela(l.ndb, com_tipo(pasta, 0x0E)), (std::vector<uint32_t>{0x200004, 0x200024, 0x200044}));
        for (const auto& [nid, no] : l.ndb.nos) {
            if (tipo_nid(nid) != NID_TIPO_PASTA) continue;
            // Every folder node needs its associated contents table, even with no rows in it.
            const auto associada = ler_tabela_por_nid(l.ndb, com_tipo(nid, 0x0F), false);
            ASSERT_TRUE(associada.has_value()) << std::hex << nid;
            EXPECT_TRUE(associada->linhas.empty());
        }
        // The hierarchy row of the new folder carries its fresh counts.
        const auto hierarquia = ler_tabela_por_nid(l.ndb, com_tipo(NID_IPM_MODELO, 0x0D), true);
        ASSERT_TRUE(hierarquia.has_value());
        const auto linha = std::find_if(hierarquia->linhas.begin(), hierarquia->linhas.end(),
                                        [&](const auto& x) { return x.id_linha == pasta; });
        ASSERT_NE(linha, hierarquia->linhas.end());
        const auto contagem = std::find_if(linha->celulas.begin(), linha->celulas.end(),
                                           [](const auto& c) { return c.id == PR_CONTENT_COUNT; });
        ASSERT_NE(contagem, linha->celulas.end());
        EXPECT_EQ(contagem->valor, (Vetor{std::byte{3}, {}, {}, {}}));
    }
}

// Hierarchy rows of the template that are not folders (its search folder)
// stay, and make the folder count as one with subfolders.
TEST(Finalizar, LinhasExtrasDaHierarquia) {
    auto e = teste::escritor_em_memoria();
    std::map<uint32_t, std::vector<uint32_t>> extras;
    // A search folder listed under the wastebasket, as a template may list one under its root.
    e.pastas.at(NID_LIXEIRA_MODELO).linhas_extras.push_back({0x2243, {{PR_DISPLAY_NAME, PT_UNICODE, texto_para_utf16("Busca")}}});
    // Collects the extra rows of all folders, those the template brought as well as the one added
    // above, before the writer is moved away.
    for (const auto& [nid, p] : e.pastas) {
        for (const auto& linha : p.linhas_extras) extras[nid].push_back(linha.nid);
    }
    const auto lido = teste::finalizar_e_ler(std::move(e));
    ASSERT_NE(lido, nullptr);
    for (const auto& [nid, ids_extras] : extras) {
        // 0x2243 has type bits 0x03, a search folder, and nothing here files a real folder under
        // the wastebasket; the flag has to come from the extra row.
        EXPECT_EQ(inteiro(lido->l(), nid, PR_SUBFOLDERS), 1u);
        const auto ids = ids_da_tabela(lido->l().ndb, com_tipo(nid, 0x0D));
        for (const uint32_t id : ids_extras) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
    }
}

}  // namespace
}  // namespace correio::pst::escrita

namespace correio::pst::escrita {
namespace {

// A message the format cannot hold is refused on its own; the file stays sound
// and the copy goes on.
TEST(Finalizar, MensagemGrandeDemaisERecusadaSozinha) {
    auto e = teste::escritor_em_memoria();
    MensagemPst demais;
    demais.propriedades.push_back({texto_para_utf16("demais"), NomeId{0x0037}, PT_UNICODE});
    demais.anexos.resize(SUBNOS_MAX);  // with the tables: past what one subnode tree holds
    const auto recusada = gravar_mensagem(e, {}, 0, demais);
    ASSERT_FALSE(recusada.ok());
    EXPECT_EQ(recusada.erro(), make_error_code(ErroEscrita::SubnosDemais));

    // Written, it would read back as no message at all.
    MensagemPst sem_tipos;
    // The message has one property, and its type 0x0000 cannot be stored, so nothing would be left
    // to write.
    sem_tipos.propriedades.push_back({{std::byte{1}}, NomeId{0x0037}, 0x0000});
    const auto vazia = gravar_mensagem(e, {}, 0, sem_tipos);
    ASSERT_FALSE(vazia.ok());
    EXPECT_EQ(vazia.erro(), make_error_code(ErroEscrita::SemPropriedades));

    // With the index counter at its limit there is no NID left to hand out. The counter is put
    // back afterwards, or the good message below would be refused too.
    e.proximos_indices[NID_TIPO_MENSAGEM] = INDICE_NID_MAX;
    const auto sem_nid = gravar_mensagem(e, {}, 0, MensagemPst{});
    ASSERT_FALSE(sem_nid.ok());
    EXPECT_EQ(sem_nid.erro(), make_error_code(ErroEscrita::ForaDoFormato));
    e.proximos_indices[NID_TIPO_MENSAGEM] = 0x10000;

    MensagemPst boa;
    boa.propriedades.push_back({texto_para_utf16("boa"), NomeId{0x0037}, PT_UNICODE});
    // An empty folder map is no reason for refusal: this message is accepted with the same
    // arguments as the refused ones.
    ASSERT_TRUE(gravar_mensagem(e, {}, 0, boa).ok());
    const auto lido = teste::finalizar_e_ler(std::move(e));
    ASSERT_NE(lido, nullptr);
    // One message in total shows that none of the three refused ones left a message node behind.
    EXPECT_EQ(lido->l().contagem.mensagens, 1u);
}

}  // namespace
}  // namespace correio::pst::escrita
