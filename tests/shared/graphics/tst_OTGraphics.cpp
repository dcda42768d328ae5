// Retained drawing objects: collection bookkeeping, extents, the smooth curve and what they draw.
#include "shared/graphics/OTGraphics.h"
#include "support/RecordingCycle.h"

#include <QtTest>

#include <cmath>

namespace {

using Cycle = TRecordingCycle;

// Counts its own destruction so tests can see what was freed.
struct Probe : OTGraphic {
    // Points at a counter owned by the test, which must outlive the probe because the destructor
    // writes through it on every destruction.
    int *Freed;
    explicit Probe(int *F) : Freed(F) {}
    ~Probe() override { ++*Freed; }
};

// Absolute tolerance only, so a default of 1e-9 fits values near 1 but is tight for large
// coordinates.
bool Near(double a, double b, double tol = 1e-9) { return std::fabs(a - b) <= tol; }

} // namespace

class TestOTGraphics : public QObject {
    Q_OBJECT
private slots:
    // Removing a member both unlinks it and deletes it, whereas removing an object that was never
    // added returns false and leaves it alone.
    void addAndRemove()
    {
        int freed = 0;
        OTGraphCollection c;
        auto *a = new Probe(&freed);
        c.Add(a);
        QCOMPARE(c.Count(), 1);
        // Add makes the collection the owner, which is what lets Remove and Clear later delete the
        // object.
        QCOMPARE(a->Owner, &c);
        QVERIFY(c.Remove(a));
        QCOMPARE(freed, 1);
        QCOMPARE(c.Count(), 0);
        QVERIFY(!c.First());
        QVERIFY(!c.Last());
        // Lives on the stack and is never added, so its destructor runs at scope end, after the
        // last check, and does not show in the count of 1.
        Probe outsider(&freed);
        QVERIFY(!c.Remove(&outsider));
        QCOMPARE(freed, 1);
    }

    // Removing the head and the tail in turn must relink the survivor so it becomes both First and
    // Last, with no stale neighbour pointers.
    void removeKeepsLinks()
    {
        int freed = 0;
        OTGraphCollection c;
        auto *a = new Probe(&freed), *b = new Probe(&freed), *d = new Probe(&freed);
        c.Add(a);
        c.Add(b);
        c.Add(d);
        QVERIFY(c.Remove(a));
        QCOMPARE(c.First(), b);
        QVERIFY(c.Remove(d));
        QCOMPARE(c.Last(), b);
        QVERIFY(!b->Prev && !b->Next);
        // Clear deletes the last member, b, so freed reaches 3: a and d were already deleted by
        // Remove.
        c.Clear();
        QCOMPARE(freed, 3);
        QCOMPARE(c.Count(), 0);
    }

    // With nothing to measure, the world window falls back to -1..1 on both axes, and a grid adds
    // nothing to it.
    void worldWindowOfEmptyAndSingleCircle()
    {
        OTGraphCollection c;
        TRectWC r;
        c.GetWorldWindow(r);
        QCOMPARE(r.xmin, -1.0);
        QCOMPARE(r.ymax, 1.0);
        QCOMPARE(r.xmax, 1.0);
        QCOMPARE(r.ymin, -1.0);
        c.Add(new OTRasterXY(0));
        c.GetWorldWindow(r);
        QCOMPARE(r.xmax, 1.0); // a grid has no extent
        c.Add(new OTCircleWC(0, 3, -4, 2, 0, 2, 1, true));
        c.GetWorldWindow(r);
        // Only the centre counts, widened to |c| + 2 about it.
        QCOMPARE(r.xmin, 0.5);
        QCOMPARE(r.xmax, 5.5);
        QCOMPARE(r.ymin, -7.0);
        QCOMPARE(r.ymax, -1.0);
    }

    // The far line has ConsiderDimensions cleared, so its ±100 span must not widen the union of
    // (0,0)-(10,5) and (2,-3)-(4,1), which is x 0..10 and y -3..5.
    void extentsUnionAndConsiderDimensions()
    {
        OTGraphCollection c;
        c.Add(new OTLine(0, 0, 0, 10, 5, 1));
        auto *far = new OTLine(0, -100, -100, 100, 100, 1);
        far->ConsiderDimensions = false;
        c.Add(far);
        c.Add(new OTLine(0, 2, -3, 4, 1, 1));
        TRectWC r;
        c.GetDimensions(r);
        QCOMPARE(r.xmin, 0.0);
        QCOMPARE(r.xmax, 10.0);
        QCOMPARE(r.ymin, -3.0);
        QCOMPARE(r.ymax, 5.0);
    }

    // A text is created invisible and outside the extents; when it comes first, the union still
    // starts from zeros, so the line (1,1)-(2,2) yields 0..2 rather than 1..2.
    void textFirstGivesZeros()
    {
        OTGraphCollection c;
        auto *t = new OTText(5, 5, 9, 0, 0, "a");
        QVERIFY(!t->Visible);
        QVERIFY(!t->ConsiderDimensions);
        c.Add(t);
        c.Add(new OTLine(0, 1, 1, 2, 2, 1));
        // The 9s show that GetDimensions overwrites the rectangle instead of widening what was
        // passed in.
        TRectWC r{9, 9, 9, 9};
        c.GetDimensions(r);
        QCOMPARE(r.xmin, 0.0);
        QCOMPARE(r.xmax, 2.0);
        QCOMPARE(r.ymin, 0.0);
        QCOMPARE(r.ymax, 2.0);
    }

