/*
 * Builds plain-text print reports line by line in a TTextSchreiber and then saves them. Width
 * helpers count UTF-8 characters, not bytes. TDruckAuswahl holds the print checkboxes for the
 * analysis page and the optimisation page. DruckberichtSchreiben writes the comment and then
 * either the task sections or the input and per-group analysis sections. The Ausgabe wrapper stops
 * writing after the first failed write. The file is written only after the whole text has been
 * built.
 */
#include "selkan/shell/Druckbericht.h"

#include "selkan/engine/GetriebeAusgabe.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/PolTabelle.h"
#include "shared/SafeFile.h"
#include "shared/TextDatei.h"

#include <charconv>
#include <string_view>

namespace {

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "Grösse" has 7 bytes but
// counts 6.
int Zeichen(const std::string &s)
{
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first n characters.
std::string Kopf(const std::string &s, int n)
{
    // Cuts at the byte where character n+1 starts, so a multibyte character is never split. A
    // string of n or fewer characters comes back whole.
    int k = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (k == n) return s.substr(0, i);
            ++k;
        }
    }
    return s;
}

// Cut or padded to exactly n characters.
std::string Spalte(const std::string &s, int n) { return LinksBuendig(Kopf(s, n), n); }

class Ausgabe {
public:
    explicit Ausgabe(TTextSchreiber &F) : F_(F) {}
    void Zeile(std::string_view s)
    {
        // After one failed write no further line is tried, and Ok_ stays false.
        if (Ok_) Ok_ = F_.WriteLine(s);
    }
    // Merges the result of a section writer that writes to the same TTextSchreiber directly.
    void Ergebnis(bool b) { Ok_ = Ok_ && b; }
    bool Ok() const { return Ok_; }

private:
    TTextSchreiber &F_;
    bool Ok_ = true;
};

std::string Int(long long v, int breite = 0) { return RechtsBuendig(std::to_string(v), breite); }

// Decides whether the output column of the requirement table is an angle in degrees or a travel in
// mm. Types 2, 4 and 8 give travel.
bool WinkelAbtrieb(int typ) { return typ != 2 && typ != 4 && typ != 8; }

} // namespace

std::string LinksBuendig(const std::string &S, int Breite)
{
    const int n = Zeichen(S);
    // A text already at or beyond the width comes back unchanged, not cut.
    return n >= Breite ? S : S + std::string(static_cast<size_t>(Breite - n), ' ');
}

std::string RechtsBuendig(const std::string &S, int Breite)
{
    const int n = Zeichen(S);
    return n >= Breite ? S : std::string(static_cast<size_t>(Breite - n), ' ') + S;
}

std::string FestText(double V, int Breite, int Stellen)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::fixed, Stellen);
    // Fixed notation with Stellen decimals. If the conversion fails, the text is "0".
    std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
    // Drops the sign of a value that rounds to zero: -0.0004 with 3 places gives "-0.000", which
    // becomes "0.000".
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    return RechtsBuendig(s, Breite);
}

// Print selection.

void TDruckAuswahl::Vorbereiten(bool A, int n, int g, bool AufgabeDefiniert)
{
    Analysiert = A;
    // The number of groups is clamped to 0..6.
    Gruppen = n < 0 ? 0 : (n > 6 ? 6 : n);
    EinWerte = {true, true};
    AnaWerte = {A, A};
    Koord = {A, A};
    // These boxes are enabled only after an analysis and start unchecked.
    Geschw = Beschl = Abtr = {A, false};
    // Box k is enabled for groups up to Gruppen and checked only for the current group g. With n =
    // 3 and g = 2, boxes 1–3 are enabled and only 2 is checked; g = 5 checks none.
    for (int k = 1; k <= 6; ++k) DGB[static_cast<size_t>(k - 1)] = {A && k <= Gruppen, A && k == g && g <= Gruppen};
    for (auto &b : Aufgabe) b = {AufgabeDefiniert, false};
    AufgabeLabelEnabled = AufgabeDefiniert;
}

void TDruckAuswahl::Vorbereiten(const TGetriebeDaten &D)
{
    // Analysis boxes count as available only when both the data and the analysis are valid.
    const bool a = D.DatenGueltig && D.AnalyseGueltig;
    Vorbereiten(a, D.Struktur.DGBAnzahl, D.Struktur.AktDGB, D.DatenGueltig && OptAufgabeDefiniert(D.Aufgabe));
}

