/*
 * Checks how single blocks are found, verified, decoded and inflated by `ler_bloco` and its
 * borrowing counterpart `ver_bloco`. Two kinds of failure are kept apart: no result when there are
 * no bytes to give, and a result with `integro` false when the bytes are there but a check failed.
 * The images come from the generator, and a test that needs damage edits them after `gerar` and
 * before loading. The permutation cipher and the on-disk size are also tested on their own, since
 * the trailer positions used here are worked out from that size.
 */
#include "correio/pst/ndb/bloco.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include "auxiliar.hpp"
#include "comum/gerador_pst.hpp"

namespace correio::pst {
namespace {

using teste::bytes_de;
using teste::GeradorPst;
using teste::Vetor;


// A short repeating pattern, so that deflate shrinks it well; a compressed block is known by a
// stored size unlike its inflated one.
Vetor repetido(size_t n) {
    Vetor v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<std::byte>("quorix "[i % 7]);
    return v;
}

// The permutation of every byte value, at every length around the 64-byte
// steps of the vector path and off any alignment: each byte is the table's,
// the bytes around the span stay, and decoding gives the bytes back.
TEST(Bloco, PermutationMapsEachByteByTheTableAtAnyLengthAndOffset) {
    // Encoding the values 0 to 255 in order yields the whole table, with the code of i at position
    // i. The eight fixed values then tie it to the published one, as the later checks only compare
    // the function with itself.
    Vetor todos(256);
    for (size_t i = 0; i < 256; ++i) todos[i] = static_cast<std::byte>(i);
    Vetor tabela = todos;
    codificar_permutacao(tabela);
    // The published mpbbCrypt starts 65, 54, 19, 98, 168, 33, 110, 187.
    const uint8_t inicio[] = {65, 54, 19, 98, 168, 33, 110, 187};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(tabela[i], std::byte{inicio[i]});
    for (size_t deslocamento : {size_t{0}, size_t{1}, size_t{7}}) {
        // Up to 200 covers three full steps of 64 and a tail of 8, as well as lengths too short
        // for a single step.
        for (size_t n = 0; n <= 200; ++n) {
            SCOPED_TRACE(std::to_string(deslocamento) + " + " + std::to_string(n));
            // The bytes before the span and the three after it are guards; a vector step that
            // writes too far would change them.
            Vetor dados(deslocamento + n + 3, std::byte{0xEE});
            // 37 is odd, so no value repeats within 200 bytes. For n = 200 the bytes start 200,
            // 237, 18.
            for (size_t i = 0; i < n; ++i) dados[deslocamento + i] = static_cast<std::byte>((i * 37 + n) & 0xFF);
            const Vetor original = dados;
            const auto vista = std::span(dados).subspan(deslocamento, n);
            codificar_permutacao(vista);
            for (size_t i = 0; i < n; ++i) {
                ASSERT_EQ(dados[deslocamento + i], tabela[static_cast<uint8_t>(original[deslocamento + i])]);
            }
            EXPECT_TRUE(std::equal(dados.begin(), dados.begin() + static_cast<long>(deslocamento), original.begin()));
            EXPECT_TRUE(std::equal(dados.end() - 3, dados.end(), original.end() - 3));
            decodificar_permutacao(vista);
            // Compares the whole buffer, so the guards are checked after decoding too.
            EXPECT_EQ(dados, original);
        }
    }
}

TEST(Bloco, SizeOnDiskRoundsDataAndTrailerUp) {
    struct Caso {
        FormatoPst formato;
        uint16_t cb;
        uint64_t tamanho;
    };
    // The pairs sit on both sides of a rounding edge. ANSI adds a 12-byte trailer: 52 + 12 = 64
    // fits one unit, 53 needs 128. Unicode adds 16, so the edge is at 48. The 4 KiB format adds 24
    // and rounds to 512: 488 + 24 = 512, while 489 needs 1024. An empty block still takes a unit
    // for its trailer.
    const Caso casos[] = {
        {FormatoPst::Ansi, 52, 64},          {FormatoPst::Ansi, 53, 128},
        {FormatoPst::Unicode, 48, 64},       {FormatoPst::Unicode, 49, 128},
        {FormatoPst::Unicode, 0, 64},        {FormatoPst::Unicode4k, 488, 512},
        {FormatoPst::Unicode4k, 489, 1024},  {FormatoPst::Unicode, 65000, 65024},
    };
    for (const auto& c : casos) EXPECT_EQ(tamanho_bloco(c.formato, c.cb), c.tamanho) << c.cb;
}

TEST(Bloco, DecodesDataBlocksByCryptMethodButNeverInternalOnes) {
    const Vetor texto = bytes_de("a block of plain data, long enough to cross a key step");
    for (uint8_t cripto : {CRIPTO_NENHUMA, CRIPTO_PERMUTACAO, CRIPTO_CICLICA}) {
        for (FormatoPst formato : {FormatoPst::Ansi, FormatoPst::Unicode, FormatoPst::Unicode4k}) {
            SCOPED_TRACE(testing::Message() << "cripto " << int(cripto) << " formato " << int(formato));
            GeradorPst gerador(formato, cripto);
            const uint64_t dados = gerador.bloco(texto);
            // Internal blocks are stored as they are under each method, so running the cipher over
            // one would garble it.
            const uint64_t interno = gerador.bloco_interno(texto);
            auto g = gerador.gerar();
            Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
            auto lido = ler_bloco(ndb, dados);
            ASSERT_TRUE(lido);
            EXPECT_TRUE(lido->integro);
            EXPECT_EQ(lido->dados, texto);
            auto cru = ler_bloco(ndb, interno);
            ASSERT_TRUE(cru);
            EXPECT_EQ(cru->dados, texto);
            // Bit 0 finds the same block; under the cyclic cipher it also keys the decoding.
            auto impar = ler_bloco(ndb, dados | 1);
            // The CRC is taken over the stored bytes, so the block is intact even where the odd
            // BID, used as the cyclic key, decodes it to other text. The permutation has no key
            // and gives the same text.
            ASSERT_TRUE(impar);
            EXPECT_TRUE(impar->integro);
            EXPECT_EQ(impar->dados == texto, cripto != CRIPTO_CICLICA);
        }
    }
}

// `ver_bloco` judges every block as `ler_bloco` does, and lends the file's own
// bytes exactly where nothing has to be decoded.
TEST(Bloco, SeenBlocksBorrowTheFileOnlyWhenNothingIsDecoded) {
    const Vetor texto = bytes_de("a block of plain data, long enough to cross a key step");
    for (uint8_t cripto : {CRIPTO_NENHUMA, CRIPTO_PERMUTACAO, CRIPTO_CICLICA}) {
        SCOPED_TRACE(testing::Message() << "cripto " << int(cripto));
        GeradorPst gerador(FormatoPst::Unicode4k, cripto);
        const uint64_t dados = gerador.bloco(texto);
        const uint64_t interno = gerador.bloco_interno(texto);
        // The -1 leaves the true inflated size in the trailer, and false asks for a zlib stream
        // rather than raw deflate.
        const uint64_t comprimido = gerador.bloco_comprimido(repetido(1000), -1, false);
        auto g = gerador.gerar();
        g.bytes[g.ib_por_bid.at(interno)] ^= std::byte{1};  // a failed CRC, still lent
        Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
        // An empty view never counts as borrowed, since its address says nothing.
        auto no_arquivo = [&](Bytes b) {
            return !b.empty() && b.data() >= ndb.dados.data() && b.data() < ndb.dados.data() + ndb.dados.size();
        };
        struct Caso {
            uint64_t bid;
            bool emprestado;
        };
        // The compressed block is never lent, not even without a cipher, because its inflated
        // bytes exist nowhere in the file.
        const Caso casos[] = {{dados, cripto == CRIPTO_NENHUMA}, {interno, true}, {comprimido, false}};
        for (const auto& c : casos) {
            auto visto = ver_bloco(ndb, c.bid);
            auto lido = ler_bloco(ndb, c.bid);
            ASSERT_TRUE(visto && lido) << c.bid;
            // `lido` serves as the reference: both readers must agree on the bytes and on
            // `integro`, whichever way the bytes are held.
            EXPECT_EQ(no_arquivo(visto->dados), c.emprestado) << c.bid;
            EXPECT_EQ(visto->integro, lido->integro) << c.bid;
            EXPECT_TRUE(std::ranges::equal(visto->dados, lido->dados)) << c.bid;
            // Moving keeps the view on the same bytes.
            const BlocoVisto movido = std::move(*visto);
            EXPECT_TRUE(std::ranges::equal(movido.dados, lido->dados)) << c.bid;
        }
        // A failed CRC still gives a block, while an unknown BID gives none.
        EXPECT_FALSE(ver_bloco(ndb, interno)->integro);
        EXPECT_FALSE(ver_bloco(ndb, 0x7777774));
    }
}

TEST(Bloco, FailedChecksKeepTheBytesButMarkThemNotIntact) {
    const Vetor texto = bytes_de("payload");
    GeradorPst gerador(FormatoPst::Unicode, CRIPTO_PERMUTACAO);
    const uint64_t bid = gerador.bloco(texto);
    const auto base = gerador.gerar();
    const uint64_t ib = base.ib_por_bid.at(bid);
    // The trailer ends the rounded block: 7 + 16 = 23 rounds up to 64, so it starts 48 bytes in.
    // Within it cb is at 0, the signature at 2, the CRC at 4 and the BID at 8.
    const uint64_t trailer = ib + tamanho_bloco(FormatoPst::Unicode, 7) - 16;
    struct Caso {
        const char* nome;
        uint64_t pos;
        uint8_t xor_byte;
        bool integro;
        bool assinar = false;  // flip the same bit of the signature, keeping it right for the new bid
    };
    // Bit 0 of the BID is ignored when the trailer is compared, so flipping it leaves the block
    // intact; bit 2 makes it another block's BID.
    const Caso casos[] = {
        {"intact", 0, 0, true},
        {"data byte", ib + 3, 0x40, false},
        {"trailer CRC", trailer + 4, 0x01, false},
        {"trailer bid bit 0", trailer + 8, 0x01, true, true},
        {"trailer bid bit 2", trailer + 8, 0x04, false, true},
        {"trailer signature", trailer + 2, 0x10, false},
        {"trailer cb", trailer, 0x01, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh copy per case, so that damage does not add up.
        auto bytes = base.bytes;
        bytes[c.pos] ^= std::byte{c.xor_byte};
        // The signature is folded by XOR from the block's offset and BID, so flipping the same low
        // bit in both keeps them in step. The BID comparison is then the only check that can fail.
        if (c.assinar) bytes[trailer + 2] ^= std::byte{c.xor_byte};
        Ndb ndb = teste::carregar_pelo_cabecalho(bytes);
        auto lido = ler_bloco(ndb, bid);
        ASSERT_TRUE(lido);
        EXPECT_EQ(lido->integro, c.integro);
        // The length holds even where the trailer's cb was changed from 7 to 6, so it comes from
        // the block's map entry and not from the trailer.
        EXPECT_EQ(lido->dados.size(), texto.size());
        // Only the flipped data byte changes the content; damage in the trailer leaves the text
        // whole.
        if (c.pos != ib + 3) {
            EXPECT_EQ(lido->dados, texto);
        }
    }
}

TEST(Bloco, EmptyBlockIsIntactAndMissingOrOutsideBlocksGiveNothing) {
    GeradorPst gerador;
    const uint64_t vazio = gerador.bloco({});
    const uint64_t ultimo = gerador.bloco(repetido(300));
    auto g = gerador.gerar();
    Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
    auto lido = ler_bloco(ndb, vazio);
    ASSERT_TRUE(lido);
    EXPECT_TRUE(lido->dados.empty());
    EXPECT_TRUE(lido->integro);
    EXPECT_FALSE(ler_bloco(ndb, 0x7777774));

    // The map entry points past the end of a file cut short inside the block.
    Ndb cortado = ndb;
    // Leaves 100 of the block's 300 data bytes in view, while the map entry still names the full
    // block.
    cortado.dados = cortado.dados.first(g.ib_por_bid.at(ultimo) + 100);
    EXPECT_FALSE(ler_bloco(cortado, ultimo));
    *cortado.blocos.procurar(ultimo) = EntradaBloco{~uint64_t{0} - 10, 300};
    // The offset is 2^64 - 11, and adding 300 wraps round to 289, which lies inside the file. A
    // bounds check that simply added the two would let it through.
    EXPECT_FALSE(ler_bloco(cortado, ultimo));
}

TEST(Bloco, CompressedBlocksOf4kFilesInflate) {
    const Vetor mil = repetido(1000);
    Vetor novecentos = repetido(999);
    // A zlib stream that inflates to far more than its stated size.
    Vetor enorme(1 << 20, std::byte{'z'});
    // `declarado` is the inflated size written to the trailer, -1 for the true one. `cru` drops
    // the zlib wrapper, and `tamanho` is how many bytes must come out.
    struct Caso {
        const char* nome;
        const Vetor* dados;
        int declarado;
        bool cru;
        bool integro;
        size_t tamanho;
    };
    // A stream that falls short keeps what it gave, 999 bytes. One that runs on is stopped at the
    // stated 2000 and not inflated to its full 1 MiB; neither is intact.
    const Caso casos[] = {
        {"zlib stream", &mil, -1, false, true, 1000},
        {"raw deflate on the second try", &mil, -1, true, true, 1000},
        {"zlib of 999 stated 1000 keeps its bytes", &novecentos, 1000, false, false, 999},
        {"stream longer than stated is cut at it", &enorme, 2000, false, false, 2000},
    };
    // Unencoded blocks are inflated straight from the file, encoded ones after decoding.
    for (const uint8_t cripto : {CRIPTO_NENHUMA, CRIPTO_PERMUTACAO}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << c.nome << ", crypt " << int{cripto});
            GeradorPst gerador(FormatoPst::Unicode4k, cripto);
            const uint64_t bid = gerador.bloco_comprimido(*c.dados, c.declarado, c.cru);
            auto g = gerador.gerar();
            Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
            auto lido = ler_bloco(ndb, bid);
            ASSERT_TRUE(lido);
            EXPECT_EQ(lido->integro, c.integro);
            ASSERT_EQ(lido->dados.size(), c.tamanho);
            // Compares only as many bytes as came out, so the cut stream is held against the first
            // 2000 of its source.
            EXPECT_TRUE(std::equal(lido->dados.begin(), lido->dados.end(), c.dados->begin()));
        }
    }
}

TEST(Bloco, CompressedBlockThatInflatesToNothingIsLostAndStoredOnesStayAsTheyAre) {
    GeradorPst gerador(FormatoPst::Unicode4k);
    const uint64_t lixo = gerador.bloco(repetido(300));
    const uint64_t guardado = gerador.bloco(repetido(1000));
    auto g = gerador.gerar();
    // Overwrites the inflated size, a 2-byte field 18 bytes into the 24-byte trailer. For cb 300
    // the block takes 512 bytes, so the trailer starts at 488 and the field lies at 506.
    auto declarar = [&](uint64_t bid, uint16_t cb, uint16_t inflado) {
        const uint64_t t = g.ib_por_bid.at(bid) + tamanho_bloco(FormatoPst::Unicode4k, cb) - 24;
        GeradorPst::escrever<uint16_t>(g.bytes, t + 18, inflado);
    };
    declarar(lixo, 300, 1000);      // not a stream at all
    declarar(guardado, 1000, 1000);  // cb equal to the inflated size: stored
    Ndb ndb = teste::carregar_pelo_cabecalho(g.bytes);
    // With no stream to inflate there are no bytes worth keeping, so the result is empty rather
    // than marked as not intact.
    EXPECT_FALSE(ler_bloco(ndb, lixo));
    // Equal sizes mean the data was stored without compression, so it must come back untouched and
    // not go through inflate.
    auto lido = ler_bloco(ndb, guardado);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->dados, repetido(1000));
}

}  // namespace
}  // namespace correio::pst
