// The analysis of a six-group linkage over 181 positions with poles, once bare and once in the
// progress window (offscreen). The window should cost at most half the bare run again.
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/PolAnalyse.h"
#include "selkan/fmAnalyseForm.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

QApplication &App()
{
    static int argc = 1;
    static char name[] = "bench_shell";
    static char *argv[] = {name, nullptr};
    static QApplication *A = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *A;
}

// Crank, a four-bar and five more four-bar groups, each driven from the coupler point of the one
// before; every group is assembled in all positions.
std::unique_ptr<TGetriebeDaten> Sechsgliedrig()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    GetrStrukturFromString(D->Struktur, "RR_RRR_RRR_1*RRR_2*RRR_3*RRR_4*RRR_5*$");
    D->Steuerung.Stellungen = 181;
    D->Steuerung.Gesetzt = true;
    for (int k = 1; k <= 181; ++k) {
        D->Steuerung.Tabelle1.Lage[k] = (k - 1) * 2.0;
        D->Steuerung.Tabelle1.Geschw[k] = 10;
        D->Steuerung.Tabelle1.Beschl[k] = 0;
    }
    D->Abmessungen.Antrieb[1].r2 = 20;
    for (int i = 1; i <= 6; ++i) {
        TDGBAbm &G = D->Abmessungen.DGB[i];
        G.xB0 = 100.0 * i;
        G.yB0 = 0;
        G.r3 = 100;
        G.r4 = 60;
        G.x3K = 100;  // K at the joint of coupler and rocker: it moves on a circle of 60
        G.y3K = 0;
        G.bb = 1;
    }
    D->Abmessungen.Gueltig = true;
    D->DatenGueltig = true;
    return D;
}

void OhneFenster(benchmark::State &State)
{
    auto D = Sechsgliedrig();
    for (auto _ : State) {
        AnalyseAusfuehren(*D, true);
        benchmark::DoNotOptimize(D->Analyse.MueMin);
    }
    if (!D->AnalyseGueltig) State.SkipWithError("analysis not valid");
}

void MitFenster(benchmark::State &State)
{
    App();
    auto D = Sechsgliedrig();
    AnalyseAusfuehren(*D, true);
    if (!D->Analyse.ExtremaGueltig) {
        // With errors the window would stay open.
        State.SkipWithError("analysis not free of errors");
        return;
    }
    for (auto _ : State) {
        AnalyseAusfuehrenMitFenster(*D, nullptr, true, true);
        benchmark::DoNotOptimize(D->Analyse.MueMin);
    }
    if (!D->AnalyseGueltig) State.SkipWithError("analysis not valid");
}

}  // namespace

BENCHMARK(OhneFenster)->Name("BM_AnalyseOhneFenster/Sechsgliedrig")->Unit(benchmark::kMillisecond);
BENCHMARK(MitFenster)->Name("BM_AnalyseMitFenster/Sechsgliedrig")->Unit(benchmark::kMillisecond);
