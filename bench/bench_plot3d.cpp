// The 3D surface plot: the mesh of the finest pass with its normals, and one frame of the full
// surface rendered with OpenGL at 800 x 600 (needs an X server with OpenGL; skipped without one).
#include "vortan/graphic/IsoGraph3D.h"
#include "vortan/graphic/IsoMesh.h"

#include "support/IsoTestGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWindow>

#include <memory>

namespace {

// The grid lives in function-local statics, so FillIsoTestWells runs only on the first call. Both
// benchmarks then share that one filled grid. The comma expression runs the fill and yields true,
// which makes the fill part of the static's one-time initialisation.
TIsoArray *WellsGrid()
{
    static TIsoArrayHolder H;
    static const bool Filled = (FillIsoTestWells(H.Grid), true);
    (void)Filled;
    return H.Grid;
}

void BM_Mesh(benchmark::State &State)
{
    TIsoArray *Grid = WellsGrid();
    TIsoMesh Mesh;
    Mesh.SetLogScaling(true);
    for (auto _ : State) {
        // The whole SetGrid call is what gets timed. The benchmark argument, 1 or 27 from the
        // registration, is passed as its second parameter.
        Mesh.SetGrid(Grid, static_cast<int>(State.range(0)));
        // Reading one node's normal makes the built mesh an observed result.
        benchmark::DoNotOptimize(Mesh.Node(1, 1).Normal);
    }
    // Rows times columns of the mesh left by the last SetGrid call.
    State.counters["nodes"] = Mesh.Rows() * Mesh.Columns();
}
BENCHMARK(BM_Mesh)->Arg(1)->Arg(27)->Unit(benchmark::kMillisecond);

void BM_Render3D(benchmark::State &State)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        State.SkipWithError("no X display (run under Xvfb)");
        return;
    }
    // xcb is set only when the variable is empty, so a platform chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    static int Argc = 1;
    static char Name[] = "bench_plot3d";
    static char *Argv[] = {Name, nullptr};
    // Argc and Argv are static because QApplication keeps references to them, and they must
    // outlive it. The static application is created once and reused by every run of this
    // benchmark.
    static QApplication App(Argc, Argv);
    if (!TIsoGraph3D::GLAvailable()) {
        State.SkipWithError("no OpenGL on this display");
        return;
    }
    TIsoGraph3D Plot;
    Plot.resize(800, 600);
    Plot.SetSkipInvalid(true);
    Plot.SetSmooth(true);
    Plot.SetGrid(WellsGrid(), static_cast<int>(State.range(0)));
    Plot.SetActive(true);
    Plot.show();
    // Events are pumped for up to 200 rounds of at most 10 ms each, until the window is exposed.
    for (int i = 0; i < 200 && !(Plot.windowHandle() && Plot.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Plot.GrabFramebuffer(); // compiles the lists
    if (!Plot.GLReady()) {
        State.SkipWithError("OpenGL not ready");
        return;
    }
    TIsoView View = Plot.View();
    for (auto _ : State) {
        // The view turns one degree further each iteration, so every grab renders a changed frame.
        View.Angles.Z = IsoWrapAngle(View.Angles.Z + 1);
        Plot.SetView(View);
        benchmark::DoNotOptimize(Plot.GrabFramebuffer());
    }
}
BENCHMARK(BM_Render3D)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
