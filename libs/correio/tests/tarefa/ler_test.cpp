/*
 * Checks which property supplies the body text, the recipient line and the attachment name when
 * several are present, empty or of the wrong type. Messages are built in memory from raw property
 * bytes, so encodings and malformed values are under the test's control. Each expected string
 * shows which candidate won.
 */
#include "correio/tarefa/leitura.hpp"

#include <nucleo/idioma.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using correio::pst::Propriedade;
namespace pst = correio::pst;
namespace tarefa = correio::tarefa;

// Takes a string so that HTML can be written as literals. A plain literal ends at its first NUL,
// so bytes with embedded zeros need a string built with an explicit length.
Propriedade prop(uint16_t id, uint16_t tipo, const std::string& bytes) {
    Propriedade p;
    p.nome = pst::NomePropriedade::Id{id};
    p.tipo = tipo;
    for (char c : bytes) p.valor.push_back(static_cast<std::byte>(c));
    return p;
}

Propriedade texto(uint16_t id, const std::string& t) {
    Propriedade p = prop(id, pst::PT_UNICODE, "");
    p.valor = pst::texto_para_utf16(t);
    return p;
}

// Writes the number as four little-endian bytes: 1252 is 0x04E4 and becomes E4 04 00 00. The upper
// two bytes are fixed at zero, so cp must fit in 16 bits.
Propriedade codepage(uint32_t cp) {
    return prop(0x3FDE, pst::PT_LONG, std::string{static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8), 0, 0});
}

TEST(TextoDoCorpo, EscolhaEDecodificacao) {
    // Eight UTF-16 units in 16 bytes after the mark. The length is explicit because the zero bytes
    // would otherwise end the string after "<".
    const std::string html_utf16le = std::string("\xFF\xFE", 2) + std::string("<\0p\0>\0\xE9\0<\0/\0p\0>\0", 16);
    // The byte E9 is é in code page 1252 and C3 A9 in the UTF-8 result. FF never occurs in valid
    // UTF-8, so it alone is replaced and the letters around it stay.
    const struct {
        const char* nome;
        std::vector<Propriedade> props;
        std::string esperado;
    } casos[] = {
        {"plain text wins over HTML", {texto(0x1000, "corpo"), prop(0x1013, pst::PT_BINARY, "<p>html</p>")}, "corpo"},
        {"blank plain text gives way to HTML",
         {texto(0x1000, " \r\n\t"), prop(0x1013, pst::PT_BINARY, "<p>html</p>")}, "html"},
        {"only HTML", {prop(0x1013, pst::PT_BINARY, "<b>oi</b> <i>mundo</i>")}, "oi mundo"},
        {"a byte-order mark beats the label", {prop(0x1013, pst::PT_BINARY, html_utf16le), codepage(1252)}, "\xC3\xA9"},
        {"label from the code page", {prop(0x1013, pst::PT_BINARY, "<p>\xE9</p>"), codepage(1252)}, "\xC3\xA9"},
        {"invalid UTF-8 becomes U+FFFD", {prop(0x1013, pst::PT_BINARY, "<p>a\xFFz</p>"), codepage(65001)}, "a\xEF\xBF\xBDz"},
        {"no body at all", {texto(0x0037, "assunto")}, ""},
    };
    for (const auto& caso : casos) {
        // Newlines and spaces at the ends are trimmed so that the table does not depend on the
        // spacing the HTML conversion leaves around blocks.
        std::string obtido = tarefa::texto_do_corpo(caso.props);
        while (!obtido.empty() && (obtido.back() == '\n' || obtido.back() == ' ')) obtido.pop_back();
        while (!obtido.empty() && (obtido.front() == '\n' || obtido.front() == ' ')) obtido.erase(0, 1);
        EXPECT_EQ(obtido, caso.esperado) << caso.nome;
    }
}

TEST(DestinatariosEAnexos, NomesPelaOrdemDasRegras) {
    pst::MensagemPst mensagem;
    EXPECT_EQ(tarefa::destinatarios_pst(mensagem), "");
    // Five recipients give four pieces, one of them empty. An empty 0x3001 text does not fall back
    // to the address, so "vazio@x" is absent from the result.
    mensagem.destinatarios = {
        {texto(0x3001, "Ana"), texto(0x39FE, "ana@x")},
        {texto(0x39FE, "bia@x")},
        {prop(0x3001, pst::PT_BINARY, "x")},
        {texto(0x3001, ""), texto(0x39FE, "vazio@x")},
        {texto(0x3001, "Caio")},
    };
    EXPECT_EQ(tarefa::destinatarios_pst(mensagem), "Ana, bia@x, , Caio");

    // The attachment takes ownership of the embedded message, so a message passed in has to be
    // moved.
    const auto anexo = [](std::vector<Propriedade> props, std::unique_ptr<pst::MensagemPst> embutida = nullptr) {
        pst::AnexoPst a;
        a.propriedades = std::move(props);
        a.embutida = std::move(embutida);
        return a;
    };
    auto embutida = std::make_unique<pst::MensagemPst>();
    embutida->propriedades = {texto(0x0037, "Encaminhada")};
    // 0x3707 comes before 0x3001, and an attachment with no properties takes the subject of its
    // embedded message. The short name in 0x3704 is not used even when it is the only one: the
    // translated generic name is expected, fetched at run time so the case holds in whichever
    // language is current.
    const struct {
        pst::AnexoPst anexo;
        std::string nome;
    } casos[] = {
        {anexo({texto(0x3704, "CURTO.TXT"), texto(0x3001, "Exibido"), texto(0x3707, "longo nome.txt")}), "longo nome.txt"},
        {anexo({texto(0x3704, "CURTO.TXT"), texto(0x3001, "Exibido")}), "Exibido"},
        {anexo({}, std::move(embutida)), "Encaminhada"},
        {anexo({texto(0x3704, "CURTO.TXT")}), nucleo::traduzir("correio-anexo")},
    };
    for (const auto& caso : casos) EXPECT_EQ(tarefa::nome_do_anexo(caso.anexo), caso.nome);
}

}  // namespace
