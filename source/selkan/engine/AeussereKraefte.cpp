/*
 * Keeps external forces on the K and S points of each group per position, keeps them consistent
 * when the group or position count changes, turns them into the balancing drive force by equating
 * powers, and reads and writes them as the ":Kin" text section. KinLesen parses a descriptor line
 * of three-character entries, each a two-character point code followed by T or V and ended by '$',
 * then one number per line: per position the magnitude, plus the direction for V forces.
 * KinSchreiben writes the same layout in the same group and point order.
 */
#include "selkan/engine/AeussereKraefte.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "selkan/engine/AnalyseDaten.h"
#include "shared/FlEditCo.h"
#include "selkan/engine/GetrStruktur.h"
#include "selkan/engine/KinLoeser.h"
#include "shared/TextCodec.h"
#include "shared/TextDatei.h"

namespace {

// Degrees-to-radians factor.
constexpr double Rad = std::numbers::pi / 180.0;

// The descriptor line is a short text of the old file format.
constexpr std::size_t MaxKinKennung = 79;

// A trailing carriage return is stripped, so lines ending in CR LF parse like plain LF lines.
bool ZeileLesen(TTextLeser &Datei, std::string &Zeile)
{
    if (!Datei.ReadLine(Zeile))
        return false;
    if (!Zeile.empty() && Zeile.back() == '\r')
        Zeile.pop_back();
    return true;
}

// One number per line.
bool ZahlLesen(TTextLeser &Datei, double &Wert)
{
    std::string z;
    if (!ZeileLesen(Datei, z))
        return false;
    return StrToFlt(TrimBlanks(z), Wert);
}

// Scans all MaxDGB groups, not only the first DGBAnzahl.
bool PunktGesetzt(const TAeussereKraefte &F)
{
    for (int i = 1; i <= MaxDGB; ++i)
        for (int p = KraftK; p <= KraftS; ++p)
            if (F.Angriff[i][p].Gesetzt)
                return true;
    return false;
}

} // namespace

void KraftAngriffClear(TKraftAngriff &P)
{
    P = TKraftAngriff{};
}

void AeussereKraefteClear(TAeussereKraefte &F)
{
    F = TAeussereKraefte{};
}

// Non-finite input gives 0. The second correction covers a tiny negative remainder, where adding
// 360 rounds to exactly 360. Example: -30 gives a remainder of -30, then 330.
double Winkel0bis360(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    double r = std::fmod(a, 360.0);
    if (r < 0.0)
        r += 360.0;
    if (r >= 360.0)
        r -= 360.0;
    return r;
}

// A change in the position count discards every force, since the per-position tables no longer
// fit. A group change clears every group from the first one removed or added: old 4, new 2 clears
// groups 3 and up; old 2, new 4 also clears groups 3 and up.
void AeussereKraefteAnpassen(TAeussereKraefte &F, int NeueGruppen, int NeueStellungen)
{
    if (!F.Definiert)
        return;
    if (NeueStellungen != F.Stellungen) {
        AeussereKraefteClear(F);
        return;
    }
    NeueGruppen = std::clamp(NeueGruppen, 0, MaxDGB);
    const int alt = std::clamp(F.DGBAnzahl, 0, MaxDGB);
    int von = 0;
    if (NeueGruppen < alt)
        von = NeueGruppen + 1; // groups removed
    else if (NeueGruppen > alt)
        von = alt + 1; // groups added: their points start empty
    if (von == 0)
        return;
    for (int i = von; i <= MaxDGB; ++i)
        for (int p = KraftK; p <= KraftS; ++p)
            KraftAngriffClear(F.Angriff[i][p]);
    // The drive force results depend on all points, so they are reset whenever a group was
    // cleared.
    F.Antriebskraft.Fill(0.0);
    F.AntriebskraftRichtung.Fill(0.0);
    F.Punkte = 0;
    for (int i = 1; i <= MaxDGB; ++i)
        for (int p = KraftK; p <= KraftS; ++p)
            if (F.Angriff[i][p].Gesetzt)
                ++F.Punkte;
    // If no point survives, the set becomes undefined and both counts drop to 0.
    F.Definiert = F.Punkte > 0;
    if (F.Definiert) {
        F.DGBAnzahl = NeueGruppen;
    } else {
        F.DGBAnzahl = 0;
        F.Stellungen = 0;
    }
}

double KraftLeistung(TKraftAngriff &P, const TPunktTabelle &T, int k)
{
    if (!P.Gesetzt)
        return 0.0;
    if (P.Tangential) {
        // From the velocity itself: a run for an objective leaves the polar tables out.
        double v = 0, Richtung = 0;
        PolarForm(T.vx[k], T.vy[k], v, Richtung);
        P.Richtung[k] = Winkel0bis360(Richtung + 180.0);
        // With the direction turned against the velocity, the power is -|v| times the magnitude,
        // so a tangential force always brakes.
        return -v * P.Betrag[k];
    }
    // Otherwise the power is the dot product of the force vector and the velocity.
    const double b = P.Richtung[k] * Rad;
    return P.Betrag[k] * (std::cos(b) * T.vx[k] + std::sin(b) * T.vy[k]);
}

