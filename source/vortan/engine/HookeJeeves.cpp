/*
 * Hooke-Jeeves pattern search: explore each variable by one step up or down, keeping every
 * improvement at once, then jump further along the line from the last base point through the
 * explored point. A sweep without improvement shrinks all steps by HJReduction, until each is
 * within HJStopStep of its range.
 */
#include "vortan/engine/OptStrategy.h"

#include "vortan/engine/OptSend.h"

#include <cmath>
#include <vector>

uint16_t HookeJeeves(const TOptParams &Params)
{
    const TStrategyParams &S = Params.Params;
    const double Alpha = S.HJExtrapolation;
    const int N = Params.N;
    TOptSender Send(Params.Callback, Params.N);

    std::vector<double> Work(size_t(5) * N); // current point, base point, step, pattern, range
    double *X = Work.data();
    double *Base = X + N;
    double *Step = Base + N;
    double *Pattern = Step + N;
    double *Range = Pattern + N;
    for (int i = 0; i < N; ++i) {
        X[i] = Base[i] = Params.X[i];
        Range[i] = std::fabs(Params.XMax[i] - Params.XMin[i]);
        Step[i] = S.HJStartStep * Range[i];
    }

    double F;
    if (!Send.Evaluate(X, F))
        return orStartNotEvaluable;

    for (;;) {
        // Exploration around the current point.
        bool Improved = false;
        // Trials are cumulative: a variable's probe starts from the point the earlier variables
        // have already moved.
        for (int i = 0; i < N; ++i) {
            const double Xi = X[i];
            double FTrial;
            X[i] = Xi + Step[i];
            if (Send.Evaluate(X, FTrial) && FTrial < F) {
                F = FTrial;
                Improved = true;
                continue;
            }
            X[i] = Xi - Step[i];
            if (Send.Evaluate(X, FTrial) && FTrial < F) {
                F = FTrial;
                Improved = true;
                continue;
            }
            X[i] = Xi;
        }

        if (Improved) {
            // Pattern move along the last improvement, from the explored point.
            for (int i = 0; i < N; ++i) {
                // With Base 1, explored point 1.5 and Alpha 1: Delta is 0.5, the point jumps to
                // 2.0 and Pattern holds 1.0, the whole move from the old base.
                const double Delta = X[i] - Base[i];
                Pattern[i] = std::fabs(Delta + Alpha * Delta);
                Base[i] = X[i];
                X[i] += Alpha * Delta;
            }
            double FMoved;
            if (Send.Evaluate(X, FMoved) && FMoved < F) {
                F = FMoved;
                // A successful jump raises each step to at least the size of its move, so a run of
                // successes widens the search.
                for (int i = 0; i < N; ++i)
                    if (Pattern[i] > Step[i])
                        Step[i] = Pattern[i];
            } else {
                // A failed jump falls back to the explored point, which already beat the previous
                // point, so a new best is reported either way.
                for (int i = 0; i < N; ++i)
                    X[i] = Base[i];
            }
            Send.ReportNewBest(X, 3, F);
        }

        if (Send.PollStop())
            return orStopped;

        if (!Improved) {
            bool Converged = true;
            for (int i = 0; i < N; ++i) {
                Step[i] *= S.HJReduction;
                if (!(Step[i] <= S.HJStopStep * Range[i]))
                    Converged = false;
            }
            if (Converged)
                return orFinished;
        }
    }
}
