// Whole analyses of 181 positions (positions, velocities, accelerations), and the bare
// closed-form loop over the same positions for comparison. The counter "allocs" is the number
// of heap allocations inside AnalyseSchritt per run; it must stay 0.
#include "support/AllocationCounter.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/KinLoeser.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

namespace {

std::unique_ptr<TGetriebeDaten> Dokument(std::string_view Struktur)
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    GetrStrukturFromString(D->Struktur, Struktur);
    D->Steuerung.Stellungen = 181;
    for (int k = 1; k <= 181; ++k) {
        D->Steuerung.Tabelle1.Lage[k] = (k - 1) * 2.0;
        D->Steuerung.Tabelle1.Geschw[k] = 10;
        D->Steuerung.Tabelle1.Beschl[k] = 0;
    }
    D->Abmessungen.Antrieb[1].r2 = 30;
    TDGBAbm &G = D->Abmessungen.DGB[1];
    G.xB0 = 100;
    G.r3 = 90;
    G.r4 = 70;
    G.x3K = 45;
    G.y3K = 20;
    D->Abmessungen.Gueltig = true;
    D->DatenGueltig = true;
    return D;
}

std::unique_ptr<TGetriebeDaten> Viergelenk()
{
    return Dokument("RR_RRR_$");
}

std::unique_ptr<TGetriebeDaten> Schubkurbel()
{
    auto D = Dokument("RR_RRP_$");
    D->Abmessungen.DGB[1] = TDGBAbm{};
    D->Abmessungen.DGB[1].r3 = 90;
    return D;
}

std::unique_ptr<TGetriebeDaten> Sechsgliedrig()
{
    auto D = Dokument("RR_RRR_RRR_1*$");
    TDGBAbm &G = D->Abmessungen.DGB[2];
    G.xB0 = 150;
    G.yB0 = 60;
    G.r3 = 100;
    G.r4 = 80;
    return D;
}

void Analyse(benchmark::State &State, std::unique_ptr<TGetriebeDaten> (*Bauen)(), bool Pole)
{
    auto D = Bauen();
    long allokationen = 0;
    for (auto _ : State) {
        AnalyseVorbereiten(*D);
        const uint64_t vorher = AllocationCount();
        while (!D->Analyse.Fertig)
            AnalyseSchritt(*D, Pole);
        allokationen = std::max(allokationen, static_cast<long>(AllocationCount() - vorher));
        benchmark::DoNotOptimize(D->Analyse.MueMin);
    }
    if (!D->AnalyseGueltig)
        State.SkipWithError("analysis not valid");
    if (allokationen != 0)
        State.SkipWithError("AnalyseSchritt allocated");
    State.counters["allocs"] = double(allokationen);
    State.counters["MueMin"] = D->Analyse.MueMin;
}

// The same four-bar in closed form, without result tables, polar forms or bookkeeping.
void BareLoop(benchmark::State &State)
{
    TDGBAbm M;
    M.xB0 = 100;
    M.r3 = 90;
    M.r4 = 70;
    M.x3K = 45;
    M.y3K = 20;
    TKinPunkt B0;
    B0.x = 100;
    const TEbenenBezug bezug;
    for (auto _ : State) {
        double summe = 0;
        for (int k = 1; k <= 181; ++k) {
            TKinPunkt A, H;
            KurbelLoesen(0, 0, 30, 0, 0, false, (k - 1) * 2.0, 10, 0, A, H);
            TDGBLoesung L;
            RRRLoesen(M, A, B0, bezug, L);
            summe += L.K.ax + L.D.vy + L.Mue;
        }
        benchmark::DoNotOptimize(summe);
    }
}

} // namespace

BENCHMARK_CAPTURE(Analyse, Viergelenk, &Viergelenk, false)->Name("BM_Analysis/Viergelenk");
BENCHMARK_CAPTURE(Analyse, Schubkurbel, &Schubkurbel, false)->Name("BM_Analysis/Schubkurbel");
BENCHMARK_CAPTURE(Analyse, Sechsgliedrig, &Sechsgliedrig, false)->Name("BM_Analysis/Sechsgliedrig");
BENCHMARK_CAPTURE(Analyse, ViergelenkPole, &Viergelenk, true)->Name("BM_Analysis/ViergelenkPole");
BENCHMARK(BareLoop)->Name("BM_Analysis/BareLoop");
