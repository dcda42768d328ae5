// The penalised objective against hand-computed values.
#include "vortan/engine/VortanProject.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Lower and upper bound of one variable, copied into XMin and XMax. With Lo equal to Hi the range
// is empty, and the last table case shows such a variable draws no bound penalty.
struct TBound {
    double Lo, Hi;
};

// A formula project with the given f, h and g texts and bounds, compiled.
void MakeProject(TVortanProject &P, const std::string &F, std::vector<TBound> Bounds, std::vector<std::string> H = {},
           std::vector<std::string> G = {})
{
    TVortanData &D = P.Data();
    D.N = int(Bounds.size());
    D.Formulas.F = F;
    // Every H and G slot is first set to "0", so any slot a case does not name evaluates as
    // defined zero. The given texts then overwrite the slots from index 0 upward.
    for (auto &h : D.Formulas.H) h = "0";
    for (auto &g : D.Formulas.G) g = "0";
    for (size_t k = 0; k < H.size(); ++k) D.Formulas.H[k] = H[k];
    for (size_t k = 0; k < G.size(); ++k) D.Formulas.G[k] = G[k];
    // Only the first Bounds.size() entries are written, matching N set above.
    for (size_t i = 0; i < Bounds.size(); ++i) {
        D.XMin[i] = Bounds[i].Lo;
        D.XMax[i] = Bounds[i].Hi;
    }
    // The flag is set before CompileFormulas runs. NotCompiledIsNotComputable shows that a project
    // never compiled evaluates as not computable.
    D.FormulasValid = true;
    P.CompileFormulas();
}

// In the part columns of the table, NaN stands for a part expected to be undefined. ExpectPart
// detects it with isnan, since NaN never compares equal.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One row of the table. PartF is f at X itself, PartS2 is the restriction penalty, and PartS1
// absorbs the bound penalty plus the gap between f at the clamped point and f at X, so that f + s1
// + s2 = Value. For example, in "bound violated" x1 = 1.5 on [0, 1] gives 0.5 / 1 × 1e21 = 5e20,
// f(1, 0.25) = 1.25 and f(1.5, 0.25) = 2.5, so s1 = 5e20 + 1.25 − 2.5.
struct TCase {
    const char *Name;
    std::string F;
    std::vector<TBound> Bounds;
    std::vector<std::string> H, G;
    std::vector<double> X;
    TFxFlags Flags;
    double Value;      // F
    double PartF;     // f, NaN = undefined
    double PartS1;    // NaN = undefined
    double PartS2;
};

