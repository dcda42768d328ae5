// The cells of the exported workbook, written out by hand for small documents: every drive type
// in the fixtures, tasks of both kinds and no task, sections that are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/SchrankenDaten.h"
#include "selkan/engine/SknExcelExport.h"
#include "selkan/engine/SyntheseTestHilfe.h"

namespace {

// Clears a new document and loads the file from the BVK_TEST_DATA directory. A failed load is only
// an EXPECT failure naming the path, so the test goes on with whatever the document then holds.
std::unique_ptr<TGetriebeDaten> Laden(const std::string &Pfad)
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    EXPECT_TRUE(GetriebeDatenLaden(*D, std::string(BVK_TEST_DATA) + "/" + Pfad, true)) << Pfad;
    return D;
}

// "A1 T text", "B5 Z 20", "B41 I 1": cell name, kind (text, number, integer), value.
std::string Zelle(const TExcelZelle &Z)
{
    // ExcelZellName turns row and column into the sheet name, e.g. row 37, column 4 gives D37.
    const std::string Name = ExcelZellName(Z.Zeile, Z.Spalte);
    if (Z.Art == TZellArt::Text) return Name + " T " + Z.Text;
    char buf[64];
    // std::to_chars on a double writes the shortest form that reads back as the same value, so 20
    // prints as 20, 15.5 as 15.5 and -0.25 as -0.25. The expected strings below rely on this.
    auto r = std::to_chars(buf, buf + sizeof buf, Z.Wert);
    return Name + (Z.Art == TZellArt::Ganzzahl ? " I " : " Z ") + std::string(buf, r.ptr);
}

std::vector<std::string> Zellen(const TExcelBlatt &B)
{
    // Keeps the order of B.Zellen, so comparing with an expected vector checks the order in which
    // the export writes the cells as well as their content.
    std::vector<std::string> v;
    for (const auto &Z : B.Zellen) v.push_back(Zelle(Z));
    return v;
}

// Label, value and unit of a dimension row.
void Abm(std::vector<std::string> &v, int z, const std::string &Label, const std::string &Wert, const char *Einheit)
{
    // The value is passed as text and must equal the to_chars form that Zelle prints, e.g. "15.5"
    // or "-30".
    const std::string r = std::to_string(z);
    v.push_back("A" + r + " T " + Label);
    v.push_back("B" + r + " Z " + Wert);
    v.push_back("C" + r + " T " + Einheit);
}

// The rows from the first cell in column A with Text on, as written.
std::vector<std::string> Ab(const TExcelBlatt &B, const std::string &Text, size_t Anzahl)
{
    std::vector<std::string> v;
    bool an = false;
    for (const auto &Z : B.Zellen) {
        // A match needs column 1, the Text kind and the whole text. From that cell on, cells of
        // every column are taken in write order, not sorted by row. With no match the result is
        // empty.
        if (!an && Z.Spalte == 1 && Z.Art == TZellArt::Text && Z.Text == Text) an = true;
        // Once Anzahl cells are in, the loop still runs to the end but adds nothing. A caller
        // passing a larger Anzahl than remains gets every cell up to the end of the sheet.
        if (an && v.size() < Anzahl) v.push_back(Zelle(Z));
    }
    return v;
}

} // namespace

TEST(SknExcelExport, CellNames)
{
    // Column 20 is T, and a five-digit row is written in full.
    EXPECT_EQ(ExcelZellName(1, 1), "A1");
    EXPECT_EQ(ExcelZellName(10000, 20), "T10000");
    EXPECT_EQ(ExcelZellName(37, 4), "D37");
}

