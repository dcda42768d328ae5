/*
 * Tests the Nelder-Mead strategy through TStrategyProbe by its evaluations, events and results.
 * The start is evaluated first, then one vertex per variable moved by a share of that variable's
 * range. A constant objective ends the run at once, and a start that cannot be evaluated gives its
 * own result. An initial step whose vertex cannot be evaluated is halved and tried again. Further
 * tests check expansion and contraction points against NMGamma, variables with equal bounds,
 * stopping at a poll, and that runs repeat exactly.
 */
#include "vortan/engine/OptStrategy.h"
#include "vortan/engine/StrategyProbe.h"

#include <gtest/gtest.h>

namespace {

// Turns a brace list into a vector so it can be compared with log entries in EXPECT_EQ.
std::vector<double> Vec(std::initializer_list<double> L) { return L; }

void ExpectNear(const std::vector<double> &A, const std::vector<double> &B, double Tol)
{
    // Asserting the sizes first keeps the loop from reading past the shorter vector.
    ASSERT_EQ(A.size(), B.size());
    for (size_t i = 0; i < A.size(); ++i)
        EXPECT_NEAR(A[i], B[i], Tol) << "i = " << i;
}

} // namespace

TEST(NelderMead, InitialSimplexStepsEachVariableByItsRange)
{
    TStrategyProbe Probe(Vec({-1, -1}), Vec({1, 1}), [](auto &X) { return Sphere(X, 0.5); });
    Probe.StopAtPoll = 1;
    EXPECT_EQ(Probe.Run(stNelderMead, Vec({0, 0})), orStopped);
    const auto Evals = Probe.Of(omEvaluate);
    ASSERT_GE(Evals.size(), 3u);
    EXPECT_EQ(Evals[0].A, Vec({0, 0}));
    // The step is 0.04 in each variable, which is 0.02 of the range of 2.
    EXPECT_EQ(Evals[1].A, Vec({0.04, 0}));
    EXPECT_EQ(Evals[2].A, Vec({0, 0.04}));
}

TEST(NelderMead, ConstantObjectiveEndsAtOnceWithEvent19)
{
    TStrategyProbe Probe(Vec({-1, -1, -1}), Vec({1, 1, 1}), [](auto &) { return 4.0; });
    EXPECT_EQ(Probe.Run(stNelderMead, Vec({0, 0, 0})), orFinished);
    // The start plus one vertex for each of three variables. All share the value 4, so the best
    // vertex is also the worst.
    EXPECT_EQ(Probe.Evaluations, 4);
    EXPECT_EQ(Probe.Events(), std::vector<uint16_t>{nmeBestIsWorst});
    EXPECT_EQ(Probe.NewBests, 0);
    EXPECT_EQ(Probe.Polls, 0);
}

TEST(NelderMead, StartNotEvaluableGivesResult3)
{
    TStrategyProbe Probe(Vec({-1, -1}), Vec({1, 1}), [](auto &X) -> std::optional<double> {
        if (X[0] == 0.5)
            return std::nullopt;
        return Sphere(X, 0.0);
    });
    EXPECT_EQ(Probe.Run(stNelderMead, Vec({0.5, 0.5})), orStartNotEvaluable);
    // Only the start is evaluated before the run ends.
    EXPECT_EQ(Probe.Evaluations, 1);
    EXPECT_EQ(Probe.NewBests, 0);
}

TEST(NelderMead, InitialStepHalvesWhileAVertexCannotBeEvaluated)
{
    // Not computable beyond x1 = 0.015: the steps 0.04 and 0.02 fail, 0.01 works.
    TStrategyProbe Probe(Vec({-1, -1}), Vec({1, 1}), [](auto &X) -> std::optional<double> {
        if (X[0] > 0.015)
            return std::nullopt;
        return Sphere(X, -0.5);
    });
    Probe.Penalise = false;
    Probe.StopAtPoll = 1;
    EXPECT_EQ(Probe.Run(stNelderMead, Vec({0, 0})), orStopped);
    ASSERT_GE(Probe.Log.size(), 9u);
    // Each try evaluates the start again before its vertices. The first vertex fails at 0.04 and
    // at 0.02, and after the second halving both vertices at 0.01 succeed.
    const std::vector<uint16_t> Codes = {omEvaluate, omEvaluate, omEvent, omEvaluate, omEvaluate,
                                         omEvent,    omEvaluate, omEvaluate, omEvaluate};
    for (size_t i = 0; i < Codes.size(); ++i)
        EXPECT_EQ(Probe.Log[i].Code, Codes[i]) << i;
    EXPECT_EQ(Probe.Log[2].Event, nmeStepHalved);
    EXPECT_EQ(Probe.Log[4].A, Vec({0.02, 0}));
    EXPECT_EQ(Probe.Log[7].A, Vec({0.01, 0}));
    EXPECT_EQ(Probe.Log[8].A, Vec({0, 0.01}));
}

TEST(NelderMead, NoComputableNeighbourEndsWhenTheSimplexIsConverged)
{
    // Only the start itself is computable: the step halves until the simplex is below the stop
    // size, then the run ends without result 3.
    TStrategyProbe Probe(Vec({-1, -1}), Vec({1, 1}), [](auto &X) -> std::optional<double> {
        if (X[0] != 0.0 || X[1] != 0.0)
            return std::nullopt;
        return 1.0;
    });
    EXPECT_EQ(Probe.Run(stNelderMead, Vec({0, 0})), orFinished);
    // 0.04 / 2^k <= 2e-9 first for k = 25; halved 25 times, every try costs two evaluations.
    EXPECT_EQ(Probe.Events().size(), 25u);
    EXPECT_EQ(Probe.Evaluations, 2 * 26);
}

