#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "correio/mime/texto.hpp"

namespace {

namespace fs = std::filesystem;
using correio::texto_do_mime;
using namespace std::string_literals;

std::string ler(const fs::path& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    std::stringstream conteudo;
    conteudo << arquivo.rdbuf();
    return conteudo.str();
}

// Line ends as LF, as the expected texts are stored.
std::string normalizado(std::string texto) {
    std::string saida;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') continue;
        saida.push_back(texto[i]);
    }
    return saida;
}

// The expected texts come from Python's email package over its own test
// messages (tools/esperados_mime.py), for the part our choice rule picks.
TEST(TextoDoMime, ComoOPacoteEmailDoPython) {
    const fs::path pasta = fs::path(QUORIX_DADOS_TESTE) / "texto" / "mime";
    size_t comparados = 0;
    for (const auto& entrada : fs::directory_iterator(pasta)) {
        if (entrada.path().extension() != ".esperado") continue;
        fs::path mensagem = entrada.path();
        mensagem.replace_extension(".txt");
        EXPECT_EQ(normalizado(texto_do_mime(ler(mensagem))), normalizado(ler(entrada.path())))
            << mensagem.filename();
        ++comparados;
    }
    EXPECT_GT(comparados, 20u);
}

// The messages of an MBOX file as Python's mailbox module splits it: the bytes
// after each line that begins with "From ", up to the next such line.
std::vector<std::string> mensagens_do_mbox(const std::string& dados) {
    std::vector<std::string> mensagens;
    bool dentro = false;
    size_t posicao = 0;
    while (posicao < dados.size()) {
        size_t lf = dados.find('\n', posicao);
        size_t proxima = lf == std::string::npos ? dados.size() : lf + 1;
        if (dados.compare(posicao, 5, "From ") == 0) {
            mensagens.emplace_back();
            dentro = true;
        } else if (dentro) {
            mensagens.back().append(dados, posicao, proxima - posicao);
        }
        posicao = proxima;
    }
    return mensagens;
}

// Real mailboxes of the shared corpus, against Python's reading of the same messages.
TEST(TextoDoMime, MensagensDoCorpusComoOPython) {
    const fs::path pasta = fs::path(QUORIX_DADOS_TESTE) / "texto" / "corpus";
    const fs::path corpus = fs::path(QUORIX_CORPUS) / "mbox";
    if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    std::map<std::string, std::vector<std::string>> mboxes;
    size_t comparados = 0;
    for (const auto& entrada : fs::directory_iterator(pasta)) {
        // <mbox name>.<message number>.esperado
        if (entrada.path().extension() != ".esperado") continue;
        const std::string nome = entrada.path().stem().string();
        const size_t ponto = nome.rfind('.');
        const std::string mbox = nome.substr(0, ponto);
        const size_t numero = std::stoul(nome.substr(ponto + 1));
        if (!mboxes.contains(mbox)) mboxes[mbox] = mensagens_do_mbox(ler(corpus / mbox));
        const auto& mensagens = mboxes[mbox];
        ASSERT_LT(numero, mensagens.size()) << nome;
        EXPECT_EQ(normalizado(texto_do_mime(mensagens[numero])), normalizado(ler(entrada.path()))) << nome;
        ++comparados;
    }
    EXPECT_GT(comparados, 100u);
}

struct Caso {
    const char* nome;
    std::string mensagem;
    std::string texto;
};

std::string multipart(const std::string& tipo, const std::vector<std::string>& partes, const std::string& b = "b") {
    std::string m = "Content-Type: " + tipo + "; boundary=\"" + b + "\"\n\npreambulo\n";
    for (const auto& p : partes) m += "--" + b + "\n" + p + "\n";
    return m + "--" + b + "--\n";
}

