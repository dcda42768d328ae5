#include "vortan/engine/OptStrategy.h"
#include "vortan/engine/ProgramRandom.h"
#include "vortan/engine/StrategyProbe.h"

#include <gtest/gtest.h>

namespace {

using V = std::vector<double>;

std::vector<V> EvaluatedPoints(const TStrategyProbe &Probe)
{
    std::vector<V> R;
    for (const auto &E : Probe.Of(omEvaluate))
        R.push_back(E.A);
    return R;
}

std::vector<uint16_t> Codes(const TStrategyProbe &Probe)
{
    std::vector<uint16_t> R;
    for (const auto &E : Probe.Log)
        R.push_back(E.Code);
    return R;
}

} // namespace

TEST(GaussSeidel, StepAdaptsToTheNumberOfSuccessfulSteps)
{
    // Range 100, start step 2. The target lies Steps + 0.4 steps above the start, so the line
    // search takes exactly Steps successful steps (at most GSMaxSteps + 1 = 7).
    struct Case {
        double Steps;
        int Taken;
        double NextStep;
    };
    const Case Cases[] = {{0, 0, 1}, {1, 1, 1}, {3, 3, 1}, {4, 4, 2}, {6, 6, 2}, {7, 7, 4}, {12, 7, 4}};
    for (const Case &C : Cases) {
        const double Target = 10 + (C.Steps + 0.4) * 2;
        TStrategyProbe Probe({0, 0}, {100, 100}, [Target](auto &X) { return (X[0] - Target) * (X[0] - Target); });
        Probe.StopAtPoll = 2; // after both variables of the first sweep
        EXPECT_EQ(Probe.Run(stGaussSeidel, {10, 50}), orStopped);
        const auto Points = EvaluatedPoints(Probe);
        // Start, current point again, trial +step, [trial -step], line search.
        double Reached = 10;
        for (const V &P : Points)
            if (P[1] == 50 && Probe.Function(P) < Probe.Function({Reached, 50}))
                Reached = P[0];
        EXPECT_DOUBLE_EQ(Reached, 10 + 2 * C.Taken) << C.Steps;
        // The new step shows in the next sweep's trial, made right after the current point.
        TStrategyProbe Next({0, 0}, {100, 100}, Probe.Function);
        Next.StopAtPoll = 3;
        Next.Run(stGaussSeidel, {10, 50});
        const auto P2 = EvaluatedPoints(Next);
        // The last evaluation of (Reached, 50) followed by a move in x1 is the current point of
        // the second sweep and its +step trial.
        size_t Index = 0;
        for (size_t k = 0; k + 1 < P2.size(); ++k)
            if (P2[k] == V{Reached, 50} && P2[k + 1][0] != Reached)
                Index = k;
        ASSERT_GT(Index, 0u);
        EXPECT_DOUBLE_EQ(std::fabs(P2[Index + 1][0] - Reached), C.NextStep) << C.Steps;
    }
}

TEST(GaussSeidel, FirstSweepByHand)
{
    // f = (x1 - 14.8)^2 + (x2 - 8.5)^2, range 100, step 2, start (10, 10).
    TStrategyProbe Probe({0, 0}, {100, 100}, [](auto &X) {
        return (X[0] - 14.8) * (X[0] - 14.8) + (X[1] - 8.5) * (X[1] - 8.5);
    });
    Probe.StopAtPoll = 2;
    EXPECT_EQ(Probe.Run(stGaussSeidel, {10, 10}), orStopped);
    const std::vector<V> Expected = {
        {10, 10},                     // start
        {10, 10}, {12, 10},           // x1: current again, +step improves
        {12, 10}, {14, 10}, {16, 10}, // line search: two successes, then worse
        {14, 10}, {14, 12}, {14, 8},  // x2: current again, +step worse, -step better
        {14, 8},  {14, 6},            // line search: one success, then worse
    };
    EXPECT_EQ(EvaluatedPoints(Probe), Expected);
    const auto Best = Probe.Of(omNewBest);
    ASSERT_EQ(Best.size(), 2u);
    EXPECT_EQ(Best[0].A, (V{14, 10}));
    EXPECT_NEAR(Best[0].F, 0.64 + 2.25, 1e-12);
    EXPECT_EQ(Best[1].A, (V{14, 8}));
    EXPECT_NEAR(Best[1].F, 0.64 + 0.25, 1e-12);
    EXPECT_EQ(Codes(Probe), (std::vector<uint16_t>{omEvaluate, omEvaluate, omEvaluate, omEvaluate, omEvaluate,
                                                   omEvaluate, omNewBest, omPollStop, omEvaluate, omEvaluate,
                                                   omEvaluate, omEvaluate, omEvaluate, omNewBest, omPollStop}));
}

