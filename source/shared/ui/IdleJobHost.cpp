#include "shared/ui/IdleJobHost.h"

#include "shared/ui/Tools1Ui.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>

namespace {
// Waits are capped so that a job whose due time moves (a changed clock) is looked at again soon.
constexpr uint32_t MaxWaitMs = 1000;
}

TIdleJobHost::TIdleJobHost(TThreadMaster &Master, QObject *Parent) : QObject(Parent), FMaster(Master)
{
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TIdleJobHost::RunIdle);
    FMaster.SetWakeHandler([this] { Schedule(0); });
    if (FMaster.HasRunningJobs())
        Schedule(0);
}

TIdleJobHost::~TIdleJobHost()
{
    FMaster.SetWakeHandler(nullptr);
}

void TIdleJobHost::Schedule(uint32_t DelayMs)
{
    const int Delay = int(DelayMs < MaxWaitMs ? DelayMs : MaxWaitMs);
    // An earlier wake-up always wins over a pending later one.
    if (FTimer.isActive() && FTimer.remainingTime() <= Delay)
        return;
    FTimer.start(Delay);
}

void TIdleJobHost::RunIdle()
{
    // A wake-up left over from a job that has stopped since.
    if (!FMaster.HasRunningJobs())
        return;
    // A step that opens a modal loop must not starve the other jobs: keep a wake-up pending.
    FTimer.start(50);
    bool Done = true; // the scheduler's own verdict; the running list decides the next wake-up
    try {
        ++FIdleCalls;
        FMaster.ApplicationIdle(Done);
    } catch (const std::exception &E) {
        ErrorMessage(QString::fromUtf8(E.what()));
    } catch (...) {
    }
    FTimer.stop();
    if (FMaster.HasRunningJobs())
        Schedule(FMaster.MsUntilNextStep());
}

void InstallIdleJobHost()
{
    static QPointer<TIdleJobHost> Host;
    if (!Host && QCoreApplication::instance())
        Host = new TIdleJobHost(ThreadMaster(), QCoreApplication::instance());
}
