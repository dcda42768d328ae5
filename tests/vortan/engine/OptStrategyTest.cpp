/*
 * Exercises RunStrategy and the TOptSender through which strategies talk to their caller. A
 * TOptParams record carries N, the strategy number, the start vector X, the bounds XMin and XMax,
 * and a Callback. RunStrategy checks the record and then drives the chosen strategy. The strategy
 * reaches the caller only through TOptMessage records, whose Code decides what P1, P2 and Area
 * hold. TStrategyProbe builds such records around an objective, counts polls and evaluations, and
 * keeps a Log of the messages it receives.
 */
#include "support/AllocationCounter.h"
#include "vortan/engine/OptSend.h"
#include "vortan/engine/OptStrategy.h"
#include "vortan/engine/StrategyProbe.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds a probe over the box [-1, 1] in each of N coordinates, with Sphere(X, 0.25) as the
// objective. Callers pass at least 1, so the vectors are never empty.
TStrategyProbe MakeSphereProbe(size_t N)
{
    return TStrategyProbe(std::vector<double>(N, -1.0), std::vector<double>(N, 1.0),
                          [](const std::vector<double> &X) { return Sphere(X, 0.25); });
}

} // namespace

TEST(RunStrategy, RefusesBadRecordsWithoutAnyMessage)
{
    // One refused record: the N written into it, the strategy number, and the code RunStrategy
    // must return.
    struct Case {
        size_t N;
        int16_t Strategy;
        uint16_t Expected;
    };
    // N of 1, 251 and 0 must give orBadN. Strategy numbers 0, 6 and -1, which lie around the
    // numbers 1 to 5 used elsewhere, must give orUnknownStrategy.
    for (const Case &C : {Case{1, stNelderMead, orBadN}, Case{251, stNelderMead, orBadN},
                          Case{0, stHookeJeeves, orBadN}, Case{2, 0, orUnknownStrategy},
                          Case{2, 6, orUnknownStrategy}, Case{2, -1, orUnknownStrategy}}) {
        // The probe and the start vector keep at least one element, so the record's pointers are
        // usable even for N = 0. N is overwritten after Params, so the record's N and the vector
        // length differ here.
        TStrategyProbe Probe = MakeSphereProbe(std::max<size_t>(C.N, 1));
        std::vector<double> X0(std::max<size_t>(C.N, 1), 0.0);
        TOptParams P = Probe.Params(C.Strategy, X0);
        P.N = static_cast<uint16_t>(C.N);
        EXPECT_EQ(RunStrategy(P), C.Expected) << "N " << C.N << " strategy " << C.Strategy;
        // An empty log shows that the refusal came before any message reached the callback.
        EXPECT_TRUE(Probe.Log.empty());
    }
}

TEST(RunStrategy, MissingCallbackOrVectorGives254BeforeCheckingN)
{
    TStrategyProbe Probe = MakeSphereProbe(2);
    std::vector<double> X0(2, 0.0);
    // Each pass removes exactly one of the four required pointers from an otherwise complete
    // record.
    for (int Missing = 0; Missing < 4; ++Missing) {
        TOptParams P = Probe.Params(stNelderMead, X0);
        P.N = 1; // also bad, but the missing part is reported first
        if (Missing == 0)
            P.Callback = nullptr;
        if (Missing == 1)
            P.X = nullptr;
        if (Missing == 2)
            P.XMin = nullptr;
        if (Missing == 3)
            P.XMax = nullptr;
        EXPECT_EQ(RunStrategy(P), orMissing) << Missing;
    }
    EXPECT_TRUE(Probe.Log.empty());
}

TEST(RunStrategy, DispatchesEveryStrategyUpTo250Variables)
{
    // Each strategy number from stNelderMead to stMonteCarloQuick runs with the largest count,
    // OptMaxN.
    for (int16_t S = stNelderMead; S <= stMonteCarloQuick; ++S) {
        TStrategyProbe Probe = MakeSphereProbe(OptMaxN);
        // The probe answers stop on its third poll. A run that reaches its loop therefore ends
        // with orStopped after exactly three polls and at least one evaluation, whichever strategy
        // was dispatched.
        Probe.StopAtPoll = 3;
        EXPECT_EQ(Probe.Run(S, std::vector<double>(OptMaxN, 0.0)), orStopped) << S;
        EXPECT_EQ(Probe.Polls, 3);
        EXPECT_GT(Probe.Evaluations, 0);
    }
}

