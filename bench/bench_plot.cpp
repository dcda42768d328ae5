// The 2D objective plot: grid to picture, and the picture stretched over a large plot with a
// long iteration path over it. Goal: each under 10 ms.
#include "vortan/graphic/IsoGraph2D.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// Himmelblau's function over -6 ... 6, every cell computed.
void FillGrid(TIsoArray *G)
{
    for (int i = 1; i <= kIsoGridSize; ++i)
        for (int j = 1; j <= kIsoGridSize; ++j) {
            const double x = -6 + 12.0 * (i - 1) / 242, y = -6 + 12.0 * (j - 1) / 242;
            const double a = x * x + y - 11, b = y * y + x - 7;
            TIsoCell c{a * a + b * b, 3};
            IsoArraySetCell(G, i, j, &c);
            IsoArrayExtendValueRange(G, c.Value);
        }
    IsoArraySetXRange(G, -6, 6);
    IsoArraySetYRange(G, -6, 6);
    IsoArraySetFilled(G);
}

void BM_Plot2D_Render(benchmark::State &state)
{
    TIsoArrayHolder h;
    FillGrid(h.Grid);
    QImage img(kIsoGridSize, kIsoGridSize, QImage::Format_RGB32);
    for (auto _ : state) {
        IsoGraph2DRender(h.Grid, img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_Plot2D_Render)->Name("BM_Plot2D/Render")->Unit(benchmark::kMillisecond);

void BM_Plot2D_Repaint(benchmark::State &state)
{
    TIsoArrayHolder h;
    FillGrid(h.Grid);
    QImage img(kIsoGridSize, kIsoGridSize, QImage::Format_RGB32);
    IsoGraph2DRender(h.Grid, img);
    // A spiral of 5000 points towards the minimum at (3, 2).
    std::vector<QPointF> path;
    for (int k = 0; k < 5000; ++k) {
        const double r = 5.0 * (5000 - k) / 5000, t = k * 0.05;
        path.emplace_back(3 + r * std::cos(t) * 0.5, 2 + r * std::sin(t) * 0.5);
    }
    const QSize size(1000, 800);
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        IsoGraph2DStretch(p, img, size);
        TWCGraphic wc;
        WCAttach(wc, &p, size);
        WCSetWindow(wc, -6, -6, 6, 6);
        IsoDrawPath(wc, path.data(), int(path.size()), path.back(), QPointF(3, 2));
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_Plot2D_Repaint)->Name("BM_Plot2D/Repaint")->Unit(benchmark::kMillisecond);

} // namespace