// From the power balance, drive force times drive speed plus the sum of the point powers is zero,
// so the force is -power / v. Example: points delivering 20 W at v = 0.5 give a drive force of
// -40.
void AntriebskraftBerechnen(TAeussereKraefte &F, const TAnalyseDaten &R, int k, int &Code)
{
    Code = 0;
    if (!F.Definiert) {
        F.Antriebskraft[k] = 0.0;
        F.AntriebskraftRichtung[k] = 0.0;
        F.Stellungen = 0;
        F.DGBAnzahl = 0;
        return;
    }
    const TAntriebErgebnis &A = *R.Antrieb[1];
    double richtung = 0.0;
    // Direction of the drive force: perpendicular to the crank for types 1 and 6, gamma2 for type
    // 2, from H0 towards H for type 5, and 0 for the other types.
    switch (A.Typ) {
    case 1:
    case 6:
        richtung = A.Lage[k] + 90.0;
        break;
    case 2:
        richtung = A.Abm.gamma2;
        break;
    case 5:
        richtung = Richtung(A.H.x[k] - A.Abm.xH0, A.H.y[k] - A.Abm.yH0);
        break;
    default:
        break;
    }
    double v = A.Geschw[k];
    // For crank drives the angular velocity times r2 gives the speed at radius r2.
    if (A.Typ == 1 || A.Typ == 6)
        v *= A.Abm.r2;

    double leistung = 0.0;
    for (int i = 1; i <= std::min(R.DGBAnzahl, MaxDGB); ++i) {
        const TDGBErgebnis &G = *R.DGB[i];
        leistung += KraftLeistung(F.Angriff[i][KraftK], G.K, k);
        leistung += KraftLeistung(F.Angriff[i][KraftS], G.S, k);
    }
    // Below 1e-5 the drive counts as standing; the force is undefined and is stored as 0.
    if (std::fabs(v) < 1e-5) {
        Code = 5;
        F.Antriebskraft[k] = 0.0;
    } else {
        F.Antriebskraft[k] = -leistung / v;
    }
    F.AntriebskraftRichtung[k] = richtung;
}

// Definiert is set only at the end, so after any failure F stays undefined while holding whatever
// was read so far.
bool KinLesen(TAeussereKraefte &F, int Gruppen, int Stellungen, TTextLeser &Datei)
{
    AeussereKraefteClear(F);
    if (Gruppen < 0 || Gruppen > MaxDGB || Stellungen < 0 || Stellungen > MaxStellungen)
        return false;
    F.Stellungen = Stellungen;
    F.DGBAnzahl = Gruppen;

    std::string z;
    if (!ZeileLesen(Datei, z))
        return false;
    // At most 79 characters are kept, which is room for 26 entries.
    if (z.size() > MaxKinKennung)
        z.resize(MaxKinKennung);
    for (std::size_t p = 0; p < z.size() && z[p] != '$' && z.size() - p >= 3; p += 3) {
        const int code = KraftPunktCodeWert(std::string_view(z).substr(p, 2));
        if (code < 1 || code > 2 * MaxDGB)
            return false;
        // Code c maps to group (c + 1) / 2, with odd codes on K and even codes on S: 1 gives group
        // 1 K, 2 gives group 1 S, 3 gives group 2 K.
        TKraftAngriff &P = F.Angriff[(code + 1) / 2][(code + 1) % 2];
        // A point named twice makes the whole section invalid.
        if (P.Gesetzt)
            return false;
        const char art = z[p + 2];
        if (art != 'T' && art != 'V')
            return false;
        P.Gesetzt = true;
        P.Tangential = art == 'T';
        ++F.Punkte;
    }

    // Values follow in group order, K before S. A point the descriptor sets in a group above
    // Gruppen stays set but reads no values.
    for (int i = 1; i <= Gruppen; ++i)
        for (int p = KraftK; p <= KraftS; ++p) {
            TKraftAngriff &P = F.Angriff[i][p];
            if (!P.Gesetzt)
                continue;
            for (int k = 1; k <= Stellungen; ++k) {
                if (!ZahlLesen(Datei, P.Betrag[k]))
                    return false;
                if (!P.Tangential && !ZahlLesen(Datei, P.Richtung[k]))
                    return false;
            }
        }
    F.Definiert = F.Punkte > 0;
    return true;
}

bool KinSchreiben(const TAeussereKraefte &F, TTextSchreiber &Datei)
{
    // Nothing is written when no point is set, and that counts as success.
    if (!F.Definiert || !PunktGesetzt(F))
        return true;
    const int gruppen = std::clamp(F.DGBAnzahl, 0, MaxDGB);
    const int n = std::clamp(F.Stellungen, 0, MaxStellungen);
    std::string kennung;
    for (int i = 1; i <= gruppen; ++i)
        for (int p = KraftK; p <= KraftS; ++p) {
            const TKraftAngriff &P = F.Angriff[i][p];
            if (P.Gesetzt)
                kennung += KraftPunktCodeText(2 * i - 1 + p) + (P.Tangential ? "T" : "V");
        }
    kennung += '$';
    if (!Datei.WriteLine(":Kin") || !Datei.WriteLine(kennung))
        return false;
    for (int i = 1; i <= gruppen; ++i)
        for (int p = KraftK; p <= KraftS; ++p) {
            const TKraftAngriff &P = F.Angriff[i][p];
            if (!P.Gesetzt)
                continue;
            for (int k = 1; k <= n; ++k) {
                if (!Datei.WriteLine(FltToStr(P.Betrag[k], 15)))
                    return false;
                if (!P.Tangential && !Datei.WriteLine(FltToStr(P.Richtung[k], 15)))
                    return false;
            }
        }
    return true;
}