TEST(StrategyName, GermanNamesAndUnknownNumbersLeaveTheText)
{
    const char *Names[] = {"Nelder-Mead", "Monte Carlo", "Gauß-Seidel", "Hooke-Jeeves", "Monte Carlo-Quick"};
    // Numbers 1 to 5 must overwrite the text. Numbers 0 and 6 must leave it as it was, checked
    // after both calls.
    for (int i = 1; i <= 5; ++i) {
        std::string Name = "x";
        StrategyName(i, Name);
        EXPECT_EQ(Name, Names[i - 1]);
    }
    std::string Name = "unverändert";
    StrategyName(0, Name);
    StrategyName(6, Name);
    EXPECT_EQ(Name, "unverändert");
}

TEST(OptSender, EvaluateMapsValuesAsTheStrategiesSeeThem)
{
    struct Case {
        uint8_t Valid;
        double Value;
        bool ExpectValid;
        double ExpectF;
    };
    const double Inf = std::numeric_limits<double>::infinity();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    // An answer marked invalid gives false and FxNotComputable. A valid answer gives true; Inf,
    // NaN and 1.75e308 are replaced by FxNotComputable, while 1.7e308 and -1e300 pass unchanged.
    const Case Cases[] = {
        {1, 3.5, true, 3.5},
        {1, -1e300, true, -1e300},
        {1, Inf, true, FxNotComputable},
        {1, NaN, true, FxNotComputable},
        {1, 1.7e308, true, 1.7e308},
        {1, 1.75e308, true, FxNotComputable},
        {0, 3.5, false, FxNotComputable},
    };
    for (const Case &C : Cases) {
        bool SawFreshArea = false;
        const double X[2] = {1.0, 2.0};
        // Checks that P1 is the evaluated point and that P2 points into the message's own
        // Area.FxResult. It records whether that area was zeroed before writing the answer into
        // it.
        TOptCallback Callback = [&](TOptMessage &M) {
            ASSERT_EQ(M.Code, omEvaluate);
            ASSERT_EQ(M.P1, static_cast<const void *>(X));
            ASSERT_EQ(M.P2, static_cast<void *>(&M.Area.FxResult));
            TFxResult &R = *static_cast<TFxResult *>(M.P2);
            SawFreshArea = R.Value == 0.0 && R.Valid == 0;
            R.Value = C.Value;
            R.Valid = C.Valid;
        };
        TOptSender Sender(Callback, 2);
        double F = 0.0;
        // An earlier answer must not leak into the next one.
        EXPECT_EQ(Sender.Evaluate(X, F), C.ExpectValid);
        // This second call runs after the first answer was written. SawFreshArea holds what the
        // last call saw, so it proves each message starts again with Value 0 and Valid 0.
        EXPECT_EQ(Sender.Evaluate(X, F), C.ExpectValid);
        EXPECT_TRUE(SawFreshArea);
        EXPECT_EQ(F, C.ExpectF) << C.Value;
    }
}

