/*
 * Encodes pixel rows to PNG or JPG in memory and decodes either format to 8-bit RGBA. Decode picks
 * the decoder from the leading bytes, and both decoders check the header's size before they
 * allocate the pixel buffer. Library errors leave through longjmp after their message has been
 * stored in the caller's error string. Decode owns whatever must outlive such a jump and resets
 * the output when decoding fails.
 */
#include "Engine/Rendering/ImageCodec.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

// The encoders live in this translation unit only; decoding goes through libpng and libjpeg.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Engine::ImageCodec {

namespace {

// The encoder may deliver its output in several pieces, so each call adds to the end of the vector
// passed as context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The header's size, refused before anything is allocated for it.
bool SizeAccepted(std::uint64_t width, std::uint64_t height, std::string& error) {
    // The 64-bit parameters keep the product from wrapping, since both callers pass 32-bit sizes.
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels)
        return true;
    error = std::to_string(width) + " x " + std::to_string(height) +
            " pixels are outside the image limits (1 to " + std::to_string(kMaxSide) + " per side, " +
            std::to_string(kMaxPixels) + " in all)";
    return false;
}

// The decoders report errors through longjmp: the functions that call them hold no object with a destructor
// created after their setjmp, and everything they keep lives in the caller's frame.

struct PngSource {
    const uint8_t* bytes;
    std::size_t size;
    // Offset of the next unread byte; it stays at or below size, which PngRead relies on.
    std::size_t at;
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the remainder avoids an overflowing sum: with size 100 and at 90, a request
    // for 20 exceeds the 10 left. png_error does not return, so the copy below is not reached.
    if (count > source->size - source->at) png_error(png, "the data ends inside a chunk");
    std::memcpy(out, source->bytes + source->at, count);
    source->at += count;
}

// libpng requires an error handler that does not return. The message goes into the string given to
// png_create_read_struct, so it survives the jump back to DecodePng.
void PngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Does nothing, so a warning neither stops the decode nor prints to stderr.
void PngWarning(png_structp, png_const_charp) {}

bool DecodePng(const std::vector<uint8_t>& data, DecodedImage& out, std::vector<png_bytep>& rows,
               std::string& error) {
    PngSource source{data.data(), data.size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, PngError, PngWarning);
    if (!png) {
        error = "the PNG decoder could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "the PNG decoder could not start";
        return false;
    }
    // Errors raised by the libpng calls below land here with the error text already filled in by
    // PngError; only the libpng structs remain to be released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, PngRead);
    // The limits have to be set before png_read_info, which already reads the chunks ahead of the
    // pixel data.
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(png, 256);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!SizeAccepted(width, height, error)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int colorType = png_get_color_type(png, info);
    // Taken before png_read_update_info, which rewrites the colour type to the converted layout. A
    // tRNS chunk counts as alpha too, as in a palette image with transparent entries.
    out.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Every layout becomes 8-bit RGBA: palettes and low-bit grey expanded, 16 bits cut to their high byte.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte where the image has none; transparency from tRNS has already been
    // expanded to real alpha.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = std::size_t(width) * 4;
    // Confirms that the conversions gave four bytes per pixel, 40 for a width of 10, because
    // libpng writes whole rows into the buffer sized from stride.
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row layout");
    out.rgba.resize(stride * height);
    rows.resize(height);
    // The row pointers point into out.rgba, which must not be resized until png_read_image has
    // finished.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgba.data() + y * stride;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.isPng = true;
    return true;
}

struct JpgErrors {
    // Must stay the first member: the callbacks cast cinfo->err, a pointer to this manager, back
    // to the whole JpgErrors.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    std::string* error;
};

// Replaces libjpeg's default handler, which would end the process. The text is copied out of the
// local buffer before the jump discards this frame.
[[noreturn]] void JpgExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpgErrors*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, message);
    *errors->error = message;
    std::longjmp(errors->jump, 1);
}

void JpgQuiet(j_common_ptr) {}

