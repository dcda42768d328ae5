// World-to-pixel mapping, nice scales, primitives and the print cycle, checked on a recording device.
#include "shared/graphics/CanvWC.h"
#include "shared/graphics/PrAboFrm.h"
#include "support/RecordingCycle.h"

#include <QFile>
#include <QPushButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <set>

namespace {

using ScreenCycle = TRecordingCycle;

// A printer page with exactly 10 pixels per millimetre.
class FakeTarget : public TPrintTarget {
public:
    // Metrics hands these out as HS, VS, HR, VR. Each pixel count is one more than ten times its
    // millimetres, which gives the density of 10 per millimetre that printCycleLayout expects,
    // computed as pdfPageLayout does: (2801 - 1) / 280 = 10 and (2001 - 1) / 200 = 10.
    // printFrameMargins keeps this by setting HR = hs * 10 + 1.
    int HS = 280, VS = 200, HR = 2801, VR = 2001;
    // Stays 0 unless the canvas calls SetOrientation, so
    // orientationThreeWithoutIsotropicLeavesPrinter reads 0 as a printer left untouched.
    int Orientation = 0;
    std::string Title;
    // Record which document calls the canvas made. abortStopsDrawing expects Aborted set and Ended
    // still false after an aborted cycle.
    bool Started = false, Ended = false, Aborted = false;
    // Every drawing call of a print cycle lands here, because BeginDoc hands this recorder to the
    // canvas.
    TRecordingDevice Rec;
    void SetTitle(const std::string &T) override { Title = T; }
    void SetOrientation(int O) override { Orientation = O; }
    // Never returns null, so BeginPrint always gets a device to draw on.
    TCanvasDevice *BeginDoc() override { Started = true; return &Rec; }
    void EndDoc() override { Ended = true; }
    void AbortDoc() override { Aborted = true; }
    void Metrics(int &a, int &b, int &c, int &d) override { a = HS; b = VS; c = HR; d = VR; }
};

// The real printer underneath, every call logged on the way.
class RecordingPrinterTarget : public TQPrinterTarget {
public:
    using TQPrinterTarget::TQPrinterTarget;
    // Set only when the real printer yields a device; pdfPageLayout checks it to know the document
    // began.
    std::unique_ptr<TRecordingDevice> Rec;
    TCanvasDevice *BeginDoc() override
    {
        // The printer opens the document first; the recorder then wraps the device it returned and
        // passes each call on to it.
        TCanvasDevice *d = TQPrinterTarget::BeginDoc();
        // With no printer device there is no recorder, and the canvas sees the same null a bare
        // printer target would give it.
        if (!d) return nullptr;
        Rec = std::make_unique<TRecordingDevice>(d);
        return Rec.get();
    }
};

// Gives the last recorded call named op, or null when there is none; callers verify the pointer
// before they read Args.
const TDrawCall *LastOf(const TRecordingDevice &r, const std::string &op)
{
    auto v = r.CallsOf(op);
    return v.empty() ? nullptr : v.back();
}

// Turns a brace list into std::vector<int>. Inside QCOMPARE a bare brace list would be split at
// its commas by the preprocessor, but wrapped in this call's parentheses it stays one macro
// argument.
std::vector<int> Args(std::initializer_list<int> l) { return l; }

} // namespace

