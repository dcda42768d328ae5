/*
 * Minimises F by the Nelder-Mead simplex method. TSimplex holds the n + 1 vertices and their work
 * rows, with F holding the vertex values and B and W indexing the best and worst vertex. Run
 * builds a start simplex along the axes and then loops: centroid of all vertices but the worst,
 * reflection, then expansion, contraction or a shrink toward the best. Every choice is announced
 * through Event, and only strict improvements are reported as new best vectors. The run ends when
 * each coordinate's spread is within NMStopStep of its range, on a stop poll, or when a needed
 * point cannot be evaluated.
 */
#include "vortan/engine/OptStrategy.h"

#include "vortan/engine/OptSend.h"

#include <cmath>
#include <vector>

namespace {

// Simplex of n + 1 vertices, three work points and two scratch rows in one block, allocated once per
// run.
class TSimplex {
public:
    // Block has N + 6 rows of N values: the vertices 0 ... N, then the centroid, the reflected
    // point, K, and the two rows Lo and Hi that Converged uses.
    TSimplex(const TOptParams &Params, TOptSender &Sender)
        : P(Params), Send(Sender), N(Params.N), Block(size_t(N + 6) * N), F(N + 1, 0.0), Range(N)
    {
        for (int i = 0; i < N; ++i)
            Range[i] = std::fabs(P.XMax[i] - P.XMin[i]);
    }

    uint16_t Run();

private:
    double *V(int j) { return Block.data() + size_t(j) * N; } // vertex j = 0 ... N
    double *C() { return V(N + 1); }
    double *R() { return V(N + 2); }
    double *K() { return V(N + 3); } // expanded or contracted point

    void BestAndWorst();
    int SecondWorst() const;
    bool Converged();
    void Replace(double *Work, double FWork) // vertex w := work point
    {
        double *Vw = V(W);
        for (int i = 0; i < N; ++i)
            Vw[i] = Work[i];
        F[W] = FWork;
    }

