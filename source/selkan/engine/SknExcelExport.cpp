/*
 * Builds a four-sheet workbook (input, analysis, optimisation and file information) from a linkage
 * document. Each Export function writes one section into a TExcelBlatt, starting at a given row,
 * through the row cursor Zeilen. It returns the next free row, or 0 when it skips its section. The
 * Fill functions chain these sections: Weiter carries the row forward only on a nonzero result, so
 * a skipped section takes no rows. Nested tables pass the cursor in and take the returned row
 * back.
 */
#include "selkan/engine/SknExcelExport.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "selkan/engine/GetriebeAusgabe.h"
#include "selkan/engine/SchrankenDaten.h"

namespace {

std::string Int(int v) { return std::to_string(v); }

// Drive tables count as angular for these drive types; the catalogue header has its own rule.
bool DrehantriebTabelle(int Antrieb) { return Antrieb == 1 || Antrieb == 3 || Antrieb == 6; }
// Output types 2, 4 and 8 get path headers (mm); every other type gets angle headers.
bool SchieberAbtrieb(int Typ) { return Typ == 2 || Typ == 4 || Typ == 8; }
// Clamping keeps a negative count from writing rows and a large one from indexing past the
// position tables.
int Positionen(int n) { return std::clamp(n, 0, MaxStellungen); }

// Label, value, unit in A, B, C.
struct Zeilen {
    TExcelBlatt &B;
    // The next row to be written, which each writer advances. A section returns it as its end.
    int z;
    // A blank row is only a skipped row index; nothing is written to it.
    void Leer() { ++z; }
    void Text(const std::string &s) { B.Text(z++, 1, s); }
    void Wert(const std::string &Label, double v, const char *Einheit)
    {
        B.Text(z, 1, Label);
        B.Zahl(z, 2, v);
        B.Text(z, 3, Einheit);
        ++z;
    }
    // Writes the movement range as an integer, with no unit column.
    void Bereich(int bb)
    {
        B.Text(z, 1, "Bew.-Bereich");
        B.Ganzzahl(z, 2, bb);
        ++z;
    }
    // Header texts go into consecutive columns from column 1, in the order given.
    void Kopf(std::initializer_list<const char *> Texte)
    {
        int s = 1;
        for (const char *t : Texte) B.Text(z, s++, t);
        ++z;
    }
    // Column A holds the position number j from 1 to n, and the next three columns hold a[j], b[j]
    // and c[j]. With n = 0 no row is written and the arrays are not read.
    void Tabelle(int n, const TGstDoubles &a, const TGstDoubles &b, const TGstDoubles &c)
    {
        for (int j = 1; j <= n; ++j) {
            B.Ganzzahl(z, 1, j);
            B.Zahl(z, 2, a[j]);
            B.Zahl(z, 3, b[j]);
            B.Zahl(z, 4, c[j]);
            ++z;
        }
    }
};

} // namespace

