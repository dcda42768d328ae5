#pragma once
// Rules of the schematic settings dialog without widgets: the 21 point slots and the document's
// flag bytes, the names of the points, the texts of the pole list.
#include "selkan/engine/GetriebeDaten.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr int SteuerpunktSlots = 21;
// One integer per slot (3 per element: drive 0 … 2, group j 3j … 3j + 2); bits 0 … 5 are the
// drawing kinds 1 … 6 (path, plane positions, velocity, acceleration and their hodographs).
using TSlotWerte = std::array<int, SteuerpunktSlots>;
// GetrStrukturAnzeigeMaske: −1 marks an absent slot.
using TSlotMaske = std::array<int, SteuerpunktSlots>;

struct TSchemaDialogRahmen {
    int Gruppen = 1;      // 1 … 6
    int Abtrieb = 1;      // output group, 1 … Gruppen
    int Glieder = 4;      // 2 · Gruppen + 2, one more for drive type 6
    TSlotMaske Maske{};
    int Vorwahl = 3;      // the output group's K point
    bool ZweiterAntrieb = false;  // slot 2 present: the points of groups 2 … 6 count one higher
};
TSchemaDialogRahmen SchemaDialogRahmen(const TGetriebeStruktur &S);

// The slot integers of the present slots from the flag bytes; absent slots stay 0.
TSlotWerte SlotsAusAnzeige(const TAnalyseOptionen &O, const TSlotMaske &Maske);
// Clears all 6 × 7 flag bytes and rebuilds them from the present slots.
void AnzeigeAusSlots(TAnalyseOptionen &O, const TSlotWerte &Slots, const TSlotMaske &Maske);

// "A(2) am Antrieb", "K(3) am 1. DGB", "B am 1. DGB" …
std::string SteuerpunktName(int Slot, bool ZweiterAntrieb);
// The slot whose name is Text among the present slots, −1 when none.
int SteuerpunktSlot(std::string_view Text, const TSlotMaske &Maske, bool ZweiterAntrieb);
// The K and S points of the present groups in slot order (the plane-position list).
std::vector<int> EbenenSlots(const TSlotMaske &Maske);

// Pole pairs as list texts: "12" for one-digit numbers, else "3/12"; negative numbers count as 0.
std::string PoleListName(int I, int J);
// Both 0 first; cut to 15 characters and at the first blank; "12" → 1, 2; "3/12" → 3, 12.
void ParsePoleListName(std::string_view Text, int &I, int &J);
// One entry per pair i < j ≤ Glieder: "*" in front when selected in the document, " (Strukturpol)"
// behind when the pole follows directly from the structure.
std::vector<std::string> PolListe(int Glieder, const TAnalyseOptionen &O,
                                  const std::function<bool(int, int)> &Strukturpol);
// Clears the pair flags and sets those of the entries that begin with "*".
void PolAuswahlAusListe(TAnalyseOptionen &O, const std::vector<std::string> &Liste);

// Names of the not-stored items of a plane point (group d, e 0 for K, 1 for S).
std::string PlaneLengthName(int d, int e);
std::string PlaneShowNumbersName(int d, int e);
