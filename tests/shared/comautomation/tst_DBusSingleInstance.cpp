// Runs on a private session bus (dbus-run-session). The test program starts itself a second
// time as the "second start".
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/comautomation/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

// 0: handed over; 1: first start that owns the name; 2: first start without it. Timeout bounds
// the wait for the owner's answer.
static int SecondStart(const QStringList &Arguments, int Timeout = TSingleInstance::HandOverTimeout)
{
    QObject Application;
    TSingleInstance Instance(QString::fromLatin1(BvkDBus::SelkanwService));
    Instance.SetHandOverTimeout(Timeout);
    if (!Instance.Claim(&Application, Arguments)) return 0;
    return Instance.OwnsName() ? 1 : 2;
}

// The running program: ends with 5 when a later start's command line reaches it.
static int RunningOwner(QCoreApplication &App)
{
    QObject Application;
    TSingleInstance Instance(QString::fromLatin1(BvkDBus::SelkanwService));
    if (!Instance.Claim(&Application, {}) || !Instance.OwnsName())
        return 4;
    QObject::connect(&Instance, &TSingleInstance::CommandLineReceived, &App, [] { QCoreApplication::exit(5); });
    return App.exec();
}

// The running program while it closes: a command line that reaches it must not be served here.
// The first line on its standard input confirms the close (the command lines it holds are passed
// on then); the second ends its loop.
static int EndingOwner(QCoreApplication &App)
{
    QObject Application;
    TSingleInstance Instance(QString::fromLatin1(BvkDBus::SelkanwService));
    if (!Instance.Claim(&Application, {}) || !Instance.OwnsName())
        return 4;
    Instance.SetEnding(true);
    QObject::connect(&Instance, &TSingleInstance::CommandLineReceived, &App, [] { QCoreApplication::exit(5); });
    QSocketNotifier Input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&Input, &QSocketNotifier::activated, &App, [&Instance] {
        char C = 0;
        if (::read(STDIN_FILENO, &C, 1) != 1 || Instance.OwnsName() == false)
            QCoreApplication::quit();
        else
            Instance.PassOn();
    });
    return App.exec();
}

// A start of the program made by an ending one: writes whether it owns the name and whether it
// was marked as a passed-on start, then the items of its command line, one a line, to the file
// the variable names.
static int Successor(const QStringList &Arguments)
{
    const bool Marked = TSingleInstance::TakePassedOnMark();
    QObject Application;
    TSingleInstance Instance(QString::fromLatin1(BvkDBus::SelkanwService));
    const bool Owns = Instance.Claim(&Application, Arguments) && Instance.OwnsName();
    QSaveFile F(qEnvironmentVariable("TST_NACHFOLGER_DATEI"));
    if (!F.open(QIODevice::WriteOnly)) return 4;
    F.write((QStringList{Owns ? QStringLiteral("owner") : QStringLiteral("no owner"),
                         Marked ? QStringLiteral("weitergegeben") : QStringLiteral("neu")} +
             Arguments)
                .join('\n')
                .toUtf8());
    return F.commit() ? 0 : 4;
}

// An owner of the name that takes the hand-over and ends without answering, as one that is
// killed while it cannot serve the call. Ends with 3 when that happened.
class TVanishingOwner : public QDBusVirtualObject
{
public:
    bool handleMessage(const QDBusMessage &Message, const QDBusConnection &) override
    {
        if (Message.member() == QLatin1String(BvkDBus::HandOverCommandLine)) ::_exit(3);
        return false;
    }
    QString introspect(const QString &) const override { return {}; }
};

static int VanishingOwner(QCoreApplication &App)
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    TVanishingOwner Owner;
    if (!Bus.registerVirtualObject(QString::fromLatin1(BvkDBus::ApplicationPath), &Owner) ||
        !Bus.registerService(QString::fromLatin1(BvkDBus::SelkanwService)))
        return 4;
    return App.exec();
}

class TestSingleInstance : public QObject
{
    Q_OBJECT
    QTemporaryDir FArbeitsordner;

private slots:
    // The working folder holds the files the cases name.
    void initTestCase()
    {
        QVERIFY(FArbeitsordner.isValid());
        const QDir D(FArbeitsordner.path());
        for (const char *N : {"a.skn", "b.skn", "c.skn", "langer name.skn"}) {
            QFile F(D.filePath(QString::fromLatin1(N)));
            QVERIFY(F.open(QIODevice::WriteOnly));
        }
        QVERIFY(D.mkdir(QStringLiteral("ordner")));
        QVERIFY(QDir::setCurrent(D.path()));
    }

