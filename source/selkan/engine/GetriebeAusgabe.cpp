/*
 * Writes a linkage document as plain-text report sections: the structure, the drive control, the
 * dimensions and the result tables of one group. Each section function wraps the writer in
 * Ausgabe, which stops writing after the first failed line, so a section returns false as soon as
 * any line was lost. Numbers go through FloatToTableText and are right-aligned into the boxed
 * four-column tables that Tabelle builds. GetriebeDatenAusgabe picks sections by kind. Kind 0
 * chains the three description sections with &&, so a failed section skips the ones after it.
 * Kinds 1 … 4 call ErgebnisTabelle with kinds 0 … 3.
 */
#include "selkan/engine/GetriebeAusgabe.h"

#include "selkan/engine/GetriebeDaten.h"
#include "shared/TextDatei.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Border of every table: four cells of 13 dashes. The rows Tabelle builds use the same cell width,
// 13 characters between separators.
constexpr std::string_view Rahmen = "+-------------+-------------+-------------+-------------+";

// Latches the first write failure: once WriteLine returns false, later lines are not attempted and
// Ok stays false for the rest of the section.
class Ausgabe {
public:
    explicit Ausgabe(TTextSchreiber &F) : F_(F) {}
    void Zeile(std::string_view s)
    {
        if (Ok_) Ok_ = F_.WriteLine(s);
    }
    bool Ok() const { return Ok_; }

private:
    TTextSchreiber &F_;
    bool Ok_ = true;
};

// Pads on the left only. A text as wide as breite or wider comes back whole, so an overlong number
// widens its cell and moves the table's right edge. Example: "12.5000" at width 10 gets three
// leading blanks.
std::string RechtsBuendig(const std::string &s, size_t breite)
{
    return s.size() >= breite ? s : std::string(breite - s.size(), ' ') + s;
}

std::string Int(int64_t v) { return std::to_string(v); }

// Drive kinds 1, 3 and 6 get the angle, rad/s and rad/s² headings; every other kind gets the mm
// headings.
bool Drehantrieb(int antrieb) { return antrieb == 1 || antrieb == 3 || antrieb == 6; }

// The three value columns of one table, each indexed by position 1 … n.
struct Spalten {
    const TGstDoubles *W[3];
};

// Prints the header, then one row per position k = 1 … n, so index 0 of each column is never
// printed. The position number is right-aligned to 3 characters and each value to 10.
void Tabelle(Ausgabe &a, std::string_view kopf1, std::string_view kopf2, int n, Spalten s)
{
    a.Zeile(Rahmen);
    a.Zeile(kopf1);
    a.Zeile(kopf2);
    a.Zeile(Rahmen);
    for (int k = 1; k <= n; ++k) {
        std::string z = "|    " + RechtsBuendig(Int(k), 3) + "      ";
        for (const TGstDoubles *w : s.W) z += "| " + RechtsBuendig(FloatToTableText((*w)[k]), 10) + "  ";
        a.Zeile(z + "|");
    }
    a.Zeile(Rahmen);
}

// Clamps the position count for the tables. For example, −3 or 0 prints headers with no rows, and
// a count above MaxStellungen is cut to MaxStellungen.
int Positionen(int n) { return n < 1 ? 0 : (n > MaxStellungen ? MaxStellungen : n); }

// Both variants print Lage, Geschw and Beschl in that order; only the heading texts depend on
// dreh.
void WertTabelle(Ausgabe &a, const TAntriebTabelle &t, int n, bool dreh)
{
    if (dreh)
        Tabelle(a, "|  Getriebe-  |  An.-Winkel |  W.-Geschw. |  W.-Beschl. |",
                "|  stellung   |    in Grad  |   in rad/s  |  in rad/s²  |", n, {{&t.Lage, &t.Geschw, &t.Beschl}});
    else
        Tabelle(a, "|  Getriebe-  |  Antr.-Weg  |   Geschw.   |   Beschl.   |",
                "|  stellung   |    in mm    |   in mm/s   |  in mm/s²   |", n, {{&t.Lage, &t.Geschw, &t.Beschl}});
}

