/*
 * Drives the input of a document's synthesis task through the dialog interface TAufgabeDialoge. A
 * new task runs as a wizard of class, catalogue, variable vector, bounds and µ_min steps; each
 * step reports Ok and Changed, and the last three repeat on Cancel or on an abort the user takes
 * back. Editing an already defined task works on a heap copy of D.Aufgabe, so a cancelled or
 * unchanged edit leaves the document as it was. The copy is committed only when it stays defined
 * and something changed. After any change the document is marked modified and its actual values
 * are recomputed from the analysis.
 */
#include "selkan/engine/OptAufgabeEingabe.h"

#include <cmath>
#include <memory>

#include "selkan/engine/GetriebeDaten.h"

namespace {

// Valid classes are 1 … 8 and 128 … 135; anything else, including the 0 of a cleared task, fails.
bool KlasseGueltig(int Klasse)
{
    return KlasseUebertragung(Klasse) || KlasseFuehrung(Klasse);
}

// Guidance classes with bit 2 set (130, 131, 134, 135) carry plane positions, whose first angle
// T[4][1] is tied to the output group's dimension.
bool KlasseMitEbenenlagen(int Klasse)
{
    return KlasseFuehrung(Klasse) && (Klasse & 2) != 0;
}

// The catalogue of T made ready for the class and the document's positions.
void KatalogVorbereiten(TOptimierungsAufgabe &T, const TGetriebeDaten &D)
{
    // The reset flag is cleared first, so afterwards Zurueckgesetzt tells only whether this class
    // change discarded values; the position count is clamped by ForderungskatalogAnzahlSetzen.
    ForderungskatalogResetFlagClear(T.Katalog);
    ForderungskatalogKlasseSetzen(T.Katalog, T.Klasse);
    ForderungskatalogAnzahlSetzen(T.Katalog, OptAufgabeStellungen(D));
}

// The output group's angle dimension the first plane angle stands for; nullptr without one.
double *AbtriebWinkel(TGetriebeDaten &D, int Klasse)
{
    // Without an active output group in 1 … MaxDGB there is no angle to link.
    const int g = D.Struktur.AktDGB;
    if (g < 1 || g > MaxDGB)
        return nullptr;
    TDGBAbm &A = D.Abmessungen.DGB[g];
    // Bit 1 (rocker point) picks w4D, otherwise w3K; ForderungskatalogBezugSetzen reads the same
    // field back.
    return (Klasse & 1) ? &A.w4D : &A.w3K;
}

// A repeating wizard step: again after Cancel and after an abort the user takes back; False
// when the user confirmed the abort or the step showed nothing.
template <class Schritt>
bool Wiederholen(TAufgabeDialoge &Dlg, Schritt S)
{
    // Ok ends with success and Keins (nothing shown) with failure; Cancel, and Abort when the user
    // declines to end, show the step again.
    for (;;) {
        const TModalErgebnis R = S();
        if (R == TModalErgebnis::Ok)
            return true;
        if (R == TModalErgebnis::Keins)
            return false;
        if (R == TModalErgebnis::Abort && Dlg.AbbruchBestaetigen())
            return false;
    }
}

TModalErgebnis MueMinBearbeiten(TOptimierungsAufgabe &T, bool &Ok, TAufgabeDialoge &Dlg)
{
    bool Changed = false, Restriktion = false;
    double Mue = 0;
    // The dialog starts from 0 and no restriction rather than the task's stored values; the task
    // takes them only on Ok.
    const TModalErgebnis R = ShowMueMinDialog(Dlg, Ok, Changed, Restriktion, Mue);
    if (Ok) {
        T.Katalog.MueMinSoll = Mue;
        T.MueMinSollRestriktEnabled = Restriktion;
    }
    return R;
}

} // namespace

uint16_t SynthAufgabeAuswahl(int Klasse)
{
    // An invalid class falls back to 1, so the dialog always opens on some choice.
    if (!KlasseGueltig(Klasse))
        Klasse = 1;
    // Guidance sets bit 0 and moves the class's low three bits to bits 4–6, e.g. 134 → 1 + 16·6 =
    // 97.
    if (KlasseFuehrung(Klasse))
        return static_cast<uint16_t>(1 + 16 * (Klasse & 7));
    // Transmission adds 64 to twice the zero-based class, e.g. class 3 → 64 + 4 = 68 and class 6 →
    // 64 + 10 = 74.
    return static_cast<uint16_t>(64 + 2 * ((Klasse - 1) & 7));
}

int SynthAufgabeKlasse(uint16_t Auswahl)
{
    // Rebuilds guidance from bits 4–6, e.g. 97 (bits 0, 5, 6) → 128 + 0 + 2 + 4 = 134.
    if (Auswahl & 1)
        return 128 + ((Auswahl >> 4) & 1) + 2 * ((Auswahl >> 5) & 1) + 4 * ((Auswahl >> 6) & 1);
    // Transmission comes back only as 4 or 8, by bit 3: 68 gives 4, 74 gives 8.
    return (Auswahl & 8) ? 8 : 4;
}

