/*
 * Runs small RTF documents through extrair_texto_rtf and compares the UTF-8 it returns. The html
 * flag selects between two readings of the input: the plain document text, or the HTML carried
 * inside the RTF. e_html_em_rtf, which looks for the marker of such HTML, is tested apart. The
 * last test gives damaged input to both readings.
 */
#include "correio/rtf/texto.hpp"

#include <gtest/gtest.h>

#include "auxiliares.hpp"

namespace correio::rtf {
namespace {

std::string extrair(std::string_view rtf, bool html = false) {
    return extrair_texto_rtf(teste::bytes(rtf), html);
}

TEST(TextoRtf, TextoDoDocumento) {
    struct Caso {
        const char* nome;
        std::string rtf;
        std::string texto;
    };
    const Caso casos[] = {
        {"paragrafo", "{\\rtf1\\ansi\\ansicpg1252 Hello\\par World}", "Hello\r\nWorld"},
        {"nada_depois_do_documento", "{\\rtf1 a}b{c}", "a"},
        {"tab_e_line", "{\\rtf1 a\\tab b\\line c}", "a\tb\r\nc"},
        {"quebras_do_arquivo_nao_sao_texto", "{\\rtf1 a\r\nb}", "ab"},
        {"hex_em_1252", "{\\rtf1 caf\\'e9}", "caf\xC3\xA9"},
        {"hex_em_1251", "{\\rtf1\\ansicpg1251 caf\\'e9}", "caf\xD0\xB9"},
        {"ultimo_ansicpg_decide", "{\\rtf1\\ansicpg1251 \\'e9\\ansicpg1252}", "\xC3\xA9"},
        {"ansicpg_sem_parametro_volta_a_1252", "{\\rtf1\\ansicpg1251 \\'e9\\ansicpg}", "\xC3\xA9"},
        {"shift_jis_multibyte", "{\\rtf1\\ansicpg932 \\'82\\'a0}", "\xE3\x81\x82"},
        {"unicode_pula_o_substituto", "{\\rtf1 \\u8364?x}", "\xE2\x82\xAC" "x"},
        {"unicode_negativo", "{\\rtf1 \\u-4000?}", "\xEF\x81\xA0"},
        {"uc0_mantem_o_substituto", "{\\rtf1\\uc0\\u8364?}", "\xE2\x82\xAC?"},
        {"uc2_pula_dois_hex", "{\\rtf1\\uc2\\u8364\\'80\\'80x}", "\xE2\x82\xAC" "x"},
        {"unicode_surrogate_some_mas_pula", "{\\rtf1 \\u55357?a}", "a"},
        {"unicode_entre_bytes", "{\\rtf1 a\\u233?b}", "a\xC3\xA9" "b"},
        {"tabela_de_fontes_e_info", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\info{\\title T}}x}", "x"},
        {"destino_asterisco", "{\\rtf1{\\*\\desconhecida y}x}", "x"},
        {"htmltag_fora_de_html", "{\\rtf1{\\*\\htmltag64 <p>}x}", "x"},
        {"grupo_comum_mantem_texto", "{\\rtf1 a{\\b b}c}", "abc"},
        {"nul_literal_some", std::string("{\\rtf1 a\0b}", 11), "ab"},
        {"hex_00_fica", "{\\rtf1 a\\'00b}", std::string("a\0b", 3)},
        {"simbolos_de_controle_somem", "{\\rtf1 a\\-b\\~c}", "ab\xC2\xA0" "c"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(extrair(c.rtf), c.texto);
    }
}

TEST(TextoRtf, HtmlEmbrulhado) {
    struct Caso {
        const char* nome;
        const char* rtf;
        const char* html;
    };
    // \htmlrtf hides text up to \htmlrtf0 but not an \htmltag group inside it: the tag comes out
    // and the x does not. An ignored destination such as \fonttbl does swallow the tag. Without
    // \ansicpg, \'e9 is read as 1252.
    const Caso casos[] = {
        {"htmlrtf_esconde_o_texto_rtf",
         "{\\rtf1\\ansi\\fromhtml1 {\\*\\htmltag64 <p>}\\htmlrtf oculto\\htmlrtf0 visto{\\*\\htmltag72 </p>}}",
         "<p>visto</p>"},
        {"htmltag_dentro_de_htmlrtf", "{\\rtf1\\fromhtml1 \\htmlrtf {\\*\\htmltag64 <b>}x\\htmlrtf0 }", "<b>"},
        {"htmltag_em_grupo_ignorado", "{\\rtf1\\fromhtml1 {\\fonttbl{\\*\\htmltag64 <i>}}y}", "y"},
        {"par_e_hex_do_html", "{\\rtf1\\fromhtml1 {\\*\\htmltag0 \\par }a\\'e9}", "\r\na\xC3\xA9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(extrair(c.rtf, true), c.html);
    }
}

TEST(TextoRtf, FromhtmlSoContaNoInicio) {
    const std::string marca = "\\fromhtml1";
    auto com_marca_em = [&](size_t pos) { return std::string(pos, 'x') + marca; };
    EXPECT_TRUE(e_html_em_rtf(teste::bytes("{\\rtf1\\ansi\\fromhtml1 x}")));
    // The nine characters of \fromhtml must lie wholly within the first ALCANCE_FROMHTML bytes,
    // while the digit after them may fall outside. Starting at ALCANCE_FROMHTML - 9 they just fit;
    // one byte later the final l is cut off.
    EXPECT_TRUE(e_html_em_rtf(teste::bytes(com_marca_em(ALCANCE_FROMHTML - 9))));
    EXPECT_FALSE(e_html_em_rtf(teste::bytes(com_marca_em(ALCANCE_FROMHTML - 8))));
    EXPECT_FALSE(e_html_em_rtf(teste::bytes(com_marca_em(2000))));
    EXPECT_FALSE(e_html_em_rtf(teste::bytes("\\fromhtm")));
}

TEST(TextoRtf, DocumentosDanificadosNaoQuebram) {
    // One recursive call per open group would need 200000 stack frames here.
    const std::string fundo(200000, '{');
    const std::string fechas = "{\\rtf1 a" + std::string(200000, '}');
    const std::string palavra_longa = "{\\rtf1 \\" + std::string(100000, 'a') + std::string(100000, '9') + " z}";
    struct Caso {
        const char* nome;
        std::string rtf;
        const char* texto;
    };
    const Caso casos[] = {
        {"aninhamento_profundo", fundo + "x", "x"},
        {"fechamentos_a_mais", fechas, "a"},
        {"palavra_enorme", palavra_longa, "z"},
        {"sem_fechamento", "{\\rtf1 abc", "abc"},
        {"hex_cortado", "{\\rtf1 ab\\'", "ab"},
        {"asterisco_no_fim", "{\\rtf1 a{\\*", "a"},
        {"fechamento_antes_de_abrir", "}{\\rtf1 a}", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(extrair(c.rtf), c.texto);
        // None of these inputs carries an HTML tag, so both readings must give the same text.
        EXPECT_EQ(extrair(c.rtf, true), c.texto);
    }
}

}  // namespace
}  // namespace correio::rtf