namespace {
// A box counts only when it is both enabled and checked, so a check left on a disabled box prints
// nothing.
bool An(const TDruckBox &b) { return b.Enabled && b.Checked; }
} // namespace

bool TDruckAuswahl::AbschnittGewaehlt() const
{
    if (Seite == SeiteOptimierung) {
        for (const auto &b : Aufgabe)
            if (An(b)) return true;
        return false;
    }
    if (An(EinWerte)) return true;
    if (!An(AnaWerte)) return false;
    const bool groesse = An(Koord) || An(Geschw) || An(Beschl) || An(Abtr);
    bool gruppe = false;
    for (const auto &b : DGB) gruppe = gruppe || An(b);
    // The analysis section needs at least one quantity and at least one group. AnaWerte alone
    // prints nothing.
    return groesse && gruppe;
}

void TDruckAuswahl::AllesMarkieren()
{
    if (Seite == SeiteOptimierung) {
        // Only enabled boxes become checked.
        for (auto &b : Aufgabe) b.Checked = b.Enabled;
        return;
    }
    EinWerte.Checked = true;
    // Without an analysis, only the input values get checked.
    if (!Analysiert) return;
    AnaWerte.Checked = Koord.Checked = Geschw.Checked = Beschl.Checked = Abtr.Checked = true;
    // Groups beyond Gruppen stay unchecked.
    for (int k = 0; k < Gruppen; ++k) DGB[static_cast<size_t>(k)].Checked = true;
}

void TDruckAuswahl::AllesLoeschen()
{
    if (Seite == SeiteOptimierung) {
        for (auto &b : Aufgabe) b.Checked = false;
        return;
    }
    EinWerte.Checked = AnaWerte.Checked = Koord.Checked = Geschw.Checked = Beschl.Checked = Abtr.Checked = false;
    for (auto &b : DGB) b.Checked = false;
}

// Report file.

bool DruckberichtSchreiben(const TGetriebeDaten &D, const TDruckAuswahl &A, const std::string &Kommentar,
                           TTextSchreiber &F)
{
    Ausgabe a(F);
    if (!Kommentar.empty()) {
        a.Zeile("DRUCKKOMMENTAR");
        a.Zeile(std::string(14, '-'));
        std::string_view k = Kommentar;
        while (!k.empty() && (k.back() == '\n' || k.back() == '\r')) k.remove_suffix(1);
        size_t p = 0;
        while (p <= k.size()) {
            size_t e = k.find('\n', p);
            if (e == std::string_view::npos) e = k.size();
            std::string_view z = k.substr(p, e - p);
            if (!z.empty() && z.back() == '\r') z.remove_suffix(1);
            a.Zeile(z);
            p = e + 1;
        }
        a.Zeile("");
    }
    if (A.Seite == TDruckAuswahl::SeiteOptimierung) {
        // Without a valid task, the report holds only the comment.
        if (!(D.DatenGueltig && OptAufgabeDefiniert(D.Aufgabe))) return a.Ok();
        a.Zeile("");
        a.Zeile("OPTIMIERUNGSAUFGABE");
        a.Zeile(std::string(19, '-'));
        a.Zeile("");
        // Each section is started only while all writes so far have succeeded.
        if (An(A.Aufgabe[0]) && a.Ok()) a.Ergebnis(SynthAufgabeDrucken(F, D));
        if (An(A.Aufgabe[1]) && a.Ok()) a.Ergebnis(ForderungskatalogDrucken(F, D));
        if (An(A.Aufgabe[2]) && a.Ok()) a.Ergebnis(VarVektorDrucken(F, D));
        if (An(A.Aufgabe[3]) && a.Ok()) a.Ergebnis(SchrankenDrucken(F, D));
        return a.Ok();
    }
    // Kind 0 with group 0 writes the input values. Kinds 1 to 4 below follow the order Koord,
    // Geschw, Beschl, Abtr.
    if (An(A.EinWerte) && a.Ok()) a.Ergebnis(GetriebeDatenAusgabe(D, F, 0, 0));
    if (An(A.AnaWerte) && D.AnalyseGueltig) {
        a.Zeile("");
        a.Zeile("ANALYSEERGEBNISSE");
        a.Zeile(std::string(17, '-'));
        a.Zeile("");
        const std::array<const TDruckBox *, 4> arten{&A.Koord, &A.Geschw, &A.Beschl, &A.Abtr};
        // Groups are limited both to 6 and to the number the structure has.
        for (int g = 1; g <= 6 && g <= D.Struktur.DGBAnzahl; ++g) {
            if (!An(A.DGB[static_cast<size_t>(g - 1)])) continue;
            a.Zeile("> DGB " + std::to_string(g));
            for (int art = 0; art < 4; ++art)
                if (An(*arten[static_cast<size_t>(art)]) && a.Ok()) a.Ergebnis(GetriebeDatenAusgabe(D, F, art + 1, g));
        }
    }
    return a.Ok();
}

