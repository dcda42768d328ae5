/*
 * Checks the text listings built from a linkage record. Each test fills a TGetriebeDaten by hand
 * or runs an analysis on it. It then calls GetriebeDatenAusgabe, AntriebSteuerungAusgabe or
 * AbmessungenAusgabe, which add report lines to a TTextSchreiber. Art 0 gives the model listing.
 * Art 1 to 4 give result tables, and Art 4 also takes a group number. Whole listings are compared
 * line by line with golden files through ExpectGolden, and smaller cases look for single lines.
 * FloatToTableText, the cell formatter, is checked on its own, and so is the failure a full writer
 * must report.
 */
#include "selkan/engine/GetriebeAusgabe.h"

#include "selkan/engine/GetriebeDaten.h"
#include "shared/SafeFile.h"
#include "shared/TextCodec.h"
#include "shared/TextDatei.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes the lines as the report file is written, reads them back and compares with the golden
// file (UTF-8, LF).
void ExpectGolden(const TTextSchreiber &F, const std::string &name)
{
    // Prefixing "listing_" keeps these files apart from anything else that shares the gtest
    // temporary directory.
    const std::string path = std::string(::testing::TempDir()) + "listing_" + name;
    // The lines go through the same save and read functions as a report file, so an encoding fault
    // shows up as a difference in the comparison.
    ASSERT_TRUE(SaveTextLines(path, F.Zeilen()));
    std::vector<std::string> back, golden;
    ASSERT_TRUE(ReadTextLines(path, back));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(std::string(BVK_TEST_DATA) + "/listings/" + name, bytes));
    // The golden file is read as raw bytes and split with SplitLines, not through ReadTextLines,
    // so the expected side does not pass through the reader being exercised.
    golden = SplitLines(bytes);
    // An ASSERT rather than an EXPECT, so the loop below never indexes past the end of back when
    // the counts differ.
    ASSERT_EQ(back.size(), golden.size()) << name;
    // The line number is reported 1-based to match the golden file in an editor.
    for (size_t i = 0; i < golden.size(); ++i) EXPECT_EQ(back[i], golden[i]) << name << " line " << i + 1;
}

} // namespace

