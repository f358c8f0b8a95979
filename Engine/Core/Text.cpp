/*
 * Turns numbers into text and text into numbers without the C locale. For output, a double is
 * expanded into its exact decimal digits, those digits are rounded as text, and the result is laid
 * out in fixed or exponent form. Rounding therefore happens once, on the exact value, and not on
 * an already rounded one. NaN and the infinities are answered before the expansion, which expects
 * finite input. Parsing trims the text, lets from_chars read it and accepts it only if all of it
 * was used.
 */
#include "Engine/Core/Text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

namespace Engine::Text {

namespace {

// The exact decimal value of a double as 0.digits * 10^point, leading zeros removed.
// Every finite double has a finite decimal expansion: at most 309 integer and 1074 fraction digits.
struct Decimal {
    std::array<char, 1400> digits{};
    int length = 0;  // 0 means the value is zero
    int point = 0;
    bool negative = false;

    char DigitAt(int index) const { return index >= 0 && index < length ? digits[index] : '0'; }
};

// Number of decimal fraction digits needed to write |value| exactly (its binary fraction bits).
int ExactFractionDigits(double value) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    if (mantissa == 0) return 0;
    // The exponent of the lowest set bit; a value whose lowest bit is 2^-n needs n fraction
    // digits. For 0.375, frexp gives 0.75 and exponent -1, the mantissa has 51 trailing zero bits,
    // and -1 - 53 + 51 = -3 means three digits.
    const int lowestBit = exponent - 53 + std::countr_zero(mantissa);
    return lowestBit >= 0 ? 0 : -lowestBit;
}

Decimal Expand(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) return d;
    // The longest case is 309 integer digits, a point and 1074 fraction digits, 1384 characters,
    // so to_chars cannot run out of room.
    std::array<char, 1500> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                      std::chars_format::fixed, ExactFractionDigits(magnitude));
    bool seenPoint = false;
    bool leading = true;
    int point = 0;
    for (const char* c = text.data(); c != result.ptr; ++c) {
        if (*c == '.') {
            seenPoint = true;
            point = d.length;
        } else if (leading && *c == '0') {
            // Zeros right after the point move it left: "0.00123" is 0.123 * 10^-2.
            if (seenPoint) --point;
        } else {
            leading = false;
            d.digits[d.length++] = *c;
        }
    }
    // Must be set before trailing zeros are cut: "1200" has no '.', so point becomes 4 while the
    // digits shrink to "12".
    d.point = seenPoint ? point : d.length;
    // Trailing zeros carry no information: DigitAt supplies them.
    while (d.length > 0 && d.digits[d.length - 1] == '0') --d.length;
    return d;
}

// Keeps the first keep digits, rounding half away from zero on the exact digits that follow.
void RoundTo(Decimal& d, int keep) {
    if (keep >= d.length) return;
    // The first digit lies more than one place below the last one kept, so the value rounds to
    // zero. 0.001 with no decimals has point -2 and keep -2.
    if (keep < 0) {
        d.length = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.length = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') --i;
        if (i >= 0) {
            ++d.digits[i];
            d.length = i + 1;
        } else {
            // Every kept digit was a 9, or none was kept, so the carry opens a new place. 9.99 to
            // one decimal keeps "99" and becomes "1" with point 2, printed as "10.0".
            d.digits[0] = '1';
            d.length = 1;
            ++d.point;
        }
    }
    while (d.length > 0 && d.digits[d.length - 1] == '0') --d.length;
}

void AppendFixed(std::string& out, const Decimal& d, int decimals) {
    if (d.negative && d.length > 0) out += '-';
    if (d.point <= 0) out += '0';
    for (int i = 0; i < d.point; ++i) out += d.DigitAt(i);
    if (decimals <= 0) return;
    out += '.';
    // With a negative point the first indexes are negative and give zeros: 0.00123 has point -2,
    // so three decimals print as "0.001".
    for (int k = 0; k < decimals; ++k) out += d.DigitAt(d.point + k);
}

