// The run's callback adaptor: the strategy's sign, counting and best values in the project's sign.
#include "vortan/engine/OptRun.h"
#include "vortan/engine/VortanProject.h"

#include <gtest/gtest.h>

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