    // A busy owner has the call in its queue: the second start ends instead of becoming a
    // second program; only a vanished owner frees the name for another try.
    void HandOverOutcome_data()
    {
        QTest::addColumn<QString>("Error");
        QTest::addColumn<bool>("OwnerConnected");
        QTest::addColumn<int>("Outcome");
        const auto D = int(TSingleInstance::THandOver::Done), G = int(TSingleInstance::THandOver::OwnerGone),
                   R = int(TSingleInstance::THandOver::Refused);
        QTest::newRow("answered") << QString() << true << D;
        QTest::newRow("no reply, owner busy") << "org.freedesktop.DBus.Error.NoReply" << true << D;
        QTest::newRow("timeout, owner busy") << "org.freedesktop.DBus.Error.Timeout" << true << D;
        QTest::newRow("no reply, owner ended") << "org.freedesktop.DBus.Error.NoReply" << false << G;
        QTest::newRow("timeout, owner ended") << "org.freedesktop.DBus.Error.Timeout" << false << G;
        QTest::newRow("owner gone") << "org.freedesktop.DBus.Error.ServiceUnknown" << false << G;
        QTest::newRow("no owner") << "org.freedesktop.DBus.Error.NameHasNoOwner" << false << G;
        QTest::newRow("other program") << "org.freedesktop.DBus.Error.UnknownMethod" << true << R;
    }
    void HandOverOutcome()
    {
        QFETCH(QString, Error);
        QFETCH(bool, OwnerConnected);
        QFETCH(int, Outcome);
        const QDBusMessage Call = QDBusMessage::createMethodCall(
            QString::fromLatin1(BvkDBus::SelkanwService), QString::fromLatin1(BvkDBus::ApplicationPath),
            QString::fromLatin1(BvkDBus::SelkanwInstance), QString::fromLatin1(BvkDBus::HandOverCommandLine));
        const QDBusMessage Answer = Error.isEmpty() ? Call.createReply() : Call.createErrorReply(Error, QStringLiteral("x"));
        QCOMPARE(int(TSingleInstance::HandOverOutcome(Answer, OwnerConnected)), Outcome);
    }