bool DruckdateiErstellen(const std::string &FileName, const TGetriebeDaten &D, const TDruckAuswahl &A,
                         const std::string &Kommentar)
{
    if (FileName.empty()) return false;
    TTextSchreiber f;
    // The text is built in memory first, so no file is written when building fails.
    if (!DruckberichtSchreiben(D, A, Kommentar, f)) return false;
    return SaveTextLines(FileName, f.Zeilen());
}

// Synthesis task sections.

bool SynthAufgabeDrucken(TTextSchreiber &F, const TGetriebeDaten &D)
{
    Ausgabe a(F);
    const int K = OptAufgabeKlasse(D.Aufgabe);
    const std::string rand = "+" + std::string(74, '-') + "+";
    auto zeile = [&](const std::string &t) { a.Zeile("| " + LinksBuendig(t, 72) + " |"); };
    a.Zeile("Syntheseaufgabe");
    a.Zeile(rand);
    if (K >= 128) {
        // 128 and above is a guidance task. Of its low three bits, bit 1 chooses plane position
        // over point position, bit 0 the rocker point over the coupler point, and bit 2 one common
        // weight. K = 133 gives 5: point position over the rocker point, common weight.
        const int k = K % 8;
        zeile("Führungsgetriebe");
        zeile(std::string((k & 2) ? "Ebenenlagen-Steuerung" : "Punktlagen-Steuerung") +
              ((k & 1) ? " über Schwingenpunkt" : " über Koppelpunkt"));
        zeile(std::string("Wichtung der x-, y- und beta-Anteile") +
              ((k & 4) ? " gemeinsam mit W = Wx = Wy = Wb" : " getrennt mit Wx, Wy, Wb"));
    } else {
        zeile("Übertragungsgetriebe");
        // Classes 5 to 8 use the transformed function.
        zeile(K >= 5 && K <= 8 ? "Transformierte Übertragungsfunktion 0. Ordnung" : "Übertragungsfunktion 0. Ordnung");
    }
    a.Zeile(rand);
    a.Zeile("");
    a.Zeile("");
    return a.Ok();
}

