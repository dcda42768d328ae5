// The document file reader: any bytes; a document it accepts, saved and read again, is the same
// document, and saving that gives the same file.
#include <iterator>
#include <string_view>

#include "fuzz/FuzzDokumente.h"

namespace {

TGetriebeDaten &Frisch(std::unique_ptr<TGetriebeDaten> &D)
{
    if (!D) D = GetriebeDatenNew();
    FUZZ_CHECK(D != nullptr);
    GetriebeDatenClear(*D);
    return *D;
}

bool Lesen(TGetriebeDaten &D, std::vector<std::string> Zeilen)
{
    TTextLeser F(std::move(Zeilen));
    return GetriebeDatenLesen(D, F, true);
}

std::vector<std::string> Schreiben(const TGetriebeDaten &D)
{
    TTextSchreiber W;
    FUZZ_CHECK(GetriebeDatenSchreiben(D, W));
    return W.Zeilen();
}

// The save time is the only part of a file that may differ between two saves.
bool GleicheDatei(const std::vector<std::string> &A, const std::vector<std::string> &B)
{
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i) {
        const std::string_view a = A[i];
        if (a != B[i] && !a.starts_with("Datum:") && !a.starts_with("Zeit:")) return false;
    }
    return true;
}

// The record comparisons of the model use 1e-6, which 15 digits cannot hold for values beyond
// 1e9: compared here field by field within the model's tolerance or those digits.
void AbmessungenGleich(const TAbmessungen &A, const TAbmessungen &B)
{
    FUZZ_CHECK(A.Gueltig == B.Gueltig);
    for (int i = 1; i <= 2; ++i) {
        const TAntriebAbm &a = A.Antrieb[i], &b = B.Antrieb[i];
        const double Wa[] = {a.xA0, a.yA0, a.xH0, a.yH0, a.xM0, a.yM0, a.r2, a.rh, a.e2, a.gamma2, a.delta, a.x2H, a.y2H, a.x2P, a.y2P};
        const double Wb[] = {b.xA0, b.yA0, b.xH0, b.yH0, b.xM0, b.yM0, b.r2, b.rh, b.e2, b.gamma2, b.delta, b.x2H, b.y2H, b.x2P, b.y2P};
        for (size_t k = 0; k < std::size(Wa); ++k) FUZZ_CHECK(FuzzGleich(Wa[k], Wb[k]));
        FUZZ_CHECK(a.bb == b.bb);
    }
    for (int i = 1; i <= MaxDGB; ++i) {
        const TDGBAbm &a = A.DGB[i], &b = B.DGB[i];
        const double Wa[] = {a.xB0, a.yB0, a.e4, a.gamma4, a.r3, a.r4, a.x3K, a.y3K, a.x4D, a.y4D, a.w3K, a.w4D};
        const double Wb[] = {b.xB0, b.yB0, b.e4, b.gamma4, b.r3, b.r4, b.x3K, b.y3K, b.x4D, b.y4D, b.w3K, b.w4D};
        for (size_t k = 0; k < std::size(Wa); ++k) FUZZ_CHECK(FuzzGleich(Wa[k], Wb[k]));
        FUZZ_CHECK(a.bb == b.bb);
    }
}

void SteuerungGleich(const TAntriebSteuerung &A, const TAntriebSteuerung &B)
{
    FUZZ_CHECK(A.Gesetzt == B.Gesetzt && A.Stellungen == B.Stellungen);
    FUZZ_CHECK(A.Modus == B.Modus && A.KonstanteUebersetzung == B.KonstanteUebersetzung);
    FUZZ_CHECK(FuzzGleich(A.Uebersetzung, B.Uebersetzung) && FuzzGleich(A.Intervall, B.Intervall));
    for (int k = 1; k <= A.Stellungen && k <= MaxStellungen; ++k) {
        for (const TAntriebTabelle *T : {&A.Tabelle1, &A.Tabelle2}) {
            const TAntriebTabelle &U = T == &A.Tabelle1 ? B.Tabelle1 : B.Tabelle2;
            FUZZ_CHECK(FuzzGleich(T->Lage[k], U.Lage[k]) && FuzzGleich(T->Geschw[k], U.Geschw[k]) &&
                       FuzzGleich(T->Beschl[k], U.Beschl[k]));
        }
        FUZZ_CHECK(A.blkdef[k] == B.blkdef[k]);
    }
    // Texts beyond the positions are not saved.
    for (int k = 1; k <= A.Stellungen && k <= MaxGSTText; ++k) FUZZ_CHECK(A.GSTText[k] == B.GSTText[k]);
}

