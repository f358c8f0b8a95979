/*
 * Decodes little-endian values from a byte buffer, with Take as the single bounds check behind the
 * reads and Skip. A refused request changes nothing but the overrun flag.
 */
#include "Engine/IO/BinaryReader.h"

#include <bit>

namespace Engine {

std::span<const std::uint8_t> BinaryReader::Take(std::size_t count) {
    // Comparing with what remains, rather than adding count to offset, cannot wrap around for a
    // huge count.
    if (count > remaining()) {
        failed = true;
        return {};
    }
    auto out = data.subspan(offset, count);
    offset += count;
    return out;
}

std::uint8_t BinaryReader::ReadU8() {
    const auto b = Take(1);
    return b.empty() ? 0 : b[0];
}

std::uint16_t BinaryReader::ReadU16() {
    const auto b = Take(2);
    if (b.empty()) return 0;
    // Bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t BinaryReader::ReadU32() {
    const auto b = Take(4);
    if (b.empty()) return 0;
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
           (std::uint32_t(b[3]) << 24);
}

std::int32_t BinaryReader::ReadI32() {
    return static_cast<std::int32_t>(ReadU32());
}

float BinaryReader::ReadF32() {
    // Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0f.
    return std::bit_cast<float>(ReadU32());
}

std::string BinaryReader::ReadFourCC() {
    const auto b = Take(4);
    return std::string(b.begin(), b.end());
}

std::span<const std::uint8_t> BinaryReader::ReadBytes(std::size_t count) {
    return Take(count);
}

bool BinaryReader::Skip(std::size_t count) {
    // Skip(0) succeeds even at the end of the data.
    return Take(count).size() == count;
}

bool BinaryReader::Seek(std::size_t target) {
    if (target > data.size()) {
        failed = true;
        return false;
    }
    offset = target;
    return true;
}

}  // namespace Engine