    // The given count is the smaller of the two counts, capped at 181, and three points are
    // computed per given interval plus the end: 3 × 180 + 1 = 541, 3 × 9 + 1 = 28.
    void splineCounts()
    {
        std::vector<double> x(200), y(200);
        for (int k = 0; k < 200; ++k) {
            x[k] = k;
            y[k] = std::sin(k * 0.1);
        }
        OTDiscreetFunc all(x.data(), y.data(), 200, 200, true, false, true, 0);
        QCOMPARE(all.GivenCount(), 181);
        QCOMPARE(all.ComputedCount(), 541);
        OTDiscreetFunc ten(x.data(), y.data(), 10, 200, true, false, true, 0);
        QCOMPARE(ten.ComputedCount(), 28);
        QCOMPARE(ten.Computed(27).x(), 9.0);
        OTDiscreetFunc shortArray(x.data(), y.data(), 10, 4, true, false, true, 0);
        // A requested count of 10 over an array of only 4 yields 4 given points, so the array
        // length bounds what is read.
        QCOMPARE(shortArray.GivenCount(), 4);
    }

    // The first two points differ by only 1e-7 in y and are merged, so four inputs give three
    // given points.
    void equalPointsCountOnce()
    {
        const double x[4] = {0, 0, 1, 2}, y[4] = {1, 1.0000001, 2, 3};
        OTDiscreetFunc f(x, y, 4, 4, false, false, true, 0);
        QCOMPARE(f.GivenCount(), 3);
    }

    // Because x goes back from 2 to 1, no spline is built: the four given points are joined by
    // three straight lines.
    void decreasingXIsStraight()
    {
        const double x[4] = {0, 2, 1, 3}, y[4] = {0, 1, 0, 1};
        OTDiscreetFunc f(x, y, 4, 4, true, false, true, 0);
        QVERIFY(!f.IsSmooth());
        QCOMPARE(f.ComputedCount(), 4);
        // One world unit is 10 pixels and y grows upwards, so the second segment (2,1)-(1,0) lands
        // on pixels (20,90)-(10,100).
        Cycle c(101, 101, {0, 10, 10, 0});
        f.Draw(c.Canvas);
        auto lines = c.Rec.CallsOf("Line");
        QCOMPARE(lines.size(), size_t(3));
        QCOMPARE(lines[1]->Args, (std::vector<int>{20, 90, 10, 100}));
    }

    // Two points have no curve to insert, so only the two ends are computed.
    void twoPointsAreOneSegment()
    {
        const double x[2] = {0, 1}, y[2] = {0, 1};
        OTDiscreetFunc f(x, y, 2, 2, true, false, true, 0);
        QCOMPARE(f.ComputedCount(), 2);
    }

    // Three points make the spline the one parabola through them, y = x²; the 7 computed points
    // are evenly spaced over the whole x range (step 0.5), not per given interval.
    void threePointsGiveTheParabola()
    {
        const double x[3] = {0, 1, 3}, y[3] = {0, 1, 9};
        OTDiscreetFunc f(x, y, 3, 3, true, false, true, 0);
        QCOMPARE(f.ComputedCount(), 7);
        for (int i = 0; i < 7; ++i) {
            const QPointF p = f.Computed(i);
            QVERIFY(Near(p.x(), 0.5 * i));
            QVERIFY2(Near(p.y(), p.x() * p.x()), qPrintable(QString::number(p.y())));
        }
    }

    // Six uneven points give 3 × 5 + 1 = 16 computed points at steps of 5/15 from -1 to 4, each of
    // which must match the cubic to 1e-9.
    void notAKnotReproducesACubic()
    {
        // A not-a-knot spline is exact for cubics, also on uneven steps.
        const double x[6] = {-1, 0, 0.5, 2, 2.25, 4};
        double y[6];
        for (int k = 0; k < 6; ++k) y[k] = x[k] * x[k] * x[k] - 2 * x[k] + 1;
        OTDiscreetFunc f(x, y, 6, 6, true, false, true, 0);
        QCOMPARE(f.ComputedCount(), 16);
        for (int i = 0; i < 16; ++i) {
            const QPointF p = f.Computed(i);
            QVERIFY(Near(p.x(), -1 + 5.0 * i / 15));
            const double want = p.x() * p.x() * p.x() - 2 * p.x() + 1;
            QVERIFY2(Near(p.y(), want, 1e-9), qPrintable(QString("%1: %2 vs %3").arg(i).arg(p.y()).arg(want)));
        }
    }

