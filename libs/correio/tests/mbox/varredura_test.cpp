/*
 * Scans mbox texts built in memory and checks how they are split into messages, which problems are
 * marked on them and what verdict the file gets. The helpers turn a literal into bytes, run the
 * scan, then use the offsets in the resulting index to cut out a message or read its header
 * values. The index has to be paired with the text it was made from, because the offsets mean
 * nothing in another one. The tests go from separator lines and message spans to header blocks
 * without a separator, multipart bodies, cut files, NUL bytes and repeated Message-IDs. Across
 * them, sniffed or repeated messages give Reparavel, while a preamble, a cut message or NULs
 * inside a message give Parcial.
 */
#include "correio/mbox/varredura.hpp"
#include "correio/mbox/valores.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace correio::mbox;

// The span borrows the characters without copying, so the text must live at least as long as the
// span is read. The length comes from the view, which lets embedded NULs through.
std::span<const std::byte> bytes_de(std::string_view texto) {
    return std::as_bytes(std::span<const char>(texto.data(), texto.size()));
}

IndiceMbox varrer(std::string_view texto) { return varrer_mbox(bytes_de(texto)); }

std::vector<uint8_t> estados(const IndiceMbox& indice) {
    std::vector<uint8_t> saida;
    for (const auto& m : indice.mensagens) saida.push_back(m.estado);
    return saida;
}

// Header values are read from the text again through the message's offsets, so pass the same bytes
// that were scanned.
ValoresMbox valores(std::string_view texto, const MensagemMbox& m) { return valores_da_mensagem(bytes_de(texto), m); }

// The range is half open: fim is the offset just past the message, and the separator line lies
// before inicio.
std::string trecho(std::string_view texto, const MensagemMbox& m) {
    return std::string(texto.substr(m.inicio, m.fim - m.inicio));
}

// Holds both a year and a time, so it passes as a separator when a header line follows. It is 37
// bytes long with its LF, which is the inicio of a message placed first in a file.
const std::string SEP = "From sender Sat Jan  1 10:00:00 2000\n";

// ---- Separator lines -------------------------------------------------------

struct CasoSeparador {
    // Becomes part of the test's name, so it must be unique in the list and hold letters and
    // digits without spaces.
    const char* nome;
    std::string texto;
    size_t mensagens;
    // Expected number of "From " lines that were turned down as separators after a message had
    // begun.
    uint64_t falsos;
};

class Separador : public ::testing::TestWithParam<CasoSeparador> {};

TEST_P(Separador, TellsSeparatorsFromOrdinaryFromLines) {
    const auto& caso = GetParam();
    const IndiceMbox indice = varrer(caso.texto);
    EXPECT_EQ(indice.mensagens.size(), caso.mensagens);
    EXPECT_EQ(indice.separadores_falsos, caso.falsos);
}

// A separator needs "From ", one non-blank character after that space, a year or a time, and a
// header line next. The year may sit inside a longer number: 120000 passes because it contains
// 2000, while 1899 and 12:3 together do not. A line that does not begin with exactly "From ", such
// as the lower case one, is plain text and adds nothing to the false count. In the CRLF case the
// second separator follows a body line directly, so no blank line is required before it.
INSTANTIATE_TEST_SUITE_P(
    Regras, Separador,
    ::testing::Values(
        CasoSeparador{"DateAndHeader", SEP + "From: a\n\nbody\n", 1, 0},
        CasoSeparador{"YearOnly", "From x 1999\nFrom: a\n\nb\n", 1, 0},
        CasoSeparador{"TimeOnly", "From x 7:07:59\nFrom: a\n\nb\n", 1, 0},
        CasoSeparador{"YearInsideLongerNumber", "From x 120000\nA: b\n\nb\n", 1, 0},
        CasoSeparador{"NonAsciiSender", "From \xe9l\xe8ve 2001\nA: b\n\nb\n", 1, 0},
        // A body line starting with "From " counts once a message exists.
        CasoSeparador{"FromInBody", SEP + "From: a\n\nFrom here on\nwe talk\n", 1, 1},
        // Before any message it is text of a file with no mail: no entry.
        CasoSeparador{"FromBeforeAnyMessage", "From here on\nwe talk\n", 0, 0},
        CasoSeparador{"TwoSpacesAfterFrom", SEP + "A: b\n\nFrom  x 2001\nA: b\n", 1, 1},
        CasoSeparador{"TabAfterFrom", SEP + "A: b\n\nFrom \tx 2001\nA: b\n", 1, 1},
        CasoSeparador{"NoYearNoTime", SEP + "A: b\n\nFrom x 1899 12:3\nA: b\n", 1, 1},
        CasoSeparador{"NoHeaderAfter", SEP + "A: b\n\nFrom x 1999\nno header here\n", 1, 1},
        CasoSeparador{"LastLineWithoutLf", SEP + "A: b\n\nFrom x 1999", 1, 1},
        CasoSeparador{"LowerCaseFrom", SEP + "A: b\n\nfrom x 1999\nA: b\n", 1, 0},
        CasoSeparador{"CrLfLines", "From x 2001\r\nA: b\r\n\r\nb\r\nFrom y 2002\r\nA: b\r\n", 2, 0}),
    [](const auto& info) { return info.param.nome; });

