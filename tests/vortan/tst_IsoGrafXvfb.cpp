// The graphic window of a Himmelblau project after a Nelder-Mead run, on its own X server with
// OpenGL: the 2D page and the 3D framebuffer hold many colours, the surface fills the middle of
// the 3D picture, and a drag turns it. Saves the README pictures when BVK_DOCS_SCREENSHOTS is set.
#include "vortan/IsoTestProject.h"

#include "support/XvfbSession.h"

#include "shared/SknPreferences.h"
#include "vortan/engine/OptStrategy.h"
#include "vortan/graphic/IsoGraph2D.h"
#include "vortan/graphic/IsoGraph3D.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QProcess>
#include <QSet>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

int Colours(const QImage &B, const QRect &R)
{
    QSet<QRgb> S;
    for (int y = R.top(); y <= R.bottom(); y += 2)
        for (int x = R.left(); x <= R.right(); x += 2)
            S.insert(B.pixel(x, y) & 0xFFFFFF);
    return int(S.size());
}

// A Nelder-Mead run from X0 that records its best vectors in the project's history.
void RunNelderMead(TVortanProject &P)
{
    TVortanData &D = P.Data();
    D.X0 = {};
    D.X0[0] = -1;
    D.X0[1] = -4.5;
    TFxResult R;
    P.EvaluateFX(D.X0.data(), R);
    VortanDataSetStart(D, D.X0.data(), R);
    TOptParams O;
    O.N = uint16_t(D.N);
    O.Strategy = stNelderMead;
    O.X = D.X0.data();
    O.XMin = D.XMin.data();
    O.XMax = D.XMax.data();
    O.Params.NMStartStep = 0.05;
    O.Callback = [&P, &D](TOptMessage &M) {
        if (M.Code == omEvaluate)
            P.EvaluateFX(static_cast<const double *>(M.P1), *static_cast<TFxResult *>(M.P2));
        else if (M.Code == omNewBest) {
            const TOptNewBest &B = *static_cast<const TOptNewBest *>(M.P1);
            TFxResult Best;
            Best.Value = *B.F;
            Best.Flags = 3;
            Best.Valid = 1;
            VortanDataNewBest(D, B.X, B.Flags, Best);
        }
    };
    RunStrategy(O);
}

// The window as the X server shows it.
QImage ScreenGrab(const QWidget &W)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("grab.png"));
    QProcess P;
    P.start(QStringLiteral("import"), {QStringLiteral("-window"), QString::number(W.winId()), File});
    if (!P.waitForFinished(15000) || P.exitCode() != 0)
        return {};
    return QImage(File);
}

} // namespace

class TestIsoGrafXvfb : public QObject
{
    Q_OBJECT
    QTemporaryDir FTemp;

    QString Target(const QString &Name) const
    {
        return qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS") ? QStringLiteral(BVK_TEST_DATA "/../../docs/") + Name
                                                                 : FTemp.filePath(Name);
    }

private slots:
    void himmelblauIn2DAnd3D()
    {
        SknPrefs().SetInteger("IsoCalc", "RefreshTimer", 50);
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        RunNelderMead(P->FEngine);
        QVERIFY(IterVerlaufCount(*P->FEngine.Data().History) > 5);
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.setWindowTitle(QStringLiteral("ZF-Grafik: Himmelblau.vtw"));
        W.move(0, 0);
        W.resize(1000, 720);
        W.show();
        QVERIFY(QTest::qWaitForWindowExposed(&W));
        QTRY_VERIFY_WITH_TIMEOUT(W.StatusText().startsWith(QStringLiteral("Berechnung der Isoflächengrafik ist abgeschlossen.")),
                                 30000);
        QTest::qWait(200);
        const QImage Plot = W.Plot2D()->grab().toImage();
        QVERIFY2(Colours(Plot, Plot.rect()) > 36, qPrintable(QString::number(Colours(Plot, Plot.rect()))));
        QVERIFY(W.grab().save(Target(QStringLiteral("vortanw-2d.png")), "PNG"));
        // The 2D page alone holds no OpenGL surface.
        QVERIFY(!W.Plot3D());
        QVERIFY(W.findChildren<QOpenGLWidget *>().isEmpty());

        W.ShowPage(1);
        TIsoGraph3D *G = W.Plot3D();
        QVERIFY(G);
        // The cut plane stands where its track bar (top = 100) and its label say.
        const auto *Plane = W.findChild<QSlider *>(QStringLiteral("tbPlane"));
        QVERIFY(Plane);
        QCOMPARE(G->PlaneHeight(), 100 - Plane->value());
        QTRY_VERIFY_WITH_TIMEOUT(G->GLReady(), 10000);
        QTest::qWait(300);
        const QImage A = G->GrabFramebuffer();
        QVERIFY(!A.isNull());
        QVERIFY2(Colours(A, A.rect()) > 36, qPrintable(QString::number(Colours(A, A.rect()))));
        // The surface covers the middle: most pixels there are not the white background.
        const QRect Mid(A.width() * 3 / 8, A.height() * 3 / 8, A.width() / 4, A.height() / 4);
        int Covered = 0, All = 0;
        for (int y = Mid.top(); y <= Mid.bottom(); y += 2)
            for (int x = Mid.left(); x <= Mid.right(); x += 2, ++All)
                Covered += (A.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        QVERIFY2(Covered * 10 > All * 7, qPrintable(QStringLiteral("%1 of %2").arg(Covered).arg(All)));
        // Taken from the screen: a widget's own grab renders the surface again without its labels.
        QVERIFY(ScreenGrab(W).save(Target(QStringLiteral("vortanw-3d.png")), "PNG"));

        // A drag with the left button turns the surface.
        const QPoint C = G->rect().center();
        QTest::mousePress(G, Qt::LeftButton, {}, C);
        for (int k = 1; k <= 10; ++k)
            QTest::mouseMove(G, C + QPoint(6 * k, 3 * k));
        QTest::qWait(1000); // released well after the spin window
        QTest::mouseRelease(G, Qt::LeftButton, {}, C + QPoint(60, 30));
        QTest::qWait(200);
        QVERIFY(G->GrabFramebuffer() != A);
        W.close();
    }
};

// The test runs on an X server of its own with Qt's X11 platform.
int main(int argc, char **argv)
{
    TXvfbSession X;
    const bool Have = TXvfbSession::Missing().isEmpty() && X.Start();
    if (Have) {
        qputenv("DISPLAY", X.Display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication App(argc, argv);
    if (!Have) {
        qWarning("Xvfb or its tools are missing; nothing tested");
        return 0;
    }
    TestIsoGrafXvfb T;
    return QTest::qExec(&T, argc, argv);
}

#include "tst_IsoGrafXvfb.moc"