bool ForderungskatalogDrucken(TTextSchreiber &F, const TGetriebeDaten &D)
{
    Ausgabe a(F);
    const TForderungskatalog &c = D.Aufgabe.Katalog;
    const int K = OptAufgabeKlasse(D.Aufgabe);
    int N = ForderungskatalogAnzahl(c);
    if (N > MaxStellungen) N = MaxStellungen;
    const int g = D.Struktur.AktDGB;
    // Drive types 1 and 6 have a drive angle in degrees; all others have a drive travel in mm.
    const bool dreh = D.Struktur.Antrieb == 1 || D.Struktur.Antrieb == 6;
    // An out-of-range current group gives type 0, which counts as an angle output.
    const int typ = g >= 1 && g <= MaxDGB ? D.Struktur.DGBTyp[g] : 0;
    const bool winkel = WinkelAbtrieb(typ);
    const bool fuehrung = K >= 128;
    const bool schwinge = fuehrung && (K & 1);
    // Narrow means guidance by point position, which has no beta and weight columns. Transmission
    // tasks always use the wide table.
    const bool schmal = fuehrung && !(K & 2);
    const char *rand = schmal ? "+-----------+------------+------------+------+----------+------+"
                              : "+-----------+------------+------------+------+----------+------+-----------+-------+";
    std::string k1, k2;
    if (fuehrung) {
        if (dreh && !schmal) {
            k1 = schwinge ? "| Getriebe- | An.-Winkel |     xS     |  Wx  |    yS    |  Wy  |   BetaS   |  Wb   |"
                          : "| Getriebe- | An.-Winkel |     xK     |  Wx  |    yK    |  Wy  |   BetaK   |  Wb   |";
            k2 = "| stellung  |  in Grad   |    in mm   |      |   in mm  |      |  in Grad  |       |";
        } else if (dreh) {
            k1 = schwinge ? "| Getriebe- | An.-Winkel |    xS      |  Wx  |    yS    |  Wy  |"
                          : "| Getriebe- | An.-Winkel |    xK      |  Wx  |    yK    |  Wy  |";
            k2 = "| stellung  |  in Grad   |   in mm    |      |   in mm  |      |";
        } else if (!schmal) {
            k1 = schwinge ? "| Getriebe- |   An.-Weg  |      xS    |  Wx  |    yS    |  Wy  |   BetaS   |  W2   |"
                          : "| Getriebe- |   An.-Weg  |      xK    |  Wx  |    yK    |  Wy  |   BetaK   |  W2   |";
            k2 = "| stellung  |   in mm    |    in mm   |      |   in mm  |      |  in Grad  |       |";
        } else {
            k1 = schwinge ? "| Getriebe- |   An.-Weg  |     xS     |  Wx  |    yS    |  Wy  |"
                          : "| Getriebe- |   An.-Weg  |    xK      |  Wx  |    yK    |  Wy  |";
            k2 = "| stellung  |   in mm    |   in mm    |      |   in mm  |      |";
        }
    } else if (dreh && winkel) {
        k1 = "| Getriebe- | An.-Winkel | Ab.-Winkel |  W0  |  Geschw. |  W1  |  Beschl.  |  W2   |";
        k2 = "| stellung  |  in Grad   |   in Grad  |      | in rad/s |      | in rad/s² |       |";
    } else if (dreh) {
        k1 = "| Getriebe- | An.-Winkel |   Ab.-Weg  |  W0  |  Geschw. |  W1  |  Beschl.  |  W2   |";
        k2 = "| stellung  |  in Grad   |    in mm   |      |  in mm/s |      |  in mm/s² |       |";
    } else if (winkel) {
        k1 = "| Getriebe- |   An.-Weg  | Ab.-Winkel |  W0  |  Geschw. |  W1  |  Beschl.  |   W2  |";
        k2 = "| stellung  |    in mm   |   in Grad  |      | in rad/s |      | in rad/s² |       |";
    } else {
        k1 = "| Getriebe- |   An.-Weg  |   Ab.-Weg  |  W0  |  Geschw. |  W1  |  Beschl.  |  W2   |";
        k2 = "| stellung  |    in mm   |    in mm   |      |  in mm/s |      |  in mm/s² |       |";
    }
    a.Zeile("Forderungskatalog");
    a.Zeile("Aktueller DGB: " + std::to_string(g));
    a.Zeile(rand);
    a.Zeile(k1);
    a.Zeile(k2);
    a.Zeile(rand);
    for (int i = 1; i <= N; ++i) {
        // Positions are 1-based. Each row takes the drive value from Lage[i] and the requirement
        // columns from T[0..5][i], each right-aligned to its column width.
        std::string z = "|" + Int(i, 10) + " |" + FestText(D.Steuerung.Tabelle1.Lage[i], 11, 3) + " |" +
                        FestText(c.T[0][i], 11, 3) + " |" + FestText(c.T[1][i], 5, 1) + " |" +
                        FestText(c.T[2][i], 9, 3) + " |" + FestText(c.T[3][i], 5, 1) + " |";
        if (!schmal) z += FestText(c.T[4][i], 10, 3) + " |" + FestText(c.T[5][i], 6, 1) + " |";
        a.Zeile(z);
    }
    a.Zeile(rand);
    // The padding brings the row to 64 or 84 characters, the width of the border, as long as the
    // value fits into 9 characters.
    a.Zeile("| Minimaler Übertragungswinkel = " + FestText(c.MueMinSoll, 9, 3) + " Grad" +
            std::string(schmal ? 16 : 36, ' ') + "|");
    a.Zeile(rand);
    a.Zeile("");
    a.Zeile("");
    return a.Ok();
}