// ---- Message spans and the text before the first message -----------------------

TEST(Varredura, GivesEachMessageItsSpanWithTheBlankLinesBeforeTheNextSeparator) {
    // The first message starts at 37 and its text is 15 bytes long, blank lines included, so it
    // ends at 52, exactly where the second separator begins. No byte between two messages is left
    // out.
    const std::string texto = SEP + "From: a\n\none\n\n\n" + SEP + "From: b\n\ntwo\n";
    const IndiceMbox indice = varrer(texto);
    ASSERT_EQ(indice.mensagens.size(), 2u);
    // The tuple holds references, so m1 and m2 are the index's own entries and not copies.
    const auto& [m1, m2] = std::tie(indice.mensagens[0], indice.mensagens[1]);
    EXPECT_TRUE(m1.tem_separador);
    EXPECT_EQ(m1.inicio_separador, 0u);
    EXPECT_EQ(trecho(texto, m1), "From: a\n\none\n\n\n");
    EXPECT_EQ(m2.inicio_separador, m1.fim);
    EXPECT_EQ(trecho(texto, m2), "From: b\n\ntwo\n");
    EXPECT_EQ(valores(texto, m1).de, "a");
    EXPECT_EQ(valores(texto, m2).de, "b");
    EXPECT_TRUE(m1.problemas.vazio());
    EXPECT_TRUE(m2.problemas.vazio());
    EXPECT_EQ(indice.situacao, Situacao::Integro);
}

TEST(Varredura, TakesTheFirstOfEachHeaderFieldDecoded) {
    // Covers field names in another case, encoded words in two charsets, and a folded To whose
    // line break and indent become one space. The second Subject must not replace the first.
    const std::string texto = SEP +
                              "Subject: =?UTF-8?B?T2zDoQ==?=\n"
                              "FROM: =?ISO-8859-1?Q?Jos=E9?= <j@x>\n"
                              "To: a@x,\n b@x\n"
                              "Date: Sat, 1 Jan 2000 10:00:00 +0000\n"
                              "Message-ID: <1@x>\n"
                              "Subject: second\n"
                              "\n"
                              "To: not a header any more\n";
    const IndiceMbox indice = varrer(texto);
    ASSERT_EQ(indice.mensagens.size(), 1u);
    const ValoresMbox m = valores(texto, indice.mensagens[0]);
    EXPECT_EQ(m.assunto, "Olá");
    EXPECT_EQ(m.de, "José <j@x>");
    EXPECT_EQ(m.para, "a@x, b@x");
    EXPECT_EQ(m.data, "Sat, 1 Jan 2000 10:00:00 +0000");
    EXPECT_EQ(m.message_id, "<1@x>");

    // The Subject here stands after the blank line, so it is body text and must not be picked up.
    // A missing field is an empty optional, which differs from a field that is present with no
    // text.
    const std::string sem_campos = SEP + "X-A: b\n\nSubject: body\n";
    const ValoresMbox sem = valores(sem_campos, varrer(sem_campos).mensagens[0]);
    EXPECT_FALSE(sem.assunto || sem.de || sem.message_id);
}