// Returns 0 for an invalid structure, so the caller keeps its row.
int ExportGetriebestruktur(TExcelBlatt &B, int Zeile, const TGetriebeStruktur &S)
{
    if (!S.Gueltig) return 0;
    Zeilen a{B, Zeile};
    a.Text("GETRIEBESTRUKTUR");
    a.Text("----------------");
    a.Leer();
    // Drive type 6 has two cranks, on links 2 and 5. Every other drive shows only the drive on
    // link 2.
    if (S.Antrieb == 6) {
        // Both cranks are drives of type 1.
        const std::string Kurbel = AntriebKurzname(1) + " (" + AntriebName(1) + ")";
        a.Text("> Erster Antrieb = " + Kurbel);
        a.Text("  Glied-Nummer = 2");
        a.Leer();
        a.Text("> Zweiter Antrieb = " + Kurbel);
        a.Text("  Glied-Nummer = 5");
        a.Leer();
    } else {
        a.Text("> Erster Antrieb = " + AntriebKurzname(S.Antrieb) + " (" + AntriebName(S.Antrieb) + ")");
        a.Text("  Glied-Nummer = 2");
        a.Leer();
    }
    // The loop also stops at MaxDGB, so a count larger than the arrays cannot overrun them.
    for (int i = 1; i <= S.DGBAnzahl && i <= MaxDGB; ++i) {
        const int Typ = S.DGBTyp[i];
        a.Text("> " + DGBNummerName(i) + " = " + DGBKurzname(Typ));
        a.Text("  Glied-Nummer Koppel = " + Int(DGBKoppelGlied(S.Antrieb, i)));
        a.Text("  Glied-Nummer Schwinge = " + Int(DGBSchwingeGlied(S.Antrieb, i)));
        // For the first group the control points are fixed at 1 and -1. They are not taken from
        // Anschluss1 and Anschluss2.
        a.Text("  Erster Steuerpunkt Q1 = " + AnschlussPunktName(S.Antrieb, i == 1 ? 1 : S.Anschluss1[i]));
        if (DGBZweiPunkte(Typ))
            a.Text("  Zweiter Steuerpunkt Q2 = " + AnschlussPunktName(S.Antrieb, i == 1 ? -1 : S.Anschluss2[i]));
        else
            a.Text("  Zweiter Steuerpunkt Q2 = 1 (Gestell)");
        a.Leer();
    }
    return a.z;
}

int ExportAbmessungen(TExcelBlatt &B, int Zeile, const TGetriebeStruktur &S, const TAbmessungen &M)
{
    // Both the structure and the dimensions must be valid, because the dimension rows depend on
    // the drive and group types.
    if (!M.Gueltig || !S.Gueltig) return 0;
    Zeilen a{B, Zeile};
    a.Leer();
    a.Text("ABMESSUNGEN");
    a.Text("-----------");
    a.Leer();
    a.Text("> Abmessungen des ersten Antriebes:");
    const TAntriebAbm &A = M.Antrieb[1];
    // Only drive types 1, 2, 5 and 6 print dimensions. Any other type gets the heading alone.
    switch (S.Antrieb) {
    case 1:
    case 6:
        a.Wert("x-Koord. A0", A.xA0, "mm");
        a.Wert("y-Koord. A0", A.yA0, "mm");
        a.Wert("Kurbellänge L2", A.r2, "mm");
        if (S.PunktH) {
            a.Wert("x-Koord. H(2)", A.x2H, "mm");
            a.Wert("y-Koord. H(2)", A.y2H, "mm");
        }
        break;
    case 2:
        a.Wert("Exzentrizität e2", A.e2, "mm");
        a.Wert("Winkel alpha", A.gamma2, "Grad");
        if (S.PunktH) {
            a.Wert("x-Koord. H(2)", A.x2H, "mm");
            a.Wert("y-Koord. H(2)", A.y2H, "mm");
        }
        break;
    case 5:
        a.Wert("x-Koord. H0", A.xH0, "mm");
        a.Wert("y-Koord. H0", A.yH0, "mm");
        a.Wert("x-Koord. A0", A.xA0, "mm");
        a.Wert("y-Koord. A0", A.yA0, "mm");
        a.Wert("Kurbellänge", A.r2, "mm");
        a.Wert("Länge Wange", A.rh, "mm");
        a.Wert("Winkel delta", A.delta, "Grad");
        a.Bereich(A.bb);
        break;
    default:
        break;
    }
    if (S.Antrieb == 6) {
        // The second crank's data is in Antrieb[2], shown with B0 labels although the fields are
        // named A0.
        const TAntriebAbm &Z = M.Antrieb[2];
        a.Leer();
        a.Text("> Abmessungen des zweiten Antriebes:");
        a.Wert("x-Koord. B0", Z.xA0, "mm");
        a.Wert("y-Koord. B0", Z.yA0, "mm");
        a.Wert("Kurbellänge L5", Z.r2, "mm");
    }
    a.Leer();
    for (int v = 1; v <= S.DGBAnzahl && v <= MaxDGB; ++v) {
        const TDGBAbm &G = M.DGB[v];
        const int Typ = S.DGBTyp[v];
        // The point letter starts one past 'A': group 1 gives "B0" and group 2 gives "C0".
        const std::string P(1, static_cast<char>(65 + v));
        const std::string N = Int(DGBKoppelGlied(S.Antrieb, v));
        const std::string N1 = Int(DGBSchwingeGlied(S.Antrieb, v));
        a.Text("> Abmessungen des " + Int(v) + ". Dreigelenkbogens:");
        if (Typ == 1 || Typ == 3) {
            a.Wert("x-Koord. " + P + "0", G.xB0, "mm");
            a.Wert("y-Koord. " + P + "0", G.yB0, "mm");
        }
        if (Typ == 2 || Typ == 4) {
            a.Wert("Exzentr. e", G.e4, "mm");
            a.Wert("Winkel gamma", G.gamma4, "Grad");
        }
        if (Typ == 3 || Typ == 6) a.Wert("Exzentr. e", G.e4, "mm");
        if (Typ == 1 || Typ == 2 || Typ == 5) a.Wert("Länge L" + N, G.r3, "mm");
        if (Typ == 1 || Typ == 5) a.Wert("Länge L" + N1, G.r4, "mm");
        // The coupler point K and the rocker point S are written for every group type. The rows
        // before them depend on the type.
        a.Wert("x-Koord. K(" + N + ")", G.x3K, "mm");
        a.Wert("y-Koord. K(" + N + ")", G.y3K, "mm");
        a.Wert("beta_K(" + N + ")", G.w3K, "Grad");
        a.Wert("x-Koord. S(" + N1 + ")", G.x4D, "mm");
        a.Wert("y-Koord. S(" + N1 + ")", G.y4D, "mm");
        a.Wert("beta_S(" + N1 + ")", G.w4D, "Grad");
        if (Typ == 1 || Typ == 2 || Typ == 3 || Typ == 5 || Typ == 6) a.Bereich(G.bb);
        a.Leer();
    }
    return a.z;
}

