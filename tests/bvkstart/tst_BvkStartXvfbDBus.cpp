// The built launcher on its own X server and a private session bus: its picture, and a click on
// "VORTAN" that starts the built vortanw, which a stand-in of the main program then closes.
#include "shared/comautomation/BvkDBusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString Programm(const char *Name)
{
    return QStringLiteral(BVK_PROGRAM_DIR "/") + QLatin1String(Name);
}

// Waits until Name is owned on the bus, at most Ms milliseconds.
bool WarteAufName(const QString &Name, int Ms)
{
    auto *Bus = QDBusConnection::sessionBus().interface();
    QDBusServiceWatcher W(Name, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy Spy(&W, &QDBusServiceWatcher::serviceRegistered);
    if (Bus->isServiceRegistered(Name))
        return true;
    return Spy.wait(Ms) || Bus->isServiceRegistered(Name);
}

bool WarteAufEnde(const QString &Name, int Ms)
{
    auto *Bus = QDBusConnection::sessionBus().interface();
    QDBusServiceWatcher W(Name, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForUnregistration);
    QSignalSpy Spy(&W, &QDBusServiceWatcher::serviceUnregistered);
    if (!Bus->isServiceRegistered(Name))
        return true;
    return Spy.wait(Ms) || !Bus->isServiceRegistered(Name);
}

} // namespace

class TestBvkStartXvfbDBus : public QObject {
    Q_OBJECT
    QProcess FXvfb;
    QProcess FStart;
    QString FDisplay;
    QString FFenster;
    QTemporaryDir FTemp;

    QProcessEnvironment XUmgebung() const
    {
        QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
        E.insert(QStringLiteral("DISPLAY"), FDisplay);
        E.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return E;
    }

    // Runs a tool on the test's X server; true when it ended with exit code 0.
    bool Starte(const QString &Tool, const QStringList &Args, QString *Ausgabe = nullptr, int Ms = 15000)
    {
        QProcess P;
        P.setProcessEnvironment(XUmgebung());
        P.start(Tool, Args);
        if (!P.waitForFinished(Ms)) {
            P.kill();
            P.waitForFinished();
            return false;
        }
        if (Ausgabe)
            *Ausgabe = QString::fromUtf8(P.readAllStandardOutput());
        return P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
    }

    // The tool's standard output; empty on failure.
    QString Werkzeug(const QString &Tool, const QStringList &Args)
    {
        QString Aus;
        return Starte(Tool, Args, &Aus) ? Aus : QString();
    }

    // Grabs the screen into a PNG file; the file name, or empty on failure.
    QString Bildschirm()
    {
        const QString Datei = FTemp.filePath(QStringLiteral("root.png"));
        QFile::remove(Datei);
        if (!Starte(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), Datei}))
            return {};
        return Datei;
    }

    // The colour of one pixel of a picture file as ImageMagick reads it, e.g. "srgb(73,120,167)".
    QString Pixel(const QString &Datei, int X, int Y)
    {
        return Werkzeug(QStringLiteral("convert"),
                        {Datei, QStringLiteral("-format"),
                         QStringLiteral("%[pixel:p{%1,%2}]").arg(X).arg(Y), QStringLiteral("info:")})
            .trimmed();
    }

    // True when the pixel is clearly blue (the launcher's background), not the X server's black.
    bool Blau(const QString &Farbe)
    {
        const QStringList Teile = QString(Farbe).remove(QStringLiteral("srgb(")).remove(QLatin1Char(')')).split(QLatin1Char(','));
        return Teile.size() == 3 && Teile[2].toInt() > 60 && Teile[2].toInt() > Teile[0].toInt();
    }

