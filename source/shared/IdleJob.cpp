/*
 * Schedules cooperative jobs through a fixed table of 256 slots, whose ids move between a free, a
 * running and an idle list; a slot sits in no list only while it is being moved or stepped. Each
 * idle call steps the front running job and requeues it at the back, so running jobs take turns. A
 * slot's Generation rises on each register and unregister, which lets a step notice that its job
 * was freed or replaced.
 */
#include "shared/IdleJob.h"

#include <algorithm>
#include <chrono>

// Ids start at 1 so that 0 can mean no slot; the free list starts in id order.
TThreadMaster::TThreadMaster()
{
    for (int i = 0; i < SlotCount; ++i) {
        Slots[i].Id = i + 1;
        Append(Slots[i], TListKind::Free);
    }
}

TThreadMaster::~TThreadMaster()
{
    // Jobs must be gone before the scheduler; forget any left so their destructors stay harmless.
    for (TSlot &S : Slots)
        if (S.Job) {
            S.Job->FId = 0;
            S.Job->FState = TIdleJob::jsNotRegistered;
        }
}

TThreadMaster::TSlot *TThreadMaster::SlotOf(int Id)
{
    if (Id < 1 || Id > SlotCount)
        return nullptr;
    return &Slots[Id - 1];
}

void TThreadMaster::TakeOut(TSlot &Slot)
{
    switch (Slot.List) {
    case TListKind::Free: Free.remove(Slot.Id); break;
    case TListKind::Running: Running.remove(Slot.Id); break;
    case TListKind::Idle: Idle.remove(Slot.Id); break;
    case TListKind::None: break;
    }
    Slot.List = TListKind::None;
}

void TThreadMaster::Append(TSlot &Slot, TListKind List)
{
    Slot.List = List;
    switch (List) {
    case TListKind::Free: Free.push_back(Slot.Id); break;
    case TListKind::Running:
        Running.push_back(Slot.Id);
        if (Wake)
            Wake();
        break;
    case TListKind::Idle: Idle.push_back(Slot.Id); break;
    case TListKind::None: break;
    }
}

int TThreadMaster::Register(TIdleJob *Job)
{
    if (!Job || Free.empty())
        return 0;
    // The front free id is taken and freed ids go to the back: after 1 is freed while 2 … 256 are
    // still free, the next job gets 2.
    TSlot &S = Slots[Free.front() - 1];
    TakeOut(S);
    S.Job = Job;
    ++S.Generation;
    Job->FId = S.Id;
    // The state is set directly, not through SetState, so registering announces nothing.
    Job->FState = TIdleJob::jsIdle;
    Append(S, TListKind::Idle);
    return S.Id;
}

// List changes come first and the job's notification last, so that a job freed from inside
// its own Started or Stopped finds the scheduler consistent.
void TThreadMaster::Unregister(int Id)
{
    TSlot *S = SlotOf(Id);
    if (!S || !S->Job)
        return;
    TIdleJob *Job = S->Job;
    TakeOut(*S);
    S->Job = nullptr;
    ++S->Generation;
    Append(*S, TListKind::Free);
    Job->FId = 0;
    Job->SetState(TIdleJob::jsNotRegistered);
}

void TThreadMaster::Activate(int Id)
{
    TSlot *S = SlotOf(Id);
    if (!S || !S->Job)
        return;
    TakeOut(*S);
    // Appending to Running also moves an already running job to the back and calls Wake; SetState
    // announces Started only on the first entry.
    Append(*S, TListKind::Running);
    S->Job->SetState(TIdleJob::jsRunning);
}

void TThreadMaster::Deactivate(int Id)
{
    TSlot *S = SlotOf(Id);
    if (!S || !S->Job)
        return;
    TakeOut(*S);
    Append(*S, TListKind::Idle);
    S->Job->SetState(TIdleJob::jsIdle);
}

void TThreadMaster::ApplicationIdle(bool &Done)
{
    Done = true;
    if (!Running.empty()) {
        TSlot &S = Slots[Running.front() - 1];
        // TakeOut leaves the slot in no list, which marks it as the one being stepped.
        TakeOut(S);
        // An Unregister or a new Register during the step changes this generation.
        const uint32_t Generation = S.Generation;
        bool StepDone = false;
        try {
            S.Job->Step(StepDone);
        } catch (...) {
            // A failing job is stopped rather than lost from every list.
            if (S.Generation == Generation && S.Job && S.List == TListKind::None) {
                Append(S, TListKind::Idle);
                S.Job->SetState(TIdleJob::jsIdle);
            }
            throw;
        }
        // The job may have been stopped, moved or freed during its step: then leave it as it is.
        if (S.Generation == Generation && S.Job && S.List == TListKind::None) {
            if (StepDone) {
                Append(S, TListKind::Idle);
                S.Job->SetState(TIdleJob::jsIdle);
            } else {
                // A job that is not done goes to the back of the queue, so the other running jobs
                // step first.
                Append(S, TListKind::Running);
            }
        }
    }
    if (!Running.empty())
        Done = false;
}

uint32_t TThreadMaster::MsUntilNextStep() const
{
    const uint32_t Now = TickCount();
    // Without running jobs the answer stays UINT32_MAX.
    uint32_t Wait = UINT32_MAX;
    for (int Id : Running) {
        const TSlot &S = Slots[Id - 1];
        if (S.Job)
            Wait = std::min(Wait, S.Job->MsUntilDue(Now));
        if (Wait == 0)
            break;
    }
    return Wait;
}

uint32_t TThreadMaster::TickCount() const
{
    if (Tick)
        return Tick();
    using namespace std::chrono;
    // Truncated to 32 bits, the count wraps about every 49.7 days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TThreadMaster::SetTickSource(TTickSource Source) { Tick = std::move(Source); }

void TThreadMaster::SetWakeHandler(std::function<void()> Handler) { Wake = std::move(Handler); }

TThreadMaster &ThreadMaster()
{
    static TThreadMaster Master;
    return Master;
}

TIdleJob::TIdleJob(TThreadMaster &Master) : FMaster(Master)
{
    // A failed registration leaves FId at 0 and the state unregistered, so Activate and Detach
    // then do nothing.
    FMaster.Register(this);
}

TIdleJob::~TIdleJob()
{
    Detach();
}

void TIdleJob::Detach()
{
    if (FId != 0) {
        // Deactivating first reports Stopped through the change from running to idle, before the
        // slot is freed.
        FMaster.Deactivate(FId);
        FMaster.Unregister(FId);
    }
}

void TIdleJob::Activate()
{
    if (FState == jsIdle)
        FMaster.Activate(FId);
}

void TIdleJob::Deactivate()
{
    if (FState == jsRunning)
        FMaster.Deactivate(FId);
}

void TIdleJob::Step(bool &Done)
{
    // The base job finishes after one step.
    Done = true;
}

uint32_t TIdleJob::MsUntilDue(uint32_t) const
{
    return 0;
}

// Started fires once on entering the running state and Stopped once on leaving it; requeuing after
// a step does not call SetState, so neither repeats.
void TIdleJob::SetState(int NewState)
{
    FState = NewState;
    if (NewState == jsRunning) {
        if (!FAnnounced) {
            FAnnounced = true;
            Started();
        }
    } else if (FAnnounced) {
        FAnnounced = false;
        Stopped();
    }
}