TEST(SknExcelExport, EingabeOfACrankWithTwoGroups)
{
    auto D = Laden("skn/kurbel_tabellen.skn");
    // Rows with no cell, such as 3, 6, 18 and 19, are blank lines of the sheet and produce no cell
    // at all.
    std::vector<std::string> e = {
        "A1 T GETRIEBESTRUKTUR",
        "A2 T ----------------",
        "A4 T > Erster Antrieb = RR (Kurbel)",
        "A5 T   Glied-Nummer = 2",
        "A7 T > Erster Dreigelenkbogen = RRR",
        "A8 T   Glied-Nummer Koppel = 3",
        "A9 T   Glied-Nummer Schwinge = 4",
        "A10 T   Erster Steuerpunkt Q1 = A(2)",
        "A11 T   Zweiter Steuerpunkt Q2 = 1 (Gestell)",
        "A13 T > Zweiter Dreigelenkbogen = RRR",
        "A14 T   Glied-Nummer Koppel = 5",
        "A15 T   Glied-Nummer Schwinge = 6",
        "A16 T   Erster Steuerpunkt Q1 = H(2)",
        "A17 T   Zweiter Steuerpunkt Q2 = 1 (Gestell)",
        "A20 T ABMESSUNGEN",
        "A21 T -----------",
        "A23 T > Abmessungen des ersten Antriebes:",
    };
    Abm(e, 24, "x-Koord. A0", "0", "mm");
    Abm(e, 25, "y-Koord. A0", "0", "mm");
    Abm(e, 26, "Kurbellänge L2", "20", "mm");
    Abm(e, 27, "x-Koord. H(2)", "10", "mm");
    Abm(e, 28, "y-Koord. H(2)", "-5", "mm");
    e.push_back("A30 T > Abmessungen des 1. Dreigelenkbogens:");
    Abm(e, 31, "x-Koord. B0", "60", "mm");
    Abm(e, 32, "y-Koord. B0", "0", "mm");
    Abm(e, 33, "Länge L3", "50", "mm");
    Abm(e, 34, "Länge L4", "40", "mm");
    Abm(e, 35, "x-Koord. K(3)", "25", "mm");
    Abm(e, 36, "y-Koord. K(3)", "10", "mm");
    Abm(e, 37, "beta_K(3)", "0", "Grad");
    Abm(e, 38, "x-Koord. S(4)", "0", "mm");
    Abm(e, 39, "y-Koord. S(4)", "0", "mm");
    Abm(e, 40, "beta_S(4)", "0", "Grad");
    // The motion range row has only a label and an integer in column B. Unlike the dimension rows,
    // it has no unit in column C.
    e.insert(e.end(), {"A41 T Bew.-Bereich", "B41 I 1", "A43 T > Abmessungen des 2. Dreigelenkbogens:"});
    Abm(e, 44, "x-Koord. C0", "-30", "mm");
    Abm(e, 45, "y-Koord. C0", "15.5", "mm");
    Abm(e, 46, "Länge L5", "35", "mm");
    Abm(e, 47, "Länge L6", "30", "mm");
    Abm(e, 48, "x-Koord. K(5)", "0", "mm");
    Abm(e, 49, "y-Koord. K(5)", "0", "mm");
    Abm(e, 50, "beta_K(5)", "0", "Grad");
    Abm(e, 51, "x-Koord. S(6)", "12.25", "mm");
    Abm(e, 52, "y-Koord. S(6)", "-3", "mm");
    Abm(e, 53, "beta_S(6)", "90", "Grad");
    // In discrete mode the drive parameters form a table: a header in row 66, then one row per
    // position, with the position number as an integer and angle, velocity and acceleration as
    // numbers.
    e.insert(e.end(), {
        "A54 T Bew.-Bereich", "B54 I -1",
        "A57 T ANTRIEBSPARAMETER",
        "A58 T -----------------",
        "A60 T > Globale Parameter:",
        "A61 T   Antriebssteuerung = diskret",
        "A62 T   Getriebestellungen = 3",
        "A64 T > Steuerparameter des ersten Antriebes:",
        "A66 T Getriebestellung", "B66 T An.-Winkel in Grad", "C66 T W.-Geschw. in rad/s",
        "D66 T W.-Beschl. in rad/s²",
        "A67 I 1", "B67 Z 0", "C67 Z 1", "D67 Z 0",
        "A68 I 2", "B68 Z 10", "C68 Z 1.5", "D68 Z 0.25",
        "A69 I 3", "B69 Z 20", "C69 Z 2", "D69 Z -0.25",
    });
    // Whole-sheet equality: any extra, missing or reordered cell fails.
    EXPECT_EQ(Zellen(FillEingabe(*D)), e);
}