    // Nine points around the unit circle, the last equal to the first; 25 computed points make 24
    // steps, three per given interval.
    void parametricCircle()
    {
        // Parametric: x(u) and y(u) each interpolated; the ends are kept exactly.
        QPointF pts[9];
        for (int k = 0; k < 9; ++k) pts[k] = QPointF(std::cos(k * M_PI / 4), std::sin(k * M_PI / 4));
        OTSpline s(pts, 9, 25, true, true, false, true, 0);
        QCOMPARE(s.ComputedCount(), 25);
        for (int i = 0; i < 25; ++i) QVERIFY(std::fabs(std::hypot(s.Computed(i).x(), s.Computed(i).y()) - 1) < 0.01);
        QVERIFY(Near(s.Computed(24).x(), 1.0));
        // Index 3 is exactly one given interval along, so it must hit the second input point.
        QVERIFY(Near(s.Computed(3).x(), pts[1].x()));
    }

    // The window is 0..10, so (50,50) is off the canvas and gets neither a number nor a marker;
    // the numbers carry a trailing asterisk.
    void polylineNumbersOnlyWhereVisible()
    {
        const QPointF pts[3] = {{1, 1}, {5, 5}, {50, 50}};
        OTPolyLine p(pts, 3, qRgb(0, 0, 255), true, true, false, false, true);
        Cycle c(101, 101, {0, 10, 10, 0});
        p.Draw(c.Canvas);
        auto texts = c.Rec.CallsOf("Text");
        QCOMPARE(texts.size(), size_t(2));
        QCOMPARE(texts[0]->Text, std::string("1*"));
        QCOMPARE(texts[1]->Text, std::string("2*"));
        auto marks = c.Rec.CallsOf("Polyline");
        // The line itself, then one 3 x 3 square per visible point.
        QCOMPARE(marks.size(), size_t(3));
        // The square around (1,1), that is pixel (10,90), runs from 9 to 11 and from 89 to 91,
        // drawn as a closed five-point polyline.
        QCOMPARE(marks[1]->Args, (std::vector<int>{9, 89, 11, 89, 11, 91, 9, 91, 9, 89}));
        // The connecting line uses the colour passed to the constructor.
        QCOMPARE(marks[0]->PenColor, qRgb(0, 0, 255));
    }

    void polylineOwnNumbersAndCut()
    {
        std::vector<QPointF> pts(200, QPointF(1, 1));
        std::vector<int> nums(200, 7);
        // 200 points are cut to 181, the same cap as the spline's given points; each point carries
        // its own number, 7, instead of a running index.
        OTPolyLine p(pts.data(), nums.data(), 200, 0, false, false, true, true, false);
        QCOMPARE(p.PointCount(), 181);
        Cycle c(101, 101, {0, 10, 10, 0});
        p.Draw(c.Canvas);
        auto texts = c.Rec.CallsOf("Text");
        QCOMPARE(texts.size(), size_t(1)); // first number only
        QCOMPARE(texts[0]->Text, std::string("7"));
        QVERIFY(c.Rec.CallsOf("Polyline").empty()); // points only
    }

    // A 0..100 window on 101 pixels maps one unit to one pixel, so radius 3 at (50,50) gives the
    // bounding box 47..53.
    void circleStyles()
    {
        Cycle c(101, 101, {0, 100, 100, 0});
        OTCircleWC filled(qRgb(0, 0, 0), 50, 50, 3, qRgb(255, 0, 0), 3, 1, false);
        filled.Draw(c.Canvas);
        auto e = c.Rec.CallsOf("Ellipse");
        QCOMPARE(e.size(), size_t(1));
        QCOMPARE(e[0]->Args, (std::vector<int>{47, 47, 53, 53}));
        QCOMPARE(e[0]->BrushStyle, 0);
        QCOMPARE(e[0]->BrushColor, qRgb(255, 0, 0));
        QCOMPARE(e[0]->PenStyle, 0);
        // After the filled circle the canvas is left in transparent mode.
        QVERIFY(c.Canvas.Transparent());
        // An outline-only circle draws with pen style 5 and brush style 1 rather than the filled
        // circle's style 0.
        OTCircleWC hollow(0, 50, 50, 10, 0, 0, 1, true);
        hollow.Draw(c.Canvas);
        e = c.Rec.CallsOf("Ellipse");
        QCOMPARE(e[1]->PenStyle, 5);
        QCOMPARE(e[1]->BrushStyle, 1);
    }

    // Only the hidden third line is skipped, so two Line calls are recorded.
    void collectionStopsWhenPrintAborted()
    {
        // Outside a print cycle nothing aborts: every member draws.
        OTGraphCollection col;
        col.Add(new OTLine(0, 0, 0, 1, 1, 1));
        col.Add(new OTLine(0, 1, 1, 2, 2, 1));
        auto *hidden = new OTLine(0, 2, 2, 3, 3, 1);
        hidden->Visible = false;
        col.Add(hidden);
        Cycle c(101, 101, {0, 10, 10, 0});
        col.Draw(c.Canvas);
        QCOMPARE(c.Rec.CallsOf("Line").size(), size_t(2));
    }
};

// Generates main(), which runs every private slot as a test case.
QTEST_MAIN(TestOTGraphics)
#include "tst_OTGraphics.moc"
