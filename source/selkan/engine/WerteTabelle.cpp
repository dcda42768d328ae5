/*
 * Builds TTabelleV1 value tables whose columns point into one document's analysis results, drive
 * tables, forces or an optimisation task's actual values, then renders them as "|"-joined window
 * rows or as a framed text table for a file; it also formats the lines of the two pole windows and
 * computes animation and step-button positions. Most document builders add the drive column first
 * through AntriebSpalte, then further columns only when the result object for that drive or group
 * exists. Because columns hold pointers, the document must outlive any table built from it.
 * WertetabelleDrucken collects all lines through WertetabelleSchreiben before saving them.
 */
#include "selkan/engine/WerteTabelle.h"

#include <charconv>
#include <cmath>

#include "selkan/engine/GetriebeAusgabe.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/PolTabelle.h"
#include "shared/SafeFile.h"
#include "shared/TextCodec.h"
#include "shared/TextDatei.h"

int TTabelleV1::AddColumn(const TGstDoubles *Data, const std::string &Header)
{
    // The returned count is 1-based, so the third accepted column returns 3; with MaxSpalten 5 a
    // sixth call returns 0 and adds nothing.
    if (!Data || Header.empty() || Columns() >= MaxSpalten) return 0;
    FSpalten.push_back({Data, Header});
    return Columns();
}

void TTabelleV1::GetColumn(int Index, const TGstDoubles *&Data, std::string &Header) const
{
    if (Index < 1 || Index > Columns()) {
        Data = nullptr;
        Header.clear();
        return;
    }
    // Index is 1-based, so column 1 is FSpalten[0].
    Data = FSpalten[static_cast<size_t>(Index - 1)].Data;
    Header = FSpalten[static_cast<size_t>(Index - 1)].Header;
}

std::string TabellenKopfName(const std::string &Header)
{
    // "Antriebsweg|mm" gives "Antriebsweg"; a header without "|" is returned whole.
    const auto p = Header.find('|');
    return p == std::string::npos ? Header : Header.substr(0, p);
}

std::string TabellenKopfEinheit(const std::string &Header)
{
    const auto p = Header.find('|');
    if (p == std::string::npos) return Header;
    const auto q = Header.find('|', p + 1);
    // For "a|mm|x", p = 1 and q = 4, so substr(2, 2) gives "mm"; without a second "|" the rest
    // after the first one is taken.
    return Header.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
}

