// The fetch of the main program's task against a scripted main program on the session bus
// (run under dbus-run-session). CpuShare: processor time of the whole process per wall time.
#include "support/StandInProject.h"
#include "support/SelkanDouble.h"

#include "vortan/VortanServer.h"
#include "shared/SknPreferences.h"
#include "vortan/fmVortanMainForm.h"

#include <QApplication>
#include <QMdiArea>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

// Counts the processor time of all the process's threads, so the workbench's own threads count
// towards CpuShare.
double ProcessCpuSeconds()
{
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

QApplication &App()
{
    static int Argc = 1;
    static char Name[] = "bench_fetch";
    static char *Argv[] = {Name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication A(Argc, Argv);
    return A;
}

// One call of GetCurrentSelkanDocument from the main program, served to its end.
bool FetchOnce(TSelkanDouble &Selkan)
{
    bool Done = false, Ok = false;
    // The reply callback ends the wait. Only a normal reply counts as success; an error reply
    // gives false.
    Selkan.CallVortan(QStringLiteral("GetCurrentSelkanDocument"), [&](const QDBusMessage &R) {
        Done = true;
        Ok = R.type() == QDBusMessage::ReplyMessage;
    });
    // WaitForMoreEvents blocks until an event arrives, so the wait itself does not spin.
    while (!Done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return Ok;
}

void Run(benchmark::State &State, bool Running, int DelayMs)
{
    App();
    if (!QDBusConnection::sessionBus().isConnected()) {
        State.SkipWithError("no session bus (run under dbus-run-session)");
        return;
    }
    auto Main = std::make_unique<TVortanMainForm>(SknPrefs());
    // The factory is set before the server exists, so the very first fetch already uses it.
    Main->SetProjectFactory(std::make_shared<TStandInProjectFactory>());
    auto Server = std::make_unique<TVortanServer>(*Main, QDBusConnection::sessionBus());
    Server->Claim({});
    Main->show();
    TSelkanDouble Selkan;
    Selkan.Own();
    Selkan.ReplyDelayMs = DelayMs;
    int Id = 0;
    double Cpu = 0, Wall = 0;
    for (auto _ : State) {
        // Each iteration gets a new id, so every fetch asks for a document not seen before: 1, 2,
        // 3 and so on.
        Selkan.Current = QString::number(++Id);
        Selkan.Documents[Selkan.Current].HasOptimizationProject = Running;
        const double C0 = ProcessCpuSeconds();
        const auto W0 = std::chrono::steady_clock::now();
        if (!FetchOnce(Selkan)) {
            State.SkipWithError("fetch failed");
            break;
        }
        Cpu += ProcessCpuSeconds() - C0;
        Wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - W0).count();
        // Subwindows left in the MDI area are closed and their deferred deletions flushed outside
        // the timed section, so windows do not pile up over the iterations.
        if (Running) {
            State.PauseTiming();
            Main->MdiArea()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            State.ResumeTiming();
        }
    }
    // For example, 5 ms of CPU over 500 ms of wall time gives 0.01.
    State.counters["CpuShare"] = Wall > 0 ? Cpu / Wall : 0.0;
    // The server was built from *Main, so it is destroyed first.
    Server.reset();
    Main.reset();
}

void BM_Fetch_Refused(benchmark::State &S) { Run(S, false, 0); }
void BM_Fetch_Stub(benchmark::State &S) { Run(S, true, 0); }
// Every answer of the main program takes 100 ms: the workbench waits without spending time.
void BM_Fetch_Waiting(benchmark::State &S) { Run(S, false, 100); }

} // namespace

BENCHMARK(BM_Fetch_Refused)->Name("BM_Fetch/Refused")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fetch_Stub)->Name("BM_Fetch/Stub")->UseRealTime()->Unit(benchmark::kMillisecond);
// There are five iterations, because each fetch takes at least 100 ms.
BENCHMARK(BM_Fetch_Waiting)->Name("BM_Fetch/Waiting")->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);
