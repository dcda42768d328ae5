#include "IsoGraphCalc.h"

#include <benchmark/benchmark.h>

namespace {

void Rosenbrock(const double *x, TFxResult &r)
{
    const double a = x[1] - x[0] * x[0], b = 1 - x[0];
    r.Value = 100 * a * a + b * b;
    r.Flags = 3;
}

// The full grid over all passes, driven without the polling waits.
void BM_Grid_Rosenbrock(benchmark::State &state)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    calc.SetXRange(-2, 2);
    calc.SetYRange(-1, 3);
    calc.SetObjective(Rosenbrock);
    for (auto _ : state) {
        calc.Start(1, 4);
        while (calc.TimerEnabled()) {
            calc.WaitForPass();
            calc.TimerTick();
        }
    }
    state.SetItemsProcessed(state.iterations() * 59049);
}
BENCHMARK(BM_Grid_Rosenbrock)->Name("BM_Grid/Rosenbrock")->Unit(benchmark::kMillisecond);

// The same evaluations made one by one, for comparison with the grid.
void BM_Grid_RosenbrockSingle(benchmark::State &state)
{
    double x[250] = {};
    for (auto _ : state) {
        for (int i = 0; i < 243; ++i)
            for (int j = 0; j < 243; ++j) {
                x[0] = -2 + i * (4.0 / 242);
                x[1] = -1 + j * (4.0 / 242);
                TFxResult r;
                Rosenbrock(x, r);
                benchmark::DoNotOptimize(r);
            }
    }
    state.SetItemsProcessed(state.iterations() * 59049);
}
BENCHMARK(BM_Grid_RosenbrockSingle)->Name("BM_Grid/RosenbrockSingle")->Unit(benchmark::kMillisecond);

} // namespace
