// The objective grid over all passes, driven without the program's polling waits, against the sum of
// its single evaluations. The grid should cost at most about 1.15 times those evaluations.
#include "vortan/selkan/ExternSelkanOptimisationProject.h"
#include "vortan/engine/FoCompiler.h"
#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void RunGrid(TIsoGraphCalc &calc)
{
    calc.Start(1, 4);
    // Each pass is driven directly: the loop waits for the current pass, then runs the tick the
    // timer would run, until the timer is switched off.
    while (calc.TimerEnabled()) {
        calc.WaitForPass();
        calc.TimerTick();
    }
}

// 100*(x2-x1^2)^2+(1-x1)^2 in the formula language.
struct FormulaRosenbrock {
    TFormelCompiler Compiler;
    double Vars[2] = {0, 0};
    // The formula is compiled once here, so Evaluate only copies the point into the bound
    // variables.
    FormulaRosenbrock()
    {
        Compiler.DefineVariable("x1", &Vars[0]);
        Compiler.DefineVariable("x2", &Vars[1]);
        Compiler.Compile("100*(x2-x1^2)^2+(1-x1)^2");
    }
    void Evaluate(const double *x, TFxResult &r)
    {
        Vars[0] = x[0];
        Vars[1] = x[1];
        const bool ok = Compiler.Evaluate();
        r.Value = Compiler.Value;
        r.Flags = ok ? 3 : 0;
        r.Valid = ok;
    }
};

void BM_Grid_Rosenbrock(benchmark::State &state)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    FormulaRosenbrock f;
    // These are the same ranges the single loop below walks: x from −2 to 2 and y from −1 to 3.
    calc.SetXRange(-2, 2);
    calc.SetYRange(-1, 3);
    calc.SetObjective([&f](const double *x, TFxResult &r) { f.Evaluate(x, r); });
    for (auto _ : state) RunGrid(calc);
    // 59049 = 243 × 243 grid points per run.
    state.SetItemsProcessed(state.iterations() * 59049);
}
BENCHMARK(BM_Grid_Rosenbrock)->Name("BM_Grid/Rosenbrock")->Unit(benchmark::kMillisecond);

void BM_Grid_RosenbrockSingle(benchmark::State &state)
{
    FormulaRosenbrock f;
    double x[250] = {};
    for (auto _ : state) {
        for (int i = 0; i < 243; ++i)
            for (int j = 0; j < 243; ++j) {
                // A step of 4/242 makes 243 points including both ends: i = 0 gives −2 and i = 242
                // gives 2.
                x[0] = -2 + i * (4.0 / 242);
                x[1] = -1 + j * (4.0 / 242);
                TFxResult r;
                f.Evaluate(x, r);
                // Keeps each evaluation from being dropped as unused.
                benchmark::ClobberMemory();
            }
    }
    state.SetItemsProcessed(state.iterations() * 59049);
}
BENCHMARK(BM_Grid_RosenbrockSingle)->Name("BM_Grid/RosenbrockSingle")->Unit(benchmark::kMillisecond);

// The four-bar path synthesis of the test fixture over its first two variables.
const std::string kDocument = std::string(BVK_TEST_DATA) + "/objective/viergelenk_bahn.skn";

bool LoadDocument(TExternSelkanOptimisationProject &p, benchmark::State &state)
{
    // A document with fewer than two variables also fails, since the grid spans variables 1 and 2.
    if (p.LoadFromFile(kDocument) != TExternLaden::Ok || p.N() < 2) {
        state.SkipWithError("fixture document not loaded");
        return false;
    }
    return true;
}

// One worker on the document, or one per CPU the process may use (BM_GridParallel; a taskset limits
// them), each with its own copy of the document.
void GridViergelenk(benchmark::State &state, bool parallel)
{
    auto p = std::make_unique<TExternSelkanOptimisationProject>();
    if (!LoadDocument(*p, state)) return;
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    // Every variable starts at its start value; X0 is zero-based while the grid's indices are
    // one-based.
    for (int i = 1; i <= p->N(); ++i) calc.SetFixedValue(i, p->X0()[i - 1]);
    calc.SetXVariable(1);
    calc.SetYVariable(2);
    calc.SetXRange(p->XMin()[0], p->XMax()[0]);
    calc.SetYRange(p->XMin()[1], p->XMax()[1]);
    // The single objective evaluates on the loaded document itself.
    calc.SetObjective([&p](const double *x, TFxResult &r) { p->Evaluate(x, r); });
    if (parallel) {
        calc.SetEvaluatorFactory([&p]() -> TFxMethod {
            // Each worker gets its own copy of the document. The returned function holds the copy
            // by shared_ptr, so the copy lives as long as that worker's evaluator.
            std::shared_ptr<IExternObjective> own = p->Kopie();
            return [own](const double *x, TFxResult &r) { own->Evaluate(x, r); };
        });
        state.counters["workers"] = calc.Workers();
    }
    for (auto _ : state) RunGrid(calc);
    state.SetItemsProcessed(state.iterations() * 59049);
}
// Real time is used because the parallel variant spreads its processor time over threads.
BENCHMARK_CAPTURE(GridViergelenk, single, false)
    ->Name("BM_Grid/Viergelenk")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(GridViergelenk, parallel, true)
    ->Name("BM_GridParallel/Viergelenk")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Grid_ViergelenkSingle(benchmark::State &state)
{
    auto p = std::make_unique<TExternSelkanOptimisationProject>();
    if (!LoadDocument(*p, state)) return;
    double x[250] = {};
    for (int i = 0; i < p->N(); ++i) x[i] = p->X0()[i];
    // The same 243-point spacing as the grid is used, over the document's bounds for variables 1
    // and 2.
    const double x0 = p->XMin()[0], dx = (p->XMax()[0] - x0) / 242;
    const double y0 = p->XMin()[1], dy = (p->XMax()[1] - y0) / 242;
    for (auto _ : state) {
        for (int i = 0; i < 243; ++i)
            for (int j = 0; j < 243; ++j) {
                x[0] = x0 + i * dx;
                x[1] = y0 + j * dy;
                TFxResult r;
                p->Evaluate(x, r);
                benchmark::ClobberMemory();
            }
    }
    state.SetItemsProcessed(state.iterations() * 59049);
}
// A single iteration runs 59049 evaluations of the document.
BENCHMARK(BM_Grid_ViergelenkSingle)->Name("BM_Grid/ViergelenkSingle")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
