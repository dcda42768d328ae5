// The section ":OptiDat" on its own, read against one of the test documents (chosen by the
// first byte: the variables it may name and its number of positions come from the document).
// A task it accepts, written and read again, is the same task.
#include "fuzz/FuzzDokumente.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1) return 0;
    const auto &Dokumente = FuzzDokumente();
    TGetriebeDaten &D = *Dokumente[Data[0] % Dokumente.size()];
    const std::vector<std::string> Zeilen = FuzzLines(FuzzBytes(Data + 1, Size - 1));

    TOptimierungsAufgabe T = D.Aufgabe;
    TTextLeser L(Zeilen);
    if (!OptiDatLesen(T, L, D.Steuerung.Stellungen)) {
        FUZZ_CHECK(!T.Definiert && T.Anzahl == 0);
        return 0;
    }
    TTextSchreiber W;
    FUZZ_CHECK(OptiDatSchreiben(T, W, D.Steuerung.Stellungen));
    if (!T.Definiert) {
        FUZZ_CHECK(W.Zeilen().empty());
        return 0;
    }
    FUZZ_CHECK(T.Anzahl >= 2 && T.Anzahl <= MaxOptVariablen);
    FUZZ_CHECK(!W.Zeilen().empty() && W.Zeilen().front() == ":OptiDat");
    if (FuzzMehrdeutig(W.Zeilen())) return 0;
    std::vector<std::string> Rest = FuzzThroughFile(W.Zeilen());
    Rest.erase(Rest.begin());

    TOptimierungsAufgabe E = D.Aufgabe;
    TTextLeser L2(Rest);
    FUZZ_CHECK(OptiDatLesen(E, L2, D.Steuerung.Stellungen));
    FUZZ_CHECK(L2.Eof());
    FUZZ_CHECK(E.Definiert && T.Klasse == E.Klasse && T.Anzahl == E.Anzahl);
    for (int i = 1; i <= T.Anzahl; ++i) {
        const TOptVariable &a = T.Variablen[i], &b = E.Variablen[i];
        FUZZ_CHECK(a.Id == b.Id && a.Name == b.Name);
        FUZZ_CHECK(FuzzGleich(a.Untere, b.Untere) && FuzzGleich(a.Obere, b.Obere));
    }
    FUZZ_CHECK(T.Katalog.Klasse == E.Katalog.Klasse && T.Katalog.Anzahl == E.Katalog.Anzahl);
    FUZZ_CHECK(FuzzGleich(T.Katalog.MueMinSoll, E.Katalog.MueMinSoll));
    for (int t = 0; t <= 7; ++t)
        for (int k = 1; k <= T.Katalog.Anzahl && k <= MaxStellungen; ++k)
            FUZZ_CHECK(FuzzGleich(T.Katalog.T[t][k], E.Katalog.T[t][k]));

    TTextSchreiber W2;
    FUZZ_CHECK(OptiDatSchreiben(E, W2, D.Steuerung.Stellungen));
    FUZZ_CHECK(W2.Zeilen() == W.Zeilen());
    return 0;
}