// The drive rows of each drive type: from the first dimension title to the first group title.
TEST(SknExcelExport, DriveRowsPerDriveType)
{
    struct Fall {
        const char *Datei;
        std::vector<std::string> Zeilen;
    };
    // Each case ends with the title cell of the first group, so the drive block must stop right
    // there. The start row depends on how many structure lines come before it: 17 with one drive,
    // 26 with two.
    const Fall Faelle[] = {
        {"skn/gleitstein_tabellen.skn",
         {"A17 T > Abmessungen des ersten Antriebes:", "A18 T Exzentrizität e2", "B18 Z 5", "C18 T mm",
          "A19 T Winkel alpha", "B19 Z 30", "C19 T Grad", "A21 T > Abmessungen des 1. Dreigelenkbogens:"}},
        {"skn/kolben_tabellen.skn",
         {"A17 T > Abmessungen des ersten Antriebes:", "A18 T x-Koord. H0", "B18 Z -60", "C18 T mm",
          "A19 T y-Koord. H0", "B19 Z -20", "C19 T mm", "A20 T x-Koord. A0", "B20 Z 0", "C20 T mm",
          "A21 T y-Koord. A0", "B21 Z 0", "C21 T mm", "A22 T Kurbellänge", "B22 Z 30", "C22 T mm",
          "A23 T Länge Wange", "B23 Z 40", "C23 T mm", "A24 T Winkel delta", "B24 Z 45", "C24 T Grad",
          "A25 T Bew.-Bereich", "B25 I -1", "A27 T > Abmessungen des 1. Dreigelenkbogens:"}},
        {"skn/zweikurbel_tabellen.skn",
         {"A26 T > Abmessungen des ersten Antriebes:", "A27 T x-Koord. A0", "B27 Z 0", "C27 T mm",
          "A28 T y-Koord. A0", "B28 Z 0", "C28 T mm", "A29 T Kurbellänge L2", "B29 Z 20", "C29 T mm",
          "A31 T > Abmessungen des zweiten Antriebes:", "A32 T x-Koord. B0", "B32 Z 100", "C32 T mm",
          "A33 T y-Koord. B0", "B33 Z 0", "C33 T mm", "A34 T Kurbellänge L5", "B34 Z 25", "C34 T mm",
          "A36 T > Abmessungen des 1. Dreigelenkbogens:"}},
    };
    for (const auto &F : Faelle) {
        auto D = Laden(F.Datei);
        const TExcelBlatt B = FillEingabe(*D);
        // If the title is missing, Ab returns an empty vector and the comparison fails.
        auto v = Ab(B, "> Abmessungen des ersten Antriebes:", F.Zeilen.size());
        EXPECT_EQ(v, F.Zeilen) << F.Datei;
    }
}

