/*
 * Reads HTML colour text and writes colours as hexadecimal digits, with Color32 as the step
 * between text and float channels. Text starting with "#" is parsed as digits, and other text is
 * looked up in a table of names. Output goes through the clamping conversion to bytes, so channels
 * above 1 are written as FF and do not survive a round trip.
 */
#include "Engine/Math/ColorUtility.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace Engine {

namespace {

// The -1 for anything else lets the parser use this as its validity test too.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// Names must be lower case, because the parser lowers the input before comparing. These values
// differ from the constants in Color: "green" here has 128 in its green channel, while
// Color::green() is full green.
constexpr std::array<NamedColor, 22> kNamed{{
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
}};

std::string Hex(const uint8_t* channels, int count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The high four bits come first, so 10 becomes "0A"; small values keep their leading zero
        // and each channel takes two digits.
        text += kDigits[channels[i] >> 4];
        text += kDigits[channels[i] & 15];
    }
    return text;
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        std::string lower;
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char may hold for non-ASCII bytes.
        for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
        for (const NamedColor& named : kNamed) {
            if (named.name == lower) {
                color = Color(named.value);
                return true;
            }
        }
        return false;
    }
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    // All digits are checked before anything is written, so a bad one leaves the caller's colour
    // alone and the arithmetic below never sees -1.
    for (char c : digits)
        if (HexDigit(c) < 0) return false;
    // Alpha starts at 255, so the forms without alpha digits are opaque.
    std::array<int, 4> channel{0, 0, 0, 255};
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    for (size_t i = 0; i < channels; ++i) {
        // Multiplying by 17 repeats the digit, as the short form means: 8 becomes 8 * 17 = 136,
        // the same as "88".
        channel[i] =
            shortForm ? HexDigit(digits[i]) * 17 : HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]);
    }
    color =
        Color(Color32{uint8_t(channel[0]), uint8_t(channel[1]), uint8_t(channel[2]), uint8_t(channel[3])});
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
    const Color32 c = static_cast<Color32>(color);
    const uint8_t channels[3] = {c.r, c.g, c.b};
    return Hex(channels, 3);
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    const Color32 c = static_cast<Color32>(color);
    const uint8_t channels[4] = {c.r, c.g, c.b, c.a};
    return Hex(channels, 4);
}

}  // namespace Engine