namespace {

// Crank, group 1 RRR, group 2 RRP coupled to H(2); three positions.
std::unique_ptr<TGetriebeDaten> KurbelDokument()
{
    auto D = GetriebeDatenNew();
    // Clearing first means every field not set below has its cleared value, which the golden files
    // depend on.
    GetriebeDatenClear(*D);
    TGetriebeStruktur &S = D->Struktur;
    S.Antrieb = 1;
    S.DGBAnzahl = 2;
    S.AktDGB = 2;
    S.DGBTyp[1] = 1;
    S.DGBTyp[2] = 2;
    S.Anschluss1[2] = 2;
    S.PunktH = true;
    S.Gueltig = true;

    TAntriebSteuerung &C = D->Steuerung;
    // The control has three positions while the analysis below has two, so the model listing and
    // the result tables have different row counts.
    C.Stellungen = 3;
    C.Modus = 3;
    C.Gesetzt = true;
    for (int k = 1; k <= 3; ++k) {
        // Positions 0, 120 and 240.
        C.Tabelle1.Lage[k] = 120.0 * (k - 1);
        C.Tabelle1.Geschw[k] = 10.471975511965978;   // 100 rpm
    }
    // Only position 3 gets an acceleration; positions 1 and 2 keep their cleared value.
    C.Tabelle1.Beschl[3] = -0.5;

    TAbmessungen &M = D->Abmessungen;
    // AbmessungenInit runs before the single fields are set, so the fields left alone show its
    // defaults.
    AbmessungenInit(M);
    M.Antrieb[1].r2 = 30;
    M.Antrieb[1].x2H = 15;
    M.Antrieb[1].y2H = -7.5;
    M.DGB[1].xB0 = 100;
    // 1234.5 stays in fixed form ("1234.5000") in a table cell, as NumberCells shows.
    M.DGB[1].r3 = 1234.5;
    M.DGB[1].r4 = 80;
    M.DGB[1].x3K = 50;
    M.DGB[1].y3K = 20;
    M.DGB[1].x4D = 40;
    M.DGB[1].w4D = -12.25;
    M.DGB[2].e4 = 250000;
    M.DGB[2].gamma4 = 90;
    M.DGB[2].r3 = 60;
    M.DGB[2].x3K = 10;
    M.DGB[2].y4D = 5;
    M.DGB[2].bb = -1;
    M.Gueltig = true;

    TAnalyseDaten &A = D->Analyse;
    A.Stellungen = 2;
    A.DGBAnzahl = 2;
    // The group results are reached through A.DGB[...], which is dereferenced as a pointer; each
    // pair of assignments uses the comma operator to set two positions in one statement.
    TDGBErgebnis &G = *A.DGB[1];
    G.K.x[1] = 50, G.K.x[2] = 48.25;
    G.K.y[1] = 20, G.K.y[2] = -3.125;
    G.K.beta[2] = 12.34567;
    // 1e6 goes to exponent form in the table.
    G.S.x[1] = 40, G.S.x[2] = 1e6;
    // -0.00001 rounds to "0.0000" without a minus sign.
    G.S.y[2] = -0.00001;
    G.S.beta[1] = -90, G.S.beta[2] = -180;
    G.K.vx[1] = 3, G.K.vy[1] = 4, G.K.v[1] = 5;
    G.K.vx[2] = -6, G.K.vy[2] = 8, G.K.v[2] = 10;
    // -99999.5 is still below 100000 in magnitude, so it stays fixed as "-99999.5000".
    G.S.vx[2] = -99999.5, G.S.vy[2] = 0.25, G.S.v[2] = 99999.5;
    G.K.ax[1] = 1, G.K.a[1] = 1;
    G.K.ay[2] = -2, G.K.a[2] = 2;
    G.Lage[1] = 75.5, G.Lage[2] = 80;
    G.Geschw[1] = -1.25;
    G.Beschl[1] = 0.125, G.Beschl[2] = -0.125;
    TDGBErgebnis &G2 = *A.DGB[2];
    G2.Lage[1] = 12, G2.Lage[2] = 14;
    G2.Geschw[1] = 1, G2.Geschw[2] = 1;
    return D;
}

// Two cranks, group 1 RRR at A(2) and A(5), group 2 RPP at K(3); polynomial control.
std::unique_ptr<TGetriebeDaten> DoppelkurbelDokument()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    TGetriebeStruktur &S = D->Struktur;
    // Drive 6 with two crank records (Antrieb[1] and Antrieb[2]) and a second control table.
    S.Antrieb = 6;
    S.DGBAnzahl = 2;
    S.AktDGB = 2;
    S.DGBTyp[1] = 5;
    S.DGBTyp[2] = 4;
    S.Anschluss1[2] = 3;
    S.Gueltig = true;

    TAntriebSteuerung &C = D->Steuerung;
    // 37 positions at an interval of 0.5 under polynomial control (Modus 4).
    C.Stellungen = 37;
    C.Modus = 4;
    C.Intervall = 0.5;
    C.Gesetzt = true;
    // With a constant ratio of -1, only the start angle of Tabelle2 is set.
    C.KonstanteUebersetzung = true;
    C.Uebersetzung = -1;
    C.Tabelle1.Lage[1] = 45;
    C.Tabelle1.Geschw[1] = 6.283185307179586;
    C.Tabelle2.Lage[1] = 90;

    TAbmessungen &M = D->Abmessungen;
    AbmessungenInit(M);
    M.Antrieb[1].xA0 = -20;
    M.Antrieb[1].r2 = 25;
    M.Antrieb[2].xA0 = 20;
    M.Antrieb[2].r2 = 25;
    M.DGB[1].r3 = 70;
    M.DGB[1].r4 = 70;
    M.DGB[1].x3K = 35;
    M.DGB[2].e4 = 5;
    M.Gueltig = true;
    return D;
}

} // namespace

