// Repainting a schematic-sized drawing into a 1000 x 800 image: must stay well below one
// animation tick (50 ms).
#include "shared/graphics/OTGraphics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

QGuiApplication &App()
{
    // These are static because the application object refers to argc and argv for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "bench_canvas";
    static char *argv[] = {name, nullptr};
    // The platform variable must be set before the application is constructed. On later calls the
    // static app already exists and is returned as it is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// Links, joints, coupler curves with numbers and labels, like a schematic with many groups.
std::unique_ptr<OTGraphCollection> Schematic(int Objects)
{
    auto c = std::make_unique<OTGraphCollection>();
    c->Add(new OTAchsenXY(qRgb(0, 0, 0), 1 | 2 | 16));
    // made starts at 1 to count the axes. Objects = 2000 therefore yields the axes plus 1999
    // objects, with k running from 0 to 1998.
    int made = 1;
    for (int k = 0; made < Objects; ++k) {
        // The points spiral out at 0.37 rad per step with radii from 20 to 69, which spreads the
        // objects over the world window.
        const double a = k * 0.37, r = 20 + (k % 50);
        const double x = r * std::cos(a), y = r * std::sin(a);
        // The object kinds cycle through line, circle, 36-point polyline and text label by k
        // modulo 4.
        switch (k % 4) {
        case 0: c->Add(new OTLine(qRgb(0, 0, 255), x, y, x + 15 * std::cos(a * 3), y + 15 * std::sin(a * 3), 2)); break;
        case 1: c->Add(new OTCircleWC(qRgb(0, 0, 0), x, y, 3, qRgb(255, 255, 255), 3, 1, false)); break;
        case 2: {
            QPointF pts[36];
            for (int i = 0; i < 36; ++i) pts[i] = QPointF(x + 5 * std::cos(i * 0.17), y + 5 * std::sin(i * 0.17));
            c->Add(new OTPolyLine(pts, 36, qRgb(255, 0, 0), false, false, true, false, false));
            break;
        }
        default: c->Add(new OTTextWC("A" + std::to_string(k), qRgb(255, 255, 255), qRgb(0, 0, 0), 8, x, y)); break;
        }
        ++made;
    }
    return c;
}

void BM_Paint(benchmark::State &state)
{
    App();
    auto collection = Schematic(static_cast<int>(state.range(0)));
    QImage image(1000, 800, QImage::Format_RGB32);
    TCanvasWC canvas;
    TRectWC window;
    // The world window is taken once from the finished collection, outside the timed loop.
    collection->GetWorldWindow(window);
    for (auto _ : state) {
        // Each iteration gets a fresh painter, which is ended before the next one. Each timed run
        // is therefore one complete repaint into the same image.
        QPainter p(&image);
        TPainterDevice dev(&p);
        TPaintParamsWC params;
        params.Window = window;
        params.Device = &dev;
        params.Width = image.width();
        params.Height = image.height();
        canvas.BeginPaint(params);
        collection->Draw(canvas);
        canvas.ResetDrawingState();
        canvas.EndPaint();
        p.end();
        // Touching the pixels keeps the painting from being treated as unused.
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Paint)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
