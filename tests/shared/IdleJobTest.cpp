/*
 * Tests TThreadMaster, which gives each registered TIdleJob an id from a fixed number of slots and
 * runs one step of each running job in turn per ApplicationIdle call. It also tests TGrafikJob,
 * which reports event 1 on start, 3 on each tick and 2 on stop or destruction. A fake clock serves
 * as the master's tick source, so the 50 ms interval and the wrap of the 32-bit counter are set by
 * hand. ApplicationIdle leaves Done true only when no job is left running.
 */
#include "shared/GrafikJob.h"
#include "shared/IdleJob.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Milliseconds start at 1000 and move only when a test assigns Now.
struct FakeClock {
    uint32_t Now = 1000;
};

struct Scheduler {
    FakeClock Clock;
    TThreadMaster Master;
    // The tick source captures this, so a Scheduler must stay where it was built; a copy would
    // still read the original clock.
    Scheduler() { Master.SetTickSource([this] { return Clock.Now; }); }
    // Done starts true, and the return value is whatever the master leaves in it after one pass.
    bool Idle()
    {
        bool Done = true;
        Master.ApplicationIdle(Done);
        return Done;
    }
};

class CountingJob : public TIdleJob {
public:
    CountingJob(TThreadMaster &M, std::string Name, std::vector<std::string> &Log, int Steps = -1)
        : TIdleJob(M), Name(std::move(Name)), Log(Log), StepsLeft(Steps) {}
    void Step(bool &Done) override
    {
        Log.push_back(Name);
        // The default of -1 never reports done, because the && stops before the decrement. With 2,
        // the first step goes from 2 to 1 and the second from 1 to 0, which ends the job.
        Done = StepsLeft > 0 && --StepsLeft == 0;
    }
    void Started() override { Log.push_back(Name + "+"); }
    void Stopped() override { Log.push_back(Name + "-"); }
    std::string Name;
    // The log is held by reference, so it must outlive the job.
    std::vector<std::string> &Log;
    int StepsLeft;
};

// Records the grafik job events with the clock value at which they came.
struct EventLog {
    std::vector<std::pair<int, uint32_t>> Events;
    void Attach(TGrafikJob &Job, const FakeClock &Clock)
    {
        // The callback keeps a reference to the clock and reads Now when each event arrives.
        Job.OnJobEvent = [this, &Clock](TGrafikJob &, int Code) { Events.push_back({Code, Clock.Now}); };
    }
};

} // namespace

TEST(ThreadMaster, RunningJobsTakeTurnsInStartOrder)
{
    Scheduler S;
    std::vector<std::string> Log;
    CountingJob A(S.Master, "A", Log), B(S.Master, "B", Log);
    A.Activate();
    B.Activate();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(S.Idle());
    // Started is logged at Activate, before any step. After that, four passes alternate A and B.
    EXPECT_EQ(Log, (std::vector<std::string>{"A+", "B+", "A", "B", "A", "B"}));
}

TEST(ThreadMaster, StepDoneMakesTheJobIdleAndNotifies)
{
    Scheduler S;
    std::vector<std::string> Log;
    CountingJob A(S.Master, "A", Log, 2);
    EXPECT_TRUE(S.Idle()); // nothing runs
    A.Activate();
    EXPECT_EQ(A.State(), TIdleJob::jsRunning);
    EXPECT_FALSE(S.Idle());
    // The step that reports done makes this pass return true, and Stopped is logged within it.
    EXPECT_TRUE(S.Idle()); // the second step reports done
    EXPECT_EQ(A.State(), TIdleJob::jsIdle);
    EXPECT_FALSE(A.Announced());
    EXPECT_EQ(Log, (std::vector<std::string>{"A+", "A", "A", "A-"}));
    EXPECT_TRUE(S.Idle());
    EXPECT_EQ(Log.size(), 4u);
}

