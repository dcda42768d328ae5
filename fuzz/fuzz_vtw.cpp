// The project file reader (*.vtw): any bytes. A project it reads, saved and read again, is the
// same project, and saving that gives the same file. (Its formulas are compiled by fuzz_formel;
// checking all 251 of them here would cost more than the rest of the run.)
#include <cmath>

#include "fuzz/FuzzDokumente.h"
#include "vortan/engine/VortanData.h"

namespace {

void GleichesProjekt(const TVortanData &A, const TVortanData &B)
{
    FUZZ_CHECK(A.N == B.N);
    FUZZ_CHECK(A.Formulas.F == B.Formulas.F && A.Formulas.H == B.Formulas.H && A.Formulas.G == B.Formulas.G);
    for (int i = 0; i < VortanMaxN && i < A.N; ++i) {
        FUZZ_CHECK(FuzzGleich(A.XMin[i], B.XMin[i]) && FuzzGleich(A.XMax[i], B.XMax[i]));
        FUZZ_CHECK(FuzzGleich(A.X0[i], B.X0[i]));
        if (A.XStarValid) FUZZ_CHECK(FuzzGleich(A.XStar[i], B.XStar[i]));
    }
    FUZZ_CHECK(A.FCalls == B.FCalls && A.BestValues == B.BestValues);
    FUZZ_CHECK(A.XStarValid == B.XStarValid && A.HasCalls == B.HasCalls && A.Minimize == B.Minimize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    // A project record holds its iteration history of 5000 vectors: made once.
    static TVortanData *D = [] {
        auto *P = new TVortanData;
        VortanDataInit(*P);
        return P;
    }();
    static TVortanData *E = [] {
        auto *P = new TVortanData;
        VortanDataInit(*P);
        return P;
    }();

    const std::vector<std::string> Zeilen = FuzzLines(FuzzBytes(Data, Size));
    int16_t Version = 0;
    bool Erfolg = false;
    VortanDataLoad(*D, Zeilen, Version, Erfolg);
    if (!Erfolg) return 0;
    FUZZ_CHECK(D->N >= 0 && D->N <= VortanMaxN);
    (void)VortanDataCheckBounds(*D);

    const std::vector<std::string> Datei1 = VortanDataSaveLines(*D);
    if (FuzzMehrdeutig(Datei1)) return 0;
    VortanDataLoad(*E, FuzzThroughFile(Datei1), Version, Erfolg);
    FUZZ_CHECK(Erfolg);
    FUZZ_CHECK(Version == VtwVersion403);
    GleichesProjekt(*D, *E);
    FUZZ_CHECK(VortanDataSaveLines(*E) == Datei1);
    return 0;
}
