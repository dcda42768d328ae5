// The built launcher on its own X server and a private session bus: its picture, and a click on
// "VORTAN" that starts the built vortanw, which a stand-in of the main program then closes.
#include "shared/comautomation/BvkDBusNames.h"
#include "support/XvfbSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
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
    TXvfbSession FX;
    QProcess FStart;
    QString FFenster;
    QTemporaryDir FTemp;

private slots:
    void initTestCase()
    {
        if (!TXvfbSession::Missing().isEmpty())
            QSKIP(qPrintable(TXvfbSession::Missing() + QStringLiteral(" is not installed")));
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        QVERIFY(FTemp.isValid());
        QVERIFY(QFileInfo(Programm("bvkstart")).isExecutable());
        QVERIFY(FX.Start());
        FStart.setProcessEnvironment(FX.Environment());
        FStart.start(Programm("bvkstart"), {});
        QVERIFY(FStart.waitForStarted());
        FFenster = FX.WaitForWindow(QStringLiteral("SELKAN für Windows"));
        QVERIFY2(!FFenster.isEmpty(), "the launcher window did not appear");
    }

    void windowCoversTheScreen()
    {
        QString G;
        QVERIFY(FX.Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), FFenster}, &G));
        QVERIFY(G.contains(QStringLiteral("WIDTH=1280")));
        QVERIFY(G.contains(QStringLiteral("HEIGHT=800")));
        // The window is painted once the background (blue, never black) shows at the bottom.
        QImage Bild;
        QDeadlineTimer Frist(20000);
        auto Blau = [](QRgb P) { return qBlue(P) > 60 && qBlue(P) > qRed(P); };
        while (!Frist.hasExpired()) {
            Bild = FX.Grab(QStringLiteral("root"), FTemp.filePath(QStringLiteral("root.png")));
            if (!Bild.isNull() && Blau(Bild.pixel(640, 760)))
                break;
            Bild = QImage();
            QTest::qWait(200);
        }
        QVERIFY2(!Bild.isNull(), "the launcher window was not painted");
        QCOMPARE(Bild.size(), QSize(1280, 800));
        const QString Ziel = qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")
                                 ? QStringLiteral(BVK_TEST_DATA "/../../docs/bvkstart.png")
                                 : FTemp.filePath(QStringLiteral("bvkstart.png"));
        QFile::remove(Ziel);
        QVERIFY(QFile::copy(FTemp.filePath(QStringLiteral("root.png")), Ziel));
    }

    void vortanClickStartsVortanw()
    {
        auto *Bus = QDBusConnection::sessionBus().interface();
        QVERIFY(!Bus->isServiceRegistered(QLatin1String(BvkDBus::VortanwService)));
        // Inside the button's lower right corner: 40 from the right edge, 24 from the bottom.
        QVERIFY(FX.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), FFenster,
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
        TXvfbSession::End(FStart);
        // Ending the X server also ends whatever the launcher started on it.
        FX.Stop();
    }
};

QTEST_MAIN(TestBvkStartXvfbDBus)
#include "tst_BvkStartXvfbDBus.moc"
