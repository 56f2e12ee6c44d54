/*
 * Checks a reader that moves along a buffer: each read starts where the last one stopped, and a
 * failed one gives zero or an empty slice and clears ok().
 */
#include "correio/bin/cursor.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>

namespace {

using correio::bin::Bytes;
using correio::bin::Cursor;

constexpr std::array<std::byte, 8> AMOSTRA{std::byte{0x01}, std::byte{0x02}, std::byte{0x03}, std::byte{0x04},
                                           std::byte{0x05}, std::byte{0x06}, std::byte{0x07}, std::byte{0x88}};

TEST(Cursor, ReadsFieldsInSequenceUpToTheLastByte) {
    Cursor c{Bytes(AMOSTRA)};
    EXPECT_EQ(c.u8(), 0x01u);
    // The position is now 1, so bytes 02 03 give 0x0302. The slice then takes 04, and the next
    // field 05 06.
    EXPECT_EQ(c.u16(), 0x0302u);
    EXPECT_EQ(c.fatia(1).size(), 1u);
    EXPECT_EQ(c.campo(2), 0x0605u);
    // Skipping 07 leaves just the final byte, and reading that puts the position at 8 without a
    // failure.
    c.pular(1);
    EXPECT_EQ(c.u8(), 0x88u);
    EXPECT_EQ(c.posicao(), 8u);
    EXPECT_TRUE(c.fatia(0).empty());  // nothing at the very end is still inside
    EXPECT_TRUE(c.ok());
    // Moving is absolute; the 8-byte read fits only from the start.
    c.ir(0);
    EXPECT_EQ(c.u64(), 0x8807060504030201ull);
    c.ir(4);
    EXPECT_EQ(c.u32(), 0x88070605u);
    EXPECT_TRUE(c.ok());
}

// Whatever the first read out of range, the flag stays set: a later read that
// would fit, even after moving back to the start, gives zero.
TEST(Cursor, FirstReadOutOfRangeFailsEveryLaterRead) {
    constexpr uint64_t enorme = std::numeric_limits<uint64_t>::max();
    struct Caso {
        const char* nome;
        // Receives a new cursor at position 0 and has to leave it failed.
        std::function<void(Cursor&)> falha;
    };
    const Caso casos[] = {
        {"u16 over the end", [](Cursor& c) { c.ir(7); c.u16(); }},
        {"u32 over the end", [](Cursor& c) { c.ir(5); c.u32(); }},
        {"u64 one byte in", [](Cursor& c) { c.ir(1); c.u64(); }},
        {"u8 past the end", [](Cursor& c) { c.ir(8); c.u8(); }},
        {"offset that would wrap", [](Cursor& c) { c.ir(enorme - 1); c.u32(); }},
        {"width that is no field", [](Cursor& c) { c.campo(3); }},
        {"slice too long", [](Cursor& c) { EXPECT_TRUE(c.fatia(enorme).empty()); }},
        {"skip past the end", [](Cursor& c) { c.pular(9); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // One cursor for each case, since a failure lasts and would hide whether the next case
        // fails by itself.
        Cursor c{Bytes(AMOSTRA)};
        caso.falha(c);
        EXPECT_FALSE(c.ok());
        // Byte 0 of the sample is 0x01, so the zero read below can come only from the failed
        // state.
        c.ir(0);
        EXPECT_EQ(c.u8(), 0u);
        EXPECT_EQ(c.u32(), 0u);
        EXPECT_EQ(c.campo(8), 0u);
        EXPECT_TRUE(c.fatia(1).empty());
        EXPECT_FALSE(c.ok());
    }
}

TEST(Cursor, AnEmptyBufferFailsAtTheFirstRead) {
    // A cursor without a buffer has not failed yet; asking it for a byte is what fails.
    Cursor c;
    EXPECT_TRUE(c.ok());
    EXPECT_EQ(c.u8(), 0u);
    EXPECT_FALSE(c.ok());
}

}  // namespace
