// One Nelder-Mead run on "Banana" (100*(x2-x1^2)^2+(1-x1)^2 in [-2, 2] x [-0.75, 3.25], start at
// the midpoints): through the run callback adaptor and the project's penalised objective with its
// counting and best-vector bookkeeping, against the same run on the bare compiled formula.
// Goal: the first at most 1.3 times the second. BM_Run/Banana/Window is the same run in the real
// run window of a project window (animation off), for an X server: QT_QPA_PLATFORM=xcb.
#include "vortan/engine/FoCompiler.h"
#include "vortan/engine/OptRun.h"
#include "vortan/engine/OptStrategy.h"
#include "vortan/engine/VortanProject.h"

#include "vortan/fmOptiRunForm.h"
#include "vortan/fmProjectForm.h"
#include "shared/SknPreferences.h"
#include "vortan/fmVortanMainForm.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

const char *Banana = "100*(x2-x1^2)^2+(1-x1)^2";
// The start is the midpoint of each interval: (-2 + 2) / 2 = 0 and (-0.75 + 3.25) / 2 = 1.25.
const double Lower[2] = {-2, -0.75}, Upper[2] = {2, 3.25}, Start[2] = {0, 1.25};

// The parameters hold pointers to the file-scope arrays Start, Lower and Upper. RunProject leaves
// the callback empty and hands the parameters to the adaptor. RunBare supplies its own receiver.
TOptParams Params(TOptCallback Callback = {})
{
    TOptParams P;
    P.N = 2;
    P.Strategy = stNelderMead;
    P.Callback = std::move(Callback);
    P.X = Start;
    P.XMin = Lower;
    P.XMax = Upper;
    return P;
}

void RunProject(benchmark::State &State)
{
    TVortanProject Project;
    TVortanData &D = Project.Data();
    D.N = 2;
    D.Formulas.F = Banana;
    for (int i = 0; i < 2; ++i) {
        D.XMin[size_t(i)] = Lower[i];
        D.XMax[size_t(i)] = Upper[i];
        // X0 and XStar both begin at the midpoints.
        D.X0[size_t(i)] = D.XStar[size_t(i)] = Start[i];
    }
    D.FormulasValid = true;
    Project.CompileFormulas();
    TRunCallbackAdaptor Adaptor(Project);
    // The poll never asks for a stop, so each run ends only by the strategy's own end test.
    Adaptor.PollStop = [] { return false; };
    const TOptParams P = Params();
    for (auto _ : State) {
        // The project's call and best counters are zeroed each iteration, so the reported counters
        // describe one run.
        D.FCalls = D.BestValues = 0;
        benchmark::DoNotOptimize(Adaptor.Run(P));
    }
    State.counters["calls"] = D.FCalls;
    State.counters["x1"] = D.XStar[0];
    State.counters["x2"] = D.XStar[1];
}

// The compiler reads x1 and x2 through the addresses of X. The receiver therefore copies each
// trial vector into X before F.Evaluate() is called. Calls counts evaluations, and Best keeps the
// last vector reported by omNewBest.
void RunBare(benchmark::State &State)
{
    double X[2] = {};
    TFormelCompiler F;
    F.DefineVariable("x1", &X[0]);
    F.DefineVariable("x2", &X[1]);
    if (!F.Compile(Banana)) {
        State.SkipWithError("formula not compiled");
        return;
    }
    long Calls = 0;
    double Best[2] = {};
    const TOptParams P = Params([&](TOptMessage &M) {
        if (M.Code == omEvaluate) {
            const auto *V = static_cast<const double *>(M.P1);
            X[0] = V[0];
            X[1] = V[1];
            auto *R = static_cast<TFxResult *>(M.P2);
            // Valid is 1 only when Evaluate reports success. The value is copied either way.
            R->Valid = F.Evaluate() ? 1 : 0;
            R->Value = F.Value;
            R->Flags = 3;
            ++Calls;
        } else if (M.Code == omNewBest) {
            const auto *B = static_cast<const TOptNewBest *>(M.P1);
            Best[0] = B->X[0];
            Best[1] = B->X[1];
        }
    });
    for (auto _ : State) {
        Calls = 0;
        benchmark::DoNotOptimize(RunStrategy(P));
    }
    State.counters["calls"] = double(Calls);
    State.counters["x1"] = Best[0];
    State.counters["x2"] = Best[1];
}

void RunWindow(benchmark::State &State)
{
    static int Argc = 1;
    static char Name[] = "bench_run";
    static char *Argv[] = {Name, nullptr};
    // The application is created only if none exists yet, so another benchmark in this process may
    // already have made it.
    if (!QApplication::instance()) new QApplication(Argc, Argv);
    QTemporaryDir Dir;
    TVortanData D;
    VortanDataInit(D);
    D.N = 2;
    D.Formulas.F = Banana;
    for (size_t i = 0; i < 2; ++i) {
        D.XMin[i] = Lower[i];
        D.XMax[i] = Upper[i];
        D.X0[i] = D.XStar[i] = Start[i];
    }
    D.FormulasValid = true;
    // The document is saved with its start point set, and then released with VortanDataDone. The
    // window opens its own copy from the file.
    VortanDataSetStart(D, D.X0.data(), TFxResult{});
    const QString File = Dir.filePath(QStringLiteral("banana.vtw"));
    VortanDataSave(D, File.toStdString());
    VortanDataDone(D);
    TVortanMainForm Main(SknPrefs());
    Main.SetProjectFactory(std::make_shared<TVortanProjectFactory>());
    Main.Settings.Animation = false;
    Main.Settings.Strategie = stNelderMead;
    Main.show();
    if (!Main.OpenProject(File)) {
        State.SkipWithError("project not opened");
        return;
    }
    TVortanProjectWindow *P = Main.Projects().first();
    for (auto _ : State) {
        // UndoRun before each run makes every iteration start from the saved start point rather
        // than from the previous result.
        P->UndoRun();
        P->RunOptimisation();
    }
    State.counters["calls"] = P->CallCount();
    // ClosingAll is set before Main and the temporary directory are destroyed at the end of the
    // scope.
    TVortanProjectWindow::ClosingAll = true;
}

