// One resize of the launcher window: the layout and the background scaled to cover the client.
#include "bvkstart/MainFormLayout.h"
#include "bvkstart/StartArt.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

static void BM_LauncherResize(benchmark::State &State)
{
    QImage Bild(3000, 2000, QImage::Format_RGB32);
    {
        // Some structure, so the scaler works on real content.
        QPainter P(&Bild);
        P.drawImage(Bild.rect(), BackgroundPicture());
    }
    TMainFormLayoutInput In;
    In.Client = QSize(1920, 1080);
    In.Picture = Bild.size();
    In.Logo = QSize(206, 60);
    In.FakHeight = 19;
    In.TitleHeight = 70;
    In.Button = QSize(150, 44);
    for (auto _ : State) {
        const TMainFormLayout L = MainFormLayout(In);
        QImage Skaliert = ScaleBackground(Bild, L.Background.size());
        benchmark::DoNotOptimize(Skaliert.constBits());
    }
}
BENCHMARK(BM_LauncherResize)->Unit(benchmark::kMillisecond);