// Two cranks: both drive lines name the crank; the second group's links are 6 and 7 and it is
// coupled at K(3) and S(4).
TEST(SknExcelExport, TwoCrankStructure)
{
    auto D = Laden("skn/zweikurbel_tabellen.skn");
    const TExcelBlatt B = FillEingabe(*D);
    const std::vector<std::string> e = {
        "A4 T > Erster Antrieb = RR (Kurbel)", "A5 T   Glied-Nummer = 2",
        "A7 T > Zweiter Antrieb = RR (Kurbel)", "A8 T   Glied-Nummer = 5",
        "A10 T > Erster Dreigelenkbogen = RRR", "A11 T   Glied-Nummer Koppel = 3",
        "A12 T   Glied-Nummer Schwinge = 4", "A13 T   Erster Steuerpunkt Q1 = A(2)",
        "A14 T   Zweiter Steuerpunkt Q2 = A(5)",
        "A16 T > Zweiter Dreigelenkbogen = RPR", "A17 T   Glied-Nummer Koppel = 6",
        "A18 T   Glied-Nummer Schwinge = 7", "A19 T   Erster Steuerpunkt Q1 = K(3)",
        "A20 T   Zweiter Steuerpunkt Q2 = S(4)",
    };
    // Starts at the first drive line and takes as many cells as the list holds, running through
    // the second group's control points.
    EXPECT_EQ(Ab(B, "> Erster Antrieb = RR (Kurbel)", e.size()), e);
    // The second group's dimension rows carry the link numbers 6 and 7.
    const std::vector<std::string> g = {
        "A47 T > Abmessungen des 2. Dreigelenkbogens:",
        "A48 T Exzentr. e", "B48 Z 10", "C48 T mm",
        "A49 T x-Koord. K(6)", "B49 Z 0", "C49 T mm",
    };
    EXPECT_EQ(Ab(B, "> Abmessungen des 2. Dreigelenkbogens:", g.size()), g);
}

// Drive parameters in the text form: a polynomial drive and a second crank with a constant ratio.
TEST(SknExcelExport, DriveParameterTexts)
{
    {
        auto D = Laden("skn/kurbel_polynom.skn");
        const std::vector<std::string> e = {
            "A39 T > Globale Parameter:",
            "A40 T   Antriebssteuerung = stetig (Antriebspolynom)",
            "A41 T   Getriebestellungen = 5",
            "A42 T   Zeitintervall = 0.5000 s",
            "A44 T > Steuerparameter des ersten Antriebes:",
            "A45 T   Anfangswinkel        = 10.0000 Grad",
            "A46 T   Anfangswinkelgeschw. = 2.0000 rad/s",
            "A47 T   Winkelbeschleunigung = 0.5000 rad/s²",
        };
        const TExcelBlatt B = FillEingabe(*D);
        // Anzahl 100 is more than the cells that follow, so this also pins that nothing is written
        // after row 47. The values are text with four decimal places, not number cells.
        EXPECT_EQ(Ab(B, "> Globale Parameter:", 100), e);
    }
    {
        auto D = Laden("skn/zweikurbel_uebersetzung.skn");
        const TExcelBlatt B = FillEingabe(*D);
        const std::vector<std::string> e = {
            "A56 T > Steuerparameter des zweiten Antriebes:",
            "A57 T   Übersetzung   = -2.0000",
            "A58 T   Anfangswinkel = 90.0000 Grad",
        };
        // Same bound: the second drive's parameters end the sheet.
        EXPECT_EQ(Ab(B, "> Steuerparameter des zweiten Antriebes:", 100), e);
    }
}

// A structure that is not valid leaves both its section and the dimensions out; the drive
// parameters then start in row 1, not at row 0.
TEST(SknExcelExport, SectionLeftOutKeepsTheRow)
{
    auto D = Laden("skn/kurbel_tabellen.skn");
    // Clearing the flag after loading makes the export skip the structure section, and the
    // dimensions are dropped with it.
    D->Struktur.Gueltig = false;
    const TExcelBlatt B = FillEingabe(*D);
    ASSERT_FALSE(B.Zellen.empty());
    // The first cell is the drive-parameter title in row 2, and the loop below checks that no cell
    // lands in a row below 1.
    EXPECT_EQ(Zelle(B.Zellen.front()), "A2 T ANTRIEBSPARAMETER");
    for (const auto &Z : B.Zellen) EXPECT_GE(Z.Zeile, 1);

    D->Struktur.Gueltig = true;
    // With the structure back and only the dimensions dropped, the title moves up to row 20, where
    // ABMESSUNGEN stood in the full sheet, instead of row 57.
    D->Abmessungen.Gueltig = false;
    const TExcelBlatt C = FillEingabe(*D);
    EXPECT_EQ(Ab(C, "ANTRIEBSPARAMETER", 1), std::vector<std::string>{"A20 T ANTRIEBSPARAMETER"});
}