// Never returns 0, so even an empty table moves the row past its blank line and header.
int ExportAntriebstabelle(TExcelBlatt &B, int Zeile, int Antrieb, int Stellungen, const TAntriebTabelle &T)
{
    Zeilen a{B, Zeile};
    a.Leer();
    if (DrehantriebTabelle(Antrieb))
        a.Kopf({"Getriebestellung", "An.-Winkel in Grad", "W.-Geschw. in rad/s", "W.-Beschl. in rad/s²"});
    else
        a.Kopf({"Getriebestellung", "Antr.-Weg in mm", "Geschw. in mm/s", "Beschl. in mm/s²"});
    a.Tabelle(Positionen(Stellungen), T.Lage, T.Geschw, T.Beschl);
    return a.z;
}

int ExportAntriebsparameter(TExcelBlatt &B, int Zeile, int Antrieb, const TAntriebSteuerung &C)
{
    // An unset drive control returns 0 and adds no rows.
    if (!C.Gesetzt) return 0;
    Zeilen a{B, Zeile};
    const bool Polynom = C.Modus == 4;
    a.Leer();
    a.Text("ANTRIEBSPARAMETER");
    a.Text("-----------------");
    a.Leer();
    a.Text("> Globale Parameter:");
    a.Text(std::string("  Antriebssteuerung = ") + (Polynom ? "stetig (Antriebspolynom)" : "diskret"));
    a.Text("  Getriebestellungen = " + Int(C.Stellungen));
    if (Polynom) a.Text("  Zeitintervall = " + FloatToTableText(C.Intervall) + " s");
    a.Leer();
    a.Text("> Steuerparameter des ersten Antriebes:");
    const TAntriebTabelle &T = C.Tabelle1;
    // In polynomial mode only the initial values in entry 1 of each table are printed. In any
    // other mode the full position table is nested in, and its end row becomes the cursor.
    if (Polynom) {
        if (DrehantriebTabelle(Antrieb)) {
            a.Text("  Anfangswinkel        = " + FloatToTableText(T.Lage[1]) + " Grad");
            a.Text("  Anfangswinkelgeschw. = " + FloatToTableText(T.Geschw[1]) + " rad/s");
            a.Text("  Winkelbeschleunigung = " + FloatToTableText(T.Beschl[1]) + " rad/s²");
        } else {
            a.Text("  Anfangsweg     = " + FloatToTableText(T.Lage[1]) + " mm");
            a.Text("  Anfangsgeschw. = " + FloatToTableText(T.Geschw[1]) + " mm/s");
            a.Text("  Beschleunigung = " + FloatToTableText(T.Beschl[1]) + " mm/s²");
        }
    } else {
        a.z = ExportAntriebstabelle(B, a.z, Antrieb, C.Stellungen, T);
    }
    if (Antrieb == 6) {
        a.Leer();
        a.Text("> Steuerparameter des zweiten Antriebes:");
        // With a constant ratio the second drive is described by the ratio and its initial angle
        // alone. Otherwise it gets its own full table.
        if (C.KonstanteUebersetzung) {
            a.Text("  Übersetzung   = " + FloatToTableText(C.Uebersetzung));
            a.Text("  Anfangswinkel = " + FloatToTableText(C.Tabelle2.Lage[1]) + " Grad");
        } else {
            a.z = ExportAntriebstabelle(B, a.z, Antrieb, C.Stellungen, C.Tabelle2);
        }
    }
    a.Leer();
    return a.z;
}

