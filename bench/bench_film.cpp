// The film export's GIF writer: one 600 × 250 frame quantised and encoded.
#include "selkan/film/GifAnimation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A white picture with anti-aliased-looking strokes and a soft shade: well over 256 colours.
std::vector<uint32_t> Bild(int W, int H)
{
    // The picture starts all white; only the pixels changed below differ from that.
    std::vector<uint32_t> p(static_cast<size_t>(W * H), 0xFFFFFFFF);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // d is the vertical distance from the curve y = 120 + 80 sin(0.03x).
            const double d = std::fabs(std::sin(x * 0.03) * 80 + 120 - y);
            if (d < 3) {
                // Within 3 px the shade g grows from 0 to at most 254 with d, which gives the
                // stroke a soft edge.
                const uint32_t g = static_cast<uint32_t>(d * 85);
                p[static_cast<size_t>(y * W + x)] = 0xFF000000u | g << 16 | g << 8 | 0xFF;
            } else if (x > 400) {
                // Right of x = 400 a gradient darkens the picture: x = 599, y = 249 gives s = 255
                // − 49 − 31 = 175 and a low byte of 165.
                const uint32_t s = static_cast<uint32_t>(255 - (x - 400) / 4 - y / 8);
                p[static_cast<size_t>(y * W + x)] = 0xFF000000u | s << 16 | s << 8 | (s - 10);
            }
        }
    return p;
}

void BM_GifFrame(benchmark::State &State)
{
    const int w = 600, h = 250;
    const std::vector<uint32_t> p = Bild(w, h);
    for (auto _ : State) {
        // A new animation is made per run, so each timed run encodes one frame from an empty
        // state.
        TGifAnimation g;
        benchmark::DoNotOptimize(g.AddFrame(p.data(), w, h, w * 4, false, true, 50));
        benchmark::DoNotOptimize(g.Finish().size());
    }
}
BENCHMARK(BM_GifFrame)->Unit(benchmark::kMillisecond);

} // namespace