// Titles, headers with their "in in" and one data row per analysed position; none before the
// analysis.
TEST(SknExcelExport, AnalyseSheet)
{
    auto D = Laden("skn/kurbel_tabellen.skn");
    const std::vector<std::string> Kopf = {
        "A1 T ANALYSEERGEBNISSE", "A2 T -----------------", "A3 T > DGB 1",
        "A4 T Koordinaten und Ebenenlagenwinkel K(3)",
        "A5 T Getriebestellung", "B5 T x-Wert in mm", "C5 T y-Wert in mm", "D5 T beta_K in Grad",
        "A7 T Koordinaten und Ebenenlagenwinkel S(4)",
    };
    // Before the analysis each block is a title row, a header row and a blank row. Group 1's seven
    // blocks therefore fill rows 4 to 24, and 4 + 7 * 3 = 25 is where group 2 starts.
    const TExcelBlatt Leer = FillAnalyse(*D);
    EXPECT_EQ(Ab(Leer, "ANALYSEERGEBNISSE", Kopf.size()), Kopf);
    // Header texts are compared exactly as the export writes them.
    EXPECT_EQ(Ab(Leer, "Abtriebsgrößen", 5),
              (std::vector<std::string>{"A22 T Abtriebsgrößen", "A23 T Getriebestellung",
                                        "B23 T Ab.-Winkel in in Grad", "C23 T W.-Geschw. in in rad/s",
                                        "D23 T W.-Beschl. in in rad/s^2"}));
    EXPECT_EQ(Ab(Leer, "> DGB 2", 1), std::vector<std::string>{"A25 T > DGB 2"});

    // With three positions each block gains three data rows, so group 2 now starts at 4 + 7 * 6 =
    // 46.
    AnalyseAusfuehren(*D, false);
    ASSERT_TRUE(D->AnalyseGueltig);
    const TExcelBlatt B = FillAnalyse(*D);
    // Seven blocks of 3 + 3 rows each per group.
    EXPECT_EQ(Ab(B, "> DGB 2", 1), std::vector<std::string>{"A46 T > DGB 2"});
    // Group 2's blocks start at rows 47, 53, 59 and 65. The fourth holds its title, four header
    // cells in row 66 and data from row 67, so nine cells reach the first cell of the first data
    // row.
    const auto v = Ab(B, "Geschwindigkeiten und x/y-Komponenten S(6)", 9);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v[0], "A65 T Geschwindigkeiten und x/y-Komponenten S(6)");
    EXPECT_EQ(v[4], "D66 T Geschw. in in mm/s");
    EXPECT_EQ(v[5], "A67 I 1");
    // Row 67 carries the velocity of S(6) at position 1, as a number.
    const TDGBErgebnis &G = *D->Analyse.DGB[2];
    for (const auto &Z : B.Zellen)
        if (Z.Zeile == 69 && Z.Spalte == 4) {
            EXPECT_EQ(Z.Art, TZellArt::Zahl);
            EXPECT_DOUBLE_EQ(Z.Wert, G.S.v[3]);
            EXPECT_NEAR(Z.Wert, std::hypot(G.S.vx[3], G.S.vy[3]), 1e-9);
        }
    int Zeilen = 0;
    // The last block of group 2 has its title in row 83, its header in 84 and its data in rows 85
    // to 87.
    for (const auto &Z : B.Zellen) Zeilen = std::max(Zeilen, Z.Zeile);
    EXPECT_EQ(Zeilen, 87);  // last data row of group 2's output block
}

