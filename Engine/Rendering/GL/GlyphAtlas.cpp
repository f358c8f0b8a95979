/*
 * Bakes a TrueType font into one coverage image and turns UTF-8 text into textured quads against
 * it. Load must succeed first, as it fills the pixels, the glyph table and the vertical metrics
 * that layout reads. Layout then walks the text twice with the same decoder and tag skipper: once
 * to find the lines and their widths, once to place the glyphs, so both passes must step over the
 * same bytes. Layout is const but writes the shared line buffer, so one atlas can't lay out two
 * texts at the same time.
 */
#include "Engine/Rendering/GL/GlyphAtlas.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace Engine::Gles {

namespace {

// Find has no slot for this code point, so a malformed sequence is measured and drawn as '?'.
constexpr uint32_t kReplacement = 0xFFFD;

bool IsBreak(uint32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// Needs `at` below the text's size. The bytes C3 A9 give 3 from the lead and 0x29 from the next
// byte, so (3 << 6) | 0x29 = 233.
uint32_t NextCodepoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8) return kReplacement;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes.
    uint32_t code = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // A byte that doesn't continue the sequence is left unread, so the next call decodes it as
        // a character of its own.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return kReplacement;
        code = (code << 6) | (byte(at++) & 0x3F);
    }
    return code;
}

size_t RichTagLength(std::string_view text, size_t at) {
    // Asking for two more characters keeps `name` inside the text even after a slash, as compare
    // throws for a start past the end.
    if (text[at] != '<' || at + 2 >= text.size()) return 0;
    size_t name = at + 1 + (text[at + 1] == '/');
    static constexpr std::string_view kTags[] = {"b", "i", "color", "size", "material", "quad"};
    for (std::string_view tag : kTags) {
        if (text.compare(name, tag.size(), tag) != 0) continue;
        const size_t after = name + tag.size();
        // The name must end here, so that "<bold>" isn't taken for "<b>". For "<size=20>" at 0,
        // `after` is 5, the closing bracket is at 8 and the result is 9.
        if (after >= text.size() || (text[after] != '>' && text[after] != '=')) continue;
        const size_t close = text.find('>', after);
        if (close != std::string_view::npos) return close + 1 - at;
    }
    return 0;
}

bool GlyphAtlas::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open the font file " + path;
        return false;
    }
    const std::vector<unsigned char> font{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    stbtt_fontinfo info;
    if (font.empty() || stbtt_GetFontOffsetForIndex(font.data(), 0) < 0 ||
        !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
        error = "the font file " + path + " is not a TrueType font";
        return false;
    }
    atlas.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pack;
    // Zeroed because the slots for 127 to 159 are never packed; they must stay without width and
    // advance.
    stbtt_packedchar packed[kCount] = {};
    if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        error = "cannot bake the font " + path;
        return false;
    }
    // Two ranges share one table indexed by code point minus 32: 95 glyphs from slot 0, then 96
    // from slot 128.
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakeSize;
    ranges[0].first_unicode_codepoint_in_range = kFirst;
    ranges[0].num_chars = 127 - kFirst;
    ranges[0].chardata_for_range = packed;
    ranges[1].font_size = kBakeSize;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 256 - 160;
    ranges[1].chardata_for_range = packed + (160 - kFirst);
    const bool baked = stbtt_PackFontRanges(&pack, font.data(), 0, ranges, 2) != 0;
    stbtt_PackEnd(&pack);
    if (!baked) {
        error = "the font " + path + " does not fit its atlas";
        return false;
    }
    for (int i = 0; i < kCount; ++i)
        glyphs[i] = {packed[i].x0,   packed[i].y0,       packed[i].x1,    packed[i].y1,   packed[i].xoff,
                     packed[i].yoff, packed[i].xadvance, packed[i].xoff2, packed[i].yoff2};
    // The metrics use the same pixel height as the baked glyphs. Descent is negative below the
    // baseline, which is why lineHeight subtracts it.
    int ascentUnits = 0, descentUnits = 0, gapUnits = 0;
    stbtt_GetFontVMetrics(&info, &ascentUnits, &descentUnits, &gapUnits);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    ascent = ascentUnits * scale;
    descent = descentUnits * scale;
    lineGap = gapUnits * scale;
    return true;
}