TEST(ThreadMaster, ReleasedIdsAreReusedInReleaseOrder)
{
    Scheduler S;
    std::vector<std::unique_ptr<TIdleJob>> Jobs;
    for (int i = 0; i < TThreadMaster::SlotCount; ++i) {
        Jobs.push_back(std::make_unique<TIdleJob>(S.Master));
        EXPECT_EQ(Jobs.back()->Id(), i + 1);
    }
    // Freeing id 5 and then id 3 gives the next two jobs 5 and then 3: freed ids are handed out in
    // release order.
    Jobs[4].reset(); // id 5
    Jobs[2].reset(); // id 3
    TIdleJob First(S.Master), Second(S.Master);
    EXPECT_EQ(First.Id(), 5);
    EXPECT_EQ(Second.Id(), 3);
}

TEST(ThreadMaster, AJobBeyondCapacityIsRefusedAndInert)
{
    Scheduler S;
    std::vector<std::unique_ptr<TIdleJob>> Jobs;
    for (int i = 0; i < TThreadMaster::SlotCount; ++i)
        Jobs.push_back(std::make_unique<TIdleJob>(S.Master));
    std::vector<std::string> Log;
    {
        // With every slot taken, the job gets id 0 and stays unregistered. Activate then has no
        // effect.
        CountingJob Extra(S.Master, "X", Log);
        EXPECT_EQ(Extra.Id(), 0);
        EXPECT_EQ(Extra.State(), TIdleJob::jsNotRegistered);
        Extra.Activate();
        EXPECT_TRUE(S.Idle());
        EXPECT_TRUE(Log.empty());
    }
    // While the slots are still full, registering null also yields 0.
    EXPECT_EQ(S.Master.Register(nullptr), 0);
    // The refused job took nothing: freeing one slot makes room again.
    Jobs[0].reset();
    TIdleJob Again(S.Master);
    EXPECT_EQ(Again.Id(), 1);
}

TEST(ThreadMaster, AThrowingStepStopsOnlyThatJob)
{
    struct Failing : TIdleJob {
        using TIdleJob::TIdleJob;
        void Step(bool &) override { throw std::runtime_error("kaputt"); }
    };
    Scheduler S;
    std::vector<std::string> Log;
    Failing F(S.Master);
    CountingJob A(S.Master, "A", Log);
    F.Activate();
    A.Activate();
    bool Done = true;
    // The exception from Step leaves ApplicationIdle, and the failing job is set idle. A gets no
    // step in that pass; its single "A" comes from the next pass.
    EXPECT_THROW(S.Master.ApplicationIdle(Done), std::runtime_error);
    EXPECT_EQ(F.State(), TIdleJob::jsIdle);
    EXPECT_FALSE(S.Idle());
    EXPECT_EQ(Log, (std::vector<std::string>{"A+", "A"}));
    F.Activate(); // can run again
    EXPECT_EQ(F.State(), TIdleJob::jsRunning);
}

TEST(ThreadMaster, ForeignIdsAndEmptySlotsAreIgnored)
{
    Scheduler S;
    // Ids that name no registered job are ignored by Activate, Deactivate and Unregister, so the
    // first real job still gets id 1.
    for (int Id : {-1, 0, 7, 257}) {
        S.Master.Activate(Id);
        S.Master.Deactivate(Id);
        S.Master.Unregister(Id);
    }
    EXPECT_TRUE(S.Idle());
    TIdleJob Job(S.Master);
    EXPECT_EQ(Job.Id(), 1);
}

