#pragma once
// Cooperative jobs on the GUI thread: the scheduler runs one step of the first running job
// whenever the application is idle, then puts the job at the end of the queue.
// No threads and no locks; a host (the Qt event loop, or a test) calls ApplicationIdle.
#include <array>
#include <cstdint>
#include <functional>
#include <list>

class TIdleJob;

// Shown by the caller when a job finds no free slot.
inline constexpr const char *IdleJobNoSlotText = "Es kann kein neuer Job erstellt werden!";

class TThreadMaster {
public:
    static constexpr int SlotCount = 256;
    using TTickSource = std::function<uint32_t()>;

    TThreadMaster();
    ~TThreadMaster();
    TThreadMaster(const TThreadMaster &) = delete;
    TThreadMaster &operator=(const TThreadMaster &) = delete;

    // 0 for no job or when all slots are taken.
    int Register(TIdleJob *Job);
    void Unregister(int Id);
    void Activate(int Id);
    void Deactivate(int Id);
    // One step of the first running job; Done is false while jobs are still running.
    void ApplicationIdle(bool &Done);

    bool HasRunningJobs() const { return !Running.empty(); }
    // Milliseconds until the earliest running job has work; 0 when one has work now.
    // Only meaningful while jobs are running.
    uint32_t MsUntilNextStep() const;

    // Milliseconds since an arbitrary start, 32-bit and wrapping. Replaceable for tests.
    uint32_t TickCount() const;
    void SetTickSource(TTickSource Source);
    // Called whenever a job enters the running list, so that a host can wake up.
    void SetWakeHandler(std::function<void()> Handler);

private:
    enum class TListKind : uint8_t { None, Free, Running, Idle };
    struct TSlot {
        int Id = 0;
        TIdleJob *Job = nullptr;
        TListKind List = TListKind::None;
        uint32_t Generation = 0;
    };

    void TakeOut(TSlot &Slot);
    void Append(TSlot &Slot, TListKind List);
    TSlot *SlotOf(int Id);

    std::array<TSlot, SlotCount> Slots;
    std::list<int> Free, Running, Idle;
    TTickSource Tick;
    std::function<void()> Wake;
};

// The program's scheduler.
TThreadMaster &ThreadMaster();

class TIdleJob {
public:
    enum TJobState : int { jsNotRegistered = 0, jsIdle = 1, jsRunning = 2 };

    // Registers with the scheduler; Id() is 0 when no slot was free (the job then stays inert).
    explicit TIdleJob(TThreadMaster &Master = ThreadMaster());
    virtual ~TIdleJob();
    TIdleJob(const TIdleJob &) = delete;
    TIdleJob &operator=(const TIdleJob &) = delete;

    void Activate();
    void Deactivate();

    int Id() const { return FId; }
    int State() const { return FState; }
    bool Announced() const { return FAnnounced; }
    TThreadMaster &Master() const { return FMaster; }

    virtual void Step(bool &Done);
    virtual void Started() {}
    virtual void Stopped() {}
    // Milliseconds until the next step has work; the host waits that long without spinning.
    virtual uint32_t MsUntilDue(uint32_t Now) const;

protected:
    // Unregisters now, so that a derived class still receives Stopped while it exists.
    void Detach();

private:
    friend class TThreadMaster;
    void SetState(int NewState);

    TThreadMaster &FMaster;
    int FId = 0;
    int FState = jsNotRegistered;
    bool FAnnounced = false;
};