TEST(Varredura, KeepsTextBeforeTheFirstMessageOnlyWhenItHoldsSomething) {
    {
        // The explicit length is needed because a plain literal would end at its first NUL. Line
        // ends, white space and NULs alone make no preamble, yet the two NULs still enter the
        // file's total without spoiling its verdict.
        const std::string texto = std::string("\n \r\n\0\0\n", 7) + SEP + "A: b\n\nx\n";
        const IndiceMbox indice = varrer(texto);
        EXPECT_EQ(estados(indice), (std::vector<uint8_t>{ESTADO_SEPARADOR}));
        EXPECT_EQ(indice.bytes_nulos, 2u);
        EXPECT_EQ(indice.situacao, Situacao::Integro);
    }
    {
        // One NUL among five bytes is too few for the line to be passed over, so "junk" counts as
        // text and becomes an entry of its own. The NUL is charged to that preamble and not to the
        // message after it.
        const std::string texto = std::string("junk\0\n", 6) + SEP + "A: b\n\nx\n";
        const IndiceMbox indice = varrer(texto);
        ASSERT_EQ(estados(indice), (std::vector<uint8_t>{ESTADO_PREAMBULO, ESTADO_SEPARADOR}));
        const auto& preambulo = indice.mensagens[0];
        EXPECT_FALSE(preambulo.tem_separador);
        EXPECT_EQ(preambulo.problemas, (Problemas{PROBLEMA_SEM_CABECALHO, PROBLEMA_NULOS}));
        EXPECT_EQ(trecho(texto, preambulo), std::string("junk\0\n", 6));
        EXPECT_TRUE(indice.mensagens[1].problemas.vazio());
        EXPECT_EQ(indice.situacao, Situacao::Parcial);
    }
    {
        // Header-like text before the first message is no message: it has no values.
        const std::string texto = "Subject: stray\n\n" + SEP + "Subject: real\n\nx\n";
        const IndiceMbox indice = varrer(texto);
        ASSERT_EQ(estados(indice), (std::vector<uint8_t>{ESTADO_PREAMBULO, ESTADO_SEPARADOR}));
        EXPECT_FALSE(valores(texto, indice.mensagens[0]).assunto);
        EXPECT_EQ(valores(texto, indice.mensagens[1]).assunto, "real");
    }
}

TEST(Varredura, EmptyOrMessagelessFilesHaveNoContent) {
    const IndiceMbox vazio = varrer("");
    EXPECT_TRUE(vazio.mensagens.empty());
    EXPECT_EQ(vazio.tamanho, 0u);
    EXPECT_FALSE(vazio.crlf);
    EXPECT_EQ(vazio.situacao, Situacao::SemConteudo);

    // Text or noise with no message anywhere is no mail: no entry, nothing
    // counted against a message, only the NUL bytes it held.
    const IndiceMbox texto = varrer("just some text\nand more\n");
    EXPECT_TRUE(texto.mensagens.empty());
    // The size is recorded even when there is no message: 15 bytes in the first line and 9 in the
    // second.
    EXPECT_EQ(texto.tamanho, 24u);
    EXPECT_EQ(texto.situacao, Situacao::SemConteudo);

    std::string ruido;
    // The noise comes from a formula, so a failure can be reproduced. The largest product is about
    // 32 million, well inside an int.
    for (int i = 0; i < 4096; ++i) ruido += static_cast<char>((i * 7919 + i / 13) % 256);
    const IndiceMbox aleatorio = varrer(ruido);
    EXPECT_TRUE(aleatorio.mensagens.empty());
    EXPECT_EQ(aleatorio.zeradas + aleatorio.cortadas + aleatorio.sem_separador + aleatorio.separadores_falsos +
                  aleatorio.repetidas,
              0u);
    // The expected count is taken from the noise itself, so changing the formula does not require
    // a new number here.
    EXPECT_EQ(aleatorio.bytes_nulos, static_cast<uint64_t>(std::count(ruido.begin(), ruido.end(), '\0')));
    EXPECT_EQ(aleatorio.situacao, Situacao::SemConteudo);

    EXPECT_TRUE(varrer(std::string("\n\0\0 \n", 5)).mensagens.empty());
}