TEST(GrafikJob, StartTicksEveryIntervalAndStopReportsAtOnce)
{
    Scheduler S;
    EventLog L;
    TGrafikJob Job(S.Master);
    L.Attach(Job, S.Clock);
    // Start reports event 1 at once at 1000. The first tick is due 50 ms later.
    Job.Start();
    EXPECT_EQ(L.Events, (std::vector<std::pair<int, uint32_t>>{{1, 1000}}));
    EXPECT_EQ(S.Master.MsUntilNextStep(), 50u);
    S.Clock.Now = 1049;
    EXPECT_FALSE(S.Idle());
    EXPECT_EQ(L.Events.size(), 1u);
    EXPECT_EQ(S.Master.MsUntilNextStep(), 1u);
    S.Clock.Now = 1050;
    EXPECT_FALSE(S.Idle());
    // The tick at 1050 makes the next one due at 1100, so none comes at 1090. The late tick at
    // 1107 moves the next due time to 1157, not 1150.
    S.Clock.Now = 1090; // 40 ms after the last tick: none
    EXPECT_FALSE(S.Idle());
    S.Clock.Now = 1107; // late tick: the next one counts from here
    EXPECT_FALSE(S.Idle());
    S.Clock.Now = 1156;
    EXPECT_FALSE(S.Idle());
    S.Clock.Now = 1157;
    EXPECT_FALSE(S.Idle());
    S.Clock.Now = 1160;
    // Stop reports event 2 immediately, without waiting for a pass.
    Job.Stop();
    EXPECT_EQ(L.Events,
              (std::vector<std::pair<int, uint32_t>>{{1, 1000}, {3, 1050}, {3, 1107}, {3, 1157}, {2, 1160}}));
    EXPECT_EQ(Job.State(), TIdleJob::jsIdle);
    EXPECT_TRUE(S.Idle());
}

TEST(GrafikJob, StopInsideTheTickEndsAfterTheStep)
{
    Scheduler S;
    TGrafikJob Job(S.Master);
    std::vector<std::string> Log;
    // Stop called inside the tick callback still sees the job running. Event 2 follows once the
    // callback returns, and the pass then reports no running job.
    Job.OnJobEvent = [&](TGrafikJob &J, int Code) {
        Log.push_back("event " + std::to_string(Code));
        if (Code == 3) {
            J.Stop();
            Log.push_back(J.State() == TIdleJob::jsRunning ? "still running" : "stopped");
        }
    };
    Job.Start();
    S.Clock.Now += 50;
    const bool Done = S.Idle();
    Log.push_back("after step");
    EXPECT_TRUE(Done);
    EXPECT_EQ(Log, (std::vector<std::string>{"event 1", "event 3", "still running", "event 2", "after step"}));
    EXPECT_EQ(Job.State(), TIdleJob::jsIdle);
}

TEST(GrafikJob, StartWhileRunningChangesNothing)
{
    Scheduler S;
    EventLog L;
    TGrafikJob Job(S.Master);
    L.Attach(Job, S.Clock);
    Job.Start();
    S.Clock.Now = 1030;
    // A second Start neither resets LastTick nor repeats event 1, so the tick still comes at 1050.
    Job.Start();
    EXPECT_EQ(Job.LastTick(), 1000u);
    S.Clock.Now = 1050;
    S.Idle();
    EXPECT_EQ(L.Events, (std::vector<std::pair<int, uint32_t>>{{1, 1000}, {3, 1050}}));
    // Stop on a stopped job is ignored as well.
    Job.Stop();
    Job.Stop();
    // Only the first Stop adds an event, so the count becomes 3 after the 1 and the 3.
    EXPECT_EQ(L.Events.size(), 3u);
}

