#include "correio/rtf/comprimido.hpp"

#include <gtest/gtest.h>

#include "auxiliares.hpp"

namespace correio::rtf {
namespace {

using teste::bytes;
using teste::com_u32;
using teste::hex;
using teste::texto;

// An LZFu token as a test writes it: a literal byte or a dictionary reference.
struct Passo {
    bool referencia = false;
    char literal = 0;
    uint16_t deslocamento = 0;
    uint8_t comprimento = 0;  // 2 to 17
};

std::vector<std::byte> montar_lzfu(const std::vector<Passo>& passos) {
    std::vector<std::byte> carga;
    size_t controle = 0;
    for (size_t i = 0; i < passos.size(); ++i) {
        if (i % 8 == 0) {
            controle = carga.size();
            carga.push_back(std::byte{0});
        }
        const auto& p = passos[i];
        if (!p.referencia) {
            carga.push_back(static_cast<std::byte>(p.literal));
            continue;
        }
        carga[controle] |= static_cast<std::byte>(1u << (i % 8));
        const unsigned ref = (unsigned{p.deslocamento} << 4) | unsigned(p.comprimento - 2);
        carga.push_back(static_cast<std::byte>(ref >> 8));
        carga.push_back(static_cast<std::byte>(ref & 0xFF));
    }
    return carga;
}

// The two worked examples published with the compressed-RTF format: one that
// leans on the preset dictionary, one whose run overlaps the bytes it writes.
struct Exemplo {
    const char* nome;
    const char* valor;
    const char* rtf;
};

const Exemplo EXEMPLOS[] = {
    {"dicionario_inicial",
     "2d000000 2b000000 4c5a4675 f1c5c7a7 03000a00 72637067 31323542 320af320 68656c09 00206277 05b06c64 "
     "7d0a800f a0",
     "{\\rtf1\\ansi\\ansicpg1252\\pard hello world}\r\n"},
    {"sequencia_sobreposta", "1a000000 1c000000 4c5a4675 e2d44b51 41000420 5758595a 0d6e7d01 0eb0",
     "{\\rtf1 WXYZWXYZWXYZWXYZWXYZ}"},
};

TEST(RtfComprimido, ExemplosPublicadosDecodificamByteAByte) {
    for (const auto& e : EXEMPLOS) {
        SCOPED_TRACE(e.nome);
        const auto valor = hex(e.valor);
        const auto lido = ler_rtf_comprimido(valor);
        ASSERT_TRUE(lido.has_value());
        EXPECT_EQ(lido->cabecalho.dwMagic, MAGICO_LZFU);
        EXPECT_TRUE(lido->crc_confere());
        const auto rtf = rtf_descomprimido(valor);
        ASSERT_TRUE(rtf.has_value());
        EXPECT_EQ(texto(*rtf), e.rtf);
    }
}

TEST(RtfComprimido, DicionarioInicialTemOs207BytesPublicados) {
    EXPECT_EQ(DICIONARIO_INICIAL.size(), 207u);
    EXPECT_TRUE(DICIONARIO_INICIAL.starts_with("{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}"));
    EXPECT_TRUE(DICIONARIO_INICIAL.ends_with("\\tab\\tx"));
}

TEST(RtfComprimido, ReferenciaAtravessaOFimDoAnelDoDicionario) {
    // 3889 literals bring the write position round to 0; a run from 4094 then
    // reads the last two slots and the two it has just written at 0 and 1.
    std::vector<Passo> passos;
    std::string esperado;
    for (size_t i = 0; i < TAMANHO_DICIONARIO - DICIONARIO_INICIAL.size(); ++i) {
        const char c = static_cast<char>('a' + i % 26);
        passos.push_back({false, c});
        esperado.push_back(c);
    }
    passos.push_back({true, 0, 4094, 4});
    const std::string fim = esperado.substr(esperado.size() - 2);
    esperado += fim + fim;
    passos.push_back({false, '!'});
    esperado.push_back('!');

    const auto saida = descomprimir_lzfu(montar_lzfu(passos), UINT32_MAX);
    EXPECT_EQ(texto(saida), esperado);
}

TEST(RtfComprimido, ReferenciaAPosicaoDeEscritaEncerra) {
    EXPECT_TRUE(descomprimir_lzfu(montar_lzfu({{true, 0, 207, 2}, {false, 'x'}}), 100).empty());
    // After two literals the write position is 209.
    EXPECT_EQ(texto(descomprimir_lzfu(montar_lzfu({{false, 'a'}, {false, 'b'}, {true, 0, 209, 2}, {false, 'x'}}), 100)),
              "ab");
}

TEST(RtfComprimido, SaidaNuncaPassaDoQueACargaPodeProduzir) {
    // A control byte and eight references of 17 bytes: the largest expansion there is.
    std::vector<Passo> maximo(8, Passo{true, 0, 0, 17});
    const auto carga = montar_lzfu(maximo);
    const auto saida = descomprimir_lzfu(carga, UINT32_MAX);
    EXPECT_EQ(saida.size(), carga.size() * EXPANSAO_MAXIMA_LZFU);
    EXPECT_LE(saida.capacity(), carga.size() * EXPANSAO_MAXIMA_LZFU);

    // A cbRawSize of 4 GiB over a few bytes must not reserve 4 GiB.
    const auto pequena = descomprimir_lzfu(hex("00 61 62"), UINT32_MAX);
    EXPECT_EQ(texto(pequena), "ab");
    EXPECT_LE(pequena.capacity(), 3 * EXPANSAO_MAXIMA_LZFU);
}

TEST(RtfComprimido, ValoresDanificadosDaoOQueSeLeNuncaFalham) {
    const auto exemplo = hex(EXEMPLOS[0].valor);
    const std::string completo = EXEMPLOS[0].rtf;
    // 20 payload bytes: the last one is the first half of a reference.
    const std::vector<std::byte> truncado(exemplo.begin(), exemplo.begin() + 36);

    struct Caso {
        const char* nome;
        std::vector<std::byte> valor;
        std::optional<std::string> esperado;
    };
    const Caso casos[] = {
        {"curto_demais", hex("2d000000 2b000000 4c5a"), std::nullopt},
        {"cbsize_sem_carga", com_u32(exemplo, 0, 8), std::nullopt},
        {"magia_desconhecida", com_u32(exemplo, 8, 0x12345678), std::nullopt},
        {"crc_errado_nao_impede", com_u32(exemplo, 12, 0), completo},
        {"cbrawsize_menor_corta", com_u32(exemplo, 4, 5), completo.substr(0, 5)},
        {"cbrawsize_enorme", com_u32(exemplo, 4, UINT32_MAX), completo},
        {"cbsize_alem_do_valor", com_u32(exemplo, 0, UINT32_MAX), completo},
        {"carga_truncada", truncado, std::string("{\\rtf1\\ansi\\ansicpg1252\\pard hel")},
        {"mela", teste::rtf_mela("{\\rtf1 x}"), std::string("{\\rtf1 x}")},
        {"mela_cbrawsize_menor", com_u32(teste::rtf_mela("{\\rtf1 x}"), 4, 3), std::string("{\\r")},
        {"mela_cbrawsize_enorme", com_u32(teste::rtf_mela("{\\rtf1 x}"), 4, UINT32_MAX), std::string("{\\rtf1 x}")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto rtf = rtf_descomprimido(c.valor);
        ASSERT_EQ(rtf.has_value(), c.esperado.has_value());
        if (rtf) {
            EXPECT_EQ(texto(*rtf), *c.esperado);
        }
    }
    EXPECT_FALSE(ler_rtf_comprimido(com_u32(exemplo, 12, 0))->crc_confere());
}

}  // namespace
}  // namespace correio::rtf