TEST(Varredura, AMessageWhoseSeparatorLineIsDamagedIsStillAMessage) {
    const std::string cabecalho = "Return-Path: <a@x>\nFrom: a@x\nDate: Sat, 1 Jan 2000 10:00:00 +0000\n"
                                  "Subject: s\n\nbody\n";
    // The three kinds of damage are a changed letter, a line cut after "From " and a NUL in place
    // of a letter. The last needs its length of 36 given, or the string would stop after "Fr".
    for (const std::string& danificada : {std::string("Frxm sender Sat Jan  1 10:00:00 2000"), std::string("From "),
                                         std::string("Fr\0m sender Sat Jan  1 10:00:00 2000", 36)}) {
        SCOPED_TRACE(danificada);
        // The leading blank line shows that the allowance is for the first line holding text, not
        // for the first line of the file.
        const std::string texto = "\n" + danificada + "\n" + cabecalho;
        const IndiceMbox indice = varrer(texto);
        ASSERT_EQ(estados(indice), (std::vector<uint8_t>{ESTADO_FAREJADA}));
        // The damaged line stays outside the message, which is why the NUL in the third variant
        // leaves no problem on it.
        EXPECT_EQ(trecho(texto, indice.mensagens[0]), cabecalho);
        EXPECT_EQ(indice.mensagens[0].problemas, Problemas{});
        EXPECT_EQ(indice.sem_separador, 1u);
        EXPECT_EQ(indice.situacao, Situacao::Reparavel);
        EXPECT_EQ(valores(texto, indice.mensagens[0]).assunto, "s");
    }
    // Only the file's first line of text may be a lost separator: after a
    // second one the header block is text of a message-less file.
    EXPECT_TRUE(varrer("Frxm sender 2000\nmore text\n" + cabecalho).mensagens.empty());
}

TEST(Varredura, TellsHowFarItIsByWholePercentages) {
    // With at least 100000 bytes, one percent is 1000 bytes or more, far longer than a line here,
    // so progress can be seen at nearly every percentage.
    std::string texto;
    while (texto.size() < 100000) texto += SEP + "From: a\nSubject: x\n\nline of body text\n\n";
    std::vector<std::pair<uint64_t, uint64_t>> avisos;
    const IndiceMbox indice =
        varrer_mbox(bytes_de(texto), [&](uint64_t feitos, uint64_t total) { avisos.emplace_back(feitos, total); });
    EXPECT_EQ(indice.situacao, Situacao::Integro);
    ASSERT_GE(avisos.size(), 100u);
    // Whole percentages run from 0 to 100, so 101 calls is the ceiling when none is repeated.
    EXPECT_LE(avisos.size(), 101u);
    EXPECT_EQ(avisos.front(), std::make_pair(uint64_t{0}, uint64_t{texto.size()}));
    EXPECT_EQ(avisos.back(), std::make_pair(uint64_t{texto.size()}, uint64_t{texto.size()}));
    for (size_t i = 1; i < avisos.size(); ++i) {
        // Comparing percentages and not byte counts is what catches two calls within the same
        // percent.
        EXPECT_LT(avisos[i - 1].first * 100 / texto.size(), avisos[i].first * 100 / texto.size());
    }

    avisos.clear();
    // An empty input still gets one call, with zero for both numbers, so a callback that divides
    // by the total must handle zero.
    varrer_mbox({}, [&](uint64_t feitos, uint64_t total) { avisos.emplace_back(feitos, total); });
    EXPECT_EQ(avisos, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 0}}));
}

