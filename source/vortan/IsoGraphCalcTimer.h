#pragma once
// Drives a grid calculation from the GUI thread's event loop: the timer runs while the calculation
// wants ticks and stops when it is finished, stopped or aborted.
#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"

#include <QObject>
#include <QTimer>

class TIsoGraphCalcTimer : public QObject {
public:
    explicit TIsoGraphCalcTimer(TIsoGraphCalc &Calc, QObject *Parent = nullptr) : QObject(Parent), Calc(Calc)
    {
        Timer.setInterval(Calc.TimerInterval());
        connect(&Timer, &QTimer::timeout, this, [this] {
            this->Calc.TimerTick();
            Sync();
        });
    }

    void Start(int StartResolution, int FinalResolution)
    {
        Calc.Start(StartResolution, FinalResolution);
        Sync();
    }

    // True when a calculation was aborted.
    bool Stop()
    {
        const bool Aborted = Calc.Stop();
        Sync();
        return Aborted;
    }

    bool IsActive() const { return Timer.isActive(); }

private:
    void Sync()
    {
        if (Calc.TimerEnabled() && !Timer.isActive()) Timer.start();
        else if (!Calc.TimerEnabled()) Timer.stop();
    }

    TIsoGraphCalc &Calc;
    QTimer Timer;
};
