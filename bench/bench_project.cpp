// The penalised objective of a formula project, against its compiled formulas alone.
// BM_ProjectFX/<case> evaluates through the project (lock, bounds, penalties, parts);
// BM_FormulasOnly/<case> evaluates the same compiled formulas directly. The counter "allocs"
// counts heap allocations per call; it must stay 0.
#include "vortan/engine/VortanProject.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

struct TBenchCase {
    std::string F;
    int N;
    double Lo, Hi;
    int HCount, GCount;
    double X; // every coordinate
};

// Restriktionen: 10 h and 20 g in use; Aussen: a point outside the bounds (two evaluations).
const TBenchCase Sombrero{"x1/4+(x1*(x1-2)+x2^2)^2", 2, -1.25, 2, 0, 0, 0.5};
const TBenchCase Littger{"2*x1/x2+x2*(3/x3^2+2*x3/x1^2+x1)", 3, 0.2, 2, 0, 0, 0.7};
const TBenchCase Restriktionen{"x1^2+x2^2+h1+h10+g1", 4, -2, 2, 10, 20, 0.5};
const TBenchCase Aussen{"x1/4+(x1*(x1-2)+x2^2)^2", 2, -1.25, 2, 0, 0, 3.0};

void Fill(TVortanProject &P, const TBenchCase &C)
{
    TVortanData &D = P.Data();
    D.N = C.N;
    D.Formulas.F = C.F;
    for (int k = 0; k < FoHCount; ++k) D.Formulas.H[size_t(k)] = k < C.HCount ? "x1*" + std::to_string(k + 1) + "+x2" : "0";
    for (int j = 0; j < FoGCount; ++j)
        D.Formulas.G[size_t(j)] = j < C.GCount ? "x1-x2-" + std::to_string(j + 10) : "0";
    for (int i = 0; i < C.N; ++i) {
        D.XMin[size_t(i)] = C.Lo;
        D.XMax[size_t(i)] = C.Hi;
    }
    D.FormulasValid = true;
    P.CompileFormulas();
}

void ProjectFX(benchmark::State &State, const TBenchCase &C)
{
    TVortanProject P;
    Fill(P, C);
    double X[VortanMaxN];
    std::fill(X, X + C.N, C.X);
    TFxResult R;
    // Allocations counted over a warm-up of its own, so the timed loop holds only F(X).
    P.EvaluateFX(X, R);
    const uint64_t Before = AllocationCount();
    for (int i = 0; i < 1000; ++i) P.EvaluateFX(X, R);
    const double Allocs = double(AllocationCount() - Before) / 1000;
    for (auto _ : State) {
        P.EvaluateFX(X, R);
        benchmark::ClobberMemory();
    }
    if (!R.Valid) State.SkipWithError("evaluation not valid");
    State.counters["allocs"] = Allocs;
    State.counters["F"] = R.Value;
}

// The compiled formulas alone, as many as the project evaluates at a point inside the bounds.
void FormulasOnly(benchmark::State &State, const TBenchCase &C)
{
    double X[VortanMaxN];
    std::fill(X, X + C.N, C.X);
    TFoValue H[FoHCount], G[FoGCount];
    TOpFoCompiler Comp;
    Comp.DefineVariables(C.N, X, G, H);
    TVortanProject P;
    Fill(P, C);
    TFoFormulas Formulas;
    VortanDataGetFormulas(P.Data(), Formulas);
    Comp.Compile(Formulas);
    for (auto _ : State) {
        for (int k = 1; k <= C.HCount; ++k) {
            Comp[k].Evaluate();
            H[k - 1].Value = Comp[k].Value;
        }
        for (int j = 1; j <= C.GCount; ++j) {
            Comp[FoHCount + j].Evaluate();
            G[j - 1].Value = Comp[FoHCount + j].Value;
        }
        Comp[0].Evaluate();
        benchmark::ClobberMemory();
    }
    State.counters["F"] = Comp[0].Value;
}

} // namespace

BENCHMARK_CAPTURE(ProjectFX, Sombrero, Sombrero)->Name("BM_ProjectFX/Sombrero");
BENCHMARK_CAPTURE(ProjectFX, Littger, Littger)->Name("BM_ProjectFX/Littger");
BENCHMARK_CAPTURE(ProjectFX, Restriktionen, Restriktionen)->Name("BM_ProjectFX/Restriktionen");
BENCHMARK_CAPTURE(ProjectFX, Aussen, Aussen)->Name("BM_ProjectFX/Aussen");
BENCHMARK_CAPTURE(FormulasOnly, Sombrero, Sombrero)->Name("BM_FormulasOnly/Sombrero");
BENCHMARK_CAPTURE(FormulasOnly, Littger, Littger)->Name("BM_FormulasOnly/Littger");
BENCHMARK_CAPTURE(FormulasOnly, Restriktionen, Restriktionen)->Name("BM_FormulasOnly/Restriktionen");