std::string Mm(double v) { return FloatToTableText(v) + " mm"; }
std::string Grad(double v) { return FloatToTableText(v) + " Grad"; }

} // namespace

// A NaN or infinite value prints as "0.0000". Below a magnitude of 100000 the value is fixed-point
// with 4 decimals; from 100000 on it uses scientific form with 6 decimals. to_chars writes a
// lowercase e, which is raised to E, so 123456.0 becomes "1.234560e+05" and then "1.234560E+05". A
// small negative value such as −0.00001 rounds to "-0.0000" and is replaced, so it prints as zero.
std::string FloatToTableText(double wert)
{
    char buf[64];
    std::to_chars_result r;
    if (!std::isfinite(wert)) return "0.0000";
    if (std::fabs(wert) >= 100000.0) {
        r = std::to_chars(buf, buf + sizeof buf, wert, std::chars_format::scientific, 6);
    } else {
        r = std::to_chars(buf, buf + sizeof buf, wert, std::chars_format::fixed, 4);
    }
    std::string s(buf, r.ptr);
    for (char &c : s)
        if (c == 'e') c = 'E';
    if (s == "-0.0000") s = "0.0000";
    return s.size() > 20 ? s.substr(0, 20) : s;
}

// An invalid structure writes nothing and counts as success. Drive 6 is listed as two cranks on
// links 2 and 5; any other drive is listed as one drive on link 2, with its short and long name.
bool GetrStrukturAusgabe(const TGetriebeStruktur &S, TTextSchreiber &F)
{
    if (!S.Gueltig) return true;
    Ausgabe a(F);
    a.Zeile("");
    a.Zeile("GETRIEBESTRUKTUR");
    a.Zeile("----------------");
    a.Zeile("");
    if (S.Antrieb == 6) {
        a.Zeile("> Erster Antrieb = RR (Kurbel)");
        a.Zeile("  Glied-Nummer = 2");
        a.Zeile("");
        a.Zeile("> Zweiter Antrieb = RR (Kurbel)");
        a.Zeile("  Glied-Nummer = 5");
        a.Zeile("");
    } else {
        a.Zeile("> Erster Antrieb = " + AntriebKurzname(S.Antrieb) + " (" + AntriebName(S.Antrieb) + ")");
        a.Zeile("  Glied-Nummer = 2");
        a.Zeile("");
    }
    // The loop stops at MaxDGB even when DGBAnzahl is larger, so S.DGBTyp is not indexed past it.
    for (int i = 1; i <= S.DGBAnzahl && i <= MaxDGB; ++i) {
        const int typ = S.DGBTyp[i];
        a.Zeile("> " + DGBNummerName(i) + " = " + DGBKurzname(typ));
        a.Zeile("  Glied-Nummer Koppel = " + Int(DGBKoppelGlied(S.Antrieb, i)));
        a.Zeile("  Glied-Nummer Schwinge = " + Int(DGBSchwingeGlied(S.Antrieb, i)));
        // The first group's steering points are fixed: Q1 is point 1 and Q2 is point −1, whatever
        // Anschluss1[1] and Anschluss2[1] hold. Later groups print their stored points. A
        // one-point group shows Q2 as the frame.
        a.Zeile("  Erster Steuerpunkt Q1 = " + AnschlussPunktName(S.Antrieb, i == 1 ? 1 : S.Anschluss1[i]));
        if (DGBZweiPunkte(typ))
            a.Zeile("  Zweiter Steuerpunkt Q2 = " + AnschlussPunktName(S.Antrieb, i == 1 ? -1 : S.Anschluss2[i]));
        else
            a.Zeile("  Zweiter Steuerpunkt Q2 = 1 (Gestell)");
        a.Zeile("");
    }
    return a.Ok();
}

