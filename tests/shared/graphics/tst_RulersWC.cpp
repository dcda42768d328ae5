// Ruler steps, tick positions and labels, checked as numbers.
#include "shared/graphics/RulersWC.h"

#include <QtTest>

namespace {

// Gathers the major tick labels in drawing order.
std::vector<std::string> Labels(const TRulerScale &s)
{
    std::vector<std::string> r;
    for (const TRulerTick &t : s.Major) r.push_back(t.Label);
    return r;
}

std::vector<int> Pixels(const std::vector<TRulerTick> &ticks)
{
    std::vector<int> r;
    for (const TRulerTick &t : ticks) r.push_back(t.Pixel);
    return r;
}

} // namespace

class TestRulersWC : public QObject {
    Q_OBJECT
private slots:
    // A 300-pixel ruler keeps 20 pixels at each end, so 260 pixels of scale remain. For 0..100
    // that is 2.6 px per unit; 40 px needs 15.4 units, rounded up to the step 20.
    void steps_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("major");
        QTest::addColumn<double>("minor");
        // 260 pixels of scale, at least 40 between labels.
        QTest::newRow("0..100") << 0.0 << 100.0 << 20.0 << 5.0;
        QTest::newRow("0..0.001") << 0.0 << 0.001 << 0.0002 << 0.00005;
        // Steps come from 1, 2 and 5 times a power of ten; minor steps are a quarter of a 2-step
        // and a fifth of a 1- or 5-step (20 → 5, 10 → 2).
        QTest::newRow("0..13") << 0.0 << 13.0 << 2.0 << 0.5;
        QTest::newRow("0..6.5") << 0.0 << 6.5 << 1.0 << 0.2;
        QTest::newRow("0..26") << 0.0 << 26.0 << 5.0 << 1.0;
        QTest::newRow("0..60") << 0.0 << 60.0 << 10.0 << 2.0;
        // The expected steps in this row are never compared, since steps() returns early for any
        // range up to 1e-5.
        QTest::newRow("tiny 0..2e-7") << 0.0 << 2e-7 << 5e-8 << 1e-8; // refused below 1e-5
    }
    void steps()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, major);
        QFETCH(double, minor);
        TRulerWC r;
        r.resize(300, 24);
        r.SetLeftValue(lo);
        r.SetRightValue(hi);
        const TRulerScale s = r.ComputeScale();
        if (hi - lo <= 1e-5) {
            QVERIFY(!s.Valid);
            return;
        }
        QVERIFY(s.Valid);
        // Relative tolerance, because the steps range from 5e-5 to 20.
        QVERIFY(std::fabs(s.MajorStep - major) < major * 1e-9);
        QVERIFY(std::fabs(s.MinorStep - minor) < minor * 1e-9);
    }

    // Majors sit at 20 + 52k because 20 units × 2.6 = 52 px; minors every 5 units give 100 / 5 + 1
    // = 21 ticks, the second at 20 + 13 = 33.
    void ticksAndLabels0To100()
    {
        TRulerWC r;
        r.resize(300, 24);
        r.SetLeftValue(0);
        r.SetRightValue(100);
        const TRulerScale s = r.ComputeScale();
        QCOMPARE(s.PixelsPerUnit, 2.6);
        QCOMPARE(Labels(s), (std::vector<std::string>{"0", " 20", " 40", " 60", " 80", " 100"}));
        QCOMPARE(Pixels(s.Major), (std::vector<int>{20, 72, 124, 176, 228, 280}));
        QCOMPARE(s.Minor.size(), size_t(21));
        QCOMPARE(s.Minor[1].Pixel, 33);
        QCOMPARE(r.ValueToPixel(50), 150);
    }

    void smallRangeLabels()
    {
        TRulerWC r;
        r.resize(300, 24);
        r.SetLeftValue(0);
        r.SetRightValue(0.001);
        const TRulerScale s = r.ComputeScale();
        // Small values are printed as plain decimals, not in exponent form.
        QCOMPARE(Labels(s), (std::vector<std::string>{"0", " 0.0002", " 0.0004", " 0.0006", " 0.0008", " 0.001"}));
    }

    // The decimals follow the step, so 1000.00002 with step 0.00001 keeps five places; a zero step
    // still prints 2.5.
    void labelsKeepTheStepsDecimals()
    {
        // Around 1000 a fixed five-digit rule would print 1000.00001 and 1000.00003 alike.
        QCOMPARE(TRulerWC::HorizontalLabel(1000.00002, 0.00001), std::string(" 1000.00002"));
        QCOMPARE(TRulerWC::HorizontalLabel(-20, 10), std::string("-20"));
        QCOMPARE(TRulerWC::HorizontalLabel(12345, 5), std::string(" 12345"));
        QCOMPARE(TRulerWC::HorizontalLabel(1e7, 1e6), std::string(" 10000000"));
        QCOMPARE(TRulerWC::HorizontalLabel(2.5, 0), std::string(" 2.5"));
    }

    // With left 10 and right 0 the ruler is reversed: 0 sits at the right end (280) and 10 at the
    // left (20).
    void reversedRuler()
    {
        TRulerWC r;
        r.resize(300, 24);
        r.SetLeftValue(10);
        r.SetRightValue(0);
        QVERIFY(r.Reversed());
        QCOMPARE(r.ValueToPixel(0), 280);
        QCOMPARE(r.ValueToPixel(10), 20);
        // Without the inner bevel, the first Line call is the base line, so the arrow follows
        // directly.
        r.SetBevelInner(TRulerWC::bvNone);
        TRecordingDevice rec;
        r.PaintTo(rec);
        auto lines = rec.CallsOf("Line");
        // Base line, then the arrow: shaft and flanks with the tip at the left end.
        QCOMPARE(lines[0]->Args, (std::vector<int>{20, 22, 280, 22}));
        QCOMPARE(lines[1]->Args, (std::vector<int>{40, 2, 22, 2}));
        QCOMPARE(lines[2]->Args, (std::vector<int>{22, 2, 27, 0}));
    }

    // Equal ends are not treated as reversed; the scale has no ticks, so only the frame lines are
    // drawn and no text.
    void equalValuesDrawNoTicks()
    {
        TRulerWC r;
        r.resize(300, 24);
        r.SetLeftValue(3);
        r.SetRightValue(3);
        QVERIFY(!r.Reversed());
        TRecordingDevice rec;
        r.PaintTo(rec);
        QCOMPARE(rec.CallsOf("Line").size(), size_t(4 + 4)); // bevel, base line and arrow
        QVERIFY(rec.CallsOf("Text").empty());
    }

    // More than three major ticks exist, but only the zero tick gets a label.
    void showOnlyZero()
    {
        TRulerWC r;
        r.resize(300, 24);
        r.SetLeftValue(-5);
        r.SetRightValue(5);
        r.SetShowOnlyZero(true);
        const TRulerScale s = r.ComputeScale();
        int labelled = 0;
        for (const TRulerTick &t : s.Major)
            if (!t.Label.empty()) {
                ++labelled;
                QCOMPARE(t.Label, std::string("0"));
            }
        QCOMPARE(labelled, 1);
        QVERIFY(s.Major.size() > 3);
    }

    // 1234.55 needs seven characters, 42 px, more than the 40 px allowed, so the in-between labels
    // are printed rounded to 1235.
    void verticalLabelsShrinkToFit()
    {
        TRulerWC r;
        r.SetHorizontal(false);
        r.resize(48, 200);
        r.SetLeftValue(1234.5);
        r.SetRightValue(1234.7);
        TRecordingDevice rec;
        rec.SetFont(r.DeviceFont()); // 12 px: 6 px per character, at most 40 px wide
        const TRulerScale s = r.ComputeScale(&rec);
        QCOMPARE(s.MajorStep, 0.05);
        std::vector<std::string> want{"1234.5", "1235", "1234.6", "1235", "1234.7"};
        QCOMPARE(Labels(s), want);
        // Values grow upwards: the lowest value sits at the bottom end.
        QCOMPARE(s.Major.front().Pixel, 180);
        QCOMPARE(s.Major.back().Pixel, 20);
    }

    // Top = tick + 4 − 11, clamped to 0..300 − 14: 150 gives 143, 7 gives exactly 0, and 293 gives
    // exactly 286, while 299 is clamped to 286.
    void verticalLabelTop_data()
    {
        QTest::addColumn<int>("Tick");
        QTest::addColumn<int>("Expected");
        // A text 14 pixels high with an ascent of 11, its baseline 4 below the tick, in a strip 300
        // pixels high.
        QTest::newRow("inside") << 150 << 143;
        QTest::newRow("at the top end") << 0 << 0;
        QTest::newRow("just inside at the top") << 7 << 0;
        QTest::newRow("at the bottom end") << 299 << 286;
        QTest::newRow("just inside at the bottom") << 293 << 286;
    }
    void verticalLabelTop()
    {
        QFETCH(int, Tick);
        QFETCH(int, Expected);
        QCOMPARE(VerticalRulerLabelTop(Tick, 11, 14, 300), Expected);
        // A strip lower than the text keeps the text's top.
        QCOMPARE(VerticalRulerLabelTop(Tick, 11, 14, 10), 0);
    }

    // A vertical ruler whose scale reaches its ends, as beside the viewer's picture: the end
    // labels stand whole inside the strip.
    void verticalEndLabelsInside()
    {
        // Distances of 0 and 1 make the scale reach both ends of the strip, so the end labels
        // would stick out unless they were moved inside.
        TRulerWC r;
        r.SetHorizontal(false);
        r.resize(41, 300);
        r.SetLeftDist(0);
        r.SetRightDist(1);
        r.SetLeftValue(-4);
        r.SetRightValue(4);
        TRecordingDevice rec;
        r.PaintTo(rec);
        const auto texts = rec.CallsOf("Text");
        // Labels every 2: -4 on the bottom pixel, 4 on the top one.
        QCOMPARE(texts.size(), size_t(5));
        QCOMPARE(texts.front()->Text, std::string("-4"));
        QCOMPARE(texts.back()->Text, std::string("4"));
        // The height of one character gives the text height that every label must fit within the
        // 300 pixels.
        const TTextExtent e = rec.TextExtent("5"); // 12 px high
        for (const TDrawCall *t : texts) {
            const int top = t->Args[1];
            QVERIFY2(top >= 0 && top + e.Height <= 300, (t->Text + " at " + std::to_string(top)).c_str());
        }
    }

    // At 1e17 the offset dwarfs the range, and at ±1e300 the range is near overflow; either way
    // the number of major ticks stays at 7 or fewer.
    void hugeOffsetsStayBounded()
    {
        TRulerWC r;
        r.resize(300, 24);
        r.SetLeftValue(1e17);
        r.SetRightValue(1e17 + 1000);
        const TRulerScale s = r.ComputeScale();
        QVERIFY(s.Valid);
        QVERIFY(s.Major.size() <= 7);
        r.SetLeftValue(-1e300);
        r.SetRightValue(1e300);
        QVERIFY(r.ComputeScale().Major.size() <= 7);
    }

    // Out-of-range settings are ignored: a negative distance keeps 20 and a zero minimal distance
    // keeps 40.
    void distsAreValidated()
    {
        TRulerWC r;
        r.SetLeftDist(-1);
        QCOMPARE(r.LeftDist(), 20);
        r.SetMinimalDist(0);
        QCOMPARE(r.MinimalDist(), 40);
        r.resize(60, 24);
        r.SetLeftValue(0);
        r.SetRightValue(1);
        QVERIFY(!r.ComputeScale().Valid); // 20 pixels of scale cannot hold a 40 pixel step
    }
};

// Generates main(), which runs every private slot as a test case.
QTEST_MAIN(TestRulersWC)
#include "tst_RulersWC.moc"
