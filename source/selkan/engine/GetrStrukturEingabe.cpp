/*
 * Runs the dialog chain that builds or edits a linkage structure, and keeps the text rows of its
 * structure picture. GetrStrukturEingeben works on a copy and repeats Durchgang passes until the
 * dialogs confirm the structure or one is cancelled. Each pass asks for the drive, the first
 * group, the group count, and then each further group's type and coupling points. TBelegtePunkte
 * tracks which connection points a pass has already taken, and KopplungVorgabe picks a free
 * default from it. Only an accepted result is copied back, and the picture's Marke decides per row
 * whether the previous or current text shows.
 */
#include "selkan/engine/GetrStrukturEingabe.h"

#include <algorithm>

bool TBelegtePunkte::Enthaelt(int Punkt) const
{
    // 0 marks an empty slot, so it is never reported as taken.
    return Punkt != 0 && std::find(Code.begin(), Code.end(), Punkt) != Code.end();
}

void TBelegtePunkte::Anhaengen(int Punkt)
{
    // Duplicates and 0 are ignored, and when no slot is free the point is dropped.
    if (Punkt == 0 || Enthaelt(Punkt)) return;
    for (int &c : Code)
        if (c == 0) {
            c = Punkt;
            return;
        }
}

void TBelegtePunkte::Ersetzen(int Alt, int Neu)
{
    // Only the first match is replaced; if Alt is 0 or not found, Neu is appended instead.
    for (int &c : Code)
        if (c == Alt && Alt != 0) {
            c = Neu;
            return;
        }
    Anhaengen(Neu);
}

int KopplungGruppe(int Gruppe)
{
    // Group numbers out of range are treated as group 2.
    return (Gruppe < 2 || Gruppe > MaxDGB) ? 2 : Gruppe;
}

bool KopplungVerfuegbar(int Punkt, int Gruppe, const TBelegtePunkte &Belegt)
{
    if (Punkt < 1 || Punkt > 12) return false;
    // Group g may take points 1 … 2g, that is, the drive link's points and those of earlier
    // groups; for example, group 3 accepts 6 but not 7.
    return KopplungGruppe(Gruppe) >= (Punkt + 1) / 2 && !Belegt.Enthaelt(Punkt);
}

int KopplungVorgabe(int Aktuell, int Gruppe, const TBelegtePunkte &Belegt)
{
    if (KopplungVerfuegbar(Aktuell, Gruppe, Belegt)) return Aktuell;
    // The search starts at the highest pair and tries the odd point before the even one, so for
    // group 3 with nothing taken the default is 5.
    for (int k = 5; k >= 0; --k) {
        if (KopplungVerfuegbar(2 * k + 1, Gruppe, Belegt)) return 2 * k + 1;
        if (KopplungVerfuegbar(2 * k + 2, Gruppe, Belegt)) return 2 * k + 2;
    }
    return 0;
}

namespace {

int GruppenZaehlen(const TGetriebeStruktur &S)
{
    int n = 0;
    for (int i = 1; i <= MaxDGB; ++i)
        if (S.DGBTyp[i] != 0) ++n;
    return n;
}

// One pass of the chain; false on a Cancel.
bool Durchgang(TGetriebeStruktur &W, TStrukturDialoge &Dlg)
{
    TBelegtePunkte Belegt;
    int Antrieb = W.Antrieb;
    if (!Dlg.Antriebsmoeglichkeiten(Antrieb)) return false;
    W.Antrieb = Antrieb;
    Dlg.StrukturAnzeigen(W, 0);

    int Typ = W.DGBTyp[1];
    if (!Dlg.ErsterDGB(Typ, W.Antrieb)) return false;
    W.DGBTyp[1] = Typ;
    Dlg.StrukturAnzeigen(W, 1);

    int Anzahl = GruppenZaehlen(W);
    if (!Dlg.WeitereDGB(Anzahl)) return false;
    // The dialog's count is clamped to 1 … MaxDGB, and groups past it are cleared so that later
    // passes and GruppenZaehlen see only the kept ones.
    Anzahl = std::clamp(Anzahl, 1, MaxDGB);
    for (int i = Anzahl + 1; i <= MaxDGB; ++i) {
        W.DGBTyp[i] = 0;
        if (i >= 2) {
            W.Anschluss1[i] = 0;
            W.Anschluss2[i] = 0;
        }
    }
    W.DGBAnzahl = Anzahl;

    // As in the parser, drives 3 and 4 block the drive link's points.
    if (W.Antrieb == 3 || W.Antrieb == 4) {
        Belegt.Anhaengen(1);
        Belegt.Anhaengen(2);
    }
    for (int i = 2; i <= W.DGBAnzahl; ++i) {
        Typ = W.DGBTyp[i];
        if (!Dlg.WeitererDGB(Typ, W.Antrieb, i)) return false;
        W.DGBTyp[i] = Typ;
        if (!DGBZweiPunkte(Typ)) {
            // A group that was two-point before keeps no second coupling.
            W.Anschluss2[i] = 0;
            int P = KopplungVorgabe(W.Anschluss1[i], i, Belegt);
            // The pass ends when no point is free or the dialog is cancelled.
            if (P == 0 || !Dlg.Kopplungswahl(P, TKopplungArt::Einpunktig, i, Belegt, W.Antrieb)) return false;
            Belegt.Anhaengen(P);
            W.Anschluss1[i] = P;
        } else {
            int P = KopplungVorgabe(W.Anschluss1[i], i, Belegt);
            if (P == 0 || !Dlg.Kopplungswahl(P, TKopplungArt::Erster, i, Belegt, W.Antrieb)) return false;
            Belegt.Anhaengen(P);
            // Never both points of the drive link.
            int Extra = 0;
            if (P == 1) Extra = 2;
            if (P == 2) Extra = 1;
            // When the first point is 1 or 2, the other drive point is blocked only for the second
            // choice; if it was already taken, Extra becomes 0 so nothing is released later.
            if (Extra != 0 && !Belegt.Enthaelt(Extra))
                Belegt.Anhaengen(Extra);
            else
                Extra = 0;
            W.Anschluss1[i] = P;
            int Q = KopplungVorgabe(W.Anschluss2[i], i, Belegt);
            if (Q == 0 || !Dlg.Kopplungswahl(Q, TKopplungArt::Zweiter, i, Belegt, W.Antrieb)) return false;
            // The second point takes the place of the extra mark; without one it is appended.
            if (Extra != 0)
                Belegt.Ersetzen(Extra, Q);
            else
                Belegt.Anhaengen(Q);
            W.Anschluss2[i] = Q;
        }
        Dlg.StrukturAnzeigen(W, i);
    }
    return true;
}

}  // namespace

