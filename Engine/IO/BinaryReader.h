#pragma once
// Little-endian reader over a byte buffer it does not own. A read past the end returns zero (or nothing),
// leaves the position where it was and marks the reader as overrun, so a parser can read a whole header and
// check once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Engine {

class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : data(bytes) {}

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();
    float ReadF32();
    // Four bytes as text ("RIFF"); empty on overrun.
    std::string ReadFourCC();
    // The next `count` bytes, viewed in place; empty on overrun.
    std::span<const std::uint8_t> ReadBytes(std::size_t count);
    // Moves forward without reading; false (and overrun) when fewer bytes remain.
    bool Skip(std::size_t count);
    // Moves to an absolute offset; false (and overrun) beyond the end.
    bool Seek(std::size_t offset);

    std::size_t position() const { return offset; }
    std::size_t size() const { return data.size(); }
    std::size_t remaining() const { return data.size() - offset; }
    // True once any read, skip or seek went past the end; stays true.
    bool overrun() const { return failed; }

private:
    // The next `count` bytes, or an empty span (marking overrun) when they are not all there.
    std::span<const std::uint8_t> Take(std::size_t count);

    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
    bool failed = false;
};

}  // namespace Engine
