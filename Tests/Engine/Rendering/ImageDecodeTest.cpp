/*
 * Feeds hand-built PNG and JPG bytes to the image decoder and checks the pixels, the refusals and
 * the size limits. PngBytes writes chunks with correct lengths and CRCs and passes scanlines
 * through StoredZlib, so tests choose the exact bytes without needing a compressor; JpgClaiming
 * writes a JPG with a chosen size in its header. Good files go straight to ImageCodec::Decode,
 * while bad ones go through Texture2D::LoadImage, which must log a reason and leave the texture as
 * it was. AllocationWatch meanwhile records the largest allocation in static atomics, fed by
 * address sanitizer hooks where those exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Rendering/ImageCodec.h"
#include "Engine/Rendering/Texture2D.h"
#include "Tests/Testing/World.h"

#if defined(__SANITIZE_ADDRESS__)
#define VANDREL_WATCHES_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in its own nested #if because a preprocessor that lacks __has_feature
// could not parse the call, even behind a defined() check in the same condition.
#define VANDREL_WATCHES_ALLOCATIONS 1
#endif
#endif

#ifdef VANDREL_WATCHES_ALLOCATIONS
// Declared by hand with C linkage, so the linker does not check the types: the signature has to
// match the sanitizer runtime's.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace Engine::Testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The largest single allocation made while a watch is open (under the address sanitizer only).
class AllocationWatch {
public:
    // The local static installs the hooks once per process, on the first call. Call this before
    // opening a watch, since without the hooks nothing reaches OnMalloc and Largest() stays 0.
    static bool Available() {
#ifdef VANDREL_WATCHES_ALLOCATIONS
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        return installed;
#else
        return false;
#endif
    }
    // Clears the maximum before recording starts, so no counted allocation is wiped. The state is
    // static, so watches must not overlap: a second one would reset the first, and its end would
    // stop both.
    AllocationWatch() {
        largest = 0;
        watching = true;
    }
    ~AllocationWatch() {
        watching = false;
    }
    std::size_t Largest() const {
        return largest;
    }

private:
    // Runs inside the allocator and possibly on several threads, so it must not allocate; it
    // touches atomics alone.
    static void OnMalloc(const volatile void*, std::size_t size) {
        if (!watching) return;
        std::size_t seen = largest.load();
        // A failed exchange reloads `seen` with the current maximum, so the loop ends once this
        // size is stored or another thread has stored one at least as large.
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }
    // The install call takes a pair of hooks; frees do not change the maximum.
    static void OnFree(const volatile void*) {}
    static inline std::atomic<bool> watching{false};
    static inline std::atomic<std::size_t> largest{0};
};

// Writes the high byte first, as PNG fields and the zlib checksum need: 0x3FFFFFFF becomes 3F FF
// FF FF. The shift is signed so that the loop can end below zero.
void Put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. 0u - (crc & 1u) is all
// ones when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A zlib stream of stored (uncompressed) blocks, at most 65535 bytes each.
Bytes StoredZlib(const Bytes& raw) {
    Bytes z{0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty input still yields the final block that a deflate
    // stream needs.
    do {
        const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(65535, raw.size() - at));
        const bool last = at + n == raw.size();
        // A stored block starts with its last-block flag, then the length, low byte first, then
        // the length's complement. For n = 4 in the last block that is 01 04 00 FB FF.
        z.insert(z.end(), {static_cast<std::uint8_t>(last), static_cast<std::uint8_t>(n),
                           static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(~n),
                           static_cast<std::uint8_t>(~n >> 8)});
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, not of the blocks. Reducing at each step keeps both sums
    // far below 32 bits.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

// PNG files built chunk by chunk, their image data deflated as stored blocks.
class PngBytes {
public:
    PngBytes() : bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} {}

    // Nothing is checked here, so a test can claim a size its image data does not back up. The two
    // zeros are the compression and filter methods.
    PngBytes& Header(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colorType,
                     std::uint8_t interlace = 0) {
        Bytes content;
        Put32(content, width);
        Put32(content, height);
        content.insert(content.end(), {depth, colorType, 0, 0, interlace});
        return Chunk("IHDR", content);
    }
    PngBytes& Chunk(const std::string& type, const Bytes& content) {
        Put32(bytes, static_cast<std::uint32_t>(content.size()));
        // The CRC covers the type and content but not the length, so the start is noted after the
        // length is written. It is an offset because the inserts may move the buffer.
        const std::size_t start = bytes.size();
        bytes.insert(bytes.end(), type.begin(), type.end());
        bytes.insert(bytes.end(), content.begin(), content.end());
        Put32(bytes, Crc32(bytes.data() + start, bytes.size() - start));
        return *this;
    }
    // Scanlines (each led by its filter byte) as one zlib stream in one IDAT chunk.
    PngBytes& Image(const Bytes& scanlines) { return Chunk("IDAT", StoredZlib(scanlines)); }
    // Returns a copy of the bytes, so the result outlives the temporary builder of a chained call.
    Bytes End() { return Chunk("IEND", {}).bytes; }
    // The bytes so far without an IEND chunk: a truncated file, or a prefix to extend by hand.
    Bytes Cut() const { return bytes; }

private:
    Bytes bytes;
};

// A baseline JPG up to its first scan header: enough for a reader to learn the size it claims.
Bytes JpgClaiming(std::uint16_t width, std::uint16_t height) {
    Bytes out{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    // 64 table entries of 1. With the two length bytes and the table id they make up the 0x43 = 67
    // declared above.
    out.insert(out.end(), 64, 1);
    // The frame header stores height before width, the reverse of the parameters, each high byte
    // first.
    out.insert(out.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08, static_cast<std::uint8_t>(height >> 8),
                           static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                           static_cast<std::uint8_t>(width), 0x01, 0x01, 0x11, 0x00});
    out.insert(out.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    // Filler where scan data would be. No Huffman table is written, so these files serve for the
    // claimed size and not for pixels.
    out.insert(out.end(), 32, 0x55);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

class ImageDecodeTest : public World {};

TEST_F(ImageDecodeTest, EveryPngLayoutBecomesEightBitRgba) {
    struct Case {
        const char* label;
        Bytes png;
        int width, height;
        bool hasAlpha;
        Bytes rgba;
    };
    std::vector<Case> cases;
    // Each row is a filter byte and then packed bits, highest first: 0x80 starts with 1 0, white
    // then black, and 0x40 with 0 1, black then white.
    cases.push_back({"1-bit grey",
                     PngBytes().Header(2, 2, 1, 0).Image({0, 0x80, 0, 0x40}).End(),
                     2,
                     2,
                     false,
                     {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}});
    cases.push_back(
        {"8-bit grey with a transparent shade",
         PngBytes().Header(2, 2, 8, 0).Chunk("tRNS", {0, 0x80}).Image({0, 0x80, 0x10, 0, 0x20, 0x80}).End(),
         2,
         2,
         true,
         {128, 128, 128, 0, 16, 16, 16, 255, 32, 32, 32, 255, 128, 128, 128, 0}});
    // Two bits per index: 0x10 gives 0 then 1, and 0x80 gives 2 then 0. The tRNS chunk has two
    // entries, so index 2 stays opaque.
    cases.push_back({"2-bit palette, part transparent",
                     PngBytes()
                         .Header(2, 2, 2, 3)
                         .Chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255})
                         .Chunk("tRNS", {0xFF, 0x40})
                         .Image({0, 0x10, 0, 0x80})
                         .End(),
                     2,
                     2,
                     true,
                     {255, 0, 0, 255, 0, 255, 0, 0x40, 0, 0, 255, 255, 255, 0, 0, 255}});
    cases.push_back({"16-bit RGB keeps the high bytes",
                     PngBytes()
                         .Header(2, 1, 16, 2)
                         .Image({0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0, 1, 0x80, 0x7F})
                         .End(),
                     2,
                     1,
                     false,
                     {0x12, 0x56, 0x9A, 255, 0xFF, 0x00, 0x80, 255}});
    cases.push_back({"grey with alpha",
                     PngBytes().Header(1, 1, 8, 4).Image({0, 0x40, 0x80}).End(),
                     1,
                     1,
                     true,
                     {0x40, 0x40, 0x40, 0x80}});
    // Adam7 on 2 x 2: pass 1 holds (0,0), pass 6 holds (1,0), pass 7 the whole second row.
    cases.push_back({"interlaced RGBA",
                     PngBytes()
                         .Header(2, 2, 8, 6, 1)
                         .Image({0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 15, 16})
                         .End(),
                     2,
                     2,
                     true,
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ImageCodec::DecodedImage image;
        std::string error;
        // Stops the test on failure, because the fields below mean nothing after a failed decode.
        ASSERT_TRUE(ImageCodec::Decode(c.png, image, error)) << error;
        EXPECT_TRUE(image.isPng);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        EXPECT_EQ(image.rgba, c.rgba);
    }
}

TEST_F(ImageDecodeTest, HostileImagesAreRefusedBeforeTheyAllocate) {
    // A first IDAT of one byte, then one claiming a gigabyte it does not hold.
    Bytes gigabyteChunk = PngBytes().Header(1, 1, 8, 6).Chunk("IDAT", {0x78}).Cut();
    // Written by hand, because Chunk would store the true length. The file reaches 54 bytes with
    // the type and is padded to 101, far short of the claim.
    Put32(gigabyteChunk, 0x3FFFFFFF);
    gigabyteChunk.insert(gigabyteChunk.end(), {'I', 'D', 'A', 'T'});
    gigabyteChunk.resize(101, 0);
    struct Case {
        const char* label;
        Bytes file;
        const char* reason;
    };
    const Case cases[] = {
        {"PNG chunk claiming a gigabyte", gigabyteChunk, "the data ends inside a chunk"},
        {"PNG of 8192 x 8192", PngBytes().Header(8192, 8192, 8, 6).Image({0}).End(),
         "8192 x 8192 pixels are outside the image limits"},
        {"PNG wider than a side may be", PngBytes().Header(16385, 1, 8, 0).Image({0}).End(),
         "16385 x 1 pixels are outside"},
        {"PNG of 60000 x 60000", PngBytes().Header(60000, 60000, 8, 2).Image({0}).End(),
         "60000 x 60000 pixels"},
        {"JPG of 16000 x 16000", JpgClaiming(16000, 16000),
         "16000 x 16000 pixels are outside the image limits"},
        {"JPG of 65500 x 1", JpgClaiming(65500, 1), "65500 x 1 pixels"},
        {"PNG cut after its header", PngBytes().Header(4, 4, 8, 2).Cut(), "the data ends inside a chunk"},
        {"PNG with a damaged header",
         [] {
             Bytes b = PngBytes().Header(4, 4, 8, 2).Image({0}).End();
             // Byte 20 is the top byte of the height: 8 of signature, 8 of length and type, 4 of
             // width. The expected reason is the CRC and not the huge height that results.
             b[20] ^= 0xFF;
             return b;
         }(),
         "CRC"},
        {"neither format", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0}, "neither a PNG nor a JPG"},
    };
    const bool watched = AllocationWatch::Available();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        console().Clear();
        // A small texture with a known pixel shows that a refused file changes neither size nor
        // content.
        Texture2D texture(3, 2);
        texture.SetName("Portrait");
        texture.SetPixel(1, 1, Color::red());
        std::size_t largest = 0;
        {
            // The inner scope limits the watch to LoadImage, so the console checks below are not
            // counted.
            AllocationWatch watch;
            EXPECT_FALSE(texture.LoadImage(c.file));
            largest = watch.Largest();
        }
        EXPECT_TRUE(console().Contains(LogType::Error, "Texture2D 'Portrait': LoadImage could not read"));
        EXPECT_TRUE(console().Contains(LogType::Error, c.reason))
            << console().Messages(LogType::Error).back();
        EXPECT_EQ(texture.width(), 3);
        EXPECT_EQ(texture.GetPixel(1, 1), Color::red());
        // Without the hooks the maximum is 0 and the check would pass having measured nothing.
        if (watched) {
            EXPECT_LT(largest, std::size_t(1) << 20) << "no buffer is sized from what the file claims";
        }
    }
}

TEST_F(ImageDecodeTest, ImagesAtTheLimitsAreRead) {
    const std::uint32_t side = ImageCodec::kMaxSide;
    const struct { std::uint32_t width, height; } sizes[] = {{side, 1}, {1, side}, {4096, 4096}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        // One filter byte per row plus one byte per pixel. For 4096 x 4096 that is 4097 * 4096 =
        // 16781312 bytes, which StoredZlib splits into 257 blocks.
        const Bytes scanlines((1 + std::size_t(size.width)) * size.height, 0);
        const Bytes png = PngBytes().Header(size.width, size.height, 8, 0).Image(scanlines).End();
        ImageCodec::DecodedImage image;
        std::string error;
        ASSERT_TRUE(ImageCodec::Decode(png, image, error)) << error;
        EXPECT_EQ(image.rgba.size(), std::size_t(size.width) * size.height * 4);
    }
}

}  // namespace
}  // namespace Engine::Testing