// The benchmarks are registered during static initialisation, before the benchmark main runs them.
// They are given names that contain slashes.
const bool Registered = [] {
    benchmark::RegisterBenchmark("BM_Run/Banana", RunProject)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Run/Banana/Bare", RunBare)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Run/Banana/Window", RunWindow)->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

// Nelder-Mead over 250 variables on the sum of (x_i - 0.5)^2 in [-2, 2], start at 0, for a fixed
// number of evaluations: in the real run window of a project window with the animation on, its
// vector views and its graphic window (offscreen unless QT_QPA_PLATFORM says otherwise), against
// the same strategy through the run adaptor without windows. Goal: the window at most 1.3 times
// the bare run; "evaluations" counts per second of each.
namespace {

constexpr int Vars250 = 250;
constexpr int32_t Evaluations250 = 30000;

// Builds "(x1-0.5)^2+(x2-0.5)^2+..." with 250 terms. Only the first term has no leading plus.
std::string SumOfSquares250()
{
    std::string F;
    for (int i = 1; i <= Vars250; ++i)
        F += (i > 1 ? "+(x" : "(x") + std::to_string(i) + "-0.5)^2";
    return F;
}

void Init250(TVortanData &D)
{
    D.N = Vars250;
    D.Formulas.F = SumOfSquares250();
    for (size_t i = 0; i < size_t(Vars250); ++i) {
        D.XMin[i] = -2;
        D.XMax[i] = 2;
        D.X0[i] = D.XStar[i] = 0;
    }
    D.FormulasValid = true;
}

void Run250Bare(benchmark::State &State)
{
    TVortanProject Project;
    TVortanData &D = Project.Data();
    Init250(D);
    Project.CompileFormulas();
    TRunCallbackAdaptor Adaptor(Project);
    // The poll reads the live call counter through the captured reference. A run stops at the
    // first poll once 30000 evaluations are reached, so it may go somewhat past that number.
    Adaptor.PollStop = [&D] { return D.FCalls >= Evaluations250; };
    TOptParams P;
    P.N = Vars250;
    P.Strategy = stNelderMead;
    P.X = D.X0.data();
    P.XMin = D.XMin.data();
    P.XMax = D.XMax.data();
    double Calls = 0;
    for (auto _ : State) {
        D.FCalls = D.BestValues = 0;
        // XStar is reset to the start each iteration, as are the counters.
        D.XStar = D.X0;
        benchmark::DoNotOptimize(Adaptor.Run(P));
        Calls += D.FCalls;
    }
    State.counters["calls"] = D.FCalls;
    // kIsRate divides the evaluations summed over all iterations by the total time, giving
    // evaluations per second.
    State.counters["evaluations"] = benchmark::Counter(Calls, benchmark::Counter::kIsRate);
}

void Run250Window(benchmark::State &State)
{
    static int Argc = 1;
    static char Name[] = "bench_run";
    static char *Argv[] = {Name, nullptr};
    if (!QApplication::instance()) {
        // The offscreen default applies only when this benchmark creates the application. If one
        // already exists, its platform stays.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(Argc, Argv);
    }
    QTemporaryDir Dir;
    TVortanData D;
    VortanDataInit(D);
    Init250(D);
    VortanDataSetStart(D, D.X0.data(), TFxResult{});
    const QString File = Dir.filePath(QStringLiteral("summe250.vtw"));
    VortanDataSave(D, File.toStdString());
    VortanDataDone(D);
    TVortanMainForm Main(SknPrefs());
    Main.SetProjectFactory(std::make_shared<TVortanProjectFactory>());
    Main.Settings.Animation = true;
    Main.Settings.Korrektur = false;
    Main.Settings.Strategie = stNelderMead;
    Main.StrategyParams = TStrategyParams{};
    Main.resize(1280, 1000);
    Main.show();
    if (!Main.OpenProject(File)) {
        State.SkipWithError("project not opened");
        return;
    }
    TVortanProjectWindow *P = Main.Projects().first();
    // The run ends at its first poll after the evaluations.
    QTimer Stop;
    Stop.setInterval(0);
    // A zero-interval timer fires whenever the event loop is idle. Once the window's call count
    // reaches the limit, it asks the current run form, if there is one, to stop.
    QObject::connect(&Stop, &QTimer::timeout, [P] {
        if (TOptiRunForm *R = TOptiRunForm::Current(); R && P->CallCount() >= Evaluations250) R->RequestStop();
    });
    Stop.start();
    double Calls = 0;
    for (auto _ : State) {
        // UndoRun is kept out of the timed part, so only the run itself is measured.
        State.PauseTiming();
        P->UndoRun();
        State.ResumeTiming();
        P->RunOptimisation();
        Calls += P->CallCount();
    }
    State.counters["calls"] = P->CallCount();
    State.counters["evaluations"] = benchmark::Counter(Calls, benchmark::Counter::kIsRate);
    TVortanProjectWindow::ClosingAll = true;
}

const bool Registered250 = [] {
    benchmark::RegisterBenchmark("BM_RunFenster/NelderMead250", Run250Window)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Run/NelderMead250/Bare", Run250Bare)->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
