#pragma once
// A second start of a built program against this test process, which owns the program's bus
// name and plays the running instance: while the running instance shows a message box, later
// starts must hand over and end.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Sees every message box that comes up (checked every 10 ms), keeps its text and hands it to
// Handler, or closes it when there is none or the handler is still busy with an earlier box.
class TBoxWaechter : public QObject {
public:
    QStringList Texte;
    std::function<void(QMessageBox *)> Handler;

    TBoxWaechter()
    {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto *M = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!M || M == FLetzte || !M->isVisible()) return;
            FLetzte = M;
            Texte << M->text();
            if (Handler && !FImHandler) {
                FImHandler = true;
                Handler(M);
                FImHandler = false;
            } else {
                M->accept();
            }
        });
        FTimer.start();
    }

private:
    QTimer FTimer;
    QPointer<QMessageBox> FLetzte;
    bool FImHandler = false;
};

// A started program that is ended when the test leaves, should it still run.
class TZweiterStart {
public:
    TZweiterStart(const QString &Programm, const QStringList &Argumente)
    {
        FProzess.start(Programm, Argumente);
    }
    ~TZweiterStart()
    {
        if (FProzess.state() != QProcess::NotRunning) {
            FProzess.kill();
            FProzess.waitForFinished(5000);
        }
    }
    // Whether the process has ended within Millisekunden, while this process's event loop runs.
    bool Beendet(int Millisekunden)
    {
        if (FProzess.state() == QProcess::NotRunning || FEnde.count() > 0) return true;
        return FEnde.wait(Millisekunden);
    }
    const QProcess &Prozess() const { return FProzess; }

private:
    QProcess FProzess;
    QSignalSpy FEnde{&FProzess, &QProcess::finished};
};

// Stands in for the program that an ending instance starts with the command lines it still
// holds: a script in Ordner that writes its arguments, one a line, into a report beside it.
class TNachfolger {
public:
    explicit TNachfolger(const QString &Ordner)
        : FProgramm(Ordner + QStringLiteral("/nachfolger.sh")), FBericht(Ordner + QStringLiteral("/nachfolger"))
    {
        QFile F(FProgramm);
        if (!F.open(QIODevice::WriteOnly)) return; // then Aufruf() stays empty and the test fails
        F.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(FBericht).toUtf8());
        F.close();
        F.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString &Programm() const { return FProgramm; }
    // The arguments it was started with, each followed by a line break; empty before its start.
    QString Aufruf() const
    {
        QFile F(FBericht);
        return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
    }

private:
    QString FProgramm, FBericht;
};

// What the running instance (this process) saw of two later starts of Programm: the first with
// Kaputt, whose load error it shows; the second with Gut, started while that box is up.
struct TStartsWaehrendBox {
    bool Fertig = false;             // Fertig() held in time
    bool ZweiterRechtzeitig = false; // the first later start had ended when the box came up
    bool DritterRechtzeitig = false; // the second ended while the box was up
    int ZweiterExit = -1, DritterExit = -1;
    QStringList Texte;               // every message box shown meanwhile
};

// Runs both starts; the box is closed after the second start, then it waits until Fertig holds
// (the hand-overs are done).
inline TStartsWaehrendBox StartsWaehrendBox(const QString &Programm, const QString &Kaputt, const QString &Gut,
                                            const std::function<bool()> &Fertig)
{
    TStartsWaehrendBox R;
    std::unique_ptr<TZweiterStart> Zweiter, Dritter;
    TBoxWaechter W;
    // The box closes only after both waits: a start that waited for it would never end in them.
    // They are long because a start of the sanitizer build on a busy machine takes seconds.
    W.Handler = [&](QMessageBox *Box) {
        R.ZweiterRechtzeitig = Zweiter->Beendet(20000);
        Dritter = std::make_unique<TZweiterStart>(Programm, QStringList{Gut});
        R.DritterRechtzeitig = Dritter->Beendet(20000);
        Box->accept();
    };
    Zweiter = std::make_unique<TZweiterStart>(Programm, QStringList{Kaputt});
    R.Fertig = QTest::qWaitFor(Fertig, 30000);
    R.ZweiterExit = Zweiter->Prozess().state() == QProcess::NotRunning ? Zweiter->Prozess().exitCode() : -1;
    if (Dritter) R.DritterExit = Dritter->Prozess().state() == QProcess::NotRunning ? Dritter->Prozess().exitCode() : -1;
    R.Texte = W.Texte;
    return R;
}

// Both later starts ended in time and cleanly, and one box was shown: the one for Kaputt. The
// caller returns when QTest::currentTestFailed().
inline void StartsWaehrendBoxPruefen(const TStartsWaehrendBox &R)
{
    QVERIFY(R.Fertig);
    QVERIFY(R.ZweiterRechtzeitig);
    QVERIFY(R.DritterRechtzeitig);
    QCOMPARE(R.ZweiterExit, 0);
    QCOMPARE(R.DritterExit, 0);
    QCOMPARE(R.Texte.size(), 1);
}

// While a quit question F is up: a later start of Programm with Datei runs and ends (its exit
// code, -1 when it did not end), then the question is answered. Antwort is the object name of
// the "Abbruch" button, or of the choice taken with the button OkName.
inline int StartWaehrendFrage(QWidget *F, const QString &Programm, const QString &Datei, const QString &Antwort,
                              const QString &OkName)
{
    int Exit = -1;
    {
        TZweiterStart Z(Programm, {Datei});
        if (Z.Beendet(20000)) Exit = Z.Prozess().exitCode();
    }
    if (Antwort == QStringLiteral("btnAbbruch")) {
        F->findChild<QPushButton *>(Antwort)->click();
        return Exit;
    }
    F->findChild<QRadioButton *>(Antwort)->setChecked(true);
    F->findChild<QPushButton *>(OkName)->click();
    return Exit;
}
