#pragma once
// The messages every strategy sends, on one reused message record; nothing here allocates.
#include "vortan/engine/OptStrategy.h"

#include <array>

class TOptSender {
public:
    TOptSender(const TOptCallback &Callback, uint16_t N) : FCallback(Callback), FN(N) {}
    TOptSender(const TOptSender &) = delete;
    TOptSender &operator=(const TOptSender &) = delete;

    // omEvaluate. F is the value, or FxNotComputable when it is above that or not a number; when the
    // receiver leaves Valid unset, F is FxNotComputable and the result false.
    bool Evaluate(const double *X, double &F);
    // omNewBest with exactly these flags.
    void ReportNewBest(const double *X, uint8_t Flags, double F);
    // omPollStop: true when the receiver asks to stop.
    bool PollStop();
    // omSearchBox for the box Centre -/+ HalfWidth.
    void ShowBox(const double *HalfWidth, const double *Centre) { SendBox(HalfWidth, Centre, 1); }
    void HideBox(const double *HalfWidth, const double *Centre) { SendBox(HalfWidth, Centre, 0); }
    // omVectorPair.
    void ShowStep(const double *First, const double *Second) { SendPair(First, Second, 1); }
    void HideStep(const double *First, const double *Second) { SendPair(First, Second, 0); }
    // omEvent.
    void Event(uint16_t Number);

private:
    void SendBox(const double *HalfWidth, const double *Centre, uint8_t Show);
    void SendPair(const double *First, const double *Second, uint8_t Show);

    const TOptCallback &FCallback;
    uint16_t FN;
    TOptMessage FMessage;
    std::array<double, OptMaxN> FLower{};
    std::array<double, OptMaxN> FUpper{};
};
