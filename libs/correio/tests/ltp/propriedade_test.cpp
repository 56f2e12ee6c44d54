// Property values as text, and the property list operations.
#include <gtest/gtest.h>

#include "correio/pst/ltp/entry_id.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst {
namespace {

std::vector<std::byte> bytes(std::initializer_list<int> v) {
    std::vector<std::byte> r;
    for (int b : v) r.push_back(static_cast<std::byte>(b));
    return r;
}

// The value comes first because the braces fill Propriedade in order: valor, nome, tipo.
Propriedade prop(uint16_t id, uint16_t tipo, std::vector<std::byte> valor) {
    return {std::move(valor), NomeId{id}, tipo};
}

TEST(Propriedade, Texto) {
    struct Caso {
        const char* nome;
        uint16_t tipo;
        std::vector<std::byte> valor;
        std::optional<std::string> texto;
    };
    // PT_STRING8 stops at the first NUL, while PT_UNICODE drops only a final zero unit and an odd
    // last byte, so a zero in the middle stays. The surrogate pair is read low byte first: 0xD83D
    // and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate with no partner
    // becomes U+FFFD and the A after it survives.
    const Caso casos[] = {
        {"string8 cortado no NUL", PT_STRING8, bytes({'a', 'b', 'c', 0, 'x'}), "abc"},
        {"string8 windows-1252", PT_STRING8, bytes({0x80, 0x9F}), "\u20AC\u0178"},
        {"string8 bytes sem letra viram C1", PT_STRING8, bytes({0x81}), "\u0081"},
        {"unicode com zero final e byte impar", PT_UNICODE, bytes({'H', 0, 'i', 0, 0, 0, 'z'}), "Hi"},
        {"alta solitaria", PT_UNICODE, bytes({0x00, 0xD8, 'A', 0}), "\uFFFDA"},
        {"par de substitutos", PT_UNICODE, bytes({0x3D, 0xD8, 0x00, 0xDE}), "\U0001F600"},
        {"zero no meio fica", PT_UNICODE, bytes({'a', 0, 0, 0, 'b', 0}), std::string("a\0b", 3)},
        {"unicode vazio", PT_UNICODE, {}, ""},
        {"binario", PT_BINARY, bytes({'a'}), std::nullopt},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(propriedade_para_texto(prop(0x37, c.tipo, c.valor)), c.texto) << c.nome;
    }
}

TEST(Propriedade, Utf16IdaEVolta) {
    for (const std::string texto : {"", "Olá", "日本語", "\U0001F600 x"}) {
        EXPECT_EQ(utf16_para_texto(texto_para_utf16(texto)), texto);
    }
    // Each unit is written low byte first and no terminating zero is added, so two characters give
    // exactly four bytes.
    EXPECT_EQ(texto_para_utf16("A\u00E9"), bytes({'A', 0, 0xE9, 0}));
}

TEST(Propriedade, Assunto) {
    struct Caso {
        std::vector<Propriedade> lista;
        std::optional<std::string> assunto;
    };
    // A leading \x01 is dropped together with the one character after it, and alone it leaves an
    // empty subject. The é row shows that the skip counts characters, since é takes two bytes in
    // UTF-8. The first 0x37 property decides: when it is binary, the Unicode one behind it is not
    // tried.
    const Caso casos[] = {
        {{prop(0x37, PT_UNICODE, texto_para_utf16("\x01\x05Re:x"))}, "Re:x"},
        {{prop(0x37, PT_UNICODE, texto_para_utf16("\x01"))}, ""},
        {{prop(0x37, PT_UNICODE, texto_para_utf16("\x01\u00E9Olá"))}, "Olá"},
        {{prop(0x37, PT_BINARY, bytes({'a'})), prop(0x37, PT_UNICODE, texto_para_utf16("b"))}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(assunto_da_mensagem(c.lista), c.assunto);
}

TEST(Propriedade, DefinirSubstituiOPrimeiroDoMesmoNome) {
    Guid g1{}, g2{};
    g2[0] = std::byte{1};
    std::vector<Propriedade> lista = {prop(0x3001, PT_BINARY, bytes({1})), prop(0x3001, PT_BINARY, bytes({2})),
                                      {bytes({3}), NomeTexto{g1, "x"}, PT_LONG}};
    // The name alone picks the entry, so the type may change from binary to Unicode. Only the
    // first 0x3001 is replaced; the second keeps its value 2.
    definir_propriedade(lista, prop(0x3001, PT_UNICODE, bytes({9})));
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].tipo, PT_UNICODE);
    EXPECT_EQ(lista[1].valor, bytes({2}));
    definir_propriedade(lista, {bytes({4}), NomeTexto{g2, "x"}, PT_LONG});  // other GUID: appended
    EXPECT_EQ(lista.size(), 4u);
    // Both names have the text "x" and differ only in the GUID's first byte, so the hash has to
    // take in the GUID too.
    EXPECT_NE(std::hash<NomePropriedade>{}(lista[2].nome), std::hash<NomePropriedade>{}(lista[3].nome));
}

TEST(Propriedade, ValorInteiroPorTipo) {
    // PT_SHORT is signed, so 0xFFFF reads as -1, while the single PT_BOOLEAN byte 0xFF reads as
    // 255. A PT_LONG of two bytes gives no value.
    EXPECT_EQ(valor_inteiro(prop(1, PT_SHORT, bytes({0xFF, 0xFF}))), -1);
    EXPECT_EQ(valor_inteiro(prop(1, PT_LONG, bytes({5, 0, 0, 0}))), 5);
    EXPECT_EQ(valor_inteiro(prop(1, PT_BOOLEAN, bytes({0xFF}))), 255);
    EXPECT_EQ(valor_inteiro(prop(1, PT_LONG, bytes({5, 0}))), std::nullopt);
    EXPECT_EQ(valor_inteiro(prop(1, PT_BINARY, bytes({5, 0, 0, 0}))), std::nullopt);
}

// rgbFlags, the UID at 4 and the NID at 20; a longer value is read by its
// first 24 bytes, a shorter one is no EntryID.
TEST(EntryId, LeEGravaOsMesmos24Bytes) {
    Guid uid{};
    // Sixteen different bytes, 0xA0 to 0xAF, make a shifted or reordered UID fail the comparison.
    for (size_t i = 0; i < uid.size(); ++i) uid[i] = static_cast<std::byte>(0xA0 + i);
    const EntryId id{0, uid, 0x8022};
    auto valor = id.bytes();
    ASSERT_EQ(valor.size(), EntryId::TAMANHO);
    EXPECT_EQ(std::vector(valor.begin(), valor.begin() + 4), bytes({0, 0, 0, 0}));
    EXPECT_TRUE(std::equal(uid.begin(), uid.end(), valor.begin() + 4));
    // The NID is stored low byte first, so 0x8022 becomes 22 80 00 00 and fills bytes 20 to 23.
    EXPECT_EQ(std::vector(valor.begin() + 20, valor.end()), bytes({0x22, 0x80, 0, 0}));
    EXPECT_EQ(EntryId::ler(valor), id);
    valor.push_back(std::byte{7});
    EXPECT_EQ(EntryId::ler(valor), id);
    EXPECT_EQ(EntryId::ler(std::span(valor).first(23)), std::nullopt);
}

}  // namespace
}  // namespace correio::pst