namespace {

// Fixed point with "." (the windows show numbers without the locale); "-0.0" becomes "0.0".
std::string FestKomma(double V, int Stellen)
{
    // Fixed format of the largest finite double needs about 310 integral digits, so 400 characters
    // hold it with the few decimals used here; non-finite values become 0 because to_chars would
    // write words like "inf".
    char buf[400];
    if (!std::isfinite(V)) V = 0;
    const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::fixed, Stellen);
    std::string s(buf, r.ptr);
    // "-0.0" has nothing but '-', '0' and '.', so the sign is dropped; "-1.0" keeps it because '1'
    // is found.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Drive types 2, 4 and 5 get millimetre headers, all others degrees; output types 2, 4 and 8
// likewise.
bool AntriebLinear(int Typ) { return Typ == 2 || Typ == 4 || Typ == 5; }
bool AbtriebLinear(int Typ) { return Typ == 2 || Typ == 4 || Typ == 8; }

int Stellungen(const TGetriebeDaten &D)
{
    const int n = D.Steuerung.Stellungen;
    // Clamps the position count, e.g. -3 gives 0 and anything above MaxStellungen gives
    // MaxStellungen, so row loops stay within the per-position arrays.
    return n < 0 ? 0 : (n > MaxStellungen ? MaxStellungen : n);
}

const TAntriebErgebnis *AntriebErg(const TGetriebeDaten &D, int Antrieb)
{
    // Only drives 1 and 2 are looked up; a null result (no drive or no analysis) makes callers
    // skip the columns.
    return (Antrieb == 1 || Antrieb == 2) ? D.Analyse.Antrieb[Antrieb].get() : nullptr;
}

const TDGBErgebnis *DGBErg(const TGetriebeDaten &D, int i)
{
    return (i >= 1 && i <= MaxDGB) ? D.Analyse.DGB[i].get() : nullptr;
}

std::string AntriebKopf(const TGetriebeDaten &D)
{
    return AntriebLinear(D.Struktur.Antrieb) ? "Antriebsweg|mm" : "Antriebswinkel|Grad";
}

void AntriebSpalte(TTabelleV1 &T, const TGetriebeDaten &D)
{
    if (const TAntriebErgebnis *a = AntriebErg(D, 1)) T.AddColumn(&a->Lage, AntriebKopf(D));
}

// Kinds 1, 2 coordinates; 3, 4 velocities; 5, 6 accelerations of a point table.
void PunktSpalten(TTabelleV1 &T, const TPunktTabelle &P, int Gruppe)
{
    // Group 0 adds two columns, group 1 and every other value three, so with the drive column a
    // table reaches at most four.
    switch (Gruppe) {
    case 0:
        T.AddColumn(&P.x, "x-Wert|mm");
        T.AddColumn(&P.y, "y-Wert|mm");
        break;
    case 1:
        T.AddColumn(&P.v, "Geschwindigkeit|mm/s");
        T.AddColumn(&P.vx, "x-Komponente|mm/s");
        T.AddColumn(&P.vy, "y-Komponente|mm/s");
        break;
    default:
        T.AddColumn(&P.a, "Beschleunigung|mm/s²");
        T.AddColumn(&P.ax, "x-Komponente|mm/s²");
        T.AddColumn(&P.ay, "y-Komponente|mm/s²");
        break;
    }
}

const char *GroessenWort(int Gruppe)
{
    static const char *const w[3] = {"Koordinaten", "Geschwindigkeiten", "Beschleunigungen"};
    // Out-of-range groups are clamped, so the lookup never leaves the three-entry array.
    return w[Gruppe < 0 ? 0 : (Gruppe > 2 ? 2 : Gruppe)];
}

} // namespace

TTabelleV1 TabelleUeGroessen(const TGetriebeDaten &D, int k)
{
    // For k = 2 the title ends in "(Abtrieb am 2. DGB)".
    TTabelleV1 t("Übertragungsgrößen (Abtrieb am " + std::to_string(k) + ". DGB)", Stellungen(D));
    AntriebSpalte(t, D);
    if (const TDGBErgebnis *g = DGBErg(D, k)) {
        const bool lin = AbtriebLinear(D.Struktur.DGBTyp[k]);
        t.AddColumn(&g->Lage, lin ? "Abtriebsweg|mm" : "Abtriebswinkel|Grad");
        t.AddColumn(&g->Geschw, lin ? "Geschwindigkeit|mm/s" : "Geschwindigkeit|rad/s");
        t.AddColumn(&g->Beschl, lin ? "Beschleunigung|mm/s²" : "Beschleunigung|rad/s²");
        // With the drive column this makes five columns, the MaxSpalten limit.
        t.AddColumn(&g->Mue, "Übertr.-Winkel|Grad");
    }
    return t;
}

void UeGroessenMueMin(const TGetriebeDaten &D, int k, double &MinWinkel, int &GST)
{
    MinWinkel = 0;
    GST = 0;
    const TDGBErgebnis *g = DGBErg(D, k);
    if (!g) return;
    for (int i = 1; i <= Stellungen(D); ++i) {
        // GST 0 makes the first position the starting minimum; the strict "<" keeps the first of
        // equal minima, e.g. angles 40, 35, 35 give 35 at GST 2.
        if (GST == 0 || g->Mue[i] < MinWinkel) {
            MinWinkel = g->Mue[i];
            GST = i;
        }
    }
}

