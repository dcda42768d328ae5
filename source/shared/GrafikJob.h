#pragma once
// A job that fires an event every 50 ms while it runs (the animation ticker).
#include "shared/IdleJob.h"

#include <functional>
#include <memory>

class TGrafikJob : public TIdleJob {
public:
    enum TJobEventCode : int { jeStarted = 1, jeStopped = 2, jeTick = 3 };
    using TJobEvent = std::function<void(TGrafikJob &Job, int Code)>;

    explicit TGrafikJob(TThreadMaster &Master = ThreadMaster());
    ~TGrafikJob() override;

    // The first tick comes one interval after the start; a running job ignores Start.
    void Start();
    // Outside a tick the job stops at once; from inside the tick event it stops after the step.
    void Stop();

    TJobEvent OnJobEvent;

    uint32_t Interval() const { return FInterval; }
    uint32_t LastTick() const { return FLastTick; }
    bool StopRequested() const { return FStopRequested; }
    bool InEvent() const { return FInEvent; }

    void Step(bool &Done) override;
    void Started() override;
    void Stopped() override;
    uint32_t MsUntilDue(uint32_t Now) const override;

private:
    bool TickDue(uint32_t Now) const;

    uint32_t FInterval = 50;
    uint32_t FLastTick = 0;
    bool FStopRequested = false;
    bool FInEvent = false;
    // Cleared on destruction, so a step can tell that its event handler freed the job.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