// Each slot builds its own recording cycle, canvas and target, so no drawing state passes from one
// case to the next.
class TestCanvWC : public QObject {
    Q_OBJECT
private slots:
    void niceStep_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("step");
        // The rows expect the largest of 1, 2 or 5 times a power of ten not above x: 630 gives
        // 500, 25 gives 20, 0.0012 gives 0.001.
        QTest::newRow("0.3") << 0.3 << 0.2;
        QTest::newRow("7") << 7.0 << 5.0;
        QTest::newRow("10") << 10.0 << 10.0;
        QTest::newRow("25") << 25.0 << 20.0;
        QTest::newRow("1.25") << 1.25 << 1.0;
        QTest::newRow("0.0012") << 0.0012 << 0.001;
        QTest::newRow("630") << 630.0 << 500.0;
    }
    void niceStep()
    {
        QFETCH(double, x);
        QFETCH(double, step);
        // QCOMPARE on doubles is a fuzzy compare, so results such as 0.2 or 0.001 need not be
        // bit-exact.
        QCOMPARE(NiceStep(x), step);
    }

    void normalizeRange_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("ra");
        QTest::addColumn<double>("rb");
        QTest::addColumn<int>("flags");
        // Flags: 1 when the ends were swapped, 2 when a zero width was widened, 3 for both.
        QTest::newRow("ordered") << 1.0 << 2.0 << 1.0 << 2.0 << 0;
        QTest::newRow("swapped") << 2.0 << 1.0 << 1.0 << 2.0 << 1;
        // The widened rows fit |x| / 2 + 1 on each side: 5 becomes 1.5 .. 8.5, 0 becomes -1 .. 1,
        // -4 becomes -7 .. -1.
        QTest::newRow("zero width at 5") << 5.0 << 5.0 << 1.5 << 8.5 << 2;
        QTest::newRow("zero width at 0") << 0.0 << 0.0 << -1.0 << 1.0 << 2;
        // A difference of 1e-10 still counts as zero width, and b below a also sets the swap flag,
        // giving 3.
        QTest::newRow("tiny at -4") << -4.0 << -4.0000000001 << -7.0 << -1.0 << 3;
    }
    void normalizeRange()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, ra);
        QFETCH(double, rb);
        QFETCH(int, flags);
        // NormalizeRange changes a and b in place, and the checks below read the changed values.
        QCOMPARE(NormalizeRange(a, b), flags);
        QVERIFY(std::fabs(a - ra) < 1e-9);
        QVERIFY(std::fabs(b - rb) < 1e-9);
    }

    void floatToShortStr_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.5") << 2.5 << "2.5";
        // A value this close to zero prints as "0" with no minus sign.
        QTest::newRow("-1e-9") << -0.000000001 << "0";
        QTest::newRow("100") << 100.0 << "100";
        QTest::newRow("-0.25") << -0.25 << "-0.25";
        // The binary error of 0.1 + 0.2 does not reach the text.
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
    }
    void floatToShortStr()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(FloatToShortStr(x)), text);
    }

    void mappingHalvesToEven()
    {
        // World 0 .. 639 by 0 .. 479 on 640 x 480 pixels gives exactly one pixel per unit, so the
        // rounding shows directly.
        ScreenCycle c(640, 480, {0, 479, 639, 0}, false);
        QCOMPARE(c.Canvas.ScaleX(), 1.0);
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QCOMPARE(c.Canvas.WorldToPixelX(2.5), 2);
        QCOMPARE(c.Canvas.WorldToPixelX(3.5), 4);
        // World y grows upwards, so world 0 is the bottom row, 479.
        QCOMPARE(c.Canvas.WorldToPixelY(0), 479);
        QCOMPARE(c.Canvas.WorldToPixelY(2.5), 477);
        QCOMPARE(c.Canvas.PixelToWorldX(10), 10.0);
        QCOMPARE(c.Canvas.PixelToWorldY(479), 0.0);
    }

    void mappingClamps()
    {
        ScreenCycle c(640, 480, {0, 479, 639, 0}, false);
        // Results are held to ±32000 pixels. In y the sign flips, because rows count downwards.
        QCOMPARE(c.Canvas.WorldToPixelX(1e9), 32000);
        QCOMPARE(c.Canvas.WorldToPixelX(-1e9), -32000);
        QCOMPARE(c.Canvas.WorldToPixelY(1e9), -32000);
        QCOMPARE(c.Canvas.WorldToPixelY(-1e9), 32000);
        // NaN ends at the positive limit rather than at zero.
        QCOMPARE(c.Canvas.WorldToPixelX(std::nan("")), 32000);
    }

    void isotropicWidensTheWiderAxis()
    {
        // Both axes span -1 .. 1, but 640 x 480 pixels are wider than high. The y axis keeps 479 /
        // 2 = 239.5 px per unit, and x widens to ±639 / 479 so that it spans 639 pixels at the
        // same scale.
        ScreenCycle c(640, 480, {-1, 1, 1, -1}, true);
        const TRectWC w = c.Canvas.GetWorldWindow();
        QVERIFY(std::fabs(w.xmax - 639.0 / 479.0) < 1e-12);
        QVERIFY(std::fabs(w.xmin + 639.0 / 479.0) < 1e-12);
        QCOMPARE(w.ymax, 1.0);
        QVERIFY(std::fabs(c.Canvas.ScaleX() - 239.5) < 1e-9);
        QVERIFY(std::fabs(c.Canvas.ScaleY() - 239.5) < 1e-9);
        // x = 1 lies (1 + 639 / 479) * 239.5 = 559 pixels from the left edge.
        QCOMPARE(c.Canvas.WorldToPixelX(1), 559);
        QCOMPARE(c.Canvas.WorldToPixelY(1), 0);
    }

    void isotropicWithAspectRatio()
    {
        // Pixels twice as wide as high: one world unit spans half as many pixels in x.
        ScreenCycle c(401, 401, {-1, 1, 1, -1}, true, false, 2.0);
        // Only y changes its density: 10 / 3 px per mm becomes 10 / 6. The 400 pixels are then 120
        // mm in x against 240 mm in y. The narrower x decides 60 mm per unit, giving ScaleX 200
        // and ScaleY 100.
        QVERIFY(std::fabs(c.Canvas.PixelsPerMMY() - 10.0 / 6.0) < 1e-12);
        QVERIFY(std::fabs(c.Canvas.ScaleX() / c.Canvas.ScaleY() - 2.0) < 1e-12);
        QVERIFY(std::fabs(c.Canvas.ScaleY() - 100.0) < 1e-9);
    }

    void aspectRatioZeroIsRefused()
    {
        ScreenCycle c(401, 401, {-1, 1, 1, -1}, true, false, 0.0);
        // An aspect ratio of 0, and below it NaN, leaves both densities at the default 10 / 3 and
        // the scales finite.
        QCOMPARE(c.Canvas.PixelsPerMMX(), 10.0 / 3.0);
        QCOMPARE(c.Canvas.PixelsPerMMY(), 10.0 / 3.0);
        QVERIFY(std::isfinite(c.Canvas.ScaleX()));
        ScreenCycle n(401, 401, {-1, 1, 1, -1}, true, false, std::nan(""));
        QCOMPARE(n.Canvas.PixelsPerMMY(), 10.0 / 3.0);
    }

    void degenerateWindowsAreRefused()
    {
        // A window of zero width is widened the way NormalizeRange does it: x becomes 1.5 .. 8.5.
        ScreenCycle z(101, 101, {5, 2, 5, 2}, false);
        TRectWC w = z.Canvas.GetWorldWindow();
        QCOMPARE(w.xmin, 1.5);
        QCOMPARE(w.xmax, 8.5);
        // A NaN edge falls back to -1 .. 1 in x: 100 pixels over 2 units make 50 px per unit.
        ScreenCycle n(101, 101, {std::nan(""), 1, 1, -1}, false);
        w = n.Canvas.GetWorldWindow();
        QCOMPARE(w.xmin, -1.0);
        QCOMPARE(w.xmax, 1.0);
        QCOMPARE(n.Canvas.ScaleX(), 50.0);
    }

    void niceScale_data()
    {
        QTest::addColumn<double>("mmPerUnit");
        QTest::addColumn<double>("nice");
        // With ToScale, the millimetres per unit drop to the 1, 2, 5 series: 3.7 gives 2 and 42
        // gives 20.
        QTest::newRow("3.7") << 3.7 << 2.0;
        QTest::newRow("0.37") << 0.37 << 0.2;
        QTest::newRow("7.5") << 7.5 << 5.0;
        QTest::newRow("1.9") << 1.9 << 1.0;
        QTest::newRow("42") << 42.0 << 20.0;
    }
    void niceScale()
    {
        QFETCH(double, mmPerUnit);
        QFETCH(double, nice);
        // A wide x range keeps the y scale: y decides the drawn millimetres per unit.
        const double yRange = 479.0 / (mmPerUnit * 10.0 / 3.0);
        ScreenCycle c(640, 480, {-0.001, yRange, 0.001, 0}, true, true);
        // Pixels per unit divided by pixels per mm gives the millimetres per unit that were drawn.
        const double m = c.Canvas.ScaleY() / c.Canvas.PixelsPerMMY();
        QVERIFY2(std::fabs(m - nice) < 1e-9, qPrintable(QString::number(m)));
        QVERIFY(std::fabs(c.Canvas.ScaleX() - c.Canvas.ScaleY()) < 1e-9);
    }

    void lineClippedGeometrically()
    {
        ScreenCycle c(101, 101, {0, 100, 100, 0}, false);
        c.Canvas.LineWC(50, 50, 1e7, 1e6);
        const TDrawCall *l = LastOf(c.Rec, "Line");
        QVERIFY(l);
        // Cut where the segment reaches x = 32000, at y = 50 + 31950 / 9999950 * 999950.
        QCOMPARE(l->Args, Args({50, 50, 32000, 100 - 3245}));
        // Clears the recorder so the next checks see only calls from the next line.
        c.Rec.Clear();
        // Entirely beyond the limit on one side: nothing drawn.
        c.Canvas.LineWC(1e6, 0, 2e6, 100);
        QVERIFY(c.Rec.CallsOf("Line").empty());
        // Both ends far away, the line through the view still shows with its slope.
        c.Rec.Clear();
        c.Canvas.LineWC(-1e8, -1e8, 1e8, 1e8);
        l = LastOf(c.Rec, "Line");
        QVERIFY(l);
        // The diagonal meets the ±32000 box in both coordinates at once, and y reads as 100 minus
        // the world value.
        QCOMPARE(l->Args, Args({-32000, 100 + 32000, 32000, 100 - 32000}));
    }

    void lineSetsEndPixelOnScreen()
    {
        ScreenCycle c(101, 101, {0, 100, 100, 0}, false);
        c.Canvas.SetPenColor(qRgb(255, 0, 0));
        c.Canvas.LineWC(10, 10, 20, 30);
        // Exactly two calls: the line, then a SetPixel on its end point.
        QCOMPARE(c.Rec.Calls.size(), size_t(2));
        QCOMPARE(c.Rec.Calls[0].Args, Args({10, 90, 20, 70}));
        QCOMPARE(c.Rec.Calls[1].Op, std::string("SetPixel"));
        QCOMPARE(c.Rec.Calls[1].Args, Args({20, 70}));
        // The end pixel takes the pen colour set before the line.
        QCOMPARE(c.Rec.Calls[1].PenColor, qRgb(255, 0, 0));
    }

    void polylineCounts()
    {
        ScreenCycle c(101, 101, {0, 100, 100, 0}, false);
        std::vector<QPointF> pts(2049, QPointF(1, 1));
        c.Canvas.PolylineWC(1, pts.data());
        c.Canvas.PolylineWC(2049, pts.data());
        // Neither a single point nor 2049 points all at (1, 1) produce a Polyline call.
        QVERIFY(c.Rec.CallsOf("Polyline").empty());
        pts[1] = QPointF(5, 5);
        c.Canvas.PolylineWC(2, pts.data());
        QCOMPARE(c.Rec.CallsOf("Polyline").size(), size_t(1));
        // The two distinct points map with y flipped: (1, 1) becomes (1, 99).
        QCOMPARE(c.Rec.CallsOf("Polyline")[0]->Args, Args({1, 99, 5, 95}));
        std::vector<QPoint> pp(3, QPoint(1, 1));
        c.Rec.Clear();
        c.Canvas.PolygonPx(2, pp.data());
        // Two points are not enough for a polygon, so the device gets no call.
        QVERIFY(c.Rec.Calls.empty());
    }

    void polylineLeavingTheRangeSplits()
    {
        ScreenCycle c(101, 101, {0, 100, 100, 0}, false);
        const QPointF pts[4] = {{0, 0}, {10, 0}, {1e9, 0}, {20, 10}};
        c.Canvas.PolylineWC(4, pts);
        // The point at 1e9 breaks the polyline into two runs, one on each side of the limit.
        auto runs = c.Rec.CallsOf("Polyline");
        QCOMPARE(runs.size(), size_t(2));
        QCOMPARE(runs[0]->Args, Args({0, 100, 10, 100, 32000, 100}));
        // Back from beyond the limit: the run starts on the limit and keeps the direction.
        QCOMPARE(runs[1]->Args.size(), size_t(4));
        QCOMPARE(runs[1]->Args[0], 32000);
        QCOMPARE(runs[1]->Args[2], 20);
        QCOMPARE(runs[1]->Args[3], 90);
    }

    void circlesAndEllipses()
    {
        ScreenCycle c(101, 101, {0, 100, 100, 0}, false);
        c.Canvas.CircleWC(50, 50, 10);
        c.Canvas.CirclePxRadius(50, 50, 3);
        c.Canvas.EllipsePx(20, 30, 4, 2);
        auto e = c.Rec.CallsOf("Ellipse");
        QCOMPARE(e.size(), size_t(3));
        // A world radius of 10 is 10 pixels here; the recorded box runs from 40 to 61.
        QCOMPARE(e[0]->Args, Args({40, 40, 61, 61}));
        QCOMPARE(e[1]->Args, Args({47, 47, 53, 53}));
        // Semi-axes 4 and 2 around (20, 30) give the box 16 .. 25 by 28 .. 33.
        QCOMPARE(e[2]->Args, Args({16, 28, 25, 33}));
        // Transparent mode (the default) draws no fill.
        QCOMPARE(e[0]->BrushStyle, 1);
    }

    void arrowHead()
    {
        ScreenCycle c(201, 201, {0, 200, 200, 0}, false);
        c.Canvas.SetPenColor(qRgb(0, 0, 255));
        c.Canvas.ArrowHeadWC(100, 100, 0);
        const TDrawCall *p = LastOf(c.Rec, "Polygon");
        QVERIFY(p);
        // 10 pixels back at +-8 degrees: world (100 - 9.903, 100 -+ 1.392), device y grows downwards.
        QCOMPARE(p->Args, Args({100, 100, 90, 101, 90, 99}));
        // The head is filled with the pen colour, while the canvas's own brush colour still reads
        // black afterwards.
        QCOMPARE(p->BrushColor, qRgb(0, 0, 255));
        QCOMPARE(c.Canvas.BrushColor(), qRgb(0, 0, 0));
    }

    void lineWidthsAndTextSizes()
    {
        ScreenCycle c(101, 101, {0, 100, 100, 0}, false);
        c.Canvas.SetLineWidth(4);
        // A line width of 4 comes out as 3 pixels.
        QCOMPARE(c.Canvas.PenWidth(), 3); // 10/3 px per mm * 1 mm
        c.Canvas.SetTextSize(12);
        QCOMPARE(c.Canvas.Font().Height, 17); // 3.333 * 12 * 0.4198
        c.Canvas.SetTextSize(0);
        // A text size of 0 keeps the previous 17-pixel font.
        QCOMPARE(c.Canvas.Font().Height, 17);
        c.Canvas.SetLabelFont();
        // The label and caption fonts have fixed heights of 10 and 13 pixels.
        QCOMPARE(c.Canvas.Font().Height, 10);
        c.Canvas.SetCaptionFont();
        QCOMPARE(c.Canvas.Font().Height, 13);
    }

    void textBoxLayout()
    {
        ScreenCycle c(201, 201, {0, 200, 200, 0}, false);
        c.Canvas.SetTextSize(12); // 17 px: 8 px per character on the recorder
        c.Canvas.SetTransparent(false);
        c.Canvas.SetTextAlignFlags(22); // centred both ways
        c.Canvas.TextBoxPx(100, 50, "abc");
        const TDrawCall *f = LastOf(c.Rec, "FillRect");
        const TDrawCall *t = LastOf(c.Rec, "Text");
        QVERIFY(f && t);
        // Width 24, height 17: moved up by 8, one pixel down for top alignment.
        QCOMPARE(t->Args, Args({88, 43}));
        // Without transparency the box starts one pixel left of the text, and its 16-pixel span
        // from 43 to 59 covers the height of 17.
        QCOMPARE(f->Args, Args({87, 43, 112, 59}));
        c.Rec.Clear();
        c.Canvas.SetTransparent(true);
        c.Canvas.SetTextAlignFlags(2 | 8); // right, bottom
        c.Canvas.TextBoxPx(100, 50, "abc");
        QVERIFY(c.Rec.CallsOf("FillRect").empty());
        // Right and bottom alignment put the text's far corner on the point: 100 - 24 = 76 and 50
        // - 17 = 33.
        QCOMPARE(LastOf(c.Rec, "Text")->Args, Args({76, 33}));
        c.Rec.Clear();
        c.Canvas.TextBoxPx(100, 50, "");
        // An empty string draws neither a box nor text.
        QVERIFY(c.Rec.Calls.empty());
    }

    void textAtPenWritesLines()
    {
        ScreenCycle c(201, 201, {0, 200, 200, 0}, false);
        c.Canvas.TextAtPen("a");
        c.Canvas.TextAtPen("b");
        auto t = c.Rec.CallsOf("Text");
        QCOMPARE(t.size(), size_t(2));
        QCOMPARE(t[0]->Args, Args({0, 0}));
        // Each TextAtPen call writes one line lower, by the font height of 17.
        QCOMPARE(t[1]->Args, Args({0, 17}));
    }

    void xScaleTicksAndLabels()
    {
        ScreenCycle c(640, 480, {0, 10, 10, 0}, false);
        // The scale row sits at pixel y 100, which is why the ticks span 97 .. 103.
        c.Canvas.DrawXScale(100, false, false);
        auto texts = c.Rec.CallsOf("Text");
        QCOMPARE(texts.size(), size_t(10)); // 0 .. 9, step NiceStep(10 / 8) = 1, values below 10
        QCOMPARE(texts[0]->Text, std::string("0"));
        QCOMPARE(texts[9]->Text, std::string("9"));
        auto lines = c.Rec.CallsOf("Line");
        QCOMPARE(lines.size(), size_t(10));
        QCOMPARE(lines[3]->Args, Args({192, 97, 192, 103})); // 3 * 63.9 = 191.7, ticks +-round(3.33)
        QCOMPARE(lines[3]->PenWidth, 1);
        // Label font 3 mm = 10 px, centred 8 px below the row.
        QCOMPARE(texts[3]->Font.Height, 10);
        QCOMPARE(texts[3]->Args[1], 108 - 5); // transparent: no box shift
    }

    void axesLeaveOutTheOriginLabel()
    {
        ScreenCycle c(641, 641, {-10, 10, 10, -10}, true);
        c.Canvas.DrawAxes(1 | 2);
        std::vector<std::string> labels;
        for (auto *t : c.Rec.CallsOf("Text")) labels.push_back(t->Text);
        // "0" is missing from the labels on both axes, while "-10" appears once on each of the two
        // axes.
        QCOMPARE(std::count(labels.begin(), labels.end(), std::string("0")), 0);
        QCOMPARE(std::count(labels.begin(), labels.end(), std::string("-10")), 2);
        QCOMPARE(c.Rec.CallsOf("Polygon").size(), size_t(2)); // two arrow heads
    }

    void gridIsDottedOnScreen()
    {
        ScreenCycle c(640, 480, {0, 10, 10, 0}, false);
        c.Canvas.DrawGrid(true, false);
        auto lines = c.Rec.CallsOf("Line");
        QCOMPARE(lines.size(), size_t(10));
        // The second grid line sits at world 1, which is 63.9 rounded to 64 pixels, and runs over
        // the full height 0 .. 479.
        QCOMPARE(lines[1]->Args, Args({64, 0, 64, 479}));
        QCOMPARE(lines[1]->PenStyle, 2);
        // The dotted style applies only to the grid lines, and the pen style reads 0 again
        // afterwards.
        QCOMPARE(c.Canvas.PenStyle(), 0);
    }

    void deviceInfoLines()
    {
        TRecordingDevice rec;
        TCanvasWC c;
        TPaintParamsWC p;
        // Ten pixels per unit in both axes: 639 / 63.9 and 479 / 47.9.
        p.Window = {0, 47.9, 63.9, 0};
        p.Isotropic = false;
        p.Device = &rec;
        p.Width = 640;
        p.Height = 480;
        p.DeviceInfo = true;
        c.BeginPaint(p);
        auto t = rec.CallsOf("Text");
        QCOMPARE(t.size(), size_t(3));
        // 480 pixels at 0.3 mm each are 144 mm.
        QCOMPARE(t[0]->Text, std::string("H: 480 (144mm)"));
        QCOMPARE(t[1]->Text, std::string("B: 640 (192mm)"));
        // 10 px per unit at 10 / 3 px per mm is 3 mm per unit, shown as 1 mm to 0.3333 units.
        QCOMPARE(t[2]->Text, std::string("M: 1:0.3333")); // 10 px per unit, 10/3 px per mm
        // The second info line is one font height, 17 pixels, below the first.
        QCOMPARE(t[1]->Args, Args({0, 17}));
        c.EndPaint();
    }

    void textAlignmentCodes()
    {
        ScreenCycle c(101, 101, {0, 100, 100, 0}, false);
        c.Canvas.SetTextAlignment(1, 1);
        // The pairs map to flag sets: (1, 1) gives 22, (2, 0) gives 10, (0, 2) gives 0.
        QCOMPARE(c.Canvas.TextAlignFlags(), 22);
        c.Canvas.SetTextAlignment(2, 0);
        QCOMPARE(c.Canvas.TextAlignFlags(), 10);
        c.Canvas.SetTextAlignment(0, 2);
        QCOMPARE(c.Canvas.TextAlignFlags(), 0);
        c.Canvas.SetTextAlignment(3, 0); // out of range: nothing
        QCOMPARE(c.Canvas.TextAlignFlags(), 0);
        c.Canvas.SetTextAlignFlags(24 | 1); // baseline passes; update-position flag dropped
        QCOMPARE(c.Canvas.TextAlignFlags(), 24);
        c.Canvas.SetTextSize(12);
        c.Canvas.TextOutPx(50, 50, "ab");
        QCOMPARE(LastOf(c.Rec, "Text")->Args, Args({50, 50 - 13})); // ascent 4/5 of 17
    }

    void fontsMapToInstalledFaces()
    {
        TDeviceFont f;
        f.Name = "Symbol";
        // Under the name Symbol, the letters w, p and f come out as the Greek ω, π and φ; under
        // Arial, text passes through unchanged.
        QCOMPARE(DeviceText(f, "w = 2pf"), QString::fromUtf8("ω = 2πφ"));
        f.Name = "Arial";
        QCOMPARE(DeviceText(f, "w"), QString("w"));
        // Each classic family name is served first by a Liberation face.
        QCOMPARE(FontFamiliesFor("Courier").front(), QString("Liberation Mono"));
        QCOMPARE(FontFamiliesFor("Times").front(), QString("Liberation Serif"));
        QCOMPARE(FontFamiliesFor("Arial").front(), QString("Liberation Sans"));
    }

    void storedColours()
    {
        // The stored value is byte-swapped: its low byte is red.
        QCOMPARE(ColorFromBGR(0x0000FF), qRgb(255, 0, 0));
        QCOMPARE(ColorFromBGR(0xFF0000), qRgb(0, 0, 255));
        // A value with its top byte set is not read as a plain colour: 0x80000005 would be a dark
        // red that way, yet it gives white.
        QCOMPARE(ColorFromBGR(0x80000005), qRgb(255, 255, 255)); // window background
    }

    void noDrawingOutsideACycle()
    {
        TRecordingDevice rec;
        TCanvasWC c;
        c.LineWC(0, 0, 1, 1);
        c.TextOutPx(1, 1, "x");
        QVERIFY(rec.Calls.empty());
        // A second BeginPaint during a cycle is ignored.
        ScreenCycle s(101, 101, {0, 100, 100, 0}, false);
        TPaintParamsWC p;
        p.Width = 11;
        p.Height = 11;
        s.Canvas.BeginPaint(p);
        // DeviceWidth is the pixel width minus one (101 becomes 100), and the second BeginPaint
        // with width 11 left it at 100.
        QCOMPARE(s.Canvas.DeviceWidth(), 100);
    }

    void printCycleLayout()
    {
        FakeTarget target;
        TCanvasWC c;
        TPrintParamsWC p;
        p.Window = {0, 50, 100, 0};
        p.Isotropic = true;
        p.ToScale = true;
        p.Line1 = "Zeile 1";
        p.DateText = "01.02.2026";
        p.Orientation = 3;
        p.Target = &target;
        c.BeginPrint(p);
        QVERIFY(target.Started);
        // Orientation 3 with an isotropic window is turned into 2 on the target.
        QCOMPARE(target.Orientation, 2); // wider than high
        QCOMPARE(c.PixelsPerMMX(), 10.0);
        // The area is 250 x 160 mm at 10 px per mm, centred on the 280 x 200 mm page: (2800 -
        // 2500) / 2 = 150 and (2000 - 1600) / 2 = 200.
        QCOMPARE(c.AreaWidthPx(), 2500);
        QCOMPARE(c.AreaHeightPx(), 1600);
        QCOMPARE(c.AreaOffsetX(), 150);
        QCOMPARE(c.AreaOffsetY(), 200);
        auto polys = target.Rec.CallsOf("Polyline");
        QVERIFY(!polys.empty());
        // The frame runs around the whole area, closed on its first corner, with coordinates
        // relative to the area.
        QCOMPARE(polys[0]->Args, Args({0, 0, 2499, 0, 2499, 1599, 0, 1599, 0, 0}));
        auto lines = target.Rec.CallsOf("Line");
        QVERIFY(!lines.empty());
        QCOMPARE(lines[0]->Args, Args({0, 1399, 2499, 1399})); // 20 mm above the bottom
        std::map<std::string, std::vector<int>> texts;
        for (auto *t : target.Rec.CallsOf("Text")) texts[t->Text] = t->Args;
        // The first text line starts 5 mm in (50 pixels).
        QCOMPARE(texts["Zeile 1"], Args({50, 1449 - 25}));
        // 2 mm per unit is written as 1:0.5, that is, units per millimetre.
        QVERIFY(texts.count("M 1:0.5"));
        QVERIFY(texts["M 1:0.5"][0] < 2499 - 49);
        QVERIFY(texts.count("01.02.2026"));
        // The drawing area: 5 mm margins and 25 mm at the bottom, origin on the page.
        const TDrawCall *o = LastOf(target.Rec, "SetOrigin");
        QCOMPARE(o->Args, Args({200, 250}));
        // 240 x 130 mm are left for the drawing after the margins, so 2400 and 1300 pixels, each
        // minus one.
        QCOMPARE(c.DeviceWidth(), 2399);
        QCOMPARE(c.DeviceHeight(), 1299);
        // The window is 100 units over 2399 pixels, about 2.4 mm per unit, and the nice scale
        // brings this down to 2 mm.
        QVERIFY(std::fabs(c.ScaleX() - 20.0) < 1e-9); // 2 mm per unit at 10 px per mm
        QVERIFY(std::fabs(c.ScaleY() - 20.0) < 1e-9);
        // Printed sizes keep the screen proportions: one screen pixel is 0.3 mm.
        QVERIFY(std::fabs(c.WorldPerPixelX() - 0.15) < 1e-12);
        // A symbol circle of 3 screen pixels is 0.9 mm on paper: 9 device pixels at 10 per mm.
        c.CirclePxRadius(10, 10, 3);
        const TDrawCall *e = LastOf(target.Rec, "Ellipse");
        QVERIFY(e);
        QCOMPARE(e->Args[2] - e->Args[0], 18);
        QCOMPARE(e->Args[3] - e->Args[1], 18);
        c.SetPenColor(qRgb(255, 0, 0));
        // While printing, a coloured pen reads back as black, white stays white, and the font
        // colour behaves the same way.
        QCOMPARE(c.PenColor(), qRgb(0, 0, 0));
        c.SetPenColor(qRgb(255, 255, 255));
        QCOMPARE(c.PenColor(), qRgb(255, 255, 255));
        c.SetFontColor(qRgb(0, 200, 0));
        QCOMPARE(c.FontColor(), qRgb(0, 0, 0));
        QCOMPARE(c.PrintAbortForm()->StatusText(), QString("Grafik wird gedruckt ..."));
        // EndPrint ends the document on the target and removes the abort form.
        c.EndPrint();
        QVERIFY(target.Ended);
        QVERIFY(!c.PrintAbortForm());
    }

    void printFrameMargins_data()
    {
        QTest::addColumn<bool>("annotations");
        QTest::addColumn<int>("hs");
        QTest::addColumn<int>("vs");
        QTest::addColumn<int>("originX");
        QTest::addColumn<int>("originY");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        // Landscape page: 250 x 160 area at (150, 200); portrait page 200 x 280: 160 x 250 at (200, 150).
        QTest::newRow("landscape plain") << false << 280 << 200 << 200 << 250 << 2399 << 1299;
        // Annotations move the origin 15 mm right and take 15 mm off both the width and the
        // height: 2399 becomes 2249 and 1299 becomes 1149.
        QTest::newRow("landscape annotated") << true << 280 << 200 << 350 << 250 << 2249 << 1149;
        // Portrait: 150 x 220 mm remain from the 160 x 250 mm area, giving 1499 x 2199.
        QTest::newRow("portrait plain") << false << 200 << 280 << 250 << 200 << 1499 << 2199;
    }
    void printFrameMargins()
    {
        QFETCH(bool, annotations);
        QFETCH(int, hs);
        QFETCH(int, vs);
        QFETCH(int, originX);
        QFETCH(int, originY);
        QFETCH(int, w);
        QFETCH(int, h);
        FakeTarget target;
        target.HS = hs;
        target.VS = vs;
        target.HR = hs * 10 + 1;
        target.VR = vs * 10 + 1;
        TCanvasWC c;
        TPrintParamsWC p;
        p.Window = {0, 10, 10, 0};
        p.Annotations = annotations;
        p.AxisNameX = "s in mm";
        p.Target = &target;
        c.BeginPrint(p);
        QCOMPARE(LastOf(target.Rec, "SetOrigin")->Args, Args({originX, originY}));
        QCOMPARE(c.DeviceWidth(), w);
        QCOMPARE(c.DeviceHeight(), h);
        bool xName = false, yName = false, scale = false;
        for (auto *t : target.Rec.CallsOf("Text")) {
            xName |= t->Text == "x:  s in mm";
            // No y axis name was given, so no "y:" line may appear.
            yName |= t->Text.rfind("y:  ", 0) == 0;
            scale |= t->Text.rfind("M 1:", 0) == 0;
        }
        QCOMPARE(xName, annotations);
        QVERIFY(!yName);
        QVERIFY(!scale); // not to scale
        c.EndPrint();
    }

    // Landscape page, area 250 x 160 mm at 10 px/mm. The x strip (origin 350, 1400) is 225 x 15 mm,
    // the y strip (origin 200, 250) 15 x 115 mm; each scales 0 ... 10 over its length (224.9 and
    // 114.9 px per unit) with a step of 1, ticks reaching 1 mm either side of its edge.
    void printStripsScaleAlongTheDrawingsEdges()
    {
        FakeTarget target;
        TCanvasWC c;
        TPrintParamsWC p;
        p.Window = {0, 10, 10, 0};
        p.Isotropic = false;
        p.Annotations = true;
        p.Target = &target;
        c.BeginPrint(p);
        std::set<std::string> lines;
        int ox = 0, oy = 0;
        // Line arguments are relative to the last SetOrigin, so each line is recorded together
        // with the origin in force when it was drawn.
        for (const TDrawCall &d : target.Rec.Calls) {
            if (d.Op == "SetOrigin") {
                ox = d.Args[0];
                oy = d.Args[1];
            } else if (d.Op == "Line") {
                lines.insert(QString("%1,%2: %3 %4 %5 %6").arg(ox).arg(oy).arg(d.Args[0]).arg(d.Args[1])
                                 .arg(d.Args[2]).arg(d.Args[3]).toStdString());
            }
        }
        const char *expected[] = {
            "350,1400: 0 0 2249 0",          // x strip: base line on its top edge,
            "350,1400: 450 -9 450 11",       // ticks at 2, 4, 8 (449.8, 899.6, 1799.2 px)
            "350,1400: 900 -9 900 11",
            "350,1400: 1799 -9 1799 11",
            "350,1400: 2149 75 2249 75",     // arrow shaft 10 mm long, 7.5 mm down
            "200,250: 149 0 149 1149",       // y strip: base line on its right edge,
            "200,250: 139 919 159 919",      // ticks at 2, 4, 8 from the bottom (1149 px)
            "200,250: 139 689 159 689",
            "200,250: 139 230 159 230",
            "200,250: 24 0 24 100",          // arrow shaft 12.5 mm from the edge, 10 mm long
        };
        // Checks membership rather than order, and names the missing line when a check fails.
        for (const char *e : expected) QVERIFY2(lines.count(e), e);
        c.EndPrint();
    }

    void smallPageGetsOffsetZero()
    {
        FakeTarget target;
        target.HS = 200;
        target.VS = 150;
        target.HR = 2001;
        target.VR = 1501;
        TCanvasWC c;
        TPrintParamsWC p;
        p.Target = &target;
        p.Orientation = 1;
        c.BeginPrint(p);
        QCOMPARE(target.Orientation, 1);
        // A page smaller than the 250 x 160 mm area gets offset 0, not a negative one.
        QCOMPARE(c.AreaOffsetX(), 0);
        QCOMPARE(c.AreaOffsetY(), 0);
        c.EndPrint();
    }

    void orientationThreeWithoutIsotropicLeavesPrinter()
    {
        FakeTarget target;
        TCanvasWC c;
        TPrintParamsWC p;
        p.Target = &target;
        p.Isotropic = false;
        p.Orientation = 3;
        c.BeginPrint(p);
        QCOMPARE(target.Orientation, 0);
        c.EndPrint();
        // Stored value 0 reads as orientation 3; only stored value 2 counts as to scale.
        QCOMPARE(PrintOrientationOf(0), 3);
        QCOMPARE(PrintOrientationOf(2), 2);
        QVERIFY(PrintToScaleOf(2));
        QVERIFY(!PrintToScaleOf(1));
    }

    void abortStopsDrawing()
    {
        FakeTarget target;
        TCanvasWC c;
        TPrintParamsWC p;
        p.Target = &target;
        c.BeginPrint(p);
        QVERIFY(!c.PrintAborted());
        // The abort button stops the job at once, with no EndPrint needed.
        c.PrintAbortForm()->AbortButton()->click();
        QVERIFY(c.PrintAborted());
        QVERIFY(target.Aborted);
        QCOMPARE(c.PrintAbortForm()->StatusText(), QString("Druckauftrag abgebrochen"));
        const size_t n = target.Rec.Calls.size();
        c.LineWC(0, 0, 1, 1);
        c.TextOutWC(0, 0, "x");
        // After the abort, drawing calls reach the device no more.
        QCOMPARE(target.Rec.Calls.size(), n);
        c.EndPrint();
        // An aborted job is not ended on the target, yet EndPrint still closes the canvas's print
        // cycle.
        QVERIFY(!target.Ended);
        QVERIFY(!c.Printing());
    }

    void twoPrintoutsHaveTheirOwnAbortWindows()
    {
        FakeTarget t1, t2;
        TCanvasWC c1, c2;
        TPrintParamsWC p;
        p.Target = &t1;
        c1.BeginPrint(p);
        p.Target = &t2;
        c2.BeginPrint(p);
        QVERIFY(c1.PrintAbortForm() && c2.PrintAbortForm());
        QVERIFY(c1.PrintAbortForm() != c2.PrintAbortForm());
        // Each canvas owns its own abort form, so aborting c1 leaves c2 printing.
        c1.PrintAbortForm()->RequestAbort();
        QVERIFY(c1.PrintAborted());
        QVERIFY(!c2.PrintAborted());
        c1.EndPrint();
        QCOMPARE(c2.PrintAbortForm()->StatusText(), QString("Grafik wird gedruckt ..."));
        c2.EndPrint();
        QVERIFY(t2.Ended);
    }

    void ownerDisabledWhilePrinting()
    {
        QWidget owner;
        owner.show();
        FakeTarget t;
        TCanvasWC c;
        TPrintParamsWC p;
        p.Target = &t;
        p.Owner = &owner;
        c.BeginPrint(p);
        // The owner widget stays disabled for as long as the print cycle runs.
        QVERIFY(!owner.isEnabled());
        QCOMPARE(c.PrintAbortForm()->windowTitle(), QString("Druckauftrag senden"));
        c.EndPrint();
        QVERIFY(owner.isEnabled());
    }

    void pdfPageLayout()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("page.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        RecordingPrinterTarget target(&printer);
        TCanvasWC c;
        TPrintParamsWC p;
        p.Window = {0, 100, 200, 0};
        p.Line1 = "Getriebe";
        // Orientation 2 turns the A4 page to landscape, which the width and height checks below
        // confirm.
        p.Orientation = 2;
        p.Target = &target;
        c.BeginPrint(p);
        QVERIFY(target.Rec);
        c.LineWC(0, 0, 200, 100);
        // Independent of the canvas: the centred 250 x 160 mm area from the printer's own metrics.
        const double ppm = (printer.width() - 1) / double(printer.widthMM());
        const int areaW = int(std::nearbyint(250 * ppm));
        QVERIFY(printer.widthMM() > printer.heightMM());
        QCOMPARE(c.AreaWidthPx(), areaW);
        QCOMPARE(c.AreaOffsetX(), (printer.width() - areaW) / 2);
        auto polys = target.Rec->CallsOf("Polyline");
        QVERIFY(!polys.empty());
        // The frame's right edge is the last pixel of the area.
        QCOMPARE(polys[0]->Args[2], areaW - 1);
        c.EndPrint();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        // A4 landscape: 842 x 595 points.
        QVERIFY2(pdf.contains("/MediaBox [0 0 841.89") || pdf.contains("/MediaBox [0 0 842"), pdf.left(2000).constData());
    }

    void cancelledPdfLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("cancel.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        TQPrinterTarget target(&printer);
        TCanvasWC c;
        TPrintParamsWC p;
        p.Target = &target;
        c.BeginPrint(p);
        c.PrintAbortForm()->RequestAbort();
        QVERIFY(c.PrintAborted());
        c.EndPrint();
        // Aborting before EndPrint leaves no PDF file behind.
        QVERIFY(!QFile::exists(file));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order. The abort form
// and the owner case need widgets, and QTEST_MAIN supplies a QApplication when the widgets module
// is linked.
QTEST_MAIN(TestCanvWC)
#include "tst_CanvWC.moc"
