/*
 * Pins down the text report and its print selection. Most tests start from cleared gear data, set
 * only the fields they need, write a report part to a temporary file or a TTextSchreiber, and
 * compare it byte for byte with a golden file or an expected list of lines. Byte comparison means
 * that line endings, character encoding and column widths all matter. Parameterised tables cover
 * the rules of TDruckAuswahl: which boxes Vorbereiten enables and checks, and when
 * AbschnittGewaehlt reports a printable selection. A final test builds the whole report of an
 * analysed crank and rebuilds the same text from GetriebeDatenAusgabe to check the order of its
 * sections.
 */
#include "selkan/shell/Druckbericht.h"

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/VariablenRegister.h"
#include "selkan/engine/GetriebeAusgabe.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "shared/SafeFile.h"
#include "shared/TextDatei.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Clearing the newly made data gives every test the same empty starting state before it sets its
// own fields.
std::unique_ptr<TGetriebeDaten> Leer()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    return D;
}

// Reads a whole file as raw bytes. A failed read is recorded as a test failure with the path, and
// the caller still gets b to compare.
std::string Bytes(const std::string &Pfad)
{
    std::string b;
    EXPECT_TRUE(ReadFileBytes(Pfad, b)) << Pfad;
    return b;
}

// Golden files live under report/ in the test data folder and are compared byte for byte.
std::string Golden(const char *Name) { return Bytes(std::string(BVK_TEST_DATA) + "/report/" + Name); }

// The comment mixes a CRLF and a bare LF line end with non-ASCII characters, so the golden file
// fixes how both kinds of line end and both characters come out in the report.
TEST(Druckbericht, CommentAndTransmissionTaskClass6)
{
    auto D = Leer();
    D->DatenGueltig = true;
    D->Aufgabe.Definiert = true;
    D->Aufgabe.Klasse = 6;
    TDruckAuswahl A;
    A.Vorbereiten(*D);
    A.Seite = TDruckAuswahl::SeiteOptimierung;
    A.Aufgabe[0].Checked = true;
    TTempDir T;
    const std::string f = T.File("$$PRINT.TXT");
    ASSERT_TRUE(DruckdateiErstellen(f, *D, A, "Zeile eins\r\nZweite Zeile: ü²\n"));
    EXPECT_EQ(Bytes(f), Golden("kommentar-synthese6.txt"));
}

TEST(Druckbericht, PoleTableOfOnePosition)
{
    auto D = Leer();
    TPolTabelle &P = D->Pole;
    // Sets two finite entries and one infinite entry, then gives the middle entry step and
    // auxiliary-link values. The golden file therefore covers plain, infinite and annotated rows.
    PolSetzen(P, 3, 1, 2, 10, -2.5);
    PolSetzen(P, 3, 1, 3, 5.25, 7);
    PolUnendlichSetzen(P, 3, 1, 4, 90);
    TPolEintrag *e = PolTabelleEintrag(P, 3, 1, 3);
    e->Schritt = 1;
    e->HilfsgliedG = 2;
    e->HilfsgliedK = 4;
    TTempDir T;
    const std::string f = T.File("pol.txt");
    ASSERT_TRUE(PolTabelleDrucken(f, P, 3));
    EXPECT_EQ(Bytes(f), Golden("poltabelle-gst3.txt"));
    // An empty path and a path into a folder that does not exist must both make the print return
    // false.
    EXPECT_FALSE(PolTabelleDrucken("", P, 3));
    EXPECT_FALSE(PolTabelleDrucken(T.File("kein/ordner/pol.txt"), P, 3));
}

