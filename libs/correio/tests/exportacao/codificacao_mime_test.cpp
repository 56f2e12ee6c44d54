/*
 * Pins the text the MIME encoders produce: quoted-printable, base64, encoded words, folded header
 * parameters and quoted phrases. Small cases compare with literal results; larger ones compare
 * with a second way of getting the same bytes, such as a plain byte-by-byte encoder, a decode
 * back, or the body encoded in one call. The header tests build some expected values from
 * codificar_base64 and palavra_codificada, so a change in those two can move both sides of a later
 * comparison.
 */
#include "correio/exportacao/codificacao_mime.hpp"

#include "correio/cabecalho.hpp"

#include <gtest/gtest.h>

namespace correio::exportacao {
namespace {

TEST(CodificarQp, Casos) {
    struct Caso {
        std::string entrada, esperado;
    };
    const std::string oitenta(80, 'a');
    std::string quarenta_e;
    for (int i = 0; i < 40; ++i) quarenta_e += "\xC3\xA9";
    std::string e_esperado;
    // Each byte takes three columns, so 25 of them fill the 75 usable ones and a soft break
    // follows. The 80 bytes give breaks before bytes 25, 50 and 75. Byte 25 is an A9, so the break
    // may fall inside a two-byte character.
    for (int i = 0; i < 80; ++i) {
        if (i > 0 && i % 25 == 0) e_esperado += "=\r\n";
        e_esperado += i % 2 == 0 ? "=C3" : "=A9";
    }
    // A CR at the very end of the input counts as a line end, while a CR inside a line is data and
    // becomes =0D. Only the last blank of a line is escaped, and "Frost" stays plain because the
    // rule needs the blank after "From".
    const Caso casos[] = {
        {"", ""},
        {"abc", "abc"},
        {"abc\n", "abc\r\n"},
        {"abc\r\n", "abc\r\n"},
        {"abc\r", "abc\r\n"},
        {"a\n\n", "a\r\n\r\n"},
        {"a=b", "a=3Db"},
        {"x ", "x=20"},
        {"  ", " =20"},
        {".", "=2E"},
        {"From here", "=46rom here"},
        {"Frost", "Frost"},
        {" From", " From"},
        {"\xC3\xA9", "=C3=A9"},
        {oitenta, std::string(75, 'a') + "=\r\n" + std::string(5, 'a')},
        {quarenta_e, e_esperado},
        {"a\rb", "a=0Db"},
        {"a\r\r\n", "a=0D\r\n"},
    };
    for (const auto& c : casos) EXPECT_EQ(codificar_qp(std::string_view(c.entrada)), c.esperado) << c.entrada;
}

// The encoder copies runs of plain bytes whole; it must cut and escape exactly
// where a byte-by-byte encoder would, wherever an escape meets a full line.
std::string qp_byte_a_byte(std::string_view dados) {
    std::string saida;
    size_t inicio = 0;
    while (true) {
        const size_t lf = dados.find('\n', inicio);
        std::string_view linha = dados.substr(inicio, lf == std::string_view::npos ? std::string_view::npos : lf - inicio);
        const bool fim_cr = linha.ends_with('\r');
        // Only one CR belongs to the line end. In "a\r\r\n" the other stays in the line and comes
        // out as =0D.
        if (fim_cr) linha.remove_suffix(1);
        size_t coluna = 0;
        for (size_t i = 0; i < linha.size(); ++i) {
            const auto b = static_cast<unsigned char>(linha[i]);
            const bool ultimo = i + 1 == linha.size();
            // A blank is escaped only as the last byte of its line. The dot and "From " rules look
            // at the start of the input line, not at the start of a piece made by a soft break.
            const bool escape = b == '=' || ((b == ' ' || b == '\t') ? ultimo
                                             : (i == 0 && (b == '.' || linha.starts_with("From "))) ||
                                                   b < 0x21 || b > 0x7E);
            if (coluna + (escape ? 3 : 1) > 75) {
                saida += "=\r\n";
                coluna = 0;
            }
            if (escape) {
                constexpr char hex[] = "0123456789ABCDEF";
                saida += {'=', hex[b >> 4], hex[b & 15]};
            } else {
                saida += linha[i];
            }
            coluna += escape ? 3 : 1;
        }
        if (lf == std::string_view::npos) {
            // Input without a final LF gets no line end, unless it stopped at a CR, which was
            // taken off above and must be given back as CR LF.
            if (fim_cr) saida += "\r\n";
            return saida;
        }
        saida += "\r\n";
        inicio = lf + 1;
    }
}

TEST(CodificarQp, IgualAoCodificadorByteAByte) {
    // Mostly plain text with a sprinkle of every kind of escape, in lines of
    // every length around the cut.
    const std::string pecas[] = {"a", "b", " ", "\t", "=", "\xC3\xA9", ".", "From ", "\r", "\n", "\r\n", "xyz"};
    // The fixed seed makes a failing text come back on the next run. The state carries on from one
    // text to the next and also gives the length wanted: 12345 % 400 asks for 345 bytes first.
    uint32_t estado = 12345;
    for (int vez = 0; vez < 2000; ++vez) {
        std::string texto;
        const size_t n = estado % 400;
        while (texto.size() < n) {
            estado = estado * 1103515245u + 12345u;
            const uint32_t r = (estado >> 16) % 40;
            // Values 0 to 11 pick one of the twelve pieces; the other 28 of the 40 give a letter
            // from c to v, so plain runs grow long enough to meet the cut.
            texto += r < 12 ? pecas[r] : std::string(1, static_cast<char>('c' + r % 20));
        }
        ASSERT_EQ(codificar_qp(std::string_view(texto)), qp_byte_a_byte(texto)) << texto;
    }
}

TEST(CodificarBase64, Padding) {
    EXPECT_EQ(codificar_base64(std::string_view("")), "");
    EXPECT_EQ(codificar_base64(std::string_view("f")), "Zg==");
    EXPECT_EQ(codificar_base64(std::string_view("fo")), "Zm8=");
    EXPECT_EQ(codificar_base64(std::string_view("foo")), "Zm9v");
    EXPECT_EQ(codificar_base64(std::string_view("\xFF\xFE\xFD")), "//79");
}

// Long inputs go sixteen groups at a time where the processor can: every
// length around those steps, and every byte value, must still decode back.
TEST(CodificarBase64, VoltaAosMesmosBytesEmQualquerTamanho) {
    EXPECT_EQ(codificar_base64(std::string_view("The quick brown fox jumps over the lazy dog, twice: once more")),
              "VGhlIHF1aWNrIGJyb3duIGZveCBqdW1wcyBvdmVyIHRoZSBsYXp5IGRvZywgdHdpY2U6IG9uY2UgbW9yZQ==");
    for (size_t n = 0; n <= 200; ++n) {
        std::string dados(n, '\0');
        // 37 is odd, so the values do not repeat within 256 bytes, and adding n shifts the pattern
        // from one length to the next.
        for (size_t i = 0; i < n; ++i) dados[i] = static_cast<char>(i * 37 + n);
        const std::string texto = codificar_base64(std::string_view(dados));
        // Each group of up to three bytes gives four characters: n = 4 makes two groups, (4 + 2) /
        // 3 * 4 = 8.
        ASSERT_EQ(texto.size(), (n + 2) / 3 * 4) << n;
        EXPECT_EQ(decodificar_base64(std::string_view(texto)), dados) << n;
    }
}

// An attachment's body: lines of 76 characters joined by CR LF, none after
// the last, its size known before it is written (the message text is
// reserved from it once).
TEST(CorpoBase64, LinhasETamanhoPrevisto) {
    // A full line of 76 characters holds 57 bytes. 56 bytes also fill 76, with padding, 58 start a
    // second line of four characters, and 114 end exactly on the second line.
    for (const size_t n : {0, 1, 56, 57, 58, 114, 115, 1000}) {
        SCOPED_TRACE(n);
        std::string dados(n, '\0');
        for (size_t i = 0; i < n; ++i) dados[i] = static_cast<char>(i * 31);
        // The "x" shows that the body is added after what the string already holds; the size and
        // the line scan below leave it out.
        std::string corpo = "x";
        acrescentar_corpo_base64(corpo, std::as_bytes(std::span(dados.data(), dados.size())));
        EXPECT_EQ(corpo.size() - 1, tamanho_corpo_base64(n));
        std::string juntas;
        size_t inicio = 1;
        while (inicio < corpo.size()) {
            // With no further CR LF, find gives npos and the minimum turns it into the end of the
            // text. That marks the last line, which alone may be shorter than 76 but not empty.
            const size_t fim = std::min(corpo.find("\r\n", inicio), corpo.size());
            const std::string_view linha(corpo.data() + inicio, fim - inicio);
            EXPECT_TRUE(fim == corpo.size() ? !linha.empty() && linha.size() <= 76 : linha.size() == 76);
            juntas += linha;
            inicio = fim + 2;
        }
        EXPECT_EQ(juntas, codificar_base64(std::string_view(dados)));
    }
}

// Given in pieces that cut lines anywhere (empty pieces, pieces shorter and
// longer than a line, a line's exact end), the body is the one given whole.
TEST(CorpoBase64, EmPedacosComoInteiro) {
    std::string dados(1000, '\0');
    for (size_t i = 0; i < dados.size(); ++i) dados[i] = static_cast<char>(i * 31 + 7);
    const auto bytes = std::as_bytes(std::span(dados.data(), dados.size()));
    for (const size_t n : {0, 1, 56, 57, 58, 114, 1000}) {
        // Pieces of 57 keep in step with the lines, 56 and 58 drift by one byte per piece, 200
        // covers several lines at once, and 1000 gives every n in one piece.
        for (const size_t pedaco : {1, 3, 20, 56, 57, 58, 200, 1000}) {
            SCOPED_TRACE(std::to_string(n) + "/" + std::to_string(pedaco));
            std::string inteiro = "x";
            acrescentar_corpo_base64(inteiro, bytes.first(n));
            std::string em_pedacos = "x";
            CorpoBase64 corpo(em_pedacos);
            corpo.acrescentar({});
            for (size_t i = 0; i < n; i += pedaco) corpo.acrescentar(bytes.subspan(i, std::min(pedaco, n - i)));
            corpo.acrescentar({});
            // The text is compared only after terminar, and an empty piece just before it must add
            // nothing.
            corpo.terminar();
            EXPECT_EQ(em_pedacos, inteiro);
        }
    }
}

TEST(PalavraCodificada, Casos) {
    EXPECT_EQ(palavra_codificada("Weekly report"), "Weekly report");
    EXPECT_EQ(palavra_codificada("Relat\xC3\xB3rio mensal"), "=?UTF-8?B?UmVsYXTDs3JpbyBtZW5zYWw=?=");
    std::string cedilhas;
    for (int i = 0; i < 30; ++i) cedilhas += "\xC3\xA7";
    // An encoded word may have at most 75 characters, and its frame takes 12, so 45 bytes (60
    // characters) fit. These characters have two bytes each, so the first word stops at 44 rather
    // than cut one; the other 16 bytes go to the second.
    const auto duas = palavra_codificada(cedilhas);
    EXPECT_EQ(duas, "=?UTF-8?B?" + codificar_base64(std::string_view(cedilhas).substr(0, 44)) + "?=\r\n =?UTF-8?B?" +
                        codificar_base64(std::string_view(cedilhas).substr(44)) + "?=");
    // Plain ASCII that contains "=?" is encoded all the same, since a reader could take it for the
    // start of an encoded word. The 52 bytes split as 45 and 7.
    const std::string com_marca = std::string(50, 'a') + "=?";
    EXPECT_EQ(palavra_codificada(com_marca), "=?UTF-8?B?" + codificar_base64(std::string(45, 'a')) + "?=\r\n =?UTF-8?B?" +
                                                 codificar_base64(std::string_view("aaaaa=?")) + "?=");
    EXPECT_EQ(palavra_codificada(std::string(900, 'a')), std::string(900, 'a'));
    // One byte past the 900 that stay plain, the whole text is encoded: 901 bytes at 45 per word
    // make 20 full words and one with a single byte, 21 in all.
    const auto longa = palavra_codificada(std::string(901, 'a'));
    size_t palavras = 0;
    for (size_t p = 0; (p = longa.find("=?UTF-8?B?", p)) != std::string::npos; ++p) ++palavras;
    EXPECT_EQ(palavras, 21u);
    EXPECT_EQ(palavra_codificada("a\tb\r\nc"), "a b  c");
    EXPECT_EQ(palavra_codificada("\x01\x02"), "  ");
    // C2 85 is one control character in two bytes, so it becomes one blank, while the CR and LF
    // above become one each.
    EXPECT_EQ(palavra_codificada("x\xC2\x85y"), "x y");
    EXPECT_EQ(palavra_codificada(""), "");
}

TEST(DobrarCabecalho, FormasCurtas) {
    EXPECT_EQ(dobrar_cabecalho("filename", "a\"b\\"), "\r\n\tfilename=\"a'b_\"");
    EXPECT_EQ(dobrar_cabecalho("filename", ""), "\r\n\tfilename=\"\"");
    // A name outside ASCII is given twice: as an encoded word in the plain parameter, and
    // percent-encoded in the starred one for readers that know the extended form.
    EXPECT_EQ(dobrar_cabecalho("filename", "relat\xC3\xB3rio.pdf"),
              "\r\n\tfilename=\"" + palavra_codificada("relat\xC3\xB3rio.pdf") +
                  "\";\r\n\tfilename*=UTF-8''relat%C3%B3rio.pdf");
    EXPECT_EQ(dobrar_cabecalho("name", "a\tb\nc"), "\r\n\tname=\"a_b_c\"");
    // The tab becomes "_" in both forms, but the quote and backslash are kept here, because base64
    // and percent-encoding hide them from the header syntax. In the ASCII form above they are
    // replaced.
    EXPECT_EQ(dobrar_cabecalho("name", "\xC3\xA9\t\"\\"),
              "\r\n\tname=\"" + palavra_codificada("\xC3\xA9_\"\\") + "\";\r\n\tname*=UTF-8''%C3%A9_%22%5C");
}

// Every physical line of a header text, without the CR LF that ends it.
std::vector<std::string> linhas(const std::string& texto) {
    std::vector<std::string> saida;
    size_t inicio = 0;
    while (true) {
        const size_t fim = texto.find("\r\n", inicio);
        saida.push_back(texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        if (fim == std::string::npos) return saida;
        inicio = fim + 2;
    }
}

TEST(DobrarCabecalho, ValoresLongosEmSecoes) {
    std::string cjk;
    for (int i = 0; i < 300; ++i) cjk += "\xE6\xBC\xA2";  // 漢
    const auto texto = dobrar_cabecalho("filename", cjk);
    EXPECT_NE(texto.find("filename*0*=UTF-8''%E6%BC%A2"), std::string::npos);
    EXPECT_EQ(texto.find("filename*="), std::string::npos);
    for (const auto& l : linhas(texto)) EXPECT_LE(l.size(), LINHA_CABECALHO_MAX);
    // Sections never cut an escape.
    for (const auto& l : linhas(texto)) {
        // The first section is skipped because its value begins with the UTF-8'' mark. Every byte
        // of this name is percent-encoded, so a later section that begins with anything but "%"
        // was cut inside an escape.
        if (l.find("*=") == std::string::npos || l.find("*0*=") != std::string::npos) continue;
        const auto valor = l.substr(l.find("*=") + 2);
        EXPECT_EQ(valor.front(), '%') << l;
    }
    const auto ascii = dobrar_cabecalho("filename", std::string(2000, 'x'));
    EXPECT_NE(ascii.find("filename*0=\""), std::string::npos);
    for (const auto& l : linhas(ascii)) EXPECT_LE(l.size(), LINHA_CABECALHO_MAX);
}

TEST(CitarFrase, Casos) {
    EXPECT_EQ(citar_frase("Suporte"), "\"Suporte\"");
    EXPECT_EQ(citar_frase("a \"b\" \\c"), "\"a \\\"b\\\" \\\\c\"");
    // The encoded word stands without quotes, since inside a quoted string it would be read as
    // literal text.
    EXPECT_EQ(citar_frase("Jos\xC3\xA9"), palavra_codificada("Jos\xC3\xA9"));
    EXPECT_EQ(citar_frase("a\r\nb"), "\"a  b\"");
}

}  // namespace
}  // namespace correio::exportacao
