// Every strategy minimises the standard problems to the known optimum, each within the accuracy
// its stop rule allows.
#include "vortan/engine/OptStrategy.h"
#include "vortan/engine/ProgramRandom.h"
#include "vortan/engine/StrategyProbe.h"

#include <gtest/gtest.h>

namespace {

constexpr double Skip = -1.0;

struct TProblem {
    const char *Name;
    std::vector<double> XMin, XMax, X0, Expected;
    TStrategyProbe::TFunction F;
    // Per strategy 1 ... 5; Skip where the method does not reach the point. Monte Carlo ends on box
    // size, not on accuracy: its points are as good as the last lucky draw.
    double Tol[5];
};

std::vector<double> Same(size_t N, double V) { return std::vector<double>(N, V); }

std::vector<TProblem> Problems()
{
    std::vector<TProblem> P;
    P.push_back({"sphere2", {-5, -5}, {5, 5}, {3, -2}, {1.5, 1.5}, [](auto &X) { return Sphere(X, 1.5); },
                 {1e-6, 0.03, 1e-4, 1e-4, 0.03}});
    P.push_back({"sphere10", Same(10, -5), Same(10, 5), Same(10, 4), Same(10, -1),
                 [](auto &X) { return Sphere(X, -1); }, {1e-4, 0.05, 1e-4, 1e-3, Skip}});
    P.push_back({"rosenbrock2", {-5, -5}, {5, 5}, {-1.2, 1}, {1, 1}, [](auto &X) { return Rosenbrock(X); },
                 // Gauss-Seidel creeps along the curved valley and stops early (checked on its own).
                 {1e-4, 0.03, Skip, 5e-3, 0.03}});
    P.push_back({"rosenbrock4", Same(4, -5), Same(4, 5), {-1.2, 1, -1.2, 1}, Same(4, 1),
                 [](auto &X) { return Rosenbrock(X); }, {1e-3, Skip, Skip, 0.05, Skip}});
    // Unconstrained optimum (3, 0.5) lies outside: the bound penalty holds x1 on its upper bound.
    P.push_back({"bound2", {-1, -1}, {2, 1}, {0, 0}, {2, 0.5},
                 [](auto &X) { return (X[0] - 3) * (X[0] - 3) + (X[1] - 0.5) * (X[1] - 0.5); },
                 {1e-5, 0.03, 1e-4, 1e-4, 0.03}});
    // Two active bounds: the simplex collapses against the penalty cliff before it gets there.
    P.push_back({"bound3", {-1, -1, -1}, {2, 1, 1}, {0, 0, 0}, {2, -1, 0.5},
                 [](auto &X) {
                     return (X[0] - 3) * (X[0] - 3) + (X[1] + 3) * (X[1] + 3) + (X[2] - 0.5) * (X[2] - 0.5);
                 },
                 {Skip, 0.03, 1e-4, 1e-4, 0.03}});
    return P;
}

} // namespace

TEST(Strategies, MinimiseStandardProblems)
{
    const uint32_t Seed = ProgramRandomSeed();
    for (const TProblem &Problem : Problems())
        for (int16_t S = stNelderMead; S <= stMonteCarloQuick; ++S) {
            const double Tol = Problem.Tol[S - 1];
            if (Tol == Skip)
                continue;
            SCOPED_TRACE(std::string(Problem.Name) + " strategy " + std::to_string(S));
            SetProgramRandomSeed(0);
            TStrategyProbe Probe(Problem.XMin, Problem.XMax, Problem.F);
            TOptParams P = Probe.Params(S, Problem.X0);
            P.M0Modus = 1;
            P.M0Zahl = 200;
            EXPECT_EQ(Probe.Run(P), orFinished);
            ASSERT_EQ(Probe.Best.size(), Problem.Expected.size());
            for (size_t i = 0; i < Problem.Expected.size(); ++i)
                EXPECT_NEAR(Probe.Best[i], Problem.Expected[i], Tol) << "i = " << i;
            // The reports improve strictly and carry flags 3.
            const auto Best = Probe.Of(omNewBest);
            for (size_t k = 1; k < Best.size(); ++k)
                EXPECT_LT(Best[k].F, Best[k - 1].F);
            for (const auto &B : Best)
                EXPECT_EQ(B.Flags, 3);
        }
    SetProgramRandomSeed(Seed);
}

TEST(Strategies, GaussSeidelImprovesRosenbrockMarkedly)
{
    TStrategyProbe Probe({-5, -5}, {5, 5}, [](auto &X) { return Rosenbrock(X); });
    EXPECT_EQ(Probe.Run(stGaussSeidel, {-1.2, 1}), orFinished);
    EXPECT_LT(Probe.BestF, 0.05); // from 24.2
    EXPECT_GT(Probe.Best[0], 0.5);
}
