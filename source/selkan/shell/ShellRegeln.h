#pragma once
// Rules of the main window that need no window: the action table with its enabling flags, the
// program options, the status-bar texts and the document outline.
#include "selkan/engine/ModellKonstanten.h"
#include "selkan/engine/OptiFehler.h"
#include "shared/SknPreferences.h"
#include "shared/StatusTexte.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct TGetriebeDaten;

// Seven enabling flags of the active document: [0] data, [1] analysed, [2] poles complete,
// [3] two drives, [4] external forces, [5] synthesis task, [6] actual values valid.
using TActionFlags = std::array<bool, 7>;

bool DokHasData(const TGetriebeDaten *D);
bool DokIsModified(const TGetriebeDaten *D);
bool DokIsAnalysed(const TGetriebeDaten *D);
bool DokHasPoles(const TGetriebeDaten *D);
bool DokHasOptAufgabe(const TGetriebeDaten *D);
bool DokHasIstWerte(const TGetriebeDaten *D);
bool DokHasKraefte(const TGetriebeDaten *D);  // analysed with external forces
bool DokZweiAntriebe(const TGetriebeDaten *D);
TActionFlags GetActionFlags(const TGetriebeDaten *D);

struct TSknActionInfo {
    const char *Name;
    const char *Caption;
    const char *Hint;      // "" without a hint
    const char *Shortcut;  // Qt's portable key text, "" without
    int Flag;              // index into TActionFlags; -1: always enabled
    const char *Category;
};
// Every action of the main window in the order of the action list.
const std::vector<TSknActionInfo> &SknActions();
const TSknActionInfo *FindSknAction(std::string_view Name);
// Whether the action is enabled for the flags.
bool SknActionEnabled(const TSknActionInfo &A, const TActionFlags &F);

// The answer of the close question of a modified document.
enum class TSchliessAntwort : int {
    Abbruch = 0,         // the document stays open
    NichtSpeichern = 1,  // it closes without saving
    Speichern = 2,       // it closes once saved
    SpeichernUnter = 3,  // it closes once saved under a name to choose
};

// Program options of the main program ("settings_skn").
struct TSelkanOptionen {
    bool Begruessung = true;
    TFehlerkrit Fehlerkrit = FKR_Gauss;
    TPrintMargins Margins;
    bool PolAnalyse = true;
    bool AutoAnalyse = true;
};
TSelkanOptionen OptionenLesen(const TSKNPreferences &P);
void OptionenSchreiben(TSKNPreferences &P, const TSelkanOptionen &O);
// A margin text: a whole number 0 … 32767, else false.
bool MarginAusText(std::string_view Text, int16_t &Wert);
// An "on unless a parsed 0" switch.
bool SchalterAusText(std::string_view Text);

// The file-name text of panel 1: Modified "* " + the name shortened to Width / 8 characters, or
// "Noch ohne Dateinamen."; without a document "Willkommen zu SELKAN." before the first window,
// else a blank.
std::string FileNameText(bool HatDokument, const std::string &DateiName, bool Modified, int PanelWidth,
                         int ProjektZaehler);

// The kind of an outline node: what a double click on it edits. A structure row carries its row
// (0 the drive, 1 … 6 the groups: StrukturKnoten), the other nodes a number of their own.
enum class TOutlineKnoten : int {
    Keiner = -1,  // a root, "(ungültig)": nothing to edit
    Antrieb = 0,  // structure row 0
    Steuerung = 198,
    Kinetostatik = 199,
    AufgabeErstellen = 200,  // "(Aufgabe erstellen)"; the task's parts follow in their order
    Syntheseaufgabe = 201,
    Forderungskatalog = 202,
    Variablenvektor = 203,
    Schranken = 204,
    Uebertragungswinkel = 205,
};
// The node of structure row 0 … 6.
constexpr TOutlineKnoten StrukturKnoten(int Zeile) { return TOutlineKnoten(Zeile); }
// The structure row 0 … 6 of a node, -1 for a node of another kind.
constexpr int StrukturZeileVon(TOutlineKnoten K)
{
    return int(K) >= 0 && int(K) <= MaxDGB ? int(K) : -1;
}
// The part of the task input a task node opens (0 a new task, 1 … 5 its parts), -1 for a node of
// another kind.
constexpr int AufgabeTeilVon(TOutlineKnoten K)
{
    return K >= TOutlineKnoten::AufgabeErstellen && K <= TOutlineKnoten::Uebertragungswinkel
               ? int(K) - int(TOutlineKnoten::AufgabeErstellen)
               : -1;
}

// Outline of a document window: three roots with their children.
struct TOutlineNode {
    std::string Text;
    TOutlineKnoten Kind = TOutlineKnoten::Keiner;
};
struct TOutlineRoot {
    std::string Text;
    std::vector<TOutlineNode> Nodes;
};
std::array<TOutlineRoot, 3> OutlineAufbauen(const TGetriebeDaten *D);
// Row text of structure row 0 (drive) … 6 (group); "" for a row without a node.
std::string StrukturZeile(const TGetriebeDaten &D, int Row);
