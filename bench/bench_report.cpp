// The whole text report of a six-group linkage over 181 positions with a synthesis task (every
// section), and the pole report of one position with all 105 poles.
#include "bench/SechsGlieder.h"
#include "selkan/shell/Druckbericht.h"
#include "shared/SafeFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Extends the six-group linkage with a synthesis task. The catalogue has 181 one-based positions
// in 6 columns, filled with sine values between -100 and 100. There are 12 variables, r1 to r12,
// where variable i has bounds [-i, 100 + i]. Position 1 gets a pole for every pair i < j up to 15,
// which gives 14 + 13 + ... + 1 = 105 poles.
std::unique_ptr<TGetriebeDaten> Sechsgliedrig()
{
    auto D = SechsgliedrigesGetriebe();
    TOptimierungsAufgabe &A = D->Aufgabe;
    A.Definiert = true;
    A.Klasse = 4;
    A.Katalog.Klasse = 4;
    A.Katalog.Anzahl = 181;
    for (int k = 1; k <= 181; ++k)
        for (int c = 0; c < 6; ++c) A.Katalog.T[c][k] = std::sin(k * 0.1 + c) * 100;
    A.Anzahl = 12;
    for (int i = 1; i <= 12; ++i) {
        A.Variablen[i].Name = "r" + std::to_string(i);
        A.Variablen[i].Untere = -i;
        A.Variablen[i].Obere = 100 + i;
    }
    for (int i = 1; i <= 14; ++i)
        for (int j = i + 1; j <= 15; ++j) PolSetzen(D->Pole, 1, i, j, i * 1.5, -j * 2.25);
    return D;
}

// Two selections are prepared from the same document. Eingabe marks every section of its default
// page. Aufgabe is switched to the optimisation page before everything is marked.
void Report(benchmark::State &State)
{
    auto D = Sechsgliedrig();
    const std::string datei = PrivateTempDir() + "/bench-report.txt";
    TDruckAuswahl Eingabe, Aufgabe;
    Eingabe.Vorbereiten(*D);
    Eingabe.AllesMarkieren();
    Aufgabe.Vorbereiten(*D);
    Aufgabe.Seite = TDruckAuswahl::SeiteOptimierung;
    Aufgabe.AllesMarkieren();
    for (auto _ : State) {
        // Each iteration writes the same file three times: the full report with a two-line
        // comment, the task report with no comment, and the pole table of position 1.
        benchmark::DoNotOptimize(DruckdateiErstellen(datei, *D, Eingabe, "Kommentar\nZweite Zeile"));
        benchmark::DoNotOptimize(DruckdateiErstellen(datei, *D, Aufgabe, ""));
        benchmark::DoNotOptimize(PolTabelleDrucken(datei, D->Pole, 1));
    }
}

} // namespace

BENCHMARK(Report)->Name("BM_Report/Sechsgliedrig")->Unit(benchmark::kMillisecond);