    void SecondStartHandsOverAbsoluteFileNames()
    {
        QObject Application;
        TSingleInstance Instance(QString::fromLatin1(BvkDBus::SelkanwService));
        QVERIFY(Instance.Claim(&Application, {}));
        QVERIFY(Instance.OwnsName());

        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        QFile F(Dir.filePath(QStringLiteral("mit blank.skn")));
        QVERIFY(F.open(QIODevice::WriteOnly));
        F.close();

        QSignalSpy Spy(&Instance, &TSingleInstance::CommandLineReceived);
        QProcess Second;
        Second.setWorkingDirectory(Dir.path());
        Second.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--second"), QStringLiteral("mit blank.skn"), QStringLiteral("/loadextern"),
                      QStringLiteral("fehlt.skn"), QStringLiteral("-platform"), QStringLiteral("../oben.skn")});
        QVERIFY(Spy.wait(20000));
        QTRY_VERIFY_WITH_TIMEOUT(Second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(Second.exitCode(), 0); // it did not become a first start
        const QStringList Got = Spy.at(0).at(0).toStringList();
        // A missing name too is one of that folder: the receiver must not find one of its own.
        const QDir D(Dir.path());
        QCOMPARE(Got, QStringList({D.absoluteFilePath(QStringLiteral("mit blank.skn")), QStringLiteral("/loadextern"),
                                   D.absoluteFilePath(QStringLiteral("fehlt.skn")),
                                   D.absoluteFilePath(QStringLiteral("-platform")),
                                   QDir::cleanPath(D.absoluteFilePath(QStringLiteral("../oben.skn")))}));
    }

    // While the program closes, a handed-over command line waits; a cancelled close serves it.
    void HeldCommandLineIsServedWhenTheCloseIsCancelled()
    {
        QObject Application;
        TSingleInstance Instance(QString::fromLatin1(BvkDBus::SelkanwService));
        QVERIFY(Instance.Claim(&Application, {}));
        QVERIFY(Instance.OwnsName());
        Instance.SetEnding(true);
        QSignalSpy Spy(&Instance, &TSingleInstance::CommandLineReceived);
        QProcess Second;
        Second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second"), QStringLiteral("b.skn")});
        QTRY_VERIFY_WITH_TIMEOUT(Second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(Second.exitCode(), 0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(Spy.count(), 0);
        Instance.SetEnding(false);
        QVERIFY(Spy.wait(20000));
        QCOMPARE(Spy.at(0).at(0).toStringList(), QStringList{QDir::current().absoluteFilePath(QStringLiteral("b.skn"))});
    }

    // Command lines handed over while the program closes are neither served by the closing
    // program nor dropped: once the close is confirmed, one new start of the program owns the
    // name and has them in the order they came, marked as handed over, with nothing of them that
    // it would not serve (options of the toolkit, folders, what cannot stand on a command line).
    void EndingOwnerPassesTheHeldCommandLinesOnToOneNewStart()
    {
        QDBusConnection Bus = QDBusConnection::sessionBus();
        Bus.unregisterService(QString::fromLatin1(BvkDBus::SelkanwService)); // held by an earlier case
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        const QString Bericht = Dir.filePath(QStringLiteral("nachfolger"));
        QStringList Dateien;
        for (const char *N : {"a.skn", "b.skn", "c.skn"}) {
            Dateien << Dir.filePath(QString::fromLatin1(N));
            QFile F(Dateien.last());
            QVERIFY(F.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("TST_NACHFOLGER_DATEI"), Bericht);
        QProcess Owner;
        Owner.setProcessEnvironment(Env);
        Owner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ending-owner")});
        QTRY_VERIFY_WITH_TIMEOUT(Bus.interface()->isServiceRegistered(QString::fromLatin1(BvkDBus::SelkanwService)), 20000);

        auto Later = [&Dir](const QString &Name) {
            QProcess Second;
            Second.setWorkingDirectory(Dir.path());
            Second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second"), Name});
            return Second.waitForFinished(20000) ? Second.exitCode() : -1;
        };
        QCOMPARE(Later(QStringLiteral("b.skn")), 0); // handed over to the closing program
        QDBusMessage Call = QDBusMessage::createMethodCall(
            QString::fromLatin1(BvkDBus::SelkanwService), QString::fromLatin1(BvkDBus::ApplicationPath),
            QString::fromLatin1(BvkDBus::SelkanwInstance), QString::fromLatin1(BvkDBus::HandOverCommandLine));
        Call << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), Dateien.at(0), Dir.path(),
                            QString(200000, QLatin1Char('x'))};
        QCOMPARE(Bus.call(Call, QDBus::Block, 20000).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(Later(QStringLiteral("c.skn")), 0);

        auto Gelesen = [&Bericht] {
            QFile B(Bericht);
            return B.open(QIODevice::ReadOnly) ? QString::fromUtf8(B.readAll()) : QString();
        };
        const QString Erwartet = QStringLiteral("owner\nweitergegeben\n") +
                                 QStringList{Dateien.at(1), Dateien.at(0), Dateien.at(2)}.join(QLatin1Char('\n'));
        Owner.write("\n"); // the close is confirmed
        QTRY_COMPARE_WITH_TIMEOUT(Gelesen(), Erwartet, 20000);
        QCOMPARE(Owner.state(), QProcess::Running); // passed on before the program's end
        Owner.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(Owner.state() == QProcess::NotRunning, 20000);
        QCOMPARE(Owner.exitCode(), 0); // not served there
    }

    // What a new start is given: only what the program serves, absolute, in order; an item that
    // does not fit is left out alone.
    void PassableArguments_data()
    {
        QTest::addColumn<QList<QStringList>>("Held");
        QTest::addColumn<int>("Budget");
        QTest::addColumn<QStringList>("Passed");
        QTest::addColumn<QStringList>("Dropped");
        // Names below the test's working folder (a fresh one, see PassableArguments).
        const QString Ab = QDir::currentPath() + QLatin1Char('/');
        const QString Long(200000, QLatin1Char('y'));
        QStringList Many;
        for (int I = 0; I < 10000; ++I)
            Many << QString(300, QLatin1Char('a' + I % 26));
        QTest::newRow("toolkit options") << QList<QStringList>{{"-platform", "offscreen", "a.skn"}} << 100000
                                         << QStringList{Ab + "a.skn"} << QStringList{};
        QTest::newRow("switch, folder, missing") << QList<QStringList>{{"/loadextern", "ordner", "fehlt.skn", "/LOADEXTERN"}}
                                                 << 100000 << QStringList{"/loadextern"} << QStringList{};
        QTest::newRow("order of the lines") << QList<QStringList>{{"b.skn"}, {"a.skn"}, {"c.skn", "a.skn"}} << 100000
                                            << QStringList{Ab + "b.skn", Ab + "a.skn", Ab + "c.skn", Ab + "a.skn"}
                                            << QStringList{};
        QTest::newRow("huge item") << QList<QStringList>{{Long, "a.skn"}} << 100000 << QStringList{Ab + "a.skn"}
                                   << QStringList{};
        QTest::newRow("many items") << QList<QStringList>{Many + QStringList{"c.skn"}} << 100000
                                    << QStringList{Ab + "c.skn"} << QStringList{};
        const int Two = int(QFile::encodeName(Ab + "a.skn").size() + 1) * 2;
        QTest::newRow("over the budget") << QList<QStringList>{{"a.skn", "b.skn", Ab + "langer name.skn", "c.skn"}}
                                         << Two + int(QFile::encodeName(Ab + "c.skn").size() + 1)
                                         << QStringList{Ab + "a.skn", Ab + "b.skn", Ab + "c.skn"}
                                         << QStringList{Ab + "langer name.skn"};
    }
    void PassableArguments()
    {
        QFETCH(QList<QStringList>, Held);
        QFETCH(int, Budget);
        QFETCH(QStringList, Passed);
        QFETCH(QStringList, Dropped);
        QStringList Left;
        QCOMPARE(TSingleInstance::PassableArguments(Held, {QStringLiteral("/loadextern")}, Budget, &Left), Passed);
        QCOMPARE(Left, Dropped);
    }

    // The owner takes the call and ends without answering (killed while stopped): the command
    // line went with it, so the later start must become the running program itself.
    void SecondStartOutlivesAnOwnerThatEndsWithoutAnswer()
    {
        QDBusConnection Bus = QDBusConnection::sessionBus();
        Bus.unregisterService(QString::fromLatin1(BvkDBus::SelkanwService)); // held by an earlier case
        QProcess Owner, Second;
        Owner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--vanishing-owner")});
        QTRY_VERIFY_WITH_TIMEOUT(Bus.interface()->isServiceRegistered(QString::fromLatin1(BvkDBus::SelkanwService)), 20000);

        Second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second"), QStringLiteral("a.skn")});
        QTRY_VERIFY_WITH_TIMEOUT(Owner.state() == QProcess::NotRunning, 20000);
        QCOMPARE(Owner.exitCode(), 3); // it had the call
        QTRY_VERIFY_WITH_TIMEOUT(Second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(Second.exitCode(), 1); // first start, owning the name
    }

    // A stopped owner cannot answer: the later start waits its bounded time, ends and says why;
    // the command line stays queued and is served once the owner runs again.
    void SecondStartSaysThatAStoppedOwnerDidNotAnswer()
    {
        QDBusConnection Bus = QDBusConnection::sessionBus();
        Bus.unregisterService(QString::fromLatin1(BvkDBus::SelkanwService)); // held by an earlier case
        QProcess Owner, Second;
        Owner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--owner")});
        QTRY_VERIFY_WITH_TIMEOUT(Bus.interface()->isServiceRegistered(QString::fromLatin1(BvkDBus::SelkanwService)), 20000);
        QCOMPARE(::kill(pid_t(Owner.processId()), SIGSTOP), 0);

        Second.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--second-waiting"), QStringLiteral("300"), QStringLiteral("a.skn")});
        QTRY_VERIFY_WITH_TIMEOUT(Second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(Second.exitCode(), 0); // it did not become a second program beside the stopped one
        const QString Told = QString::fromLocal8Bit(Second.readAllStandardError());
        QVERIFY2(Told.contains(QStringLiteral("Die laufende Instanz antwortet nicht")), qPrintable(Told));

        QCOMPARE(::kill(pid_t(Owner.processId()), SIGCONT), 0);
        QTRY_VERIFY_WITH_TIMEOUT(Owner.state() == QProcess::NotRunning, 20000);
        QCOMPARE(Owner.exitCode(), 5);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    QStringList Args = App.arguments().mid(1);
    if (!Args.isEmpty() && Args.first() == QLatin1String("--second"))
        return SecondStart(Args.mid(1));
    if (Args.size() > 1 && Args.first() == QLatin1String("--second-waiting"))
        return SecondStart(Args.mid(2), Args.at(1).toInt());
    if (!Args.isEmpty() && Args.first() == QLatin1String("--vanishing-owner"))
        return VanishingOwner(App);
    if (!Args.isEmpty() && Args.first() == QLatin1String("--owner"))
        return RunningOwner(App);
    if (!Args.isEmpty() && Args.first() == QLatin1String("--ending-owner"))
        return EndingOwner(App);
    if (qEnvironmentVariableIsSet("TST_NACHFOLGER_DATEI"))
        return Successor(Args);
    TestSingleInstance T;
    return QTest::qExec(&T, argc, argv);
}

#include "tst_DBusSingleInstance.moc"
