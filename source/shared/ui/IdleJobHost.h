#pragma once
// Runs the idle-job scheduler on the Qt event loop: a step whenever the loop has nothing
// else to do while a job has work, and a timer wait (no spinning) while the running jobs
// only wait for their next tick.
#include "shared/IdleJob.h"

#include <QObject>
#include <QTimer>

class TIdleJobHost : public QObject {
    Q_OBJECT
public:
    explicit TIdleJobHost(TThreadMaster &Master = ThreadMaster(), QObject *Parent = nullptr);
    ~TIdleJobHost() override;

    // Number of scheduler calls so far (for diagnostics and tests).
    quint64 IdleCalls() const { return FIdleCalls; }

private:
    void Schedule(uint32_t DelayMs);
    void RunIdle();

    TThreadMaster &FMaster;
    QTimer FTimer;
    quint64 FIdleCalls = 0;
};

// Installs one host for the program's scheduler on the application object (once).
void InstallIdleJobHost();