TEST(SknExcelExport, NoTaskGivesAnEmptyNamedSheet)
{
    auto D = Laden("skn/kurbel_tabellen.skn");
    // Only the part after the last slash reaches the Dateiname cell, and the characters <, > and &
    // come through unchanged.
    D->DateiName = "/home/nutzer/DAT_SKN/kurbel <1> & Co.skn";
    const TExcelMappe M = ExcelMappeFuellen(*D);
    // The sheets come in this order. With no task defined, the optimisation sheet has no cells.
    ASSERT_EQ(M.Blaetter.size(), 4u);
    EXPECT_EQ(M.Blaetter[0].Name, "Eingabe");
    EXPECT_EQ(M.Blaetter[1].Name, "Analyse");
    EXPECT_EQ(M.Blaetter[2].Name, "Optimierung");
    EXPECT_EQ(M.Blaetter[3].Name, "Datei-Infos");
    EXPECT_TRUE(M.Blaetter[2].Zellen.empty());
    // Each remark line goes to column B of its own row, starting beside the Vermerke label; row 6
    // carries no cell.
    const std::vector<std::string> e = {
        "A1 T Dateiinformationen",
        "A3 T Dateiname", "B3 T kurbel <1> & Co.skn",
        "A4 T Vermerke", "B4 T Jürgen Müller",
        "B5 T Viergelenk mit Hilfspunkt H",
        "B7 T Größe, Maß",
    };
    EXPECT_EQ(Zellen(M.Blaetter[3]), e);
}

namespace {

// A transmission task on group 2 (RRP, a path output) of a slider drive, two positions, two
// variables: the coupler length of group 1 and the drive position 1.
std::unique_ptr<TGetriebeDaten> UebertragungsDokument()
{
    // Drive type 2 with groups of types 1 and 2 and two positions; group 2 is the current group.
    auto D = SyntheseDokument(2, {1, 2}, 2);
    // r3 = 55 reappears as the current value of X[1] in C23. The drive positions 5 and 6 fill
    // column B of the catalogue rows and give X[2] its current value 5.
    D->Abmessungen.DGB[1].r3 = 55;
    D->Steuerung.Tabelle1.Lage[1] = 5;
    D->Steuerung.Tabelle1.Lage[2] = 6;
    TOptimierungsAufgabe &T = D->Aufgabe;
    T.Klasse = 8;
    T.Katalog.Klasse = 8;
    T.Katalog.Anzahl = 2;
    // T[k][i] = 10 * k + i marks each entry by column and position. Row 9 shows T[0..5][1] as 1,
    // 11, 21, 31, 41 and 51 in C to H, and T[6] and T[7] are not written for this class.
    for (int k = 0; k <= 7; ++k)
        for (int i = 1; i <= 2; ++i) T.Katalog.T[k][i] = 10 * k + i;
    // Shows up in D12 as the minimum transmission angle.
    T.Katalog.MueMinSoll = 35;
    T.Anzahl = 2;
    // The Bezeichnung column takes the register's long names. 8193 is named after the drive path
    // of position 1 because the drive type is 2.
    T.Variablen[1].Id = 67;
    T.Variablen[1].Name = "L3";
    T.Variablen[1].Untere = 40;
    T.Variablen[1].Obere = 70;
    T.Variablen[2].Id = 8193;
    T.Variablen[2].Name = "s2[1]";
    T.Variablen[2].Untere = 0;
    T.Variablen[2].Obere = 10;
    T.Definiert = true;
    return D;
}

} // namespace

