// Whole analyses of 181 positions (positions, velocities, accelerations), and the bare
// closed-form loop over the same positions for comparison (with the magnitudes and directions
// of velocities and accelerations, and without them for the objective's scope). The counter "allocs" is the number
// of heap allocations inside AnalyseSchritt per run; it must stay 0.
#include "support/AllocationCounter.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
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

void Analyse(benchmark::State &State, std::unique_ptr<TGetriebeDaten> (*Bauen)(), bool Pole,
             TAnalyseUmfang Umfang = TAnalyseUmfang::Vollstaendig)
{
    auto D = Bauen();
    long allokationen = 0;
    for (auto _ : State) {
        AnalyseVorbereiten(*D, Umfang);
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

// The floor: the same four-bar in closed form, written out here without the engine. Per
// position the crank pin A, the inner joint D, the coupler point K and the rocker point S with
// velocities and accelerations, the magnitudes and directions (plain atan2) of those eight
// vectors, the rocker and coupler angles and the transmission angle; no result tables, no
// half-angle form, no continuity pass, no bookkeeping. The dimensions pass through
// DoNotOptimize, so nothing folds into constants (S at rest on B0, the zero drive
// acceleration), and every value goes into the sum, so no work can be dropped.
struct TBareAbm
{
    double r2 = 30, xB0 = 100, yB0 = 0, r3 = 90, r4 = 70, x3K = 45, y3K = 20, x4D = 0, y4D = 0;
    double bb = 1, Omega = 10, Alpha = 0;
};

double BarePolar(double x, double y)
{
    constexpr double Grad = 180.0 / std::numbers::pi;
    return std::sqrt(x * x + y * y) + std::atan2(y, x) * Grad;
}

// Polar false: the cartesian floor of an objective's run, which reads positions, the output and
// the transmission angle but no magnitudes or directions of velocities and accelerations; the
// velocities and accelerations still go into the sum, so none of them can be dropped.
template <bool Polar>
void BareLoop(benchmark::State &State)
{
    constexpr double Grad = 180.0 / std::numbers::pi;
    constexpr double Rad = std::numbers::pi / 180.0;
    TBareAbm M;
    for (auto _ : State) {
        benchmark::DoNotOptimize(M);
        const double r2 = M.r2, xB0 = M.xB0, yB0 = M.yB0, r3 = M.r3, r4 = M.r4;
        const double w = M.Omega, al = M.Alpha;
        double summe = 0;
        for (int k = 1; k <= 181; ++k) {
            // Crank pin A.
            const double phi = (k - 1) * 2.0 * Rad;
            const double c2 = std::cos(phi), s2 = std::sin(phi);
            const double ax = r2 * c2, ay = r2 * s2;
            const double avx = -r2 * w * s2, avy = r2 * w * c2;
            const double aax = r2 * (-al * s2 - w * w * c2), aay = r2 * (al * c2 - w * w * s2);
            // Inner joint D: r3 from A, r4 from B0.
            const double dx = xB0 - ax, dy = yB0 - ay;
            const double g = dx * dx + dy * dy;
            const double d = 2.0 * r4 * dx, e = 2.0 * r4 * dy;
            const double f = d * d + e * e;
            const double h = g + r4 * r4 - r3 * r3;
            const double l = M.bb * std::sqrt(f - h * h);
            const double cp = (-d * h - e * l) / f, sp = (-e * h + d * l) / f;
            const double det = d * sp - e * cp;
            const double Dx = xB0 + r4 * cp, Dy = yB0 + r4 * sp;
            const double C = (Dx - ax) / r3, S3 = (Dy - ay) / r3;
            // Velocities and accelerations of the rocker (B0 at rest) and of D.
            const double dvx = -avx, dvy = -avy;
            const double w4 = (cp * 2.0 * r4 * dvx + sp * 2.0 * r4 * dvy + 2.0 * (dx * dvx + dy * dvy)) / det;
            const double Dvx = -r4 * w4 * sp, Dvy = r4 * w4 * cp;
            const double w3 = (S3 * (avx - Dvx) - C * (avy - Dvy)) / r3;
            const double Mx = -aax, Ny = -aay;
            const double a4 = (cp * 2.0 * r4 * Mx + sp * 2.0 * r4 * Ny +
                               2.0 * (dvx * dvx + dx * Mx + dy * Ny + dvy * dvy) +
                               2.0 * w4 * (cp * 2.0 * r4 * dvy - sp * 2.0 * r4 * dvx) -
                               (d * cp + e * sp) * w4 * w4) / det;
            const double Dax = r4 * (-a4 * sp - w4 * w4 * cp), Day = r4 * (a4 * cp - w4 * w4 * sp);
            const double a3 = (S3 * (aax - Dax) - C * (aay - Day)) / r3;
            // K on the coupler, S on the rocker.
            const double kx = M.x3K * C - M.y3K * S3, ky = M.x3K * S3 + M.y3K * C;
            const double Kvx = avx - w3 * ky, Kvy = avy + w3 * kx;
            const double Kax = aax - a3 * ky - w3 * w3 * kx, Kay = aay + a3 * kx - w3 * w3 * ky;
            const double sx = M.x4D * cp - M.y4D * sp, sy = M.x4D * sp + M.y4D * cp;
            const double Svx = -w4 * sy, Svy = w4 * sx;
            const double Sax = -a4 * sy - w4 * w4 * sx, Say = a4 * sx - w4 * w4 * sy;
            // Angles: rocker, coupler, transmission.
            const double cm = (r4 * r4 + r3 * r3 - g) / (2.0 * r3 * r4);
            summe += std::atan2(sp, cp) * Grad + std::atan2(S3, C) * Grad +
                     std::acos(std::fabs(cm)) * Grad + w4 + a4;
            summe += ax + ay + Dx + Dy + (ax + kx) + (ay + ky) + (xB0 + sx) + (yB0 + sy);
            if constexpr (Polar)
                summe += BarePolar(avx, avy) + BarePolar(aax, aay) + BarePolar(Dvx, Dvy) +
                         BarePolar(Dax, Day) + BarePolar(Kvx, Kvy) + BarePolar(Kax, Kay) +
                         BarePolar(Svx, Svy) + BarePolar(Sax, Say);
            else
                summe += avx + avy + aax + aay + Dvx + Dvy + Dax + Day + Kvx + Kvy + Kax + Kay +
                         Svx + Svy + Sax + Say;
        }
        benchmark::DoNotOptimize(summe);
    }
}

} // namespace

BENCHMARK_CAPTURE(Analyse, Viergelenk, &Viergelenk, false)->Name("BM_Analysis/Viergelenk");
BENCHMARK_CAPTURE(Analyse, Schubkurbel, &Schubkurbel, false)->Name("BM_Analysis/Schubkurbel");
BENCHMARK_CAPTURE(Analyse, Sechsgliedrig, &Sechsgliedrig, false)->Name("BM_Analysis/Sechsgliedrig");
BENCHMARK_CAPTURE(Analyse, ViergelenkPole, &Viergelenk, true)->Name("BM_Analysis/ViergelenkPole");
// The scope an objective's run has: no magnitudes or directions of velocities and accelerations.
BENCHMARK_CAPTURE(Analyse, ViergelenkKinematik, &Viergelenk, false, TAnalyseUmfang::Kinematik)
    ->Name("BM_Analysis/ViergelenkKinematik");
BENCHMARK_CAPTURE(Analyse, SechsgliedrigKinematik, &Sechsgliedrig, false, TAnalyseUmfang::Kinematik)
    ->Name("BM_Analysis/SechsgliedrigKinematik");
BENCHMARK(BareLoop<true>)->Name("BM_Analysis/BareLoop");
BENCHMARK(BareLoop<false>)->Name("BM_Analysis/BareLoopCartesian");