TEST(GetriebeAusgabe, ModelListingsOfACrank)
{
    auto D = KurbelDokument();
    TTextSchreiber F;
    // Art 0 with group 0 writes the model listing: structure, control and dimensions.
    EXPECT_TRUE(GetriebeDatenAusgabe(*D, F, 0, 0));
    ExpectGolden(F, "crank-model.txt");
}

TEST(GetriebeAusgabe, ModelListingsOfTwoCranks)
{
    auto D = DoppelkurbelDokument();
    TTextSchreiber F;
    EXPECT_TRUE(GetriebeDatenAusgabe(*D, F, 0, 0));
    ExpectGolden(F, "twocrank-model.txt");
}

TEST(GetriebeAusgabe, ResultTables)
{
    auto D = KurbelDokument();
    const struct {
        int Art, Gruppe;
        const char *Golden;
    } cases[] = {
        {1, 1, "crank-results-1.txt"},
        {2, 1, "crank-results-2.txt"},
        {3, 1, "crank-results-3.txt"},
        {4, 1, "crank-results-4-group1.txt"},
        {4, 2, "crank-results-4-group2.txt"},
    };
    // Each case gets a fresh writer so lines do not pile up from one case to the next.
    for (const auto &c : cases) {
        TTextSchreiber F;
        EXPECT_TRUE(GetriebeDatenAusgabe(*D, F, c.Art, c.Gruppe));
        ExpectGolden(F, c.Golden);
    }
    // Groups outside 1 ... DGBAnzahl write nothing.
    for (int g : {0, 3, -1}) {
        TTextSchreiber F;
        // The call still returns true; an out-of-range group is not an error, it just writes
        // nothing.
        EXPECT_TRUE(GetriebeDatenAusgabe(*D, F, 1, g));
        EXPECT_TRUE(F.Zeilen().empty()) << g;
    }
}

