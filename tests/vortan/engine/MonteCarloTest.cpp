/*
 * Drives the Monte Carlo strategy through RunStrategy or TStrategyProbe and checks it by the
 * messages it sends. The tests cover how many random points a box gets, how the box shrinks, moves
 * and grows between boxes, where points are drawn against the bounds, and the order of show, hide,
 * step and report messages. The fixture fixes the program's random generator in SetUp and restores
 * it in TearDown. The probe records every message in Log, and ShownBoxes and the test loops
 * rebuild boxes and steps from it. One poll comes per drawn point, so StopAtPoll counts points.
 */
#include "vortan/engine/OptStrategy.h"
#include "vortan/engine/ProgramRandom.h"
#include "vortan/engine/StrategyProbe.h"

#include <gtest/gtest.h>

namespace {

// Keeps the program's generator where it was, so the tests do not depend on their order.
class MonteCarlo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seed 12345 gives each test the same draws, whatever ran before it.
        Saved = ProgramRandomSeed();
        SetProgramRandomSeed(12345);
    }
    void TearDown() override { SetProgramRandomSeed(Saved); }
    uint32_t Saved = 0;
};

struct TBox {
    std::vector<double> Centre, Half;
};

// The search boxes a run showed, in order.
std::vector<TBox> ShownBoxes(const TStrategyProbe &Probe)
{
    std::vector<TBox> Boxes;
    // Flags 1 marks a box being shown, and A and B hold its lower and upper corners. A {0, -10}
    // and B {10, 10} give centre {5, 0} and half-widths {5, 10}.
    for (const TLogEntry &E : Probe.Log)
        if (E.Code == omSearchBox && E.Flags == 1) {
            TBox B;
            for (size_t i = 0; i < E.A.size(); ++i) {
                B.Centre.push_back((E.A[i] + E.B[i]) / 2);
                B.Half.push_back((E.B[i] - E.A[i]) / 2);
            }
            Boxes.push_back(B);
        }
    return Boxes;
}

} // namespace

TEST_F(MonteCarlo, PointsPerBox)
{
    struct Case {
        uint8_t M0Modus;
        int32_t M0Zahl;
        uint16_t Base;
        uint16_t N;
        long Expected;
    };
    // Mode 0 expects Base to the power N, with a base below 2 taken as 2, a base above 100 taken
    // as 100, and the product capped at 1000000. So base 1 with N 2 gives 4, and base 150 with N 2
    // gives 10000. Mode 1 expects M0Zahl points whatever N is, and 1 point when M0Zahl is 0.
    const Case Cases[] = {
        {0, 0, 5, 3, 125},       {0, 0, 5, 9, 1000000}, {0, 0, 1, 2, 4},          {0, 0, 0, 3, 8},
        {0, 0, 150, 2, 10000},   {0, 0, 100, 3, 1000000}, {0, 0, 2, 20, 1000000}, {1, 1000, 5, 7, 1000},
        {1, 1000, 5, 2, 1000},   {1, 0, 5, 2, 1},
    };
    for (const Case &C : Cases) {
        // Constant F: no point improves, the first box is searched in full.
        long Evaluations = 0, InFirstBox = -1;
        TOptParams P;
        std::vector<double> Lo(C.N, 0.0), Hi(C.N, 1.0), X(C.N, 0.5);
        P.N = C.N;
        P.Strategy = stMonteCarlo;
        P.MCBase = C.Base;
        P.M0Modus = C.M0Modus;
        P.M0Zahl = C.M0Zahl;
        P.X = X.data();
        P.XMin = Lo.data();
        P.XMax = Hi.data();
        // Every point returns the same valid value, so no point improves and the first box runs to
        // its end. The first hide message fixes the count, and the next poll stops the run.
        P.Callback = [&](TOptMessage &M) {
            if (M.Code == omEvaluate) {
                ++Evaluations;
                M.Area.FxResult.Value = 1.0;
                M.Area.FxResult.Valid = 1;
            } else if (M.Code == omSearchBox && M.Area.SearchBox.Show == 0 && InFirstBox < 0) {
                // Subtracting one leaves out the evaluation of the start point, which comes before
                // any box.
                InFirstBox = Evaluations - 1; // without the start point
            } else if (M.Code == omPollStop) {
                M.Area.Stop = InFirstBox >= 0;
            }
        };
        EXPECT_EQ(RunStrategy(P), orStopped);
        EXPECT_EQ(InFirstBox, C.Expected) << "base " << C.Base << " N " << C.N << " mode " << int(C.M0Modus);
    }
}