TEST(SknExcelExport, OptimierungOfATransmissionTask)
{
    auto D = UebertragungsDokument();
    const std::vector<std::string> e = {
        "A1 T SYNTHESEAUFGABE",
        "A2 T Übertragungsgetriebe",
        "A3 T Transformierte Übertragungsfunktion 0. Ordnung",
        "A6 T FORDERUNGSKATALOG",
        "A7 T Aktueller DGB: 2",
        "A8 T Getriebestellung", "B8 T An.-Weg in mm", "C8 T Ab.-Weg in mm", "D8 T W0", "E8 T Geschw. in mm/s",
        "F8 T W1", "G8 T Beschl. in mm/s²", "H8 T W2",
        "A9 I 1", "B9 Z 5", "C9 Z 1", "D9 Z 11", "E9 Z 21", "F9 Z 31", "G9 Z 41", "H9 Z 51",
        "A10 I 2", "B10 Z 6", "C10 Z 2", "D10 Z 12", "E10 Z 22", "F10 Z 32", "G10 Z 42", "H10 Z 52",
        "A12 T Minimaler Übertragungswinkel", "D12 Z 35", "E12 T Grad",
        "A15 T VARIABLENVEKTOR",
        "A16 T Variable", "B16 T Größe", "C16 T Bezeichnung",
        "A17 T X[1]", "B17 T L3", "C17 T Länge Koppel (1. DGB)",
        "A18 T X[2]", "B18 T s2[1]", "C18 T Antriebsweg (GST 1)",
        "A21 T SCHRANKEN",
        "A22 T Variable", "B22 T Größe", "C22 T Akt. Wert", "D22 T untere Schranke", "E22 T obere Schranke",
        "A23 T X[1]", "B23 T L3", "C23 Z 55", "D23 Z 40", "E23 Z 70",
        "A24 T X[2]", "B24 T s2[1]", "C24 Z 5", "D24 Z 0", "E24 Z 10",
    };
    // Whole-sheet equality, cell order included.
    EXPECT_EQ(Zellen(FillOptimierung(*D)), e);
}

// The task lines and the catalogue header of each task kind; the output of groups 5 and 6 is an
// angle like that of every group but the slider outputs 2, 4 and 8.
TEST(SknExcelExport, TaskKindsAndCatalogueHeaders)
{
    struct Fall {
        int Antrieb;
        std::vector<int> Gruppen;
        int Klasse;
        std::vector<std::string> Aufgabe;  // rows 2, 3
        std::vector<std::string> Kopf;     // B … H of the header row
    };
    // The last group listed becomes the current group and decides the output: group 6 gives an
    // angle even after a group 1, and group 4 gives a path in mm. Classes from 128 up are guidance
    // tasks, and class 129 has only x and y columns.
    const Fall Faelle[] = {
        {6, {5}, 4, {"Übertragungsgetriebe", "Übertragungsfunktion 0. Ordnung"},
         {"An.-Winkel in Grad", "Ab.-Winkel in Grad", "W0", "Geschw. in rad/s", "W1", "Beschl. in rad/s²", "W2"}},
        {6, {1, 6}, 4, {"Übertragungsgetriebe", "Übertragungsfunktion 0. Ordnung"},
         {"An.-Winkel in Grad", "Ab.-Winkel in Grad", "W0", "Geschw. in rad/s", "W1", "Beschl. in rad/s²", "W2"}},
        {3, {1, 4}, 4, {"Übertragungsgetriebe", "Übertragungsfunktion 0. Ordnung"},
         {"An.-Weg in mm", "Ab.-Weg in mm", "W0", "Geschw. in mm/s", "W1", "Beschl. in mm/s²", "W2"}},
        {1, {1}, 130, {"Führungsgetriebe", "Ebenenlagen-Steuerung über Koppelpunkt"},
         {"An.-Winkel in Grad", "xK in mm", "Wx", "yK in mm", "Wy", "BetaK in Grad", "Wb"}},
        {4, {1}, 135, {"Führungsgetriebe", "Ebenenlagen-Steuerung über Schwingenpunkt"},
         {"An.-Weg in mm", "xS in mm", "Wx", "yS in mm", "Wy", "BetaS in Grad", "W2"}},
        {1, {1}, 129, {"Führungsgetriebe", "Punktlagen-Steuerung über Schwingenpunkt"},
         {"An.-Winkel in Grad", "xS in mm", "Wx", "yS in mm", "Wy"}},
    };
    for (const auto &F : Faelle) {
        auto D = SyntheseDokument(F.Antrieb, {}, 1);
        int i = 0;
        // Group types go into DGBTyp from index 1, and AktDGB is set to the count, so the last one
        // is current.
        for (int t : F.Gruppen) D->Struktur.DGBTyp[++i] = t;
        D->Struktur.DGBAnzahl = D->Struktur.AktDGB = i;
        D->Aufgabe.Klasse = static_cast<uint16_t>(F.Klasse);
        D->Aufgabe.Definiert = true;
        const TExcelBlatt B = FillOptimierung(*D);
        std::vector<std::string> Aufgabe, Kopf;
        // Guidance tasks add a line in row 4 (see the next test), which pushes the header from row
        // 8 down to row 9.
        const int KopfZeile = F.Klasse >= 128 ? 9 : 8;
        for (const auto &Z : B.Zellen) {
            if (Z.Spalte == 1 && (Z.Zeile == 2 || Z.Zeile == 3)) Aufgabe.push_back(Z.Text);
            // Every header cell from column B on is collected in write order, so the column count
            // is checked as well.
            if (Z.Zeile == KopfZeile && Z.Spalte >= 2) Kopf.push_back(Z.Text);
        }
        EXPECT_EQ(Aufgabe, F.Aufgabe) << F.Klasse << " " << F.Antrieb;
        EXPECT_EQ(Kopf, F.Kopf) << F.Klasse << " " << F.Antrieb;
    }
}

