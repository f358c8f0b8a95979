/*
 * Checks Engine::Text in both directions: numbers to text and text to numbers. Formatting covers
 * fixed decimals, the general form with its switch to exponents, special values, booleans and
 * vectors. Parsing is tested through an output argument whose final value counts as much as the
 * returned flag. A last test feeds formatted floats back into the parser, tying the two halves
 * together.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Engine/Core/Text.h"

namespace Text = Engine::Text;

TEST(Text, FormatsNumbersAsTheGamePrintsThem) {
    // Both strings are built while the table is initialised, so the conversions have all run
    // before the first comparison.
    struct Case {
        std::string actual, expected;
    };
    // The general form turns to an exponent once the whole part needs more digits than it may
    // show: 1234567.0f fits in seven, 12345678.0f does not. Small values switch between 0.0001f,
    // still plain, and 1e-5f. A negative number that rounds to nothing loses its sign, so -0.001f
    // gives "0.00".
    const Case cases[] = {
        // Fixed decimals round half away from zero on the exact binary value.
        {Text::Format(2.5f, "F0"), "3"},
        {Text::Format(3.5f, "F0"), "4"},
        {Text::Format(-2.5f, "F0"), "-3"},
        {Text::Format(0.5f, "F0"), "1"},
        {Text::Format(0.125, "F2"), "0.13"},
        {Text::Format(0.145f, "F2"), "0.14"},  // stored as 0.14499999...
        {Text::Format(1.005, "F2"), "1.00"},   // stored as 1.00499999...
        {Text::Format(1234.5678f, "F2"), "1234.57"},
        {Text::Format(9.999f, "F2"), "10.00"},
        {Text::Format(-1.25, "F1"), "-1.3"},
        {Text::Format(0.0f, "F2"), "0.00"},
        {Text::Format(-0.001f, "F2"), "0.00"},
        {Text::Format(123.0f, "F0"), "123"},
        {Text::Format(7.0, "F"), "7.00"},
        {Text::Format(0.000123, "F5"), "0.00012"},
        {Text::Format(1e20, "F0"), "100000000000000000000"},
        {Text::Format(1.5f, "0.000"), "1.500"},
        {Text::Format(0.05f, "0.0"), "0.1"},
        {Text::Format(2.345f, "0.00"), "2.35"},
        {Text::Format(99.5f, "0"), "100"},
        {Text::Format(1.0f / 3.0f, "f3"), "0.333"},
        // General form: 7 significant digits for floats, 15 for doubles.
        {Text::General(123456789.0f), "1.234568E+08"},
        {Text::General(12345678.0f), "1.234568E+07"},
        {Text::General(1234567.0f), "1234567"},
        {Text::General(0.15f), "0.15"},
        {Text::General(1.0f), "1"},
        {Text::General(100.0f), "100"},
        {Text::General(-0.5f), "-0.5"},
        {Text::General(0.0f), "0"},
        {Text::General(3.14159265f), "3.141593"},
        {Text::General(1e-5f), "1E-05"},
        {Text::General(0.0001f), "0.0001"},
        {Text::General(1.5e-10f), "1.5E-10"},
        {Text::General(-2.5e12f), "-2.5E+12"},
        {Text::General(1e38f), "1E+38"},
        {Text::General(0.1), "0.1"},
        {Text::General(1.0 / 3.0), "0.333333333333333"},
        {Text::General(123456789012345.0), "123456789012345"},
        {Text::General(1e15), "1E+15"},
        {Text::General(std::numeric_limits<float>::infinity()), "Infinity"},
        {Text::General(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {Text::Format(std::numeric_limits<float>::quiet_NaN(), "F2"), "NaN"},
        {Text::Format(0.15f, "G"), "0.15"},
        // Values.
        {Text::Bool(true), "True"},
        {Text::Bool(false), "False"},
        {Text::Int2(3, -4), "(3, -4)"},
        {Text::Vector3({1.0f, 2.5f, -0.125f}), "(1.00, 2.50, -0.13)"},
        {Text::Vector2({0.005f, 10.0f}), "(0.00, 10.00)"},  // 0.005f is stored just below
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Surrounding blanks and one leading sign are accepted; blank text, a comma as decimal mark and
// trailing letters are not.
TEST(Text, ParsesInvariantNumbersAndRejectsJunk) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // 1e99 is well formed but beyond the largest float, so it counts as a failure and not as
    // infinity.
    const Case floats[] = {
        {"1.5", true, 1.5f},  {" -2.25 ", true, -2.25f}, {"+3", true, 3.0f},    {"1e3", true, 1000.0f},
        {".5", true, 0.5f},   {"abc", false, 0.0f},      {"1.5x", false, 0.0f}, {"", false, 0.0f},
        {"1,5", false, 0.0f}, {"+-1", false, 0.0f},      {"   ", false, 0.0f},  {"1e99", false, 0.0f},
    };
    for (const Case& c : floats) {
        // Starting from 42 shows that a failed parse overwrites the output with zero; leaving it
        // untouched would fail the next check.
        float out = 42.0f;
        EXPECT_EQ(Text::ParseFloat(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    // 2147483647 is the largest 32-bit int. One more must be refused, neither wrapped to a
    // negative number nor held at the limit.
    const IntCase ints[] = {{"42", true, 42},
                            {"-7", true, -7},
                            {"+8", true, 8},
                            {" 12 ", true, 12},
                            {"2147483647", true, 2147483647},
                            {"2147483648", false, 0},
                            {"3.5", false, 0},
                            {"x1", false, 0},
                            {"", false, 0}};
    for (const IntCase& c : ints) {
        int out = 42;
        EXPECT_EQ(Text::ParseInt(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
}

TEST(Text, FormatThenParseRoundTripsFloats) {
    for (const float value : {0.1f, -123.456f, 1e-7f, 3.4e38f, 16777216.0f}) {
        float parsed = 0.0f;
        // Nine decimals are enough even for 1e-7f, which prints as 0.000000100. The assertion ends
        // the test on failure, since the parsed value would mean nothing.
        ASSERT_TRUE(Text::ParseFloat(Text::Format(value, "F9"), parsed)) << value;
        EXPECT_FLOAT_EQ(parsed, value);
    }
}
