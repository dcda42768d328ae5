// One animation tick of the schematic window: the scheme rebuilt and painted at the last position
// of a six-link, 181-position linkage with earlier positions, paths, vectors, poles and the
// diagram on. Goal: well below half of the 50 ms tick.
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GrafikFarben.h"
#include "selkan/engine/PolTabelle.h"
#include "selkan/fmSchemaForm.h"
#include "selkan/engine/KinTestHilfe.h"
#include "shared/SknPreferences.h"
#include "shared/graphics/GraBoxWC.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

QApplication &App()
{
    static int argc = 1;
    static char name[] = "bench_schema";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BM_SchemaTick(benchmark::State &State)
{
    App();
    auto D = kintest::Sechsgliedrig(181);
    AnalyseAusfuehren(*D, true);
    TAnalyseOptionen &o = D->Optionen;
    for (int e = 0; e <= 2; ++e) {
        o.Anzeige[1][e] = 7;  // paths
        o.Anzeige[3][e] = 7;  // velocities
        o.Anzeige[4][e] = 7;  // accelerations
    }
    o.GrafikOptionen[7] = true;
    o.GrafikOptionen[8] = false;
    for (int p = 1; p <= MaxPolPaare; ++p) o.PolAuswahl[p] = 1;
    TSKNPreferences prefs;
    prefs.SetBoolean("GraphicOptions", "ShowMultipleGST", true);
    TGrafikFarben farben;
    GrafikFarbenDefault(farben);
    TSchemaForm F(nullptr, prefs, farben);
    F.resize(2000, 900);
    F.show();
    F.SetDocument(D.get());
    F.SetDiagramIsVisible(true);
    QWidget *box = F.SchemeBox()->PaintBox();
    box->resize(1000, 800);
    QImage bild(1000, 800, QImage::Format_RGB32);
    for (auto _ : State) {
        F.SetPosition(181);
        box->render(&bild);
        benchmark::DoNotOptimize(bild.bits());
    }
}

} // namespace

BENCHMARK(BM_SchemaTick)->Name("BM_SchemaTick/Sechsgliedrig")->Unit(benchmark::kMillisecond);