void KraefteGleich(const TAeussereKraefte &A, const TAeussereKraefte &B)
{
    const int n = A.Definiert ? FuzzKraftPunkte(A, A.DGBAnzahl) : 0;
    FUZZ_CHECK(B.Definiert == (n > 0));
    if (n == 0) return;
    FUZZ_CHECK(B.Punkte == n && B.DGBAnzahl == A.DGBAnzahl && B.Stellungen == A.Stellungen);
    for (int i = 1; i <= A.DGBAnzahl; ++i)
        for (int p = KraftK; p <= KraftS; ++p) {
            const TKraftAngriff &a = A.Angriff[i][p], &b = B.Angriff[i][p];
            FUZZ_CHECK(a.Gesetzt == b.Gesetzt);
            if (!a.Gesetzt) continue;
            FUZZ_CHECK(a.Tangential == b.Tangential);
            for (int k = 1; k <= A.Stellungen && k <= MaxStellungen; ++k) {
                FUZZ_CHECK(FuzzGleich(a.Betrag[k], b.Betrag[k]));
                if (!a.Tangential) FUZZ_CHECK(FuzzGleich(a.Richtung[k], b.Richtung[k]));
            }
        }
}

void AufgabeGleich(const TOptimierungsAufgabe &A, const TOptimierungsAufgabe &B)
{
    // A task of fewer than two variables is not saved.
    const bool Gespeichert = A.Definiert && A.Anzahl >= 2;
    FUZZ_CHECK(Gespeichert == B.Definiert);
    if (!Gespeichert) return;
    FUZZ_CHECK(A.Klasse == B.Klasse && A.Anzahl == B.Anzahl);
    for (int i = 1; i <= A.Anzahl; ++i) {
        const TOptVariable &a = A.Variablen[i], &b = B.Variablen[i];
        FUZZ_CHECK(a.Id == b.Id && a.Name == b.Name);
        FUZZ_CHECK(FuzzGleich(a.Untere, b.Untere) && FuzzGleich(a.Obere, b.Obere));
    }
    FUZZ_CHECK(A.Katalog.Klasse == B.Katalog.Klasse && A.Katalog.Anzahl == B.Katalog.Anzahl);
    FUZZ_CHECK(FuzzGleich(A.Katalog.MueMinSoll, B.Katalog.MueMinSoll));
    for (int t = 0; t <= 7; ++t)
        for (int k = 1; k <= A.Katalog.Anzahl && k <= MaxStellungen; ++k)
            FUZZ_CHECK(FuzzGleich(A.Katalog.T[t][k], B.Katalog.T[t][k]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static std::unique_ptr<TGetriebeDaten> D, E;
    const std::vector<std::string> Zeilen = FuzzLines(FuzzBytes(Data, Size));
    if (!Lesen(Frisch(D), Zeilen)) return 0;

    // Texts of the file that Windows-1252 cannot hold are saved as "?": the round trip starts
    // from what a save can keep.
    if (FuzzMehrdeutig(Zeilen)) return 0;
    const std::vector<std::string> Haltbar = FuzzThroughFile(Zeilen);
    if (Haltbar != Zeilen) FUZZ_CHECK(Lesen(Frisch(D), Haltbar));

    const std::vector<std::string> Datei1 = Schreiben(*D);
    if (FuzzMehrdeutig(Datei1)) return 0;
    FUZZ_CHECK(Lesen(Frisch(E), FuzzThroughFile(Datei1)));
    FUZZ_CHECK(!GetrStrukturChanged(D->Struktur, &E->Struktur));
    SteuerungGleich(D->Steuerung, E->Steuerung);
    AbmessungenGleich(D->Abmessungen, E->Abmessungen);
    FUZZ_CHECK(D->DateiInfo.Bearbeiter == E->DateiInfo.Bearbeiter);
    for (int i = 1; i <= 5; ++i) FUZZ_CHECK(D->DateiInfo.Vermerk[i] == E->DateiInfo.Vermerk[i]);
    KraefteGleich(D->Kraefte, E->Kraefte);
    AufgabeGleich(D->Aufgabe, E->Aufgabe);

    const std::vector<std::string> Datei2 = Schreiben(*E);
    // Points of groups the linkage lacks are lost on the first save.
    const TAeussereKraefte &K = D->Kraefte;
    if (!K.Definiert || K.Punkte == FuzzKraftPunkte(K, K.DGBAnzahl)) FUZZ_CHECK(GleicheDatei(Datei1, Datei2));
    return 0;
}
