/*
 * Checks the little-endian reader on 8 known bytes, its refusal of reads past the end, and the
 * append helpers that write the same byte order.
 */
#include "correio/bin/escritor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using correio::bin::Leitor;

std::array<std::byte, 8> amostra() {
    // The bytes count up, so an expected value shows which offsets were read. The last has its top
    // bit set, which would expose sign extension.
    return {std::byte{0x01}, std::byte{0x02}, std::byte{0x03}, std::byte{0x04},
            std::byte{0x05}, std::byte{0x06}, std::byte{0x07}, std::byte{0x88}};
}

TEST(Leitor, ReadsLittleEndianFieldsInsideTheBuffer) {
    auto bytes = amostra();
    Leitor leitor{std::span<const std::byte>(bytes)};
    EXPECT_EQ(leitor.u8(7), 0x88u);
    EXPECT_EQ(leitor.u16(0), 0x0201u);
    EXPECT_EQ(leitor.u32(4), 0x88070605u);
    EXPECT_EQ(leitor.u64(0), 0x8807060504030201ull);
    EXPECT_EQ(leitor.campo(4, 4), 0x88070605u);
    EXPECT_EQ(leitor.campo(6, 2), 0x8807u);
    // Bytes 6 to 9 would run past the end. The next case fits in the buffer and is refused for its
    // width of 3.
    EXPECT_FALSE(leitor.campo(6, 4));
    EXPECT_FALSE(leitor.campo(0, 3));
}

TEST(Leitor, RefusesAnythingThatRunsPastTheEnd) {
    auto bytes = amostra();
    Leitor leitor{std::span<const std::byte>(bytes)};
    constexpr uint64_t enorme = std::numeric_limits<uint64_t>::max();
    EXPECT_FALSE(leitor.u16(7));
    EXPECT_FALSE(leitor.u32(5));
    EXPECT_FALSE(leitor.u64(1));
    EXPECT_FALSE(leitor.u8(8));
    EXPECT_FALSE(leitor.u32(enorme - 1));  // offset + length would wrap around
    // 4 plus the largest value wraps to 3, which a check on the plain sum would accept.
    EXPECT_FALSE(leitor.fatia(4, enorme));
    EXPECT_FALSE(leitor.fatia(enorme, 1));
    // An empty slice exactly at the end is inside the buffer. The assertion stops the test before
    // the next line dereferences a missing result.
    ASSERT_TRUE(leitor.fatia(8, 0));
    EXPECT_TRUE(leitor.fatia(8, 0)->empty());
    EXPECT_EQ(leitor.fatia(2, 3)->size(), 3u);
    EXPECT_TRUE(leitor.resto(9).empty());
}

TEST(Leitor, AppendsLittleEndianForWriters) {
    std::vector<std::byte> saida;
    correio::bin::acrescentar<uint32_t>(saida, 0x11223344u);
    correio::bin::acrescentar<uint16_t>(saida, 0xABCDu);
    ASSERT_EQ(saida.size(), 6u);
    Leitor leitor{std::span<const std::byte>(saida)};
    EXPECT_EQ(leitor.u32(0), 0x11223344u);
    EXPECT_EQ(leitor.u16(4), 0xABCDu);
}

}  // namespace
