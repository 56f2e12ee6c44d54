// Real mailboxes: the messages we find against Python's mailbox module, and
// damaged copies of a real mailbox against the problem codes they must show.
#include "correio/mbox/varredura.hpp"
#include "correio/mbox/valores.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "comum/arquivos.hpp"

namespace {

using namespace correio::mbox;

IndiceMbox varrer(const std::string& texto) {
    return varrer_mbox(std::as_bytes(std::span<const char>(texto.data(), texto.size())));
}

std::filesystem::path caminho_do_fixture(const std::string& nome) {
    const std::string prefixo = "corpus/";
    if (nome.rfind(prefixo, 0) == 0) return std::filesystem::path(QUORIX_CORPUS) / "mbox" / nome.substr(prefixo.size());
    return std::filesystem::path(QUORIX_DADOS_TESTE) / "mbox" / nome;
}

// What Python's mailbox module found in one file (tools/esperados_mbox.py).
struct Esperado {
    std::string nome;
    size_t mensagens = 0;
    std::vector<uint64_t> inicios;  // offsets of the "From " lines
};

std::vector<Esperado> esperados() {
    std::vector<Esperado> lista;
    std::istringstream linhas(correio::teste::ler_texto(std::filesystem::path(QUORIX_DADOS_TESTE) / "mbox" / "esperados.txt"));
    for (std::string linha; std::getline(linhas, linha);) {
        std::istringstream campos(linha);
        Esperado esperado;
        campos >> esperado.nome >> esperado.mensagens;
        for (uint64_t inicio; campos >> inicio;) esperado.inicios.push_back(inicio);
        lista.push_back(esperado);
    }
    return lista;
}

// Where the scanner and Python differ on purpose: Python takes every "From "
// line as a separator and never looks for messages that lost theirs.
struct Diferenca {
    std::string nome;
    std::set<size_t> sem_cabecalho;  // Python's messages whose separator has no header line after it
    uint64_t farejadas;              // messages found by their header block
};

const std::vector<Diferenca> DIFERENCAS = {
    // msg_20 (Python's 20th message) has no header at all: its body joins the
    // message before it. Two forwarded messages in single-part bodies and a
    // bounce whose boundary parameter is cut off start messages of their own.
    {"python_lf.mbox", {19}, 3},
    {"python_crlf.mbox", {19}, 3},
};

TEST(Corpus, FindsTheMessagesPythonFindsAtTheSameSeparators) {
    const auto lista = esperados();
    ASSERT_GE(lista.size(), 13u);
    for (const auto& esperado : lista) {
        SCOPED_TRACE(esperado.nome);
        const std::string texto = correio::teste::ler_texto(caminho_do_fixture(esperado.nome));
        ASSERT_FALSE(texto.empty());
        const IndiceMbox indice = varrer(texto);

        Diferenca diferenca{esperado.nome, {}, 0};
        for (const auto& d : DIFERENCAS) {
            if (d.nome == esperado.nome) diferenca = d;
        }
        std::vector<uint64_t> separadores_python;
        for (size_t i = 0; i < esperado.inicios.size(); ++i) {
            if (!diferenca.sem_cabecalho.count(i)) separadores_python.push_back(esperado.inicios[i]);
        }
        std::vector<uint64_t> separadores;
        for (const auto& m : indice.mensagens) {
            if (m.tem_separador) separadores.push_back(m.inicio_separador);
        }
        EXPECT_EQ(separadores, separadores_python);
        EXPECT_EQ(indice.sem_separador, diferenca.farejadas);
        EXPECT_EQ(indice.mensagens.size(),
                  esperado.mensagens - diferenca.sem_cabecalho.size() + diferenca.farejadas);
        EXPECT_EQ(indice.tamanho, texto.size());
        EXPECT_EQ(indice.mensagens.back().fim, texto.size());
        for (size_t i = 1; i < indice.mensagens.size(); ++i) {
            const auto& m = indice.mensagens[i];
            EXPECT_EQ(indice.mensagens[i - 1].fim, m.tem_separador ? m.inicio_separador : m.inicio);
        }
    }
}

TEST(Corpus, LineEndsAndVerdictsOfTheCleanFiles) {
    EXPECT_TRUE(varrer(correio::teste::ler_texto(caminho_do_fixture("python_crlf.mbox"))).crlf);
    EXPECT_FALSE(varrer(correio::teste::ler_texto(caminho_do_fixture("python_lf.mbox"))).crlf);
    for (const char* nome : {"corpus/mailbox__mbox.src.mbox", "corpus/mime4j__mbox.rlug",
                             "corpus/aspose-net__ExampleMbox.mbox", "corpus/mmp__mailseparators.mbox",
                             "corpus/mmp__newlines_at_beginning.mbox", "corpus/perceval__mbox_iso8859_encoding.mbox"}) {
        SCOPED_TRACE(nome);
        const IndiceMbox indice = varrer(correio::teste::ler_texto(caminho_do_fixture(nome)));
        EXPECT_EQ(indice.situacao, Situacao::Integro);
        for (const auto& m : indice.mensagens) EXPECT_TRUE(m.problemas.vazio());
    }
}

TEST(Corpus, MultipartBodiesThatNeverCloseAreCutShort) {
    // The 2nd message never writes its outer closing delimiter; the 7th glues
    // it to the end of a base64 line instead of giving it a line of its own.
    const IndiceMbox indice = varrer(correio::teste::ler_texto(caminho_do_fixture("corpus/mmp__invalid-boundaries.mbox")));
    ASSERT_EQ(indice.mensagens.size(), 8u);
    for (size_t i = 0; i < indice.mensagens.size(); ++i) {
        SCOPED_TRACE(i);
        const bool cortada = i == 1 || i == 6;
        EXPECT_EQ(indice.mensagens[i].problemas, cortada ? Problemas{PROBLEMA_CORTADA} : Problemas{});
    }
    EXPECT_EQ(indice.cortadas, 2u);
    EXPECT_EQ(indice.situacao, Situacao::Parcial);
}

// ---- Damaged copies of a real mailbox ------------------------------------------------

// The mailbox every damage is made on: 45 messages, some multipart.
const std::string& original() {
    static const std::string texto = correio::teste::ler_texto(caminho_do_fixture("corpus/mailbox__mbox.src.mbox"));
    return texto;
}

const IndiceMbox& indice_original() {
    static const IndiceMbox indice = varrer(original());
    return indice;
}

// The first message (from the `a_partir_de`-th) whose header block holds `trecho`.
size_t mensagem_com(const std::string& trecho, size_t a_partir_de = 1) {
    const auto& mensagens = indice_original().mensagens;
    for (size_t i = a_partir_de; i < mensagens.size(); ++i) {
        const auto& m = mensagens[i];
        const std::string texto = original().substr(m.inicio, m.fim - m.inicio);
        const auto fim_cabecalho = texto.find("\n\n");
        if (texto.substr(0, fim_cabecalho).find(trecho) != std::string::npos) return i;
    }
    ADD_FAILURE() << "no message with " << trecho;
    return 0;
}

struct Dano {
    const char* nome;
    std::function<std::string(const std::string&, size_t)> aplicar;
    std::string alvo;            // picks the damaged message by its header
    int mensagens_a_mais;        // against the original's count; -1: the damage ends the file
    int indice_marcado;          // offset from the target of the message with the codes; -1: the last one
    Problemas problemas;
    uint64_t falsos, farejadas, repetidas;
    Situacao situacao;
};

class Danificado : public ::testing::TestWithParam<Dano> {};

TEST_P(Danificado, ShowsTheDamageOnlyOnTheMessageItHit) {
    const Dano& dano = GetParam();
    const size_t alvo = mensagem_com(dano.alvo);
    const std::string texto = dano.aplicar(original(), alvo);
    const IndiceMbox indice = varrer(texto);

    const size_t esperadas = dano.mensagens_a_mais < 0
                                 ? alvo + 1
                                 : indice_original().mensagens.size() + static_cast<size_t>(dano.mensagens_a_mais);
    ASSERT_EQ(indice.mensagens.size(), esperadas);
    const size_t marcada = dano.indice_marcado < 0 ? indice.mensagens.size() - 1 : alvo + dano.indice_marcado;
    for (size_t i = 0; i < indice.mensagens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(indice.mensagens[i].problemas, i == marcada ? dano.problemas : Problemas{});
    }
    EXPECT_EQ(indice.separadores_falsos, dano.falsos);
    EXPECT_EQ(indice.sem_separador, dano.farejadas);
    EXPECT_EQ(indice.repetidas, dano.repetidas);
    EXPECT_EQ(indice.situacao, dano.situacao);
}

const MensagemMbox& no_original(size_t i) { return indice_original().mensagens[i]; }

INSTANTIATE_TEST_SUITE_P(
    MailboxSrc, Danificado,
    ::testing::Values(
        // The file ends in the middle of a multipart message.
        Dano{"CutInsideMultipart",
             [](const std::string& t, size_t i) {
                 const auto& m = no_original(i);
                 return t.substr(0, m.inicio + (m.fim - m.inicio) / 2);
             },
             "multipart/", -1, -1, {PROBLEMA_CORTADA}, 0, 0, 0, Situacao::Parcial},
        // A disk block of the message's body was zeroed.
        Dano{"ZeroedBlock",
             [](const std::string& t, size_t i) {
                 const auto& m = no_original(i);
                 std::string d = t;
                 const uint64_t tamanho = std::min<uint64_t>(4096, (m.fim - m.inicio) / 4);
                 std::fill_n(d.begin() + static_cast<std::ptrdiff_t>(m.inicio + (m.fim - m.inicio) / 2), tamanho, '\0');
                 return d;
             },
             "Received:", 0, 0, {PROBLEMA_NULOS}, 0, 0, 0, Situacao::Parcial},
        // The separator line was lost: the header block still gives the message.
        Dano{"LostSeparator",
             [](const std::string& t, size_t i) {
                 const auto& m = no_original(i);
                 return t.substr(0, m.inicio_separador) + t.substr(m.inicio);
             },
             "Received:", 0, 0, {}, 0, 1, 0, Situacao::Reparavel},
        // The same message saved twice.
        Dano{"Duplicate",
             [](const std::string& t, size_t i) {
                 const auto& m = no_original(i);
                 return t + t.substr(m.inicio_separador, m.fim - m.inicio_separador);
             },
             "Message-Id:", 1, -1, {PROBLEMA_REPETIDA}, 0, 0, 1, Situacao::Reparavel},
        // A body line beginning with "From " that nobody quoted.
        Dano{"UnquotedFromLine",
             [](const std::string& t, size_t i) {
                 const auto& m = no_original(i);
                 const auto corpo = t.find("\n\n", m.inicio) + 2;
                 return t.substr(0, corpo) + "From 1999 on we met at 10:30 daily.\n" + t.substr(corpo);
             },
             "Received:", 0, 0, {}, 1, 0, 0, Situacao::Reparavel}),
    [](const auto& info) { return info.param.nome; });

// ---- Bounces that quote the headers of the returned message ------------------------------

const std::string CABECALHOS_CITADOS =
    "Received: from mx.example.org by relay.example.com; Mon, 3 Mar 2003 10:00:00 +0000\n"
    "From: someone@example.org\n"
    "Date: Mon, 3 Mar 2003 09:59:00 +0000\n"
    "Subject: hello\n"
    "Message-ID: <original@example.org>\n";

TEST(Devolucao, AMultipartReportKeepsTheQuotedHeadersInsideIt) {
    const std::string texto =
        "From MAILER-DAEMON Mon Mar  3 10:00:01 2003\n"
        "From: Mail Delivery System <MAILER-DAEMON@example.com>\n"
        "Content-Type: multipart/report; report-type=delivery-status; boundary=\"R1\"\n"
        "Message-ID: <bounce@example.com>\n\n"
        "--R1\n\nThe message could not be delivered.\n\n"
        "--R1\nContent-Type: text/rfc822-headers\n\n" +
        CABECALHOS_CITADOS + "\n--R1--\n";
    const IndiceMbox indice = varrer(texto);
    ASSERT_EQ(indice.mensagens.size(), 1u);
    EXPECT_TRUE(indice.mensagens[0].problemas.vazio());
    EXPECT_EQ(indice.situacao, Situacao::Integro);
}

TEST(Devolucao, APlainBounceQuotingAWholeHeaderBlockSplitsThere) {
    // With no multipart body to keep it in, a quoted block with From, Date and
    // a transport field cannot be told from a message that lost its separator.
    const std::string inicio =
        "From MAILER-DAEMON Mon Mar  3 10:00:01 2003\n"
        "From: Mail Delivery System <MAILER-DAEMON@example.com>\n\n"
        "The message could not be delivered. Its headers were:\n\n";
    const std::string texto = inicio + CABECALHOS_CITADOS + "\n";
    const IndiceMbox indice = varrer(texto);
    ASSERT_EQ(indice.mensagens.size(), 2u);
    EXPECT_EQ(indice.mensagens[1].estado, ESTADO_FAREJADA);
    EXPECT_EQ(indice.mensagens[1].inicio, inicio.size());
    EXPECT_EQ(valores_da_mensagem(std::as_bytes(std::span(texto)), indice.mensagens[1]).assunto, "hello");
    EXPECT_EQ(indice.situacao, Situacao::Reparavel);

    // Quoted with "> " the block is only text.
    std::string citado;
    std::istringstream linhas(CABECALHOS_CITADOS);
    for (std::string linha; std::getline(linhas, linha);) citado += "> " + linha + "\n";
    EXPECT_EQ(varrer(inicio + citado).mensagens.size(), 1u);
}

}  // namespace
