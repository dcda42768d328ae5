// The 3D surface plot rendered with OpenGL on an X server of its own: a surface of many colours
// over the middle of the picture, a drag that changes it, and the switches that draw more.
// The test runs itself again as a child on that server (Qt's X11 platform needs it at start).
#include "vortan/graphic/IsoGraph3D.h"

#include "support/IsoTestGrid.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QSet>
#include <QtTest>

namespace {

// Its presence in the environment decides main's role: run the tests as the child, or start the X
// server and launch the child.
const char *const kChildVariable = "BVK_ISO3D_XVFB_CHILD";

// Counts the distinct RGB values in R. Alpha is masked off, and both edges of R are inclusive, so
// a full 800×600 rect scans 480000 pixels.
int Colours(const QImage &B, const QRect &R)
{
    QSet<QRgb> S;
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x) S.insert(B.pixel(x, y) & 0xFFFFFF);
    return int(S.size());
}

// Share of pixels in R that are not the white background.
double Covered(const QImage &B, const QRect &R)
{
    int N = 0, Total = 0;
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x, ++Total)
            if ((B.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++N;
    // Total is zero only for an empty R; that returns 0 instead of dividing by zero.
    return Total ? double(N) / Total : 0;
}

// Compares whole pixel values, alpha included, over the overlap of the two sizes only; pixels
// outside the smaller image never count.
int Differing(const QImage &A, const QImage &B)
{
    int N = 0;
    for (int y = 0; y < std::min(A.height(), B.height()); ++y)
        for (int x = 0; x < std::min(A.width(), B.width()); ++x)
            if (A.pixel(x, y) != B.pixel(x, y)) ++N;
    return N;
}

// Saves only when BVK_SHOT_DIR is set and non-empty; the result of save is ignored, so a failed
// write does not fail a test.
void Keep(const QImage &Image, const char *Name)
{
    const QString Dir = qEnvironmentVariable("BVK_SHOT_DIR");
    if (!Dir.isEmpty()) Image.save(QDir(Dir).filePath(QString::fromLatin1(Name)));
}

} // namespace

// One plot and one grid serve every test function in turn, so each test that turns the view or
// sets a switch puts it back before it ends.
class TestIsoGraph3DXvfb : public QObject {
    Q_OBJECT
    TIsoArrayHolder FGrid;
    std::unique_ptr<TIsoGraph3D> FPlot;

    // Converting to RGB32 puts every grab in one format, so the pixel comparisons of two frames
    // are like for like.
    QImage Frame()
    {
        QImage I = FPlot->GrabFramebuffer();
        return I.convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        FillIsoTestWells(FGrid.Grid);
        // A QSKIP in initTestCase skips the whole test case, so FPlot is never used while null.
        if (!TIsoGraph3D::GLAvailable()) QSKIP("no OpenGL on this X server");
        FPlot = std::make_unique<TIsoGraph3D>();
        FPlot->resize(800, 600);
        FPlot->SetSkipInvalid(true);
        FPlot->SetSmooth(true);
        FPlot->SetLogScaling(true);
        FPlot->SetGrid(FGrid.Grid, 1);
        FPlot->SetActive(true);
        FPlot->show();
        QVERIFY(QTest::qWaitForWindowExposed(FPlot.get()));
        // GL readiness is polled while events are processed, since it may come after the window is
        // exposed.
        QTRY_VERIFY(FPlot->GLReady());
    }

    void surfaceOfManyColoursInTheMiddle()
    {
        const QImage F = Frame();
        Keep(F, "iso3d_surface.png");
        QVERIFY(!F.isNull());
        QVERIFY2(F.width() >= 700, qPrintable(QString::number(F.width())));
        // The centre fifth of the frame: for 800×600 that is x 320..479 and y 240..359.
        const QRect Middle(F.width() * 2 / 5, F.height() * 2 / 5, F.width() / 5, F.height() / 5);
        // At least 36 distinct colours over the whole frame; a flat or single-colour drawing
        // fails.
        QVERIFY2(Colours(F, F.rect()) >= 36, qPrintable(QString::number(Colours(F, F.rect()))));
        QVERIFY2(Covered(F, Middle) > 0.9, qPrintable(QString::number(Covered(F, Middle))));
        QVERIFY(FPlot->GLReady());
    }

    void dragChangesThePicture()
    {
        const QImage Before = Frame();
        const TIsoView View = FPlot->View();
        // Presses at the centre of an 800×600 plot, then moves 40 right and 20 down with the
        // button held.
        QTest::mousePress(FPlot.get(), Qt::LeftButton, {}, QPoint(400, 300));
        QTest::mouseMove(FPlot.get(), QPoint(440, 320));
        QTest::mouseRelease(FPlot.get(), Qt::LeftButton, {}, QPoint(440, 320));
        QVERIFY(FPlot->View().Angles.Z != View.Angles.Z);
        const QImage After = Frame();
        Keep(After, "iso3d_turned.png");
        QVERIFY2(Differing(Before, After) > 5000, qPrintable(QString::number(Differing(Before, After))));
        // StopSpin comes before SetView, so the saved View is the state left for the next test.
        FPlot->StopSpin();
        FPlot->SetView(View);
    }

