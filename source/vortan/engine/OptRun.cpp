/*
 * Turns each strategy message into project calls or the display's handlers: evaluations in the
 * strategy's sign, new best vectors back in the project's sign, and polls, boxes and step pairs
 * passed on. Run holds the project's lock for the whole strategy and keeps a pointer to it in
 * FHeld so evaluations can skip locking.
 */
#include "vortan/engine/OptRun.h"

#include "vortan/engine/VortanData.h"
#include "vortan/engine/VortanProject.h"

void TRunCallbackAdaptor::operator()(TOptMessage &Message)
{
    switch (Message.Code) {
    case omEvaluate: {
        auto *R = static_cast<TFxResult *>(Message.P2);
        const auto *X = static_cast<const double *>(Message.P1);
        // FHeld is set only while Run is in progress, and then the lock is already held.
        if (FHeld) FProject.EvaluateForStrategyLocked(X, *R, Minimize);
        else FProject.EvaluateForStrategy(X, *R, Minimize);
        if (EvalCounted)
            EvalCounted();
        else
            VortanDataCountFCall(FProject.Data());
        break;
    }
    case omNewBest: {
        const auto *B = static_cast<const TOptNewBest *>(Message.P1);
        TFxResult R;
        // When Minimize is false the strategies saw -F, so the value is negated back. A null F
        // gives 0.
        R.Value = B->F ? (Minimize ? *B->F : -*B->F) : 0;
        // Either flag bit makes the result valid.
        R.Valid = (B->Flags & 3) != 0;
        if (NewBest)
            NewBest(B->X, B->Flags, R);
        else
            FProject.NewBestValue(B->X, B->Flags, R);
        break;
    }
    case omPollStop:
        // With no PollStop handler the run never stops.
        Message.Area.Stop = PollStop && PollStop() ? 1 : 0;
        if (Message.P2)
            *static_cast<uint8_t *>(Message.P2) = Message.Area.Stop;
        break;
    case omSearchBox:
        if (SearchBox) SearchBox(Message);
        break;
    case omVectorPair:
        if (VectorPair) VectorPair(Message);
        break;
    default:
        break;
    }
}

uint16_t TRunCallbackAdaptor::Run(TOptParams P)
{
    P.Callback = Callback();
    std::unique_lock<std::recursive_mutex> Held(FProject.Lock());
    // Held is declared first, so TRelease's destructor runs before Held unlocks. FHeld is
    // therefore cleared on every exit, including exceptions.
    struct TRelease {
        std::unique_lock<std::recursive_mutex> *&Held;
        ~TRelease() { Held = nullptr; }
    } Release{FHeld};
    FHeld = &Held;
    return RunStrategy(P);
}
