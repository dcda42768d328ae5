// The external optimisation of the main program against a scripted workbench on the session
// bus (run under dbus-run-session). CpuShare: processor time of the whole process per wall time.
#include "support/ModalHelper.h"
#include "shared/SknPreferences.h"
#include "support/TempDir.h"
#include "support/VortanDouble.h"

#include "selkan/SelkanAutomation.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/fmSelkanLocked.h"
#include "selkan/fmSelkanMainForm.h"
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/comautomation/SingleInstance.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

// Counts the processor time of all threads of the process in seconds, so CpuShare covers worker
// and event-loop threads alike.
double ProcessCpuSeconds()
{
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

// Returns monotonic wall time in seconds, which clock changes do not affect.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

QApplication &App()
{
    // These are static because the application object refers to argc and argv for its lifetime.
    static int Argc = 1;
    static char Name[] = "bench_extern";
    static char *Argv[] = {Name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication A(Argc, Argv);
    return A;
}

// The main program on the bus with one document that has a synthesis task.
struct TSelkan {
    // Must stay declared before Adaptor, whose initialiser uses it as parent.
    QObject Application;
    TAutoSelkanApplication *Adaptor = new TAutoSelkanApplication(&Application, QDBusConnection::sessionBus());
    TSingleInstance Instance{QString::fromLatin1(BvkDBus::SelkanwService)};
    // Temp is built before the constructor body runs, because that body copies the fixture into
    // it.
    TTempDir Temp;
    std::unique_ptr<TSelkanMainForm> Main;
    std::unique_ptr<TSelkanAutomation> Auto;
    TSknDocForm *Doc = nullptr;
    bool Ok = false;

    TSelkan()
    {
        SelkanGlobals().AutoAnalyseEnabled = true;
        // If the service name cannot be claimed, construction stops with Ok false and no main
        // form.
        if (!Instance.Claim(&Application, {}) || !Instance.OwnsName()) return;
        Main = std::make_unique<TSelkanMainForm>(SknPrefs(), SelkanGlobals());
        Main->show();
        Auto = std::make_unique<TSelkanAutomation>(*Main, QDBusConnection::sessionBus());
        Auto->Export();
        Auto->TempFolder = QString::fromStdString(Temp.Path.string());
        Adaptor->SetAutomation(Auto.get());
        const std::string F = Temp / "viergelenk.skn";
        // The program opens a copy in the temporary folder, which leaves the fixture file itself
        // untouched.
        std::filesystem::copy_file(BVK_TEST_DATA "/objective/viergelenk_bahn.skn", F);
        // Ok needs both a successful open and a current document form; Doc is assigned inside the
        // condition.
        Ok = Main->OpenDocument(QString::fromStdString(F)) && (Doc = Main->ActDocForm());
    }
    ~TSelkan()
    {
        // Auto was built from *Main, so it is destroyed first.
        Auto.reset();
        Main.reset();
        // Dropping the object path and the service lets the next benchmark's TSelkan in this
        // process register the same names again.
        QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(BvkDBus::ApplicationPath));
        QDBusConnection::sessionBus().unregisterService(QString::fromLatin1(BvkDBus::SelkanwService));
    }
};

bool Ready(benchmark::State &State, TSelkan &S, TVortanDouble &V)
{
    // The bus is checked first, so a missing session bus gets its own message.
    if (!QDBusConnection::sessionBus().isConnected()) {
        State.SkipWithError("no session bus (run under dbus-run-session)");
        return false;
    }
    if (!S.Ok || !V.Own()) {
        State.SkipWithError("the main program or the workbench double could not start");
        return false;
    }
    return true;
}

// The workbench takes the task, ends it at once and stays silent for two seconds before it
// calls Quit: the main program waits meanwhile.
void BM_ExternWait(benchmark::State &State)
{
    App();
    TSelkan S;
    TVortanDouble V;
    if (!Ready(State, S, V)) return;
    double WaitCpu = 0, WaitWall = 0;
    for (auto _ : State) {
        double C0 = 0, W0 = 0;
        // The handler is set anew on each iteration because it captures this iteration's C0 and W0
        // by reference.
        V.AfterFetch = [&](TVortanDouble &V) {
            OnNextModalOf<TSelkanLockedForm>([&](TSelkanLockedForm *) {
                V.CallDocument(QStringLiteral("AbortOptimization"));
                C0 = ProcessCpuSeconds();
                W0 = Now();
                // Timing starts right after the abort. Two seconds later the CPU and wall deltas
                // are added and the workbench quits. For example, 0.1 s of CPU over 2 s of wall
                // time gives a CpuShare of 0.05.
                QTimer::singleShot(2000, [&] {
                    WaitCpu += ProcessCpuSeconds() - C0;
                    WaitWall += Now() - W0;
                    V.Quit();
                });
            });
        };
        // A failed start skips the benchmark and leaves the loop.
        if (!S.Auto->StartOptimization(S.Doc->Dokument())) {
            State.SkipWithError("the optimisation did not run");
            break;
        }
    }
    State.counters["CpuShare"] = WaitWall > 0 ? WaitCpu / WaitWall : 0.0;
}

// The whole protocol: fetch, result written back, SaveOptimization, Quit and the refresh.
// Analysis: the time of the two analyses that belong to it, measured apart.
void BM_ExternRoundTrip(benchmark::State &State)
{
    App();
    TSelkan S;
    TVortanDouble V;
    if (!Ready(State, S, V)) return;
    // This handler is set once, because unlike the waiting case it captures no per-iteration
    // state.
    V.AfterFetch = [](TVortanDouble &V) {
        OnNextModalOf<TSelkanLockedForm>([&V](TSelkanLockedForm *) {
            V.CallDocument(QStringLiteral("SaveOptimization"));
            V.Quit();
        });
    };
    double Analyse = 0;
    for (auto _ : State) {
        if (!S.Auto->StartOptimization(S.Doc->Dokument())) {
            State.SkipWithError("the optimisation did not run");
            break;
        }
        // The two analyses are timed separately, outside the benchmark's own time.
        State.PauseTiming();
        const double A0 = Now();
        AnalyseAusfuehren(S.Doc->Daten(), SelkanGlobals().PolAnalyseEnabled);
        AnalyseAusfuehren(S.Doc->Daten(), SelkanGlobals().PolAnalyseEnabled);
        Analyse += Now() - A0;
        State.ResumeTiming();
    }
    // kAvgIterations divides by the iteration count: 60 ms of analysis over 3 iterations reports
    // 20.
    State.counters["AnalyseMs"] = benchmark::Counter(Analyse * 1000, benchmark::Counter::kAvgIterations);
}

} // namespace

// There are only two iterations, and each one holds at least two seconds of waiting.
BENCHMARK(BM_ExternWait)->UseRealTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExternRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond);
