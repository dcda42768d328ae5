/*
 * Coordinate search: a sweep takes each variable in turn, finds which sign of its step lowers F,
 * then keeps stepping that way while F drops, and resizes that variable's step by how many steps
 * succeeded. Steps are fractions of each variable's bound range.
 */
#include "vortan/engine/OptStrategy.h"

#include "vortan/engine/OptSend.h"

#include <cmath>
#include <vector>

uint16_t GaussSeidel(const TOptParams &Params)
{
    const TStrategyParams &S = Params.Params;
    const int N = Params.N;
    TOptSender Send(Params.Callback, Params.N);

    std::vector<double> Work(size_t(3) * N); // current point, step, range
    double *X = Work.data();
    double *Step = X + N;
    double *Range = Step + N;
    for (int i = 0; i < N; ++i) {
        X[i] = Params.X[i];
        Range[i] = std::fabs(Params.XMax[i] - Params.XMin[i]);
        // A range of 10 with GSStartStep 0.1 gives a first step of 1; a zero range gives a zero
        // step, which already meets the stop test.
        Step[i] = S.GSStartStep * Range[i];
    }

    double F;
    if (!Send.Evaluate(X, F))
        return orStartNotEvaluable;
    double FReported = F;

    for (;;) {
        for (int i = 0; i < N; ++i) {
            // The current point once more: the objective may have changed (RANDOM), so its value
            // is the one to beat.
            if (!Send.Evaluate(X, F))
                return orSweepNotEvaluable;

            const double Xi = X[i];
            double FTrial;
            int Direction = 0;
            X[i] = Xi + Step[i];
            if (Send.Evaluate(X, FTrial) && FTrial < F) {
                Direction = 1;
            } else {
                X[i] = Xi - Step[i];
                if (Send.Evaluate(X, FTrial) && FTrial < F)
                    Direction = -1;
            }
            // The probe only picks the direction: the walk restarts from Xi, so its first step
            // evaluates the probe point again and only then keeps its value.
            X[i] = Xi;

            int J = 0;
            if (Direction != 0) {
                for (;;) {
                    const double Before = X[i];
                    X[i] = Before + Direction * Step[i];
                    if (Send.Evaluate(X, FTrial) && FTrial < F) {
                        F = FTrial;
                        ++J;
                        // J counts accepted steps, so at most GSMaxSteps + 1 are taken; with
                        // GSMaxSteps 3 the fourth success ends the walk and the step is enlarged
                        // below.
                        if (J > S.GSMaxSteps)
                            break;
                    } else {
                        X[i] = Before;
                        break;
                    }
                }
            }

            if (F < FReported) {
                Send.ReportNewBest(X, 3, F);
                FReported = F;
            }

            if (J < S.GSMinSteps)
                Step[i] /= S.GSFactor;
            else if (J > S.GSMaxSteps)
                Step[i] *= S.GSFactor;

            if (Send.PollStop())
                return orStopped;
        }

        bool Converged = true;
        for (int i = 0; i < N; ++i)
            if (!(Step[i] <= S.GSStopStep * Range[i])) {
                Converged = false;
                break;
            }
        if (Converged)
            return orFinished;
    }
}