// The document is changed step by step, so each later block relies on the changes made before it.
TEST(GetriebeAusgabe, OtherDrivesAndGroups)
{
    // Slider drive with H, linear discrete table, a group of type 4 (no assembly-mode line).
    auto D = KurbelDokument();
    D->Struktur.Antrieb = 2;
    D->Struktur.DGBTyp[2] = 4;
    D->Steuerung.Stellungen = 1;
    D->Abmessungen.Antrieb[1].e2 = 3;
    D->Abmessungen.Antrieb[1].gamma2 = 30;
    TTextSchreiber F;
    // Called with the same drive number as Struktur.Antrieb. For 2, the table header uses mm
    // units, as the two lines checked below show.
    EXPECT_TRUE(AntriebSteuerungAusgabe(D->Steuerung, F, 2));
    EXPECT_TRUE(AbmessungenAusgabe(D->Abmessungen, D->Struktur, F));
    const std::vector<std::string> &z = F.Zeilen();
    // Looks for an exact, whole-line match among the written lines.
    auto has = [&](const std::string &s) { return std::find(z.begin(), z.end(), s) != z.end(); };
    EXPECT_TRUE(has("|  Getriebe-  |  Antr.-Weg  |   Geschw.   |   Beschl.   |"));
    EXPECT_TRUE(has("|  stellung   |    in mm    |   in mm/s   |  in mm/s²   |"));
    EXPECT_TRUE(has("  Exzentrizität e2 = 3.0000 mm"));
    EXPECT_TRUE(has("  Winkel     alpha = 30.0000 Grad"));
    EXPECT_TRUE(has("  x-Koord. H(2)    = 15.0000 mm"));
    // DGB[2].e4 = 250000 from KurbelDokument appears as e6 in exponent form.
    EXPECT_TRUE(has("  Exzentr.    e6 = 2.500000E+05 mm"));
    // rfind(s, 0) == 0 is a prefix test. Only group 1 writes the line, because group 2 is now type
    // 4.
    EXPECT_EQ(std::count_if(z.begin(), z.end(), [](const std::string &s) { return s.rfind("  Bew.-Bereich", 0) == 0; }),
              1);   // group 1 only

    // Piston drive: its eight lines.
    D->Struktur.Antrieb = 5;
    // Resetting the drive record to a default-constructed one makes every piston field except the
    // three set below read 0.
    D->Abmessungen.Antrieb[1] = TAntriebAbm{};
    D->Abmessungen.Antrieb[1].xH0 = 1, D->Abmessungen.Antrieb[1].rh = 2, D->Abmessungen.Antrieb[1].delta = 3;
    D->Abmessungen.Antrieb[1].bb = -1;
    TTextSchreiber K;
    AbmessungenAusgabe(D->Abmessungen, D->Struktur, K);
    // The piston block is taken as the eight lines starting at index 5 of the dimension listing.
    const std::vector<std::string> kolben(K.Zeilen().begin() + 5, K.Zeilen().begin() + 13);
    const std::vector<std::string> expected = {
        "  x-Koord. H0  = 1.0000 mm", "  y-Koord. H0  = 0.0000 mm", "  x-Koord. A0  = 0.0000 mm",
        "  y-Koord. A0  = 0.0000 mm", "  Kurbellänge  = 0.0000 mm", "  Länge Wange  = 2.0000 mm",
        "  Winkel delta = 3.0000 Grad", "  Bew.-Bereich = -1"};
    EXPECT_EQ(kolben, expected);

    // Linear polynomial control.
    TTextSchreiber P;
    // Switching to Modus 4 lists the first table row as a polynomial. Geschw[1], set to
    // 10.471975511965978 earlier, prints as 10.4720. Beschl[1] was never set, so it prints 0.0000.
    D->Steuerung.Modus = 4;
    D->Steuerung.Tabelle1.Lage[1] = 5;
    AntriebSteuerungAusgabe(D->Steuerung, P, 2);
    const std::vector<std::string> &p = P.Zeilen();
    EXPECT_NE(std::find(p.begin(), p.end(), "  Anfangsweg     = 5.0000 mm"), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), "  Anfangsgeschw. = 10.4720 mm/s"), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), "  Beschleunigung = 0.0000 mm/s²"), p.end());

    // Nothing for records that are not valid or not set.
    TTextSchreiber N;
    // With the structure not valid, the control not set and the dimensions not valid, the call
    // writes nothing but still returns true.
    D->Struktur.Gueltig = false;
    D->Steuerung.Gesetzt = false;
    D->Abmessungen.Gueltig = false;
    EXPECT_TRUE(GetriebeDatenAusgabe(*D, N, 0, 0));
    EXPECT_TRUE(N.Zeilen().empty());
}

TEST(GetriebeAusgabe, SecondDriveTableWithoutConstantRatio)
{
    auto D = DoppelkurbelDokument();
    D->Steuerung.Modus = 3;
    D->Steuerung.Stellungen = 1;
    // Without a constant ratio, the second drive gets its own table instead of a ratio line.
    D->Steuerung.KonstanteUebersetzung = false;
    // Tabelle2.Beschl[1] is never set, so the expected row shows 0.0000.
    D->Steuerung.Tabelle2.Geschw[1] = -2;
    TTextSchreiber F;
    AntriebSteuerungAusgabe(D->Steuerung, F, 6);
    // The last ten lines are taken; the comparison below skips the first of them and checks the
    // nine that form the second table and its trailing blank line.
    const std::vector<std::string> tail(F.Zeilen().end() - 10, F.Zeilen().end());
    const std::vector<std::string> expected = {
        "",
        "> Steuerparameter des zweiten Antriebes:",
        "+-------------+-------------+-------------+-------------+",
        "|  Getriebe-  |  An.-Winkel |  W.-Geschw. |  W.-Beschl. |",
        "|  stellung   |    in Grad  |   in rad/s  |  in rad/s²  |",
        "+-------------+-------------+-------------+-------------+",
        "|      1      |    90.0000  |    -2.0000  |     0.0000  |",
        "+-------------+-------------+-------------+-------------+",
        "",
    };
    // Lines are compared as a whole so that both the heading and the trailing empty line are
    // checked.
    EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()), expected);
}