TEST(TextoDoMime, EntidadeSimples) {
    const std::vector<Caso> casos = {
        {"sem content-type", "Subject: x\n\nOl\xC3\xA1\n", "Ol\xC3\xA1\n"},
        {"crlf mantido", "Subject: x\r\n\r\nlinha\r\n\r\n", "linha\r\n\r\n"},
        {"latin-1 com aspas", "Content-Type: text/plain; charset=\"ISO-8859-1\"\nContent-Transfer-Encoding: quoted-printable\n\ncaf=E9",
         "caf\xC3\xA9"},
        {"latin-1 sem aspas", "Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: Quoted-Printable \n\ncaf=E9",
         "caf\xC3\xA9"},
        {"charset desconhecido", "Content-Type: text/plain; charset=x-foo\nContent-Transfer-Encoding: quoted-printable\n\ncaf=E9=93",
         "caf\xC3\xA9\xE2\x80\x9C"},
        {"koi8-r", "Content-Type: text/plain; charset=koi8-r\n\n\xF0\xF2\xC9", "\xD0\x9F\xD0\xA0\xD0\xB8"},
        {"base64", "Content-Transfer-Encoding: base64\n\nT2zD\r\noQ==\r\n", "Ol\xC3\xA1"},
        // A stray byte in a base64 body is skipped; it does not end the body.
        {"base64 com byte estranho", "Content-Transfer-Encoding: base64\n\nT2*zDoSBtdW5kbw==", "Ol\xC3\xA1 mundo"},
        {"bom utf-16le vence o charset", "Content-Type: text/plain; charset=windows-1252\n\n\xFF\xFEO\0l\0\xE1\0"s,
         "Ol\xC3\xA1"},
        {"bom utf-8", "Content-Type: text/plain; charset=shift_jis\n\n\xEF\xBB\xBF" "a", "a"},
        {"html", "Content-Type: text/html; charset=utf-8\n\n<p>a</p><p>b &amp; c</p>", "a\n\nb & c"},
        {"sem linha vazia", "Subject: x\nsem corpo", ""},
        {"linha vazia so com cr", "Subject: x\n\r\ncorpo", "corpo"},
        {"lf lf no corpo nao corta o cabecalho crlf", "Subject: x\r\n\r\na\n\nb", "a\n\nb"},
        // A declared non-text type is an attachment: no text, not its bytes.
        {"imagem", "Content-Type: image/png\nContent-Transfer-Encoding: base64\n\niVBORw0KGgo=", ""},
        {"aplicacao", "Content-Type: application/octet-stream\n\n\x01\x02", ""},
        {"tipo invalido conta como texto", "Content-Type: texto\n\nx", "x"},
        {"multipart sem fronteira", "Content-Type: multipart/mixed\n\n--b\nx\n", "--b\nx\n"},
    };
    for (const auto& c : casos) EXPECT_EQ(texto_do_mime(c.mensagem), c.texto) << c.nome;
}

TEST(TextoDoMime, EscolhaDaParte) {
    const std::string plano = "Content-Type: text/plain\n\nplano";
    const std::string html = "Content-Type: text/html\n\n<b>rico</b>";
    const std::string vazio = "Content-Type: text/plain\n\n \n\t";
    const std::vector<Caso> casos = {
        {"plano antes do html", multipart("multipart/alternative", {plano, html}), "plano"},
        {"plano depois do html", multipart("multipart/alternative", {html, plano}), "plano"},
        {"plano vazio da o html", multipart("multipart/alternative", {vazio, html}), "rico"},
        {"so o primeiro html", multipart("multipart/alternative", {html, "Content-Type: text/html\n\noutro"}), "rico"},
        {"aninhado", multipart("multipart/mixed", {multipart("multipart/alternative", {html, plano}, "c"),
                                                   "Content-Type: application/pdf\n\n%PDF"}),
         "plano"},
        {"parte sem campos", multipart("multipart/mixed", {"Subject: x\n\nsem tipo"}), "sem tipo"},
        // A part with no header fields at all: its body starts at its first line.
        {"parte sem cabecalho", multipart("multipart/mixed", {"\ncorpo solto\n\nsegundo"}), "corpo solto\n\nsegundo"},
        {"so anexos", multipart("multipart/mixed", {"Content-Type: image/gif\n\nGIF89a"}), ""},
        {"content-type vazio pulado", multipart("multipart/mixed", {"Content-Type:\n\nx", plano}), "plano"},
        {"sem delimitador", "Content-Type: multipart/mixed; boundary=b\n\nso texto\n", ""},
        {"crlf", "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nx\r\n--b--\r\n",
         "x"},
        {"linha que comeca pelo delimitador",
         multipart("multipart/mixed", {"Content-Type: image/gif\n\nGIF\n--bx\nContent-Type: text/plain\n\nb"}), "b"},
        {"epilogo conta como parte", "Content-Type: multipart/mixed; boundary=b\n\n--b\n\n \n--b--\n\nfim", "fim"},
    };
    for (const auto& c : casos) EXPECT_EQ(texto_do_mime(c.mensagem), c.texto) << c.nome;
}

