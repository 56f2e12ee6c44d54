/*
 * Checks how dates, page windows, PST summary rows and whole messages are turned into what a
 * reader sees. The first tests walk tables of inputs and expected results, using properties built
 * in memory so that wrong types and short values can be fed in. The mbox test lays a handmade
 * index over one text and compares each row of a page with the full read of the same message. The
 * last test opens a store from the corpus and reads by NID.
 */
#include "correio/tarefa/leitura.hpp"

#include <correio/pst/leitor.hpp>
#include <correio/pst/ltp/pasta.hpp>
#include <nucleo/idioma.hpp>

#include "comum/arquivos.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using correio::pst::Propriedade;
namespace tarefa = correio::tarefa;

// Nothing ties the size of valor to tipo, so a case can build a malformed property, such as a
// PT_SYSTIME of seven bytes.
Propriedade prop(uint16_t id, uint16_t tipo, std::vector<std::byte> valor) {
    Propriedade p;
    p.nome = correio::pst::NomePropriedade::Id{id};
    p.tipo = tipo;
    p.valor = std::move(valor);
    return p;
}

Propriedade texto(uint16_t id, const std::string& t) {
    return prop(id, correio::pst::PT_UNICODE, correio::pst::texto_para_utf16(t));
}

// Gives the low n bytes of v, least significant first: le64(0x11, 4) is 11 00 00 00. n must not
// exceed 8, because shifting a 64-bit value by 64 or more is undefined.
std::vector<std::byte> le64(uint64_t v, size_t n = 8) {
    std::vector<std::byte> b;
    for (size_t i = 0; i < n; ++i) b.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
    return b;
}

TEST(TextoDaData, FiletimeEmUtc) {
    // A FILETIME counts ticks of 100 ns from 1601-01-01, so 1970 begins at 11644473600 s times
    // 10000000. One tick less must fall in the minute before, and the largest value must give its
    // five-digit year without wrapping.
    const struct {
        uint64_t filetime;
        const char* texto;
    } casos[] = {
        {0, "1601-01-01 00:00"},
        {116444736000000000ull, "1970-01-01 00:00"},
        {116444736000000000ull - 1, "1969-12-31 23:59"},
        // 2000-02-29 23:59:59.9: the seconds are dropped, not rounded.
        {(951868799ull + 11644473600ull) * 10000000ull + 9999999ull, "2000-02-29 23:59"},
        {(1700000000ull + 11644473600ull) * 10000000ull, "2023-11-14 22:13"},
        {UINT64_MAX, "60056-05-28 05:36"},
    };
    for (const auto& caso : casos) EXPECT_EQ(tarefa::texto_da_data(caso.filetime), caso.texto) << caso.filetime;
}

TEST(JanelaDaPagina, LimitesDaPagina) {
    // A page holds at most 500 rows, whatever is asked for. The UINT64_MAX cases catch a sum of
    // inicio and quantas that wraps: 900 + UINT64_MAX is 899, yet the 100 rows from 900 to 999 are
    // expected.
    const struct {
        uint64_t n, inicio, quantas, esperado;
    } casos[] = {
        {800, 0, 1000, 500}, {3, 0, 200, 3}, {3, 0, 0, 0}, {3, 3, 10, 0}, {3, 2, 10, 1},
        {3, UINT64_MAX, UINT64_MAX, 0}, {1000, 900, UINT64_MAX, 100},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(tarefa::janela_da_pagina(c.n, c.inicio, c.quantas).quantidade, c.esperado)
            << c.n << " " << c.inicio << " " << c.quantas;
    }
}

TEST(ResumoPst, CamposPelasPropriedades) {
    // One day after envio, so the date in the row tells which of the two properties was used.
    const uint64_t entrega = 116444736000000000ull + 86400ull * 10000000ull;  // 1970-01-02
    const uint64_t envio = 116444736000000000ull;
    struct Caso {
        const char* nome;
        std::vector<Propriedade> props;
        tarefa::ResumoMensagem esperado;
    };
    // Choice goes by property id and type, not by position: 0x0E06 wins even when listed after
    // 0x0039. A wrong type lets the next candidate in, but an empty text of the right type still
    // counts as found, which is why "Ana" is not used after an empty 0x0042.
    const Caso casos[] = {
        {"submit time when no delivery time",
         {prop(0x0039, correio::pst::PT_SYSTIME, le64(envio))},
         {7, "", "", "1970-01-01 00:00", false, false}},
        {"delivery time stored as PT_LONG is skipped",
         {prop(0x0E06, correio::pst::PT_LONG, le64(entrega)), prop(0x3007, correio::pst::PT_SYSTIME, le64(envio))},
         {7, "", "", "1970-01-01 00:00", false, false}},
        {"delivery time wins",
         {prop(0x0039, correio::pst::PT_SYSTIME, le64(envio)), prop(0x0E06, correio::pst::PT_SYSTIME, le64(entrega))},
         {7, "", "", "1970-01-02 00:00", false, false}},
        {"short time value is unusable", {prop(0x0E06, correio::pst::PT_SYSTIME, le64(entrega, 7))}, {7, "", "", "", false, false}},
        {"empty representing name wins over sender",
         {texto(0x0042, ""), texto(0x0C1A, "Ana")},
         {7, "", "", "", false, false}},
        {"binary representing name falls through",
         {prop(0x0042, correio::pst::PT_BINARY, le64(1)), texto(0x0C1A, "Ana")},
         {7, "", "Ana", "", false, false}},
        {"flags 0x11 as PT_LONG", {prop(0x0E07, correio::pst::PT_LONG, le64(0x11, 4))}, {7, "", "", "", true, false}},
        {"flags as PT_STRING8", {prop(0x0E07, correio::pst::PT_STRING8, le64(0x11, 4))}, {7, "", "", "", false, false}},
        {"flags PT_I8 too short", {prop(0x0E07, correio::pst::PT_I8, le64(0x10, 4))}, {7, "", "", "", false, false}},
        {"subject prefix dropped", {texto(0x0037, "\x01\x05RE: oi")}, {7, "RE: oi", "", "", false, false}},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(tarefa::resumo_pst(7, caso.props, true), caso.esperado) << caso.nome;
    }
    // The last argument alone marks the row as damaged, even with no properties to read.
    EXPECT_TRUE(tarefa::resumo_pst(7, {}, false).danificada);
}

