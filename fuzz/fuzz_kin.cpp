// The section ":Kin" on its own. The first two bytes choose the number of groups and positions
// (each one step beyond the valid range as well); the rest is the section after its tag line.
// Forces it accepts, written and read again, are the same forces.
#include "fuzz/FuzzDokumente.h"

namespace {

void Gleich(const TAeussereKraefte &A, const TAeussereKraefte &B, int Gruppen, int Stellungen)
{
    const int n = FuzzKraftPunkte(A, Gruppen);
    FUZZ_CHECK(n == FuzzKraftPunkte(B, Gruppen));
    FUZZ_CHECK(B.Definiert == (n > 0) && B.Punkte == n);
    for (int i = 1; i <= Gruppen; ++i)
        for (int p = KraftK; p <= KraftS; ++p) {
            const TKraftAngriff &a = A.Angriff[i][p], &b = B.Angriff[i][p];
            FUZZ_CHECK(a.Gesetzt == b.Gesetzt);
            if (!a.Gesetzt) continue;
            FUZZ_CHECK(a.Tangential == b.Tangential);
            for (int k = 1; k <= Stellungen; ++k) {
                FUZZ_CHECK(FuzzGleich(a.Betrag[k], b.Betrag[k]));
                if (!a.Tangential) FUZZ_CHECK(FuzzGleich(a.Richtung[k], b.Richtung[k]));
            }
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 2) return 0;
    const int Gruppen = Data[0] % (MaxDGB + 2);
    const int Stellungen = Data[1] % (MaxStellungen + 2);
    const std::vector<std::string> Zeilen = FuzzLines(FuzzBytes(Data + 2, Size - 2));

    static TAeussereKraefte F, E;
    TTextLeser L(Zeilen);
    if (!KinLesen(F, Gruppen, Stellungen, L)) return 0;
    FUZZ_CHECK(Gruppen <= MaxDGB && Stellungen <= MaxStellungen);

    TTextSchreiber W;
    FUZZ_CHECK(KinSchreiben(F, W));
    if (W.Zeilen().empty()) {
        FUZZ_CHECK(!F.Definiert);
        return 0;
    }
    FUZZ_CHECK(F.Definiert);
    if (FuzzMehrdeutig(W.Zeilen())) return 0;
    FUZZ_CHECK(W.Zeilen().front() == ":Kin");
    std::vector<std::string> Rest = FuzzThroughFile(W.Zeilen());
    Rest.erase(Rest.begin());
    TTextLeser L2(Rest);
    FUZZ_CHECK(KinLesen(E, Gruppen, Stellungen, L2));
    FUZZ_CHECK(L2.Eof());
    Gleich(F, E, Gruppen, Stellungen);

    TTextSchreiber W2;
    FUZZ_CHECK(KinSchreiben(E, W2));
    if (F.Punkte == FuzzKraftPunkte(F, Gruppen)) FUZZ_CHECK(W2.Zeilen() == W.Zeilen());
    return 0;
}