// libjpeg calls this repeatedly while it works, so a progressive file with too many scans is
// stopped during decoding. Exactly kMaxJpgScans scans are still accepted. The temporary strings
// are destroyed before the jump.
void JpgProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpgScans) return;
    auto* errors = reinterpret_cast<JpgErrors*>(cinfo->err);
    *errors->error = "more than " + std::to_string(kMaxJpgScans) + " scans";
    std::longjmp(errors->jump, 1);
}

bool DecodeJpg(const std::vector<uint8_t>& data, DecodedImage& out, std::string& error) {
    jpeg_decompress_struct cinfo;
    // Zeroed so that jpeg_destroy_decompress finds no memory manager if creation fails early and
    // jumps to the cleanup.
    std::memset(&cinfo, 0, sizeof cinfo);
    JpgErrors errors;
    errors.error = &error;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpgExit;
    errors.manager.output_message = JpgQuiet;  // damaged data is reported as a warning and read on
    jpeg_progress_mgr progress{};
    progress.progress_monitor = JpgProgress;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // The memory limit and progress hook follow jpeg_create_decompress because it clears the
    // struct, apart from the error manager and client data.
    cinfo.mem->max_memory_to_use = kMaxJpgWorkingBytes;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        error = "the JPG holds no image";
        return false;
    }
    if (!SizeAccepted(cinfo.image_width, cinfo.image_height, error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg does not convert CMYK to RGB, so those files are read as four ink channels and
    // converted at the end; both choices give four bytes per pixel.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * 4;
    if (cinfo.output_components != 4 || cinfo.output_width != cinfo.image_width ||
        cinfo.output_height != cinfo.image_height) {
        jpeg_destroy_decompress(&cinfo);
        error = "unexpected JPG output layout";
        return false;
    }
    out.rgba.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline is advanced by the library, so it serves as both the loop counter and
        // the row index.
        JSAMPROW row = out.rgba.data() + std::size_t(cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    if (cmyk) {
        // Stored inverted, as every writer of CMYK JPGs does: the ink left on white paper.
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            // Each colour is scaled by the inverted black and rounded: 200 with k 128 gives (25600
            // + 127) / 255 = 100. A k of 0 gives black. The fourth byte then becomes opaque alpha.
            const unsigned k = out.rgba[i + 3];
            for (int c = 0; c < 3; ++c)
                out.rgba[i + c] = static_cast<uint8_t>((out.rgba[i + c] * k + 127) / 255);
            out.rgba[i + 3] = 0xFF;
        }
    }
    return true;
}

}  // namespace

// Expects tightly packed rows, width * channels bytes each. An encoder failure gives an empty
// vector.
std::vector<uint8_t> EncodePng(int width, int height, int channels, const uint8_t* rows) {
    std::vector<uint8_t> out;
    if (!stbi_write_png_to_func(Append, &out, width, height, channels, rows, width * channels)) out.clear();
    return out;
}

std::vector<uint8_t> EncodeJpg(int width, int height, int channels, const uint8_t* rows, int quality) {
    std::vector<uint8_t> out;
    // Out-of-range qualities are pulled to the nearest limit: 0 becomes 1 and 150 becomes 100.
    const int q = std::clamp(quality, 1, 100);
    if (!stbi_write_jpg_to_func(Append, &out, width, height, channels, rows, q)) out.clear();
    return out;
}

bool Decode(const std::vector<uint8_t>& data, DecodedImage& out, std::string& error) {
    out = {};
    error.clear();
    static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool decoded = false;
    if (data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0) {
        // Declared here, outside DecodePng, so that a longjmp there cannot skip its destructor.
        std::vector<png_bytep> rows;
        decoded = DecodePng(data, out, rows, error);
    } else if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        decoded = DecodeJpg(data, out, error);
    } else {
        error = "neither a PNG nor a JPG signature";
    }
    // A decoder may fail after filling part of the pixels; the reset keeps partial images from
    // reaching the caller.
    if (!decoded) out = {};
    return decoded;
}

}  // namespace Engine::ImageCodec
