/*
 * Checks a reader that takes little-endian values from a byte span it is given. Reads that fit
 * move the position forward; a read that does not fit gives zero or an empty result, leaves the
 * position alone and sets an overrun flag that stays set. A caller can therefore read a run of
 * values and check the flag once at the end.
 */
#include "Engine/IO/BinaryReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Engine {
namespace {

TEST(BinaryReaderTest, ReadsLittleEndianValuesInOrder) {
    const std::vector<std::uint8_t> bytes = {
        0x7F,                    // u8
        0x34, 0x12,              // u16 0x1234
        0x78, 0x56, 0x34, 0x12,  // u32 0x12345678
        0xFE, 0xFF, 0xFF, 0xFF,  // i32 -2
        0x00, 0x00, 0xC0, 0xBF,  // f32 -1.5
        'R',  'I',  'F',  'F',   // fourcc
        0xAA, 0xBB, 0xCC,        // bytes
    };
    BinaryReader r(bytes);
    EXPECT_EQ(r.ReadU8(), 0x7F);
    EXPECT_EQ(r.ReadU16(), 0x1234);
    EXPECT_EQ(r.ReadU32(), 0x12345678u);
    EXPECT_EQ(r.ReadI32(), -2);
    EXPECT_EQ(r.ReadF32(), -1.5f);
    EXPECT_EQ(r.ReadFourCC(), "RIFF");
    const auto tail = r.ReadBytes(3);
    // The result is copied into a vector so that it can be compared by value with the expected
    // bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(tail.begin(), tail.end()),
              (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_FALSE(r.overrun());
    // Reading nothing at the end is not an overrun.
    EXPECT_TRUE(r.ReadBytes(0).empty());
    EXPECT_TRUE(r.Skip(0));
    EXPECT_FALSE(r.overrun());
}

TEST(BinaryReaderTest, EveryReadPastTheEndGivesZeroKeepsThePositionAndFlagsOverrun) {
    struct Case {
        const char* label;
        std::size_t available;
        // Returns true when the call gives its failure value: zero for numbers, empty for text and
        // bytes, false for Skip and Seek.
        std::function<bool(BinaryReader&)> readGivesZero;
    };
    const Case cases[] = {
        {"u8 on empty", 0, [](BinaryReader& r) { return r.ReadU8() == 0; }},
        {"u16 with one byte", 1, [](BinaryReader& r) { return r.ReadU16() == 0; }},
        {"u32 with three bytes", 3, [](BinaryReader& r) { return r.ReadU32() == 0; }},
        {"i32 with three bytes", 3, [](BinaryReader& r) { return r.ReadI32() == 0; }},
        {"f32 with two bytes", 2, [](BinaryReader& r) { return r.ReadF32() == 0.f; }},
        {"fourcc with three bytes", 3, [](BinaryReader& r) { return r.ReadFourCC().empty(); }},
        {"bytes one too many", 5, [](BinaryReader& r) { return r.ReadBytes(6).empty(); }},
        {"huge count", 5, [](BinaryReader& r) { return r.ReadBytes(std::size_t(-1)).empty(); }},
        {"skip one too many", 5, [](BinaryReader& r) { return !r.Skip(6); }},
        {"seek past the end", 5, [](BinaryReader& r) { return !r.Seek(6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The buffer is longer; the reader sees only `available` bytes of it, so a read past the view
        // would pick up 0x11 rather than zero.
        const std::vector<std::uint8_t> backing(16, 0x11);
        BinaryReader r(std::span<const std::uint8_t>(backing).first(c.available));
        EXPECT_TRUE(c.readGivesZero(r));
        EXPECT_TRUE(r.overrun());
        // A failed read consumes nothing, not even the bytes that were there: u32 with three bytes
        // leaves all three unread.
        EXPECT_EQ(r.position(), 0u);
    }
}

TEST(BinaryReaderTest, OverrunStaysFlaggedWhileLaterReadsThatFitStillWork) {
    const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03};
    BinaryReader r(bytes);
    EXPECT_EQ(r.ReadU16(), 0x0201);
    // One byte is left and two are needed, so the result is 0 and the position stays at 2, where
    // the ReadU8 below still finds 0x03.
    EXPECT_EQ(r.ReadU16(), 0);
    EXPECT_TRUE(r.overrun());
    EXPECT_EQ(r.position(), 2u);
    EXPECT_EQ(r.ReadU8(), 0x03);
    // A read that succeeds does not clear the flag, so an earlier overrun cannot be hidden by
    // later ones that fit.
    EXPECT_TRUE(r.overrun());
    EXPECT_TRUE(r.Seek(1));
    EXPECT_EQ(r.ReadU8(), 0x02);
    EXPECT_TRUE(r.Seek(3));  // the end itself is a valid place to be
    EXPECT_EQ(r.remaining(), 0u);
}

}  // namespace
}  // namespace Engine
