// The scan takes shortcuts to stay linear and fast: a sliding look-ahead for
// header sniffing, a forward-only search for multipart boundaries and a parse
// of only the wanted header fields. Each must give exactly what the plain
// definition gives, on real mailboxes and on mixtures of awkward lines.
#include "mbox/campos.hpp"
#include "correio/cabecalho.hpp"
#include "correio/mbox/varredura.hpp"
#include "mbox/farejo.hpp"
#include "mbox/fronteira.hpp"
#include "mbox/linha.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "comum/arquivos.hpp"

namespace {

using namespace correio::mbox;

// ---- The plain definitions -------------------------------------------------------------

// The look-ahead read from scratch at the candidate line.
bool farejo_literal(std::string_view dados, uint64_t inicio) {
    int nomes = 0;
    int contadas = 0;
    bool from = false, date = false, transporte = false;
    uint64_t pos = inicio;
    while (pos < dados.size() && contadas < 400) {
        const auto linha = correio::linha_em(dados, static_cast<size_t>(pos));
        if (linha.texto.empty()) break;
        ++contadas;
        if (linha.texto[0] == '\t' || linha.texto[0] == ' ') {
            if (nomes == 0) return false;
        } else if (correio::e_linha_cabecalho(dados, pos)) {
            ++nomes;
            const std::string nome = correio::minusculas_ascii(linha.texto.substr(0, linha.texto.find(':')));
            from |= nome == "from";
            date |= nome == "date";
            for (const char* t : {"received", "return-path", "delivered-to", "x-mozilla-status", "x-gm-thrid",
                                  "x-gmail-labels", "message-id"}) {
                transporte |= nome == t;
            }
        } else {
            return false;
        }
        pos = linha.proxima;
    }
    return nomes >= 3 && from && date && transporte;
}

std::optional<std::string> fronteira_literal(std::string_view dados, uint64_t inicio) {
    return correio::fronteira_multipart(dados.substr(static_cast<size_t>(inicio), static_cast<size_t>(JANELA_CABECALHO)));
}

ValoresMbox valores_literais(std::string_view janela) {
    ValoresMbox m;
    const auto campos = correio::ler_cabecalhos(janela);
    const auto pegar = [&](const char* nome) -> std::optional<std::string> {
        if (const std::string* v = correio::primeiro_campo(campos, nome)) return correio::decodificar_palavras(*v);
        return std::nullopt;
    };
    m.de = pegar("from");
    m.para = pegar("to");
    m.assunto = pegar("subject");
    m.data = pegar("date");
    m.message_id = pegar("message-id");
    return m;
}

// ---- Inputs ---------------------------------------------------------------------------

std::vector<uint64_t> inicios_de_linha(std::string_view dados) {
    std::vector<uint64_t> inicios;
    for (uint64_t pos = 0; pos < dados.size(); pos = correio::linha_em(dados, static_cast<size_t>(pos)).proxima) {
        inicios.push_back(pos);
    }
    return inicios;
}

// Lines that make header blocks start, continue, break and end in every way
// the rules tell apart, mixed at random with both line ends.
std::string mistura(uint32_t semente, size_t linhas, int peso_vazia) {
    static const std::vector<std::string> LINHAS = {
        "From: a@x", "FROM: =?utf-8?q?b?=", "Date: Mon, 1 Jan 2001", "Received: by x", "Message-ID: <1@x>",
        "Subject: s", "To: t", "X-A: b", "Content-Type: multipart/mixed; boundary=\"b1\"",
        "content-TYPE: Multipart/Alternative;", " boundary=B2", "\tcharset=x; boundary=\"b3\"", "Content-Type: text/plain",
        "Content-Type:", " multipart/related; boundary=b4", "body text", "From x 2001", ":bad", "bad name: x",
        std::string("a:\0\0\0", 5), "--b1--", " ", "\t", "\r", std::string(80, 'n') + ": long name",
    };
    std::mt19937 gerador(semente);
    std::uniform_int_distribution<int> escolha(0, static_cast<int>(LINHAS.size()) + peso_vazia - 1);
    std::string texto;
    for (size_t i = 0; i < linhas; ++i) {
        const int n = escolha(gerador);
        if (n < static_cast<int>(LINHAS.size())) texto += LINHAS[static_cast<size_t>(n)];
        texto += gerador() % 4 == 0 ? "\r\n" : "\n";
    }
    if (gerador() % 2 == 0) texto.pop_back();
    return texto;
}

std::vector<std::string> entradas() {
    std::vector<std::string> lista;
    for (uint32_t semente = 1; semente <= 12; ++semente) lista.push_back(mistura(semente, 3000, semente % 3 * 4));
    // A header block longer than the header window, whose Content-Type field
    // crosses the window's end for the starts before it, with the boundary
    // parameter past that end; and a block of more valid lines than the
    // look-ahead reads.
    std::string longo = "From x 2001\n";
    for (int i = 0; i < 150; ++i) longo += "X-A: " + std::string(1000, 'b') + "\n";
    longo += "Content-Type: multipart/mixed;\n";
    for (int i = 0; i < 200; ++i) longo += " x=" + std::string(1000, 'y') + "\n";
    longo += " boundary=zz\nbad line\n\tmore\n\nbody\n";
    for (int i = 0; i < 398; ++i) longo += i % 2 ? "X-A: b\n" : "Received: x\n";
    longo += "From: a\nDate: b\nbad line\n";
    lista.push_back(longo);
    // The same field ending the file in one line past the window's end.
    lista.push_back("From x 2001\nContent-Type: multipart/mixed;\n x=" + std::string(300000, 'y') + " boundary=zz");
    lista.push_back(correio::teste::ler_texto(std::filesystem::path(QUORIX_CORPUS) / "mbox" / "mmp__mailarc-1.mbox"));
    lista.push_back(correio::teste::ler_texto(std::filesystem::path(QUORIX_DADOS_TESTE) / "mbox" / "python_crlf.mbox"));
    return lista;
}

// ---- The comparisons ---------------------------------------------------------------------

TEST(Atalhos, SlidingLookAheadDecidesAsAFreshOne) {
    for (const std::string& entrada : entradas()) {
        const std::string_view dados = entrada;
        Farejador farejador(dados);
        size_t candidatas = 0;
        for (const uint64_t pos : inicios_de_linha(dados)) {
            const auto linha = correio::linha_em(dados, static_cast<size_t>(pos));
            if (linha.texto.empty() || linha.texto[0] == ' ' || linha.texto[0] == '\t' ||
                !correio::e_linha_cabecalho(dados, pos)) {
                continue;
            }
            ++candidatas;
            ASSERT_EQ(farejador.e_mensagem(pos), farejo_literal(dados, pos)) << "at " << pos;
        }
        EXPECT_GT(candidatas, 0u);
    }
}

TEST(Atalhos, ForwardBoundarySearchFindsTheWindowsBoundary) {
    size_t achadas = 0;
    for (const std::string& entrada : entradas()) {
        const std::string_view dados = entrada;
        BuscaFronteira busca(dados);
        const auto inicios = inicios_de_linha(dados);
        for (size_t i = 0; i < inicios.size(); ++i) {
            const auto literal = fronteira_literal(dados, inicios[i]);
            achadas += literal.has_value();
            ASSERT_EQ(busca.fronteira(inicios[i]), literal) << "at " << inicios[i];
        }
    }
    EXPECT_GT(achadas, 100u);
}

TEST(Atalhos, WantedFieldsParseAsTheWholeBlock) {
    for (const std::string& entrada : entradas()) {
        const std::string_view dados = entrada;
        for (const uint64_t pos : inicios_de_linha(dados)) {
            const auto janela = dados.substr(static_cast<size_t>(pos), 2048);
            const ValoresMbox rapido = valores_da_janela(janela);
            const ValoresMbox literal = valores_literais(janela);
            ASSERT_EQ(rapido.de, literal.de) << "at " << pos;
            ASSERT_EQ(rapido.para, literal.para) << "at " << pos;
            ASSERT_EQ(rapido.assunto, literal.assunto) << "at " << pos;
            ASSERT_EQ(rapido.data, literal.data) << "at " << pos;
            ASSERT_EQ(rapido.message_id, literal.message_id) << "at " << pos;
            // The scan asks for the Message-ID alone, which must not change it.
            ASSERT_EQ(message_id_da_janela(janela), literal.message_id) << "at " << pos;
        }
    }
}

TEST(Atalhos, HeaderLineRuleMatchesTheSharedOne) {
    for (const std::string& entrada : entradas()) {
        const std::string_view dados = entrada;
        for (const uint64_t pos : inicios_de_linha(dados)) {
            ASSERT_EQ(e_cabecalho_em(dados, pos), correio::e_linha_cabecalho(dados, pos)) << "at " << pos;
        }
    }
    for (size_t tamanho : {75u, 76u, 77u}) {
        const std::string linha = std::string(tamanho, 'a') + ": x";
        EXPECT_EQ(e_texto_de_cabecalho(linha), tamanho <= 76) << tamanho;
    }
}

// The shapes that made the scan slow before it read each line once: tiny
// messages with no blank line, and a long block whose lines all start candidates.
TEST(Atalhos, DegenerateBlocksStillGiveEveryMessage) {
    std::string sem_linha_vazia;
    for (int i = 0; i < 20000; ++i) sem_linha_vazia += "From x 2001\nA: b\n";
    const IndiceMbox pequenas = varrer_mbox(std::as_bytes(std::span<const char>(sem_linha_vazia)));
    EXPECT_EQ(pequenas.mensagens.size(), 20000u);

    std::string candidatas;
    for (int i = 0; i < 20000; ++i) candidatas += "Received: x\n \n";
    candidatas += "Subject: a\n\n";
    const IndiceMbox bloco = varrer_mbox(std::as_bytes(std::span<const char>(candidatas)));
    EXPECT_EQ(bloco.sem_separador, 0u);
}

}  // namespace
