// One evaluation of a linkage document as objective: a coupler-point path synthesis of the
// four-bar (crank 30, B0 = (100, 0), r3 90, r4 70, K = (45, 20)) over 181 positions with 7
// variables, after Gauss and after Chebyshev, against the bare analysis of the same document.
// The counter "allocs" counts heap allocations per evaluation; it must stay 0.
#include "vortan/selkan/ExternSelkanOptimisationProject.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string Dokument = std::string(BVK_TEST_DATA) + "/../../bench/data/viergelenk_bahn181.skn";

void DocObjective(benchmark::State &State, TFehlerkrit Kriterium)
{
    TExternSelkanOptimisationProject P;
    if (P.LoadFromFile(Dokument) != TExternLaden::Ok || P.N() < 6) {
        State.SkipWithError("fixture document not loaded");
        return;
    }
    P.Criterion = Kriterium;
    // Alternate between two vectors, so every evaluation really changes the document.
    double X[2][MaxOptVariablen];
    for (int i = 0; i < P.N(); ++i) {
        X[0][i] = P.X0()[i];
        X[1][i] = P.X0()[i] + 0.01 * (P.XMax()[i] - P.XMin()[i]);
    }
    TFxResult R;
    long allokationen = 0;
    int j = 0;
    for (auto _ : State) {
        const uint64_t vorher = AllocationCount();
        P.Evaluate(X[j], R);
        allokationen = std::max(allokationen, static_cast<long>(AllocationCount() - vorher));
        j ^= 1;
        // Not DoNotOptimize on the double: its register constraint garbles floating values.
        benchmark::ClobberMemory();
    }
    if (!R.Valid)
        State.SkipWithError("evaluation not valid");
    State.counters["allocs"] = double(allokationen);
    State.counters["F"] = R.Value;
    State.counters["N"] = P.N();
}

// The analysis alone on the loaded document, as the evaluation runs it.
void DocAnalysis(benchmark::State &State)
{
    TExternSelkanOptimisationProject P;
    if (P.LoadFromFile(Dokument) != TExternLaden::Ok) {
        State.SkipWithError("fixture document not loaded");
        return;
    }
    TGetriebeDaten &D = *P.Dokument();
    for (auto _ : State) {
        AnalyseAusfuehren(D);
        benchmark::DoNotOptimize(D.Analyse.MueMin);
    }
    if (!D.AnalyseGueltig)
        State.SkipWithError("analysis not valid");
}

} // namespace

BENCHMARK_CAPTURE(DocObjective, Gauss, FKR_Gauss)->Name("BM_DocObjective/Gauss");
BENCHMARK_CAPTURE(DocObjective, Tschebyscheff, FKR_Tschebyschev)->Name("BM_DocObjective/Tschebyscheff");
BENCHMARK(DocAnalysis)->Name("BM_DocAnalysis/Viergelenk");