// f = x1^2 + x2 throughout unless stated; weight 1e21.
const TCase Cases[] = {
    {"inside", "x1^2+x2", {{-1, 1}, {-1, 1}}, {}, {}, {0.5, 0.25}, 0x03, 0.5, 0.5, 0, 0},
    // x1 0.5 above its range of width 1: F = f(1, 0.25) + 0.5e21, f at X = 2.5.
    {"bound violated", "x1^2+x2", {{0, 1}, {-1, 1}}, {}, {}, {1.5, 0.25}, 0x15, 1.25 + 5e20, 2.5,
     5e20 + 1.25 - 2.5, 0},
    // Below the range of width 4: (−1 − (−3)) / 4 = 0.5 → 5e20; f(−1, 0) = 1, f at X = 9.
    {"bound violated below", "x1^2+x2", {{-1, 3}, {-1, 1}}, {}, {}, {-3, 0}, 0x15, 1 + 5e20, 9, 5e20 + 1 - 9, 0},
    // g1 = x1 − 1 = 0.5 > 1e-6.
    {"restriction violated", "x1^2+x2", {{-2, 2}, {-1, 1}}, {}, {"x1-1"}, {1.5, 0}, 0x19, 2.25 + 5e20, 2.25, 0,
     5e20},
    {"restriction on the tolerance", "x1^2+x2", {{-2, 2}, {-1, 1}}, {}, {"x1-1"}, {1.0000005, 0}, 0x03,
     1.0000005 * 1.0000005, 1.0000005 * 1.0000005, 0, 0},
    // One bound and two restrictions: three violations, odd. F = f(1, 0.75) + 5e20 + (0.5 + 0.25)e21.
    {"bound and two restrictions", "x1^2+x2", {{0, 1}, {-1, 1}}, {}, {"x1-1", "x2-0.5"}, {1.5, 0.75}, 0x1D,
     1.75 + 5e20 + 7.5e20, 3.0, 5e20 + 1.75 - 3.0, 7.5e20},
    // One of each: even.
    {"bound and one restriction", "x1^2+x2", {{0, 1}, {-1, 1}}, {}, {"x1-1", "x2-1"}, {1.5, 0.75}, 0x0D,
     1.75 + 5e20 + 5e20, 3.0, 5e20 + 1.75 - 3.0, 5e20},
    // h and g feed f; h2 and g2 texts "0" stay defined 0.
    {"auxiliary functions", "h1*2+h3+g1", {{-2, 2}, {-2, 2}}, {"x1+x2", "0", "x2^2"}, {"h1-10"}, {1, 0.5}, 0x03,
     3 + 0.25 - 8.5, 3 + 0.25 - 8.5, 0, 0},
    {"not a number", "sqrt(x1)", {{-2, 2}, {-1, 1}}, {}, {}, {-1, 0}, 0x00, 0, NaN, NaN, NaN},
    {"infinity", "1/x1", {{-2, 2}, {-1, 1}}, {}, {}, {0, 0}, 0x00, 0, NaN, NaN, NaN},
    {"auxiliary not computable", "x1+h1", {{-2, 2}, {-1, 1}}, {"ln(x1)"}, {}, {-1, 0}, 0x00, 0, NaN, NaN, NaN},
    // 1e290 over a range of 1 times 1e21 overflows the penalty.
    {"penalty overflows", "x1", {{0, 1}, {-1, 1}}, {}, {}, {1e290, 0}, 0x00, 0, 1e290, NaN, 0},
    // f itself beyond the range.
    {"value out of range", "x1*1E200*1E200", {{-2, 2}, {-1, 1}}, {}, {}, {1, 0}, 0x00, 0, NaN, NaN, NaN},
    // A restriction sum that overflows.
    {"restriction penalty overflows", "x1", {{-2, 2}, {-1, 1}}, {}, {"1E300"}, {1, 0}, 0x00, 0, 1, 0, NaN},
    // Empty range: no bound penalty for x2 outside it.
    {"empty range ignored", "x1+x2", {{-2, 2}, {1, 1}}, {}, {}, {1, 5}, 0x03, 6, 6, 0, 0},
};

// An undefined part has no value to compare. ASSERT_TRUE returns only from this helper, so the
// calling test still checks the remaining parts.
void ExpectPart(const TFoValue &V, double Expected, const char *What)
{
    if (std::isnan(Expected)) {
        EXPECT_FALSE(V.Defined) << What;
        return;
    }
    ASSERT_TRUE(V.Defined) << What;
    EXPECT_DOUBLE_EQ(V.Value, Expected) << What;
}

} // namespace

// Each case gets its own project, so no case sees state left by another.
TEST(VortanProject, CalcFXTable)
{
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        TVortanProject P;
        MakeProject(P, C.F, C.Bounds, C.H, C.G);
        TFxResult R;
        P.EvaluateFX(C.X.data(), R);
        EXPECT_EQ(int(R.Flags), int(C.Flags));
        // A result is expected valid exactly when one of the two lowest flag bits is set.
        EXPECT_EQ(R.Valid != 0, (C.Flags & 3) != 0);
        // Value is compared even for invalid results, where the table expects 0.
        EXPECT_DOUBLE_EQ(R.Value, C.Value);
        const TFoValue *Parts = P.FParts();
        ExpectPart(Parts[FPartF], C.PartF, "f");
        ExpectPart(Parts[FPartS1], C.PartS1, "s1");
        ExpectPart(Parts[FPartS2], C.PartS2, "s2");
        // The sum check holds only for valid results. When the result is invalid, fs is undefined
        // even where f alone is defined, as in "penalty overflows".
        if (R.Valid) {
            ExpectPart(Parts[FPartFS], C.Value, "fs");
            EXPECT_DOUBLE_EQ(Parts[FPartF].Value + Parts[FPartS1].Value + Parts[FPartS2].Value, Parts[FPartFS].Value);
        } else {
            EXPECT_FALSE(Parts[FPartFS].Defined);
        }
    }
}

