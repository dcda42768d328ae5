#pragma once
// The run's side of the strategy callback, without windows: every evaluation through the
// project's penalised F(X) in the strategy's sign and counted, new best vectors stored in the
// project's sign, polls and search boxes handed to whoever shows the run.
//
// A run through Run() holds the project's lock from start to end, so an evaluation costs no
// lock of its own; whoever shows the run opens it with Unlocked() around anything that lets
// other threads wait for it (processing events, a pause).
#include "vortan/engine/OptStrategy.h"

#include <functional>
#include <mutex>

class TVortanProject;

class TRunCallbackAdaptor
{
public:
    explicit TRunCallbackAdaptor(TVortanProject &Project) : FProject(Project) {}

    // Read once per run from the project (false: the strategies see -F).
    bool Minimize = true;
    // Each defaults to the project alone: counting, storing X*, never stopping, no boxes.
    std::function<void()> EvalCounted;
    std::function<void(const double *X, uint8_t Flags, const TFxResult &Result)> NewBest;
    std::function<bool()> PollStop;
    std::function<void(const TOptMessage &Message)> SearchBox, VectorPair;

    void operator()(TOptMessage &Message);
    // A callback for TOptParams that refers to this adaptor; each evaluation locks on its own
    // unless it comes from Run().
    TOptCallback Callback()
    {
        return [this](TOptMessage &M) { (*this)(M); };
    }
    // RunStrategy(P) with this adaptor as P's callback, under the project's lock.
    uint16_t Run(TOptParams P);

    // Opens the lock a run holds while it lives; nothing when no run holds it.
    class TUnlocked
    {
    public:
        explicit TUnlocked(std::unique_lock<std::recursive_mutex> *Held)
            : FHeld(Held && Held->owns_lock() ? Held : nullptr)
        {
            if (FHeld) FHeld->unlock();
        }
        ~TUnlocked()
        {
            if (FHeld) FHeld->lock();
        }
        TUnlocked(const TUnlocked &) = delete;
        TUnlocked &operator=(const TUnlocked &) = delete;

    private:
        std::unique_lock<std::recursive_mutex> *FHeld;
    };
    [[nodiscard]] TUnlocked Unlocked() { return TUnlocked(FHeld); }

private:
    TVortanProject &FProject;
    // The lock of the run in progress, or null.
    std::unique_lock<std::recursive_mutex> *FHeld = nullptr;
};