// The line end before a delimiter line is the delimiter's: a part's text ends
// before it, wherever the part stands and whatever its line ends are.
TEST(TextoDoMime, FimDeLinhaAntesDoDelimitador) {
    const std::string crlf = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    const std::string texto_crlf = "--b\r\nContent-Type: text/plain\r\n\r\n";
    const std::string html_crlf = "--b\r\nContent-Type: text/html\r\n\r\n<p>x</p>\r\n";
    const std::string aninhada = "Content-Type: multipart/mixed; boundary=fora\r\n\r\n"
                                 "--fora\r\nContent-Type: multipart/alternative; boundary=dentro\r\n\r\n"
                                 "--dentro\r\nContent-Type: text/plain\r\n\r\nola\r\n"
                                 "--dentro\r\nContent-Type: text/html\r\n\r\n<p>ola</p>\r\n--dentro--\r\n";
    const std::vector<Caso> casos = {
        {"ultima parte", crlf + texto_crlf + "ola\r\n--b--\r\n", "ola"},
        {"parte do meio", crlf + texto_crlf + "ola\r\n" + html_crlf + "--b--\r\n", "ola"},
        {"aninhada", aninhada + "--fora\r\nContent-Type: image/gif\r\n\r\nGIF\r\n--fora--\r\n", "ola"},
        {"aninhada ultima", aninhada + "--fora--\r\n", "ola"},
        {"linhas vazias no fim do corpo", crlf + texto_crlf + "ola\r\n\r\n\r\n--b--\r\n", "ola\r\n\r\n"},
        {"so lf", multipart("multipart/mixed", {"Content-Type: text/plain\n\nola\n"}), "ola\n"},
        {"so lf parte do meio", multipart("multipart/alternative", {"Content-Type: text/plain\n\nola", "<p>x</p>"}), "ola"},
        // Only one line end goes to the delimiter, whatever its kind.
        {"crlf do texto e lf do delimitador", crlf + texto_crlf + "ola\r\n\n--b--\r\n", "ola\r\n"},
        {"cr solto fica no texto", crlf + texto_crlf + "ola\r\r\n--b--\r\n", "ola\r"},
        // A part cut short by the end of the data keeps its bytes as they are.
        {"sem delimitador de fecho", crlf + texto_crlf + "ola\r\n", "ola\r\n"},
        {"sem fim de linha no fim", crlf + texto_crlf + "ola", "ola"},
    };
    for (const auto& c : casos) EXPECT_EQ(texto_do_mime(c.mensagem), c.texto) << c.nome;
}

TEST(TextoDoMime, ProfundidadeLimitada) {
    // Five nested levels: the fifth entity comes back as its raw body.
    std::string m = "Content-Type: text/plain\n\nfundo";
    for (int i = 0; i < 5; ++i) m = multipart("multipart/mixed", {m}, "b" + std::to_string(i));
    EXPECT_EQ(texto_do_mime(m), "preambulo\n--b0\nContent-Type: text/plain\n\nfundo\n--b0--\n");

    std::string quatro = "Content-Type: text/plain\n\nfundo";
    for (int i = 0; i < 4; ++i) quatro = multipart("multipart/mixed", {quatro}, "b" + std::to_string(i));
    EXPECT_EQ(texto_do_mime(quatro), "fundo");

    // Thousands of levels cost no more than four.
    std::string funda = "x";
    for (int i = 0; i < 2000; ++i) {
        std::string b = "b" + std::to_string(i);
        funda = "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n" + funda;
    }
    // Level four is read as one entity: its raw body, starting at the fifth delimiter from the top.
    EXPECT_TRUE(texto_do_mime(funda).starts_with("--b1995\n"));
}

}  // namespace