std::optional<std::string> SpecialValue(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return std::nullopt;
}

std::string Fixed(double value, int decimals) {
    if (auto special = SpecialValue(value)) return *special;
    Decimal d = Expand(value);
    RoundTo(d, d.point + decimals);
    std::string out;
    AppendFixed(out, d, decimals);
    return out;
}

std::string GeneralDigits(double value, int significant) {
    if (auto special = SpecialValue(value)) return *special;
    Decimal d = Expand(value);
    RoundTo(d, significant);
    if (d.length == 0) return "0";
    // The exponent for one digit before the decimal point. It is taken after rounding, which can
    // raise it: 999999999999999.5 at 15 digits rounds up to exponent 15 and prints as "1E+15",
    // where the unrounded value has exponent 14.
    const int exponent = d.point - 1;
    std::string out;
    if (exponent > -5 && exponent < significant) {
        AppendFixed(out, d, d.length > d.point ? d.length - d.point : 0);
        return out;
    }
    if (d.negative) out += '-';
    out += d.digits[0];
    if (d.length > 1) {
        out += '.';
        out.append(d.digits.data() + 1, d.length - 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

// Decimal places asked for by "F<n>" or a "0.00" pattern; nullopt for the general form.
std::optional<int> FixedDecimals(std::string_view format) {
    constexpr int maxDecimals = 99;
    if (format.empty() || format == "G" || format == "g") return std::nullopt;
    if (format[0] == 'F' || format[0] == 'f') {
        if (format.size() == 1) return 2;
        int decimals = 0;
        const auto result = std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
        // The whole suffix must be a number that fits an int, so "F2x" falls back to the general
        // form.
        if (result.ec != std::errc{} || result.ptr != format.data() + format.size() || decimals < 0)
            return std::nullopt;
        return decimals < maxDecimals ? decimals : maxDecimals;
    }
    if (format == "0") return 0;
    if (format.size() >= 3 && format.substr(0, 2) == "0." &&
        format.find_first_not_of('0', 2) == std::string_view::npos) {
        const int decimals = static_cast<int>(format.size()) - 2;
        return decimals < maxDecimals ? decimals : maxDecimals;
    }
    return std::nullopt;
}

// Text that is all white space gives an empty view, which the parsers reject. In "+-5" the plus
// stays, so from_chars fails on it instead of reading -5.
std::string_view TrimForParse(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    // from_chars takes '-' but not '+'.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

}  // namespace

std::string Format(double value, std::string_view format) {
    const auto decimals = FixedDecimals(format);
    return decimals ? Fixed(value, *decimals) : General(value);
}

std::string Format(float value, std::string_view format) {
    const auto decimals = FixedDecimals(format);
    // A float widens to double without loss, so Fixed rounds the value as stored; General picks
    // the float overload with 7 digits.
    return decimals ? Fixed(value, *decimals) : General(value);
}

std::string General(float value) {
    return GeneralDigits(value, 7);
}

std::string General(double value) {
    return GeneralDigits(value, 15);
}

std::string Bool(bool value) {
    return value ? "True" : "False";
}

std::string Int2(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string Vector2(const Engine::Vector2& v) {
    return "(" + Fixed(v.x, 2) + ", " + Fixed(v.y, 2) + ")";
}

std::string Vector3(const Engine::Vector3& v) {
    return "(" + Fixed(v.x, 2) + ", " + Fixed(v.y, 2) + ", " + Fixed(v.z, 2) + ")";
}

bool ParseFloat(std::string_view text, float& out) {
    text = TrimForParse(text);
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by comparing its
    // end pointer with the end of the text.
    const bool ok = !text.empty() && result.ec == std::errc{} && result.ptr == text.data() + text.size();
    out = ok ? value : 0.0f;
    return ok;
}

bool ParseInt(std::string_view text, int& out) {
    text = TrimForParse(text);
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool ok = !text.empty() && result.ec == std::errc{} && result.ptr == text.data() + text.size();
    out = ok ? value : 0;
    return ok;
}

}  // namespace Engine::Text
