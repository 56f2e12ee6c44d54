/*
 * Compares the charset decoders with reference outputs stored in a tab-separated file, and checks
 * label lookup, byte order marks and UTF-8 repair on literal inputs. Each row names its kind in
 * the first column, and a test loads just the rows of its kind, looks up the encoding by label and
 * compares the decoded UTF-8. Small cases store input and output as hex. Large families store one
 * digest, so their inputs are rebuilt here and must match the generator byte for byte and in the
 * same order.
 */
#include "correio/codificacao.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using correio::codificacao_por_rotulo;
using correio::decodificar;

// Turns each pair of hex digits into one byte, so "C3A9" gives two bytes. Writing the bound as i +
// 1 avoids size() - 1, which would wrap around on an empty string.
std::string de_hex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Returns the rows whose first column equals tipo, with that column still at index 0. If the file
// cannot be opened the result is empty, which the callers catch with their minimum row counts;
// without those, their loops would pass having checked nothing.
std::vector<std::vector<std::string>> linhas_do_oraculo(const std::string& tipo) {
    std::ifstream arquivo(std::string(QUORIX_DADOS_TESTE) + "/texto/oraculo_codificacoes.tsv");
    std::vector<std::vector<std::string>> linhas;
    std::string linha;
    while (std::getline(arquivo, linha)) {
        std::vector<std::string> campos;
        std::stringstream fluxo(linha);
        std::string campo;
        while (std::getline(fluxo, campo, '\t')) campos.push_back(campo);
        // getline yields no field after a final tab, so a row ending in an empty column would come
        // out one short. Adding it back keeps indexes such as l[3] valid when the expected output
        // is empty.
        if (linha.back() == '\t') campos.push_back("");
        if (!campos.empty() && campos[0] == tipo) linhas.push_back(campos);
    }
    return linhas;
}

// The expected outputs were made once by the WHATWG reference decoder of
// libjs-text-encoding (tools/gerar_codificacoes.js).
TEST(Codificacao, CadaRotuloDaNormaDaSuaCodificacao) {
    auto linhas = linhas_do_oraculo("rotulo");
    ASSERT_GT(linhas.size(), 200u);
    for (const auto& l : linhas) {
        auto c = codificacao_por_rotulo(l[1]);
        ASSERT_TRUE(c) << l[1];
        // The decoder API reports the name in lower case.
        std::string nome(c->nome());
        // tolower is undefined for negative values other than EOF, hence the cast through unsigned
        // char.
        for (char& ch : nome) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(nome, l[2]) << l[1];
    }
}

TEST(Codificacao, RotuloIgnoraCaixaEEspacosEDesconhecidoNaoDaNada) {
    EXPECT_EQ(codificacao_por_rotulo("  Windows-1252\t\n")->nome(), "windows-1252");
    EXPECT_EQ(codificacao_por_rotulo("ISO-8859-1"), correio::WINDOWS_1252);
    EXPECT_EQ(codificacao_por_rotulo("US-ASCII"), correio::WINDOWS_1252);
    EXPECT_EQ(codificacao_por_rotulo("utf8"), correio::UTF_8);
    EXPECT_EQ(codificacao_por_rotulo("utf-16"), correio::UTF_16LE);
    // Labels must match whole after trimming ASCII white space. The no-break space is not trimmed,
    // and a known label repeated three times is still unknown.
    for (const char* r : {"", "   ", "x-foo", "utf-8x", "utf 8", "iso-8859-1\xC2\xA0", "windows-1252windows-1252windows-1252"}) {
        EXPECT_FALSE(codificacao_por_rotulo(r)) << r;
    }
}

TEST(Codificacao, CadaByteDasCodificacoesDeUmByte) {
    std::string todos;
    // One string holds all 256 byte values in order, so a single decode per encoding covers its
    // full table.
    for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
    auto linhas = linhas_do_oraculo("bytes");
    ASSERT_GT(linhas.size(), 25u);
    for (const auto& l : linhas) {
        auto c = codificacao_por_rotulo(l[1]);
        ASSERT_TRUE(c) << l[1];
        EXPECT_EQ(decodificar(*c, todos), de_hex(l[2])) << l[1];
    }
}

TEST(Codificacao, SequenciasMalformadasEMultibyteComoAReferencia) {
    auto linhas = linhas_do_oraculo("caso");
    ASSERT_GT(linhas.size(), 40u);
    for (const auto& l : linhas) {
        auto c = codificacao_por_rotulo(l[1]);
        ASSERT_TRUE(c) << l[1];
        // Column 2 is the input and column 3 the expected UTF-8. Hex lets both carry tabs, line
        // ends and malformed bytes through the text file.
        EXPECT_EQ(decodificar(*c, de_hex(l[2])), de_hex(l[3])) << l[1] << " " << l[2];
    }
}

