#include "vortan/graphic/IsoLegend.h"
#include "vortan/graphic/WCGraphic.h"
#include "vortan/graphic/uGrafSuchgeb.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

TWCGraphic Box(int W, int H)
{
    TWCGraphic WC;
    WCAttach(WC, nullptr, QSize(W, H));
    return WC;
}

} // namespace

TEST(WCGraphic, AttachAndWindow)
{
    TWCGraphic WC = Box(101, 51);
    EXPECT_EQ(WC.MaxX, 100);
    EXPECT_EQ(WC.MaxY, 50);
    EXPECT_EQ(WC.XMin, -1);
    EXPECT_EQ(WC.YMax, 1);
    // Reversed limits are ordered; scales (pixels - 1) / span.
    WCSetWindow(WC, 10, 4, 0, -1);
    EXPECT_EQ(WC.XMin, 0);
    EXPECT_EQ(WC.XMax, 10);
    EXPECT_EQ(WC.YMin, -1);
    EXPECT_EQ(WC.YMax, 4);
    EXPECT_DOUBLE_EQ(WC.XScale, 10);
    EXPECT_DOUBLE_EQ(WC.YScale, 10);
    // A zero span is widened by 5e-13 on both sides.
    WCSetWindow(WC, 2, 0, 2, 1);
    EXPECT_DOUBLE_EQ(WC.XMin, 2 - 5e-13);
    EXPECT_DOUBLE_EQ(WC.XMax, 2 + 5e-13);
}

TEST(WCGraphic, PixelMappingTable)
{
    TWCGraphic WC = Box(101, 51);
    WCSetWindow(WC, 0, -1, 10, 4); // 10 pixels per unit both ways
    const struct {
        double X, Y;
        int PX, PY;
    } Faelle[] = {
        {0, -1, 0, 50}, {10, 4, 100, 0}, {5, 1.5, 50, 25}, {0.26, -0.94, 3, 49},
        // Half pixels round to even, as the original rounding did.
        {0.25, -0.75, 2, 48},
        // Far outside stays an int; NaN gives pixel 0 (row MaxY).
        {1e300, -1e300, 1000000, 1000050}, {std::nan(""), std::nan(""), 0, 50},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.X);
        EXPECT_EQ(WCToPixelX(WC, F.X), F.PX);
        EXPECT_EQ(WCToPixelY(WC, F.Y), F.PY);
    }
    EXPECT_TRUE(WCInside(WC, 0, 4));
    EXPECT_FALSE(WCInside(WC, -0.001, 0));
    EXPECT_FALSE(WCInside(WC, std::nan(""), 0));
}

TEST(WCGraphic, TextBoxAlignmentTable)
{
    TWCGraphic WC = Box(201, 101); // middle at (100, 50)
    const struct {
        uint8_t H, V;
        int PX, PY;
        QRect Box;
    } Faelle[] = {
        {0, 0, 10, 10, {11, 11, 25, 12}},
        {1, 1, 10, 10, {-15, -2, 25, 12}},
        {2, 2, 10, 10, {-2, 4, 25, 12}},
        // 3/3 in the upper right quarter: left of and below the point.
        {3, 3, 150, 20, {125, 21, 25, 12}},
        // 3/3 in the lower left quarter: right of and above.
        {3, 3, 20, 80, {21, 68, 25, 12}},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(int(F.H) * 10 + F.V);
        WCSetTextAlign(WC, F.H, F.V);
        EXPECT_EQ(WCTextBoxRect(WC, 20, 12, F.PX, F.PY), F.Box);
    }
}

TEST(WCGraphic, InvertingTwiceRestoresThePicture)
{
    QImage Bild(60, 40, QImage::Format_RGB32);
    Bild.fill(qRgb(10, 120, 200));
    Bild.setPixel(30, 5, qRgb(1, 2, 3));
    const QImage Vorher = Bild.copy();
    QPainter P(&Bild);
    TWCGraphic WC;
    WCAttach(WC, &P, Bild.size());
    TGrafSuchgebiet Box, Linie;
    GrafSuchgebietInit(Box);
    GrafSuchgebietInit(Linie);
    Box.A = {-0.5, -0.5};
    Box.B = {0.5, 0.5};
    Box.Valid = Linie.Valid = true;
    GrafSuchgebietToggleBox(Box, WC);
    GrafSuchgebietToggleLine(Linie, WC);
    P.end();
    EXPECT_TRUE(Box.Shown);
    EXPECT_NE(Bild, Vorher);
    // The top edge runs along row 39 - round(1.5 * 19.5) = 10 from column 15 to 44; inverted.
    EXPECT_EQ(Bild.pixel(30, 10) & 0xFFFFFF, 0xFFFFFFu ^ 0x0A78C8u);
    P.begin(&Bild);
    WCAttach(WC, &P, Bild.size());
    GrafSuchgebietToggleBox(Box, WC);
    GrafSuchgebietToggleLine(Linie, WC);
    P.end();
    EXPECT_FALSE(Box.Shown);
    EXPECT_EQ(Bild, Vorher);
    // Not valid: nothing is drawn, only the state flips.
    TGrafSuchgebiet Leer;
    P.begin(&Bild);
    GrafSuchgebietToggleBox(Leer, WC);
    P.end();
    EXPECT_TRUE(Leer.Shown);
    EXPECT_EQ(Bild, Vorher);
}

TEST(IsoLegend, ValuesTable)
{
    // Range 0 ... 1 with alpha 1: 0, 0.1, ..., 1; with alpha 0.2 the second is 0.1^5.
    for (int K = 1; K <= 11; ++K)
        EXPECT_NEAR(IsoLegendValue(0, 1, 1, K), (K - 1) / 10.0, 1e-15);
    EXPECT_NEAR(IsoLegendValue(0, 1, 0.2, 2), 1e-5, 1e-18);
    EXPECT_NEAR(IsoLegendValue(-2, 6, 1, 6), 2.0, 1e-15);
    // Tiny magnitudes show as 0; an exponent of 0 gives no number, shown as "---".
    EXPECT_EQ(IsoLegendValue(-1e-30, 1e-30, 1, 6), 0.0);
    EXPECT_EQ(IsoLegendText(0, 1, 0, 11), "---");
    EXPECT_FALSE(IsoLegendRangeUsable(1, 1 + 1e-13));
    EXPECT_FALSE(IsoLegendRangeUsable(0, INFINITY));
    EXPECT_TRUE(IsoLegendRangeUsable(3, 1));
}

TEST(IsoLegend, ColoursOfTheSteps)
{
    EXPECT_EQ(IsoLegendColor(1), IsoColorOf(0, 0, 255));
    EXPECT_EQ(IsoLegendColor(6), IsoColorOf(128, 255, 0));
    EXPECT_EQ(IsoLegendColor(11), IsoColorOf(255, 0, 255));
    EXPECT_EQ(IsoLegendColor(0), 0u);
    EXPECT_EQ(IsoLegendColor(12), 0u);
}