int ExportAnalyseDGB(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D, int Gruppe)
{
    const TGetriebeStruktur &S = D.Struktur;
    Zeilen a{B, Zeile};
    const TDGBErgebnis *G = D.Analyse.DGB[Gruppe].get();
    // Only an analysed document has data rows; the titles and headers stay.
    const int p = (G && D.AnalyseGueltig) ? Positionen(D.Analyse.Stellungen) : 0;
    static const TDGBErgebnis Leer{};
    const TDGBErgebnis &E = G ? *G : Leer;
    const std::string N = Int(DGBKoppelGlied(S.Antrieb, Gruppe));
    const std::string N1 = Int(DGBSchwingeGlied(S.Antrieb, Gruppe));

    a.Text("Koordinaten und Ebenenlagenwinkel K(" + N + ")");
    a.Kopf({"Getriebestellung", "x-Wert in mm", "y-Wert in mm", "beta_K in Grad"});
    a.Tabelle(p, E.K.x, E.K.y, E.K.beta);
    a.Leer();
    a.Text("Koordinaten und Ebenenlagenwinkel S(" + N1 + ")");
    a.Kopf({"Getriebestellung", "x-Wert in mm", "y-Wert in mm", "beta_S in Grad"});
    a.Tabelle(p, E.S.x, E.S.y, E.S.beta);
    a.Leer();
    // Pass 0 writes the coupler point K and pass 1 the rocker point S. The same order is used for
    // the accelerations below.
    for (int k = 0; k < 2; ++k) {
        const TPunktTabelle &T = k == 0 ? E.K : E.S;
        a.Text("Geschwindigkeiten und x/y-Komponenten " + (k == 0 ? "K(" + N : "S(" + N1) + ")");
        a.Kopf({"Getriebestellung", "x-Komp. in mm/s", "y-Komp. in mm/s", "Geschw. in in mm/s"});
        a.Tabelle(p, T.vx, T.vy, T.v);
        a.Leer();
    }
    for (int k = 0; k < 2; ++k) {
        const TPunktTabelle &T = k == 0 ? E.K : E.S;
        a.Text("Beschleunigungen und x/y-Komponenten " + (k == 0 ? "K(" + N : "S(" + N1) + ")");
        a.Kopf({"Getriebestellung", "x-Komp. in mm/s^2", "y-Komp. in mm/s^2", "Beschl. in in mm/s^2"});
        a.Tabelle(p, T.ax, T.ay, T.a);
        a.Leer();
    }
    a.Text("Abtriebsgrößen");
    if (SchieberAbtrieb(S.DGBTyp[Gruppe]))
        a.Kopf({"Getriebestellung", "Abtr.-Weg in mm", "Geschw. in mm/s", "Beschl. in mm/s^2"});
    else
        a.Kopf({"Getriebestellung", "Ab.-Winkel in in Grad", "W.-Geschw. in in rad/s", "W.-Beschl. in in rad/s^2"});
    a.Tabelle(p, E.Lage, E.Geschw, E.Beschl);
    a.Leer();
    return a.z;
}

