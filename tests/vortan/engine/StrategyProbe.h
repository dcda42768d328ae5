/*
 * Sits at the receiving end of a strategy's callback for the tests. Params builds a TOptParams
 * whose Callback routes every TOptMessage to Receive, and Run hands it to RunStrategy. Receive
 * decodes each message by its code, logs it and answers the messages that expect a reply:
 * evaluations through Evaluate, which clamps the point, calls the test function and adds the bound
 * penalty, and polls with stop at the chosen poll. Tests read the counters, Best and Log after Run
 * returns, and Of and Events filter the log.
 */
#pragma once
// A receiver of strategy messages for the tests: evaluates a test function with the bound penalty
// of the optimisation program, keeps the best reported point and logs every message.
#include "vortan/engine/OptStrategy.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

// One decoded message: only the fields its Code uses are filled and the rest keep their defaults,
// so the defaulted == compares two logs entry by entry.
struct TLogEntry {
    uint16_t Code = 0;
    std::vector<double> A; // X, new best X, box lower corner, first vector
    std::vector<double> B; // box upper corner, second vector
    double F = 0.0;        // new best F
    uint8_t Flags = 0;     // new best flags, show byte
    uint16_t Event = 0;
    bool operator==(const TLogEntry &) const = default;
};

class TStrategyProbe {
public:
    using TFunction = std::function<std::optional<double>(const std::vector<double> &X)>;

    TStrategyProbe(std::vector<double> XMin, std::vector<double> XMax, TFunction F)
        : XMin(std::move(XMin)), XMax(std::move(XMax)), Function(std::move(F))
    {
    }

    std::vector<double> XMin, XMax;
    TFunction Function;
    bool Penalise = true;  // add the bound penalty, evaluate f at the clamped point
    // Polls is already 1 at the first comparison, so the default -1 never matches and the strategy
    // is never asked to stop.
    int StopAtPoll = -1;   // answer stop at this poll (1-based)
    std::function<void()> OnPoll; // e.g. a pause: the user's input handled inside the poll

    std::vector<TLogEntry> Log;
    int Evaluations = 0;
    int Polls = 0;
    int NewBests = 0;
    // Best and BestF are overwritten by each omNewBest report, so they hold the last reported
    // point, not a minimum the probe picks.
    std::vector<double> Best;
    double BestF = 0.0;

    TOptParams Params(int16_t Strategy, const std::vector<double> &X0)
    {
        // P.X points into Start, so the probe must stay alive for the run, and a second Params
        // call replaces the buffer an earlier TOptParams still points at.
        Start = X0;
        TOptParams P;
        P.N = static_cast<uint16_t>(X0.size());
        P.Strategy = Strategy;
        P.X = Start.data();
        P.XMin = XMin.data();
        P.XMax = XMax.data();
        // The callback keeps this pointer, so the probe must not be moved or copied while these
        // params are in use.
        P.Callback = [this](TOptMessage &M) { Receive(M); };
        return P;
    }

    uint16_t Run(const TOptParams &P) { return RunStrategy(P); }
    uint16_t Run(int16_t Strategy, const std::vector<double> &X0) { return RunStrategy(Params(Strategy, X0)); }

    size_t N() const { return XMin.size(); }

    // Returns copies of the matching entries in arrival order, e.g. Of(omNewBest) gives the
    // sequence of reported bests.
    std::vector<TLogEntry> Of(uint16_t Code) const
    {
        std::vector<TLogEntry> R;
        for (const TLogEntry &E : Log)
            if (E.Code == Code)
                R.push_back(E);
        return R;
    }