// Fills in just the problems and the byte range, inicio included and fim excluded, so a subject
// can only come from the bytes.
correio::mbox::MensagemMbox mensagem_mbox(correio::mbox::Problemas problemas, uint64_t inicio, uint64_t fim) {
    correio::mbox::MensagemMbox m;
    m.problemas = problemas;
    m.inicio = inicio;
    m.fim = fim;
    return m;
}

TEST(LeituraMbox, DanoNaPreviaENaLeitura) {
    const std::string texto = "Subject: a\n\ncorpo um\nSubject: b\n\ncorpo dois\n";
    const auto dados = std::as_bytes(std::span(texto.data(), texto.size()));
    correio::mbox::IndiceMbox indice;
    const uint64_t meio = texto.find("Subject: b");
    // The last three entries share the range of the second message, bytes 21 to 44, and differ
    // only in their problems. Differences between their flags therefore come from the index and
    // not from the text.
    indice.mensagens = {mensagem_mbox({}, 0, meio), mensagem_mbox({3}, meio, texto.size()),
                        mensagem_mbox({2}, meio, texto.size()), mensagem_mbox({0}, meio, texto.size())};
    const auto pagina = tarefa::previa_mbox(indice, dados, 0, 10);
    ASSERT_EQ(pagina.size(), 4u);
    // A missing header does not damage a summary row but marks the message
    // when read, as the diagnosis counts it; a repeated Message-ID alone
    // leaves the message whole everywhere.
    const bool previa[] = {false, false, false, true};
    // Differs from previa only at index 2, the entry built with problem 2: whole in the list,
    // damaged once opened.
    const bool leitura[] = {false, false, true, true};
    for (uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pagina[i].id, i);
        EXPECT_EQ(pagina[i].danificada, previa[i]) << i;
        // Row and read decode the subject from the message's own bytes.
        EXPECT_EQ(pagina[i].assunto, i == 0 ? "a" : "b") << i;
        const auto lida = tarefa::ler_mbox(indice, dados, i);
        ASSERT_TRUE(lida);
        EXPECT_EQ(lida->assunto, pagina[i].assunto) << i;
        EXPECT_EQ(lida->danificada, leitura[i]) << i;
        EXPECT_TRUE(lida->anexos.empty());
    }
    // Dereferencing without a check is fine here because the ASSERT_TRUE in the loop ends the test
    // if message 0 cannot be read. The two searches show that the body stops at fim and takes
    // nothing from the next message.
    EXPECT_NE(tarefa::ler_mbox(indice, dados, 0)->texto.find("corpo um"), std::string::npos);
    EXPECT_EQ(tarefa::ler_mbox(indice, dados, 0)->texto.find("dois"), std::string::npos);
    // Index 4 is one past the last entry: a read gives no message and a page starting there is
    // empty.
    EXPECT_FALSE(tarefa::ler_mbox(indice, dados, 4));
    EXPECT_EQ(tarefa::previa_mbox(indice, dados, 4, 10).size(), 0u);

    // An entry that does not lie inside the bytes decodes nothing.
    indice.mensagens = {mensagem_mbox({}, 12, texto.size() + 1)};
    // The entry ends one byte past the text. Its row is still listed, or at(0) would throw, so
    // positions in the page keep matching the index.
    EXPECT_EQ(tarefa::previa_mbox(indice, dados, 0, 1).at(0).assunto, "");
}

TEST(LeituraPst, IdAlemDe32BitsNaoEOutraMensagem) {
    const auto bytes = correio::teste::ler_arquivo(std::string(QUORIX_CORPUS) + "/pst/pstsdk__sample1.pst");
    const auto leitor = correio::pst::abrir_pst(bytes);
    ASSERT_TRUE(leitor);
    std::vector<uint32_t> nids;
    correio::pst::percorrer_pastas(leitor->raiz, nids);
    ASSERT_EQ(nids.size(), 1u);
    const auto mensagem = tarefa::ler_pst(*leitor, nids[0]);
    ASSERT_TRUE(mensagem);
    EXPECT_EQ(mensagem->assunto, "Here is a sample message");
    EXPECT_EQ(mensagem->para, "Terry Mahaffey");
    EXPECT_EQ(mensagem->anexos.size(), 1u);
    // The low 32 bits of this id equal nids[0], so an id cut to 32 bits would open the existing
    // message. The constant must be 64 bits wide for the shift by 32 to be defined.
    EXPECT_FALSE(tarefa::ler_pst(*leitor, (uint64_t{1} << 32) + nids[0]));
    EXPECT_FALSE(tarefa::ler_pst(*leitor, 0x7FFFFFE4));
}

}  // namespace