int ExportAnalyseergebnisse(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D)
{
    Zeilen a{B, Zeile};
    a.Text("ANALYSEERGEBNISSE");
    a.Text("-----------------");
    // An invalid structure still leaves the title rows, and the returned row is past them, not 0.
    if (!D.Struktur.Gueltig) return a.z;
    for (int i = 1; i <= D.Struktur.DGBAnzahl && i <= MaxDGB; ++i) {
        a.Text("> DGB " + Int(i));
        a.z = ExportAnalyseDGB(B, a.z, D, i);
    }
    return a.z;
}

int ExportSyntheseaufgabe(TExcelBlatt &B, int Zeile, const TOptimierungsAufgabe &T)
{
    Zeilen a{B, Zeile};
    const int c = T.Klasse;
    a.Text("SYNTHESEAUFGABE");
    // Klasse values from 128 up are guidance tasks, where bit 2 selects plane position, bit 1 the
    // rocker point and bit 4 joint weighting. For example, 133 gives point position through the
    // rocker point with joint weighting. Below 128, bit 4 of Klasse minus 1 selects the
    // transformed function: 5 gives transformed and 1 plain.
    if (c >= 128) {
        a.Text("Führungsgetriebe");
        a.Text(std::string(c & 2 ? "Ebenenlagen-Steuerung" : "Punktlagen-Steuerung") +
               (c & 1 ? " über Schwingenpunkt" : " über Koppelpunkt"));
        a.Text(std::string("Wichtung der x-, y- und beta-Anteile") +
               (c & 4 ? " gemeinsam mit W = Wx = Wy = Wb" : " getrennt mit Wx, Wy, Wb"));
    } else {
        a.Text("Übertragungsgetriebe");
        a.Text((c - 1) & 4 ? "Transformierte Übertragungsfunktion 0. Ordnung" : "Übertragungsfunktion 0. Ordnung");
    }
    a.Leer();
    a.Leer();
    return a.z;
}

