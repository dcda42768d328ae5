// The viewer: opening a full graphics file (5000 path points) with the 243 x 243 picture, and one
// paint of a 1000 x 800 box with the path overlay.
#include "shared/SknPreferences.h"
#include "tsuview/fmMainForm.h"
#include "vortan/engine/IsoArray.h"
#include "vortan/engine/IsoGraphicFile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// Writes a sample graphics file into Dir and returns its path; the file lasts only as long as Dir.
QString FullFile(const QTemporaryDir &Dir)
{
    const QString Name = Dir.filePath(QStringLiteral("voll.tsu"));
    TIsoArrayHolder H;
    IsoArraySetXRange(H.Grid, -5, 5);
    IsoArraySetYRange(H.Grid, -5, 5);
    for (int i = 1; i <= kIsoGridSize; ++i)
        for (int j = 1; j <= kIsoGridSize; ++j) {
            // Dividing by 242 maps i = 1 to -5 and i = 243 to 5, the range set above.
            const double X = -5 + 10.0 * (i - 1) / 242, Y = -5 + 10.0 * (j - 1) / 242;
            TIsoCell C;
            C.Value = std::sin(X) * std::cos(Y) + 0.05 * X * Y;
            C.Flags = 3;
            IsoArraySetCell(H.Grid, i, j, &C);
            IsoArrayExtendValueRange(H.Grid, C.Value);
        }
    auto P = std::make_unique<TIsoPath>();
    P->Flags = 0;
    P->Count = kIsoPathCapacity;
    for (int k = 0; k < kIsoPathCapacity; ++k) {
        // A spiral: the angle grows by 0.01 per point and the radius shrinks from 4.5, to 2.25 at
        // k = 2500.
        const double R = 4.5 * (1 - k / 5000.0), A = k * 0.01;
        P->Points[size_t(k)] = {R * std::cos(A), R * std::sin(A)};
    }
    P->X0 = P->Points[0];
    // The spiral closes in on the origin.
    P->XStar = {0, 0};
    IsoArraySaveToFile(H.Grid, Name.toStdString(), *P);
    return Name;
}

void BM_ViewerOpen(benchmark::State &State)
{
    // Kept for the whole run so the file stays in place while it is reopened.
    QTemporaryDir Dir;
    const QString Name = FullFile(Dir);
    TMainForm F(SknPrefs());
    // The same file is opened in each iteration; a failed open marks the run as an error.
    for (auto _ : State)
        if (!F.OpenGraphicFile(Name))
            State.SkipWithError("open failed");
}
BENCHMARK(BM_ViewerOpen)->Unit(benchmark::kMillisecond);

void BM_ViewerPaint(benchmark::State &State)
{
    QTemporaryDir Dir;
    TMainForm F(SknPrefs());
    // Opened once before timing, so only the paint is measured.
    F.OpenGraphicFile(FullFile(Dir));
    F.ShowPath();
    QImage Box(1000, 800, QImage::Format_RGB32);
    for (auto _ : State) {
        // A new painter per iteration; it ends with the iteration, finishing that paint.
        QPainter P(&Box);
        F.PaintTo(P, Box.size());
    }
}
BENCHMARK(BM_ViewerPaint)->Unit(benchmark::kMillisecond);

} // namespace

// The window needs an application; the benchmarks run without a display.
int main(int argc, char **argv)
{
    // A platform chosen outside is kept; offscreen is only the fallback.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    // Takes the benchmark's own flags out of the arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
