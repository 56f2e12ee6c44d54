/*
 * Builds PST messages in memory, turns them into mail text with escrever_eml and compares the
 * result with exact strings, header lists and boundary lists; some tests call the date, address
 * and attachment functions directly. campos cuts the header block into fields, nomes_dos_campos
 * reduces these to names, and fronteiras collects the multipart boundaries in text order. Property
 * ids are given as raw numbers, so an expectation depends on the id and type set beside the value.
 * The two-level test also writes the message to a temporary file and hands it to julgar, whose
 * empty answer means agreement.
 */
#include "correio/exportacao/mime.hpp"

#include <gtest/gtest.h>

#include "correio/cabecalho.hpp"
#include "correio/exportacao/codificacao_mime.hpp"
#include "correio/mime/texto.hpp"
#include "exportacao/comum.hpp"
#include "exportacao/fabrica.hpp"

namespace correio::exportacao {
namespace {

using namespace teste;

constexpr uint32_t NID = 0x200024;

// The header block of a written message, one field per entry, continuation lines joined with CR LF.
std::vector<std::string> campos(const std::string& eml) {
    std::vector<std::string> saida;
    const std::string bloco = eml.substr(0, eml.find("\r\n\r\n"));
    size_t inicio = 0;
    // The last line has no CR LF in bloco, so fim becomes bloco.size() and the next inicio lies
    // past the end, which stops the loop. An empty block still gives one empty entry.
    while (inicio <= bloco.size()) {
        size_t fim = bloco.find("\r\n", inicio);
        if (fim == std::string::npos) fim = bloco.size();
        const std::string linha = bloco.substr(inicio, fim - inicio);
        // A line that starts with a space or tab belongs to the field above. With no field above,
        // it becomes an entry of its own.
        if (!linha.empty() && (linha[0] == ' ' || linha[0] == '\t') && !saida.empty()) {
            saida.back() += "\r\n" + linha;
        } else {
            saida.push_back(linha);
        }
        inicio = fim + 2;
    }
    return saida;
}

std::vector<std::string> nomes_dos_campos(const std::string& eml) {
    std::vector<std::string> nomes;
    for (const auto& c : campos(eml)) nomes.push_back(c.substr(0, c.find(':')));
    return nomes;
}

std::vector<std::string> fronteiras(const std::string& eml) {
    std::vector<std::string> saida;
    // The ++p steps off the match just handled; without it find would return the same position for
    // ever. The 10 below is the length of boundary=" with its quote.
    for (size_t p = 0; (p = eml.find("boundary=\"", p)) != std::string::npos; ++p) {
        const size_t inicio = p + 10;
        saida.push_back(eml.substr(inicio, eml.find('"', inicio) - inicio));
    }
    return saida;
}

pst::MensagemPst mensagem(pst::ListaPropriedades propriedades, uint32_t nid = NID) {
    pst::MensagemPst m;
    m.propriedades = std::move(propriedades);
    m.nid = nid;
    return m;
}

TEST(EscreverEml, CabecalhosDeTransporteMantidosComoEstao) {
    const auto m = mensagem({
        texto(0x007D, "\r\n\r\nReceived: from a\r\n\tby b\r\nContent-Type: text/html\r\nMIME-Version: 1.0\r\n"
                      "Subject: Original\r\nX Bad: 1\r\n" + std::string(77, 'x') + ": y\r\n\r\nDepois: nada\r\n"),
        texto(0x0037, "Gerado"),
        data(0x0039, 133541212290000000ull),
    });
    // The leading blank lines are skipped, and the next blank line ends the stored headers, so
    // Depois is lost. The stored Content-Type and MIME-Version give way to the writer's own, and
    // the names with a space or 77 characters are dropped. Subject is already there, so "Gerado"
    // is not used; Date is missing, so it is made from 0x0039.
    const auto eml = escrever_eml(m);
    EXPECT_EQ(campos(eml), (std::vector<std::string>{"Received: from a\r\n\tby b", "Subject: Original",
                                                     "Date: Tue, 5 Mar 2024 14:07:09 +0000", "MIME-Version: 1.0",
                                                     "Content-Type: text/plain; charset=\"utf-8\"",
                                                     "Content-Transfer-Encoding: quoted-printable"}));
}

TEST(EscreverEml, MensagemVazia) {
    // Even with no properties there are three fields and the blank line that closes the header
    // block, followed by an empty body.
    EXPECT_EQ(escrever_eml(mensagem({})),
              "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
              "Content-Transfer-Encoding: quoted-printable\r\n\r\n");
}

// Values from a damaged or hostile store must not end the header block or add fields.
TEST(EscreverEml, ValoresGeradosNaoInjetamCampos) {
    pst::ListaPropriedades destinatario = {texto(0x3001, "Ana\r\nBcc: intruso@x"), texto(0x39FE, "ana@x\r\n\r\ncorpo")};
    auto m = mensagem({
        texto(0x0042, "Eva \"a\\b\"\r\nX-Injetado: 1"),
        texto(0x5D02, "eva@x.com\nX-Outro: 2"),
        texto(0x1035, " <id@x>\r\nX-Id: 3 "),
        texto(0x1042, "<r@x>\rX-Resp: 4"),
        texto(0x1039, std::string(3000, 'r') + " <a@b> " + std::string(1200, 's')),
        texto(0x0037, "Assunto\r\nX-Assunto: 5"),
        inteiro(0x0017, pst::PT_LONG, 2, 4),
    });
    m.destinatarios.push_back(destinatario);
    const auto eml = escrever_eml(m);
    // The exact list proves two things: no injected name such as Bcc or X-Id became a field, and
    // the generated fields keep this order.
    EXPECT_EQ(nomes_dos_campos(eml),
              (std::vector<std::string>{"From", "To", "Subject", "Message-ID", "In-Reply-To", "References", "X-Priority",
                                        "MIME-Version", "Content-Type", "Content-Transfer-Encoding"}));
    // The limit holds for each physical line, not for the whole field, so every folded field is
    // split at CR LF again. The long 0x1039 value, with runs of 3000 and 1200 characters, is what
    // puts folding to the test.
    for (const auto& c : campos(eml)) {
        size_t inicio = 0;
        while (true) {
            const size_t fim = c.find("\r\n", inicio);
            EXPECT_LE((fim == std::string::npos ? c.size() : fim) - inicio, LINHA_CABECALHO_MAX) << c.substr(0, 40);
            if (fim == std::string::npos) break;
            inicio = fim + 2;
        }
    }
    // CR and LF each turn into one space: the pair in the name leaves two spaces, the lone LF in
    // the address leaves one. Quotes and backslashes in the name get a backslash before them.
    EXPECT_NE(eml.find("From: \"Eva \\\"a\\\\b\\\"  X-Injetado: 1\" <eva@x.com X-Outro: 2>"), std::string::npos);
}

TEST(FormatarDataMime, Casos) {
    // A FILETIME counts 100-nanosecond ticks from 1 January 1601 UTC, so 0 gives that very day.
    // The day of the month has no leading zero.
    EXPECT_EQ(formatar_data_mime(133541212290000000ull), "Tue, 5 Mar 2024 14:07:09 +0000");
    EXPECT_EQ(formatar_data_mime(0), "Mon, 1 Jan 1601 00:00:00 +0000");
    // A submit time of the wrong type passes to the delivery time.
    const auto eml = escrever_eml(mensagem({inteiro(0x0039, pst::PT_LONG, 5, 4), data(0x0E06, 133541212290000000ull)}));
    EXPECT_EQ(campos(eml).front(), "Date: Tue, 5 Mar 2024 14:07:09 +0000");
}

TEST(FormatarEndereco, Casos) {
    struct Caso {
        std::optional<std::string_view> nome, endereco;
        std::optional<std::string> esperado;
    };
    // Spaces, outer apostrophes and angle brackets are stripped before the comparison, and a name
    // equal to the address is left out. A name alone keeps empty brackets, and when both are blank
    // there is no result. A name outside ASCII becomes a Base64 encoded word: the five UTF-8 bytes
    // of José give Sm9zw6k=.
    const Caso casos[] = {
        {"'Ana'", "<ana@x.com>", "\"Ana\" <ana@x.com>"},
        {"ana@x.com", "ana@x.com", "ana@x.com"},
        {"Ana", std::nullopt, "\"Ana\" <>"},
        {std::nullopt, " 'ana@x.com' ", "ana@x.com"},
        {"  ", "<>", std::nullopt},
        {"Jos\xC3\xA9", "j@x", "=?UTF-8?B?Sm9zw6k=?= <j@x>"},
    };
    for (const auto& c : casos) EXPECT_EQ(formatar_endereco(c.nome, c.endereco), c.esperado);
}

TEST(EnderecosDoTipo, TipoEEndereco) {
    std::vector<pst::ListaPropriedades> linhas = {
        {texto(0x3001, "A"), texto(0x39FE, "a@x"), inteiro(0x0C15, pst::PT_LONG, 0x10000002, 4)},
        {texto(0x3001, "B"), texto(0x3003, "b@x")},
        {texto(0x3001, "C"), texto(0x3003, "/O=ORG/CN=C"), texto(0x3002, "EX")},
        {texto(0x3001, "D"), texto(0x3003, "d"), texto(0x3002, "SMTP")},
        {inteiro(0x0C15, pst::PT_LONG, 1, 4)},
    };
    // The type is matched without its high flag bits: 0x10000002 counts as 2.
    EXPECT_EQ(enderecos_do_tipo(linhas, 2), (std::vector<std::string>{"\"A\" <a@x>"}));
    // Rows without 0x0C15 count as type 1. The address in 0x3003 is used when 0x3002 is absent or
    // SMTP, even as a bare "d"; with EX it is not mail syntax, so C keeps its name and empty
    // brackets. The last row has the right type but neither name nor address, and yields nothing.
    EXPECT_EQ(enderecos_do_tipo(linhas, 1), (std::vector<std::string>{"\"B\" <b@x>", "\"C\" <>", "\"D\" <d>"}));
    auto m = mensagem({});
    m.destinatarios = {linhas[1], linhas[1], linhas[1]};
    // Several recipients share one To field, folded after each comma with a space at the start of
    // the next line.
    EXPECT_EQ(campos(escrever_eml(m)).front(), "To: \"B\" <b@x>,\r\n \"B\" <b@x>,\r\n \"B\" <b@x>");
}

TEST(EscreverEml, FormasEFronteiras) {
    const std::string html = "<p><img src=\"cid:img001\"></p>";
    auto m = mensagem({texto(0x1000, "texto"), binario(0x1013, html)});
    m.anexos.push_back(arquivo("foto.png", "PNG", {texto(0x3712, " <img001> ")}));
    m.anexos.push_back(arquivo("Report.PDF", "%PDF"));
    const auto eml = escrever_eml(m);
    // A boundary carries the message's nid in eight hex digits, the depth of embedding (0 here)
    // and a running number. Mixed, alternative and related each take one.
    EXPECT_EQ(fronteiras(eml), (std::vector<std::string>{"=_QuorixMail_00200024_0_1", "=_QuorixMail_00200024_0_2",
                                                         "=_QuorixMail_00200024_0_3"}));
    // Text positions stand in for the nesting: mixed holds the alternative and the PDF, and the
    // alternative holds the related part, where the image follows the HTML that refers to it by
    // cid.
    const auto mixed = eml.find("multipart/mixed"), alternative = eml.find("multipart/alternative"),
               related = eml.find("multipart/related"), imagem = eml.find("Content-ID: <img001>"),
               pdf = eml.find("application/pdf");
    EXPECT_LT(mixed, alternative);
    EXPECT_LT(alternative, related);
    EXPECT_LT(related, imagem);
    EXPECT_LT(imagem, pdf);
    EXPECT_NE(eml.find("Content-Disposition: inline;\r\n\tfilename=\"foto.png\""), std::string::npos);

    // Without the reference the image is an ordinary attachment.
    auto sem = mensagem({binario(0x1013, "<p>nada</p>")});
    sem.anexos.push_back(arquivo("foto.png", "PNG", {texto(0x3712, "img001")}));
    const auto eml_sem = escrever_eml(sem);
    EXPECT_EQ(eml_sem.find("Content-ID"), std::string::npos);
    // One boundary is left, for the mixed part: a body with only HTML needs no alternative, and
    // with no referenced image there is no related part.
    EXPECT_EQ(fronteiras(eml_sem).size(), 1u);
}

// The body text reads back as written, its own last line ends included, in
// every form the message takes: the delimiter brings the line end it takes
// away. Alone, a text without a last line end gets one: a message is whole lines.
TEST(EscreverEml, TextoDoCorpoVoltaComoFoiEscrito) {
    struct Caso {
        std::string texto, em_multipart, sozinho;  // what the reader gives back, line ends as CR LF
    };
    const Caso casos[] = {
        {"ola", "ola", "ola\r\n"},
        {"ola\r\n", "ola\r\n", "ola\r\n"},
        {"ola\r\n\r\n", "ola\r\n\r\n", "ola\r\n\r\n"},
        {"linha 1\nlinha 2\n", "linha 1\r\nlinha 2\r\n", "linha 1\r\nlinha 2\r\n"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(texto_do_mime(escrever_eml(mensagem({texto(0x1000, c.texto)}))), c.sozinho) << c.texto;
        // Adding an HTML body makes the text one part of a multipart/alternative; the PDF further
        // down does the same with multipart/mixed. The reader must still return the plain text,
        // not the HTML or the attachment.
        const auto alternativa = mensagem({texto(0x1000, c.texto), binario(0x1013, "<p>x</p>")});
        EXPECT_EQ(texto_do_mime(escrever_eml(alternativa)), c.em_multipart) << "alternative: " << c.texto;
        auto mista = mensagem({texto(0x1000, c.texto)});
        mista.anexos.push_back(arquivo("a.pdf", "%PDF"));
        EXPECT_EQ(texto_do_mime(escrever_eml(mista)), c.em_multipart) << "mixed: " << c.texto;
    }
}

// Embedded messages are written before the tree that holds them: they take the lower numbers.
TEST(EscreverEml, MensagensAnexadasEmDoisNiveis) {
    if (!tem_python()) GTEST_SKIP() << "python3 ausente";
    // The messages are built from the inside out, because embutida takes its argument by move:
    // neta needs its attachment before it goes into filha, and filha needs both of its own before
    // it goes into topo.
    auto neta = mensagem({texto(0x0037, "Neta"), texto(0x1000, "n\xC3\xADvel 2")}, 0x300044);
    neta.anexos.push_back(arquivo("n.txt", "neta"));
    auto filha = mensagem({texto(0x0037, "Filha"), texto(0x1000, "nivel 1"), texto(0x007D, "X-Nota: n\xC3\xADvel 1\r\n")},
                          0x300024);
    // The explicit length 2 is needed: without it the leading zero byte would end the string at
    // once.
    filha.anexos.push_back(arquivo("f.bin", std::string("\x00\xFF", 2)));
    filha.anexos.push_back(embutida(std::move(neta)));
    // A line starting with "From " matters to mbox files and a lone dot to SMTP; here both must
    // come through as plain body text.
    auto topo = mensagem({texto(0x0037, "Topo"), texto(0x1000, "From here\n.\n")});
    topo.anexos.push_back(arquivo("t.pdf", "%PDF-1.4"));
    topo.anexos.push_back(embutida(std::move(filha)));
    const auto eml = escrever_eml(topo);
    // In the text the outer boundary comes first, though it was numbered last.
    const std::vector<std::string> esperadas = {"=_QuorixMail_00200024_0_3", "=_QuorixMail_00200024_1_2",
                                                "=_QuorixMail_00200024_2_1"};
    // The nid is that of the outermost message throughout, and the running number is shared by all
    // three levels: neta takes 1 at depth 2, filha 2 at depth 1, topo 3 at depth 0.
    EXPECT_EQ(fronteiras(eml), esperadas);
    // Filha keeps a raw UTF-8 byte pair in its transport header, so its part must be declared
    // 8bit. Neta has its accent only in a quoted-printable body and stays 7bit.
    EXPECT_NE(eml.find("Content-Type: message/rfc822\r\nContent-Transfer-Encoding: 8bit"), std::string::npos);
    EXPECT_NE(eml.find("Content-Type: message/rfc822\r\nContent-Transfer-Encoding: 7bit"), std::string::npos);
    EXPECT_NE(eml.find("filename=\"Filha.eml\""), std::string::npos);

    PastaTemporaria tmp;
    // Binary mode keeps CR LF as written on every platform. The unnamed stream is destroyed at the
    // end of this statement, so the file is closed before julgar gets its path.
    std::ofstream(tmp.caminho() / "m.eml", std::ios::binary) << eml;
    json e = esperado(topo);
    e["arquivo"] = (tmp.caminho() / "m.eml").string();
    e["fronteiras"] = esperadas;
    EXPECT_EQ(julgar({{"eml", {e}}}, tmp.caminho()), "");
}

TEST(EscreverEml, HtmlEmUtf16SaiEmUtf8) {
    // Code page 1200 is UTF-16 little-endian, so the last four bytes 0A 0D 0D 0A are the
    // characters U+0D0A and U+0A0D. Treating line ends on the raw bytes would break them; decoding
    // must come first. The length 10 keeps the zero bytes.
    const std::string utf16 = std::string("<\0p\0>\0\x0A\x0D\x0D\x0A", 10);  // <p> ഍ ਍
    auto m = mensagem({binario(0x1013, utf16), inteiro(0x3FDE, pst::PT_LONG, 1200, 4)});
    const auto eml = escrever_eml(m);
    EXPECT_NE(eml.find("Content-Type: text/html; charset=\"utf-8\""), std::string::npos) << eml;
    const auto corpo = eml.substr(eml.find("\r\n\r\n") + 4);
    EXPECT_EQ(decodificar_qp(corpo, false), "<p>\xE0\xB4\x8A\xE0\xA8\x8D\r\n");
}

// The stored MIME tag is used only when it is a plain type/subtype pair.
TEST(ParteDoAnexo, TipoDoRotuloOuDaExtensao) {
    struct Caso {
        std::string nome;
        std::optional<std::string> rotulo;
        std::string tipo;
    };
    // A usable tag is trimmed and put in lower case. Parameters, a missing or second slash, line
    // ends, quotes or a message/ type rule the tag out, and the extension decides. Only the part
    // after the last dot counts, in any letter case: "gz" is not recognised, and ".pdf" is enough
    // by itself.
    const Caso casos[] = {
        {"a.bin", "Image/PNG", "image/png"},
        {"a.bin", " text/plain ", "text/plain"},
        {"a.txt", "text/html; charset=utf-8", "text/plain"},
        {"a.pdf", "semBarra", "application/pdf"},
        {"a.pdf", "text/plain\r\nX-Injetado: 1", "application/pdf"},
        {"a.pdf", "a/b/c", "application/pdf"},
        {"a.pdf", "text/\"x\"", "application/pdf"},
        {"a.pdf", "message/delivery-status", "application/pdf"},
        {"foto.JPEG", std::nullopt, "image/jpeg"},
        {"dados.tar.gz", std::nullopt, "application/octet-stream"},
        {".pdf", std::nullopt, "application/pdf"},
        {"semponto", std::nullopt, "application/octet-stream"},
        {"fim.", std::nullopt, "application/octet-stream"},
    };
    for (const auto& c : casos) {
        pst::ListaPropriedades extra;
        if (c.rotulo) extra.push_back(texto(0x370E, *c.rotulo));
        Fronteira f(NID);
        const auto parte = parte_do_anexo(arquivo(c.nome, "x", extra), 1, std::nullopt, f, 0);
        // Must stop the test here: the next line dereferences parte, which is empty when an
        // attachment yields no part.
        ASSERT_TRUE(parte);
        EXPECT_EQ(std::get<Folha>(parte->parte.valor).cabecalhos[0], "Content-Type: " + c.tipo + ";\r\n\tname=\"" +
                                                                       c.nome + "\"")
            << c.nome << " " << c.rotulo.value_or("-");
    }
}

TEST(ParteDoAnexo, NomesPosicoesEBase64) {
    // Fallback names use the attachment's place in the list, counted from 1. The third has a name
    // but no data and is not written, yet it keeps its number, so the last one is "anexo 4". Its
    // name in 0x3707 is blank, and 0x3704 is not used in its place.
    auto m = mensagem({});
    m.anexos.push_back(embutida(mensagem({}, 0x300024)));
    m.anexos.push_back(arquivo("", std::string(58, 'z')));
    pst::AnexoPst sem_dados;
    sem_dados.propriedades.push_back(texto(0x3707, "x.txt"));
    m.anexos.push_back(std::move(sem_dados));
    pst::AnexoPst branco = arquivo("   ", "");
    branco.propriedades.push_back(texto(0x3704, "a.txt"));
    m.anexos.push_back(std::move(branco));
    const auto eml = escrever_eml(m);
    EXPECT_NE(eml.find("filename=\"mensagem 1.eml\""), std::string::npos);
    EXPECT_NE(eml.find("Content-Type: application/octet-stream;\r\n\tname=\"anexo 2\""), std::string::npos);
    EXPECT_EQ(eml.find("x.txt"), std::string::npos);
    EXPECT_NE(eml.find("name=\"anexo 4\""), std::string::npos);
    // 57 bytes fill a Base64 line of exactly 76 characters (57 / 3 * 4), so the 58th z goes to a
    // second line as eg==. The replace call swaps out the whole filler string.
    EXPECT_NE(eml.find("\r\n\r\n" + std::string(76, 'e').replace(0, 76, codificar_base64(std::string(57, 'z'))) +
                       "\r\neg==\r\n--"),
              std::string::npos);
    EXPECT_NE(eml.find("filename=\"anexo 4\"\r\n\r\n\r\n--"), std::string::npos);  // empty data, empty body
}

}  // namespace
}  // namespace correio::exportacao
