#include "vortan/engine/OptStrategy.h"

#include "vortan/engine/OptSend.h"
#include "vortan/engine/ProgramRandom.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Misses of the bounds after which a coordinate is drawn inside the intersection of box side and
// bounds directly. Either way the coordinate is uniform on that intersection, but a box that
// hardly overlaps the bounds no longer keeps the draw (and with it stopping) waiting.
constexpr int MaxBoundMisses = 64;

double DrawCoordinate(double C, double D, double Lo, double Hi)
{
    // Does the box side (C - D, C + D] hold a point strictly between the bounds?
    const double BoxLo = C - D;
    const double BoxHi = C + D;
    const bool Overlaps = BoxLo < BoxHi && BoxLo < Hi && BoxHi > Lo && Lo < Hi;
    if (!Overlaps)
        return C + (1.0 - 2.0 * ProgramRandom()) * D;

    for (int Miss = 0; Miss < MaxBoundMisses; ++Miss) {
        const double Q = C + (1.0 - 2.0 * ProgramRandom()) * D;
        if (Lo < Q && Q < Hi)
            return Q;
    }

    // The intersection (IsLo, IsHi), closed at IsHi when that is the box's own end.
    const double IsLo = std::max(BoxLo, Lo);
    const double IsHi = std::min(BoxHi, Hi);
    double Q = IsLo + ProgramRandom() * (IsHi - IsLo);
    if (Lo < Q && Q < Hi && Q > BoxLo)
        return Q;
    Q = IsLo + 0.5 * (IsHi - IsLo);
    if (Lo < Q && Q < Hi && Q > BoxLo)
        return Q;
    Q = std::nextafter(IsLo, IsHi);
    if (Lo < Q && Q < Hi)
        return Q;
    return BoxHi; // no double lies strictly inside both: stay in the box
}

int64_t PointsPerBox(const TOptParams &P)
{
    // At least one point: the poll after each point is what lets a run be stopped at all.
    if (P.M0Modus != 0)
        return std::max<int64_t>(P.M0Zahl, 1);
    const int64_t A = std::clamp<int64_t>(P.MCBase, 2, 100);
    int64_t M = 1;
    for (int i = 0; i < P.N; ++i) {
        M *= A;
        if (M > 1000000)
            return 1000000;
    }
    return M;
}

} // namespace

uint16_t MonteCarlo(const TOptParams &Params)
{
    const TStrategyParams &S = Params.Params;
    const double Q = S.MCBoxControl;
    const bool Quick = Params.Strategy == stMonteCarloQuick;
    const int N = Params.N;
    const double *XMin = Params.XMin;
    const double *XMax = Params.XMax;
    TOptSender Send(Params.Callback, Params.N);

    std::vector<double> Work(size_t(5) * N); // stop half-width, half-width, centre, best, candidate
    double *Stop = Work.data();
    double *D = Stop + N;
    double *C = D + N;
    double *P = C + N;
    double *Cand = P + N;

    const int64_t M = PointsPerBox(Params);

    for (int i = 0; i < N; ++i) {
        P[i] = Params.X[i];
        Stop[i] = (XMax[i] - XMin[i]) * S.MCStopStep;
        D[i] = Params.JumboQuader != 0 ? std::max(XMax[i] - P[i], P[i] - XMin[i])
                                       : (XMax[i] - XMin[i]) * S.MCStartBox;
    }
    double FP;
    Send.Evaluate(P, FP); // a start that cannot be evaluated is simply beaten by any point

    uint16_t Result = orFinished;
    for (;;) {
        for (int i = 0; i < N; ++i)
            C[i] = P[i];
        Send.ShowBox(D, C);
        int64_t K = 0;
        bool Stopped = false;

        for (int64_t Point = 0; Point < M; ++Point) {
            for (int i = 0; i < N; ++i)
                Cand[i] = DrawCoordinate(C[i], D[i], XMin[i], XMax[i]);
            double FQ;
            if (Send.Evaluate(Cand, FQ) && FQ < FP) {
                if (K > 0)
                    Send.HideStep(P, C);
                ++K;
                FP = FQ;
                for (int i = 0; i < N; ++i)
                    P[i] = Cand[i];
                Send.ShowStep(P, C);
                if (Quick) {
                    bool Far = false;
                    for (int i = 0; i < N; ++i)
                        if (std::fabs(P[i] - C[i]) > 0.8 * D[i]) {
                            Far = true;
                            break;
                        }
                    if (Far)
                        break;
                }
            }
            if (Send.PollStop()) {
                Result = orStopped;
                Stopped = true;
                break;
            }
        }

        if (K > 0)
            Send.HideStep(P, C);
        Send.HideBox(D, C);
        if (K > 0)
            Send.ReportNewBest(P, 3, FP);
        if (Stopped)
            return Result;

        bool Done = true;
        for (int i = 0; i < N; ++i) {
            D[i] = K == 0 ? D[i] / Q : std::max(D[i] / Q, Q * std::fabs(P[i] - C[i]));
            if (!(D[i] < Stop[i]))
                Done = false;
        }
        if (Done)
            return orFinished;
    }
}