TTabelleV1 TabelleAntriebsgroessen(const TGetriebeDaten &D, int Antrieb)
{
    TTabelleV1 t(std::string("Steuerparameter") + (Antrieb == 2 ? " (zweiter Antrieb)" : " (erster Antrieb)"),
                 Stellungen(D));
    // Any Antrieb other than 2, including 0 or 3, selects the first drive table.
    const TAntriebTabelle &a = Antrieb == 2 ? D.Steuerung.Tabelle2 : D.Steuerung.Tabelle1;
    // The second drive is always a crank.
    if (Antrieb != 2 && AntriebLinear(D.Struktur.Antrieb)) {
        t.AddColumn(&a.Lage, "Antriebsweg|mm");
        t.AddColumn(&a.Geschw, "Geschwindigkeit|mm/s");
        t.AddColumn(&a.Beschl, "Beschleunigung|mm/s²");
    } else {
        t.AddColumn(&a.Lage, "Antriebswinkel|Grad");
        t.AddColumn(&a.Geschw, "Geschwindigkeit|rad/s");
        t.AddColumn(&a.Beschl, "Beschleunigung|rad/s²");
    }
    return t;
}

TTabelleV1 TabelleAntriebPunkt(const TGetriebeDaten &D, int Art, int Antrieb)
{
    static const char *const Punkt[2] = {" A(", " H("};
    // Kinds 1 and 2 are coordinates, 3 and 4 velocities, 5 and 6 accelerations; odd kinds use
    // point A, even ones H, e.g. kind 4 gives the velocities of H.
    const int art = Art < 1 ? 1 : (Art > 6 ? 6 : Art);
    TTabelleV1 t(std::string(GroessenWort((art - 1) / 2)) + Punkt[(art - 1) % 2] + (Antrieb == 2 ? "5)" : "2)"),
                 Stellungen(D));
    AntriebSpalte(t, D);
    if (const TAntriebErgebnis *a = AntriebErg(D, Antrieb)) PunktSpalten(t, art % 2 ? a->A : a->H, (art - 1) / 2);
    return t;
}

TTabelleV1 TabelleDGBPunkt(const TGetriebeDaten &D, int i, int Art)
{
    const int art = Art < 1 ? 1 : (Art > 6 ? 6 : Art);
    const bool k = art % 2 == 1;
    // Point numbers: K of group i is 2i + 1 and S is 2i + 2, e.g. group 2 gives K(5) and S(6);
    // with drive structure 6, groups above 1 shift by one, so K becomes 6.
    int n = k ? 2 * i + 1 : 2 * i + 2;
    if (i > 1 && D.Struktur.Antrieb == 6) ++n;
    TTabelleV1 t(std::string(GroessenWort((art - 1) / 2)) + (k ? " K(" : " S(") + std::to_string(n) + ")",
                 Stellungen(D));
    AntriebSpalte(t, D);
    if (const TDGBErgebnis *g = DGBErg(D, i)) {
        const TPunktTabelle &p = k ? g->K : g->S;
        PunktSpalten(t, p, (art - 1) / 2);
        // The angle column is added only for coordinates, giving drive, x, y and beta: four
        // columns.
        if (art <= 2) t.AddColumn(&p.beta, k ? "beta_K|Grad" : "beta_S|Grad");
    }
    return t;
}

TTabelleV1 TabelleDGBLage(const TGetriebeDaten &D, int i, int Art)
{
    const int art = Art < 1 ? 1 : (Art > 3 ? 3 : Art);
    // The letter is 'A' + i, so group 1 is titled with "B".
    TTabelleV1 t(std::string(GroessenWort(art - 1)) + " " + std::string(1, static_cast<char>('A' + i)), Stellungen(D));
    AntriebSpalte(t, D);
    if (const TDGBErgebnis *g = DGBErg(D, i)) PunktSpalten(t, g->D, art - 1);
    return t;
}

TTabelleV1 TabelleAntriebskraft(const TGetriebeDaten &D)
{
    TTabelleV1 t("Antriebskraft (erster Antrieb)", Stellungen(D));
    AntriebSpalte(t, D);
    // Force columns point at document members, so they are added even when no force analysis has
    // filled them.
    t.AddColumn(&D.Kraefte.Antriebskraft, "Antriebskraft|Newton");
    t.AddColumn(&D.Kraefte.AntriebskraftRichtung, "Richtung|Grad");
    return t;
}