// Inside the bounds F(X) takes a shorter way; whatever an earlier point left behind (clamping, a
// restriction, a failure) must not show in the next one: each result equals a fresh project's.
TEST(VortanProject, SequenceOfPointsMatchesFreshEvaluations)
{
    // The points include a bound and restriction violation (1.5, 0.75), an undefined sqrt (0.5,
    // −0.5) and a point below the bound (−2, 0.25). Each is followed by points inside the bounds,
    // and (0.5, 0.25) is repeated at the end.
    const std::vector<TBound> Bounds{{0, 1}, {-1, 1}};
    const std::vector<std::string> H{"x1+x2"}, G{"x2-0.5"};
    const char *F = "x1^2+h1+sqrt(x2)";
    const std::vector<std::vector<double>> Points{{0.5, 0.25}, {1.5, 0.75}, {0.5, 0.25}, {0.5, 0.75},
                                                  {0.5, -0.5}, {0.25, 0.36}, {-2, 0.25}, {0.5, 0.25}};
    TVortanProject P;
    MakeProject(P, F, Bounds, H, G);
    for (const auto &X : Points) {
        SCOPED_TRACE(testing::Message() << X[0] << ", " << X[1]);
        TVortanProject Fresh;
        MakeProject(Fresh, F, Bounds, H, G);
        TFxResult R, E;
        TProjectValues V, W;
        // This overload writes the parts and the h and g values into the caller's TProjectValues
        // instead of the project's own.
        P.EvaluateFX(X.data(), R, V);
        Fresh.EvaluateFX(X.data(), E, W);
        EXPECT_EQ(int(R.Flags), int(E.Flags));
        // Exact equality is used, since the same computation on a clean state must give the
        // identical value.
        EXPECT_EQ(R.Value, E.Value);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(V.FParts[i].Defined, W.FParts[i].Defined) << i;
            EXPECT_EQ(V.FParts[i].Value, W.FParts[i].Value) << i;
        }
        EXPECT_EQ(V.H[0].Defined, W.H[0].Defined);
        EXPECT_EQ(V.H[0].Value, W.H[0].Value);
        EXPECT_EQ(V.G[0].Defined, W.G[0].Defined);
        EXPECT_EQ(V.G[0].Value, W.G[0].Value);
        // Only the defined state of the second g slot is compared.
        EXPECT_EQ(V.G[1].Defined, W.G[1].Defined);
    }
}

TEST(VortanProject, UnusedFunctionsAreDefinedZeroAndNeverCompiled)
{
    TVortanProject P;
    // h2 "0" and h3 empty, g2 "0": not in use, defined 0 even after a failing h1 cleared the g values.
    MakeProject(P, "x1+h2+h3+g2", {{-5, 5}, {-5, 5}}, {"sqrt(x1)", "0", ""}, {"x2-5", "0"});
    // HInUse and GInUse count from 1, while HValues and GValues index from 0.
    EXPECT_TRUE(P.HInUse(1));
    EXPECT_FALSE(P.HInUse(2));
    EXPECT_FALSE(P.HInUse(3));
    EXPECT_TRUE(P.GInUse(1));
    EXPECT_FALSE(P.GInUse(2));
    TFxResult R;
    const double Bad[2] = {-1, 0};
    // At x1 = −1, sqrt fails, so h1 is undefined and the whole result is invalid. g1 is cleared as
    // well, even though x2 − 5 would be computable.
    P.EvaluateFX(Bad, R);
    EXPECT_FALSE(R.Valid);
    EXPECT_FALSE(P.HValues()[0].Defined);
    EXPECT_FALSE(P.GValues()[0].Defined); // cleared
    // F = 4 + 0 + 0 + 0 = 4, and g1 = 0 − 5 = −5.
    const double Good[2] = {4, 0};
    P.EvaluateFX(Good, R);
    ASSERT_TRUE(R.Valid);
    EXPECT_EQ(R.Value, 4.0);
    EXPECT_TRUE(P.HValues()[1].Defined);
    EXPECT_TRUE(P.GValues()[1].Defined);
    EXPECT_EQ(P.GValues()[0].Value, -5.0);
}

TEST(VortanProject, ClampedEvaluationKeepsTheValuesOfX)
{
    TVortanProject P;
    // h1 = x1: at X it is 3, at the clamped point 1.
    MakeProject(P, "h1", {{0, 1}, {0, 1}}, {"x1"});
    TFxResult R;
    const double X[2] = {3, 0.5};
    P.EvaluateFX(X, R);
    EXPECT_EQ(int(R.Flags), 0x15);
    EXPECT_DOUBLE_EQ(R.Value, 1 + 2e21);
    EXPECT_EQ(P.HValues()[0].Value, 3.0);
    EXPECT_EQ(P.FParts()[FPartF].Value, 3.0);
}

