#pragma once
// A second start of a built program against this test process, which owns the program's bus
// name and plays the running instance: while the running instance shows a message box, later
// starts must hand over and end.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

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