const char *const MueMinBereichText = "Der eingegebene Wert liegt nicht im zulässigen Bereich.";

bool MueMinGueltig(double MueMin)
{
    // Inclusive 0 … 90 degrees; 0 stands for no required angle.
    return MueMin >= 0 && MueMin <= 90;
}

const char *const AufgabeAbbrechenText =
    "Wenn Sie die Erstellung der Optimierungsaufgabe abbrechen, gehen die bisherigen Eingaben verloren.\r\n\r\n"
    "Wollen Sie die Eingabe der Optimierungsaufgabe abbrechen?";

void ShowSynthAufgabeDialog(TAufgabeDialoge &Dlg, bool &Ok, bool &Changed, TOptimierungsAufgabe &T)
{
    Ok = false;
    Changed = false;
    int Klasse = T.Klasse;
    // The class is edited in a local copy, so a dialog result that fails KlasseGueltig leaves T as
    // it was, with Ok false.
    if (!Dlg.SynthAufgabe(Klasse) || !KlasseGueltig(Klasse))
        return;
    Changed = Klasse != T.Klasse;
    T.Klasse = static_cast<uint16_t>(Klasse);
    Ok = true;
}

void ForderungskatalogBearbeiten(TForderungskatalog &C, bool &Ok, bool &Changed, const TGetriebeDaten &D,
                                 TAufgabeDialoge &Dlg)
{
    Ok = false;
    // The grid edits a filled TFoKatEingabe; its values reach C only on OK, through
    // FoKatEingabeUebernehmen.
    auto E = std::make_unique<TFoKatEingabe>();
    FoKatEingabeFuellen(*E, C, &D);
    // With no rows the dialog is not shown and Ok stays false.
    if (FoKatZeilen(*E) > 0 && Dlg.Forderungskatalog(*E, D)) {
        FoKatEingabeUebernehmen(*E, C);
        Ok = true;
    }
    // Changed reports Zurueckgesetzt, set by a preceding class change that discarded values,
    // whether or not the grid was confirmed.
    Changed = C.Zurueckgesetzt;
}

TModalErgebnis VarVektorBearbeiten(TOptimierungsAufgabe &T, bool &Ok, bool &Changed, TAufgabeDialoge &Dlg)
{
    Ok = false;
    Changed = false;
    TVarVektor V = VarVektorIdsHolen(T);
    // The dialog gets a copy of the register, not the task's own.
    const auto Register = std::make_unique<TVariablenRegister>(T.Register);
    const TModalErgebnis R = Dlg.Variablenvektor(*Register, V);
    if (R != TModalErgebnis::Ok)
        return R;
    // A vector size that VarVektorOkErlaubt rejects counts as Cancel, which in the wizard shows
    // the step again.
    if (!VarVektorOkErlaubt(int(V.size())))
        return TModalErgebnis::Cancel;
    VarVektorSetzen(T, V, Changed);
    Ok = true;
    return R;
}

TModalErgebnis SchrankenBearbeiten(TOptimierungsAufgabe &T, const TGetriebeDaten &D, bool &Ok, bool &Changed,
                                   TAufgabeDialoge &Dlg)
{
    Ok = false;
    Changed = false;
    auto S = std::make_unique<TSchrankenDaten>();
    SchrankenDatenSammeln(T, D, *S);
    // No variables: Keins, which Wiederholen turns into a failed step.
    if (S->Anzahl <= 0)
        return TModalErgebnis::Keins;
    const TModalErgebnis R = Dlg.Schranken(*S);
    if (R != TModalErgebnis::Ok)
        return R;
    // The dialog checked them; a record that still fails is not taken.
    if (SchrankenPruefen(*S).Index != 0)
        return TModalErgebnis::Cancel;
    OptVarSchrankenSetzen(T, S->Untere, S->Obere, Changed);
    Ok = true;
    return R;
}

TModalErgebnis ShowMueMinDialog(TAufgabeDialoge &Dlg, bool &Ok, bool &Changed, bool &Restriktion, double &MueMin)
{
    Ok = false;
    Changed = false;
    bool R = Restriktion;
    double M = MueMin;
    const TModalErgebnis E = Dlg.MueMin(R, M);
    if (E != TModalErgebnis::Ok)
        return E;
    // An out-of-range value is refused as Cancel, leaving MueMin and Restriktion as they were.
    if (!MueMinGueltig(M))
        return TModalErgebnis::Cancel;
    // A 1e-9 tolerance on the angle, so 30 → 30.0000000001 is no change; a flipped restriction
    // always is.
    Changed = !(std::fabs(M - MueMin) <= 1e-9) || R != Restriktion;
    MueMin = M;
    Restriktion = R;
    Ok = true;
    return E;
}

