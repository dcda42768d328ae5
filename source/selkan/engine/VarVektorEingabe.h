#pragma once
// The variable vector and the bounds of a synthesis task as their dialogs edit them: list
// lines, button states, adding and moving variables, the offers of the selection dialog with
// the start value rule, applying a vector to a task and the checks of the bounds.
#include <cstdint>
#include <string>
#include <vector>

#include "selkan/engine/OptiAufgabe.h"
#include "selkan/engine/SchrankenDaten.h"

// The identifiers of the variables in order (at most 250).
using TVarVektor = std::vector<uint16_t>;

TVarVektor VarVektorIdsHolen(const TOptimierungsAufgabe &T);
// Rebuilds the variable list in the order of V: a variable keeps the bounds it had, a new one gets
// 0 and 0; Changed when the count or an identifier at some place differs.
void VarVektorSetzen(TOptimierungsAufgabe &T, const TVarVektor &V, bool &Changed);

// A list line: identifier, "|", short name, "|", long name.
std::string VarListenZeile(const TVariablenRegister &R, uint16_t Id);
// Field n of a line (fields separated by "|"); "" when it has fewer.
std::string VarListenFeld(const std::string &Zeile, int n);
// The identifier of a line (field 0); 0 when it does not read.
uint16_t VarListenId(const std::string &Zeile);

struct TVarVektorKnoepfe {
    bool Liste = false;
    bool Hinzufuegen = false;
    bool Entfernen = false;
    bool AllesLoeschen = false;
    bool NachOben = false;
    bool NachUnten = false;
    bool Ok = false;
};
// Aktuell is the current line (0-based, −1 none).
TVarVektorKnoepfe VarVektorKnoepfe(int Anzahl, int Aktuell);
bool VarVektorOkErlaubt(int Anzahl);

// Removes line Aktuell; the new current line (the next one, or the new last; −1 when empty).
int VarVektorEntfernen(TVarVektor &V, int Aktuell);
// Swaps line Aktuell with its neighbour (Richtung −1 up, +1 down); the new current line.
int VarVektorVerschieben(TVarVektor &V, int Aktuell, int Richtung);

extern const char *const VarVektorZuVieleText;
struct TVarHinzufuegen {
    bool ZuViele = false;  // show VarVektorZuVieleText
    int Aktuell = -1;      // the first appended line, −1 when nothing was appended
};
// Appends the chosen identifiers in order: the k-th only while k + the count before is below
// 250, and only when it is not in the vector yet.
TVarHinzufuegen VarVektorHinzufuegen(TVarVektor &V, const std::vector<uint16_t> &Gewaehlt);

// What "Variable hinzufügen" offers: registry entries and drive-table identifiers not yet in V;
// the start value only without any single position in V, single positions only without it.
struct TVarAngebot {
    std::vector<uint16_t> Konstruktiv;
    std::vector<uint16_t> Antrieb;
};
TVarAngebot VarAngebot(const TVariablenRegister &R, const TVarVektor &V);

// The start value and the single positions exclude each other in a selection of the drive page:
// when the first line is the start value, a selected focus line on it deselects the others, and a
// selected focus line elsewhere deselects the start value. True when the selection changed.
bool AntriebAuswahlRegel(const std::vector<std::string> &Zeilen, std::vector<bool> &Gewaehlt, int Fokus);

struct TSchrankenFehler {
    int Index = 0;  // 1 … count, 0 when all bounds pass
    std::string Text;
};
// The first failing variable in order: range, a positive lower bound for lengths, 0 … 180 for
// angles named "gam".
TSchrankenFehler SchrankenPruefen(const TSchrankenDaten &S);
// Dimension codes 3, 4 of a group or 13, 18, 26 of the drive.
bool VarIstLaenge(uint16_t Id);