// An unset control writes nothing and returns true. Mode 4 is the polynomial: only the interval
// and row 1 of table 1 are printed, as start values. Any other mode prints the full table of n
// positions.
bool AntriebSteuerungAusgabe(const TAntriebSteuerung &C, TTextSchreiber &F, int antrieb)
{
    if (!C.Gesetzt) return true;
    Ausgabe a(F);
    const bool polynom = C.Modus == 4;
    const int n = Positionen(C.Stellungen);
    a.Zeile("");
    a.Zeile("ANTRIEBSPARAMETER");
    a.Zeile("-----------------");
    a.Zeile("");
    a.Zeile("> Globale Parameter:");
    a.Zeile(std::string("  Antriebssteuerung = ") + (polynom ? "stetig (Antriebspolynom)" : "diskret"));
    // Prints the stored count unclamped, while the tables below use the clamped n.
    a.Zeile("  Getriebestellungen = " + Int(C.Stellungen));
    if (polynom) a.Zeile("  Zeitintervall = " + FloatToTableText(C.Intervall) + " s");
    a.Zeile("");
    a.Zeile("> Steuerparameter des ersten Antriebes:");
    const TAntriebTabelle &t = C.Tabelle1;
    if (polynom) {
        if (Drehantrieb(antrieb)) {
            a.Zeile("  Anfangswinkel        = " + FloatToTableText(t.Lage[1]) + " Grad");
            a.Zeile("  Anfangswinkelgeschw. = " + FloatToTableText(t.Geschw[1]) + " rad/s");
            a.Zeile("  Winkelbeschleunigung = " + FloatToTableText(t.Beschl[1]) + " rad/s²");
        } else {
            a.Zeile("  Anfangsweg     = " + FloatToTableText(t.Lage[1]) + " mm");
            a.Zeile("  Anfangsgeschw. = " + FloatToTableText(t.Geschw[1]) + " mm/s");
            a.Zeile("  Beschleunigung = " + FloatToTableText(t.Beschl[1]) + " mm/s²");
        }
    } else {
        a.Zeile("");
        WertTabelle(a, t, n, Drehantrieb(antrieb));
    }
    // Only drive 6 has a second drive. A constant ratio prints the ratio and row 1 of table 2 as
    // start angle; otherwise table 2 is printed as a rotary table.
    if (antrieb == 6) {
        a.Zeile("");
        a.Zeile("> Steuerparameter des zweiten Antriebes:");
        if (C.KonstanteUebersetzung) {
            a.Zeile("  Übersetzung   = " + FloatToTableText(C.Uebersetzung));
            a.Zeile("  Anfangswinkel = " + FloatToTableText(C.Tabelle2.Lage[1]) + " Grad");
        } else {
            WertTabelle(a, C.Tabelle2, n, true);
        }
    }
    a.Zeile("");
    return a.Ok();
}

