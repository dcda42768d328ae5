// The spreadsheet export of a large document: six groups, 181 analysed positions and a task.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/SechsGlieder.h"
#include "selkan/engine/SknExcelExport.h"
#include "shared/xlsx/XlsxWriter.h"
#include "shared/SafeFile.h"

namespace {

std::unique_ptr<TGetriebeDaten> Sechsgliedrig()
{
    auto D = SechsgliedrigesGetriebe();
    TAnalyseDaten &A = D->Analyse;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= MaxStellungen; ++j) {
            // For i = 1 the coupler x values start near 1.14, and the rocker speeds fall from 1e6
            // at j = 1 to about 5525 at j = 181. The export therefore writes both fractional and
            // large numbers.
            A.DGB[i]->K.x[j] = i + j / 7.0;
            A.DGB[i]->S.v[j] = i * 1e6 / j;
        }
    TOptimierungsAufgabe &T = D->Aufgabe;
    OptAufgabeInit(T);
    // The register must be built before the loop below, which copies ids and short names from it.
    OptAufgabeRegisterAufbauen(*D);
    T.Klasse = 128;
    T.Katalog.Anzahl = MaxStellungen;
    // The task takes at most 40 variables: a register of 55 entries still gives 40.
    T.Anzahl = static_cast<uint16_t>(T.Register.Anzahl < 40 ? T.Register.Anzahl : 40);
    for (int k = 1; k <= T.Anzahl; ++k) {
        T.Variablen[k].Id = T.Register.Eintrag[k].Id;
        T.Variablen[k].Name = T.Register.Eintrag[k].Kurzname;
        T.Variablen[k].Obere = k;
    }
    T.Definiert = true;
    return D;
}

void BM_Workbook(benchmark::State &State)
{
    auto D = Sechsgliedrig();
    const std::string Pfad = PrivateTempDir() + "/bench_export.xlsx";
    size_t Zellen = 0;
    for (auto _ : State) {
        const TExcelMappe M = ExcelMappeFuellen(*D);
        // Zellen is reset on each run, so the counter reports the cell total of a single workbook.
        Zellen = 0;
        for (const auto &B : M.Blaetter) Zellen += B.Zellen.size();
        std::string Fehler;
        if (!ExcelMappeSpeichern(M, Pfad, Fehler)) State.SkipWithError(Fehler.c_str());
    }
    State.counters["Zellen"] = static_cast<double>(Zellen);
}

} // namespace

BENCHMARK(BM_Workbook)->Name("BM_Workbook/Sechsgliedrig")->Unit(benchmark::kMillisecond);
