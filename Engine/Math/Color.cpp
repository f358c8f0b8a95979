/*
 * Converts float colours to bytes and to and from hue, saturation and value. Both HSV directions
 * divide the hue circle into six sectors, with red at 0, green at 2 and blue at 4, so they must
 * agree on that numbering.
 */
#include "Engine/Math/Color.h"

#include <cmath>

namespace Engine {

namespace {

std::uint8_t ToByte(float channel) {
    // Clamping first keeps the cast within a byte; 0.5 gives 127.5, which rounds to the even 128.
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color::operator Color32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

void Color::RGBToHSV(Color color, float& h, float& s, float& v) {
    const float max = color.maxColorComponent();
    const float min = Mathf::Min(Mathf::Min(color.r, color.g), color.b);
    const float range = max - min;
    v = max;
    // Greys and black have no hue, and the divisions below would be by zero.
    if (range <= 0.0f || max <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = range / max;
    float sector;
    if (max == color.r) {
        sector = (color.g - color.b) / range;
    } else if (max == color.g) {
        // The offset leans towards the stronger of the other two channels: (0, 1, 0.5) gives
        // sector 2.5, hue about 0.417.
        sector = 2.0f + (color.b - color.r) / range;
    } else {
        sector = 4.0f + (color.r - color.g) / range;
    }
    h = sector / 6.0f;
    // Reds with more blue than green come out negative: (1, 0, 0.5) gives -0.083, wrapped to
    // 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result{v, v, v, 1.0f};
    if (s > 0.0f) {
        const float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
        // Repeat can return exactly 1, making the sector 6; the remainder brings it back to red at
        // 0.
        const int index = static_cast<int>(std::floor(sector)) % 6;
        const float f = sector - std::floor(sector);
        // p is the weakest channel, q falls and t rises across the sector. Sector 2.5 with s and v
        // at 1 gives p = 0 and t = 0.5, so case 2 yields (0, 1, 0.5).
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (index) {
            case 0:
                result = {v, t, p, 1.0f};
                break;
            case 1:
                result = {q, v, p, 1.0f};
                break;
            case 2:
                result = {p, v, t, 1.0f};
                break;
            case 3:
                result = {p, q, v, 1.0f};
                break;
            case 4:
                result = {t, p, v, 1.0f};
                break;
            default:
                result = {v, p, q, 1.0f};
                break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

}  // namespace Engine