void OptAufgabeNeu(TOptimierungsAufgabe &T, const TGetriebeDaten &D, TAufgabeDialoge &Dlg)
{
    // Starts from a cleared task; any failing step clears it again, so T.Definiert is true only
    // after all five steps succeeded.
    OptAufgabeClear(T);
    bool Ok = false, Changed = false;
    ShowSynthAufgabeDialog(Dlg, Ok, Changed, T);
    if (Ok) {
        KatalogVorbereiten(T, D);
        ForderungskatalogBearbeiten(T.Katalog, Ok, Changed, D, Dlg);
    }
    if (Ok)
        Ok = Wiederholen(Dlg, [&] { return VarVektorBearbeiten(T, Ok, Changed, Dlg); });
    if (Ok)
        Ok = Wiederholen(Dlg, [&] { return SchrankenBearbeiten(T, D, Ok, Changed, Dlg); });
    if (Ok)
        Ok = Wiederholen(Dlg, [&] { return MueMinBearbeiten(T, Ok, Dlg); });
    if (!Ok)
        OptAufgabeClear(T);
    T.Definiert = Ok;
}

void OptAufgabeBearbeiten(TGetriebeDaten &D, int Part, bool &Changed, TAufgabeDialoge &Dlg)
{
    Changed = false;
    TOptimierungsAufgabe &T = D.Aufgabe;
    bool WinkelSetzen = false;
    if (Part < 0 || Part > 5) {
        // Only −1 deletes; any other stray part number does nothing.
        if (Part == -1 && T.Definiert) {
            OptAufgabeClear(T);
            Changed = true;
        }
    } else if (!T.Definiert) {
        // With no task yet, every part 0 … 5 runs the wizard directly on the document's task.
        OptAufgabeNeu(T, D, Dlg);
        Changed = T.Definiert;
    } else {
        // A full copy of the task: all edits go to *K and reach D.Aufgabe only through the commit
        // below.
        auto K = std::make_unique<TOptimierungsAufgabe>(T);
        bool Ok = false, Geaendert = false, Schritt = false;
        switch (Part) {
        case 0:
            OptAufgabeNeu(*K, D, Dlg);
            Geaendert = K->Definiert;
            break;
        case 1:
        case 2: {
            bool KlasseNeu = false;
            if (Part == 1) {
                // After a confirmed class, the plane angle is refreshed from the output group so
                // the catalogue starts from the current dimension.
                ShowSynthAufgabeDialog(Dlg, Ok, KlasseNeu, *K);
                if (Ok)
                    ForderungskatalogBezugSetzen(*K, D);
                Geaendert = Ok && KlasseNeu;
            }
            // A changed class forces the catalogue step, since KatalogVorbereiten may have
            // discarded its values.
            if (Part == 2 || Geaendert) {
                KatalogVorbereiten(*K, D);
                ForderungskatalogBearbeiten(K->Katalog, Ok, Schritt, D, Dlg);
                if (Ok && Schritt)
                    Geaendert = true;
                // Cancelling the forced catalogue step after a class change makes the copy
                // undefined, so nothing is committed.
                if (!Ok && Part == 1)
                    K->Definiert = false;
                // For plane-position classes, a first angle that differs from the output group's
                // dimension by 1e-9 or more is written to that dimension on commit.
                if (Ok && KlasseMitEbenenlagen(K->Klasse))
                    if (const double *W = AbtriebWinkel(D, K->Klasse))
                        WinkelSetzen = !(std::fabs(*W - K->Katalog.T[4][1]) < 1e-9);
            }
            break;
        }
        case 3:
        case 4: {
            bool VektorNeu = false;
            if (Part == 3) {
                VarVektorBearbeiten(*K, Ok, VektorNeu, Dlg);
                Geaendert = Ok && VektorNeu;
            }
            // A changed vector forces the bounds step; cancelling it after Part 3 drops the whole
            // edit.
            if (Part == 4 || Geaendert) {
                SchrankenBearbeiten(*K, D, Ok, Schritt, Dlg);
                if (Ok && Schritt)
                    Geaendert = true;
                if (!Ok && Part == 3)
                    K->Definiert = false;
            }
            break;
        }
        case 5:
            // Edits the copy's angle and restriction in place; the change counts only when the
            // dialog ended with Ok.
            ShowMueMinDialog(Dlg, Ok, Geaendert, K->MueMinSollRestriktEnabled, K->Katalog.MueMinSoll);
            Geaendert = Ok && Geaendert;
            break;
        default:
            break;
        }
        // Otherwise the copy is discarded, and neither the task nor the output group's angle
        // changes.
        if (K->Definiert && Geaendert) {
            T = *K;
            if (WinkelSetzen) {
                if (double *W = AbtriebWinkel(D, T.Klasse))
                    *W = T.Katalog.T[4][1];
                // The analysis and its actual values belong to the old dimensions now.
                D.AnalyseGueltig = false;
            }
            Changed = true;
        } else {
            WinkelSetzen = false;
        }
    }
    // Any change, a deletion included, marks the document modified and recomputes the actual
    // values, which leaves them cleared when the analysis is not valid.
    if (Changed) {
        OptAufgabeSetModified(D);
        IstWerteBerechnen(D);
    }
}
