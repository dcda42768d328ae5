/*
 * Checks FltToStr, which writes a double with a given number of significant digits in plain or
 * exponent form, and StrToFlt, which parses text and reports whether it was accepted. Both must
 * ignore the C locale. A 15-digit text must read back to within a relative 1e-14.
 */
#include "shared/FlEditCo.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

// One case: the input value, the requested digits and the exact text expected.
struct FltCase {
    double value;
    int digits;
    const char *text;
};

TEST(FltToStr, FormsAndRounding)
{
    // With 5 digits, 100000 stays plain but 100000.5 needs a sixth digit and switches to exponent
    // form. Plain form drops trailing zeros ("0.5"); exponent form keeps them ("1.23400E-6").
    // Digits below 2 count as 2.
    const FltCase cases[] = {
        {0, 5, "0"},
        {0.5, 5, "0.5"},
        {12, 5, "12"},
        {1.000004, 5, "1"},
        {100000, 5, "100000"},
        {100000.5, 5, "1.00001E+5"},   // exact tie rounds up
        {0.00001, 5, "0.00001"},
        {123456.7, 5, "1.23457E+5"},
        {0.000001234, 5, "1.23400E-6"},
        {-0.015625, 5, "-0.01563"},    // exact tie on the fifth decimal
        {99999.999999, 5, "100000"},
        {999999.5, 5, "1.00000E+6"},   // carry into the exponent
        {-2.5e-7, 5, "-2.50000E-7"},
        {2.0 / 3.0, 1, "0.67"},         // digits raised to 2
        {2.0 / 3.0, 15, "0.666666666666667"},
        {1e20, 15, "1E+20"},
        {1.5e-7, 15, "1.5E-7"},
        {0.00001, 15, "0.00001"},
        {123.456, 2, "1.2E+2"},
        {99.96, 3, "100"},
        {1234567, 7, "1234567"},
        {-0.125, 2, "-0.13"},
        {57.29577951308232, 15, "57.2957795130823"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FltToStr(c.value, c.digits), c.text) << c.value << " digits " << c.digits;
}

// Either "," or "." is accepted as the single decimal mark, and surrounding spaces are allowed.
// Grouped thousands, inf, nan, hex, overflow (1e400) and stray characters are refused. An
// underflow such as 1e-400 reads as 0.
TEST(StrToFlt, AcceptsAndRefuses)
{
    struct Case {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"1,5", true, 1.5},     {"1.5", true, 1.5},     {"-2e3", true, -2000},  {" 7 ", true, 7},
        {"+3.25E-2", true, 0.0325}, {".5", true, 0.5}, {"5.", true, 5},        {"1e-400", true, 0},
        {"1.000,5", false, 0},  {"1,000.5", false, 0}, {"", false, 0},         {"  ", false, 0},
        {"inf", false, 0},      {"nan", false, 0},     {"0x1p3", false, 0},    {"1e400", false, 0},
        {"1e", false, 0},       {"e5", false, 0},      {"1 2", false, 0},      {"--1", false, 0},
        {".", false, 0},        {"1.5x", false, 0},
    };
    for (const auto &c : cases) {
        // The preset -99 is only compared when the text is accepted.
        double v = -99;
        EXPECT_EQ(StrToFlt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(FloatText, IgnoresTheProcessLocale)
{
    // Under a German locale printf would write ","; our text must not change.
    const char *old = std::setlocale(LC_ALL, nullptr);
    // The name is copied because the next setlocale call may overwrite the returned string. If the
    // German locale is missing, setlocale fails and the C locale stays in force.
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(FltToStr(1.25, 15), "1.25");
    double v = 0;
    EXPECT_TRUE(StrToFlt("2.75", v));
    EXPECT_EQ(v, 2.75);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(FloatText, RoundTripsFifteenDigits)
{
    for (double x : {0.1, 1.0 / 3.0, 12345.678901234, -9.87654321e-3, 6.02214076e23}) {
        double back = 0;
        ASSERT_TRUE(StrToFlt(FltToStr(x, 15), back));
        // The tolerance scales with the value: for 6.02214076e23 it is about 6e9.
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-14);
    }
}