// A class 128 catalogue with two columns. Its values mix a four-decimal number, a negative value,
// zeros and a Lage value taken from the Steuerung table, so the golden file fixes the number
// formatting of each cell.
TEST(Druckbericht, NarrowCatalogueOfAGuidanceTask)
{
    auto D = Leer();
    D->DatenGueltig = true;
    D->Struktur.Antrieb = 1;
    D->Struktur.AktDGB = 1;
    D->Struktur.DGBAnzahl = 1;
    D->Struktur.DGBTyp[1] = 1;
    D->Aufgabe.Definiert = true;
    D->Aufgabe.Klasse = 128;
    TForderungskatalog &c = D->Aufgabe.Katalog;
    c.Klasse = 128;
    c.Anzahl = 2;
    D->Steuerung.Tabelle1.Lage[2] = 30;
    c.T[0][1] = 10.5, c.T[1][1] = 1, c.T[2][1] = -20.25, c.T[3][1] = 0.5;
    c.T[0][2] = 1234.5678, c.T[1][2] = 2, c.T[2][2] = 0, c.T[3][2] = 1;
    c.MueMinSoll = 35;
    TTextSchreiber F;
    ASSERT_TRUE(ForderungskatalogDrucken(F, *D));
    TTempDir T;
    // The lines are saved through SaveTextLines, so the comparison covers the saved file form and
    // not only the lines in memory.
    ASSERT_TRUE(SaveTextLines(T.File("k.txt"), F.Zeilen()));
    EXPECT_EQ(Bytes(T.File("k.txt")), Golden("katalog-punktlagen.txt"));
}

// The heading follows task, drive and output: every group type but 2, 4 and 8 has an output angle.
TEST(Druckbericht, CatalogueHeadingPerTaskDriveAndOutput)
{
    // Each row sets task class, drive and group type and expects the column-heading line. Classes
    // 4 and 8 switch between angle and path columns, while 129 to 131 print coordinate columns;
    // 129 is the short form with only x and y.
    const struct {
        int Klasse, Antrieb, Typ;
        const char *Kopf;
    } faelle[] = {
        {4, 1, 1, "| Getriebe- | An.-Winkel | Ab.-Winkel |  W0  |  Geschw. |  W1  |  Beschl.  |  W2   |"},
        {4, 1, 5, "| Getriebe- | An.-Winkel | Ab.-Winkel |  W0  |  Geschw. |  W1  |  Beschl.  |  W2   |"},
        {4, 6, 6, "| Getriebe- | An.-Winkel | Ab.-Winkel |  W0  |  Geschw. |  W1  |  Beschl.  |  W2   |"},
        {4, 1, 2, "| Getriebe- | An.-Winkel |   Ab.-Weg  |  W0  |  Geschw. |  W1  |  Beschl.  |  W2   |"},
        {8, 2, 3, "| Getriebe- |   An.-Weg  | Ab.-Winkel |  W0  |  Geschw. |  W1  |  Beschl.  |   W2  |"},
        {8, 4, 8, "| Getriebe- |   An.-Weg  |   Ab.-Weg  |  W0  |  Geschw. |  W1  |  Beschl.  |  W2   |"},
        {131, 1, 1, "| Getriebe- | An.-Winkel |     xS     |  Wx  |    yS    |  Wy  |   BetaS   |  Wb   |"},
        {130, 2, 1, "| Getriebe- |   An.-Weg  |      xK    |  Wx  |    yK    |  Wy  |   BetaK   |  W2   |"},
        {129, 3, 1, "| Getriebe- |   An.-Weg  |     xS     |  Wx  |    yS    |  Wy  |"},
    };
    for (const auto &f : faelle) {
        auto D = Leer();
        D->Struktur.Antrieb = f.Antrieb;
        D->Struktur.AktDGB = 1;
        D->Struktur.DGBTyp[1] = f.Typ;
        D->Aufgabe.Klasse = static_cast<uint16_t>(f.Klasse);
        TTextSchreiber F;
        ASSERT_TRUE(ForderungskatalogDrucken(F, *D));
        EXPECT_EQ(F.Zeilen().at(3), f.Kopf) << f.Klasse << " " << f.Antrieb << " " << f.Typ;
    }
}

