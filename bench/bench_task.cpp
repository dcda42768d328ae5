// The task input's heavy cases: a full-length catalogue filled into its dialog (offscreen), one
// column distributed over all rows and taken back; 250 bounds gathered and checked.
#include "selkan/AntriebDialoge.h"
#include "selkan/AufgabeDialoge.h"
#include "selkan/engine/GetriebeDaten.h"
#include "shared/ui/GridUtil.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds the one QApplication of the process on the first call and hands back the same object on
// later calls; the static argc and argv stay alive as long as the application, which keeps a
// reference to them.
QApplication &App()
{
    static int Argc = 1;
    static char Name[] = "bench_task";
    static char *Argv[] = {Name, nullptr};
    // The platform is read when the application is built, so this must come before the first
    // construction; on later calls the application already exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication A(Argc, Argv);
    return A;
}

void BM_FoKatDialog(benchmark::State &State)
{
    // The dialog needs an application; BM_Schranken does not build one.
    App();
    const int n = int(State.range(0));
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    D->Struktur.Antrieb = 1;
    D->Steuerung.Stellungen = n;
    // Positions are counted from 1: for n = 181 the angles run 0, 2, 4 … 360.
    for (int k = 1; k <= n; ++k) D->Steuerung.Tabelle1.Lage[k] = 2.0 * (k - 1);
    TForderungskatalog C;
    ForderungskatalogKlasseSetzen(C, 128);
    ForderungskatalogAnzahlSetzen(C, n);
    std::vector<std::string> Texte(size_t(n), std::string("Stellung"));
    // Input and form are built anew in each iteration, so filling the dialog is timed every time.
    for (auto _ : State) {
        auto E = std::make_unique<TFoKatEingabe>();
        FoKatEingabeFuellen(*E, C, D.get());
        TEingabeFoKatForm F(nullptr, *E, Texte);
        TVerteilung V;
        V.VonZeile = 1;
        V.BisZeile = n;
        V.VonWert = 10;
        V.BisWert = 190;
        // Column 2 gets values from 10 to 190 spread over rows 1 to n.
        GridWerteVerteilen(F.Extender(), 2, V);
        F.Extender().Commit();
        // A copy, so C stays the same starting catalogue for every iteration.
        TForderungskatalog K = C;
        FoKatEingabeUebernehmen(F.Daten(), K);
        benchmark::DoNotOptimize(K.T[0][n]);
    }
}
BENCHMARK(BM_FoKatDialog)->Arg(181)->Unit(benchmark::kMillisecond);

void BM_Schranken(benchmark::State &State)
{
    const int n = int(State.range(0));
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    D->Steuerung.Stellungen = 181;
    D->Steuerung.Modus = 3;
    TOptimierungsAufgabe &T = D->Aufgabe;
    T.Register.Antrieb = 1;
    T.Register.Stellungen = 181;
    for (int i = 1; i <= 100; ++i) {
        TVarRegEintrag E;
        // Ids 65 to 164, named gam1 to gam100.
        E.Id = uint16_t(64 + i);
        E.Kurzname = "gam" + std::to_string(i);
        VarRegAdd(T.Register, E);
    }
    TVarVektor V;
    for (int i = 1; i <= 100 && int(V.size()) < n; ++i) V.push_back(uint16_t(64 + i));
    // Register entries come first, then ids 8193 onward until n is reached: for n = 250 that is
    // 100 + 150.
    for (int k = 1; k <= 181 && int(V.size()) < n; ++k) V.push_back(uint16_t(8192 + k));
    bool Changed = false;
    VarVektorSetzen(T, V, Changed);
    for (int i = 1; i <= T.Anzahl; ++i) OptVarGrenzenSetzen(T.Variablen[i], 1, 100);
    // Allocated once, outside the timed loop.
    auto S = std::make_unique<TSchrankenDaten>();
    for (auto _ : State) {
        SchrankenDatenSammeln(T, *D, *S);
        const TSchrankenFehler F = SchrankenPruefen(*S);
        benchmark::DoNotOptimize(F.Index);
    }
}
BENCHMARK(BM_Schranken)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace
