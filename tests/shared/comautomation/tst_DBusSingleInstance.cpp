// Runs on a private session bus (dbus-run-session). The test program starts itself a second
// time as the "second start".
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/comautomation/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

static int SecondStart(const QStringList &Arguments)
{
    QObject Application;
    TSingleInstance Instance(QString::fromLatin1(BvkDBus::SelkanwService));
    return Instance.Claim(&Application, Arguments) ? 1 : 0;
}

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    // A busy owner has the call in its queue: the second start ends instead of becoming a
    // second program; only a vanished owner frees the name for another try.
    void HandOverOutcome_data()
    {
        QTest::addColumn<QString>("Error");
        QTest::addColumn<int>("Outcome");
        const auto D = int(TSingleInstance::THandOver::Done), G = int(TSingleInstance::THandOver::OwnerGone),
                   R = int(TSingleInstance::THandOver::Refused);
        QTest::newRow("answered") << QString() << D;
        QTest::newRow("no reply") << "org.freedesktop.DBus.Error.NoReply" << D;
        QTest::newRow("timeout") << "org.freedesktop.DBus.Error.Timeout" << D;
        QTest::newRow("owner gone") << "org.freedesktop.DBus.Error.ServiceUnknown" << G;
        QTest::newRow("no owner") << "org.freedesktop.DBus.Error.NameHasNoOwner" << G;
        QTest::newRow("other program") << "org.freedesktop.DBus.Error.UnknownMethod" << R;
    }
    void HandOverOutcome()
    {
        QFETCH(QString, Error);
        QFETCH(int, Outcome);
        const QDBusMessage Call = QDBusMessage::createMethodCall(
            QString::fromLatin1(BvkDBus::SelkanwService), QString::fromLatin1(BvkDBus::ApplicationPath),
            QString::fromLatin1(BvkDBus::SelkanwInstance), QString::fromLatin1(BvkDBus::HandOverCommandLine));
        const QDBusMessage Answer = Error.isEmpty() ? Call.createReply() : Call.createErrorReply(Error, QStringLiteral("x"));
        QCOMPARE(int(TSingleInstance::HandOverOutcome(Answer)), Outcome);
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
                     {QStringLiteral("--second"), QStringLiteral("mit blank.skn"),
                      QStringLiteral("/loadextern"), QStringLiteral("fehlt.skn")});
        QVERIFY(Spy.wait(20000));
        QTRY_VERIFY_WITH_TIMEOUT(Second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(Second.exitCode(), 0); // it did not become a first start
        const QStringList Got = Spy.at(0).at(0).toStringList();
        QCOMPARE(Got, QStringList({QDir(Dir.path()).absoluteFilePath(QStringLiteral("mit blank.skn")),
                                   QStringLiteral("/loadextern"), QStringLiteral("fehlt.skn")}));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    QStringList Args = App.arguments().mid(1);
    if (!Args.isEmpty() && Args.first() == QLatin1String("--second"))
        return SecondStart(Args.mid(1));
    TestSingleInstance T;
    return QTest::qExec(&T, argc, argv);
}

#include "tst_DBusSingleInstance.moc"