// Invalid dimensions write nothing. Drive record 1 is printed by drive kind, and other kinds print
// no drive lines. Point H appears only when the structure has PunktH, and only for kinds 1, 2 and
// 6.
bool AbmessungenAusgabe(const TAbmessungen &D, const TGetriebeStruktur &S, TTextSchreiber &F)
{
    if (!D.Gueltig) return true;
    const bool punktH = S.PunktH;
    Ausgabe a(F);
    a.Zeile("");
    a.Zeile("ABMESSUNGEN");
    a.Zeile("-----------");
    a.Zeile("");
    a.Zeile("> Abmessungen des ersten Antriebes:");
    const TAntriebAbm &A = D.Antrieb[1];
    switch (S.Antrieb) {
    case 1:
    case 6:
        a.Zeile("  x-Koord. A0    = " + Mm(A.xA0));
        a.Zeile("  y-Koord. A0    = " + Mm(A.yA0));
        a.Zeile("  Kurbellänge L2 = " + Mm(A.r2));
        if (punktH) {
            a.Zeile("  x-Koord. H(2)  = " + Mm(A.x2H));
            a.Zeile("  y-Koord. H(2)  = " + Mm(A.y2H));
        }
        break;
    case 2:
        a.Zeile("  Exzentrizität e2 = " + Mm(A.e2));
        a.Zeile("  Winkel     alpha = " + Grad(A.gamma2));
        if (punktH) {
            a.Zeile("  x-Koord. H(2)    = " + Mm(A.x2H));
            a.Zeile("  y-Koord. H(2)    = " + Mm(A.y2H));
        }
        break;
    case 5:
        a.Zeile("  x-Koord. H0  = " + Mm(A.xH0));
        a.Zeile("  y-Koord. H0  = " + Mm(A.yH0));
        a.Zeile("  x-Koord. A0  = " + Mm(A.xA0));
        a.Zeile("  y-Koord. A0  = " + Mm(A.yA0));
        a.Zeile("  Kurbellänge  = " + Mm(A.r2));
        a.Zeile("  Länge Wange  = " + Mm(A.rh));
        a.Zeile("  Winkel delta = " + Grad(A.delta));
        a.Zeile("  Bew.-Bereich = " + Int(A.bb));
        break;
    default:
        break;
    }
    // For drive 6, record 2 holds the second crank: its pivot is printed as B0 and its length as
    // L5.
    if (S.Antrieb == 6) {
        const TAntriebAbm &B = D.Antrieb[2];
        a.Zeile("");
        a.Zeile("> Abmessungen des zweiten Antriebes:");
        a.Zeile("  x-Koord. B0    = " + Mm(B.xA0));
        a.Zeile("  y-Koord. B0    = " + Mm(B.yA0));
        a.Zeile("  Kurbellänge L5 = " + Mm(B.r2));
    }
    a.Zeile("");
    for (int i = 1; i <= S.DGBAnzahl && i <= MaxDGB; ++i) {
        const TDGBAbm &G = D.DGB[i];
        const int typ = S.DGBTyp[i];
        // Pivot letter of group i: 65 is 'A' in ASCII, so group 1 is B and group 2 is C.
        const std::string P(1, static_cast<char>(65 + i));
        const std::string c = Int(DGBKoppelGlied(S.Antrieb, i));
        const std::string r = Int(DGBSchwingeGlied(S.Antrieb, i));
        a.Zeile("> Abmessungen des " + Int(i) + ". Dreigelenkbogens:");
        // The dimension lines depend on the group type. Types 1 and 3 have a fixed pivot, types 2
        // and 4 an eccentricity with an angle, and types 3 and 6 an eccentricity alone. The
        // coupler length is printed for types 1, 2 and 5, and the rocker length for types 1 and 5.
        if (typ == 1 || typ == 3) {
            a.Zeile("  x-Koord.   " + P + "0 = " + Mm(G.xB0));
            a.Zeile("  y-Koord.   " + P + "0 = " + Mm(G.yB0));
        }
        if (typ == 2 || typ == 4) {
            a.Zeile("  Exzentr.    e" + r + " = " + Mm(G.e4));
            a.Zeile("  Winkel  gamma" + r + " = " + Grad(G.gamma4));
        }
        if (typ == 3 || typ == 6) a.Zeile("  Exzentr.   e" + r + " = " + Mm(G.e4));
        if (typ == 1 || typ == 2 || typ == 5) a.Zeile("  Länge      L" + c + " = " + Mm(G.r3));
        if (typ == 1 || typ == 5) a.Zeile("  Länge      L" + r + " = " + Mm(G.r4));
        // Points K and S with their plane angles are printed for every group type.
        a.Zeile("  x-Koord. K(" + c + ") = " + Mm(G.x3K));
        a.Zeile("  y-Koord. K(" + c + ") = " + Mm(G.y3K));
        a.Zeile("  beta_K(" + c + ")     = " + Grad(G.w3K));
        a.Zeile("  x-Koord. S(" + r + ") = " + Mm(G.x4D));
        a.Zeile("  y-Koord. S(" + r + ") = " + Mm(G.y4D));
        a.Zeile("  beta_S(" + r + ")     = " + Grad(G.w4D));
        // The movement range is printed only for types 1, 2, 3, 5 and 6.
        if (typ == 1 || typ == 2 || typ == 3 || typ == 5 || typ == 6) a.Zeile("  Bew.-Bereich  = " + Int(G.bb));
        a.Zeile("");
    }
    return a.Ok();
}

