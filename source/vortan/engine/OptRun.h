#pragma once
// The run's side of the strategy callback, without windows: every evaluation through the
// project's penalised F(X) in the strategy's sign and counted, new best vectors stored in the
// project's sign, polls and search boxes handed to whoever shows the run.
#include "vortan/engine/OptStrategy.h"

#include <functional>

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
    // A callback for TOptParams that refers to this adaptor.
    TOptCallback Callback()
    {
        return [this](TOptMessage &M) { (*this)(M); };
    }

private:
    TVortanProject &FProject;
};
