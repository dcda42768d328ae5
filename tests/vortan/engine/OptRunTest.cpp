// The run's callback adaptor: the strategy's sign, counting and best values in the project's sign.
#include "vortan/engine/OptRun.h"
#include "vortan/engine/VortanProject.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace {

void Make(TVortanProject &P, const std::string &F, double Lo, double Hi)
{
    TVortanData &D = P.Data();
    D.N = 2;
    D.Formulas.F = F;
    for (auto &h : D.Formulas.H) h = "0";
    for (auto &g : D.Formulas.G) g = "0";
    for (size_t i = 0; i < 2; ++i) {
        D.XMin[i] = Lo;
        D.XMax[i] = Hi;
    }
    D.FormulasValid = true;
    P.CompileFormulas();
}

TFxResult Evaluate(TRunCallbackAdaptor &A, const double *X)
{
    TOptMessage M;
    M.Code = omEvaluate;
    M.P1 = X;
    M.P2 = &M.Area.FxResult;
    A(M);
    return M.Area.FxResult;
}

} // namespace

TEST(RunCallbackAdaptor, FeasiblePointInTheStrategysSign)
{
    for (const bool Minimize : {true, false}) {
        TVortanProject P;
        Make(P, "5", -1, 1);
        TRunCallbackAdaptor A(P);
        A.Minimize = Minimize;
        const double X[2] = {0.5, 0.5};
        const TFxResult R = Evaluate(A, X);
        EXPECT_TRUE(R.Valid);
        EXPECT_EQ(R.Value, Minimize ? 5 : -5);
        EXPECT_EQ(P.Data().FCalls, 1);
    }
}

// Bounds 0 ... 1e6, x1 just above: the relative violation d/1e6 gives a penalty near 1e6, small
// enough to tell -f + P from f + P.
TEST(RunCallbackAdaptor, PenalisedPointNeverRanksAboveFeasibleWhenMaximising)
{
    TVortanProject P;
    Make(P, "x1+5", 0, 1e6);
    TRunCallbackAdaptor A(P);
    A.Minimize = false;
    const double X[2] = {1e6 + 1e-9, 1};
    const double Pen = (X[0] - 1e6) / 1e6 * 1e21;
    const TFxResult R = Evaluate(A, X);
    EXPECT_TRUE(R.Valid);
    EXPECT_TRUE(R.Flags & fxBoundPenalty);
    EXPECT_NEAR(R.Value, Pen - (1e6 + 5), 1e-3);
    // Any feasible point is seen as -f <= -5 < the penalised value.
    const double Inside[2] = {1e6, 1};
    EXPECT_LT(Evaluate(A, Inside).Value, R.Value);
}

TEST(RunCallbackAdaptor, NewBestStoredInTheProjectsSign)
{
    TVortanProject P;
    Make(P, "x1", -1, 1);
    TRunCallbackAdaptor A(P);
    A.Minimize = false;
    const double X[2] = {0.25, -0.5};
    const double F = -5;
    TOptMessage M;
    M.Code = omNewBest;
    M.Area.NewBest = TOptNewBest{X, &F, 3};
    M.P1 = &M.Area.NewBest;
    A(M);
    EXPECT_EQ(P.Data().Best.Value, 5);
    EXPECT_TRUE(P.Data().Best.Valid);
    EXPECT_EQ(P.Data().XStar[1], -0.5);
    EXPECT_EQ(P.Data().BestValues, 1);
}

TEST(RunCallbackAdaptor, PollAsksTheReceiver)
{
    TVortanProject P;
    Make(P, "x1", -1, 1);
    TRunCallbackAdaptor A(P);
    TOptMessage M;
    M.Code = omPollStop;
    M.P2 = &M.Area.Stop;
    A(M);
    EXPECT_EQ(M.Area.Stop, 0);
    A.PollStop = [] { return true; };
    A(M);
    EXPECT_EQ(M.Area.Stop, 1);
}

namespace {

// Whether another thread can take the project's lock now.
bool FreeForOthers(TVortanProject &P)
{
    return std::async(std::launch::async, [&P] {
               if (!P.Lock().try_lock()) return false;
               P.Lock().unlock();
               return true;
           })
        .get();
}

TOptParams BananaRun(TVortanProject &P)
{
    Make(P, "100*(x2-x1^2)^2+(1-x1)^2", -2, 2);
    TOptParams O;
    O.N = 2;
    O.Strategy = stNelderMead;
    O.X = P.Data().X0.data();
    O.XMin = P.Data().XMin.data();
    O.XMax = P.Data().XMax.data();
    return O;
}

} // namespace

// A run holds the lock between its polls, opens it where the receiver asks, and leaves it free.
TEST(RunCallbackAdaptor, RunHoldsTheLockExceptWhereOpened)
{
    TVortanProject P;
    const TOptParams O = BananaRun(P);
    TRunCallbackAdaptor A(P);
    int Evaluations = 0, HeldWhileEvaluating = 0, FreeInPoll = 0, Polls = 0;
    A.EvalCounted = [&] {
        VortanDataCountFCall(P.Data());
        if (++Evaluations % 50 == 1 && !FreeForOthers(P)) ++HeldWhileEvaluating;
    };
    A.PollStop = [&] {
        if (++Polls % 20 != 1) return false;
        const auto Open = A.Unlocked();
        if (FreeForOthers(P)) ++FreeInPoll;
        return false;
    };
    EXPECT_EQ(A.Run(O), orFinished);
    EXPECT_GT(Evaluations, 100);
    EXPECT_EQ(HeldWhileEvaluating, (Evaluations + 49) / 50);
    EXPECT_EQ(FreeInPoll, (Polls + 19) / 20);
    EXPECT_TRUE(FreeForOthers(P));
}

// The same run through Run() and through a callback of its own: the same calls, the same best.
TEST(RunCallbackAdaptor, RunUnderTheLockGivesTheSameResult)
{
    TVortanProject Held, Each;
    TOptParams O = BananaRun(Held);
    TRunCallbackAdaptor A(Held);
    EXPECT_EQ(A.Run(O), orFinished);
    O = BananaRun(Each);
    TRunCallbackAdaptor B(Each);
    O.Callback = B.Callback();
    EXPECT_EQ(RunStrategy(O), orFinished);
    EXPECT_EQ(Held.Data().FCalls, Each.Data().FCalls);
    EXPECT_EQ(Held.Data().XStar, Each.Data().XStar);
    EXPECT_EQ(Held.Data().Best.Value, Each.Data().Best.Value);
    EXPECT_NEAR(Held.Data().XStar[0], 1, 1e-3);
}

TEST(RunCallbackAdaptor, RunLeavesTheLockFreeAfterAnException)
{
    TVortanProject P;
    const TOptParams O = BananaRun(P);
    TRunCallbackAdaptor A(P);
    A.EvalCounted = [] { throw std::runtime_error("Speicher erschöpft"); };
    EXPECT_THROW(A.Run(O), std::runtime_error);
    EXPECT_TRUE(FreeForOthers(P));
    // Outside a run there is nothing to open.
    const auto Open = A.Unlocked();
    EXPECT_TRUE(FreeForOthers(P));
}
