/*
 * Checks what a new PST holds before any message is written to it. A writer starts from a
 * template, takes a fresh store UID and the caller's store name, and hands out NIDs that follow
 * the template's own. Most tests create a writer and either look at its state or finish it and
 * read the result back. The helpers at the top undo the UID change and put properties in a fixed
 * order, so that the new file can be compared with the template value by value.
 */
#include "pst/escrita/escritor.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "comum/gerador_pst.hpp"
#include "correio/pst/escrita/modelo.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/tc.hpp"
#include "correio/pst/ndb/arvore.hpp"
#include "escrita/loja.hpp"
#include "nucleo/idioma.hpp"
#include "comum/montador.hpp"

namespace correio::pst::escrita {
namespace {

using pst::teste::Vetor;

// The store's record key is its 16-byte UID. If it is absent or of another length the test is
// marked as failed and a zeroed UID is returned, because a fatal ASSERT cannot be used in a
// function that returns a value.
UidPst uid_da_caixa(const LeitorPst& leitor) {
    const auto chave = valor_binario(leitor.propriedades_caixa, PR_RECORD_KEY);
    UidPst uid{};
    EXPECT_TRUE(chave && chave->size() == 16);
    if (chave && chave->size() == 16) std::copy(chave->begin(), chave->end(), uid.begin());
    return uid;
}

// A value of the new file with its store UID put back to the template's.
Vetor como_no_modelo(Vetor valor, const UidPst& uid_novo) {
    UidPst modelo{};
    std::copy(UID_MODELO.begin(), UID_MODELO.end(), modelo.begin());
    trocar_uid(valor, uid_novo, modelo);
    return valor;
}

// The sort is stable, so properties that share an id keep their relative order and can still be
// compared index by index.
std::vector<PropriedadeBruta> por_id(std::vector<PropriedadeBruta> lista) {
    std::stable_sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return lista;
}

// Compares position by position, so both lists must come in the same order. Only the new values
// have their UID put back. The size check ends this helper alone, not the calling test, and keeps
// the loop from indexing past the shorter list.
void esperar_iguais(const std::vector<PropriedadeBruta>& modelo, std::vector<PropriedadeBruta> novo,
                    const UidPst& uid, uint32_t nid) {
    ASSERT_EQ(modelo.size(), novo.size()) << std::hex << nid;
    for (size_t i = 0; i < modelo.size(); ++i) {
        EXPECT_EQ(modelo[i].id, novo[i].id) << std::hex << nid;
        EXPECT_EQ(modelo[i].tipo, novo[i].tipo) << std::hex << nid << " " << modelo[i].id;
        EXPECT_EQ(modelo[i].valor, como_no_modelo(novo[i].valor, uid)) << std::hex << nid << " " << modelo[i].id;
    }
}

// The template opened by the writer and finished with nothing poured into it
// gives back every node and every value, but for the store's UID and name.
TEST(NovoPst, ModeloSemOrigemVoltaIgual) {
    const auto modelo = abrir_pst(modelo_pst());
    ASSERT_TRUE(modelo.has_value());
    const auto novo = teste::finalizar_e_ler(teste::escritor_em_memoria(std::nullopt, "Outro nome"));
    ASSERT_NE(novo, nullptr);
    const LeitorPst& n = novo->l();
    const UidPst uid = uid_da_caixa(n);
    // Checked before the comparisons, which put the UID back and would therefore not notice a
    // store that had kept the template's.
    EXPECT_FALSE(std::equal(uid.begin(), uid.end(), UID_MODELO.begin()));
    EXPECT_EQ(n.nome, "Outro nome");

    // Equal counts, together with finding each template NID in the new file below, mean that the
    // new file has no extra nodes.
    ASSERT_EQ(modelo->ndb.nos.size(), n.ndb.nos.size());
    for (const auto& [nid, no] : modelo->ndb.nos) {
        const auto* copia = n.ndb.no(nid);
        ASSERT_NE(copia, nullptr) << std::hex << nid;
        EXPECT_EQ(copia->nidParent, no.nidParent) << std::hex << nid;
        // Block ids may differ between the two files, so what is compared is whether the node has
        // subnodes at all.
        EXPECT_EQ(copia->bidSub == 0, no.bidSub == 0) << std::hex << nid;
        if (no.bidData == 0) {
            EXPECT_EQ(copia->bidData, 0u) << std::hex << nid;
            continue;
        }
        // Each node is tried as a property list, then as a table, and only then as plain bytes.
        // The first two are compared by content, which lets their layout inside the node differ.
        if (auto props = ler_pc_bruto(modelo->ndb, nid)) {
            auto novas = ler_pc_bruto(n.ndb, nid);
            ASSERT_TRUE(novas.has_value()) << std::hex << nid;
            auto a = por_id(std::move(*props));
            auto b = por_id(std::move(*novas));
            // The store was given another name on purpose. The name is dropped from both lists,
            // not just one, so that their sizes still match.
            if (nid == NID_CAIXA) {
                std::erase_if(a, [](const auto& p) { return p.id == PR_DISPLAY_NAME; });
                std::erase_if(b, [](const auto& p) { return p.id == PR_DISPLAY_NAME; });
            }
            esperar_iguais(a, std::move(b), uid, nid);
            continue;
        }
        if (auto tabela = ler_tabela_por_nid(modelo->ndb, nid, true)) {
            const auto nova = ler_tabela_por_nid(n.ndb, nid, true);
            ASSERT_TRUE(nova.has_value()) << std::hex << nid;
            ASSERT_EQ(tabela->colunas.size(), nova->colunas.size()) << std::hex << nid;
            for (size_t i = 0; i < tabela->colunas.size(); ++i) {
                EXPECT_EQ(tabela->colunas[i].tag, nova->colunas[i].tag) << std::hex << nid;
            }
            ASSERT_EQ(tabela->linhas.size(), nova->linhas.size()) << std::hex << nid;
            for (size_t i = 0; i < tabela->linhas.size(); ++i) {
                // Rows and their cells are compared in stored order, without the sorting that
                // property lists get.
                EXPECT_EQ(tabela->linhas[i].id_linha, nova->linhas[i].id_linha) << std::hex << nid;
                esperar_iguais(tabela->linhas[i].celulas, nova->linhas[i].celulas, uid, nid);
            }
            continue;
        }
        // What is neither a property list nor a table is compared byte for byte, once the UID is
        // put back.
        DadosLidos antes, depois;
        EXPECT_EQ(ler_arvore_dados_juntos(modelo->ndb, no.bidData, antes),
                  como_no_modelo(ler_arvore_dados_juntos(n.ndb, copia->bidData, depois), uid))
            << std::hex << nid;
    }
}

TEST(NovoPst, CaixaTemUmNomeENenhumaSenha) {
    const auto novo = teste::finalizar_e_ler(teste::escritor_em_memoria(std::nullopt, "Minha caixa"));
    ASSERT_NE(novo, nullptr);
    const auto props = ler_pc_bruto(novo->l().ndb, NID_CAIXA);
    ASSERT_TRUE(props.has_value());
    // Counted over the raw list, because primeira_propriedade would return the first name and hide
    // a second one.
    const auto nomes = std::count_if(props->begin(), props->end(), [](const auto& p) { return p.id == PR_DISPLAY_NAME; });
    EXPECT_EQ(nomes, 1);
    EXPECT_TRUE(std::none_of(props->begin(), props->end(), [](const auto& p) { return p.id == PR_PST_PASSWORD; }));
    const auto* nome = primeira_propriedade(novo->l().propriedades_caixa, PR_DISPLAY_NAME);
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->tipo, PT_UNICODE);
}

TEST(NovoPst, PrimeirosNidsDepoisDoModelo) {
    auto escritor = teste::escritor_em_memoria();
    EXPECT_EQ(escritor.nid_ipm, NID_IPM_MODELO);
    EXPECT_EQ(escritor.nid_lixeira, NID_LIXEIRA_MODELO);
    // Each call uses up a NID, so the order of these calls matters, and each type has its own
    // counter: taking a folder NID does not move the message one. 0x80A2 is type 2 with index
    // 0x405, and the two message NIDs are type 4 with indices 0x10000 and 0x10001.
    EXPECT_EQ(proximo_nid(escritor, NID_TIPO_PASTA), 0x80A2u);
    EXPECT_EQ(proximo_nid(escritor, NID_TIPO_MENSAGEM), 0x200004u);
    EXPECT_EQ(proximo_nid(escritor, NID_TIPO_MENSAGEM), 0x200024u);
    // The template's folders, linked under their parents.
    ASSERT_TRUE(escritor.pastas.contains(NID_RAIZ));
    const auto& raiz = escritor.pastas.at(NID_RAIZ).filhas;
    // The root may have other children, so the new top is only looked for among them, while the
    // top itself must have the wastebasket and nothing else.
    EXPECT_NE(std::find(raiz.begin(), raiz.end(), NID_IPM_MODELO), raiz.end());
    EXPECT_EQ(escritor.pastas.at(NID_IPM_MODELO).filhas, std::vector<uint32_t>{NID_LIXEIRA_MODELO});
}

// Both writers are created with the same arguments, so the difference can come only from the UID
// made for each.
TEST(NovoPst, DoisPstsTemUidsDiferentes) {
    const auto a = teste::escritor_em_memoria();
    const auto b = teste::escritor_em_memoria();
    EXPECT_NE(a.uid_novo, b.uid_novo);
    EXPECT_FALSE(std::equal(a.uid_novo.begin(), a.uid_novo.end(), UID_MODELO.begin()));
}

TEST(NovoPst, TrocaDeUid) {
    UidPst de{}, para{};
    de.fill(std::byte{0xAA});
    para.fill(std::byte{0x11});
    Vetor duas(40, std::byte{0xAA});  // 2.5 copies back to back: two replaced, the tail kept
    trocar_uid(duas, de, para);
    EXPECT_TRUE(std::all_of(duas.begin(), duas.begin() + 32, [](std::byte b) { return b == std::byte{0x11}; }));
    EXPECT_TRUE(std::all_of(duas.begin() + 32, duas.end(), [](std::byte b) { return b == std::byte{0xAA}; }));
    // One byte short of a whole UID: there is no room for a match, and the value must come back
    // untouched.
    Vetor curta(15, std::byte{0xAA});
    trocar_uid(curta, de, para);
    EXPECT_EQ(curta, Vetor(15, std::byte{0xAA}));
}

// The id 0x0FF9 appears twice, first as a PT_LONG and then as binary. The lookup stops at the
// first and yields nothing because its type is wrong, without going on to the second.
TEST(NovoPst, ValorBinario) {
    ListaPropriedades lista = {{pst::teste::bytes_de("x"), NomeId{0x0FF9}, PT_LONG},
                               {pst::teste::bytes_de("y"), NomeId{0x0FF9}, PT_BINARY},
                               {pst::teste::bytes_de("z"), NomeId{0x0FFA}, PT_BINARY}};
    EXPECT_FALSE(valor_binario(lista, 0x0FF9).has_value());  // the first one decides
    EXPECT_EQ(valor_binario(lista, 0x0FFA), pst::teste::bytes_de("z"));
    EXPECT_FALSE(valor_binario(lista, 0x1234).has_value());
}

using teste::PastaTemporaria;

// Every writer gets a UID of its own, and the file it writes to is the one it
// was given: what the caller created, at the size the finish reports.
TEST(NovoPst, EscreveNaSaidaDadaComUidProprio) {
    PastaTemporaria pasta;
    const auto caminho = pasta.caminho() / "dado.pst";
    nucleo::Descritor d(::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(d.aberto());
    auto primeiro = criar_escritor_em(SaidaPst::arquivo(std::move(d)), "Caixa", std::nullopt);
    ASSERT_TRUE(primeiro.ok()) << primeiro.erro().message();
    // The second writer works in memory, so the folder must still hold just the one file created
    // above.
    auto segundo = criar_escritor_em(SaidaPst::memoria(), "Caixa", std::nullopt);
    ASSERT_TRUE(segundo.ok());
    EXPECT_NE(primeiro->uid_novo, segundo->uid_novo);
    EXPECT_EQ(pasta.arquivos(), 1u);

    auto finalizado = finalizar_pst(std::move(*primeiro));
    ASSERT_TRUE(finalizado.ok());
    EXPECT_FALSE(finalizado->saida.fechar());
    EXPECT_EQ(std::filesystem::file_size(caminho), finalizado->tamanho);
}

// A template that cannot be used is refused with what is wrong with it.
TEST(NovoPst, ModeloRuimERecusado) {
    // This store opens as a PST but has no record key, so it gets past the reading step and is
    // refused at the next; the 4,096 bytes of 0x5A are refused at the first.
    pst::teste::Loja sem_chave;
    sem_chave.caixa("Sem chave", 0x8022);
    sem_chave.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {0x8022}, {});
    sem_chave.pasta(0x8022, "IPM_SUBTREE", NID_RAIZ, {}, {});
    const auto bytes_sem_chave = sem_chave.g.gerar().bytes;
    const Vetor lixo(4096, std::byte{0x5A});

    struct Caso {
        // A view, not a copy: the buffers declared above must stay alive while the loop runs.
        std::span<const std::byte> modelo;
        std::string erro;
    };
    for (const auto& c : std::vector<Caso>{{lixo, "modelo de PST ilegível"},
                                           {bytes_sem_chave, "modelo sem chave de registro"}}) {
        // The fourth argument takes the place of the template used when it is left out, as in the
        // other tests.
        auto escritor = criar_escritor_em(SaidaPst::memoria(), "Caixa", std::nullopt, c.modelo);
        ASSERT_FALSE(escritor.ok());
        EXPECT_EQ(escritor.erro().message(), c.erro);
    }
}

}  // namespace
}  // namespace correio::pst::escrita