    void switchesDrawWithoutFault()
    {
        const QImage Plain = Frame();
        FPlot->SetNormals(true);
        FPlot->SetWireframe(true);
        FPlot->SetPlane(true);
        FPlot->SetPlaneHeight(40);
        // Three points with the middle one raised to 170, plus start and end markers at the outer
        // points.
        FPlot->Path().SetPoints({{-3, -3, 0}, {0, 0, 170}, {3, 2, 0}});
        FPlot->Path().SetStart(true, -3, -3, 0);
        FPlot->Path().SetEnd(true, 3, 2, 0);
        const QImage All = Frame();
        Keep(All, "iso3d_switches.png");
        // The guard around the normals did not fire.
        QVERIFY(FPlot->GLReady());
        QVERIFY(Differing(Plain, All) > 1000);
        // The cut removes the peaks above the plane: more background than with the plane alone.
        FPlot->SetNormals(false);
        FPlot->SetWireframe(false);
        const QImage Plane = Frame();
        FPlot->SetCutPeaks(true);
        const QImage Cut = Frame();
        Keep(Cut, "iso3d_cut.png");
        // Whole-frame coverage: the cut frame must show more white than the frame with the plane
        // alone.
        QVERIFY(Covered(Cut, Cut.rect()) < Covered(Plane, Plane.rect()));
        FPlot->SetCutPeaks(false);
        FPlot->SetPlane(false);
        FPlot->Path().Clear();
    }

    void infeasibleGridLeavesBoxAndAxes()
    {
        TIsoArrayHolder H;
        // Every cell holds 1.0, then each cell is overwritten with the same TIsoCell.
        FillIsoTestGrid(H.Grid, -5, 5, -5, 5, [](int, int) { return 1.0; });
        for (int i = 1; i <= kIsoGridSize; ++i)
            for (int j = 1; j <= kIsoGridSize; ++j) {
                TIsoCell C{1, 1};
                IsoArraySetCell(H.Grid, i, j, &C);
            }
        FPlot->SetGrid(H.Grid, 27);
        const QImage F = Frame();
        Keep(F, "iso3d_infeasible.png");
        // Black lines and their text, nothing coloured.
        int Black = 0, Coloured = 0;
        for (int y = 0; y < F.height(); ++y)
            for (int x = 0; x < F.width(); ++x) {
                const QColor C(F.pixel(x, y));
                // Dark means HSV value below 60; coloured means saturation above 80 and value
                // above 60, so grey and white count as neither.
                if (C.value() < 60) ++Black;
                if (C.saturation() > 80 && C.value() > 60) ++Coloured;
            }
        QVERIFY(Black > 500);
        QCOMPARE(Coloured, 0);
        // Puts back the shared grid that initTestCase set.
        FPlot->SetGrid(FGrid.Grid, 1);
    }

    // The plot is destroyed while the child's QApplication still exists.
    void cleanupTestCase() { FPlot.reset(); }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        QApplication App(argc, argv);
        TestIsoGraph3DXvfb T;
        return QTest::qExec(&T, argc, argv);
    }
    // The parent only starts the server and the child, so it needs no GUI application.
    QCoreApplication App(argc, argv);
    // A non-empty Missing names a program that is not installed; the run then exits 0 with a SKIP
    // message.
    if (!TXvfbSession::Missing().isEmpty()) {
        qInfo("SKIP: %s is not installed", qPrintable(TXvfbSession::Missing()));
        return 0;
    }
    TXvfbSession X;
    if (!X.Start()) {
        qCritical("Xvfb did not start");
        return 1;
    }
    QProcess Child;
    QProcessEnvironment E = X.Environment();
    E.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    Child.setProcessEnvironment(E);
    // The child's output appears on the parent's own stdout and stderr.
    Child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The same executable runs again with the same arguments, without the program name.
    Child.start(QCoreApplication::applicationFilePath(), App.arguments().mid(1));
    // The child gets up to 240000 ms (four minutes); if it fails to start or times out, it is
    // ended and the run fails.
    if (!Child.waitForStarted() || !Child.waitForFinished(240000)) {
        TXvfbSession::End(Child);
        return 1;
    }
    // A crash gives 1; otherwise the child's own exit code is passed on.
    return Child.exitStatus() == QProcess::NormalExit ? Child.exitCode() : 1;
}

#include "tst_IsoGraph3DXvfb.moc"
