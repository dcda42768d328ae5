/*
 * Tests the iso grid: a fresh grid's state, refusal of cells outside 1..243, how a cell's value
 * and flags become a colour, the colour ramp and power helpers, lookup of the node nearest a
 * point, and what clearing keeps. Each test builds its own grid through TIsoArrayHolder, so
 * nothing carries over between tests. Colours are checked as separate red, green and blue parts,
 * so a failure shows which one differs.
 */
#include "vortan/engine/IsoArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
struct Rgb {
    int r, g, b;
};
Rgb Split(TIsoColor c) { return {IsoColorRed(c), IsoColorGreen(c), IsoColorBlue(c)}; }
void ExpectRgb(TIsoColor c, int r, int g, int b)
{
    const Rgb x = Split(c);
    EXPECT_EQ(x.r, r);
    EXPECT_EQ(x.g, g);
    EXPECT_EQ(x.b, b);
}
} // namespace

TEST(IsoArray, NewGridDrawsNotComputedGrey)
{
    TIsoArrayHolder h;
    // One pixel per cell of the 243 x 243 grid; every pixel must come out in the grey used for
    // cells not yet computed.
    std::vector<TIsoColor> px(243 * 243);
    IsoArrayDraw(h.Grid, px.data());
    for (TIsoColor c : px) ASSERT_EQ(c, IsoColorOf(160, 160, 160));
    double a, b;
    EXPECT_FALSE(IsoArrayGetValueRange(h.Grid, a, b));
    EXPECT_FALSE(IsoArrayIsFilled(h.Grid));
    EXPECT_DOUBLE_EQ(IsoArrayGetAlpha(h.Grid), 0.2);
}

TEST(IsoArray, CellAccessRefusesOutside)
{
    TIsoArrayHolder h;
    TIsoCell c{2.5, 0x83}, out;
    // Indices 0 and 244 lie just outside the valid 1..243, on each axis in turn.
    for (auto [i, j] : {std::pair{0, 1}, {1, 0}, {244, 1}, {1, 244}}) {
        EXPECT_FALSE(IsoArraySetCell(h.Grid, i, j, &c));
        EXPECT_FALSE(IsoArrayGetCell(h.Grid, i, j, &out));
        EXPECT_EQ(IsoArrayCellColor(h.Grid, i, j), IsoColorOf(160, 160, 160));
    }
    EXPECT_EQ(IsoArrayColumn(h.Grid, 0), nullptr);
    // Column 28's cell j = 5 sits at offset 4 in that column's array.
    ASSERT_TRUE(IsoArraySetCell(h.Grid, 28, 5, &c));
    // Column 28 is the first of slab 1; a column's cells are contiguous in j.
    EXPECT_EQ(IsoArrayColumn(h.Grid, 28)[4].Value, 2.5);
    EXPECT_TRUE(IsoArrayGetCell(h.Grid, 28, 5, &out));
    EXPECT_EQ(out.Flags, 0x83);
}

TEST(IsoArray, CellColours)
{
    TIsoArrayHolder h;
    TIsoArray *g = h.Grid;
    // Two extensions from an empty range give 1 ... 3, so 1.0 is the bottom of the ramp and 3.0
    // its top.
    IsoArrayExtendValueRange(g, 1.0);
    IsoArrayExtendValueRange(g, 3.0);
    struct Case {
        double value;
        uint8_t flags;
        Rgb rgb;
    } cases[] = {
        {1.0, 0x03, {0, 0, 255}},     // minimum: blue
        {3.0, 0x03, {255, 0, 255}},   // maximum: magenta
        {1.0, 0x23, {40, 40, 167}},   // dimmed blue
        {0.0, 0x01, {192, 192, 192}}, // infeasible, even
        {0.0, 0x11, {224, 224, 224}}, // infeasible, odd
        {0.0, 0x00, {160, 160, 160}}, // not computed
        {NAN, 0x03, {160, 160, 160}}, // a value that is no number counts as not computed
    };
    for (const auto &c : cases) {
        TIsoCell cell{c.value, c.flags};
        IsoArraySetCell(g, 10, 10, &cell);
        ExpectRgb(IsoArrayCellColor(g, 10, 10), c.rgb.r, c.rgb.g, c.rgb.b);
    }
}

