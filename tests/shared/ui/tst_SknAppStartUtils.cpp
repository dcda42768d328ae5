#include "support/ModalHelper.h"
#include "shared/ui/SknAppStartUtils.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A stand-in sibling program that writes its argument count and arguments beside itself.
QString MakeProgram(const QString &Dir, const QString &Name, const QByteArray &Body, bool Executable = true)
{
    const QString Path = Dir + QLatin1Char('/') + Name;
    QFile F(Path);
    if (!F.open(QIODevice::WriteOnly))
        return {};
    F.write("#!/bin/sh\n" + Body);
    F.close();
    QFile::Permissions P = QFile::ReadOwner | QFile::WriteOwner;
    if (Executable)
        P |= QFile::ExeOwner;
    F.setPermissions(P);
    return Path;
}

const QByteArray RecordArgs = "printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";

QStringList ReadArgs(const QString &Dir)
{
    QFile F(Dir + QStringLiteral("/args.txt"));
    if (!F.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'));
}

} // namespace

class TestSknAppStartUtils : public QObject {
    Q_OBJECT
private slots:
    void SiblingGetsTheFileAsOneArgument_data()
    {
        QTest::addColumn<QString>("FileName");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks and quotes") << QStringLiteral("/tmp/mein \"Getriebe\" 1.skn");
    }
    void SiblingGetsTheFileAsOneArgument()
    {
        QFETCH(QString, FileName);
        QTemporaryDir Tmp;
        const QString Dir = Tmp.path() + QStringLiteral("/Programme mit Leerzeichen");
        QVERIFY(QDir().mkpath(Dir));
        QVERIFY(!MakeProgram(Dir, QStringLiteral("vortanw"), RecordArgs).isEmpty());
        QVERIFY(StartSiblingProgram(Dir, QStringLiteral("vortanw"), FileName, QStringLiteral("fehlt")));
        QTRY_COMPARE(ReadArgs(Dir).value(0), QStringLiteral("1"));
        QTRY_COMPARE(ReadArgs(Dir).value(1), FileName);
    }

    void MissingSiblingShowsTheMessage()
    {
        QTemporaryDir Tmp;
        QString Text;
        OnNextModal([&](QWidget *W) {
            Text = static_cast<QMessageBox *>(W)->text();
            static_cast<QMessageBox *>(W)->buttons().first()->click();
        });
        const QString Msg = QStringLiteral("VORTAN kann nicht gestartet werden.\nDie Anwendung VORTANW.EXE wurde nicht gefunden.");
        QVERIFY(!StartSiblingProgram(Tmp.path(), QStringLiteral("vortanw"), QString(), Msg));
        QCOMPARE(Text, Msg);
    }

    void FailedStartReportsTheSystemError()
    {
        QTemporaryDir Tmp;
        MakeProgram(Tmp.path(), QStringLiteral("tsuview"), RecordArgs, false);
        QString Text;
        OnNextModal([&](QWidget *W) {
            Text = static_cast<QMessageBox *>(W)->text();
            static_cast<QMessageBox *>(W)->buttons().first()->click();
        });
        QVERIFY(!StartSiblingProgram(Tmp.path(), QStringLiteral("tsuview"), QStringLiteral("a.tsu"), QStringLiteral("fehlt")));
        QVERIFY(!Text.isEmpty());
        QVERIFY(Text != QStringLiteral("fehlt"));
    }

    void WaitReturnsTheExitCode()
    {
        QTemporaryDir Tmp;
        const QString P = MakeProgram(Tmp.path(), QStringLiteral("tool"), "exit \"$1\"\n");
        QCOMPARE(LaunchProgramWait(P, {QStringLiteral("7")}), 7);
        QCOMPARE(LaunchProgramWait(P, {QStringLiteral("0")}), 0);
        QCOMPARE(LaunchProgramWait(Tmp.path() + QStringLiteral("/none")), -1);
        QCOMPARE(LaunchProgramWait(QString()), -1);
        QVERIFY(LaunchProgram(P, {QStringLiteral("0")}));
        QVERIFY(!LaunchProgram(Tmp.path() + QStringLiteral("/none")));
    }

    void WaitKeepsEventsFlowingAndCanBeCancelled()
    {
        QTemporaryDir Tmp;
        const QString P = MakeProgram(Tmp.path(), QStringLiteral("slow"), "exec sleep 30\n");
        TLaunchCancel Cancel;
        int Ticks = 0;
        QTimer Ticker;
        connect(&Ticker, &QTimer::timeout, [&] {
            if (++Ticks == 5)
                Cancel.Cancel();
        });
        Ticker.start(20);
        QElapsedTimer Clock;
        Clock.start();
        QCOMPARE(LaunchProgramWait(P, {}, &Cancel), -1);
        QVERIFY(Ticks >= 5);
        QVERIFY(Clock.elapsed() < 20000);
        QVERIFY(Cancel.Cancelled());
        QCOMPARE(LaunchProgramWait(P, {}, &Cancel), -1); // already cancelled: not started
    }

    void OpeningAMissingDocumentReportsFailure()
    {
        QString Caption, Text;
        OnNextModal([&](QWidget *W) {
            Caption = W->windowTitle();
            Text = static_cast<QMessageBox *>(W)->text();
            static_cast<QMessageBox *>(W)->buttons().first()->click();
        });
        ShellOpenDocument(QStringLiteral("/nonexistent/film.avi"), false);
        QCOMPARE(Caption, QStringLiteral("Hinweis"));
        QCOMPARE(Text, QStringLiteral("Fehler beim Starten des Programms"));
    }
};

QTEST_MAIN(TestSknAppStartUtils)
#include "tst_SknAppStartUtils.moc"