TEST_F(MonteCarlo, BoxWithoutImprovementShrinksByTheControlFactor)
{
    for (double Q : {2.0, 4.0}) {
        // With base 5 and two variables, each box takes 25 points, so stopping at poll 100 ends
        // the run with four boxes shown.
        TStrategyProbe Probe({0, -10}, {10, 10}, [](auto &) { return 1.0; });
        TOptParams P = Probe.Params(stMonteCarlo, {5, 0});
        P.Params.MCBoxControl = Q;
        Probe.StopAtPoll = 4 * 25;
        EXPECT_EQ(Probe.Run(P), orStopped);
        const auto Boxes = ShownBoxes(Probe);
        ASSERT_EQ(Boxes.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(Boxes[k].Centre, (std::vector<double>{5, 0}));
            // The starting half-widths are half the ranges, 5 and 10. With Q = 2, the fourth box
            // (k = 3) has 0.625 and 1.25.
            EXPECT_DOUBLE_EQ(Boxes[k].Half[0], 5.0 / std::pow(Q, k));
            EXPECT_DOUBLE_EQ(Boxes[k].Half[1], 10.0 / std::pow(Q, k));
        }
        EXPECT_EQ(Probe.NewBests, 0);
    }
}

TEST_F(MonteCarlo, BoxFollowsTheBestPointAndGrowsWithALongStep)
{
    TStrategyProbe Probe({-5, -5, -5}, {5, 5, 5}, [](auto &X) { return Sphere(X, 2.0); });
    TOptParams P = Probe.Params(stMonteCarlo, {-4, 4, 0});
    P.Params.MCBoxControl = 2.0;
    EXPECT_EQ(Probe.Run(P), orFinished);
    // Between two boxes: the new centre is the best point reported after the box, and the new
    // half-width is max(d / Q, Q * |p - c|), or d / Q without an improvement.
    const auto &L = Probe.Log;
    std::vector<double> C, D;
    std::optional<std::vector<double>> Reported;
    int Grown = 0, Boxes = 0;
    // Reported holds the last new best seen between two shown boxes. It is reset after each box,
    // so an improvement counts only for the box that follows it.
    for (const TLogEntry &E : L) {
        if (E.Code == omNewBest)
            Reported = E.A;
        if (E.Code != omSearchBox || E.Flags != 1)
            continue;
        std::vector<double> NC(3), ND(3);
        for (int i = 0; i < 3; ++i) {
            NC[i] = (E.A[i] + E.B[i]) / 2;
            ND[i] = (E.B[i] - E.A[i]) / 2;
        }
        if (!C.empty()) {
            for (int i = 0; i < 3; ++i) {
                // Q is 2 here. A new best 0.5 from the centre, with a half-width of 0.4, gives
                // max(0.2, 1.0) = 1.0, which is a grown box.
                const double Expected = Reported ? std::max(D[i] / 2, 2 * std::fabs((*Reported)[i] - C[i])) : D[i] / 2;
                EXPECT_NEAR(ND[i], Expected, 1e-12);
                if (Expected > D[i] / 2)
                    ++Grown;
                if (Reported)
                    EXPECT_NEAR(NC[i], (*Reported)[i], 1e-12);
                else
                    EXPECT_NEAR(NC[i], C[i], 1e-12);
            }
        }
        C = NC;
        D = ND;
        Reported.reset();
        ++Boxes;
    }
    EXPECT_GT(Boxes, 5);
    EXPECT_GT(Grown, 0);
    // Every box ends with half-widths at least the stop size, the last one below it.
    EXPECT_LT(std::max({D[0], D[1], D[2]}) / 2, 10 * 0.001 * 2);
}

TEST_F(MonteCarlo, JumboQuaderReachesBothBounds)
{
    struct Case {
        std::vector<double> X0, ExpectedHalf;
    };
    // JumboQuader makes each half-width the larger distance from the start to either bound. For
    // start {2, 8} in [0, 10] x [-10, 10], that is max(2, 8) = 8 and max(18, 2) = 18.
    for (const Case &C : {Case{{5, 0}, {5, 10}}, Case{{2, 8}, {8, 18}}}) {
        TStrategyProbe Probe({0, -10}, {10, 10}, [](auto &) { return 1.0; });
        TOptParams P = Probe.Params(stMonteCarlo, C.X0);
        P.JumboQuader = 1;
        Probe.StopAtPoll = 1;
        Probe.Run(P);
        const auto Boxes = ShownBoxes(Probe);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Centre, C.X0);
        EXPECT_EQ(Boxes[0].Half, C.ExpectedHalf);
    }
}