int ExportForderungskatalog(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D)
{
    const TOptimierungsAufgabe &T = D.Aufgabe;
    const TForderungskatalog &K = T.Katalog;
    const TGetriebeStruktur &S = D.Struktur;
    const int c = T.Klasse;
    const int AktDGB = S.AktDGB;
    Zeilen a{B, Zeile};
    a.Text("FORDERUNGSKATALOG");
    a.Text("Aktueller DGB: " + Int(AktDGB));

    const bool Dreh = S.Antrieb == 1 || S.Antrieb == 6;
    const char *An = Dreh ? "An.-Winkel in Grad" : "An.-Weg in mm";
    const bool Fuehrung = c >= 128;
    const bool Ebene = Fuehrung && (c & 2);
    const bool PunktS = c & 1;
    // A current group outside 1 to MaxDGB yields type 0, which gets the angle headers.
    const int AbTyp = AktDGB >= 1 && AktDGB <= MaxDGB ? S.DGBTyp[AktDGB] : 0;
    if (Fuehrung) {
        const char *x = PunktS ? "xS in mm" : "xK in mm";
        const char *y = PunktS ? "yS in mm" : "yK in mm";
        if (Ebene)
            a.Kopf({"Getriebestellung", An, x, "Wx", y, "Wy", PunktS ? "BetaS in Grad" : "BetaK in Grad",
                    Dreh ? "Wb" : "W2"});
        else
            a.Kopf({"Getriebestellung", An, x, "Wx", y, "Wy"});
        // Point guidance through the coupler point with a sliding drive gets two extra text rows
        // under its header.
        if (!Ebene && !Dreh && !PunktS) {
            a.Text("| Getriebe- |   An.-Weg  |    xK      |  Wx  |    yK    |  Wy  |");
            a.Text("| stellung  |   in mm    |   in mm    |      |   in mm  |      |");
        }
    } else if (SchieberAbtrieb(AbTyp)) {
        // The output is a path only for slider outputs, as on the "Analyse" sheet.
        a.Kopf({"Getriebestellung", An, "Ab.-Weg in mm", "W0", "Geschw. in mm/s", "W1", "Beschl. in mm/s²", "W2"});
    } else {
        a.Kopf({"Getriebestellung", An, "Ab.-Winkel in Grad", "W0", "Geschw. in rad/s", "W1", "Beschl. in rad/s²",
                "W2"});
    }
    // The row count comes from the catalogue, while the drive value in column B comes from the
    // document's first drive table.
    const int n = Positionen(K.Anzahl);
    for (int i = 1; i <= n; ++i) {
        B.Ganzzahl(a.z, 1, i);
        B.Zahl(a.z, 2, D.Steuerung.Tabelle1.Lage[i]);
        // Point guidance has four target columns (x, Wx, y, Wy); every other task has six.
        // Catalogue column k goes into sheet column 3 + k.
        const int Spalten = Fuehrung && !Ebene ? 4 : 6;
        for (int k = 0; k < Spalten; ++k) B.Zahl(a.z, 3 + k, K.T[k][i]);
        ++a.z;
    }
    a.Leer();
    B.Text(a.z, 1, "Minimaler Übertragungswinkel");
    // The minimum transmission angle is written in column D, not B, set apart from the table
    // columns.
    B.Zahl(a.z, 4, K.MueMinSoll);
    B.Text(a.z, 5, "Grad");
    ++a.z;
    a.Leer();
    a.Leer();
    return a.z;
}

int ExportVariablenvektor(TExcelBlatt &B, int Zeile, const TOptimierungsAufgabe &T)
{
    Zeilen a{B, Zeile};
    a.Text("VARIABLENVEKTOR");
    a.Kopf({"Variable", "Größe", "Bezeichnung"});
    const int n = std::min<int>(T.Anzahl, MaxOptVariablen);
    for (int k = 1; k <= n; ++k) {
        const TOptVariable &V = T.Variablen[k];
        const std::string Name = VarRegName(T.Register, V.Id);
        const auto Strich = Name.find('|');
        B.Text(a.z, 1, "X[" + Int(k) + "]");
        B.Text(a.z, 2, OptVarName(V));
        // Only the text after the first '|' of the register name is shown. A name "a|b" gives "b",
        // and a name without '|' gives an empty cell.
        B.Text(a.z, 3, Strich == std::string::npos ? std::string() : Name.substr(Strich + 1));
        ++a.z;
    }
    a.Leer();
    a.Leer();
    return a.z;
}

