// The built viewer on its own X server, started on a Himmelblau grid with a Nelder-Mead path:
// a picture of many colours, and black path pixels once the path is switched on.
#include "tsuview/TsuFixtures.h"
#include "support/Bildschirmfoto.h"
#include "support/XvfbSession.h"
#include "shared/SknPreferences.h"
#include "tsuview/fmMainForm.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Counts the distinct colours in R, masking off the alpha byte so that only RGB counts, and
// samples every second pixel in both directions. A 10 x 10 rectangle is sampled at 5 x 5 = 25
// points.
int Farben(const QImage &B, const QRect &R)
{
    QSet<QRgb> S;
    for (int y = R.top(); y <= R.bottom(); y += 2)
        for (int x = R.left(); x <= R.right(); x += 2)
            S.insert(B.pixel(x, y) & 0xFFFFFF);
    return int(S.size());
}

} // namespace

// Holds one X server session, the viewer process started under it and a temporary folder that the
// fixture, the grabs and the screenshot copy are written to.
class TestTsuViewXvfb : public QObject {
    Q_OBJECT
    TXvfbSession FX;
    QProcess FViewer;
    QTemporaryDir FTemp;

private slots:
    void initTestCase()
    {
        // Any tool name reported by Missing() skips the whole test case and names the tool in the
        // skip message.
        if (!TXvfbSession::Missing().isEmpty())
            QSKIP(qPrintable(TXvfbSession::Missing() + QStringLiteral(" is not installed")));
        QVERIFY(FTemp.isValid());
        // The server must be running before the viewer starts, since the viewer's environment is
        // taken from the session.
        QVERIFY(FX.Start());
    }

    void himmelblauWithPath()
    {
        const QString Datei = PictureFileFolder(FTemp.path()) + QStringLiteral("/Himmelblau.tsu");
        QVERIFY(tsufix::WriteHimmelblau(Datei.toStdString()));
        // With the session's environment, the viewer runs on the session's X server.
        FViewer.setProcessEnvironment(FX.Environment());
        FViewer.start(QStringLiteral(BVK_PROGRAM_DIR "/tsuview"), {Datei});
        QVERIFY(FViewer.waitForStarted());
        // An empty window id means that no window with the viewer's title appeared.
        const QString Fenster = FX.WaitForWindow(QStringLiteral("VORTAN-Grafik-Viewer"));
        QVERIFY2(!Fenster.isEmpty(), "the viewer window did not appear");
        // 900 x 700 is both the size the window is given and the size a grab must have before its
        // pixels are checked.
        const QSize Groesse(900, 700);
        // At the screen's corner, so that the whole window is on the screen and in the grab.
        auto Groesse_setzen = [&] {
            // The move runs first; the lambda is false when either xdotool call fails.
            return FX.Run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), Fenster, QStringLiteral("0"),
                                                      QStringLiteral("0")}) &&
                   FX.Run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), Fenster, QString::number(Groesse.width()),
                                                      QString::number(Groesse.height())});
        };
        QVERIFY(Groesse_setzen());

        // Where the picture and the button lie: the same window laid out here at the same size.
        TMainForm Muster(SknPrefs());
        Muster.resize(Groesse);
        Muster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Muster));
        const QRect Box(Muster.PaintBox()->mapTo(&Muster, QPoint(0, 0)), Muster.PaintBox()->size());
        QToolButton *Ein = Muster.Button("SpeedButtonEinblenden");
        const QPoint Knopf = Ein->mapTo(&Muster, Ein->rect().center());
        // The box is inset by 4 pixels on each side so that pixels on its edges are not counted.
        const QRect Innen = Box.adjusted(4, 4, -4, -4);

        const QString Png = FTemp.filePath(QStringLiteral("fenster.png"));
        QImage Bild;
        QString Zuletzt;
        // The loop polls for up to 20 seconds, grabbing every 200 ms.
        QDeadlineTimer Frist(20000);
        while (!Frist.hasExpired()) {
            Bild = FX.Grab(Fenster, Png);
            // The picture counts as shown only when the grab has the full size and more than 40
            // sampled colours appear inside the inset box.
            if (!Bild.isNull() && Bild.size() == Groesse && Farben(Bild, Innen) > 40)
                break;
            // The program may still settle its own size right after mapping: ask again.
            if (!Bild.isNull() && Bild.size() != Groesse)
                Groesse_setzen();
            // Describes the last failed grab for the failure message; intersecting with the
            // image's rectangle keeps the sampling inside a grab smaller than the box.
            Zuletzt = QStringLiteral("%1 x %2, %3 colours").arg(Bild.width()).arg(Bild.height()).arg(Bild.isNull() ? 0 : Farben(Bild, Innen.intersected(Bild.rect())));
            // Resetting makes Bild null when the deadline passes, so the QVERIFY after the loop
            // fails instead of accepting a stale grab.
            Bild = QImage();
            QTest::qWait(200);
        }
        QVERIFY2(!Bild.isNull(), qPrintable(QStringLiteral("the picture was not shown: ") + Zuletzt));
        // Before the path is switched on, not one pixel inside the box may be black.
        QCOMPARE(tsufix::BlackPixels(Bild, Innen), 0);

        // The click lands at the button centre measured on Muster, given relative to the viewer's
        // window.
        QVERIFY(FX.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), Fenster,
                                                   QString::number(Knopf.x()), QString::number(Knopf.y()),
                                                   QStringLiteral("click"), QStringLiteral("1")}));
        // The same deadline is restarted with a fresh 20 seconds for the second wait.
        Frist.setRemainingTime(20000);
        while (!Frist.hasExpired()) {
            Bild = FX.Grab(Fenster, Png);
            // More than 50 black pixels inside the box count as the drawn path.
            if (!Bild.isNull() && tsufix::BlackPixels(Bild, Innen) > 50)
                break;
            Bild = QImage();
            QTest::qWait(200);
        }
        QVERIFY2(!Bild.isNull(), "no path pixels after \"Iterationsverlauf einblenden\"");
        // With BVK_DOCS_SCREENSHOTS set, the last grab is copied into the docs folder; otherwise
        // it goes into the temporary folder.
        const QString Ziel = qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")
                                 ? QStringLiteral(BVK_TEST_DATA "/../../docs/tsuview.png")
                                 : FTemp.filePath(QStringLiteral("tsuview.png"));
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(Ziel);
        QVERIFY(QFile::copy(Png, Ziel));
    }

    void cleanupTestCase()
    {
        // The viewer process is ended before its X server is stopped.
        TXvfbSession::End(FViewer);
        FX.Stop();
    }
};

QTEST_MAIN(TestTsuViewXvfb)
#include "tst_TsuViewXvfb.moc"