// These cases fix the cell format. Magnitudes below 100000 get four decimals, and from 100000 up
// the number is written in exponent form with six decimals. Negative values that round to zero
// lose their sign, and 99999.99994 rounds down and stays fixed.
TEST(GetriebeAusgabe, NumberCells)
{
    const struct {
        double v;
        const char *text;
    } cases[] = {
        {1234.5, "1234.5000"},
        {0, "0.0000"},
        {-0.00001, "0.0000"},
        {-1.23456, "-1.2346"},
        {99999.99994, "99999.9999"},
        {-99999.5, "-99999.5000"},
        {100000, "1.000000E+05"},
        {250000, "2.500000E+05"},
        {-250000, "-2.500000E+05"},
        {1.5e-7, "0.0000"},
        {6.02e23, "6.020000E+23"},
        {1e100, "1.000000E+100"},
    };
    for (const auto &c : cases) EXPECT_EQ(FloatToTableText(c.v), c.text) << c.v;
}

TEST(GetriebeAusgabe, FailedWriteIsReported)
{
    auto D = KurbelDokument();
    // The writer built with 5 keeps only five lines. GetriebeDatenAusgabe must notice the failed
    // sixth write and return false.
    TTextSchreiber F(5);
    EXPECT_FALSE(GetriebeDatenAusgabe(*D, F, 0, 0));
    EXPECT_EQ(F.Zeilen().size(), 5u);
}

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/KinTestHilfe.h"

TEST(GetriebeAusgabe, OutputTableOfAnAnalysedSliderCrank)
{
    // Crank 30 at 10 rad/s, coupler 90, slider on the x axis; crank at 0 and 90 degrees.
    // By hand: s = r cos p + sqrt(l^2 - r^2 sin^2 p); at 0: 120, v 0, a = -w^2 (r + r^2/l) = -4000;
    // at 90: sqrt(8100 - 900) = 84.8528, v = -w r = -300, a = w^2 r^2 / 84.8528 = 1060.6602.
    auto D = kintest::Dokument("RR_RRP_$", 2, 0, 90, 10);
    D->Abmessungen.Antrieb[1].r2 = 30;
    D->Abmessungen.DGB[1].r3 = 90;
    // The analysis must run before the output table can be written; both positions are asserted as
    // analysed so a failed analysis is not reported as a table mismatch.
    AnalyseAusfuehren(*D);
    ASSERT_TRUE(StellungAnalysiert(*D, 1));
    ASSERT_TRUE(StellungAnalysiert(*D, 2));
    TTextSchreiber F;
    EXPECT_TRUE(GetriebeDatenAusgabe(*D, F, 4, 1));
    const std::vector<std::string> expected = {
        "Abtriebsgrößen",
        "+-------------+-------------+-------------+-------------+",
        "|  Getriebe-  |  Abtr.-Weg  |   Geschw.   |   Beschl.   |",
        "|  stellung   |    in mm    |   in mm/s   |  in mm/s^2  |",
        "+-------------+-------------+-------------+-------------+",
        "|      1      |   120.0000  |     0.0000  | -4000.0000  |",
        "|      2      |    84.8528  |  -300.0000  |  1060.6602  |",
        "+-------------+-------------+-------------+-------------+",
        "",
    };
    // The whole output is compared, including the heading, the borders and the trailing empty
    // line.
    EXPECT_EQ(F.Zeilen(), expected);
}