TEST(NelderMead, ExpansionAndContractionPointsFollowGamma)
{
    for (double Gamma : {2.0, 3.0}) {
        TStrategyProbe Probe(Vec({-5, -5}), Vec({5, 5}), [](auto &X) { return Rosenbrock(X); });
        TOptParams P = Probe.Params(stNelderMead, Vec({-1.2, 1.0}));
        P.Params.NMGamma = Gamma;
        P.Params.NMStartStep = 0.05;
        Probe.StopAtPoll = 60;
        Probe.Run(P);
        int Expansions = 0, Contractions = 0;
        const auto &L = Probe.Log;
        for (size_t k = 0; k < L.size(); ++k) {
            if (L[k].Code != omEvent || (L[k].Event != nmeExpansion && L[k].Event != nmeContraction))
                continue;
            // An iteration evaluates c, r, then the expanded or contracted point.
            std::vector<size_t> Evals;
            // Walks back from the event and collects the three newest evaluations, newest first.
            for (size_t j = k; j-- > 0 && Evals.size() < 3;)
                if (L[j].Code == omEvaluate)
                    Evals.push_back(j);
            ASSERT_EQ(Evals.size(), 3u);
            const auto &C = L[Evals[2]].A, &R = L[Evals[1]].A, &E = L[Evals[0]].A;
            for (int i = 0; i < 2; ++i) {
                if (L[k].Event == nmeExpansion) {
                    // The expanded point is c + Gamma (r - c). With Gamma = 2, c = 0 and r = 1, it
                    // is 2.
                    EXPECT_NEAR(E[i], (1 - Gamma) * C[i] + Gamma * R[i], 1e-12);
                } else {
                    // The worst vertex is 2c - r, or r itself when r was better than it.
                    const double W = 2 * C[i] - R[i];
                    // Contraction moves from c toward the worst vertex by 1 / Gamma of the
                    // distance. With c = 0, w = 3 and Gamma = 3, it gives 1.
                    const double K1 = (1 - 1 / Gamma) * C[i] + W / Gamma;
                    const double K2 = (1 - 1 / Gamma) * C[i] + R[i] / Gamma;
                    EXPECT_TRUE(std::fabs(E[i] - K1) < 1e-12 || std::fabs(E[i] - K2) < 1e-12);
                }
            }
            (L[k].Event == nmeExpansion ? Expansions : Contractions)++;
        }
        EXPECT_GT(Expansions, 0);
        EXPECT_GT(Contractions, 0);
    }
}

TEST(NelderMead, EqualBoundsKeepAVariableOutOfTheInitialSimplex)
{
    // x2 is fixed at 0.5 by its bounds, and the other terms are least at x1 = 1 and x3 = -1.
    TStrategyProbe Probe(Vec({-2, 0.5, -2}), Vec({2, 0.5, 2}), [](auto &X) {
        return (X[0] - 1) * (X[0] - 1) + (X[2] + 1) * (X[2] + 1) + X[1];
    });
    EXPECT_EQ(Probe.Run(stNelderMead, Vec({0, 0.5, 0})), orFinished);
    const auto Evals = Probe.Of(omEvaluate);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(Evals[k].A[1], 0.5);
    // The third evaluated point equals the start, because the fixed variable gets no step.
    EXPECT_EQ(Evals[2].A, Vec({0, 0.5, 0}));
    ExpectNear(Probe.Best, Vec({1, 0.5, -1}), 1e-6);
}

TEST(NelderMead, StopAtAPollEndsAtOnceWith100)
{
    TStrategyProbe Probe(Vec({-5, -5}), Vec({5, 5}), [](auto &X) { return Rosenbrock(X); });
    Probe.StopAtPoll = 7;
    EXPECT_EQ(Probe.Run(stNelderMead, Vec({-1.2, 1})), orStopped);
    // The run ends at the seventh poll with orStopped, and nothing follows that poll in the log.
    EXPECT_EQ(Probe.Polls, 7);
    EXPECT_EQ(Probe.Log.back().Code, omPollStop);
}

TEST(NelderMead, PausingInsideThePollChangesNothingAndRunsRepeat)
{
    auto Problem = [](auto &X) { return Rosenbrock(X); };
    TStrategyProbe Plain(Vec({-5, -5, -5}), Vec({5, 5, 5}), Problem);
    EXPECT_EQ(Plain.Run(stNelderMead, Vec({-1.2, 1, 0})), orFinished);

    // A pause holds the run inside one poll while the user works; the run then goes on as before.
    TStrategyProbe Paused(Vec({-5, -5, -5}), Vec({5, 5, 5}), Problem);
    int PauseTicks = 0;
    // At poll 10 the callback spins 1000 times before returning, holding the run inside that poll.
    // The log must still match the plain run entry for entry.
    Paused.OnPoll = [&] {
        if (Paused.Polls == 10)
            while (PauseTicks < 1000)
                ++PauseTicks;
    };
    EXPECT_EQ(Paused.Run(stNelderMead, Vec({-1.2, 1, 0})), orFinished);
    EXPECT_EQ(PauseTicks, 1000);
    EXPECT_EQ(Paused.Log, Plain.Log);
    EXPECT_GT(Plain.Evaluations, 100);
}
