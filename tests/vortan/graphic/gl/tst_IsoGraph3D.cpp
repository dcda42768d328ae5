// The 3D surface plot without OpenGL (offscreen): nothing is drawn, nothing crashes, and the
// switches, scale and mouse still work on the plot's state.
#include "vortan/graphic/IsoGraph3D.h"

#include "support/IsoTestGrid.h"

#include <QtTest>

// Drives the 3D surface plot widget where no OpenGL context comes up, and checks that its state
// still works although nothing is drawn. Each slot builds its own plot. The grid slots fill a well
// grid and read the mesh size back as 243 divided by the block size. The other slots check label
// text, attaching to a panel and mouse drags through Qt's test events.
class TestIsoGraph3D : public QObject {
    Q_OBJECT

private slots:
    void withoutGLNothingIsDrawn()
    {
        TIsoArrayHolder H;
        FillIsoTestWells(H.Grid);
        TIsoGraph3D Plot;
        Plot.resize(400, 300);
        Plot.SetSkipInvalid(true);
        Plot.SetSmooth(true);
        Plot.SetLogScaling(true);
        Plot.SetGrid(H.Grid, 9);
        Plot.SetActive(true);
        Plot.show();
        QCoreApplication::processEvents();
        // With no context the plot reports not ready, holds no surface and grabs an empty image,
        // even after being shown and given a grid.
        QVERIFY(!Plot.GLReady());
        QVERIFY(!Plot.Surface());
        QVERIFY(Plot.GrabFramebuffer().isNull());
        // Every switch and redraw is harmless without a context.
        for (bool On : {true, false}) {
            Plot.SetWireframe(On);
            Plot.SetFaces(On);
            Plot.SetNormals(On);
            Plot.SetAxes(On);
            Plot.SetBox(On);
            Plot.SetPlane(On);
            Plot.SetCutPeaks(On);
            Plot.SetPath(On);
            Plot.SetMarkers(On);
            Plot.SetPlaneHeight(On ? 70 : 20);
            Plot.SetZCompression(On ? 30 : 0);
            Plot.SetLogBase(On ? -1000.0f : 1.0f);
            // Each setter runs with both values, followed by a redraw and event processing, so any
            // queued paint also runs without GL.
            Plot.Redraw();
            QCoreApplication::processEvents();
        }
        Plot.Path().SetPoints({{0, 0, 1}, {1, 1, 2}});
        Plot.Path().SetStart(true, 0, 0, 1);
        Plot.Redraw();
        Plot.SetActive(false);
        QCOMPARE(Plot.ZLabel(), QStringLiteral("F(X)"));
        // Block size 9 gives 243 / 9 = 27 rows, so the grid set before the switches is still the
        // one in use.
        QCOMPARE(Plot.Mesh().Rows(), 27);
    }

    void gridIsTakenAtEachPass()
    {
        TIsoArrayHolder H;
        FillIsoTestWells(H.Grid);
        TIsoGraph3D Plot;
        for (int B : {27, 9, 3, 1}) {
            Plot.SetGrid(H.Grid, B);
            // For example, 27 gives 9 rows and 1 gives 243.
            QCOMPARE(Plot.Mesh().Rows(), 243 / B);
        }
        // The progress event hands the grid over while it is locked.
        IsoArrayLock(H.Grid);
        Plot.SetGrid(H.Grid, 27);
        IsoArrayUnlock(H.Grid);
        QCOMPARE(Plot.Mesh().Rows(), 9);
        // A null grid leaves the mesh from the locked pass in place, at 9 rows.
        Plot.SetGrid(nullptr, 3);
        QCOMPARE(Plot.Mesh().Rows(), 9);
    }

    void tickLabelsFollowTheLocale()
    {
        const QLocale Old;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Labels carry two decimals and the locale's decimal sign, and -0.004 rounds to zero with
        // no minus sign.
        QCOMPARE(IsoTickLabel(2.5), QStringLiteral("2,50"));
        QCOMPARE(IsoTickLabel(-0.004), QStringLiteral("0,00"));
        QCOMPARE(IsoTickLabel(-1234.567), QStringLiteral("-1234,57"));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(IsoTickLabel(222.5), QStringLiteral("222.50"));
        // The saved default is put back so later tests see the locale they started with.
        QLocale::setDefault(Old);
    }

    void attachFillsThePanel()
    {
        QWidget Page;
        Page.resize(300, 200);
        TIsoGraph3D Plot;
        Plot.Attach(&Page);
        QCOMPARE(Plot.parentWidget(), &Page);
        Page.show();
        // The size is retried while events are processed, because the plot follows the page only
        // after it is shown.
        QTRY_COMPARE(Plot.size(), Page.size());
        Plot.Attach(nullptr);
        QVERIFY(!Plot.parentWidget());
    }

    void dragTurnsAndMoves()
    {
        TIsoGraph3D Plot;
        Plot.resize(400, 300);
        Plot.show();
        const TIsoView Start = Plot.View();
        QTest::mousePress(&Plot, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(&Plot, QPoint(120, 110));
        QTest::mouseRelease(&Plot, Qt::LeftButton, {}, QPoint(120, 110));
        // A left drag of (20, 10) pixels turns x by 5 and z by 10 degrees, half the move.
        QCOMPARE(Plot.View().Angles.X, Start.Angles.X + 5);
        QCOMPARE(Plot.View().Angles.Z, Start.Angles.Z + 10);
        QTest::mousePress(&Plot, Qt::RightButton, {}, QPoint(100, 100));
        QTest::mouseMove(&Plot, QPoint(116, 92));
        QTest::mouseRelease(&Plot, Qt::RightButton, {}, QPoint(116, 92));
        // A right drag of (16, -8) shifts x by 2 and y by 1, an eighth of the move, with y taken
        // against the screen's downward axis.
        QCOMPARE(Plot.View().Translation.X, Start.Translation.X + 2);
        QCOMPARE(Plot.View().Translation.Y, Start.Translation.Y + 1);
        Plot.StopSpin();
        QVERIFY(!Plot.Spinning());
    }
};

QTEST_MAIN(TestIsoGraph3D)
#include "tst_IsoGraph3D.moc"
