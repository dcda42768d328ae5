// The workbench's spreadsheet export of a large project: 250 variables, 100 auxiliary functions in
// use and 150 restrictions, laid out and written as a workbook.
#include <benchmark/benchmark.h>

#include <string>

#include "shared/SafeFile.h"
#include "shared/xlsx/XlsxWriter.h"
#include "vortan/engine/VortanData.h"
#include "vortan/engine/VortanExcelLayout.h"

namespace {

// For i = 3 the auxiliary function is "x3*x3-sin(x3)"; restriction 7 is "x7-7.5"; F sums h1 to
// h100.
TVortanData GrossesProjekt(int N)
{
    TVortanData D;
    D.N = N;
    std::string F;
    for (int i = 1; i <= 100; ++i) {
        F += (i > 1 ? "+h" : "h") + std::to_string(i);
        D.Formulas.H[i - 1] = "x" + std::to_string(i) + "*x" + std::to_string(i) + "-sin(x" + std::to_string(i) + ")";
    }
    D.Formulas.F = F;
    for (int j = 1; j <= 150; ++j)
        D.Formulas.G[j - 1] = "x" + std::to_string(j) + "-" + std::to_string(j) + ".5";
    for (int i = 0; i < N; ++i) {
        // Bounds widen with the index: i = 10 gives -11 to 6.
        D.XMin[i] = -1.0 - i;
        D.XMax[i] = 1.0 + i * 0.5;
        D.X0[i] = 0.1 * i;
        D.XStar[i] = 0.01 * i;
    }
    return D;
}

void BM_VortanWorkbook(benchmark::State &State)
{
    const TVortanData D = GrossesProjekt(static_cast<int>(State.range(0)));
    const std::string Pfad = PrivateTempDir() + "/bench_vortan_export.xlsx";
    size_t Zellen = 0;
    for (auto _ : State) {
        TExcelMappe M;
        // A fresh workbook per iteration, so layout and writing are both timed.
        M.Blaetter.push_back(VortanBlattFuellen({&D, "/daten/projekte/gross.vtw", "gross.vtw", 1.5, -0.25}));
        Zellen = M.Blaetter[0].Zellen.size();
        std::string Fehler;
        if (!ExcelMappeSpeichern(M, Pfad, Fehler))
            State.SkipWithError(Fehler.c_str());
    }
    // Cells of the last iteration's sheet.
    State.counters["Zellen"] = static_cast<double>(Zellen);
}

} // namespace

BENCHMARK(BM_VortanWorkbook)->Arg(250)->Unit(benchmark::kMillisecond);