TEST_F(MonteCarlo, CandidatesStayInTheBoxAndStrictlyInsideTheBounds)
{
    // The start lies outside the bounds; the box is centred on it all the same.
    TStrategyProbe Probe({0, 0}, {10, 10}, [](auto &) { return 1.0; });
    // The half-widths are 5, so the box around x1 = 12 spans 7 ... 17 and overlaps the bounds only
    // in 7 ... 10. Mode 1 with 1000 points keeps all 500 polls inside this first box.
    TOptParams P = Probe.Params(stMonteCarlo, {12, 5});
    Probe.StopAtPoll = 500;
    P.M0Modus = 1;
    P.M0Zahl = 1000;
    EXPECT_EQ(Probe.Run(P), orStopped);
    const auto Evals = Probe.Of(omEvaluate);
    EXPECT_EQ(Evals[0].A, (std::vector<double>{12, 5}));
    EXPECT_EQ(ShownBoxes(Probe)[0].Centre, (std::vector<double>{12, 5}));
    // The start plus one point per poll.
    ASSERT_EQ(Evals.size(), 501u);
    double Lowest = 10;
    for (size_t k = 1; k < Evals.size(); ++k) {
        const auto &X = Evals[k].A;
        // The first coordinate must lie strictly between 7 and 10, while the second may reach its
        // upper bound.
        EXPECT_GT(X[0], 7.0);
        EXPECT_LT(X[0], 10.0);
        EXPECT_GT(X[1], 0.0);
        EXPECT_LE(X[1], 10.0);
        Lowest = std::min(Lowest, X[0]);
    }
    EXPECT_LT(Lowest, 7.1); // the whole overlap (7, 10) is used
}

TEST_F(MonteCarlo, BoxOutsideTheBoundsDrawsFromTheWholeBox)
{
    TStrategyProbe Probe({0, 0}, {1, 1}, [](auto &) { return 1.0; });
    Probe.Penalise = false; // no improvement: the first box stays
    Probe.StopAtPoll = 25;
    // The box around x1 = 10 with half-width 0.5 spans 9.5 ... 10.5 and misses the bounds 0 ... 1
    // entirely, so points come from the whole box.
    EXPECT_EQ(Probe.Run(stMonteCarlo, {10, 0.5}), orStopped);
    EXPECT_EQ(ShownBoxes(Probe).size(), 1u);
    const auto Evals = Probe.Of(omEvaluate);
    for (size_t k = 1; k < Evals.size(); ++k) {
        EXPECT_GT(Evals[k].A[0], 9.5);
        EXPECT_LE(Evals[k].A[0], 10.5);
    }
}

TEST_F(MonteCarlo, HardlyOverlappingBoxStillDrawsAndStops)
{
    // The box reaches into the bounds by a sliver far below the generator's resolution: a draw that
    // waits for a random hit would never end.
    struct Case {
        double X0, Lo, Hi; // the sliver of the first coordinate
    };
    const double Sliver = 1e-13;
    // The first case's box spans 1 - 1e-13 ... 2 - 1e-13 and meets the bounds only on 1 - 1e-13
    // ... 1. The second spans -1 + 1e-13 ... 1e-13 and meets them only on 0 ... 1e-13.
    for (const Case &C : {Case{1.5 - Sliver, 1.0 - Sliver, 1.0}, Case{-0.5 + Sliver, 0.0, Sliver}}) {
        TStrategyProbe Probe({0, 0}, {1, 1}, [](auto &) { return 1.0; });
        Probe.Penalise = false; // no improvement: the first box stays
        Probe.StopAtPoll = 25;
        EXPECT_EQ(Probe.Run(stMonteCarlo, {C.X0, 0.5}), orStopped);
        EXPECT_EQ(ShownBoxes(Probe).size(), 1u);
        const auto Evals = Probe.Of(omEvaluate);
        // 26 evaluations, the start and 25 points, show that each draw ends.
        ASSERT_EQ(Evals.size(), 26u);
        for (size_t k = 1; k < Evals.size(); ++k) {
            const double X = Evals[k].A[0];
            EXPECT_GT(X, 0.0);
            EXPECT_LT(X, 1.0);
            // The tolerance of 1e-15 allows for rounding at the sliver's edges.
            EXPECT_GE(X, C.Lo - 1e-15);
            EXPECT_LE(X, C.Hi + 1e-15);
        }
    }
}