// Point guidance of K with a linear drive: the two extra header rows, then rows of four
// catalogue columns.
TEST(SknExcelExport, PointGuidanceOfKWithALinearDrive)
{
    // Drive type 2 makes the drive input a path in mm; one position, class 132.
    auto D = SyntheseDokument(2, {1}, 1);
    TOptimierungsAufgabe &T = D->Aufgabe;
    T.Klasse = 132;
    T.Katalog.Anzahl = 1;
    // T[k][1] = k + 0.5, so C12 to F12 show T[0..3][1] as 0.5 to 3.5, while B12 is the drive
    // position, left at 0.
    for (int k = 0; k <= 7; ++k) T.Katalog.T[k][1] = k + 0.5;
    T.Definiert = true;
    // MueMinSoll is not set here, and the expected D14 is 0.
    const std::vector<std::string> e = {
        "A2 T Führungsgetriebe",
        "A3 T Punktlagen-Steuerung über Koppelpunkt",
        "A4 T Wichtung der x-, y- und beta-Anteile gemeinsam mit W = Wx = Wy = Wb",
        "A7 T FORDERUNGSKATALOG",
        "A8 T Aktueller DGB: 1",
        "A9 T Getriebestellung", "B9 T An.-Weg in mm", "C9 T xK in mm", "D9 T Wx", "E9 T yK in mm", "F9 T Wy",
        "A10 T | Getriebe- |   An.-Weg  |    xK      |  Wx  |    yK    |  Wy  |",
        "A11 T | stellung  |   in mm    |   in mm    |      |   in mm  |      |",
        "A12 I 1", "B12 Z 0", "C12 Z 0.5", "D12 Z 1.5", "E12 Z 2.5", "F12 Z 3.5",
        "A14 T Minimaler Übertragungswinkel", "D14 Z 0", "E14 T Grad",
    };
    const auto v = Zellen(FillOptimierung(*D));
    // The slice skips the first cell, the sheet title, so the sheet needs at least one more cell
    // than e.
    ASSERT_GE(v.size(), e.size() + 1);
    EXPECT_EQ(std::vector<std::string>(v.begin() + 1, v.begin() + 1 + long(e.size())), e);
}