TEST(GaussSeidel, ConstantObjectiveHalvesUntilTheStopStep)
{
    // 0.02 / 2^k <= 0.00001 first for k = 11: eleven sweeps of one current point and two trials.
    TStrategyProbe Probe({0, 0, 0}, {1, 1, 1}, [](auto &) { return 2.0; });
    EXPECT_EQ(Probe.Run(stGaussSeidel, {0.5, 0.5, 0.5}), orFinished);
    EXPECT_EQ(Probe.Evaluations, 1 + 11 * 3 * 3);
    EXPECT_EQ(Probe.Polls, 11 * 3);
    EXPECT_EQ(Probe.NewBests, 0);
}

TEST(GaussSeidel, NotEvaluableStartAndCurrentPoint)
{
    TStrategyProbe Start({0, 0}, {1, 1}, [](auto &) -> std::optional<double> { return std::nullopt; });
    EXPECT_EQ(Start.Run(stGaussSeidel, {0.5, 0.5}), orStartNotEvaluable);
    EXPECT_EQ(Start.Evaluations, 1);

    // The objective breaks down after its fourth evaluation: the next current point fails.
    int Calls = 0;
    TStrategyProbe Later({0, 0}, {1, 1}, [&Calls](auto &X) -> std::optional<double> {
        if (++Calls > 4)
            return std::nullopt;
        return Sphere(X, 0.1);
    });
    EXPECT_EQ(Later.Run(stGaussSeidel, {0.5, 0.5}), orSweepNotEvaluable);
}

TEST(GaussSeidel, StopAndEqualBounds)
{
    TStrategyProbe Probe({-5, 3, -5}, {5, 3, 5}, [](auto &X) { return Sphere(X, 1.0); });
    EXPECT_EQ(Probe.Run(stGaussSeidel, {-4, 3, 4}), orFinished);
    for (const V &P : EvaluatedPoints(Probe))
        EXPECT_EQ(P[1], 3.0);
    EXPECT_NEAR(Probe.Best[0], 1.0, 1e-4);
    EXPECT_NEAR(Probe.Best[2], 1.0, 1e-4);

    TStrategyProbe Stopped({-5, -5}, {5, 5}, [](auto &X) { return Rosenbrock(X); });
    Stopped.StopAtPoll = 5;
    EXPECT_EQ(Stopped.Run(stGaussSeidel, {-1.2, 1}), orStopped);
    EXPECT_EQ(Stopped.Log.back().Code, omPollStop);
    EXPECT_EQ(Stopped.Polls, 5);
}

TEST(HookeJeeves, ExplorationsAndPatternMovesByHand)
{
    // f = (x1 - 50)^2 + (x2 - 50)^2, range 100, start step 2.
    TStrategyProbe Probe({0, 0}, {100, 100}, [](auto &X) { return Sphere(X, 50); });
    Probe.StopAtPoll = 2;
    EXPECT_EQ(Probe.Run(stHookeJeeves, {10, 10}), orStopped);
    // Explore to (12, 12), move by the same again to (14, 14): better, steps grow to |2 * 2| = 4.
    // Explore to (18, 18), move by (18, 18) - (12, 12) to (24, 24): steps grow to 12.
    const std::vector<V> Expected = {{10, 10}, {12, 10}, {12, 12}, {14, 14}, {18, 14}, {18, 18}, {24, 24}};
    EXPECT_EQ(EvaluatedPoints(Probe), Expected);
    EXPECT_EQ(Codes(Probe), (std::vector<uint16_t>{omEvaluate, omEvaluate, omEvaluate, omEvaluate, omNewBest,
                                                   omPollStop, omEvaluate, omEvaluate, omEvaluate, omNewBest,
                                                   omPollStop}));
    const auto Best = Probe.Of(omNewBest);
    EXPECT_EQ(Best[0].A, (V{14, 14}));
    EXPECT_EQ(Best[0].F, 2 * 36.0 * 36.0);
    EXPECT_EQ(Best[1].A, (V{24, 24}));
    EXPECT_EQ(Best[1].F, 2 * 26.0 * 26.0);

    // The next exploration starts with step 12: (36, 24) is the first trial.
    TStrategyProbe Next({0, 0}, {100, 100}, Probe.Function);
    Next.StopAtPoll = 3;
    Next.Run(stHookeJeeves, {10, 10});
    EXPECT_EQ(EvaluatedPoints(Next)[7], (V{36, 24}));
}