TEST_F(MonteCarlo, RunsRepeatFromTheSameGeneratorStateOnly)
{
    // Each call builds a new probe, so only the generator state differs between runs.
    auto Run = [] {
        TStrategyProbe Probe({-5, -5}, {5, 5}, [](auto &X) { return Rosenbrock(X); });
        Probe.Run(stMonteCarlo, {-1.2, 1});
        return Probe.Log;
    };
    SetProgramRandomSeed(0);
    const auto First = Run();
    const auto Second = Run(); // the generator goes on: other points
    SetProgramRandomSeed(0);   // as at a new program start
    const auto Again = Run();
    EXPECT_EQ(First, Again);
    // Without reseeding, the second run goes on from where the generator stopped and must draw
    // other points.
    EXPECT_NE(First, Second);
    EXPECT_GT(First.size(), 100u);
}

TEST_F(MonteCarlo, QuickLeavesTheBoxAtAFarImprovement)
{
    for (int16_t S : {stMonteCarlo, stMonteCarloQuick}) {
        TStrategyProbe Probe({-5, -5}, {5, 5}, [](auto &X) { return Sphere(X, 3.0); });
        EXPECT_EQ(Probe.Run(S, {-4, -4}), orFinished);
        const auto &L = Probe.Log;
        std::vector<double> D;
        int FarSteps = 0;
        for (size_t k = 0; k < L.size(); ++k) {
            if (L[k].Code == omSearchBox && L[k].Flags == 1) {
                D.clear();
                for (size_t i = 0; i < 2; ++i)
                    D.push_back((L[k].B[i] - L[k].A[i]) / 2);
            }
            // Flags 1 shows a step, where A is the improving point and B the box centre. The step
            // counts as far when it exceeds 0.8 of the current half-width D in either coordinate.
            if (L[k].Code != omVectorPair || L[k].Flags != 1)
                continue;
            const auto &P = L[k].A, &C = L[k].B;
            const bool Far = std::fabs(P[0] - C[0]) > 0.8 * D[0] || std::fabs(P[1] - C[1]) > 0.8 * D[1];
            if (!Far)
                continue;
            ++FarSteps;
            ASSERT_LT(k + 1, L.size());
            // Plain Monte Carlo stays in the box after a far improvement, so the next message is
            // the poll.
            if (S == stMonteCarlo) {
                EXPECT_EQ(L[k + 1].Code, omPollStop);
            } else {
                // The quick variant hides the step and the box, reports the point as the new best,
                // and shows the next box around it.
                ASSERT_LT(k + 4, L.size());
                EXPECT_EQ(L[k + 1].Code, omVectorPair);
                EXPECT_EQ(L[k + 1].Flags, 0);
                EXPECT_EQ(L[k + 2].Code, omSearchBox);
                EXPECT_EQ(L[k + 2].Flags, 0);
                EXPECT_EQ(L[k + 3].Code, omNewBest);
                EXPECT_EQ(L[k + 3].A, P);
                EXPECT_EQ(L[k + 4].Code, omSearchBox); // the next box, around the new point
            }
        }
        EXPECT_GT(FarSteps, 0) << S;
    }
}

TEST_F(MonteCarlo, StepsAreShownAndHiddenInPairs)
{
    TStrategyProbe Probe({-5, -5}, {5, 5}, [](auto &X) { return Sphere(X, 1.0); });
    EXPECT_EQ(Probe.Run(stMonteCarlo, {-4, 4}), orFinished);
    int Box = 0, Step = 0;
    for (const TLogEntry &E : Probe.Log) {
        if (E.Code == omSearchBox) {
            // Box and Step count open shows. Each must stay 0 or 1, so shows and hides alternate
            // and never open twice.
            Box += E.Flags == 1 ? 1 : -1;
            ASSERT_TRUE(Box == 0 || Box == 1);
            if (E.Flags == 0) {
                // A box is hidden only after its step is.
                EXPECT_EQ(Step, 0);
            }
        }
        if (E.Code == omVectorPair) {
            Step += E.Flags == 1 ? 1 : -1;
            ASSERT_TRUE(Step == 0 || Step == 1);
            EXPECT_EQ(Box, 1);
        }
        if (E.Code == omEvaluate && Box == 0) {
            EXPECT_EQ(&E, &Probe.Log.front()); // only the start is evaluated outside a box
        }
    }
    EXPECT_EQ(Box, 0);
}