// Variable 1 has id 5, which is registered, so its description comes from the register. Variable 2
// has id 77, which is not registered, so its description stays blank. No current values are set,
// so both print 0.000.
TEST(Druckbericht, VariableVectorAndBounds)
{
    auto D = Leer();
    TOptimierungsAufgabe &A = D->Aufgabe;
    A.Definiert = true;
    A.Anzahl = 2;
    ASSERT_TRUE(VarRegAdd(A.Register, {5, "r2", "Kurbellänge"}));
    OptVarIdSetzen(A.Variablen[1], 5);
    OptVarNameSetzen(A.Variablen[1], "r2");
    OptVarGrenzenSetzen(A.Variablen[1], 10, 40.5);
    OptVarIdSetzen(A.Variablen[2], 77);
    A.Variablen[2].Name = "langername";  // longer than a name may be: the cell grows
    OptVarGrenzenSetzen(A.Variablen[2], -1234.5678, 0);
    TTextSchreiber F;
    ASSERT_TRUE(VarVektorDrucken(F, *D));
    ASSERT_TRUE(SchrankenDrucken(F, *D));
    // The second name is one character wider than the cell, so its row is one character longer and
    // its later bars shift right. The bound -1234.5678 printed with three decimals becomes
    // -1234.568.
    const std::vector<std::string> e = {
        "Variablenvektor",
        "+------------+------------+------------------------------------------------+",
        "|  Variable  |  Grösse    |  Bezeichnung                                   |",
        "+------------+------------+------------------------------------------------+",
        "|     X[  1] |         r2 | Kurbellänge                                    |",
        "|     X[  2] |  langername |                                                |",
        "+------------+------------+------------------------------------------------+",
        "",
        "",
        "Schranken",
        "+------------+------------+-------------+-----------------+----------------+",
        "|  Variable  |  Grösse    |  Akt. Wert  | untere Schranke | obere Schranke |",
        "+------------+------------+-------------+-----------------+----------------+",
        "|     X[  1] |         r2 |       0.000 |          10.000 |         40.500 |",
        "|     X[  2] |  langername |       0.000 |       -1234.568 |          0.000 |",
        "+------------+------------+-------------+-----------------+----------------+",
        "",
        ""};
    EXPECT_EQ(F.Zeilen(), e);
}

// Padding counts characters, not bytes: "ü²" is two characters, so it gains two spaces even though
// it takes more bytes in UTF-8. Text longer than the width is kept whole. A value that rounds to
// zero prints without a minus sign, so -0.0001 becomes " 0.000".
TEST(Druckbericht, TextCellsPadByCharactersAndNeverCut)
{
    EXPECT_EQ(LinksBuendig("ü²", 4), "ü²  ");
    EXPECT_EQ(RechtsBuendig("abcdefghijk", 9), "abcdefghijk");
    EXPECT_EQ(FestText(-0.0001, 6, 3), " 0.000");
    EXPECT_EQ(FestText(-1.25, 8, 3), "  -1.250");
    EXPECT_EQ(FestText(99999.5, 12, 1), "     99999.5");
}

// The print selection: each row prepares the dialog, applies clicks and asks whether OK is on.
struct AuswahlFall {
    // Name becomes the test's name; the next four values go to Vorbereiten in this order; Klicks
    // may be null; Gewaehlt is the expected result of AbschnittGewaehlt.
    const char *Name;
    bool A;
    int n, g;
    bool Aufgabe;
    std::function<void(TDruckAuswahl &)> Klicks;
    bool Gewaehlt;
};

class Druckauswahl : public ::testing::TestWithParam<AuswahlFall> {};

TEST_P(Druckauswahl, Table)
{
    const AuswahlFall &f = GetParam();
    TDruckAuswahl a;
    a.Vorbereiten(f.A, f.n, f.g, f.Aufgabe);
    // A row without clicks tests the selection exactly as Vorbereiten leaves it.
    if (f.Klicks) f.Klicks(a);
    EXPECT_EQ(a.AbschnittGewaehlt(), f.Gewaehlt);
}

