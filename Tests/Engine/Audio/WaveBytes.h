/*
 * Chunk and Format append to one body in call order and return the builder for chaining; Bytes
 * then puts the RIFF header in front of it. Numbers are stored low byte first, and nothing is
 * validated, so malformed files can be built as well.
 */
#pragma once
// Builds WAVE files byte by byte for the decoder tests.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Testing {

class WaveBytes {
public:
    // The size field leaves out the pad byte: three content bytes give size 3 but take four in the
    // body. With pad false, an odd chunk leaves the next one at an odd offset.
    WaveBytes& Chunk(const std::string& id, const std::vector<std::uint8_t>& content, bool pad = true) {
        Append(id);
        U32(static_cast<std::uint32_t>(content.size()));
        body.insert(body.end(), content.begin(), content.end());
        if (pad && content.size() % 2 == 1) body.push_back(0);
        return *this;
    }
    // A plain 16-byte format chunk.
    WaveBytes& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        return Chunk("fmt ", FormatContent(tag, channels, rate, bits));
    }
    static std::vector<std::uint8_t> FormatContent(std::uint16_t tag, std::uint16_t channels,
                                                   std::uint32_t rate, std::uint16_t bits) {
        std::vector<std::uint8_t> c;
        // Bytes in one frame of all channels: 2 channels of 16 bits give 4.
        const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
        Put16(c, tag);
        Put16(c, channels);
        Put32(c, rate);
        Put32(c, rate * align);
        Put16(c, align);
        Put16(c, bits);
        return c;
    }
    static void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
        v.push_back(x & 0xFF);
        v.push_back(x >> 8);
    }
    static void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
    }

    std::vector<std::uint8_t> Bytes(const std::string& form = "WAVE") const {
        std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
        // The 4 counts the form name, so the size is right only for a four-character form.
        Put32(out, static_cast<std::uint32_t>(body.size() + 4));
        out.insert(out.end(), form.begin(), form.end());
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

private:
    void Append(const std::string& id) { body.insert(body.end(), id.begin(), id.end()); }
    void U32(std::uint32_t x) { Put32(body, x); }
    std::vector<std::uint8_t> body;
};

}  // namespace Engine::Testing
