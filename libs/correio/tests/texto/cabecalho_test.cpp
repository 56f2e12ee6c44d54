/*
 * Checks mail header parsing on literal inputs: splitting a block into fields, testing for a
 * header line at an offset, finding the multipart boundary, and decoding Base64, quoted-printable
 * and encoded words. The tests share no state and can run in any order. Larger sets of inputs sit
 * in a local table of input and expected result, and the loop over it prints the input when a
 * comparison fails. Non-ASCII text is written as byte escapes, so results do not depend on this
 * source's own encoding.
 */
#include "correio/cabecalho.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using correio::CampoCabecalho;

// Names come out in lower case, and repeated names stay as separate entries in input order. A
// folded line joins the one before it with a single space, so "a\r\n\tb" gives "a b"; with no
// field before it, it is dropped. An empty first line ends the block at once.
TEST(Cabecalho, CamposComDesdobramentoAteALinhaVazia) {
    struct Caso {
        std::string dados;
        std::vector<CampoCabecalho> campos;
    };
    // A name of 76 characters is still accepted; at 77 the line yields no field.
    const std::string nome76(76, 'n'), nome77(77, 'n');
    const std::vector<Caso> casos = {
        {"Subject: a\r\n\tb\r\n\r\nbody: no", {{"subject", "a b"}}},
        {" x\nA: 1\n", {{"a", "1"}}},
        {"Bad Name: x\n: y\nB: 2\nsem dois pontos\nC:3", {{"b", "2"}, {"c", "3"}}},
        {nome76 + ": ok\n" + nome77 + ": no\n", {{nome76, "ok"}}},
        {"X-Mixed-CASE:  v  \r\nx-mixed-case: w\r\n", {{"x-mixed-case", "v"}, {"x-mixed-case", "w"}}},
        {"A: \xC3\xA9\xFF\n", {{"a", "\xC3\xA9\xEF\xBF\xBD"}}},
        {"A: x\xC2\xA0\n", {{"a", "x"}}},
        {"A: 1\r", {{"a", "1"}}},
        {"\nA: 1\n", {}},
        {"A:\n  \n", {{"a", " "}}},
        {std::string("A: x\0y\n", 7), {{"a", std::string("x\0y", 3)}}},
    };
    for (const auto& c : casos) EXPECT_EQ(correio::ler_cabecalhos(c.dados), c.campos) << c.dados;
}

TEST(Cabecalho, LinhaDeCabecalhoNaPosicaoDada) {
    // The first line takes 9 bytes and the second 13, so lines start at offsets 0, 9 and 22. The
    // third has a name of the greatest accepted length and an empty value.
    const std::string dados = "From: a\r\nnot a header\n" + std::string(76, 'x') + ":\n\n";
    EXPECT_TRUE(correio::e_linha_cabecalho(dados, 0));
    EXPECT_FALSE(correio::e_linha_cabecalho(dados, 9));
    EXPECT_TRUE(correio::e_linha_cabecalho(dados, 22));
    EXPECT_FALSE(correio::e_linha_cabecalho(dados, dados.size() - 1));  // empty line
    EXPECT_FALSE(correio::e_linha_cabecalho(dados, dados.size()));
    EXPECT_FALSE(correio::e_linha_cabecalho(dados, 1u << 30));
    EXPECT_FALSE(correio::e_linha_cabecalho(std::string_view("A\tB: c"), 0));
}

