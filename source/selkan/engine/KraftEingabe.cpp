/*
 * Moves external force data between the document's force records and an editable working copy, and
 * keeps track of the current cell of the force value table. KraftArbeitskopieAufbauen fills one
 * record per point of application from the forces and the analysis results. After editing,
 * KraftArbeitskopieZurueck writes the copy back and reports whether anything the user can change
 * now differs. Point j belongs to group (j + 1) / 2, with odd j for K and even j for S, and
 * KraftPunktGlied and KraftPunktName label points by the same numbering. TKraftTabelleNav keeps
 * row, column and first visible row consistent; every move goes through Gehe.
 */
#include "selkan/engine/KraftEingabe.h"

#include <algorithm>
#include <cmath>

namespace {

bool Abweichend(double a, double b)
{
    // Tolerance for change detection: values closer than 1e-6 count as unchanged.
    return std::fabs(a - b) > 1e-6;
}

}  // namespace

void KraftArbeitskopieAufbauen(TKraftArbeitskopie &W, const TAeussereKraefte &F, const TAnalyseDaten &R)
{
    // The analysis counts are clamped to the array bounds before they drive any loop.
    W.Gruppen = std::clamp(int(R.DGBAnzahl), 0, MaxDGB);
    W.Stellungen = std::clamp(int(R.Stellungen), 0, MaxStellungen);
    W.Antrieb = R.Antrieb[1] ? R.Antrieb[1]->Typ : 0;
    const int n = W.Stellungen;
    for (int j = 1; j <= MaxKraftPunkte; ++j) {
        TKraftPunkt &P = W.Punkt[j];
        KraftAngriffClear(P);
        P.Tangente.Fill(0);
        // Example: points 1 and 2 give group 1, points 3 and 4 give group 2. Points of groups
        // beyond the analysed count stay cleared.
        const int i = (j + 1) / 2;
        if (i > W.Gruppen) continue;
        const TKraftAngriff &A = F.Angriff[i][j % 2 == 1 ? KraftK : KraftS];
        // Flags are taken only from a defined force set; otherwise the cleared flags remain.
        if (F.Definiert) {
            P.Gesetzt = A.Gesetzt;
            P.Tangential = A.Tangential;
        }
        const TPunktTabelle *T = nullptr;
        if (R.DGB[i]) T = j % 2 == 1 ? &R.DGB[i]->K : &R.DGB[i]->S;
        for (int k = 1; k <= n; ++k) {
            if (P.Gesetzt) {
                P.Betrag[k] = A.Betrag[k];
                // A tangential force shows 0 in its direction column; its actual direction is in
                // Tangente.
                P.Richtung[k] = P.Tangential ? 0.0 : A.Richtung[k];
            }
            // Tangente is filled whenever the group has results, whether the point is set or not.
            // It is the direction of the point's velocity turned by 180 degrees, e.g. 30 gives
            // 210.
            if (T) P.Tangente[k] = Winkel0bis360(T->vRichtung[k] + 180.0);
        }
    }
}

bool KraftArbeitskopieZurueck(const TKraftArbeitskopie &W, TAeussereKraefte &F)
{
    bool Geaendert = false;
    const int n = W.Stellungen;
    bool Irgendeiner = false;
    for (int i = 1; i <= W.Gruppen; ++i) {
        for (int p = KraftK; p <= KraftS; ++p) {
            const TKraftPunkt &P = W.Punkt[2 * i - 1 + p];
            TKraftAngriff &A = F.Angriff[i][p];
            // All MaxStellungen positions are visited; positions beyond n and all positions of
            // unset points are zeroed without counting as a change.
            for (int k = 1; k <= MaxStellungen; ++k) {
                if (k > n || !P.Gesetzt) {
                    A.Betrag[k] = 0;
                    A.Richtung[k] = 0;
                    continue;
                }
                if (Abweichend(A.Betrag[k], P.Betrag[k])) {
                    A.Betrag[k] = P.Betrag[k];
                    Geaendert = true;
                }
                // Tangential directions come from the analysis, so copying them back is not a user
                // change.
                if (P.Tangential) {
                    A.Richtung[k] = P.Tangente[k];
                } else if (Abweichend(A.Richtung[k], P.Richtung[k])) {
                    A.Richtung[k] = P.Richtung[k];
                    Geaendert = true;
                }
            }
            if (P.Gesetzt) {
                Irgendeiner = true;
                // F.Punkte counts set points and moves by one with each flag that flips.
                if (!A.Gesetzt) {
                    A.Gesetzt = true;
                    ++F.Punkte;
                    Geaendert = true;
                }
                if (A.Tangential != P.Tangential) {
                    A.Tangential = P.Tangential;
                    Geaendert = true;
                }
            } else {
                if (A.Gesetzt) {
                    A.Gesetzt = false;
                    --F.Punkte;
                    Geaendert = true;
                }
                A.Tangential = false;
            }
        }
    }
    // The force set is defined exactly when at least one point of an analysed group is set.
    if (F.Definiert != Irgendeiner) {
        F.Definiert = Irgendeiner;
        Geaendert = true;
    }
    F.Stellungen = n;
    F.DGBAnzahl = W.Gruppen;
    return Geaendert;
}