TEST_F(MonteCarlo, StopEndsTheBoxWithItsHideAndReportMessages)
{
    auto Run = [](int StopAtPoll) {
        // The same seed in every call makes the full run and the stopped runs draw the same
        // points. A poll number found in one run therefore marks the same place in the others.
        SetProgramRandomSeed(777);
        TStrategyProbe Probe({-5, -5}, {5, 5}, [](auto &X) { return Sphere(X, 1.0); });
        Probe.StopAtPoll = StopAtPoll;
        const uint16_t Result = Probe.Run(stMonteCarlo, {-4, 4});
        return std::make_pair(Result, Probe);
    };
    // Find, in a full run, a poll inside a box with an improvement and one inside a box without.
    const auto [FullResult, Full] = Run(-1);
    EXPECT_EQ(FullResult, orFinished);
    int Poll = 0, WithStep = 0, WithoutStep = 0;
    bool Improved = false;
    for (const TLogEntry &E : Full.Log) {
        if (E.Code == omSearchBox && E.Flags == 1)
            Improved = false;
        // Any step message, shown or hidden, marks the current box as improved until the next box
        // is shown.
        if (E.Code == omVectorPair)
            Improved = true;
        if (E.Code == omPollStop) {
            ++Poll;
            (Improved ? WithStep : WithoutStep) = Poll;
        }
    }
    ASSERT_GT(WithStep, 0);
    ASSERT_GT(WithoutStep, 0);

    for (int StopAt : {WithStep, WithoutStep}) {
        const auto [Result, Probe] = Run(StopAt);
        EXPECT_EQ(Result, orStopped);
        EXPECT_EQ(Probe.Polls, StopAt);
        size_t LastPoll = 0;
        for (size_t k = 0; k < Probe.Log.size(); ++k)
            if (Probe.Log[k].Code == omPollStop)
                LastPoll = k;
        std::vector<uint16_t> After;
        for (size_t k = LastPoll + 1; k < Probe.Log.size(); ++k)
            After.push_back(Probe.Log[k].Code);
        // After the stopping poll only the closing messages follow. With a step open, they are its
        // hide, the box's hide and the new best; without one, just the box's hide.
        if (StopAt == WithStep)
            EXPECT_EQ(After, (std::vector<uint16_t>{omVectorPair, omSearchBox, omNewBest}));
        else
            EXPECT_EQ(After, (std::vector<uint16_t>{omSearchBox}));
    }
}

TEST_F(MonteCarlo, StartNotComputableAndPointsNotComputable)
{
    // Not computable for x1 < 0 (also at the start): such points are never taken.
    TStrategyProbe Probe({-5, -5}, {5, 5}, [](auto &X) -> std::optional<double> {
        // The start x1 = -1 is not computable either.
        if (X[0] < 0)
            return std::nullopt;
        return Sphere(X, 1.0);
    });
    EXPECT_EQ(Probe.Run(stMonteCarlo, {-1, 4}), orFinished);
    ASSERT_GT(Probe.NewBests, 0);
    // Every reported best lies where the objective is computable.
    for (const auto &B : Probe.Of(omNewBest))
        EXPECT_GE(B.A[0], 0.0);
    EXPECT_NEAR(Probe.Best[0], 1.0, 0.05);
}

TEST_F(MonteCarlo, VariableWithEqualBoundsRunsUntilStopped)
{
    TStrategyProbe Probe({-5, 2}, {5, 2}, [](auto &X) { return Sphere(X, 1.0); });
    // Variable 2 has equal bounds of 2, so every point keeps it at 2, and the run ends only by the
    // stop at poll 20000.
    Probe.StopAtPoll = 20000;
    EXPECT_EQ(Probe.Run(stMonteCarlo, {-4, 2}), orStopped);
    for (const auto &E : Probe.Of(omEvaluate))
        EXPECT_EQ(E.A[1], 2.0);
}