TTabelleV1 TabelleIstWerte(const TOptimierungsAufgabe &T)
{
    const TIstWerte &w = T.IstWerte;
    const int kl = T.Klasse;
    // The actual-value count is clamped the same way as the document's position count.
    const int n = w.Stellungen < 0 ? 0 : (w.Stellungen > MaxStellungen ? MaxStellungen : w.Stellungen);
    if (KlasseFuehrung(kl)) {
        TTabelleV1 t("Istwerte Führungsgetriebe", n);
        // Even classes get K headers, odd ones S headers, over the same three actual-value arrays.
        const bool k = kl % 2 == 0;
        t.AddColumn(&w.Tabelle[1], k ? "xK-Wert|mm" : "xS-Wert|mm");
        t.AddColumn(&w.Tabelle[2], k ? "yK-Wert|mm" : "yS-Wert|mm");
        t.AddColumn(&w.Tabelle[3], k ? "beta_K|Grad" : "beta_S|Grad");
        return t;
    }
    if (KlasseUebertragung(kl)) {
        TTabelleV1 t("Istwerte Übertragungsgetriebe", n);
        const bool lin = w.SchieberAbtrieb;
        t.AddColumn(&w.Tabelle[1], lin ? "Abtriebsweg|mm" : "Abtriebswinkel|Grad");
        t.AddColumn(&w.Tabelle[2], lin ? "Geschwindigkeit|mm/s" : "Geschwindigkeit|rad/s");
        t.AddColumn(&w.Tabelle[3], lin ? "Beschleunigung|mm/s²" : "Beschleunigung|rad/s²");
        return t;
    }
    // An empty title with 0 rows; the printed table then uses the default title and has no rows.
    return TTabelleV1("", 0);
}

TTabelleV1 TabelleFuehrungsgroessen(const TGetriebeDaten &D, int q, int PunktCode)
{
    // Codes 1 and 2 select point A or H of the first drive with kind 2q + code, e.g. q = 1 and
    // code 2 give kind 4, H velocities; code 3 is point A of the second drive.
    if (PunktCode == 1 || PunktCode == 2) return TabelleAntriebPunkt(D, 2 * q + PunktCode, 1);
    if (PunktCode == 3) return TabelleAntriebPunkt(D, 2 * q + 1, 2);
    // Other codes are 16 i + p: p 1 or 2 selects K or S of group i, any other p the position table
    // of group i, e.g. 35 gives group 2 with kind q + 1.
    const int i = PunktCode / 16, p = PunktCode % 16;
    if (p == 1 || p == 2) return TabelleDGBPunkt(D, i, 2 * q + p);
    return TabelleDGBLage(D, i, q + 1);
}

std::string MinWinkelText(double MinWinkel, int GST)
{
    return "Minimaler Übertragungswinkel:  " + FestKomma(MinWinkel, 1) + "°  in GST = " + std::to_string(GST);
}

std::string TabellenZeile(const TTabelleV1 &T, int k)
{
    std::string z;
    for (int c = 1; c <= T.Columns(); ++c) {
        const TGstDoubles *d = nullptr;
        std::string h;
        T.GetColumn(c, d, h);
        if (c > 1) z += "|";
        // Missing data or an out-of-range row leaves the cell empty but keeps its "|", so later
        // cells stay in their columns; the row is cut to 79 UTF-8 characters.
        if (d && k >= 1 && k <= MaxStellungen) z += FloatToTableText((*d)[k]);
    }
    return Utf8Left(z, 79);
}