int KraftPunktGlied(int j, int Antrieb)
{
    // Example: j 1 gives link 3 (K(3)) and j 2 gives link 4 (S(4)); with drive type 6, j 3 gives 6
    // instead of 5.
    return j + 2 + ((j >= 3 && Antrieb == 6) ? 1 : 0);
}

std::string KraftPunktName(int j, int Antrieb)
{
    return std::string(j % 2 == 1 ? "K(" : "S(") + std::to_string(KraftPunktGlied(j, Antrieb)) + ")";
}

void TKraftTabelleNav::Setzen(int n, int Spalten)
{
    // Resets to the top left cell; n is clamped to 1 … MaxStellungen and the column count to 1 …
    // 2.
    Fn = std::clamp(n, 1, MaxStellungen);
    FSpalten = std::clamp(Spalten, 1, 2);
    FSpalte = 1;
    FZeile = 1;
    FOben = 1;
}

void TKraftTabelleNav::SetSpalten(int s)
{
    FSpalten = std::clamp(s, 1, 2);
    if (FSpalte > FSpalten) FSpalte = FSpalten;
}

bool TKraftTabelleNav::Gehe(int Spalte, int Zeile)
{
    Spalte = std::clamp(Spalte, 1, FSpalten);
    Zeile = std::clamp(Zeile, 1, Fn);
    // Returns false when the clamped target is the current cell, e.g. Hoch in row 1.
    if (Spalte == FSpalte && Zeile == FZeile) return false;
    FSpalte = Spalte;
    FZeile = Zeile;
    // Scrolling shows up to three rows beyond the target. With n 30 and rows 1 … 10 visible,
    // moving to row 11 makes row 5 the top (min(14, 30) − 10 + 1), so rows 5 … 14 show. Moving
    // above the top puts the target three rows below the new top.
    if (FZeile >= FOben + Sichtbar)
        FOben = std::min(FZeile + 3, Fn) - Sichtbar + 1;
    else if (FZeile < FOben)
        FOben = std::max(1, FZeile - 3);
    // Keeps the last page full: with n 12, ScrollMax is 2, so the top row is at most 3.
    FOben = std::clamp(FOben, 1, ScrollMax() + 1);
    return true;
}

bool TKraftTabelleNav::Enter()
{
    // Enter walks row by row and wraps from the last cell back to row 1.
    if (FSpalte < FSpalten) return Gehe(FSpalte + 1, FZeile);
    return Gehe(1, FZeile < Fn ? FZeile + 1 : 1);
}

bool TKraftTabelleNav::Hoch()
{
    return Gehe(FSpalte, FZeile - 1);
}

bool TKraftTabelleNav::Runter()
{
    return Gehe(FSpalte, FZeile + 1);
}

bool TKraftTabelleNav::Links()
{
    if (FSpalte > 1) return Gehe(FSpalte - 1, FZeile);
    // Left from column 1 goes to the last column of the previous row; in the first cell nothing
    // moves.
    if (FZeile > 1) return Gehe(FSpalten, FZeile - 1);
    return false;
}

bool TKraftTabelleNav::Rechts()
{
    if (FSpalte < FSpalten) return Gehe(FSpalte + 1, FZeile);
    if (FZeile < Fn) return Gehe(1, FZeile + 1);
    return false;
}

bool TKraftTabelleNav::Scrollen(int Position)
{
    // Position is zero-based, and the current row is pulled into the rows now visible. Example:
    // with n 30, row 2 and Position 10, rows 11 … 20 show and row 2 becomes 11.
    FOben = std::clamp(Position, 0, ScrollMax()) + 1;
    const int Alt = FZeile;
    FZeile = std::clamp(FZeile, FOben, std::min(Fn, FOben + Sichtbar - 1));
    return FZeile != Alt;
}