// Returns true without writing when the group is outside 1 … DGBAnzahl or above MaxDGB, or when it
// has no result entry. An unknown art also writes nothing and returns true.
bool ErgebnisTabelle(const TAnalyseDaten &E, TTextSchreiber &F, int art, const TGetriebeStruktur &S, int gruppe)
{
    if (gruppe < 1 || gruppe > S.DGBAnzahl || gruppe > MaxDGB || !E.DGB[gruppe]) return true;
    const TDGBErgebnis &G = *E.DGB[gruppe];
    const int n = Positionen(E.Stellungen);
    const std::string c = Int(DGBKoppelGlied(S.Antrieb, gruppe));
    const std::string r = Int(DGBSchwingeGlied(S.Antrieb, gruppe));
    Ausgabe a(F);
    switch (art) {
    case 0:
        a.Zeile("Koordinaten und Ebenenlagenwinkel K(" + c + ")");
        Tabelle(a, "|  Getriebe-  |   x-Wert    |   y-Wert    |   beta_K    |",
                "|  stellung   |   in mm     |   in mm     |   in Grad   |", n, {{&G.K.x, &G.K.y, &G.K.beta}});
        a.Zeile("");
        a.Zeile("Koordinaten und Ebenenlagenwinkel S(" + r + ")");
        Tabelle(a, "|  Getriebe-  |   x-Wert    |   y-Wert    |   beta_S    |",
                "|  stellung   |   in mm     |   in mm     |   in Grad   |", n, {{&G.S.x, &G.S.y, &G.S.beta}});
        a.Zeile("");
        break;
    case 1:
        // Kinds 1 and 2 print the same table twice, first for K and then for S, with p choosing
        // the point and its link number.
        for (int p = 0; p < 2; ++p) {
            const TPunktTabelle &T = p == 0 ? G.K : G.S;
            a.Zeile("Geschwindigkeiten und x/y-Komponenten " + std::string(p == 0 ? "K(" + c : "S(" + r) + ")");
            Tabelle(a, "|  Getriebe-  |   x-Komp.   |   y-Komp.   |   Geschw.   |",
                    "|  stellung   |   in mm/s   |   in mm/s   |   in mm/s   |", n, {{&T.vx, &T.vy, &T.v}});
            a.Zeile("");
        }
        break;
    case 2:
        for (int p = 0; p < 2; ++p) {
            const TPunktTabelle &T = p == 0 ? G.K : G.S;
            a.Zeile("Beschleunigungen und x/y-Komponenten " + std::string(p == 0 ? "K(" + c : "S(" + r) + ")");
            Tabelle(a, "|  Getriebe-  |   x-Komp.   |   y-Komp.   |   Beschl.   |",
                    "|  stellung   |  in mm/s^2  |  in mm/s^2  |  in mm/s^2  |", n, {{&T.ax, &T.ay, &T.a}});
            a.Zeile("");
        }
        break;
    case 3: {
        const int typ = S.DGBTyp[gruppe];
        a.Zeile("Abtriebsgrößen");
        // Types 2, 4 and 8 get linear output headings; every other type gets angular ones.
        if (typ == 2 || typ == 4 || typ == 8)
            Tabelle(a, "|  Getriebe-  |  Abtr.-Weg  |   Geschw.   |   Beschl.   |",
                    "|  stellung   |    in mm    |   in mm/s   |  in mm/s^2  |", n, {{&G.Lage, &G.Geschw, &G.Beschl}});
        else
            Tabelle(a, "|  Getriebe-  |  Ab.-Winkel |  W.-Geschw. |  W.-Beschl. |",
                    "|  stellung   |    in Grad  |   in rad/s  |  in rad/s^2 |", n, {{&G.Lage, &G.Geschw, &G.Beschl}});
        a.Zeile("");
        break;
    }
    default:
        break;
    }
    return a.Ok();
}

bool GetriebeDatenAusgabe(const TGetriebeDaten &D, TTextSchreiber &F, int art, int gruppe)
{
    if (art == 0) {
        return GetrStrukturAusgabe(D.Struktur, F) && AntriebSteuerungAusgabe(D.Steuerung, F, D.Struktur.Antrieb) &&
               AbmessungenAusgabe(D.Abmessungen, D.Struktur, F);
    }
    // Kinds 1 … 4 are written only for a group in 1 … DGBAnzahl; any other kind or group writes
    // nothing and returns true.
    if (art >= 1 && art <= 4 && gruppe >= 1 && gruppe <= D.Struktur.DGBAnzahl)
        return ErgebnisTabelle(D.Analyse, F, art - 1, D.Struktur, gruppe);
    return true;
}