// The input families of tools/gerar_codificacoes.js, built the same way.
std::vector<std::string> familia(const std::string& nome, const std::string& codificacao) {
    std::vector<std::string> entradas;
    auto de = [](std::initializer_list<int> bytes) {
        std::string s;
        for (int b : bytes) s.push_back(static_cast<char>(b));
        return s;
    };
    if (nome == "pares") {
        for (int a = 0x80; a <= 0xFF; ++a)
            for (int b = 0x30; b <= 0xFF; ++b) entradas.push_back(de({a, b}));
    } else if (nome == "triplos") {
        for (int a = 0xA1; a <= 0xFE; ++a)
            for (int b = 0xA1; b <= 0xFE; ++b) entradas.push_back(de({0x8F, a, b}));
    } else if (nome == "quadruplos") {
        for (int f : {0x81, 0x84, 0x90, 0xE3, 0xFE})
            for (int s = 0x30; s <= 0x39; ++s)
                for (int t = 0x81; t <= 0xFE; ++t)
                    for (int u = 0x30; u <= 0x39; ++u) entradas.push_back(de({f, s, t, u}));
    } else if (nome == "aleatorios") {
        // Random bytes would seldom form the escape sequences of ISO-2022-JP, so that encoding
        // draws from a short alphabet holding ESC and the characters that follow it. The name is
        // compared exactly, so the label in the data file must use this spelling.
        const int alfabeto[] = {0x1B, 0x24, 0x28, 0x42, 0x4A, 0x49, 0x40, 0x21,
                                0x5C, 0x7E, 0x0E, 0x41, 0x7F, 0x80, 0x30, 0x0A};
        uint32_t x = 2024;
        // The arithmetic relies on uint32_t wrapping modulo 2^32. From 2024 the first result ends
        // in hex digit 1, so the first string has 1 + 1 = 2 bytes; the next two end in 6 and 7,
        // which select 0x40 and 0x21 from the alphabet.
        auto proximo = [&x] { return x = x * 1103515245u + 12345u; };
        for (int k = 0; k < 4000; ++k) {
            uint32_t n = 1 + proximo() % 16;
            std::string bytes;
            for (uint32_t j = 0; j < n; ++j) {
                uint32_t v = proximo();
                bytes.push_back(static_cast<char>(codificacao == "ISO-2022-JP" ? alfabeto[v % 16] : v >> 24));
            }
            entradas.push_back(bytes);
        }
    }
    return entradas;
}

std::string fnv(const std::vector<std::string>& saidas) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const auto& saida : saidas) {
        // The 0xFF after each output marks where it ends, so "ab","c" and "a","bc" hash
        // differently; valid UTF-8 cannot contain that byte. Reading as unsigned char stops bytes
        // from 0x80 up being sign-extended into the hash.
        for (unsigned char b : saida + "\xFF") h = (h ^ b) * 0x100000001b3ULL;
    }
    // Sixteen hex digits and the terminating null.
    char texto[17];
    std::snprintf(texto, sizeof texto, "%016llx", static_cast<unsigned long long>(h));
    return texto;
}

// Every pair of bytes from 0x80 on, three- and four-byte families and thousands
// of random strings, each family checked as one digest of the reference outputs.
TEST(Codificacao, FamiliasDeEntradasComoAReferencia) {
    auto linhas = linhas_do_oraculo("resumo");
    ASSERT_GT(linhas.size(), 15u);
    for (const auto& l : linhas) {
        auto c = codificacao_por_rotulo(l[1]);
        ASSERT_TRUE(c) << l[1];
        std::vector<std::string> saidas;
        for (const auto& entrada : familia(l[2], l[1])) saidas.push_back(decodificar(*c, entrada));
        // A mismatch names the encoding and family but not the input; finding that means comparing
        // the outputs one by one.
        EXPECT_EQ(fnv(saidas), l[3]) << l[1] << " " << l[2];
    }
}

TEST(Codificacao, Windows1252GuardaOsControlesC1SemMapa) {
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no glyph and stay C1 controls.
    EXPECT_EQ(decodificar(correio::WINDOWS_1252, std::string_view("\x81\x8D\x8F\x90\x9D")),
              "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(decodificar(correio::WINDOWS_1252, std::string_view("\x93x\x94\x80")),
              "\xE2\x80\x9Cx\xE2\x80\x9D\xE2\x82\xAC");
}

TEST(Codificacao, SemTratarMarcaDeOrdemSalvoQuandoPedido) {
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \xBF escape.
    EXPECT_EQ(decodificar(correio::UTF_8, std::string_view("\xEF\xBB\xBF" "a")), "\xEF\xBB\xBF" "a");
    EXPECT_EQ(correio::decodificar_com_bom(correio::WINDOWS_1252, std::string_view("\xEF\xBB\xBF" "a")), "a");
    // A mark overrides the encoding passed in and is removed. FF FE selects little-endian UTF-16,
    // so 61 00 is "a". The explicit length is needed because the data holds a null byte.
    EXPECT_EQ(correio::decodificar_com_bom(correio::WINDOWS_1252, std::string_view("\xFF\xFE" "a\0", 4)), "a");
    EXPECT_EQ(correio::decodificar_com_bom(correio::UTF_8, std::string_view("\xFE\xFF\0a", 4)), "a");
    EXPECT_EQ(correio::decodificar_com_bom(correio::WINDOWS_1252, std::string_view("\xE9")), "\xC3\xA9");
}

TEST(Codificacao, SubstituicaoDaUmSoErro) {
    auto c = codificacao_por_rotulo("iso-2022-kr");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->nome(), "replacement");
    EXPECT_EQ(decodificar(*c, std::string_view("")), "");
    // Three input bytes still give one U+FFFD, while empty input gives none.
    EXPECT_EQ(decodificar(*c, std::string_view("abc")), "\xEF\xBF\xBD");
}

TEST(Codificacao, Utf8ComPerdasPreservaTextoLongoValido) {
    // Long runs cross the eight-byte ASCII steps and the multi-byte paths.
    std::string texto;
    // Each round is 17 bytes, one more than two eight-byte steps, so successive rounds start at
    // every alignment.
    for (int i = 0; i < 100; ++i) texto += "abcdefg\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 ";
    EXPECT_EQ(correio::utf8_com_perdas(texto), texto);
    // A euro sign cut after two of its three bytes becomes one U+FFFD, not one per byte.
    EXPECT_EQ(correio::utf8_com_perdas(texto + "\xE2\x82"), texto + "\xEF\xBF\xBD");
}

}  // namespace
