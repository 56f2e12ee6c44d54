/*
 * Checks `ler_cabecalho` on real corpus files and on generated headers with single fields changed
 * or the end cut off, and the CRC it relies on. The result has two stages: nothing at all when the
 * bytes are not a known header, and a header with `valido` false when it is recognised but a check
 * fails. Generated headers are edited after `gerar`, and their CRCs are redone when the changed
 * field itself is under test. The corpus test needs its files on disk.
 */
#include "correio/pst/ndb/cabecalho.hpp"

#include <gtest/gtest.h>

#include "auxiliar.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/layout.hpp"
#include "comum/gerador_pst.hpp"

namespace correio::pst {
namespace {

using teste::GeradorPst;

// What one corpus file must give. `valido` is apart from the other fields because a header that
// fails its checks still has them filled in.
struct CasoCorpus {
    const char* arquivo;
    uint16_t wVer;
    FormatoPst formato;
    uint8_t cripto;
    bool ost;
    bool valido;
};

TEST(Cabecalho, ReadsEveryVariantOfTheCorpus) {
    const CasoCorpus casos[] = {
        {"pstsdk__sample1.pst", 23, FormatoPst::Unicode, 1, false, true},
        {"pstsdk__sample2.pst", 14, FormatoPst::Ansi, 1, false, true},
        {"pst2john__2003_high-encryption_quickquick.pst", 23, FormatoPst::Unicode, 2, false, true},
        {"pstextractor__pstextractortestpdf@outlook.com.ost", 36, FormatoPst::Unicode4k, 0, true, true},
        {"aspose-net__SampleOstFile.ost", 23, FormatoPst::Unicode, 1, true, true},
        {"aspose-net__AddingBulkMessagesWithImprovedPerformance.pst", 23, FormatoPst::Unicode, 1, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        auto bytes = teste::ler_arquivo(teste::corpus_pst(c.arquivo));
        auto cab = ler_cabecalho(bytes);
        ASSERT_TRUE(cab);
        EXPECT_EQ(cab->wVer, c.wVer);
        EXPECT_EQ(cab->formato, c.formato);
        EXPECT_EQ(cab->cripto, c.cripto);
        EXPECT_EQ(cab->ost, c.ost);
        EXPECT_EQ(cab->valido, c.valido);
        // The stated end of file matches the real size in each of these files, even in the one
        // whose header is not valid.
        EXPECT_EQ(cab->ibFileEof, bytes.size());

        // The fields only the writer and the audit use, where the layout says
        // they lie: page BIDs are handed out below bidNextP, and the last
        // AMap starts an allocation interval inside the file.
        const auto& campos = layout::cabecalho(c.formato);
        // Reads the raw bytes at the layout's offsets, without `ler_cabecalho`, so the layout
        // table is checked against real files. `largura` follows the format, as ANSI fields are
        // narrower than Unicode ones.
        const bin::Leitor l(bytes);
        EXPECT_GT(*l.campo(campos.bidNextP, campos.largura), std::max(cab->BREFNBT.bid, cab->BREFBBT.bid));
        EXPECT_GT(*l.campo(campos.bidNextB, campos.largura), 0u);
        const uint64_t ultimo_amap = *l.campo(campos.ibAMapLast, campos.largura);
        EXPECT_LT(ultimo_amap, bytes.size());
        if (c.formato != FormatoPst::Unicode4k) {
            // AMaps start at 0x4400 and repeat every 0x3E000 bytes, so the second lies at 0x42400
            // and leaves no remainder. The 4 KiB format is left out because its spacing differs.
            EXPECT_EQ((ultimo_amap - 0x4400) % 0x3E000, 0u);
        }
        EXPECT_EQ(*l.u8(campos.bCryptMethod), c.cripto);
    }
}

// One header field changed on a good generated header, CRCs redone or not.
struct CasoCampo {
    const char* nome;
    uint64_t pos;
    uint16_t valor;
    int largura;  // 1 or 2 bytes
    // With the CRCs redone only the meaning of the new value decides; without that, the stale CRC
    // is what makes the header invalid.
    bool refazer_crc;
    // When false, `ler_cabecalho` gives nothing and the expectations after it are not looked at.
    bool reconhecido;
    FormatoPst formato;
    uint8_t cripto;
    bool ost;
    bool valido;
};

TEST(Cabecalho, VersionClientMagicCryptAndCrcsDecideTheResult) {
    // An unknown version stops recognition, while a wrong client magic or CRC only clears
    // `valido`. The OST case shows that the client is still reported under a bad CRC, and crypt 7
    // shows an unknown method being read as 1 without making the header invalid.
    const CasoCampo casos[] = {
        {"wVer 37 is Unicode", 10, 37, 2, true, true, FormatoPst::Unicode, 0, false, true},
        {"wVer 36 is 4 KiB", 10, 36, 2, true, true, FormatoPst::Unicode4k, 0, false, true},
        {"wVer 20 unknown", 10, 20, 2, true, false, FormatoPst::Unicode, 0, false, false},
        {"wVer 16 unknown", 10, 16, 2, true, false, FormatoPst::Unicode, 0, false, false},
        {"client AB", 8, 0x4241, 2, true, true, FormatoPst::Unicode, 0, false, false},
        {"client SO, bad CRC", 8, CLIENTE_OST, 2, false, true, FormatoPst::Unicode, 0, true, false},
        {"crypt 2 stays", 513, 2, 1, true, true, FormatoPst::Unicode, 2, false, true},
        {"crypt 7 becomes 1", 513, 7, 1, true, true, FormatoPst::Unicode, 1, false, true},
        {"full CRC only wrong", 524, 0x1234, 2, false, true, FormatoPst::Unicode, 0, false, false},
        {"partial CRC wrong", 4, 0x1234, 2, false, true, FormatoPst::Unicode, 0, false, false},
    };
    GeradorPst gerador;
    gerador.no_com_dados(0x21, teste::bytes_de("x"));
    const auto base = gerador.gerar().bytes;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto bytes = base;
        // The crypt method is a single byte, so a 2-byte write would also change its neighbour.
        if (c.largura == 1) GeradorPst::escrever<uint8_t>(bytes, c.pos, static_cast<uint8_t>(c.valor));
        else GeradorPst::escrever<uint16_t>(bytes, c.pos, c.valor);
        // The CRCs are redone by the Unicode layout even when the new version says 4 KiB; that
        // case is expected to be valid, so both share it.
        if (c.refazer_crc) GeradorPst::refazer_crc_cabecalho(bytes, FormatoPst::Unicode);
        auto cab = ler_cabecalho(bytes);
        ASSERT_EQ(cab.has_value(), c.reconhecido);
        if (!cab) continue;
        EXPECT_EQ(cab->formato, c.formato);
        EXPECT_EQ(cab->cripto, c.cripto);
        EXPECT_EQ(cab->ost, c.ost);
        EXPECT_EQ(cab->valido, c.valido);
    }
}

TEST(Cabecalho, AnsiHeaderHasNoFullCrcAndWidensItsFields) {
    GeradorPst gerador(FormatoPst::Ansi, CRIPTO_PERMUTACAO);
    gerador.no_com_dados(0x21, teste::bytes_de("x"));
    auto g = gerador.gerar();
    GeradorPst::escrever<uint32_t>(g.bytes, 524, 0xDEADBEEF);  // would break a Unicode header
    auto cab = ler_cabecalho(g.bytes);
    ASSERT_TRUE(cab);
    EXPECT_TRUE(cab->valido);
    EXPECT_EQ(cab->formato, FormatoPst::Ansi);
    // The generator's own record of where it put the two roots is the reference, so a field read
    // at the wrong offset or width would not match.
    EXPECT_EQ(cab->BREFNBT.ib, g.raiz_nbt);
    EXPECT_EQ(cab->BREFBBT.ib, g.raiz_bbt);
    EXPECT_EQ(cab->ibFileEof, g.bytes.size());
}

TEST(Cabecalho, ShortOrForeignBytesGiveNothingWithoutReadingPastTheEnd) {
    GeradorPst gerador;
    gerador.no_com_dados(0x21, teste::bytes_de("x"));
    auto bytes = gerador.gerar().bytes;
    // Copies into a vector of exactly that length, so a read past the end leaves the allocation
    // instead of landing in the rest of the header.
    auto cortado = [&](size_t tamanho) {
        return std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(tamanho));
    };
    // The lengths stop before the magic, inside it, right after it, after the version at offset
    // 10, and well short of the crypt method at 513.
    for (size_t tamanho : {0, 3, 4, 12, 200}) EXPECT_FALSE(ler_cabecalho(cortado(tamanho))) << tamanho;
    // Every field but the full CRC is there: a header, but not a valid one.
    auto quase = ler_cabecalho(cortado(520));
    // 520 bytes reach past the crypt method but stop before the full CRC at 524, so that check
    // cannot pass.
    ASSERT_TRUE(quase);
    EXPECT_FALSE(quase->valido);
    // 600 bytes are enough for a whole header, so the refusal comes from the content and not from
    // the length.
    auto texto = teste::bytes_de(std::string(600, 'a'));
    EXPECT_FALSE(ler_cabecalho(texto));
}

TEST(Crc, IsTheUninvertedCrc32AndContinuesAcrossRanges) {
    auto dados = teste::bytes_de("123456789");
    // The usual CRC-32 starts from all ones and inverts its result; this one starts from 0 and
    // does neither, which is why empty input gives 0.
    EXPECT_EQ(crc_pst(dados), 0x2DFD2D88u);
    EXPECT_EQ(crc_pst({}), 0u);
    auto vista = std::span<const std::byte>(dados);
    // With no final inversion the result is also the running state, so the CRC of the first 4
    // bytes can be carried straight into the other 5.
    EXPECT_EQ(crc_pst_continuar(crc_pst(vista.first(4)), vista.subspan(4)), 0x2DFD2D88u);
}

}  // namespace
}  // namespace correio::pst