// From the rows, an analysis selection needs at least one checked group box and one checked
// quantity once the input box is off. The task page is printable only when Vorbereiten was told a
// task exists, even after AllesMarkieren, and AllesLoeschen leaves nothing printable. The last
// lambda turns Name into the test name, so names must stay unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Regeln, Druckauswahl,
    ::testing::Values(
        AuswahlFall{"Prepared", true, 3, 2, false, nullptr, true},
        AuswahlFall{"AnalysisWithoutGroup", true, 3, 2, false,
                    [](TDruckAuswahl &a) {
                        a.EinWerte.Checked = false;
                        a.DGB[1].Checked = false;
                    },
                    false},
        AuswahlFall{"AnalysisWithoutQuantity", true, 3, 2, false,
                    [](TDruckAuswahl &a) {
                        a.EinWerte.Checked = false;
                        a.Koord.Checked = false;
                    },
                    false},
        AuswahlFall{"AnalysisGroupAndQuantity", true, 3, 2, false,
                    [](TDruckAuswahl &a) { a.EinWerte.Checked = false; }, true},
        AuswahlFall{"NotAnalysedMarkAllOnlyInput", false, 3, 1, false,
                    [](TDruckAuswahl &a) {
                        a.AllesMarkieren();
                        a.EinWerte.Checked = false;
                    },
                    false},
        AuswahlFall{"TaskPageWithoutTask", true, 1, 1, false,
                    [](TDruckAuswahl &a) {
                        a.Seite = TDruckAuswahl::SeiteOptimierung;
                        a.AllesMarkieren();
                    },
                    false},
        AuswahlFall{"TaskPageMarkAll", true, 1, 1, true,
                    [](TDruckAuswahl &a) {
                        a.Seite = TDruckAuswahl::SeiteOptimierung;
                        a.AllesMarkieren();
                    },
                    true},
        AuswahlFall{"ClearAll", true, 2, 1, true, [](TDruckAuswahl &a) { a.AllesLoeschen(); }, false}),
    [](const auto &i) { return std::string(i.param.Name); });

// With these values, Vorbereiten leaves DGB[2] as the last enabled group box, checks DGB[1] but
// not DGB[0], and checks Koord but not Geschw. AllesMarkieren then checks only enabled boxes, so
// DGB[3] stays off. Calling Vorbereiten again on the same object sets every box anew.
TEST(Druckauswahl, PreparedBoxes)
{
    TDruckAuswahl a;
    a.Vorbereiten(false, 3, 1, false);
    EXPECT_TRUE(a.EinWerte.Enabled && a.EinWerte.Checked);
    EXPECT_FALSE(a.AnaWerte.Enabled || a.AnaWerte.Checked || a.Koord.Enabled || a.DGB[0].Enabled || a.DGB[0].Checked);
    a.Vorbereiten(true, 3, 2, true);
    EXPECT_TRUE(a.Koord.Checked);
    EXPECT_FALSE(a.Geschw.Checked);
    EXPECT_TRUE(a.DGB[2].Enabled);
    EXPECT_FALSE(a.DGB[3].Enabled);
    EXPECT_TRUE(a.DGB[1].Checked);
    EXPECT_FALSE(a.DGB[0].Checked);
    a.AllesMarkieren();
    EXPECT_TRUE(a.DGB[2].Checked && a.Abtr.Checked);
    EXPECT_FALSE(a.DGB[3].Checked);
}

// The whole report of an analysed crank: the listings in their places between the headings.
TEST(Druckbericht, InputAndAnalysisSectionsInOrder)
{
    // The crank file is loaded and analysed first, because the analysis section is built only from
    // valid analysis data.
    auto D = Leer();
    ASSERT_TRUE(GetriebeDatenLaden(*D, std::string(BVK_TEST_DATA) + "/skn/kurbel_tabellen.skn", true));
    AnalyseAusfuehren(*D, false);
    ASSERT_TRUE(D->AnalyseGueltig);
    TDruckAuswahl a;
    a.Vorbereiten(*D);
    a.AllesMarkieren();
    // With DGB[0] unchecked, the expected text below lists the analysed groups only from group 2
    // on.
    a.DGB[0].Checked = false;
    TTextSchreiber F;
    ASSERT_TRUE(DruckberichtSchreiben(*D, a, "", F));

    // Rebuilds the expected report from the same listing function: input data, the analysis
    // heading, then for each listed group its four kinds of output, in the order the report must
    // follow.
    TTextSchreiber E;
    GetriebeDatenAusgabe(*D, E, 0, 0);
    E.WriteLine("");
    E.WriteLine("ANALYSEERGEBNISSE");
    E.WriteLine("-----------------");
    E.WriteLine("");
    for (int g = 2; g <= D->Struktur.DGBAnzahl; ++g) {
        E.WriteLine("> DGB " + std::to_string(g));
        for (int art = 1; art <= 4; ++art) GetriebeDatenAusgabe(*D, E, art, g);
    }
    EXPECT_EQ(F.Zeilen(), E.Zeilen());
    // A full disk fails the report.
    TTextSchreiber Voll(5);
    EXPECT_FALSE(DruckberichtSchreiben(*D, a, "", Voll));
}

} // namespace