TEST(IsoArray, ConstantValuesAreBlue)
{
    TIsoArrayHolder h;
    // A range of zero width still maps its single value to the ramp's low end, blue.
    IsoArrayExtendValueRange(h.Grid, 7.0);
    TIsoCell cell{7.0, 0x03};
    IsoArraySetCell(h.Grid, 1, 1, &cell);
    ExpectRgb(IsoArrayCellColor(h.Grid, 1, 1), 0, 0, 255);
}

TEST(IsoColors, RampPowerAndGreyBands)
{
    ExpectRgb(IsoRampColor(0.5), 128, 255, 0);
    // Positions outside 0 ... 1 on either side give black rather than being clamped.
    ExpectRgb(IsoRampColor(1.2), 0, 0, 0);
    ExpectRgb(IsoRampColor(1.0), 255, 0, 255);
    ExpectRgb(IsoRampColor(-0.2), 0, 0, 0);
    ExpectRgb(IsoRampColor(0.0), 0, 0, 255);
    ExpectRgb(IsoRampColor(0.1), 0, 128, 255); // half way blue to cyan
    // The power keeps the sign of its base: -(0.5^0.5) is about -0.7071.
    EXPECT_NEAR(IsoPower(-0.5, 0.5), -0.70710678, 1e-8);
    // A magnitude this small comes out as exactly 0.
    EXPECT_EQ(IsoPower(1e-35, 0.2), 0.0);
    EXPECT_NEAR(IsoPowerInverse(IsoPower(0.3, 0.2), 0.2), 0.3, 1e-12);
    ExpectRgb(IsoGreyBandColor(0.1), 128, 128, 128); // frac(0.5) = 0.5
    ExpectRgb(IsoGreyBandColor(-0.1), 0, 0, 0);
    // The legend steps are the ramp at 0, 0.1, ..., 1.0.
    const int steps[11] = {18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23};
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(IsoRampColor(k / 10.0), IsoPaletteColor(steps[k])) << k;
}

TEST(IsoArray, ValueAtRoundsToTheNearestNode)
{
    TIsoArrayHolder h;
    TIsoArray *g = h.Grid;
    double v;
    uint16_t f;
    // Without axis ranges there is no mapping from a point to a node, so the lookup fails.
    EXPECT_FALSE(IsoArrayValueAt(g, v, f, 0, 0)); // no axis ranges yet
    IsoArraySetXRange(g, 0, 242);
    IsoArraySetYRange(g, -1, 1);
    TIsoCell cell{4.5, 0x03};
    // With x over 0 ... 242 each node is one unit wide; x = 0 is column 1 and y = 1, the top of
    // its range, is row 243.
    IsoArraySetCell(g, 1, 243, &cell);
    ASSERT_TRUE(IsoArrayValueAt(g, v, f, 0, 1));
    EXPECT_EQ(v, 4.5);
    EXPECT_EQ(f, 3);
    EXPECT_TRUE(IsoArrayValueAt(g, v, f, -0.4, 1));
    // -0.6 rounds to the node before column 1, outside the grid, while -0.4 still rounds to column
    // 1; likewise 242.6 rounds past column 243.
    EXPECT_FALSE(IsoArrayValueAt(g, v, f, -0.6, 1));
    EXPECT_FALSE(IsoArrayValueAt(g, v, f, 242.6, 0));
}

TEST(IsoArray, ClearKeepsAxesAndColourParameters)
{
    TIsoArrayHolder h;
    TIsoArray *g = h.Grid;
    IsoArraySetXRange(g, 2, 3);
    IsoArraySetColorParams(g, 1, 0.7);
    IsoArrayExtendValueRange(g, 5);
    IsoArraySetFilled(g);
    TIsoCell cell{1, 3};
    IsoArraySetCell(g, 5, 5, &cell);
    // Clearing keeps the axis range and the alpha from the colour parameters but drops the value
    // range, the filled mark and every cell's flags.
    ASSERT_TRUE(IsoArrayClear(g));
    double a, b;
    EXPECT_TRUE(IsoArrayGetXRange(g, a, b));
    EXPECT_EQ(a, 2);
    EXPECT_FALSE(IsoArrayGetValueRange(g, a, b));
    EXPECT_FALSE(IsoArrayIsFilled(g));
    EXPECT_DOUBLE_EQ(IsoArrayGetAlpha(g), 0.7);
    TIsoCell out;
    IsoArrayGetCell(g, 5, 5, &out);
    EXPECT_EQ(out.Flags, 0);
}