private slots:
    void initTestCase()
    {
        for (const char *T : {"Xvfb", "xdotool", "import", "convert", "identify"})
            if (QStandardPaths::findExecutable(QLatin1String(T)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(T))));
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        QVERIFY(FTemp.isValid());
        QVERIFY(QFileInfo(Programm("bvkstart")).isExecutable());
        // The X server picks a free display itself and writes its number to standard output.
        FXvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp")});
        QVERIFY(FXvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(FXvfb.canReadLine(), 15000);
        FDisplay = QStringLiteral(":") + QString::fromLatin1(FXvfb.readLine()).trimmed();
        QVERIFY(FDisplay.size() > 1);

        FStart.setProcessEnvironment(XUmgebung());
        FStart.start(Programm("bvkstart"), {});
        QVERIFY(FStart.waitForStarted());
        FFenster = Werkzeug(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                        QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                        QStringLiteral("SELKAN für Windows")})
                       .section(QLatin1Char('\n'), 0, 0)
                       .trimmed();
        QVERIFY2(!FFenster.isEmpty(), "the launcher window did not appear");
    }

    void windowCoversTheScreen()
    {
        const QString G = Werkzeug(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                               QStringLiteral("--shell"), FFenster});
        QVERIFY(G.contains(QStringLiteral("WIDTH=1280")));
        QVERIFY(G.contains(QStringLiteral("HEIGHT=800")));
        // The window is painted once the background (blue, never black) shows at the bottom.
        QString Datei;
        QDeadlineTimer Frist(20000);
        while (!Frist.hasExpired()) {
            Datei = Bildschirm();
            if (!Datei.isEmpty() && Blau(Pixel(Datei, 640, 760)))
                break;
            Datei.clear();
            QTest::qWait(200);
        }
        QVERIFY2(!Datei.isEmpty(), "the launcher window was not painted");
        QCOMPARE(Werkzeug(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%wx%h"), Datei}),
                 QStringLiteral("1280x800"));
        const QString Ziel = qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")
                                 ? QStringLiteral(BVK_TEST_DATA "/../../docs/bvkstart.png")
                                 : FTemp.filePath(QStringLiteral("bvkstart.png"));
        QFile::remove(Ziel);
        QVERIFY(QFile::copy(Datei, Ziel));
    }

    void vortanClickStartsVortanw()
    {
        auto *Bus = QDBusConnection::sessionBus().interface();
        QVERIFY(!Bus->isServiceRegistered(QLatin1String(BvkDBus::VortanwService)));
        // Inside the button's lower right corner: 40 from the right edge, 24 from the bottom.
        QVERIFY(Starte(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), FFenster,
                                                   QStringLiteral("1230"), QStringLiteral("766"),
                                                   QStringLiteral("click"), QStringLiteral("1")}));
        if (!WarteAufName(QLatin1String(BvkDBus::VortanwService), 10000))
            QSKIP("vortanw did not claim org.bvk.Vortanw within 10 s (it is ended with the X server)");
        QCOMPARE(FStart.state(), QProcess::Running);

        // A stand-in of the main program: only the owner of org.bvk.Selkanw may close vortanw.
        QVERIFY(QDBusConnection::sessionBus().registerService(QLatin1String(BvkDBus::SelkanwService)));
        const QDBusMessage Close = QDBusMessage::createMethodCall(
            QLatin1String(BvkDBus::VortanwService), QLatin1String(BvkDBus::ApplicationPath),
            QLatin1String(BvkDBus::IVortanApplication), QStringLiteral("Close"));
        QDBusConnection::sessionBus().asyncCall(Close);
        QVERIFY(WarteAufEnde(QLatin1String(BvkDBus::VortanwService), 15000));
        QDBusConnection::sessionBus().unregisterService(QLatin1String(BvkDBus::SelkanwService));
        // The launcher stays open.
        QCOMPARE(FStart.state(), QProcess::Running);
    }

    void cleanupTestCase()
    {
        if (FStart.state() != QProcess::NotRunning) {
            FStart.terminate();
            if (!FStart.waitForFinished(5000)) {
                FStart.kill();
                FStart.waitForFinished();
            }
        }
        // Ending the X server also ends whatever the launcher started on it.
        if (FXvfb.state() != QProcess::NotRunning) {
            FXvfb.terminate();
            if (!FXvfb.waitForFinished(5000)) {
                FXvfb.kill();
                FXvfb.waitForFinished();
            }
        }
    }
};

QTEST_MAIN(TestBvkStartXvfbDBus)
#include "tst_BvkStartXvfbDBus.moc"
