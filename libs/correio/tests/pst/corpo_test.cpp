/*
 * Checks which body corpo_da_mensagem picks from a message's property list: HTML bytes with a
 * charset label, plain text, both or neither. Small builders forge properties, including ones
 * whose type and bytes disagree, and each test hands a table of cases to conferir, which runs the
 * choice and compares both results. The tables pin the precedence: HTML stored as such beats HTML
 * wrapped in RTF, a blank HTML lets the RTF decide, and PR_BODY beats text taken from RTF. Nothing
 * is shared between cases, so their order is free.
 */
#include "correio/bin/escritor.hpp"
#include "correio/pst/corpo.hpp"

#include <gtest/gtest.h>

#include "rtf/auxiliares.hpp"

namespace correio::pst {
namespace {

using rtf::teste::bytes;
using rtf::teste::com_u32;
using rtf::teste::hex;

// Type and bytes are stored unchecked, which lets a case pair PT_LONG with two bytes or PT_UNICODE
// with compressed RTF.
Propriedade prop(uint16_t id, uint16_t tipo, std::vector<std::byte> valor) {
    return Propriedade{std::move(valor), NomePropriedade::Id{id}, tipo};
}

Propriedade prop_unicode(uint16_t id, std::string_view utf8) { return prop(id, PT_UNICODE, texto_para_utf16(utf8)); }

Propriedade prop_long(uint16_t id, uint32_t valor) {
    std::vector<std::byte> v;
    bin::acrescentar<uint32_t>(v, valor);
    return prop(id, PT_LONG, v);
}

std::vector<std::byte> utf16(std::string_view utf8) { return texto_para_utf16(utf8); }

// Takes a by value, so the caller's vector stays unpadded and can serve again as the expected
// result.
std::vector<std::byte> mais(std::vector<std::byte> a, const std::vector<std::byte>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Propriedade html_binario(std::vector<std::byte> v) { return prop(PR_HTML, PT_BINARY, std::move(v)); }
// Has the same name as the namespace rtf. Lookup before :: ignores functions, so rtf::teste still
// finds the namespace.
Propriedade rtf(std::vector<std::byte> v) { return prop(PR_RTF_COMPRESSED, PT_BINARY, std::move(v)); }

// A nullopt demands that the body be absent. This differs from html("", "utf-8"), which demands a
// body that is present and empty.
struct Caso {
    const char* nome;
    ListaPropriedades propriedades;
    std::optional<CorpoHtml> html;
    std::optional<std::string> texto;
};

CorpoHtml html(std::vector<std::byte> dados, const char* rotulo) { return {std::move(dados), rotulo}; }
CorpoHtml html(std::string_view dados, const char* rotulo) { return {bytes(dados), rotulo}; }

void conferir(const std::vector<Caso>& casos) {
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const CorpoMensagem corpo = corpo_da_mensagem(c.propriedades);
        // A mismatch returns from conferir, skipping the table's remaining cases. It also guards
        // the dereference of corpo.html below.
        ASSERT_EQ(corpo.html.has_value(), c.html.has_value());
        if (c.html) {
            EXPECT_EQ(rtf::teste::texto(corpo.html->dados), rtf::teste::texto(c.html->dados));
            EXPECT_EQ(corpo.html->rotulo, c.html->rotulo);
        }
        EXPECT_EQ(corpo.texto, c.texto);
    }
}

TEST(CorpoMensagem, TextoSimples) {
    // Blankness decides presence but does not trim: "  a \r\n" comes back unchanged, while a body
    // of only white space, U+3000 and U+00A0 included, counts as absent. A blank first PR_BODY
    // still hides a second one. The string8 case gives its length of 4 explicitly, or the literal
    // would end at its first NUL.
    conferir({
        {"nada", {}, std::nullopt, std::nullopt},
        {"unicode", {prop_unicode(PR_BODY, "Olá")}, std::nullopt, "Olá"},
        {"string8_ate_o_nul", {prop(PR_BODY, PT_STRING8, bytes(std::string("x\0\0\0", 4)))}, std::nullopt, "x"},
        {"nao_aparado", {prop_unicode(PR_BODY, "  a \r\n")}, std::nullopt, "  a \r\n"},
        {"so_brancos_unicode", {prop_unicode(PR_BODY, " \r\n\t\xE3\x80\x80\xC2\xA0")}, std::nullopt, std::nullopt},
        {"binario_nao_e_texto", {prop(PR_BODY, PT_BINARY, bytes("abc"))}, std::nullopt, std::nullopt},
        {"so_o_primeiro_conta", {prop_unicode(PR_BODY, " "), prop_unicode(PR_BODY, "b")}, std::nullopt, std::nullopt},
    });
}

TEST(CorpoMensagem, HtmlEmPrHtml) {
    const auto sjis = bytes("<p>\x82\xA0</p>");
    const auto i8 = [](uint64_t v) {
        std::vector<std::byte> b;
        bin::acrescentar<uint64_t>(b, v);
        return prop(PR_INTERNET_CPID, PT_I8, b);
    };
    // Binary HTML keeps its bytes and the code page only picks the label; Unicode and String8 HTML
    // is converted, so byte E7 becomes the UTF-8 ç. A 64-bit page counts by its low 32 bits: 2^32
    // + 65001 gives 65001, hence utf-8. Without a page, valid UTF-8 such as C3 A9 is labelled
    // utf-8, while a lone E9 or the overlong C0 AF falls back to windows-1252.
    conferir({
        {"cpid_932_sem_nuls_finais",
         {prop_unicode(PR_BODY, "x"), html_binario(mais(sjis, hex("00 00"))), prop_long(PR_INTERNET_CPID, 932)},
         html(sjis, "shift_jis"), "x"},
        {"cpid_binario_usa_message_codepage",
         {html_binario(bytes("<p>")), prop(PR_INTERNET_CPID, PT_BINARY, hex("e3 04 00 00")),
          prop_long(PR_MESSAGE_CODEPAGE, 1251)},
         html("<p>", "windows-1251"), std::nullopt},
        {"cpid_curto_usa_message_codepage",
         {html_binario(bytes("<p>")), prop(PR_INTERNET_CPID, PT_LONG, hex("e3 04")),
          prop_long(PR_MESSAGE_CODEPAGE, 1251)},
         html("<p>", "windows-1251"), std::nullopt},
        {"cpid_i8_modulo_2_32", {html_binario(bytes("<p>")), i8((uint64_t{1} << 32) + 65001)}, html("<p>", "utf-8"),
         std::nullopt},
        {"cpid_20127", {html_binario(bytes("<p>")), prop_long(PR_INTERNET_CPID, 20127)}, html("<p>", "windows-1252"),
         std::nullopt},
        {"sem_pagina_utf8_valido", {html_binario(bytes("<p>\xC3\xA9</p>\0"))}, html("<p>\xC3\xA9</p>", "utf-8"),
         std::nullopt},
        {"sem_pagina_utf8_invalido", {html_binario(bytes("<p>\xE9</p>"))}, html("<p>\xE9</p>", "windows-1252"),
         std::nullopt},
        {"sem_pagina_sobrelongo_nao_e_utf8", {html_binario(hex("c0 af"))}, html(hex("c0 af"), "windows-1252"),
         std::nullopt},
        {"como_unicode", {prop_unicode(PR_HTML, "<b>ç</b>")}, html("<b>ç</b>", "utf-8"), std::nullopt},
        {"como_string8", {prop(PR_HTML, PT_STRING8, bytes("<b>\xE7</b>"))}, html("<b>ç</b>", "utf-8"),
         std::nullopt},
        {"tipo_long_ignorado", {prop_long(PR_HTML, 7)}, std::nullopt, std::nullopt},
        {"vence_o_rtf", {html_binario(bytes("<i>")), rtf(rtf::teste::rtf_mela("{\\rtf1\\fromhtml1 x}"))},
         html("<i>", "utf-8"), std::nullopt},
    });
}

// In UTF-16LE the final '>' is 3E 00, so stripping single NUL bytes would cut that character in
// half. With three NULs appended, one whole unit and the odd byte go and the 3E 00 stays. A byte
// order mark sets the unit width for this trimming, yet the label still comes from the page or the
// fallback.
TEST(CorpoMensagem, HtmlUtf16PerdeSoUnidadesNulasInteiras) {
    const auto pagina = utf16("<p>A</p>");
    const auto bom = mais(hex("ff fe"), utf16("<p>"));
    conferir({
        {"cpid_1200", {html_binario(mais(pagina, hex("00 00 00 00"))), prop_long(PR_INTERNET_CPID, 1200)},
         html(pagina, "utf-16le"), std::nullopt},
        {"cpid_1200_byte_nulo_a_mais", {html_binario(mais(pagina, hex("00 00 00"))), prop_long(PR_INTERNET_CPID, 1200)},
         html(pagina, "utf-16le"), std::nullopt},
        {"cpid_1201", {html_binario(hex("00 3c 00 70 00 3e 00 00")), prop_long(PR_INTERNET_CPID, 1201)},
         html(hex("00 3c 00 70 00 3e"), "utf-16be"), std::nullopt},
        {"bom_sem_pagina", {html_binario(mais(bom, hex("00 00")))}, html(bom, "windows-1252"), std::nullopt},
        {"bom_com_outra_pagina", {html_binario(mais(bom, hex("00 00"))), prop_long(PR_INTERNET_CPID, 1252)},
         html(bom, "windows-1252"), std::nullopt},
        {"so_brancos_rtf_decide",
         {html_binario(utf16(" \r\n")), prop_long(PR_INTERNET_CPID, 1200), rtf(rtf::teste::rtf_mela("{\\rtf1 r}"))},
         std::nullopt, "r"},
    });
}

TEST(CorpoMensagem, RtfComprimido) {
    // Fixed bytes instead of a helper's output, so the decoder also faces data the test helpers
    // did not build.
    const auto exemplo = hex(
        "2d000000 2b000000 4c5a4675 f1c5c7a7 03000a00 72637067 31323542 320af320 68656c09 00206277 05b06c64 "
        "7d0a800f a0");
    // Exercises the unwrapping: the htmltag group yields <p>, everything between \htmlrtf and
    // \htmlrtf0 is dropped, and \'e1 is read in code page 1252 as á, giving "<p>Olá" in UTF-8.
    const auto embrulhado = rtf::teste::rtf_lzfu_literal(
        "{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 {\\*\\htmltag64 <p>}\\htmlrtf {\\b}\\htmlrtf0 Ol\\'e1}");
    conferir({
        {"exemplo_publicado", {rtf(exemplo)}, std::nullopt, "hello world"},
        {"simples_sem_pr_body", {rtf(rtf::teste::rtf_lzfu_literal("{\\rtf1 Hello\\par World}"))}, std::nullopt,
         "Hello\r\nWorld"},
        {"simples_pr_body_vence", {prop_unicode(PR_BODY, "B"), rtf(rtf::teste::rtf_mela("{\\rtf1 R}"))}, std::nullopt, "B"},
        {"simples_em_branco", {rtf(rtf::teste::rtf_mela("{\\rtf1 \\par \\tab }"))}, std::nullopt, std::nullopt},
        {"html_embrulhado", {prop_unicode(PR_BODY, "b"), rtf(embrulhado)}, html("<p>Olá", "utf-8"), "b"},
        {"html_embrulhado_vazio_conta", {rtf(rtf::teste::rtf_mela("{\\rtf1\\fromhtml1 }"))}, html("", "utf-8"),
         std::nullopt},
        {"html_em_branco_rtf_decide", {html_binario(bytes(" \t\r\n\f\0")), rtf(embrulhado)}, html("<p>Olá", "utf-8"),
         std::nullopt},
        {"tipo_errado", {prop(PR_RTF_COMPRESSED, PT_UNICODE, rtf::teste::rtf_mela("{\\rtf1 R}"))}, std::nullopt,
         std::nullopt},
        {"so_o_primeiro_conta", {rtf(hex("00")), rtf(rtf::teste::rtf_mela("{\\rtf1 R}"))}, std::nullopt, std::nullopt},
    });
}

// A wrong CRC or oversized length fields do not stop decoding, but an unknown magic or a header
// under 16 bytes yields nothing. Cutting at 27 leaves 11 bytes after the header: two control bytes
// and nine literals, "{\rtf1 He", hence "He". A raw size of 12 stops after "{\rtf1 Hello".
TEST(CorpoMensagem, RtfDanificadoNuncaQuebra) {
    const auto bom = rtf::teste::rtf_lzfu_literal("{\\rtf1 Hello World}");
    std::vector<std::byte> lixo = com_u32(bom, 0, 4096);
    // The filler is a fixed pattern, so a failure can be reproduced.
    for (size_t i = 16; i < 4100; ++i) lixo.push_back(static_cast<std::byte>((i * 131) ^ 0xA5));
    conferir({
        {"crc_errado", {rtf(com_u32(bom, 12, 0xDEADBEEF))}, std::nullopt, "Hello World"},
        {"curto", {rtf(hex("10 00 00 00 10 00 00 00 4c 5a"))}, std::nullopt, std::nullopt},
        {"cortado_no_meio", {rtf(std::vector(bom.begin(), bom.begin() + 27))}, std::nullopt, "He"},
        {"cbrawsize_enorme", {rtf(com_u32(bom, 4, UINT32_MAX))}, std::nullopt, "Hello World"},
        {"cbrawsize_corta", {rtf(com_u32(bom, 4, 12))}, std::nullopt, "Hello"},
        {"cbsize_enorme", {rtf(com_u32(bom, 0, UINT32_MAX))}, std::nullopt, "Hello World"},
        {"magia_desconhecida", {rtf(com_u32(bom, 8, 0))}, std::nullopt, std::nullopt},
    });
    // Garbage after a valid header: whatever it decodes to, it must come back.
    const CorpoMensagem corpo = corpo_da_mensagem(ListaPropriedades{rtf(lixo)});
    // Either outcome passes, no HTML or HTML labelled utf-8, the label that HTML unwrapped from
    // RTF carries.
    EXPECT_FALSE(corpo.html.has_value() && corpo.html->rotulo != "utf-8");
}

}  // namespace
}  // namespace correio::pst
