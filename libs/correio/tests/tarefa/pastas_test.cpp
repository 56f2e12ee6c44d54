/*
 * Checks how the folder tree read from a PST becomes the list shown to the user, and how an id
 * from that list leads back to a folder. An id is the path of child positions from the root, so
 * leaving out empty folders must not renumber the others. The tests build small trees by hand,
 * flatten the result to one line per folder and compare. A shared tree serves both the listing and
 * the lookup.
 */
#include "correio/tarefa/pastas.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using correio::pst::PastaLida;
using correio::pst::Propriedade;
using correio::tarefa::Pasta;

// The name is stored as the first property, and MontarPasta relies on finding it at
// propriedades[0].
PastaLida pasta(const std::string& nome, uint32_t nid, std::vector<uint32_t> mensagens = {},
                std::vector<PastaLida> filhas = {}, uint8_t origem = correio::pst::ORIGEM_LISTADA) {
    PastaLida p;
    Propriedade nome_exibido;
    nome_exibido.nome = correio::pst::NomePropriedade::Id{0x3001};
    nome_exibido.tipo = correio::pst::PT_UNICODE;
    nome_exibido.valor = correio::pst::texto_para_utf16(nome);
    p.propriedades.push_back(nome_exibido);
    p.nid = nid;
    p.mensagens = std::move(mensagens);
    p.filhas = std::move(filhas);
    p.origem = origem;
    return p;
}

// (id, name, own, total) of every node, depth first, for compact comparison.
std::vector<std::string> achatar(const std::vector<Pasta>& pastas) {
    // A parent's line goes in before those of its children, so the order of siblings and the
    // nesting are both compared.
    std::vector<std::string> linhas;
    for (const Pasta& p : pastas) {
        linhas.push_back(p.id + "|" + p.nome + "|" + std::to_string(p.mensagens) + "|" + std::to_string(p.total));
        for (const std::string& l : achatar(p.filhas)) linhas.push_back(l);
    }
    return linhas;
}

// Root with: 0 an empty folder, 1 the IPM subtree (children: 0 with messages
// and a grandchild, 1 empty, 2 with messages), 2 a search folder with a
// message, 3 empty, 4 the recovered items.
PastaLida arvore_com_ipm() {
    // Empty sits between Inbox and Sent on purpose: once it is dropped, Sent must still be 1/2.
    PastaLida ipm = pasta("Top", 0x8022, {},
                          {pasta("Inbox", 0x8042, {0x200004}, {pasta("Sub", 0x8062, {0x200024, 0x200044})}),
                           pasta("Empty", 0x8082), pasta("Sent", 0x80A2, {0x200064})});
    return pasta("", 0x122, {},
                 {pasta("Vazia", 0x8102), std::move(ipm), pasta("Search", 0x8122, {0x200084}), pasta("X", 0x8142),
                  pasta("Recuperados", 0, {0x2000A4}, {}, correio::pst::ORIGEM_RECUPERADOS)});
}

TEST(PastasDoPst, IdsSaoPosicoesEOcoNaoDeslocaIrmas) {
    const PastaLida raiz = arvore_com_ipm();
    // Inbox has 1 message of its own and 2 in Sub, hence the total of 3. Top itself is not listed,
    // having no messages of its own, and Search stays out while the IPM subtree has folders to
    // show; the recovered items are kept although they lie outside it.
    EXPECT_EQ(achatar(correio::tarefa::pastas_do_pst(raiz, 0x8022)),
              (std::vector<std::string>{"1/0|Inbox|1|3", "1/0/0|Sub|2|2", "1/2|Sent|1|1", "4|Recuperados|1|1"}));
    // Without an IPM subtree, or with one that is not in the tree: the root's children.
    const std::vector<std::string> sem_ipm{"1|Top|0|4", "1/0|Inbox|1|3", "1/0/0|Sub|2|2", "1/2|Sent|1|1",
                                           "2|Search|1|1", "4|Recuperados|1|1"};
    EXPECT_EQ(achatar(correio::tarefa::pastas_do_pst(raiz, std::nullopt)), sem_ipm);
    EXPECT_EQ(achatar(correio::tarefa::pastas_do_pst(raiz, 0x9999)), sem_ipm);
}

