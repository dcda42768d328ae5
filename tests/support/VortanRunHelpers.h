#pragma once
// Helpers for tests that run strategies in the workbench: message boxes answered and collected,
// and a run that only ends when it is stopped.
#include "vortan/engine/OptStrategy.h"
#include "vortan/fmOptiRunForm.h"
#include "vortan/fmVortanMainForm.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// While it lives, every message box is answered with OK and its text collected.
struct TMessageAnswers {
    QStringList Texts;
    QTimer Timer;
    TMessageAnswers()
    {
        Timer.setInterval(20);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto *B = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                Texts << B->text();
                B->accept();
            }
        });
        Timer.start();
    }
};

// Monte Carlo with a million points per box and no stop size: it polls after every point and
// never ends by itself. The strategy parameters go back to their defaults with the next call
// of ResetStrategyParams.
inline void UseEndlessRun(TVortanMainForm &Main)
{
    Main.Settings.Strategie = stMonteCarlo;
    Main.Settings.M0Modus = true;
    Main.Settings.M0Zahl = 1000000;
    ProgramStrategyParams().MCStopStep = 1e-300;
}

inline void ResetStrategyParams() { ProgramStrategyParams() = TStrategyParams{}; }