TEST(OptSender, OtherMessagesCarryTheirData)
{
    std::vector<TOptMessage> Seen;
    std::vector<std::vector<double>> Boxes;
    // Copies every message, unpacks each search box into its Lower and Upper pairs and Show flag,
    // and answers polls through P2. It asks to stop only once more than four messages have
    // arrived.
    TOptCallback Callback = [&](TOptMessage &M) {
        Seen.push_back(M);
        if (M.Code == omSearchBox) {
            const TOptSearchBox &B = *static_cast<const TOptSearchBox *>(M.P1);
            Boxes.push_back({B.Lower[0], B.Lower[1], B.Upper[0], B.Upper[1], double(B.Show)});
        }
        if (M.Code == omPollStop)
            *static_cast<uint8_t *>(M.P2) = Seen.size() > 4 ? 1 : 0;
    };
    TOptSender Sender(Callback, 2);
    const double C[2] = {1.0, -2.0};
    const double D[2] = {0.5, 0.25};
    Sender.ReportNewBest(C, 3, 7.25);
    // Only omNewBest and this poll have been seen, two messages, so the answer is no stop.
    EXPECT_FALSE(Sender.PollStop());
    // ShowBox takes the half-widths D first and the centre C second, giving the box C ± D. Here x
    // runs from 1 - 0.5 to 1 + 0.5 and y from -2 - 0.25 to -2 + 0.25, with Show set.
    Sender.ShowBox(D, C);
    Sender.HideStep(C, D);
    Sender.Event(19);
    // This is the sixth message; more than four have been seen, so the poll asks to stop.
    EXPECT_TRUE(Sender.PollStop());
    // Seen holds, in order: new best, poll, search box, vector pair, event, poll.
    ASSERT_EQ(Seen.size(), 6u);
    EXPECT_EQ(Seen[0].Code, omNewBest);
    EXPECT_EQ(Seen[0].Area.NewBest.X, C);
    EXPECT_EQ(Seen[0].Area.NewBest.Flags, 3);
    EXPECT_EQ(Seen[2].Code, omSearchBox);
    EXPECT_EQ(Boxes[0], (std::vector<double>{0.5, -2.25, 1.5, -1.75, 1.0}));
    EXPECT_EQ(Seen[3].Code, omVectorPair);
    EXPECT_EQ(Seen[3].Area.VectorPair.First, C);
    EXPECT_EQ(Seen[3].Area.VectorPair.Second, D);
    EXPECT_EQ(Seen[3].Area.VectorPair.Show, 0);
    EXPECT_EQ(Seen[4].Code, omEvent);
    EXPECT_EQ(Seen[4].Area.Event, 19);
}

TEST(Strategies, StepLoopsAllocateNothing)
{
    // A receiver that allocates nothing itself: the allocations of a run are those made at its
    // start, however many steps it takes.
    for (int16_t S = stNelderMead; S <= stMonteCarloQuick; ++S) {
        // Runs one strategy on OptMaxN variables and returns how many allocations RunStrategy
        // made. Polls sets after how many polls the callback asks to stop.
        auto Allocations = [S](int Polls) {
            const uint16_t N = OptMaxN;
            std::vector<double> Lo(N, -1.0), Hi(N, 1.0), X(N, 0.5);
            int Seen = 0;
            TOptParams P;
            P.N = N;
            P.Strategy = S;
            P.X = X.data();
            P.XMin = Lo.data();
            P.XMax = Hi.data();
            P.Callback = [&Seen, Polls, N](TOptMessage &M) {
                if (M.Code == omEvaluate) {
                    const double *V = static_cast<const double *>(M.P1);
                    double F = 0.0;
                    // Squared distance to the point whose coordinates repeat 0, 0.25, 0.5, a
                    // minimum inside the [-1, 1] box.
                    for (int i = 0; i < N; ++i)
                        F += (V[i] - 0.25 * (i % 3)) * (V[i] - 0.25 * (i % 3));
                    M.Area.FxResult.Value = F;
                    M.Area.FxResult.Valid = 1;
                } else if (M.Code == omPollStop) {
                    // Stop is set on the poll whose count reaches Polls.
                    M.Area.Stop = ++Seen >= Polls;
                }
            };
            // Counting starts after the record and the callback are built, so only RunStrategy's
            // own allocations are measured.
            const uint64_t Before = AllocationCount();
            RunStrategy(P);
            const uint64_t Made = AllocationCount() - Before;
            EXPECT_GE(Seen, std::min(Polls, 20)); // a long run, ended by the stop or converged
            return Made;
        };
        const uint64_t Short = Allocations(2);
        // Equal counts for 2 and 300 polls mean the allocations do not grow with the steps taken.
        // At most three allocations may happen at the start of a run.
        EXPECT_EQ(Allocations(300), Short) << S;
        EXPECT_LE(Short, 3u) << S;
    }
}