TEST(VortanProject, NoAllocationPerCall)
{
    TVortanProject P;
    MakeProject(P, "x1/4+(x1*(x1-2)+x2^2)^2+h1+g1", {{-0.5, 2}, {-1.25, 1.25}}, {"x1*x2"}, {"x1-5"});
    TFxResult R;
    // In lies inside the bounds and Out outside, so both the direct path and the clamping path are
    // counted.
    const double In[2] = {0.5, 0.5}, Out[2] = {3, 0.5};
    // The first call is kept out of the count.
    P.EvaluateFX(In, R); // warm
    const uint64_t Before = AllocationCount();
    for (int i = 0; i < 100; ++i) {
        P.EvaluateFX(In, R);
        P.EvaluateFX(Out, R);
    }
    EXPECT_EQ(AllocationCount() - Before, 0u);
}

TEST(VortanProject, ConcurrentEvaluationsStayConsistent)
{
    TVortanProject P;
    MakeProject(P, "h1+h2", {{-10, 10}, {-10, 10}}, {"x1*2", "x2*3"});
    // Both threads share one project. Each thread checks its own expected value on every call and
    // stops at the first mismatch.
    auto Worker = [&P](double a, double b, bool &Ok) {
        const double X[2] = {a, b};
        Ok = true;
        for (int i = 0; i < 20000 && Ok; ++i) {
            TFxResult R;
            P.EvaluateFX(X, R);
            Ok = R.Valid && R.Value == 2 * a + 3 * b;
        }
    };
    bool Ok1 = false, Ok2 = false;
    // std::thread copies its arguments, so std::ref is needed for the worker to write the caller's
    // flag. Each flag is read only after join.
    std::thread T1(Worker, 1.0, 2.0, std::ref(Ok1));
    std::thread T2(Worker, -3.0, 4.0, std::ref(Ok2));
    T1.join();
    T2.join();
    EXPECT_TRUE(Ok1);
    EXPECT_TRUE(Ok2);
}

TEST(VortanProject, ReevaluateVectorsAndAres)
{
    TVortanProject P;
    MakeProject(P, "x1+x2", {{0, 1}, {0, 1}});
    TVortanData &D = P.Data();
    D.X0[0] = 0.25;
    D.X0[1] = 0.5;
    D.XStar[0] = 1.5;
    D.XStar[1] = -0.5;
    std::vector<std::pair<int, double>> Seen;
    // The callback runs once per vector, with Kind 1 for X0 and 2 for XStar. It reads f at the
    // vector itself: 0.25 + 0.5 = 0.75 and 1.5 − 0.5 = 1.0.
    P.ReevaluateVectors([&](int Kind) { Seen.push_back({Kind, P.FParts()[FPartF].Value}); });
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0], (std::pair<int, double>{1, 0.75}));
    EXPECT_EQ(Seen[1], (std::pair<int, double>{2, 1.0}));
    EXPECT_DOUBLE_EQ(D.Start.Value, 0.75);
    // XStar = (1.5, −0.5) lies 0.5 outside both ranges of width 1, so the penalty is 0.5e21 +
    // 0.5e21 = 1e21. It is added to f at the clamped point (1, 0), which is 1.
    EXPECT_EQ(int(D.Best.Flags), 0x05); // two violations: even
    EXPECT_DOUBLE_EQ(D.Best.Value, 1 + 1e21);

    // AresCorrection moves XStar to the clamped point, replaces Best and counts one more best
    // value. The second call, with XStar now inside the bounds, returns false.
    const int BestBefore = D.BestValues;
    EXPECT_TRUE(P.AresCorrection());
    EXPECT_EQ(D.XStar[0], 1.0);
    EXPECT_EQ(D.XStar[1], 0.0);
    EXPECT_EQ(D.Best.Value, 1.0);
    EXPECT_EQ(int(D.Best.Flags), 0x03);
    EXPECT_EQ(D.BestValues, BestBefore + 1);
    EXPECT_FALSE(P.AresCorrection());
}

TEST(VortanProject, StateBits)
{
    TVortanProject P;
    // A fresh project reports no state bits. Compiling and marking it modified sets exactly those
    // two.
    EXPECT_EQ(P.StateBits(), 0);
    MakeProject(P, "x1", {{0, 1}, {0, 1}});
    P.Data().Modified = true;
    EXPECT_EQ(P.StateBits(), psCompiled | psModified);
}

TEST(VortanProject, NotCompiledIsNotComputable)
{
    TVortanProject P;
    // N is set but the project is never compiled, so evaluation yields an invalid result with
    // Value 0.
    P.Data().N = 2;
    TFxResult R;
    const double X[2] = {0, 0};
    P.EvaluateFX(X, R);
    EXPECT_FALSE(R.Valid);
    EXPECT_EQ(R.Value, 0.0);
}

