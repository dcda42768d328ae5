/*
 * Translates between the schematic dialog and the document's analysis options. The frame derives
 * group count, output group, link count and slot mask from the structure. Slot integers and the
 * flag bytes O.Anzeige[t][j] map onto each other bit by bit. Point names and pole-list texts are
 * built and parsed back, so the dialog can match its list entries to slots and pole pairs.
 */
#include "selkan/shell/SchemaEinstellungen.h"

#include "selkan/engine/ZahlText.h"

#include <algorithm>

namespace {

std::string Zahl(int V) { return std::to_string(V); }

// Point number of the K point of group j.
int KNummer(int j, bool Zweiter) { return 2 * j + 1 + (j >= 2 && Zweiter ? 1 : 0); }

int GanzeZahl(std::string_view T)
{
    int32_t v = 0;
    // Text that is not an integer gives 0, so an unreadable pole part counts as point 0.
    return DateiTextZuInt(T, v) ? v : 0;
}

} // namespace

TSchemaDialogRahmen SchemaDialogRahmen(const TGetriebeStruktur &S)
{
    TSchemaDialogRahmen r;
    // A group count outside 1 … MaxDGB falls back to 1, and an output group outside the range
    // falls back to the last group; with 3 groups and drive type 6, Glieder is 9.
    r.Gruppen = S.DGBAnzahl >= 1 && S.DGBAnzahl <= MaxDGB ? S.DGBAnzahl : 1;
    r.Abtrieb = S.AktDGB >= 1 && S.AktDGB <= r.Gruppen ? S.AktDGB : r.Gruppen;
    r.Glieder = 2 * r.Gruppen + 2 + (S.Antrieb == 6 ? 1 : 0);
    r.Maske = GetrStrukturAnzeigeMaske(S);
    // Slot 3j is the K point of group j, so the preselection is the output group's K point.
    r.Vorwahl = 3 * r.Abtrieb;
    r.ZweiterAntrieb = r.Maske[2] != -1;
    return r;
}

TSlotWerte SlotsAusAnzeige(const TAnalyseOptionen &O, const TSlotMaske &Maske)
{
    TSlotWerte s{};
    for (int slot = 0; slot < SteuerpunktSlots; ++slot) {
        if (Maske[static_cast<size_t>(slot)] == -1) continue;
        // Slot 7 gives j = 2 and k = 1: if bit 1 of Anzeige[3][2] is set, the slot gets bit 2
        // (value 4).
        const int j = slot / 3, k = slot % 3;
        for (int t = 1; t <= 6; ++t)
            if (O.Anzeige[t][j] & (1 << k)) s[static_cast<size_t>(slot)] |= 1 << (t - 1);
    }
    return s;
}

void AnzeigeAusSlots(TAnalyseOptionen &O, const TSlotWerte &Slots, const TSlotMaske &Maske)
{
    // Rebuilt from scratch: a kind switched off in the dialog must not survive in the old bytes.
    for (int t = 1; t <= 6; ++t)
        for (int j = 0; j <= MaxDGB; ++j) O.Anzeige[t][j] = 0;
    for (int slot = 0; slot < SteuerpunktSlots; ++slot) {
        if (Maske[static_cast<size_t>(slot)] == -1) continue;
        const int j = slot / 3, k = slot % 3;
        for (int t = 1; t <= 6; ++t)
            if (Slots[static_cast<size_t>(slot)] & (1 << (t - 1)))
                O.Anzeige[t][j] = static_cast<uint8_t>(O.Anzeige[t][j] | (1 << k));
    }
}

std::string SteuerpunktName(int Slot, bool Zweiter)
{
    static const char *const Antrieb[3] = {"A(2) am Antrieb", "H(2) am Antrieb", "A(5) am Antrieb"};
    if (Slot < 0 || Slot >= SteuerpunktSlots) return {};
    // Slots 0 … 2 have fixed names. For a group, k = 0 names K(n), k = 1 names S(n+1), and k = 2
    // names the letter 'A' + j. Slot 4 gives "S(4) am 1. DGB" and slot 5 gives "B am 1. DGB".
    if (Slot < 3) return Antrieb[Slot];
    const int j = Slot / 3, k = Slot % 3, n = KNummer(j, Zweiter);
    const std::string gruppe = " am " + Zahl(j) + ". DGB";
    switch (k) {
    case 0:
        return "K(" + Zahl(n) + ")" + gruppe;
    case 1:
        return "S(" + Zahl(n + 1) + ")" + gruppe;
    default:
        return std::string(1, static_cast<char>('A' + j)) + gruppe;
    }
}

