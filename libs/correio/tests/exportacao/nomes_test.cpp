/*
 * Checks how message subjects and folder names become file names: unusable characters are
 * replaced, length is limited, names reserved by Windows are changed and duplicates get a number.
 * nome_pelo_assunto is tested as a plain text function, while nome_da_pasta also records its
 * results in a NomesUsados. Calls that share one such object therefore depend on their order, and
 * tests that need a clean start make a new one.
 */
#include "correio/exportacao/nomes.hpp"

#include <gtest/gtest.h>

#include "exportacao/fabrica.hpp"
#include "nucleo/idioma.hpp"

namespace correio::exportacao {
namespace {

std::string repetir(std::string_view s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

pst::PastaLida pasta(std::optional<std::string_view> nome, uint32_t nid = 0x8042) {
    pst::PastaLida p;
    // With nullopt the property is absent, which is a different input from an empty or blank name.
    if (nome) p.propriedades.push_back(teste::texto(PR_DISPLAY_NAME, *nome));
    p.nid = nid;
    return p;
}

TEST(NomePeloAssunto, Casos) {
    struct Caso {
        std::string assunto, nome;
    };
    // Unusable characters turn into spaces, runs of spaces shrink to one, and dots and spaces at
    // the end go, while leading dots stay. The limit is 60 characters, not bytes: sixty 3-byte
    // characters pass whole. Trimming also follows the cut: 58 x plus ". y" is cut to 60, and the
    // ". " left at the end is removed. Literals are split after some hex escapes because a
    // following letter such as a or b would be read as part of the escape.
    const Caso casos[] = {
        {"Re: [lista] a/b?", "Re [lista] a b"},
        {"a\tb\r\nc", "a b c"},
        {"a\xC2\xA0\xC2\xA0" "b", "a b"},
        {"", "sem assunto"},
        {"   ", "sem assunto"},
        {".....", "sem assunto"},
        {"?*?", "sem assunto"},
        {".", "sem assunto"},
        {"..", "sem assunto"},
        {"../../etc/passwd", ".. .. etc passwd"},
        {std::string("a\0b", 3), "a b"},
        {"\x01\x1F\x7F", "sem assunto"},
        {"Relat\xC3\xB3rio final...", "Relat\xC3\xB3rio final"},
        {std::string(70, 'x'), std::string(60, 'x')},
        {std::string(58, 'x') + ". y", std::string(58, 'x')},
        {repetir("\xE6\x97\xA5", 60), repetir("\xE6\x97\xA5", 60)},
        {repetir("\xE6\xBC\xA2", 300), repetir("\xE6\xBC\xA2", 60)},
        {"Re: Or\xC3\xA7" "amento", "Re Or\xC3\xA7" "amento"},
        // Direction marks would show "gpj.exe" reversed, as "exe.jpg".
        {"RTL override \xE2\x80\xAEgpj.exe", "RTL override gpj.exe"},
        {"\xD8\x9C" "a\xE2\x80\x8E" "b\xE2\x80\x8F" "c\xE2\x80\xAA" "d\xE2\x81\xA6" "e\xE2\x81\xA9", "a b c d e"},
        {"\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x81\xA7\xE2\x81\xA8", "sem assunto"},
    };
    for (const auto& c : casos) EXPECT_EQ(nome_pelo_assunto(c.assunto), c.nome) << c.assunto;
}

TEST(NomeDaPasta, NomesReservadosDoWindows) {
    // What counts is the part before the first dot, in any letter case, but the underscore goes at
    // the end of the whole name. Longer names such as LPT10 or CONSOLE are free.
    const std::pair<std::string, std::string> casos[] = {
        {"CON", "CON_"},       {"aux.txt", "aux.txt_"}, {"COM0", "COM0_"},       {"Nul", "Nul_"},
        {"Com1.old", "Com1.old_"}, {"LPT10", "LPT10"},  {"CONSOLE", "CONSOLE"}, {"COMA", "COMA"},
        {"lpt9", "lpt9_"},
    };
    for (const auto& [nome, esperado] : casos) {
        // A new object for each case keeps a number such as " (2)" from creeping into the result.
        NomesUsados usados;
        EXPECT_EQ(nome_da_pasta(pasta(nome), usados), esperado);
    }
}

TEST(NomeDaPasta, UnicosSemDistinguirMaiusculas) {
    NomesUsados usados;
    EXPECT_EQ(nome_da_pasta(pasta("Inbox"), usados), "Inbox");
    EXPECT_EQ(nome_da_pasta(pasta("INBOX"), usados), "INBOX (2)");
    // The name given out one line above was "INBOX (2)", so this literal "inbox (2)" clashes with
    // it and gets a number of its own.
    EXPECT_EQ(nome_da_pasta(pasta("inbox (2)"), usados), "inbox (2) (2)");
    EXPECT_EQ(nome_da_pasta(pasta("\xC3\x84RGER"), usados), "\xC3\x84RGER");
    // Case is ignored beyond ASCII too: Ä and ä clash, and so do capital sigma and the final form
    // ς in the Greek pair below.
    EXPECT_EQ(nome_da_pasta(pasta("\xC3\xA4rger"), usados), "\xC3\xA4rger (2)");
    EXPECT_EQ(nome_da_pasta(pasta("\xCE\x9F\xCE\xA3"), usados), "\xCE\x9F\xCE\xA3");       // ΟΣ
    EXPECT_EQ(nome_da_pasta(pasta("\xCE\xBF\xCF\x82"), usados), "\xCE\xBF\xCF\x82 (2)");  // ος
    EXPECT_EQ(minusculas_unicode("\xCE\x9F\xCE\xA3\xCE\x9F"), "\xCE\xBF\xCF\x83\xCE\xBF");  // ΟΣΟ: no final sigma
}

TEST(NomeDaPasta, SemNome) {
    NomesUsados usados;
    EXPECT_EQ(nome_da_pasta(pasta(std::nullopt), usados), "Pasta");
    // A blank name is treated like an absent one and shares its numbering. In contrast, "::"
    // further down is a real name with nothing usable in it, so it takes the subject's fallback.
    EXPECT_EQ(nome_da_pasta(pasta(" "), usados), "Pasta (2)");
    EXPECT_EQ(nome_da_pasta(pasta(std::nullopt, pst::NID_RAIZ), usados), "Itens recuperados");
    EXPECT_EQ(nome_da_pasta(pasta(std::nullopt, 0x80000042), usados), "Itens recuperados (2)");
    EXPECT_EQ(nome_da_pasta(pasta("::"), usados), "sem assunto");
    nucleo::definir_idioma_atual("ja");
    const auto japones = nome_da_pasta(pasta(std::nullopt), usados);
    // The language setting outlives the call, so it is put back before the comparison; otherwise
    // later tests that expect Portuguese names would get Japanese ones.
    nucleo::definir_idioma_atual("pt-BR");
    EXPECT_EQ(japones, nucleo::traduzir_em("ja", "correio-pasta-sem-nome"));
}

// An MBOX file's folder of subfolders is "name.sbd": a sibling named so must not take it.
TEST(NomeDaPasta, ReservaOCompanheiroSbd) {
    NomesUsados usados;
    EXPECT_EQ(nome_da_pasta(pasta("Caixa"), usados, ".sbd"), "Caixa");
    EXPECT_EQ(nome_da_pasta(pasta("Caixa.sbd"), usados, ".sbd"), "Caixa.sbd (2)");
    NomesUsados ao_contrario;
    EXPECT_EQ(nome_da_pasta(pasta("caixa.SBD"), ao_contrario, ".sbd"), "caixa.SBD");
    // The reservation works both ways: "Caixa" would need "Caixa.sbd" for its subfolders, and
    // "caixa.SBD" already holds that name when case is ignored.
    EXPECT_EQ(nome_da_pasta(pasta("Caixa"), ao_contrario, ".sbd"), "Caixa (2)");
}

TEST(NomeDaPasta, NuncaPassaDe255Bytes) {
    NomesUsados usados;
    const std::string longo = repetir("\xF0\x9F\x93\x81", 70);  // 📁, 4 bytes each
    // Twelve rounds take the number from one digit to two, so the suffix grows from " (2)" to "
    // (10)" and the limit must hold for both.
    for (int i = 0; i < 12; ++i) {
        const auto nome = nome_da_pasta(pasta(longo), usados, ".sbd");
        // The 4 is the length of ".sbd", which must still fit after the name.
        EXPECT_LE(nome.size() + 4, NOME_ARQUIVO_MAX) << i;
        EXPECT_EQ(nome.rfind("\xF0\x9F\x93\x81", 0), 0u);
        if (i > 0) {
            // When room is short the base name must give way, not the number, or two folders could
            // end up with the same name.
            EXPECT_TRUE(nome.ends_with(" (" + std::to_string(i + 1) + ")")) << nome;
        }
    }
}

}  // namespace
}  // namespace correio::exportacao
