#include "correio/mbox/varredura.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace correio::mbox;

std::span<const std::byte> bytes_de(std::string_view texto) {
    return std::as_bytes(std::span<const char>(texto.data(), texto.size()));
}

IndiceMbox varrer(std::string_view texto) { return varrer_mbox(bytes_de(texto)); }

std::vector<uint8_t> estados(const IndiceMbox& indice) {
    std::vector<uint8_t> saida;
    for (const auto& m : indice.mensagens) saida.push_back(m.estado);
    return saida;
}

std::string trecho(std::string_view texto, const MensagemMbox& m) {
    return std::string(texto.substr(m.inicio, m.fim - m.inicio));
}

const std::string SEP = "From sender Sat Jan  1 10:00:00 2000\n";

// ---- Separator lines -------------------------------------------------------

struct CasoSeparador {
    const char* nome;
    std::string texto;
    size_t mensagens;
    uint64_t falsos;
};

class Separador : public ::testing::TestWithParam<CasoSeparador> {};

TEST_P(Separador, TellsSeparatorsFromOrdinaryFromLines) {
    const auto& caso = GetParam();
    const IndiceMbox indice = varrer(caso.texto);
    EXPECT_EQ(indice.mensagens.size(), caso.mensagens);
    EXPECT_EQ(indice.separadores_falsos, caso.falsos);
}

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
        CasoSeparador{"FromBeforeAnyMessage", "From here on\nwe talk\n", 1, 0},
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
    const std::string texto = SEP + "From: a\n\none\n\n\n" + SEP + "From: b\n\ntwo\n";
    const IndiceMbox indice = varrer(texto);
    ASSERT_EQ(indice.mensagens.size(), 2u);
    const auto& [m1, m2] = std::tie(indice.mensagens[0], indice.mensagens[1]);
    EXPECT_TRUE(m1.tem_separador);
    EXPECT_EQ(m1.inicio_separador, 0u);
    EXPECT_EQ(trecho(texto, m1), "From: a\n\none\n\n\n");
    EXPECT_EQ(m2.inicio_separador, m1.fim);
    EXPECT_EQ(trecho(texto, m2), "From: b\n\ntwo\n");
    EXPECT_EQ(m1.de, "a");
    EXPECT_EQ(m2.de, "b");
    EXPECT_TRUE(m1.problemas.empty());
    EXPECT_TRUE(m2.problemas.empty());
    EXPECT_EQ(indice.situacao, Situacao::Integro);
}

TEST(Varredura, KeepsTextBeforeTheFirstMessageOnlyWhenItHoldsSomething) {
    {
        const std::string texto = std::string("\n \r\n\0\0\n", 7) + SEP + "A: b\n\nx\n";
        const IndiceMbox indice = varrer(texto);
        EXPECT_EQ(estados(indice), (std::vector<uint8_t>{ESTADO_SEPARADOR}));
        EXPECT_EQ(indice.bytes_nulos, 2u);
        EXPECT_EQ(indice.situacao, Situacao::Integro);
    }
    {
        const std::string texto = std::string("junk\0\n", 6) + SEP + "A: b\n\nx\n";
        const IndiceMbox indice = varrer(texto);
        ASSERT_EQ(estados(indice), (std::vector<uint8_t>{ESTADO_PREAMBULO, ESTADO_SEPARADOR}));
        const auto& preambulo = indice.mensagens[0];
        EXPECT_FALSE(preambulo.tem_separador);
        EXPECT_EQ(preambulo.problemas, (std::vector<uint8_t>{PROBLEMA_SEM_CABECALHO, PROBLEMA_NULOS}));
        EXPECT_EQ(trecho(texto, preambulo), std::string("junk\0\n", 6));
        EXPECT_TRUE(indice.mensagens[1].problemas.empty());
        EXPECT_EQ(indice.situacao, Situacao::Parcial);
    }
}

TEST(Varredura, EmptyOrMessagelessFilesHaveNoContent) {
    const IndiceMbox vazio = varrer("");
    EXPECT_TRUE(vazio.mensagens.empty());
    EXPECT_EQ(vazio.tamanho, 0u);
    EXPECT_FALSE(vazio.crlf);
    EXPECT_EQ(vazio.situacao, Situacao::SemConteudo);

    const IndiceMbox texto = varrer("just some text\nand more\n");
    EXPECT_EQ(estados(texto), (std::vector<uint8_t>{ESTADO_PREAMBULO}));
    EXPECT_EQ(texto.mensagens[0].fim, texto.tamanho);
    EXPECT_EQ(texto.situacao, Situacao::SemConteudo);

    EXPECT_TRUE(varrer(std::string("\n\0\0 \n", 5)).mensagens.empty());
}

TEST(Varredura, LineEndStyleFollowsTheFirstLine) {
    EXPECT_TRUE(varrer("From x 2001\r\nA: b\n\nc\n").crlf);
    EXPECT_FALSE(varrer("From x 2001\nA: b\r\n\r\nc\r\n").crlf);
    EXPECT_FALSE(varrer("\nx\r\n").crlf);
    EXPECT_FALSE(varrer("no line end\r").crlf);
}

}  // namespace
