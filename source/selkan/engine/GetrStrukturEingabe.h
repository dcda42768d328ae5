#pragma once
// The structure input chain (drive, first group, number of groups, further groups and their
// coupling points) and the texts of the structure thumbnail, without any window: the chain
// asks its questions through TStrukturDialoge, so a window or a test answers them.
#include <array>
#include <string>

#include "selkan/engine/GetrStruktur.h"

// The connection codes taken in the current pass (0 = free slot).
struct TBelegtePunkte {
    std::array<int, 12> Code{};

    void Clear() { Code.fill(0); }
    bool Enthaelt(int Punkt) const;
    // Puts Punkt into the first free slot (nothing when it is taken already or the list is full).
    void Anhaengen(int Punkt);
    // Replaces Alt by Neu; appends Neu when Alt is not in the list.
    void Ersetzen(int Alt, int Neu);
};

// Group numbers outside 2 … 6 count as 2.
int KopplungGruppe(int Gruppe);
// Point 1 … 12 is available for group Gruppe when it belongs to the drive or to an earlier
// group and is not taken.
bool KopplungVerfuegbar(int Punkt, int Gruppe, const TBelegtePunkte &Belegt);
// The point a coupling dialog preselects: the current one when available, else the highest
// free pair's K, else its S; 0 when no point is available.
int KopplungVorgabe(int Aktuell, int Gruppe, const TBelegtePunkte &Belegt);

// Which coupling is asked: one point, or the first or second of a two-point group.
enum class TKopplungArt { Einpunktig, Erster, Zweiter };

class TStrukturDialoge {
public:
    virtual ~TStrukturDialoge() = default;
    // Each returns true on OK and then has written its value.
    virtual bool Antriebsmoeglichkeiten(int &Antrieb) = 0;
    // The first group: the enabled types follow the drive type (1 … 4, 7 … 9 or 5 … 6).
    virtual bool ErsterDGB(int &Typ, int Antrieb) = 0;
    virtual bool WeitereDGB(int &Anzahl) = 0;
    virtual bool WeitererDGB(int &Typ, int Antrieb, int Gruppe) = 0;
    virtual bool Kopplungswahl(int &Punkt, TKopplungArt Art, int Gruppe, const TBelegtePunkte &Belegt,
                               int Antrieb) = 0;
    // "Ist die eingegebene Struktur korrekt?": true for Ja.
    virtual bool StrukturKorrekt() = 0;
    // The thumbnail follows the input (element −1 before, 0 drive, i group i, 99 at the end).
    virtual void StrukturAnzeigen(const TGetriebeStruktur &, int /*Element*/) {}
};

// Runs the chain on a scratch copy. True when a structure was confirmed; then Changed is set
// (never cleared) when it differs from S, and only then is it copied into S.
bool GetrStrukturEingeben(TGetriebeStruktur &S, TStrukturDialoge &Dlg, bool &Changed);

// Thumbnail rows: 0 the drive, 1 … 6 the groups.
struct TStrukturBild {
    std::array<std::string, 7> Aktuell;
    std::array<std::string, 7> Vorher;
    int Marke = 0;  // −1 = no marker
};

// The text of row Zeile for structure S ("RR RR", "RRP K(3)", "RRR A(2),A(5)").
std::string StrukturBildZeile(const TGetriebeStruktur &S, int Zeile);
void StrukturBildAktualisieren(TStrukturBild &B, const TGetriebeStruktur &S, int Element);
// Row Zeile shows the previous text in grey (at and below the marker).
bool StrukturBildZeileGrau(const TStrukturBild &B, int Zeile);
const std::string &StrukturBildText(const TStrukturBild &B, int Zeile);