TEST(HookeJeeves, FailedPatternMoveStillReportsTheExploredPoint)
{
    TStrategyProbe Probe({0, 0}, {100, 100}, [](auto &X) {
        return (X[0] - 12.5) * (X[0] - 12.5) + (X[1] - 10) * (X[1] - 10);
    });
    Probe.StopAtPoll = 1;
    EXPECT_EQ(Probe.Run(stHookeJeeves, {10, 10}), orStopped);
    const std::vector<V> Expected = {{10, 10}, {12, 10}, {12, 12}, {12, 8}, {14, 10}};
    EXPECT_EQ(EvaluatedPoints(Probe), Expected);
    const auto Best = Probe.Of(omNewBest);
    ASSERT_EQ(Best.size(), 1u);
    EXPECT_EQ(Best[0].A, (V{12, 10}));
    EXPECT_EQ(Best[0].F, 0.25);
    // Back at the explored point with the old steps: the next trial is (14, 10) again.
    TStrategyProbe Next({0, 0}, {100, 100}, Probe.Function);
    Next.StopAtPoll = 2;
    Next.Run(stHookeJeeves, {10, 10});
    EXPECT_EQ(EvaluatedPoints(Next)[5], (V{14, 10}));
}

TEST(HookeJeeves, ConstantObjectiveReducesUntilTheStopStep)
{
    TStrategyProbe Probe({0, 0, 0}, {1, 1, 1}, [](auto &) { return 2.0; });
    EXPECT_EQ(Probe.Run(stHookeJeeves, {0.5, 0.5, 0.5}), orFinished);
    EXPECT_EQ(Probe.Evaluations, 1 + 11 * 2 * 3);
    EXPECT_EQ(Probe.Polls, 11);
    EXPECT_EQ(Probe.NewBests, 0);
}

TEST(HookeJeeves, NotEvaluableStartStopAndEqualBounds)
{
    TStrategyProbe Start({0, 0}, {1, 1}, [](auto &) -> std::optional<double> { return std::nullopt; });
    EXPECT_EQ(Start.Run(stHookeJeeves, {0.5, 0.5}), orStartNotEvaluable);
    EXPECT_EQ(Start.NewBests, 0);

    TStrategyProbe Fixed({-5, 3, -5}, {5, 3, 5}, [](auto &X) { return Sphere(X, 1.0); });
    EXPECT_EQ(Fixed.Run(stHookeJeeves, {-4, 3, 4}), orFinished);
    for (const V &P : EvaluatedPoints(Fixed))
        EXPECT_EQ(P[1], 3.0);

    // Trial points that cannot be evaluated are not taken.
    TStrategyProbe Holes({-5, -5}, {5, 5}, [](auto &X) -> std::optional<double> {
        if (X[0] > 1.5)
            return std::nullopt;
        return Sphere(X, 2.0);
    });
    EXPECT_EQ(Holes.Run(stHookeJeeves, {-4, -4}), orFinished);
    EXPECT_LE(Holes.Best[0], 1.5);
    EXPECT_NEAR(Holes.Best[1], 2.0, 1e-3);

    TStrategyProbe Stopped({-5, -5}, {5, 5}, [](auto &X) { return Rosenbrock(X); });
    Stopped.StopAtPoll = 4;
    EXPECT_EQ(Stopped.Run(stHookeJeeves, {-1.2, 1}), orStopped);
    EXPECT_EQ(Stopped.Log.back().Code, omPollStop);
}

TEST(Strategies, DeterministicRunsRepeatTheirMessages)
{
    for (int16_t S : {stNelderMead, stGaussSeidel, stHookeJeeves}) {
        auto Run = [S] {
            TStrategyProbe Probe({-5, -5, -5}, {5, 5, 5}, [](auto &X) { return Rosenbrock(X); });
            Probe.Run(S, {-1.2, 1, 0.5});
            return Probe.Log;
        };
        const auto First = Run();
        EXPECT_EQ(Run(), First) << S;
        EXPECT_GT(First.size(), 50u);
    }
}

TEST(Strategies, PausingInsideThePollLeavesTheRunUnchanged)
{
    for (int16_t S = stNelderMead; S <= stMonteCarloQuick; ++S) {
        auto Run = [S](bool Pause) {
            SetProgramRandomSeed(99);
            TStrategyProbe Probe({-5, -5}, {5, 5}, [](auto &X) { return Rosenbrock(X); });
            int Ticks = 0;
            // A pause keeps the run inside one poll while the user's input is handled there;
            // nothing is evaluated meanwhile, and the run then goes on where it was.
            Probe.OnPoll = [&] {
                if (Pause && Probe.Polls == 3) {
                    const int Before = Probe.Evaluations;
                    while (Ticks < 1000)
                        ++Ticks;
                    EXPECT_EQ(Probe.Evaluations, Before);
                }
            };
            Probe.Run(S, {-1.2, 1});
            EXPECT_EQ(Ticks, Pause ? 1000 : 0);
            return Probe.Log;
        };
        EXPECT_EQ(Run(true), Run(false)) << S;
    }
}