    std::vector<uint16_t> Events() const
    {
        std::vector<uint16_t> R;
        for (const TLogEntry &E : Log)
            if (E.Code == omEvent)
                R.push_back(E.Event);
        return R;
    }

private:
    void Receive(TOptMessage &M)
    {
        TLogEntry E;
        E.Code = M.Code;
        // Every vector in a message is read as n = XMin.size() doubles, so XMin needs as many
        // entries as P.N, which Params takes from X0.
        const size_t n = N();
        switch (M.Code) {
        // P1 carries the point and P2 the result slot that the strategy reads back once Receive
        // returns.
        case omEvaluate: {
            const double *X = static_cast<const double *>(M.P1);
            E.A.assign(X, X + n);
            TFxResult &R = *static_cast<TFxResult *>(M.P2);
            ++Evaluations;
            Evaluate(E.A, R);
            break;
        }
        case omNewBest: {
            const TOptNewBest &B = *static_cast<const TOptNewBest *>(M.P1);
            E.A.assign(B.X, B.X + n);
            E.F = *B.F;
            E.Flags = B.Flags;
            Best = E.A;
            BestF = E.F;
            ++NewBests;
            break;
        }
        // The reply goes into the byte at P2, with 1 meaning stop; OnPoll runs first and can
        // already read the updated Polls.
        case omPollStop: {
            ++Polls;
            if (OnPoll)
                OnPoll();
            *static_cast<uint8_t *>(M.P2) = (Polls == StopAtPoll) ? 1 : 0;
            break;
        }
        case omSearchBox: {
            const TOptSearchBox &B = *static_cast<const TOptSearchBox *>(M.P1);
            E.A.assign(B.Lower, B.Lower + n);
            E.B.assign(B.Upper, B.Upper + n);
            E.Flags = B.Show;
            break;
        }
        case omVectorPair: {
            const TOptVectorPair &V = *static_cast<const TOptVectorPair *>(M.P1);
            E.A.assign(V.First, V.First + n);
            E.B.assign(V.Second, V.Second + n);
            E.Flags = V.Show;
            break;
        }
        case omEvent:
            E.Event = *static_cast<const uint16_t *>(M.P1);
            break;
        default:
            break;
        }
        // The entry is appended after the message is handled, so an evaluation's entry is logged
        // after the test function has been called.
        Log.push_back(std::move(E));
    }

    // F = f(X clamped into the bounds) + 1e21 * sum of the relative bound violations.
    void Evaluate(const std::vector<double> &X, TFxResult &R)
    {
        // Example: bounds -1 ... 2 and X = 3.5 give Clamped 2, Violation (3.5 - 2) / 3 = 0.5 and F
        // = f(2) + 5e20; a zero range adds the plain distance instead. With Penalise off, f sees X
        // unchanged and no penalty is added.
        std::vector<double> Clamped = X;
        double Violation = 0.0;
        if (Penalise)
            for (size_t i = 0; i < X.size(); ++i) {
                const double Range = std::fabs(XMax[i] - XMin[i]);
                if (X[i] < XMin[i]) {
                    Clamped[i] = XMin[i];
                    Violation += Range > 0 ? (XMin[i] - X[i]) / Range : XMin[i] - X[i];
                } else if (X[i] > XMax[i]) {
                    Clamped[i] = XMax[i];
                    Violation += Range > 0 ? (X[i] - XMax[i]) / Range : X[i] - XMax[i];
                }
            }
        const std::optional<double> F = Function(Clamped);
        // A function without a value gives an invalid result with no flags, and Value is left as
        // the strategy passed it in.
        if (!F) {
            R.Flags = 0;
            R.Valid = 0;
            return;
        }
        R.Value = *F + 1e21 * Violation;
        // Any violation marks the value as penalised; a point inside all bounds, or any point
        // while Penalise is off, is flagged feasible.
        R.Flags = Violation > 0 ? (fxComputed | fxBoundPenalty) : (fxComputed | fxFeasible);
        R.Valid = 1;
    }

    std::vector<double> Start;
};

// Sum of squared distances to Centre over every coordinate; it is 0 where all coordinates equal
// Centre.
inline std::optional<double> Sphere(const std::vector<double> &X, double Centre)
{
    double S = 0.0;
    for (double x : X)
        S += (x - Centre) * (x - Centre);
    return S;
}

// Sums chained terms over neighbouring pairs and is 0 at all ones; the start (-1.2, 1) gives
// 100*(1 - 1.44)^2 + 2.2^2 = 19.36 + 4.84 = 24.2. Fewer than two coordinates give 0.
inline std::optional<double> Rosenbrock(const std::vector<double> &X)
{
    double S = 0.0;
    for (size_t i = 0; i + 1 < X.size(); ++i)
        S += 100.0 * (X[i + 1] - X[i] * X[i]) * (X[i + 1] - X[i] * X[i]) + (1.0 - X[i]) * (1.0 - X[i]);
    return S;
}