namespace {

// Pads alternately in front and behind; cuts a longer text.
std::string Zentriert(const std::string &S, int Breite)
{
    // Padding starts in front, e.g. "GST" in width 5 becomes " GST ", and for an odd shortfall the
    // extra space goes in front.
    std::string s = Utf8Left(S, static_cast<size_t>(Breite));
    bool vorn = true;
    for (size_t n = Utf8Length(s); n < static_cast<size_t>(Breite); ++n) {
        s = vorn ? " " + s : s + " ";
        vorn = !vorn;
    }
    return s;
}

std::string Rechts(const std::string &S, int Breite)
{
    const size_t n = Utf8Length(S);
    // Unlike Zentriert, a text longer than the width is returned uncut.
    return n >= static_cast<size_t>(Breite) ? S : std::string(static_cast<size_t>(Breite) - n, ' ') + S;
}

std::string Links(const std::string &S, int Breite)
{
    const size_t n = Utf8Length(S);
    return n >= static_cast<size_t>(Breite) ? S : S + std::string(static_cast<size_t>(Breite) - n, ' ');
}

} // namespace

bool WertetabelleSchreiben(TTextSchreiber &F, const TTabelleV1 &T)
{
    const std::string titel = T.GetTitle().empty() ? "SELKAN - Wertedruck" : T.GetTitle();
    // AddColumn already stops at MaxSpalten, so this clamp only guards the frame width.
    const int m = T.Columns() > TTabelleV1::MaxSpalten ? TTabelleV1::MaxSpalten : T.Columns();
    std::vector<const TGstDoubles *> d(static_cast<size_t>(m));
    std::vector<std::string> h(static_cast<size_t>(m));
    for (int c = 1; c <= m; ++c) T.GetColumn(c, d[static_cast<size_t>(c - 1)], h[static_cast<size_t>(c - 1)]);

    // The frame has a 5-character position cell and one 16-character cell per column; the header
    // rows hold the names, then the units.
    std::string rahmen = "+-----+";
    std::string kopf1 = "|" + Zentriert("GST", 5) + "|";
    std::string kopf2 = "|     |";
    for (int c = 0; c < m; ++c) {
        rahmen += std::string(16, '-') + "+";
        kopf1 += Zentriert(TabellenKopfName(h[static_cast<size_t>(c)]), 16) + "|";
        kopf2 += Zentriert(TabellenKopfEinheit(h[static_cast<size_t>(c)]), 16) + "|";
    }
    // The "&&" chain stops at the first line that fails to write.
    bool ok = F.WriteLine("") && F.WriteLine(titel) && F.WriteLine(std::string(Utf8Length(titel), '-')) &&
              F.WriteLine("") && F.WriteLine(rahmen) && F.WriteLine(kopf1) && F.WriteLine(kopf2) &&
              F.WriteLine(rahmen);
    const int n = T.Rows() > MaxStellungen ? MaxStellungen : T.Rows();
    for (int k = 1; ok && k <= n; ++k) {
        // The position number is right-aligned in 4 and padded to 5; each value is right-aligned
        // in 13 and padded to 16, leaving three trailing spaces; a column without data prints the
        // text of 0.0.
        std::string z = "|" + Links(Rechts(std::to_string(k), 4), 5) + "|";
        for (int c = 0; c < m; ++c) {
            const TGstDoubles *s = d[static_cast<size_t>(c)];
            z += Links(Rechts(FloatToTableText(s ? (*s)[k] : 0.0), 13), 16) + "|";
        }
        ok = F.WriteLine(z);
    }
    return ok && F.WriteLine(rahmen) && F.WriteLine("");
}

bool WertetabelleDrucken(const std::string &FileName, const TTabelleV1 *T)
{
    if (FileName.empty() || !T) return false;
    TTextSchreiber f;
    // The file is saved only after every line was accepted in memory.
    return WertetabelleSchreiben(f, *T) && SaveTextLines(FileName, f.Zeilen());
}