// Never returns null: a tab becomes a space, and whatever has no baked slot becomes '?'.
const GlyphAtlas::Glyph* GlyphAtlas::Find(uint32_t codepoint) const {
    if (codepoint == '\t') codepoint = ' ';
    if (codepoint < kFirst || codepoint >= kFirst + kCount || (codepoint >= 127 && codepoint < 160))
        codepoint = '?';
    return &glyphs[codepoint - kFirst];
}

float GlyphAtlas::Advance(uint32_t codepoint) const {
    return Find(codepoint)->xadvance;
}

// With advances of 10 and a wrap width of 50, "abc def" overflows at 'e' (60). The line "abc" is
// stored with width 30, the space is dropped, 'd' is measured again as 10, and 'e' and 'f' bring
// the second line to 30.
void GlyphAtlas::Layout(std::string_view text, bool richText, float wrapWidth, float lineSpacing,
                        TextAnchor anchor, int alignment, std::vector<GlyphQuad>& out) const {
    if (atlas.empty()) return;
    // Lines first: where each starts and ends, and how wide it is.
    lines.clear();
    Line line;
    size_t breakAt = std::string_view::npos;  // the last space of the line
    float widthAtBreak = 0;
    for (size_t at = 0; at < text.size();) {
        if (richText) {
            if (const size_t tag = RichTagLength(text, at)) {
                at += tag;
                continue;
            }
        }
        const size_t start = at;
        const uint32_t c = NextCodepoint(text, at);
        if (c == '\n') {
            line.end = start;
            lines.push_back(line);
            line = {at, at, 0};
            breakAt = std::string_view::npos;
            continue;
        }
        const float advance = Advance(c);
        // Spaces may overrun the width, and a line keeps at least one character, so a width
        // narrower than a glyph still moves forward.
        if (wrapWidth > 0 && line.width + advance > wrapWidth && !IsBreak(c) && start > line.begin) {
            if (breakAt != std::string_view::npos) {
                lines.push_back({line.begin, breakAt, widthAtBreak});
                size_t resume = breakAt;
                NextCodepoint(text, resume);
                line = {resume, resume, 0};
                // The part of the word already passed moves to the new line.
                for (size_t back = resume; back < start;) {
                    if (richText) {
                        if (const size_t tag = RichTagLength(text, back)) {
                            back += tag;
                            continue;
                        }
                    }
                    line.width += Advance(NextCodepoint(text, back));
                }
            } else {
                lines.push_back({line.begin, start, line.width});
                line = {start, start, 0};
            }
            breakAt = std::string_view::npos;
        }
        if (IsBreak(c)) {
            // Taken before the space is added, so a line broken here doesn't count it when
            // aligned.
            breakAt = start;
            widthAtBreak = line.width;
        }
        line.width += advance;
    }
    // Runs for empty text too, so there is at least one line and `lines.size() - 1` below can't
    // wrap around.
    line.end = text.size();
    lines.push_back(line);

    float blockWidth = 0;
    for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
    const float step = lineHeight() * lineSpacing;
    const float blockHeight = step * static_cast<float>(lines.size() - 1) + lineHeight();
    // The anchor counts row by row from the top left: 4 gives column 1 and row 1, which moves the
    // block left by half its width and up by half its height.
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const Vector2 shift{-blockWidth * 0.5f * static_cast<float>(column),
                        blockHeight * 0.5f * static_cast<float>(row)};
    const float scale = 1.0f / kAtlasSize;
    for (size_t index = 0; index < lines.size(); ++index) {
        const Line& l = lines[index];
        float pen = (blockWidth - l.width) * 0.5f * static_cast<float>(alignment) + shift.x;
        const float baseline = shift.y - ascent - step * static_cast<float>(index);
        for (size_t at = l.begin; at < l.end;) {
            if (richText) {
                if (const size_t tag = RichTagLength(text, at)) {
                    at += tag;
                    continue;
                }
            }
            const Glyph& g = *Find(NextCodepoint(text, at));
            // Glyphs without pixels, such as the space, move the pen but add no quad. The font's
            // offsets grow downwards while the layout's y grows upwards, so the bottom edge comes
            // from yoff2 and takes the larger atlas row y1.
            if (g.x1 > g.x0)
                out.push_back({{pen + g.xoff, baseline - g.yoff2},
                               {pen + g.xoff2, baseline - g.yoff},
                               {g.x0 * scale, g.y1 * scale},
                               {g.x1 * scale, g.y0 * scale}});
            pen += g.xadvance;
        }
    }
}

}  // namespace Engine::Gles