int ExportSchranken(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D)
{
    // The record is built on the heap. Gathering clears it before filling, so fields not yet
    // filled when an exception stops it are zeros and empty names, and the rows still follow
    // S->Anzahl.
    auto S = std::make_unique<TSchrankenDaten>();
    try {
        SchrankenDatenSammeln(D, *S);
    } catch (const std::exception &) {
        // What was gathered until then is written.
    }
    Zeilen a{B, Zeile};
    a.Text("SCHRANKEN");
    a.Kopf({"Variable", "Größe", "Akt. Wert", "untere Schranke", "obere Schranke"});
    for (int k = 1; k <= S->Anzahl && k <= MaxOptVariablen; ++k) {
        B.Text(a.z, 1, "X[" + Int(k) + "]");
        B.Text(a.z, 2, S->Name[k]);
        B.Zahl(a.z, 3, S->Wert[k]);
        B.Zahl(a.z, 4, S->Untere[k]);
        B.Zahl(a.z, 5, S->Obere[k]);
        ++a.z;
    }
    a.Leer();
    a.Leer();
    return a.z;
}

int ExportDateiInfo(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D)
{
    Zeilen a{B, Zeile};
    a.Text("Dateiinformationen");
    a.Leer();
    // The directory is cut at the last '/' or '\\', so "x/y.dat" shows as "y.dat".
    const auto Strich = D.DateiName.find_last_of("/\\");
    B.Text(a.z, 1, "Dateiname");
    B.Text(a.z, 2, Strich == std::string::npos ? D.DateiName : D.DateiName.substr(Strich + 1));
    ++a.z;
    B.Text(a.z, 1, "Vermerke");
    B.Text(a.z, 2, D.DateiInfo.Bearbeiter);
    ++a.z;
    // The five note lines go into column B, one row each, below the editor's row.
    for (int k = 1; k <= 5; ++k) B.Text(a.z++, 2, D.DateiInfo.Vermerk[k]);
    return a.z;
}

namespace {

// A section that is left out keeps the row where it was.
void Weiter(int &Zeile, int Neu)
{
    // A 0 from a skipped section leaves the row unchanged. With an invalid structure, z stays 1
    // and the dimensions would start there too.
    if (Neu > 0) Zeile = Neu;
}

} // namespace

TExcelBlatt FillEingabe(const TGetriebeDaten &D)
{
    TExcelBlatt B;
    B.Name = "Eingabe";
    int z = 1;
    // The order matters: each section starts where the previous one ended.
    Weiter(z, ExportGetriebestruktur(B, z, D.Struktur));
    Weiter(z, ExportAbmessungen(B, z, D.Struktur, D.Abmessungen));
    Weiter(z, ExportAntriebsparameter(B, z, D.Struktur.Antrieb, D.Steuerung));
    return B;
}

TExcelBlatt FillAnalyse(const TGetriebeDaten &D)
{
    TExcelBlatt B;
    B.Name = "Analyse";
    // This sheet has a single section, so its end row is not needed.
    ExportAnalyseergebnisse(B, 1, D);
    return B;
}

TExcelBlatt FillOptimierung(const TGetriebeDaten &D)
{
    TExcelBlatt B;
    B.Name = "Optimierung";
    // Without a defined task the sheet is still added, named but empty.
    if (!OptAufgabeDefiniert(D.Aufgabe)) return B;
    int z = 1;
    Weiter(z, ExportSyntheseaufgabe(B, z, D.Aufgabe));
    Weiter(z, ExportForderungskatalog(B, z, D));
    Weiter(z, ExportVariablenvektor(B, z, D.Aufgabe));
    Weiter(z, ExportSchranken(B, z, D));
    return B;
}

TExcelBlatt FillDateiInfos(const TGetriebeDaten &D)
{
    TExcelBlatt B;
    B.Name = "Datei-Infos";
    ExportDateiInfo(B, 1, D);
    return B;
}

TExcelMappe ExcelMappeFuellen(const TGetriebeDaten &D)
{
    TExcelMappe M;
    // All four sheets are added in this fixed order, even when some of them are empty.
    M.Blaetter.push_back(FillEingabe(D));
    M.Blaetter.push_back(FillAnalyse(D));
    M.Blaetter.push_back(FillOptimierung(D));
    M.Blaetter.push_back(FillDateiInfos(D));
    return M;
}