    const TOptParams &P;
    TOptSender &Send;
    const int N;
    std::vector<double> Block;
    std::vector<double> F;
    std::vector<double> Range;
    int B = 0, W = 0;
};

// The invariant F[B] <= F[W] lets the else skip the best test. Ties keep the lower index, so B ==
// W only when all values are equal.
void TSimplex::BestAndWorst()
{
    B = 0;
    W = 0;
    for (int j = 1; j <= N; ++j) {
        if (F[j] > F[W])
            W = j;
        else if (F[j] < F[B])
            B = j;
    }
}

// Returns the highest value among the vertices other than W, with ties going to the lower index.
int TSimplex::SecondWorst() const
{
    int S = -1;
    for (int j = 0; j <= N; ++j)
        if (j != W && (S < 0 || F[j] > F[S]))
            S = j;
    return S;
}

// Takes the bounding box of the vertices. The negated <= makes a NaN spread count as not
// converged. For example, with range 10 and NMStopStep 1e-9, every spread must be at most 1e-8.
bool TSimplex::Converged()
{
    double *Lo = V(N + 4);
    double *Hi = V(N + 5);
    const double *V0 = V(0);
    for (int i = 0; i < N; ++i)
        Lo[i] = Hi[i] = V0[i];
    for (int j = 1; j <= N; ++j) {
        const double *Vj = V(j);
        for (int i = 0; i < N; ++i) {
            if (Vj[i] < Lo[i])
                Lo[i] = Vj[i];
            if (Vj[i] > Hi[i])
                Hi[i] = Vj[i];
        }
    }
    const double Stop = P.Params.NMStopStep;
    for (int i = 0; i < N; ++i)
        if (!(Hi[i] - Lo[i] <= Stop * Range[i]))
            return false;
    return true;
}

uint16_t TSimplex::Run()
{
    const double Gamma = P.Params.NMGamma;

    // Initial simplex; the step halves while a vertex other than the start cannot be evaluated.
    double Step = P.Params.NMStartStep;
    // Vertex j > 0 is the start moved by Step * Range along axis j - 1. With Step 0.02 and range
    // 10, that move is 0.2.
    for (;;) {
        for (int j = 0; j <= N; ++j) {
            double *Vj = V(j);
            for (int i = 0; i < N; ++i)
                Vj[i] = P.X[i];
            if (j > 0)
                Vj[j - 1] += Step * Range[j - 1];
        }
        int Failed = -1;
        for (int j = 0; j <= N; ++j)
            if (!Send.Evaluate(V(j), F[j])) {
                Failed = j;
                break;
            }
        if (Failed < 0)
            break;
        // Vertex 0 is the start itself, so halving the step cannot help.
        if (Failed == 0)
            return orStartNotEvaluable;
        // Once the halved edges are within the stop size, the run ends instead of halving forever.
        if (Converged())
            return orFinished;
        Step *= 0.5;
        Send.Event(nmeStepHalved);
    }

    // Only values better than the start's are ever reported.
    double FReported = F[0];
    BestAndWorst();
    for (;;) {
        if (B == W) {
            Send.Event(nmeBestIsWorst);
            return orFinished;
        }

        double *Vw = V(W);
        double *Cp = C();
        double *Rp = R();
        double *Kp = K();
        for (int i = 0; i < N; ++i)
            Cp[i] = 0.0;
        for (int j = 0; j <= N; ++j) {
            if (j == W)
                continue;
            const double *Vj = V(j);
            for (int i = 0; i < N; ++i)
                Cp[i] += Vj[i];
        }
        // N vertices contribute to the centroid, since the worst is left out.
        for (int i = 0; i < N; ++i)
            Cp[i] /= N;
        double FC;
        // FC takes part in no decision; the centroid only has to be computable.
        if (!Send.Evaluate(Cp, FC)) {
            Send.Event(nmeCentroidNotEvaluable);
            return orFinished;
        }

        // R = C + (C - Vw): the worst vertex mirrored through the centroid.
        for (int i = 0; i < N; ++i)
            Rp[i] = 2.0 * Cp[i] - Vw[i];
        double FR;
        bool Shrink = false;
        if (!Send.Evaluate(Rp, FR)) {
            Send.Event(nmeReflectedNotEvaluable);
            Shrink = true;
        } else if (FR < F[B]) {
            for (int i = 0; i < N; ++i)
                Kp[i] = (1.0 - Gamma) * Cp[i] + Gamma * Rp[i];
            double FE;
            if (Send.Evaluate(Kp, FE) && FE < FR) {
                Send.Event(nmeExpansion);
                Replace(Kp, FE);
            } else {
                Send.Event(nmeReflection);
                Replace(Rp, FR);
            }
        } else if (FR < F[SecondWorst()]) {
            Send.Event(nmeReflection);
            Replace(Rp, FR);
        } else {
            // When R beats the worst, it replaces W first. Vw then holds R and F[W] holds FR, so
            // the contraction below runs between C and R and must beat FR. Otherwise it runs
            // between C and the old worst.
            if (FR < F[W]) {
                Send.Event(nmeReflection);
                Replace(Rp, FR);
            }
            for (int i = 0; i < N; ++i)
                Kp[i] = (1.0 - 1.0 / Gamma) * Cp[i] + (1.0 / Gamma) * Vw[i];
            double FK;
            if (Send.Evaluate(Kp, FK) && FK < F[W]) {
                Send.Event(nmeContraction);
                Replace(Kp, FK);
            } else {
                Shrink = true;
            }
        }

        // Each vertex moves halfway toward the best one.
        if (Shrink) {
            Send.Event(nmeShrink);
            const double *Vb = V(B);
            for (int j = 0; j <= N; ++j) {
                if (j == B)
                    continue;
                double *Vj = V(j);
                for (int i = 0; i < N; ++i)
                    Vj[i] = (Vj[i] + Vb[i]) / 2.0;
            }
            // Convergence is tested before the N + 1 new evaluations, which a converged simplex
            // would not need.
            if (Converged())
                return orFinished;
            // B is evaluated again too, although its point has not changed.
            for (int j = 0; j <= N; ++j)
                if (!Send.Evaluate(V(j), F[j])) {
                    Send.Event(nmeShrinkNotEvaluable);
                    return orFinished;
                }
        }

        // Update.
        BestAndWorst();
        if (F[B] < FReported) {
            FReported = F[B];
            Send.ReportNewBest(V(B), 3, F[B]);
        }
        if (Converged())
            return orFinished;
        // Stops are polled once per iteration, after the convergence test.
        if (Send.PollStop())
            return orStopped;
    }
}

} // namespace

// Sender is declared before Simplex, so it outlives the simplex that holds a reference to it.
uint16_t NelderMead(const TOptParams &Params)
{
    TOptSender Sender(Params.Callback, Params.N);
    TSimplex Simplex(Params, Sender);
    return Simplex.Run();
}
