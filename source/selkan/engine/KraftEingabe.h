#pragma once
// The external forces input without windows: the working copy of the overview (per point of
// application its force and angle columns, flags and tangential directions), its copy-back with
// change detection, the point names, and the cell navigation of the value table.
#include <string>

#include "selkan/engine/AeussereKraefte.h"
#include "selkan/engine/AnalyseDaten.h"

constexpr int MaxKraftPunkte = 2 * MaxDGB;  // point 2i − 1 is K, 2i is S of group i

// A point of application in the working copy: its force record, whose direction column shows 0
// while the force is tangential, and the direction against the motion per position.
struct TKraftPunkt : TKraftAngriff {
    TGstDoubles Tangente{};
};

struct TKraftArbeitskopie {
    int Gruppen = 0;
    int Stellungen = 0;
    int Antrieb = 0;
    RangeArray<TKraftPunkt, 1, MaxKraftPunkte> Punkt;
};

// Builds the working copy from the document's forces and its analysis results.
void KraftArbeitskopieAufbauen(TKraftArbeitskopie &W, const TAeussereKraefte &F, const TAnalyseDaten &R);
// Copies the working copy back; true when anything changed.
bool KraftArbeitskopieZurueck(const TKraftArbeitskopie &W, TAeussereKraefte &F);

// "K(3)", "S(4)", "K(5)" …; from point 3 on one higher for drive type 6.
std::string KraftPunktName(int j, int Antrieb);
// The link number that carries point j.
int KraftPunktGlied(int j, int Antrieb);

// Current cell and scrolling of the force table: rows 1 … n, columns 1 (force) and 2 (angle).
class TKraftTabelleNav {
public:
    static constexpr int Sichtbar = 10;

    void Setzen(int n, int Spalten);
    int n() const { return Fn; }
    int Spalten() const { return FSpalten; }
    void SetSpalten(int s);  // 1 with the tangential flag; moves a cell of column 2 to column 1
    int Spalte() const { return FSpalte; }
    int Zeile() const { return FZeile; }
    int Oben() const { return FOben; }  // first visible row

    // Each moves the current cell and scrolls it into view; false when nothing moved.
    bool Gehe(int Spalte, int Zeile);
    bool Enter();
    bool Hoch();
    bool Runter();
    bool Links();
    bool Rechts();
    int ScrollMax() const { return Fn > Sichtbar ? Fn - Sichtbar : 0; }
    bool ScrollAktiv() const { return Fn > Sichtbar; }
    int ScrollPosition() const { return FOben - 1; }
    // The scroll bar moved: the current cell stays inside the visible rows (true when it moved).
    bool Scrollen(int Position);

private:
    int Fn = 1, FSpalten = 2, FSpalte = 1, FZeile = 1, FOben = 1;
};