TEST(PastasDoPst, MensagensDaRaizEDoIpmTemNoProprio) {
    PastaLida raiz = arvore_com_ipm();
    // The root's messages get a node with the empty id, the same id that finds the root in
    // PastaPeloId. Its total stays at 7 because the folders below are listed beside it, not under
    // it.
    raiz.mensagens = {1, 2, 3, 4, 5, 6, 7};
    raiz.filhas[1].mensagens = {0x2000C4};
    const auto pastas = correio::tarefa::pastas_do_pst(raiz, 0x8022);
    ASSERT_GE(pastas.size(), 2u);
    EXPECT_EQ(pastas[0].id, "");
    EXPECT_EQ(pastas[0].mensagens, 7u);
    EXPECT_EQ(pastas[0].total, 7u);
    EXPECT_TRUE(pastas[0].filhas.empty());
    // The IPM subtree's own messages would otherwise have no node at all.
    EXPECT_EQ(pastas[1].id, "1");
    EXPECT_EQ(pastas[1].nome, "Top");
    EXPECT_EQ(pastas[1].mensagens, 1u);
    EXPECT_TRUE(pastas[1].filhas.empty());
    // Inbox follows Top as a sibling but keeps the id that includes Top's position.
    EXPECT_EQ(pastas[2].id, "1/0");
}

TEST(PastasDoPst, IpmSemMensagensETreeVazia) {
    // No folder under Top holds a message, so A, beside the subtree, is listed with its position
    // 1.
    PastaLida raiz = pasta("", 0x122, {}, {pasta("Top", 0x8022, {}, {pasta("Vazia", 0x8042)}), pasta("A", 0x8062, {9})});
    EXPECT_EQ(achatar(correio::tarefa::pastas_do_pst(raiz, 0x8022)), (std::vector<std::string>{"1|A|1|1"}));
    // With the last message gone no folder is left to show, and the list is empty.
    raiz.filhas[1].mensagens.clear();
    EXPECT_TRUE(correio::tarefa::pastas_do_pst(raiz, 0x8022).empty());
}

TEST(PastaPeloId, CaminhosValidosEInvalidos) {
    const PastaLida raiz = arvore_com_ipm();
    struct Caso {
        const char* id;
        const char* nome;  // nullptr: no folder
    };
    // Empty segments are skipped, so "1//0/" is 1 then 0, and "/" is the root. A segment must be a
    // number to its end, with a plus sign allowed. The root has children 0 to 4, so "5" is out of
    // range, and 18446744073709551616 is 2^64, which must be refused and not wrap to 0. "2" finds
    // Search even though the list with an IPM subtree leaves it out.
    const Caso casos[] = {
        {"", ""}, {"/", ""}, {"2", "Search"}, {"/2/", "Search"}, {"+2", "Search"}, {"1//0/", "Inbox"},
        {"1/0/0", "Sub"}, {"-1", nullptr}, {"x", nullptr}, {"2a", nullptr}, {"+", nullptr}, {"5", nullptr},
        {"1/3", nullptr}, {"18446744073709551616", nullptr}, {"1/0/0/0", nullptr},
    };
    for (const Caso& caso : casos) {
        const PastaLida* achada = correio::tarefa::pasta_pelo_id(raiz, caso.id);
        if (caso.nome == nullptr) {
            EXPECT_EQ(achada, nullptr) << caso.id;
        } else {
            // Ends the test before a null pointer is dereferenced on the next line.
            ASSERT_NE(achada, nullptr) << caso.id;
            EXPECT_EQ(correio::pst::nome_da_pasta(*achada).value_or(""), caso.nome) << caso.id;
        }
    }
}

TEST(MontarPasta, NomeQueNaoETextoFicaVazio) {
    PastaLida p = pasta("x", 1, {5});
    // Only the type changes; the bytes are still valid UTF-16, so the empty name comes from the
    // type check.
    p.propriedades[0].tipo = correio::pst::PT_BINARY;
    EXPECT_EQ(correio::tarefa::montar_pasta(p, "3").nome, "");
    EXPECT_EQ(correio::tarefa::montar_pasta(p, "3").id, "3");
}

}  // namespace