namespace {
// A titled table between border lines with one row per task variable and two empty lines after it.
template <class Zeile>
bool VariablenTabelle(TTextSchreiber &F, const TGetriebeDaten &D, const char *Titel, const char *Rand,
                      const char *Kopf, Zeile zeile)
{
    Ausgabe a(F);
    a.Zeile(Titel);
    a.Zeile(Rand);
    a.Zeile(Kopf);
    a.Zeile(Rand);
    const int n = OptVarAnzahl(D.Aufgabe);
    // Rows are limited both by the task's count and by MaxOptVariablen. Variables are 1-based.
    for (int i = 1; i <= n && i <= MaxOptVariablen; ++i) {
        const TOptVariable &v = D.Aufgabe.Variablen[i];
        a.Zeile("|     X[" + Int(i, 3) + "] |  " + RechtsBuendig(OptVarName(v), 9) + " | " + zeile(v) + " |");
    }
    a.Zeile(Rand);
    a.Zeile("");
    a.Zeile("");
    return a.Ok();
}
} // namespace

bool VarVektorDrucken(TTextSchreiber &F, const TGetriebeDaten &D)
{
    return VariablenTabelle(F, D, "Variablenvektor",
                            "+------------+------------+------------------------------------------------+",
                            "|  Variable  |  Grösse    |  Bezeichnung                                   |",
                            [&D](const TOptVariable &v) {
                                const std::string name = VarRegName(D.Aufgabe.Register, OptVarId(v));
                                // The description is the part after the first '|'. A name without
                                // a bar leaves the column blank.
                                const size_t bar = name.find('|');
                                return LinksBuendig(bar == std::string::npos ? std::string() : name.substr(bar + 1), 46);
                            });
}

bool SchrankenDrucken(TTextSchreiber &F, const TGetriebeDaten &D)
{
    return VariablenTabelle(F, D, "Schranken",
                            "+------------+------------+-------------+-----------------+----------------+",
                            "|  Variable  |  Grösse    |  Akt. Wert  | untere Schranke | obere Schranke |",
                            [&D](const TOptVariable &v) {
                                return FestText(OptVarWert(v, D), 11, 3) + " | " + FestText(OptVarUntere(v), 15, 3) +
                                       " | " + FestText(OptVarObere(v), 14, 3);
                            });
}

// Pole table.

bool PolTabelleSchreiben(TTextSchreiber &F, const TPolTabelle &T, int p)
{
    Ausgabe a(F);
    // With these widths every row and rule is 74 characters wide.
    static constexpr int Breite[5] = {8, 15, 15, 15, 15};
    auto zeile = [&](const std::array<std::string, 5> &f) {
        std::string z = "|";
        for (int c = 0; c < 5; ++c) z += Spalte(f[static_cast<size_t>(c)], Breite[c]) + "|";
        a.Zeile(z);
    };
    std::string regel = "+";
    for (int w : Breite) regel += std::string(static_cast<size_t>(w), '-') + "+";
    a.Zeile("Momentanpole für die Getriebestellung " + std::to_string(p));
    a.Zeile(regel);
    zeile({"  Pol", "  Polgerade 1", "  Polgerade 2", "  x-Wert in mm", "  y-Wert in mm"});
    a.Zeile(regel);
    // An out-of-range position prints only the heading and the borders.
    if (p >= 1 && p <= MaxStellungen) {
        // Every pair i < j of links 1..15 is visited once. Undefined poles are skipped.
        for (int i = 1; i <= 14; ++i) {
            for (int j = i + 1; j <= 15; ++j) {
                const TPolEintrag *e = PolTabelleEintrag(T, p, i, j);
                if (!e || !e->Definiert) continue;
                std::string g1, g2;
                // The pole lines are named only when Schritt is positive; otherwise both columns
                // stay blank.
                if (e->Schritt > 0) {
                    const auto l = PolGeradenBilden(i, j, e->HilfsgliedG, e->HilfsgliedK);
                    g1 = PolGeradeName(T, p, l[0].first, l[0].second, l[1].first, l[1].second);
                    g2 = PolGeradeName(T, p, l[2].first, l[2].second, l[3].first, l[3].second);
                }
                // A star marks the coordinates of a pole at infinity.
                const std::string stern = e->Unendlich ? "*" : "";
                zeile({PolName(i, j, e->Unendlich), g1, g2, " " + FestText(e->x, 12, 4) + stern,
                       " " + FestText(e->y, 12, 4) + stern});
            }
        }
    }
    a.Zeile(regel);
    return a.Ok();
}

bool PolTabelleDrucken(const std::string &FileName, const TPolTabelle &T, int Position)
{
    if (FileName.empty()) return false;
    TTextSchreiber f;
    // Short-circuit: the file is written only when the table was built without a failed write.
    return PolTabelleSchreiben(f, T, Position) && SaveTextLines(FileName, f.Zeilen());
}
