#include "shared/GrafikJob.h"

TGrafikJob::TGrafikJob(TThreadMaster &Master) : TIdleJob(Master) {}

TGrafikJob::~TGrafikJob()
{
    *FAlive = false;
    // Unregister while still a TGrafikJob, so a running job reports its stop.
    Detach();
}

void TGrafikJob::Start()
{
    if (Announced())
        return;
    FLastTick = Master().TickCount();
    FStopRequested = false;
    FInEvent = false;
    Activate();
}

void TGrafikJob::Stop()
{
    if (!Announced())
        return;
    FStopRequested = true;
    if (!FInEvent)
        Deactivate();
}

// 64-bit sum: a last tick close to the 32-bit end waits for the counter to wrap.
bool TGrafikJob::TickDue(uint32_t Now) const
{
    return uint64_t(Now) >= uint64_t(FLastTick) + FInterval || Now < FLastTick;
}

void TGrafikJob::Step(bool &Done)
{
    const uint32_t Now = Master().TickCount();
    if (TickDue(Now)) {
        FLastTick = Now;
        if (OnJobEvent) {
            const std::shared_ptr<bool> Alive = FAlive;
            FInEvent = true;
            OnJobEvent(*this, jeTick);
            if (!*Alive) {
                Done = true;
                return;
            }
            FInEvent = false;
        }
    }
    Done = FStopRequested;
}

void TGrafikJob::Started()
{
    if (OnJobEvent)
        OnJobEvent(*this, jeStarted);
}

void TGrafikJob::Stopped()
{
    if (OnJobEvent)
        OnJobEvent(*this, jeStopped);
}

uint32_t TGrafikJob::MsUntilDue(uint32_t Now) const
{
    if (FStopRequested || TickDue(Now))
        return 0;
    const uint64_t Due = uint64_t(FLastTick) + FInterval;
    const uint64_t Wait = Due - Now;
    // When the due time lies beyond the counter's end, the wrap itself makes the tick due.
    const uint64_t UntilWrap = (uint64_t(1) << 32) - Now;
    return uint32_t(Wait < UntilWrap ? Wait : UntilWrap);
}
