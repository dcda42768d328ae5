// Whole strategy runs on standard problems, with a receiver that costs next to nothing, so the
// strategies' own work per step shows. Evaluations per run are reported as a counter.
#include "vortan/engine/OptStrategy.h"
#include "vortan/engine/ProgramRandom.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Sums N - 1 neighbouring Rosenbrock terms, with a minimum of 0 when every coordinate is 1. For N
// = 1 the loop does not run and the result is 0.
double Rosenbrock(const double *X, int N)
{
    double S = 0.0;
    for (int i = 0; i + 1 < N; ++i)
        S += 100.0 * (X[i + 1] - X[i] * X[i]) * (X[i + 1] - X[i] * X[i]) + (1.0 - X[i]) * (1.0 - X[i]);
    return S;
}

// The minimum is 0, with every coordinate at 0.5.
double Sphere(const double *X, int N)
{
    double S = 0.0;
    for (int i = 0; i < N; ++i)
        S += (X[i] - 0.5) * (X[i] - 0.5);
    return S;
}

// The argument gives N, and every coordinate starts at StartValue within [-5, 5]. The receiver
// only counts each omEvaluate and writes the function value and validity into the message's result
// area.
template <double (*F)(const double *, int)>
void RunOne(benchmark::State &State, int16_t Strategy, double StartValue)
{
    const int N = static_cast<int>(State.range(0));
    std::vector<double> Lo(N, -5.0), Hi(N, 5.0), X(N, StartValue);
    int64_t Evaluations = 0;
    TOptParams P;
    P.N = static_cast<uint16_t>(N);
    P.Strategy = Strategy;
    P.M0Modus = 1;
    P.M0Zahl = 200;
    P.X = X.data();
    P.XMin = Lo.data();
    P.XMax = Hi.data();
    P.Callback = [&](TOptMessage &M) {
        if (M.Code == omEvaluate) {
            ++Evaluations;
            M.Area.FxResult.Value = F(static_cast<const double *>(M.P1), N);
            M.Area.FxResult.Valid = 1;
        }
    };
    // The seed is set to 0 before every run, so each run repeats the same random sequence. The
    // seed saved here is restored afterwards.
    const uint32_t Seed = ProgramRandomSeed();
    int64_t Runs = 0;
    for (auto _ : State) {
        SetProgramRandomSeed(0);
        benchmark::DoNotOptimize(RunStrategy(P));
        ++Runs;
    }
    SetProgramRandomSeed(Seed);
    // Evaluations are summed over all iterations. Dividing by the number of runs gives the mean
    // per run.
    State.counters["evaluations"] = benchmark::Counter(double(Evaluations) / double(Runs));
    // kIsRate together with kInvert turns the total evaluations over the total time into seconds
    // per evaluation.
    State.counters["per_evaluation"] =
        benchmark::Counter(double(Evaluations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NelderMead_Rosenbrock(benchmark::State &S) { RunOne<Rosenbrock>(S, stNelderMead, -1.2); }
void BM_MonteCarlo_Rosenbrock(benchmark::State &S) { RunOne<Rosenbrock>(S, stMonteCarlo, -1.2); }
void BM_MonteCarloQuick_Rosenbrock(benchmark::State &S) { RunOne<Rosenbrock>(S, stMonteCarloQuick, -1.2); }
void BM_GaussSeidel_Sphere(benchmark::State &S) { RunOne<Sphere>(S, stGaussSeidel, -3.0); }
void BM_HookeJeeves_Rosenbrock(benchmark::State &S) { RunOne<Rosenbrock>(S, stHookeJeeves, -1.2); }
void BM_NelderMead_Sphere(benchmark::State &S) { RunOne<Sphere>(S, stNelderMead, -3.0); }

} // namespace

// Each Arg is the number of variables N passed to RunOne.
BENCHMARK(BM_NelderMead_Rosenbrock)->Name("BM_NelderMead/Rosenbrock")->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NelderMead_Sphere)->Name("BM_NelderMead/Sphere")->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonteCarlo_Rosenbrock)->Name("BM_MonteCarlo/Rosenbrock")->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonteCarloQuick_Rosenbrock)->Name("BM_MonteCarloQuick/Rosenbrock")->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussSeidel_Sphere)->Name("BM_GaussSeidel/Sphere")->Arg(10)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HookeJeeves_Rosenbrock)->Name("BM_HookeJeeves/Rosenbrock")->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);