TEST(GrafikJob, TicksAcrossTheCounterWrap)
{
    struct Case {
        uint32_t Start, NoTick, Tick;
    };
    // Case one starts 16 ms before the wrap: 15 ms later there is no tick, and at 5 (21 ms
    // elapsed) the wrap brings the tick. Case two starts 32 ms before the wrap, so its due time
    // lies past the counter range and the tick comes at 0, after 32 ms. Case three starts 64 ms
    // before the wrap and ticks at 0xFFFFFFF2, exactly 50 ms later.
    const Case Cases[] = {
        {0xFFFFFFF0u, 0xFFFFFFFFu, 5},  // counter wrapped before the interval was up
        {0xFFFFFFE0u, 0xFFFFFFFFu, 0},  // due time beyond the range: the wrap brings the tick
        {0xFFFFFFC0u, 0xFFFFFFF1u, 0xFFFFFFF2u}, // due exactly at the end of the range
    };
    for (const Case &C : Cases) {
        Scheduler S;
        EventLog L;
        TGrafikJob Job(S.Master);
        L.Attach(Job, S.Clock);
        S.Clock.Now = C.Start;
        Job.Start();
        S.Clock.Now = C.NoTick;
        S.Idle();
        EXPECT_EQ(L.Events.size(), 1u) << C.Start;
        S.Clock.Now = C.Tick;
        S.Idle();
        ASSERT_EQ(L.Events.size(), 2u) << C.Start;
        EXPECT_EQ(L.Events[1].first, 3);
        // LastTick records the clock value at which the tick came, including values after the
        // wrap.
        EXPECT_EQ(Job.LastTick(), C.Tick);
    }
}

TEST(GrafikJob, WaitUntilDueNeverSleepsPastTheWrap)
{
    Scheduler S;
    TGrafikJob Job(S.Master);
    S.Clock.Now = 0xFFFFFFF0u;
    Job.Start();
    // Started 16 ms before the counter wraps to 0, the wait is 16, not 50. One millisecond before
    // the wrap, the wait is 1.
    EXPECT_EQ(S.Master.MsUntilNextStep(), 16u); // the wrap makes the tick due
    S.Clock.Now = 0xFFFFFFFFu;
    EXPECT_EQ(S.Master.MsUntilNextStep(), 1u);
}

TEST(GrafikJob, FreedInsideItsOwnTickIsSafe)
{
    Scheduler S;
    auto Doomed = std::make_unique<TGrafikJob>(S.Master);
    TGrafikJob Other(S.Master);
    int OtherTicks = 0;
    std::vector<int> DoomedEvents;
    Other.OnJobEvent = [&](TGrafikJob &, int Code) { OtherTicks += Code == 3; };
    // Doomed frees itself inside its own tick callback and reports 1, 3 and then 2 from its
    // destruction. The pass still returns false because Other keeps running.
    Doomed->OnJobEvent = [&](TGrafikJob &, int Code) {
        DoomedEvents.push_back(Code);
        if (Code == 3)
            Doomed.reset();
    };
    const int DoomedId = Doomed->Id();
    Doomed->Start();
    Other.Start();
    S.Clock.Now += 50;
    EXPECT_FALSE(S.Idle()); // Doomed frees itself in its tick
    EXPECT_EQ(Doomed, nullptr);
    EXPECT_EQ(DoomedEvents, (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(S.Idle()); // Other still gets its turn
    EXPECT_EQ(OtherTicks, 1);
    // The freed slot went back to the end of the free list.
    std::vector<std::unique_ptr<TIdleJob>> Fill;
    // Doomed had id 1 and Other id 2. Filling SlotCount - 2 slots uses ids 3 up to SlotCount, so
    // the last job receives the freed id 1 from the end of the free list.
    for (int i = 0; i < TThreadMaster::SlotCount - 2; ++i)
        Fill.push_back(std::make_unique<TIdleJob>(S.Master));
    TIdleJob Last(S.Master);
    EXPECT_EQ(Last.Id(), DoomedId);
}

TEST(GrafikJob, DestroyingARunningJobReportsTheStop)
{
    Scheduler S;
    std::vector<int> Events;
    {
        TGrafikJob Job(S.Master);
        Job.OnJobEvent = [&](TGrafikJob &, int Code) { Events.push_back(Code); };
        Job.Start();
    }
    // Destroying a running job reports event 2 after event 1 and leaves the master with nothing to
    // run.
    EXPECT_EQ(Events, (std::vector<int>{1, 2}));
    EXPECT_TRUE(S.Idle());
}