bool GetrStrukturEingeben(TGetriebeStruktur &S, TStrukturDialoge &Dlg, bool &Changed)
{
    Dlg.StrukturAnzeigen(S, -1);
    TGetriebeStruktur W;
    GetrStrukturInit(W);
    // W starts from the current structure but stays invalid until a pass is confirmed.
    if (S.Gueltig) {
        GetrStrukturCopy(W, &S);
        W.Gueltig = false;
    }
    bool Ok = false;
    // A rejected structure starts another pass from W's current values, while a cancel leaves the
    // loop with Ok false and S untouched.
    for (;;) {
        if (!Durchgang(W, Dlg)) break;
        if (Dlg.StrukturKorrekt()) {
            Ok = true;
            break;
        }
    }
    if (Ok) {
        // Same derivation as in GetrStrukturFromString: the output group is the last group, and
        // PunktH is set when any group uses code 2.
        W.AktDGB = W.DGBAnzahl;
        W.PunktH = false;
        for (int i = 2; i <= W.DGBAnzahl; ++i)
            if (W.Anschluss1[i] == 2 || (DGBZweiPunkte(W.DGBTyp[i]) && W.Anschluss2[i] == 2)) W.PunktH = true;
        W.Gueltig = true;
        // Changed is only ever set, never cleared, so the caller must reset it.
        if (GetrStrukturChanged(W, &S) || !S.Gueltig) {
            GetrStrukturCopy(S, &W);
            Changed = true;
        }
    }
    Dlg.StrukturAnzeigen(S, 99);
    return Ok;
}

std::string StrukturBildZeile(const TGetriebeStruktur &S, int Zeile)
{
    if (Zeile == 0) return AntriebKurzname(S.Antrieb);
    if (Zeile < 1 || Zeile > MaxDGB) return {};
    const int Typ = S.DGBTyp[Zeile];
    if (Typ == 0) return {};
    // Group 1 is shown on codes 1 and −1, the A points of links 2 and 5; for example, RRP on code
    // 3 reads "RRP K(3)".
    const int C1 = Zeile == 1 ? 1 : S.Anschluss1[Zeile];
    const int C2 = Zeile == 1 ? -1 : S.Anschluss2[Zeile];
    std::string T = DGBKurzname(Typ) + " " + AnschlussPunktName(S.Antrieb, C1);
    if (DGBZweiPunkte(Typ)) T += "," + AnschlussPunktName(S.Antrieb, C2);
    return T;
}

void StrukturBildAktualisieren(TStrukturBild &B, const TGetriebeStruktur &S, int Element)
{
    if (Element < 0) {
        // A negative Element stores the previous structure's rows and sets Marke to 0, so every
        // row is grey and shows them.
        B.Marke = 0;
        for (int z = 0; z <= MaxDGB; ++z) B.Vorher[size_t(z)] = S.Gueltig ? StrukturBildZeile(S, z) : std::string();
        return;
    }
    // Element e makes rows 0 … e current and greys the rows after it, while 6 and above, such as
    // 99, greys none.
    B.Marke = Element <= 5 ? Element + 1 : -1;
    B.Aktuell[0] = StrukturBildZeile(S, 0);
    for (int z = 1; z <= MaxDGB; ++z)
        B.Aktuell[size_t(z)] = (S.DGBTyp[z] != 0 && z <= Element) ? StrukturBildZeile(S, z) : std::string();
}

bool StrukturBildZeileGrau(const TStrukturBild &B, int Zeile)
{
    // A Marke of −1 turns greying off.
    return B.Marke >= 0 && Zeile >= B.Marke;
}

const std::string &StrukturBildText(const TStrukturBild &B, int Zeile)
{
    return StrukturBildZeileGrau(B, Zeile) ? B.Vorher[size_t(Zeile)] : B.Aktuell[size_t(Zeile)];
}