TEST(Cabecalho, FronteiraMultipart) {
    struct Caso {
        std::string tipo;
        std::optional<std::string> fronteira;
    };
    // Type and parameter names match in any case, but the boundary keeps its own, because body
    // delimiters must match it exactly. Without a closing quote the value runs to the end of the
    // field.
    const std::vector<Caso> casos = {
        {"Multipart/Mixed; Boundary=AbC", "AbC"},
        {"multipart/mixed; boundary=\"AbC\"", "AbC"},
        {"multipart/mixed; boundary=XyZ; charset=x", "XyZ"},
        {"multipart/mixed; boundary=\"a b", "a b"},
        {"multipart/mixed; boundary=", std::nullopt},
        {"multipart/mixed; boundary=\"\"", std::nullopt},
        {"text/plain; boundary=x", std::nullopt},
        {"multipart/mixed", std::nullopt},
        {"multipart/alternative;\n boundary=\"dobrada\"", "dobrada"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(correio::fronteira_multipart("Content-Type: " + c.tipo + "\n\nbody"), c.fronteira) << c.tipo;
    }
    // A Content-Type line after the blank line is body text and must not supply a boundary.
    EXPECT_EQ(correio::fronteira_multipart(std::string_view("Subject: x\n\nContent-Type: multipart/x; boundary=b\n")),
              std::nullopt);
}

TEST(Cabecalho, Base64) {
    using correio::Base64;
    EXPECT_EQ(correio::decodificar_base64(std::string_view("SGVs bG8=")), "Hello");
    EXPECT_EQ(correio::decodificar_base64(std::string_view("SGVsbG8")), "Hello");
    EXPECT_EQ(correio::decodificar_base64(std::string_view("SGVsbG8=*garbage after")), "Hello");
    // By default a character outside the alphabet refuses the whole input. The case above passes
    // because "=" has already ended the data before the "*".
    EXPECT_EQ(correio::decodificar_base64(std::string_view("SGVsbG8*")), std::nullopt);
    EXPECT_EQ(correio::decodificar_base64(std::string_view("SGV\r\nsbG8*"), Base64::Tolerante), "Hello");
    EXPECT_EQ(correio::decodificar_base64(std::string_view("-_-_")), correio::decodificar_base64(std::string_view("+/+/")));
    EXPECT_EQ(correio::decodificar_base64(std::string_view("")), "");
}

TEST(Cabecalho, QuotedPrintable) {
    struct Caso {
        std::string entrada;
        bool sublinhado;
        std::string saida;
    };
    // An "=" without two hex digits stays as written, so "=4" and "=zz" survive. A soft break
    // needs the line end right after the "=", hence "x= \ny" is unchanged. The output is raw
    // bytes: =E9 becomes the single byte 0xE9, with no charset applied.
    const std::vector<Caso> casos = {
        {"a=3Db=\r\nc=4", false, "a=bc=4"},
        {"=zz", false, "=zz"},
        {"a_b", false, "a_b"},
        {"a_b", true, "a b"},
        {"=3d", false, "="},
        {"x=\ny", false, "xy"},
        {"x= \ny", false, "x= \ny"},
        {"fim=", false, "fim="},
        {"=3", false, "=3"},
        {"caf=E9  \n", false, "caf\xE9  \n"},
    };
    for (const auto& c : casos) EXPECT_EQ(correio::decodificar_qp(c.entrada, c.sublinhado), c.saida) << c.entrada;
}

TEST(Cabecalho, PalavrasCodificadas) {
    struct Caso {
        std::string valor;
        std::string texto;
    };
    // White space between two encoded words is dropped, but kept next to plain text, so three
    // words with " . " before the last give "ab . c". A word that cannot be decoded stays exactly
    // as written. After a failed start the scan resumes inside it: "=?=?utf-8?q?a?=" keeps "=?"
    // and decodes the rest to "a".
    const std::vector<Caso> casos = {
        {"=?UTF-8?Q?Ol=C3=A1?= =?utf-8?B?bXVuZG8=?=", "Ol\xC3\xA1mundo"},
        {"=?ISO-8859-1?Q?caf=E9?=", "caf\xC3\xA9"},
        {"=?koi8-r?B?8PLJ?=", "=?koi8-r?B?8PLJ?="},
        {"=?utf-8*pt?q?a_b?=", "a b"},
        {"x =?utf-8?q?y?=", "x y"},
        {"=?utf-8?q?y?= z", "y z"},
        // The Western single-byte charsets decode by their real tables, not as Latin-1.
        {"=?windows-1252?Q?=93x=94?=", "\xE2\x80\x9Cx\xE2\x80\x9D"},
        {"=?cp1252?Q?=80?=", "\xE2\x82\xAC"},
        {"=?iso-8859-15?Q?=A4?=", "\xE2\x82\xAC"},
        {"=?utf-8?x?abc?=", "=?utf-8?x?abc?="},
        {"=?utf-8?b?SGVsbG8*?=", "=?utf-8?b?SGVsbG8*?="},
        {"=?utf-8?q?a", "=?utf-8?q?a"},
        {"=?=?utf-8?q?a?=", "=?a"},
        {"=?utf-8?q?a?=\t \t=?utf-8?q?b?= . =?utf-8?q?c?=", "ab . c"},
        {"=?utf-8?q?\xFF?=", "\xEF\xBF\xBD"},
    };
    for (const auto& c : casos) EXPECT_EQ(correio::decodificar_palavras(c.valor), c.texto) << c.valor;

    // Many word starts without any end marker: kept as written, in one pass.
    std::string longo;
    // This makes 300,000 bytes. Searching to the end from each of the 60,000 starts would read
    // about nine billion bytes.
    for (int i = 0; i < 60000; ++i) longo += "=?a?b";
    EXPECT_EQ(correio::decodificar_palavras(longo), longo);

    // Words of an unknown charset whose text runs to one far end marker: each
    // is refused without decoding that text (it took minutes on a long Subject).
    std::string desconhecidas;
    for (int i = 0; i < 40000; ++i) desconhecidas += "=?x?q?a";
    desconhecidas += "?=";
    EXPECT_EQ(correio::decodificar_palavras(desconhecidas), desconhecidas);
}

TEST(Cabecalho, AparaEspacosUnicode) {
    EXPECT_EQ(correio::aparar("\xE3\x80\x80 \t a b\xC2\xA0\xE2\x80\xAF\r\n"), "a b");
    // The sign shares its first byte, 0xC2, with the no-break space, so trimming must compare
    // whole sequences.
    EXPECT_EQ(correio::aparar("\xC2\xA9"), "\xC2\xA9");  // a copyright sign is no space
    EXPECT_EQ(correio::aparar(" \xE2\x80"), "\xE2\x80");  // a cut sequence stays
    EXPECT_EQ(correio::latin1_para_texto(std::string_view("a\xE9\x80")), "a\xC3\xA9\xC2\x80");
}

}  // namespace