// Later line ends do not change the answer, a blank first line counts as the first line, and a
// lone CR at the end of the file is no CRLF.
TEST(Varredura, LineEndStyleFollowsTheFirstLine) {
    EXPECT_TRUE(varrer("From x 2001\r\nA: b\n\nc\n").crlf);
    EXPECT_FALSE(varrer("From x 2001\nA: b\r\n\r\nc\r\n").crlf);
    EXPECT_FALSE(varrer("\nx\r\n").crlf);
    EXPECT_FALSE(varrer("no line end\r").crlf);
}

}  // namespace

namespace {

// ---- Messages that lost their separator line -----------------------------------

TEST(Farejo, StartsAMessageAtAHeaderBlockThatLooksLikeOne) {
    // From, Date and one transport field, here Received, are what a block needs to start a message
    // without a separator.
    const std::string cabecalho = "From: a@x\nDate: Sat, 1 Jan 2000 10:00:00 +0000\nReceived: by x\n\nbody\n";
    {
        const IndiceMbox indice = varrer(cabecalho);
        ASSERT_EQ(estados(indice), (std::vector<uint8_t>{ESTADO_FAREJADA}));
        EXPECT_FALSE(indice.mensagens[0].tem_separador);
        EXPECT_EQ(indice.mensagens[0].inicio, 0u);
        EXPECT_TRUE(indice.mensagens[0].problemas.vazio());
        EXPECT_EQ(indice.sem_separador, 1u);
        EXPECT_EQ(indice.situacao, Situacao::Reparavel);
    }
    {
        // Without a transport field it is only text.
        const IndiceMbox indice = varrer("From: a@x\nDate: x\nSubject: s\n\nbody\n");
        EXPECT_TRUE(indice.mensagens.empty());
        EXPECT_EQ(indice.situacao, Situacao::SemConteudo);
    }
    {
        // After a blank line inside a plain message: a second message.
        const std::string texto = SEP + "From: a\n\nhello\n\n" + cabecalho;
        const IndiceMbox indice = varrer(texto);
        ASSERT_EQ(estados(indice), (std::vector<uint8_t>{ESTADO_SEPARADOR, ESTADO_FAREJADA}));
        // The blank line that allows the sniffing stays with the earlier message, just as it does
        // before a real separator.
        EXPECT_EQ(trecho(texto, indice.mensagens[0]), "From: a\n\nhello\n\n");
        EXPECT_EQ(trecho(texto, indice.mensagens[1]), cabecalho);
    }
}

std::string linhas(const std::string& linha, int vezes) {
    std::string s;
    for (int i = 0; i < vezes; ++i) s += linha;
    return s;
}

struct CasoFarejo {
    const char* nome;
    // Must end with a line end, because the test appends the blank line that closes the block.
    std::string bloco;
    bool mensagem;
};

class Farejo : public ::testing::TestWithParam<CasoFarejo> {};

TEST_P(Farejo, NeedsFromDateATransportFieldAndAWellFormedBlock) {
    const auto& caso = GetParam();
    const IndiceMbox indice = varrer(caso.bloco + "\nbody\n");
    // The count of sniffed messages is the whole verdict, so a block should hold one candidate at
    // most.
    EXPECT_EQ(indice.sem_separador, caso.mensagem ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Regras, Farejo,
    ::testing::Values(
        CasoFarejo{"MessageIdIsTransport", "Message-ID: <1@x>\nFROM: a\nDATE: b\n", true},
        CasoFarejo{"XGmailLabels", "x-gmail-labels: i\nfrom: a\ndate: b\n", true},
        CasoFarejo{"ContinuationLines", "From: a\n b\nDate: c\n\td\nReturn-Path: <e>\n", true},
        CasoFarejo{"NoDate", "From: a\nReceived: x\nReceived: y\n", false},
        CasoFarejo{"TwoNamesOnly", "From: a\nDate: x\n", false},
        CasoFarejo{"RepeatsCount", "From: a\nDate: x\nDate: y\nReceived: z\n", true},
        CasoFarejo{"BodyLineInBlock", "From: a\nDate: x\nnot a header\nReceived: z\n", false},
        // After other text: the file's first line of text may be a lost separator.
        CasoFarejo{"LeadingContinuation", "text\n\n x\nFrom: a\nDate: x\nReceived: z\n", false},
        CasoFarejo{"TransportOnLine400", "From: a\nDate: x\n" + linhas("X-A: b\n", 397) + "Received: z\n", true},
        CasoFarejo{"TransportPastTheLookAhead", "From: a\nDate: x\n" + linhas("X-A: b\n", 398) + "Received: z\n",
                   false}),
    [](const auto& info) { return info.param.nome; });

// ---- Multipart bodies -------------------------------------------------------------

const std::string MULTIPART_CABECALHO = "From: a\nContent-Type: multipart/mixed; boundary=\"b\"\n\n--b\n";
// The leading blank line and the complete set of fields would start a message anywhere else, so a
// multipart body is the one thing that can hold it back.
const std::string PARTE_COM_CABECALHO =
    "\nFrom: c\nDate: Sat, 1 Jan 2000 10:00:00 +0000\nReceived: by y\n\nquoted\n";

TEST(Multipart, HeaderBlocksInsideAnOpenBodyStartNoMessage) {
    const std::string aberta = SEP + MULTIPART_CABECALHO + PARTE_COM_CABECALHO + "--b--\n";
    const IndiceMbox indice = varrer(aberta);
    ASSERT_EQ(estados(indice), (std::vector<uint8_t>{ESTADO_SEPARADOR}));
    EXPECT_TRUE(indice.mensagens[0].problemas.vazio());

    // Once the body is closed (trailing white space allowed) sniffing resumes.
    const std::string depois = SEP + MULTIPART_CABECALHO + "--b-- \t\n" + PARTE_COM_CABECALHO;
    EXPECT_EQ(estados(varrer(depois)), (std::vector<uint8_t>{ESTADO_SEPARADOR, ESTADO_FAREJADA}));
}

TEST(Multipart, ABodyNeverClosedIsCutShortWhereverItIs) {
    // An open body stops sniffing but not real separators, so the second message is still found.
    // The first is then cut because its closing "--b--" never came, although the file itself ends
    // cleanly.
    const std::string texto = SEP + MULTIPART_CABECALHO + "part\n" + SEP + "From: d\n\nx\n";
    const IndiceMbox indice = varrer(texto);
    ASSERT_EQ(indice.mensagens.size(), 2u);
    EXPECT_EQ(indice.mensagens[0].problemas, (Problemas{PROBLEMA_CORTADA}));
    EXPECT_TRUE(indice.mensagens[1].problemas.vazio());
    EXPECT_EQ(indice.cortadas, 1u);
    EXPECT_EQ(indice.situacao, Situacao::Parcial);
}

TEST(Corte, TheLastMessageIsCutWhenTheFileEndsMidLineOrEmpty) {
    EXPECT_TRUE(varrer(SEP + "From: a\n\nbody\n").mensagens.back().problemas.vazio());
    // The missing final LF is what marks the cut, in the body here and in the header block below.
    EXPECT_EQ(varrer(SEP + "From: a\n\nbo").mensagens.back().problemas, (Problemas{PROBLEMA_CORTADA}));
    EXPECT_EQ(varrer(SEP + "From: a").mensagens.back().problemas, (Problemas{PROBLEMA_CORTADA}));
    // The end of the file closes the block too, and the unfinished Received line still counts as
    // the transport field, so the message is found and then marked as cut.
    const IndiceMbox sniffed = varrer("From: a\nDate: b\nReceived: c");
    EXPECT_EQ(sniffed.mensagens.back().problemas, (Problemas{PROBLEMA_CORTADA}));
}

// ---- NUL bytes --------------------------------------------------------------------

TEST(Nulos, CountsThemAndPassesOverLinesThatAreHalfNul) {
    // Five NULs in a ten-byte line: the line is zeroed and acts as a blank
    // line, so the header block after it can start a message.
    const std::string meio_nulo = std::string("ab\0\0\0\0\0cde\n", 11);
    const std::string cabecalho = "From: c\nDate: d\nReceived: e\n\nx\n";
    const IndiceMbox pulada = varrer(SEP + "From: a\n\nbody\n" + meio_nulo + cabecalho);
    EXPECT_EQ(pulada.bytes_nulos, 5u);
    ASSERT_EQ(estados(pulada), (std::vector<uint8_t>{ESTADO_SEPARADOR, ESTADO_FAREJADA}));
    // Passing over the line does not hide the damage: its NULs are still counted and charged to
    // the message they fell in.
    EXPECT_EQ(pulada.mensagens[0].problemas, (Problemas{PROBLEMA_NULOS}));

    // Four NULs: the line is scanned as text and is not blank.
    const std::string menos = std::string("ab\0\0\0\0cdef\n", 11);
    // Four NULs in ten bytes are under half, so this line is ordinary text. The header block after
    // it then has no blank line before it and stays in the body.
    const IndiceMbox lida = varrer(SEP + "From: a\n\nbody\n" + menos + cabecalho);
    EXPECT_EQ(lida.bytes_nulos, 4u);
    ASSERT_EQ(estados(lida), (std::vector<uint8_t>{ESTADO_SEPARADOR}));
    EXPECT_EQ(lida.mensagens[0].problemas, (Problemas{PROBLEMA_NULOS}));
    // Stands at 1 while bytes_nulos is 4, so it does not count bytes.
    EXPECT_EQ(lida.zeradas, 1u);
    EXPECT_EQ(lida.situacao, Situacao::Parcial);
}

TEST(Nulos, AZeroedBlockBelongsToTheMessageItInterrupts) {
    // The line has 5000 NULs in 5002 bytes and is passed over, but the separator after it is still
    // recognised and starts a message with no problem.
    std::string texto = SEP + "From: a\n\nbe" + std::string(5000, '\0') + "\n" + SEP + "From: b\n\nx\n";
    const IndiceMbox indice = varrer(texto);
    ASSERT_EQ(indice.mensagens.size(), 2u);
    EXPECT_EQ(indice.mensagens[0].problemas, (Problemas{PROBLEMA_NULOS}));
    EXPECT_TRUE(indice.mensagens[1].problemas.vazio());
    EXPECT_EQ(indice.bytes_nulos, 5000u);
}

// ---- Repeated messages ------------------------------------------------------------

TEST(Repetidas, MarksEveryRepeatOfAMessageIdAfterTheFirst) {
    const std::string msg = SEP + "Message-ID: <1@x>\n\nx\n";
    // The copies stand at positions 0, 1 and 3. Another Message-ID in between does not reset the
    // search, and the first copy stays unmarked, so three copies give two repeats.
    const IndiceMbox indice = varrer(msg + msg + SEP + "Message-ID: <2@x>\n\ny\n" + msg);
    ASSERT_EQ(indice.mensagens.size(), 4u);
    EXPECT_TRUE(indice.mensagens[0].problemas.vazio());
    EXPECT_EQ(indice.mensagens[1].problemas, (Problemas{PROBLEMA_REPETIDA}));
    EXPECT_TRUE(indice.mensagens[2].problemas.vazio());
    EXPECT_EQ(indice.mensagens[3].problemas, (Problemas{PROBLEMA_REPETIDA}));
    EXPECT_EQ(indice.repetidas, 2u);
    EXPECT_EQ(indice.situacao, Situacao::Reparavel);
}

TEST(Repetidas, AnEmptyMessageIdIsNoRepeat) {
    const std::string msg = SEP + "Message-ID:\n\nx\n";
    const IndiceMbox indice = varrer(msg + msg);
    // Comparing equal to "" shows that the field was found and is empty, not absent. The joined
    // text is built again with the same bytes, so the offsets still fit.
    EXPECT_EQ(valores(msg + msg, indice.mensagens[1]).message_id, "");
    // Two empty values are equal as text, but treating them as a repeat would mark unrelated
    // messages.
    EXPECT_EQ(indice.repetidas, 0u);
    EXPECT_EQ(indice.situacao, Situacao::Integro);
}

}  // namespace