int SteuerpunktSlot(std::string_view Text, const TSlotMaske &Maske, bool Zweiter)
{
    // Only present slots are compared, so the name of an absent slot gives −1; Zweiter must match
    // the value used to build the names.
    for (int slot = 0; slot < SteuerpunktSlots; ++slot)
        if (Maske[static_cast<size_t>(slot)] != -1 && SteuerpunktName(slot, Zweiter) == Text) return slot;
    return -1;
}

std::vector<int> EbenenSlots(const TSlotMaske &Maske)
{
    std::vector<int> v;
    // Only k = 0 and 1 of groups 1 … MaxDGB are taken; the drive slots 0 … 2 never appear.
    for (int j = 1; j <= MaxDGB; ++j)
        for (int k = 0; k <= 1; ++k)
            if (Maske[static_cast<size_t>(3 * j + k)] != -1) v.push_back(3 * j + k);
    return v;
}

std::string PoleListName(int I, int J)
{
    I = std::max(I, 0);
    J = std::max(J, 0);
    // The short form is used only when both numbers are below 10, so the pair 1 and 10 is written
    // "1/10".
    if (I < 10 && J < 10) return Zahl(I) + Zahl(J);
    return Zahl(I) + "/" + Zahl(J);
}

void ParsePoleListName(std::string_view Text, int &I, int &J)
{
    I = J = 0;
    std::string_view t = Text.substr(0, 15);
    // Cutting at the blank drops a trailing " (Strukturpol)". Two characters are read digit by
    // digit; longer text needs a slash, otherwise both numbers stay 0.
    if (const size_t b = t.find(' '); b != std::string_view::npos) t = t.substr(0, b);
    if (t.size() < 2) return;
    if (t.size() == 2) {
        I = GanzeZahl(t.substr(0, 1));
        J = GanzeZahl(t.substr(1, 1));
        return;
    }
    const size_t s = t.find('/');
    if (s == std::string_view::npos) return;
    I = GanzeZahl(t.substr(0, s));
    J = GanzeZahl(t.substr(s + 1));
}

std::vector<std::string> PolListe(int Glieder, const TAnalyseOptionen &O,
                                  const std::function<bool(int, int)> &Strukturpol)
{
    std::vector<std::string> v;
    for (int i = 1; i <= Glieder; ++i)
        for (int j = i + 1; j <= Glieder; ++j) {
            const int p = PolPaarIndex(i, j);
            std::string e = PoleListName(i, j);
            // The index is range-checked before PolAuswahl is read, so a pair outside 1 …
            // MaxPolPaare never gets the star.
            if (p >= 1 && p <= MaxPolPaare && O.PolAuswahl[p]) e.insert(0, "*");
            if (Strukturpol && Strukturpol(i, j)) e += " (Strukturpol)";
            v.push_back(std::move(e));
        }
    return v;
}

void PolAuswahlAusListe(TAnalyseOptionen &O, const std::vector<std::string> &Liste)
{
    for (int p = 1; p <= MaxPolPaare; ++p) O.PolAuswahl[p] = 0;
    for (const std::string &e : Liste) {
        // Entries without a leading star keep their pair cleared; the star is stripped before
        // parsing.
        if (e.empty() || e[0] != '*') continue;
        int i = 0, j = 0;
        ParsePoleListName(std::string_view(e).substr(1), i, j);
        const int p = PolPaarIndex(i, j);
        if (p >= 1 && p <= MaxPolPaare) O.PolAuswahl[p] = 1;
    }
}

std::string PlaneLengthName(int d, int e) { return "PlaneLength_" + Zahl(d) + "_" + Zahl(e); }
std::string PlaneShowNumbersName(int d, int e) { return "PlaneShowNumbers_" + Zahl(d) + "_" + Zahl(e); }
