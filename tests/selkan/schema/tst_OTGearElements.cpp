// Schematic elements on their own: names, guides, arrows, pole curves and label placement.
#include "selkan/schema/OTGearElements.h"
#include "selkan/schema/SchemaTestHilfe.h"

#include <QtTest>

#include <cmath>

using namespace schematest;

class TestOTGearElements : public QObject {
    Q_OBJECT
private slots:
    void poleNames_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("j");
        QTest::addColumn<QString>("name");
        QTest::newRow("13") << 1 << 3 << "13";
        QTest::newRow("31") << 3 << 1 << "13";
        QTest::newRow("3/12") << 3 << 12 << "3/12";
        QTest::newRow("12/3") << 12 << 3 << "3/12";
        QTest::newRow("equal") << 4 << 4 << "";
        QTest::newRow("zero") << 0 << 2 << "";
    }
    void poleNames()
    {
        QFETCH(int, i);
        QFETCH(int, j);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(PolPaarName(i, j)), name);
    }

    void guides()
    {
        TSliderGuide G;
        InitGuide(G, 10, 5, 0, -40);
        QCOMPARE(G.End, QPointF(-30, 5));
        QCOMPARE(G.Cos, -1.0); // a negative length turns the guide round
        QVERIFY(G.HatchCos > 0);
        InitGuide(G, 0, 0, 180, 10);
        QVERIFY(std::fabs(G.End.x() + 10) < 1e-12);
        QVERIFY(std::fabs(G.HatchCos - std::cos(M_PI / 4)) < 1e-12); // turned back by the negative cosine
    }

    void framePivotOutsideDrawsNothing()
    {
        Aufnahme A(101, 101, {0, 100, 100, 0});
        DrawFramePivot(A.Canvas, {150, 50}, true);
        QVERIFY(A.Rec.CallsOf("Line").empty());
        QVERIFY(A.Rec.CallsOf("Text").empty());
        DrawFramePivot(A.Canvas, {50, 50}, true);
        QCOMPARE(int(A.Rec.CallsOf("Line").size()), 6);
        QVERIFY(A.TextCall("1"));
    }

    void shortArrows()
    {
        Aufnahme A(101, 101, {0, 100, 100, 0});
        // 2 px long, head 4 px: the head base stays at the tail.
        OTVektorpfeil a(qRgb(0, 0, 0), {50, 50}, 2, 0, uint8_t(OTVektorpfeil::FilledHead));
        a.Draw(A.Canvas);
        QCOMPARE(a.Shape[1].x(), 0.0);
        QCOMPARE(a.Shape[0].x(), 2.0);
        // Length 0: only a bar across the direction.
        OTVektorpfeil z(qRgb(0, 0, 0), {50, 50}, 0, 90, true);
        z.Draw(A.Canvas);
        for (int i = 0; i < 8; ++i) QCOMPARE(z.Shape[size_t(i)].x(), 0.0);
        QCOMPARE(z.Shape[1].y(), 3.75);
        // A negative length turns the arrow round.
        OTVektorpfeil n(qRgb(0, 0, 0), {50, 50}, -10, 0, uint8_t(0));
        QVERIFY(std::fabs(n.End.x() - 40) < 1e-12);
    }

    void poleCurveSplits()
    {
        const double x[5] = {10, 20, 30, 40, 50}, y[5] = {10, 10, 10, 10, 10};
        const bool ok[5] = {true, true, false, true, true};
        OTPolBahn b(qRgb(0, 0, 0), x, y, ok, 5, 5, true, true);
        Aufnahme A(101, 101, {0, 100, 100, 0});
        b.Draw(A.Canvas);
        QVERIFY(A.LineCall(10, 90, 20, 90));
        QVERIFY(A.LineCall(40, 90, 50, 90));
        QVERIFY(!A.LineCall(20, 90, 30, 90));
        QVERIFY(!A.TextCall("3"));
        QVERIFY(A.TextCall("4"));
    }

    // The second crank of a two-crank drive has no auxiliary point: H lies on A. Its "H(5)" label
    // goes to the left of the joint, "A(5)" stays on the right, so neither covers the other.
    void secondCrankLabelsStayReadable()
    {
        TGearFlags f;
        f.ShowLabels = true;
        OTAntrieb_RR r(qRgb(0, 0, 0), qRgb(0, 128, 0), {20, 50}, {50, 50}, {50, 50}, 5, f, false);
        Aufnahme A(101, 101, {0, 100, 100, 0});
        r.Draw(A.Canvas);
        const TDrawCall *a = A.TextCall("A(5)"), *h = A.TextCall("H(5)");
        QVERIFY(a && h && A.TextCall("Bo"));
        const TTextExtent e = A.Rec.TextExtent("H(5)");
        QCOMPARE(a->Args[0], 50 + 7);
        QCOMPARE(h->Args[0] + e.Width, 50 - 7);
        QCOMPARE(a->Args[1], h->Args[1]);
        // A first crank with its own H keeps the label on the right of H.
        OTAntrieb_RR q(qRgb(0, 0, 0), qRgb(0, 128, 0), {20, 50}, {50, 50}, {40, 70}, 2, f, true);
        Aufnahme B(101, 101, {0, 100, 100, 0});
        q.Draw(B.Canvas);
        QCOMPARE(B.TextCall("H")->Args[0], 40 + 7);
    }

    void coincidentPointsLoseTheirLabels()
    {
        TGearFlags f;
        f.ShowLabels = true;
        OTDGB_RRR g(0, 0, 0, {10, 10}, {10, 10}, {40, 40}, {60, 20}, {70, 10}, 3, f, true);
        QVERIFY(g.KEqualsA);
        Aufnahme A(101, 101, {0, 100, 100, 0});
        g.Draw(A.Canvas);
        QVERIFY(!A.TextCall("K(3)"));
        QVERIFY(A.TextCall("S(4)"));
        QVERIFY(A.TextCall("Bo"));
        QVERIFY(A.TextCall("B"));
    }

    void prismaticPair()
    {
        // Cylinder pivot (10, 50), lever point (60, 50), lengths 40 .. 60, one pixel per unit:
        // sleeve 60 - 40 + 27 long and 16 wide, closed at the pivot; block centred at
        // P2 + (15 - 40) = (35, 50); rod from P2 to the block.
        Aufnahme A(101, 101, {0, 100, 100, 0});
        DrawPrismaticPair(A.Canvas, {10, 50}, {60, 50}, 60, 40);
        const auto poly = A.Rec.CallsOf("Polyline");
        QCOMPARE(int(poly.size()), 2);
        QCOMPARE(poly[0]->Args, (std::vector<int>{57, 42, 10, 42, 10, 58, 57, 58}));
        QCOMPARE(poly[1]->Args, (std::vector<int>{47, 45, 23, 45, 23, 55, 47, 55, 47, 45}));
        QVERIFY(A.LineCall(60, 50, 35, 50));
    }

    void rppGroup()
    {
        // Guide along x through (10, 20), 50 long; link 4 slides on it at M = (40, 20), link 3 on
        // link 4 across the guide between 5 and 25 above M.
        TGearFlags f;
        OTDGB_RPP g(0, 0, 0, {40, 35}, {30, 45}, {40, 20}, {60, 20}, 3, f, 10, 20, 0, 50, 5, 25);
        QVERIFY(std::fabs(g.E1.x() - 40) < 1e-12 && std::fabs(g.E1.y() - 25) < 1e-12);
        QVERIFY(std::fabs(g.E2.y() - 45) < 1e-12);
        Aufnahme A(101, 101, {0, 100, 100, 0});
        g.Draw(A.Canvas);
        // Rod from M to E2 + 15 px (the slider stays above M); block of link 3 across the guide.
        QVERIFY(A.LineCall(40, 80, 40, 40));
        bool quer = false;
        for (const TDrawCall *c : A.Rec.CallsOf("Polyline"))
            if (c->Args == std::vector<int>{35, 53, 35, 77, 45, 77, 45, 53, 35, 53}) quer = true;
        QVERIFY(quer);
    }

    void rodOfAnRprGroup()
    {
        // Rod through F = (50, 50) straight up, slider between 10 and 30: drawn from F to
        // E2 + 15 px, the number beside F-E2.
        TGearFlags f;
        f.ShowNumbers = true;
        OTDGB_RPR g(0, 0, 0, {50, 70}, {40, 70}, {50, 50}, {60, 50}, {70, 50}, 3, f, true, 90, 10, 30);
        QVERIFY(std::fabs(g.E1.y() - 60) < 1e-9 && std::fabs(g.E2.y() - 80) < 1e-9);
        Aufnahme A(101, 101, {0, 100, 100, 0});
        g.Draw(A.Canvas);
        QVERIFY(A.LineCall(50, 50, 50, 5));
    }
};

QTEST_MAIN(TestOTGearElements)
#include "tst_OTGearElements.moc"
