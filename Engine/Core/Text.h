#pragma once

#include <string>
#include <string_view>

#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

// Number and value text exactly as the game shows and saves it, independent of the C locale:
// '.' decimal point, no digit grouping, "Infinity"/"NaN" for the special values.
namespace Engine::Text {

// Fixed decimals: "F0", "F2", "F<n>" (plain "F" is two decimals) or the patterns "0", "0.0",
// "0.00", "0.000", ... Halves round away from zero on the exact binary value (2.5f -> "3",
// 0.125 -> "0.13"). "G" or an empty format gives General. A value that rounds to zero prints
// without a minus sign.
std::string Format(float value, std::string_view format);
std::string Format(double value, std::string_view format);

// Shortest general form with up to 7 significant digits (15 for double), switching to
// "1.234568E+08" style when the decimal exponent is at least the digit count or below -4.
std::string General(float value);
std::string General(double value);

std::string Bool(bool value);
// "(x, y)"
std::string Int2(int x, int y);
// "(x.xx, y.yy)" and "(x.xx, y.yy, z.zz)": two decimals per component.
std::string Vector2(const Engine::Vector2& v);
std::string Vector3(const Engine::Vector3& v);

// Accept surrounding white space and a leading '+' or '-'; anything else that is not a number
// (junk, trailing characters, out of range) returns false and sets out to 0.
bool ParseFloat(std::string_view text, float& out);
bool ParseInt(std::string_view text, int& out);

}  // namespace Engine::Text