namespace {

std::string PolZahl(double v, bool Unendlich)
{
    // Four decimals; a "*" marks a pole at infinity while its coordinates are still printed.
    std::string s = FestKomma(v, 4);
    return s + (Unendlich ? "*" : "");
}

void PolGeraden(const TPolTabelle &T, int p, int i, int j, const TPolEintrag &e, std::string &g1, std::string &g2)
{
    g1.clear();
    g2.clear();
    // An entry with no construction step gets two empty line names.
    if (e.Schritt <= 0) return;
    const auto l = PolGeradenBilden(i, j, e.HilfsgliedG, e.HilfsgliedK);
    g1 = PolGeradeName(T, p, l[0].first, l[0].second, l[1].first, l[1].second);
    g2 = PolGeradeName(T, p, l[2].first, l[2].second, l[3].first, l[3].second);
}

} // namespace

std::vector<std::string> MomentanPolZeilen(const TPolTabelle &T, int Position)
{
    std::vector<std::string> z;
    if (Position < 1 || Position > MaxStellungen) return z;
    // Visits every pair i < j of the 15 members, 105 pairs, in pair order.
    for (int i = 1; i <= 14; ++i)
        for (int j = i + 1; j <= 15; ++j) {
            const TPolEintrag *e = PolTabelleEintrag(T, Position, i, j);
            if (!e || !e->Definiert) continue;
            std::string g1, g2;
            PolGeraden(T, Position, i, j, *e, g1, g2);
            z.push_back(PolName(i, j, e->Unendlich) + "|" + g1 + "|" + g2 + "|" + PolZahl(e->x, e->Unendlich) + "|" +
                        PolZahl(e->y, e->Unendlich));
        }
    return z;
}

std::vector<std::string> PolFolgeZeilen(const TPolTabelle &T, int Position)
{
    std::vector<std::string> z;
    if (Position < 1 || Position > MaxStellungen) return z;
    // Slots are indexed by construction step; when two pairs share a step, the later pair in loop
    // order wins.
    std::vector<std::pair<int, int>> slot(MaxPolPaare + 1, {0, 0});
    for (int i = 1; i <= 14; ++i)
        for (int j = i + 1; j <= 15; ++j) {
            const TPolEintrag *e = PolTabelleEintrag(T, Position, i, j);
            if (e && e->Definiert && e->Schritt >= 1 && e->Schritt <= MaxPolPaare)
                slot[static_cast<size_t>(e->Schritt)] = {i, j};
        }
    // Output stops at the first empty step, so only the run of steps from 1 without a gap is
    // listed.
    for (int s = 1; s <= MaxPolPaare && slot[static_cast<size_t>(s)].first != 0; ++s) {
        const auto [i, j] = slot[static_cast<size_t>(s)];
        // The dereference relies on the slot having been filled only from an existing entry.
        const TPolEintrag &e = *PolTabelleEintrag(T, Position, i, j);
        std::string g1, g2;
        PolGeraden(T, Position, i, j, e, g1, g2);
        z.push_back(std::to_string(s) + "|" + PolName(i, j, e.Unendlich) + "|" + g1 + "|" + g2 + "|" +
                    std::to_string(e.Regel) + "|" + std::to_string(e.Stufe));
    }
    return z;
}

int StellungSchritt(int Position, int N, bool Backward)
{
    // Wraps at both ends: with N = 10, going back from 1 gives 10 and going forward from 10 gives
    // 1; N ≤ 0 going back gives 1.
    if (Backward) return Position - 1 < 1 ? (N > 0 ? N : 1) : Position - 1;
    return Position + 1 > N ? 1 : Position + 1;
}

TAnimSchritt AnimationsSchritt(int Position, int N, bool Backward, bool RichtungBeibehalten, bool StoppAmEnde)
{
    TAnimSchritt r;
    r.Backward = Backward;
    // Without kept direction the travel reverses at an end, e.g. forward at 10 of 10 turns
    // backward and steps to 9.
    if (!RichtungBeibehalten) {
        if (Backward && Position <= 1) r.Backward = false;
        else if (!Backward && Position >= N) r.Backward = true;
    }
    r.Position = StellungSchritt(Position, N, r.Backward);
    // Stop is set when the new position is the end of the current direction, e.g. forward from 9
    // of 10 reaches 10.
    r.Stop = StoppAmEnde && (r.Backward ? r.Position == 1 : r.Position == N);
    return r;
}
