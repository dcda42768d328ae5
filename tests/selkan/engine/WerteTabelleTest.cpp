/*
 * Tests the engine's value tables. It covers how TTabelleV1 stores up to five columns, how
 * "name|unit" headers split, and how a table is written as text to a file and to an in-memory
 * writer. It also checks which title and headers each table builder picks from the drive type,
 * group type and quantity kind. Builder tests start from a cleared TGetriebeDaten with only
 * structure and position count set, so they check titles, headers and row counts, not values.
 * Further tests cover the minimum transmission angle, the pole line texts and animation stepping.
 */
#include "selkan/engine/WerteTabelle.h"

#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/PolTabelle.h"
#include "shared/SafeFile.h"
#include "shared/TextDatei.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the headers of columns 1 to Columns() with ";" and no leading separator, e.g. "a|b;c|d"
// for two columns, so that one string comparison checks all headers in order. The data pointer
// returned by GetColumn is not used.
std::string Kopfzeilen(const TTabelleV1 &T)
{
    std::string s;
    for (int c = 1; c <= T.Columns(); ++c) {
        const TGstDoubles *d = nullptr;
        std::string h;
        T.GetColumn(c, d, h);
        s += (c > 1 ? ";" : "") + h;
    }
    return s;
}

// AddColumn returns the new 1-based column number, or 0 for a null data pointer, an empty header
// or a sixth column. Refused calls do not count, so the five valid ones still get 1 to 5.
TEST(TTabelleV1, KeepsFiveColumnsAndRefusesMissingParts)
{
    TGstDoubles d{};
    TTabelleV1 t("T", 3);
    EXPECT_EQ(t.AddColumn(nullptr, "a|b"), 0);
    EXPECT_EQ(t.AddColumn(&d, ""), 0);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(t.AddColumn(&d, "S" + std::to_string(c)), c);
    EXPECT_EQ(t.AddColumn(&d, "S6"), 0);
    EXPECT_EQ(t.Columns(), 5);
    // Pointer and header are preset to non-empty values so the test sees GetColumn clear both, for
    // index 6 past the last column and for index 0, rather than leave them untouched.
    const TGstDoubles *p = &d;
    std::string h = "x";
    t.GetColumn(6, p, h);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(h, "");
    t.GetColumn(0, p, h);
    EXPECT_EQ(p, nullptr);
}

TEST(WerteTabelle, HeaderParts)
{
    // The name is the text before the first "|" and the unit the text after it up to any further
    // "|", so "a|b|c" gives the unit "b". Without "|" both calls return the whole header.
    EXPECT_EQ(TabellenKopfName("Abtriebsweg|mm"), "Abtriebsweg");
    EXPECT_EQ(TabellenKopfEinheit("Abtriebsweg|mm"), "mm");
    EXPECT_EQ(TabellenKopfEinheit("a|b|c"), "b");
    EXPECT_EQ(TabellenKopfName("Ohne"), "Ohne");
    EXPECT_EQ(TabellenKopfEinheit("Ohne"), "Ohne");
}

// The golden file is written by hand: Windows-1252, CR LF.
TEST(WerteTabelle, TextTableMatchesGoldenFile)
{
    // Values of different sizes and signs, one negative value close to zero, and a header without
    // unit make the golden file pin down number formatting and unit handling. Index 0 of each
    // array is left at zero.
    TGstDoubles w{}, s{}, o{};
    w[1] = 0, w[2] = 2, w[3] = 4;
    s[1] = 123456, s[2] = 99999.5, s[3] = -0.00001;
    o[1] = 1.5, o[2] = -2.25, o[3] = 0;
    // The title holds umlauts and "ß", so the byte comparison also checks the output encoding.
    TTabelleV1 t("Übertragungsgrößen (Abtrieb am 1. DGB)", 3);
    t.AddColumn(&w, "Antriebswinkel|Grad");
    t.AddColumn(&s, "Abtriebsweg|mm");
    t.AddColumn(&o, "Ohne Einheit");
    TTempDir dir;
    const std::string name = dir / "wert.txt";
    ASSERT_TRUE(WertetabelleDrucken(name, &t));
    std::string got, golden;
    ASSERT_TRUE(ReadFileBytes(name, got));
    // Both files are read as raw bytes, so line endings and encoding must match exactly, not only
    // the visible text.
    ASSERT_TRUE(ReadFileBytes(std::string(BVK_TEST_DATA) + "/tabellen/wertetabelle.txt", golden));
    EXPECT_EQ(got, golden);
}

TEST(WerteTabelle, EmptyTitleAndFailures)
{
    TGstDoubles d{};
    TTabelleV1 t("", 1);
    t.AddColumn(&d, "Geschwindigkeitsbetrag|mm/s");
    TTextSchreiber f;
    ASSERT_TRUE(WertetabelleSchreiben(f, t));
    ASSERT_GE(f.Zeilen().size(), 7u);
    EXPECT_EQ(f.Zeilen()[1], "SELKAN - Wertedruck");
    EXPECT_EQ(f.Zeilen()[2], "-------------------");
    // Longer than the cell: cut to 16 characters.
    EXPECT_EQ(f.Zeilen()[5], "| GST |Geschwindigkeits|");
    // A writer that fails half way reports it.
    for (size_t n : {0u, 5u, 9u, 10u}) {
        // Each limit n lets the writer take only part of the output, nothing at all at n = 0. The
        // limit goes into the failure message to name the case that did not fail.
        TTextSchreiber voll(n);
        EXPECT_FALSE(WertetabelleSchreiben(voll, t)) << n;
    }
    // An empty file name, a folder that does not exist and a null table each make
    // WertetabelleDrucken return false.
    EXPECT_FALSE(WertetabelleDrucken("", &t));
    EXPECT_FALSE(WertetabelleDrucken("/nonexistent-folder/x.txt", &t));
    EXPECT_FALSE(WertetabelleDrucken("x.txt", nullptr));
}

TEST(WerteTabelle, MinimumAngleText)
{
    // The angle is rounded to one decimal, 37.26 to "37.3", and a small negative angle prints as
    // "0.0" without a minus sign.
    EXPECT_EQ(MinWinkelText(37.26, 12), "Minimaler Übertragungswinkel:  37.3°  in GST = 12");
    EXPECT_EQ(MinWinkelText(-0.01, 1), "Minimaler Übertragungswinkel:  0.0°  in GST = 1");
}

// One row of the parameterised builder test. Name becomes the instance name through the lambda
// passed to INSTANTIATE_TEST_SUITE_P. Koepfe holds the expected headers joined the way Kopfzeilen
// joins them.
struct TBauCase {
    const char *Name;
    int Antrieb;  // drive type
    int Typ1;     // type of group 1 (the output group)
    int Bau;      // 0 transmission, 1/2 drive quantities, 3.. drive point kinds, 10.. group point kinds, 20.. plane, 30 force
    const char *Titel;
    const char *Koepfe;
};

class Builders : public ::testing::TestWithParam<TBauCase> {};

TEST_P(Builders, TitlesAndHeaders)
{
    const TBauCase &c = GetParam();
    auto D = GetriebeDatenNew();
    ASSERT_TRUE(D);
    // A cleared model with two groups, group 1 active and seven positions; every builder must then
    // give seven rows, whatever its kind.
    GetriebeDatenClear(*D);
    D->Struktur.Antrieb = c.Antrieb;
    D->Struktur.DGBAnzahl = 2;
    D->Struktur.AktDGB = 1;
    D->Struktur.DGBTyp[1] = c.Typ1;
    D->Struktur.DGBTyp[2] = 1;
    D->Steuerung.Stellungen = 7;
    // Maps Bau onto a builder. 0 gives the transmission table of group 1, and 1 or 2 the
    // quantities of that drive. 3 to 9 give point kind Bau − 2 of drive 1. 10 to 16 give point
    // kind Bau − 10 of group 2, and 20 to 29 plane kind Bau − 20 of group 2. Anything else gives
    // the drive force. For example, Bau 11 asks for kind 1 of group 2, titled "Koordinaten K(5)".
    auto tab = [&]() -> TTabelleV1 {
        if (c.Bau == 0) return TabelleUeGroessen(*D, 1);
        if (c.Bau <= 2) return TabelleAntriebsgroessen(*D, c.Bau);
        if (c.Bau < 10) return TabelleAntriebPunkt(*D, c.Bau - 2, 1);
        if (c.Bau < 17) return TabelleDGBPunkt(*D, 2, c.Bau - 10);
        if (c.Bau < 30) return TabelleDGBLage(*D, 2, c.Bau - 20);
        return TabelleAntriebskraft(*D);
    }();
    EXPECT_EQ(tab.GetTitle(), c.Titel);
    EXPECT_EQ(Kopfzeilen(tab), c.Koepfe);
    EXPECT_EQ(tab.Rows(), 7);
}

// Link numbers in the titles follow the drive type: point S of group 2 is S(6) under drive 1 but
// S(7) under drive 6. The fourth header, beta_K or beta_S, appears only for the coordinates of
// group points.
INSTANTIATE_TEST_SUITE_P(
    Tabellen, Builders,
    ::testing::Values(
        TBauCase{"UeKurbelRRR", 1, 1, 0, "Übertragungsgrößen (Abtrieb am 1. DGB)",
                 "Antriebswinkel|Grad;Abtriebswinkel|Grad;Geschwindigkeit|rad/s;Beschleunigung|rad/s²;Übertr.-Winkel|Grad"},
        TBauCase{"UeGleitsteinRRP", 2, 2, 0, "Übertragungsgrößen (Abtrieb am 1. DGB)",
                 "Antriebsweg|mm;Abtriebsweg|mm;Geschwindigkeit|mm/s;Beschleunigung|mm/s²;Übertr.-Winkel|Grad"},
        TBauCase{"UeKolbenPRP", 5, 8, 0, "Übertragungsgrößen (Abtrieb am 1. DGB)",
                 "Antriebsweg|mm;Abtriebsweg|mm;Geschwindigkeit|mm/s;Beschleunigung|mm/s²;Übertr.-Winkel|Grad"},
        TBauCase{"UeKulisseRPR", 3, 3, 0, "Übertragungsgrößen (Abtrieb am 1. DGB)",
                 "Antriebswinkel|Grad;Abtriebswinkel|Grad;Geschwindigkeit|rad/s;Beschleunigung|rad/s²;Übertr.-Winkel|Grad"},
        TBauCase{"SteuerErster", 4, 1, 1, "Steuerparameter (erster Antrieb)",
                 "Antriebsweg|mm;Geschwindigkeit|mm/s;Beschleunigung|mm/s²"},
        TBauCase{"SteuerZweiter", 6, 1, 2, "Steuerparameter (zweiter Antrieb)",
                 "Antriebswinkel|Grad;Geschwindigkeit|rad/s;Beschleunigung|rad/s²"},
        TBauCase{"KoordA", 1, 1, 3, "Koordinaten A(2)", "Antriebswinkel|Grad;x-Wert|mm;y-Wert|mm"},
        TBauCase{"GeschwH", 2, 1, 6, "Geschwindigkeiten H(2)",
                 "Antriebsweg|mm;Geschwindigkeit|mm/s;x-Komponente|mm/s;y-Komponente|mm/s"},
        TBauCase{"BeschlA", 1, 1, 7, "Beschleunigungen A(2)",
                 "Antriebswinkel|Grad;Beschleunigung|mm/s²;x-Komponente|mm/s²;y-Komponente|mm/s²"},
        TBauCase{"KoordK", 1, 1, 11, "Koordinaten K(5)", "Antriebswinkel|Grad;x-Wert|mm;y-Wert|mm;beta_K|Grad"},
        TBauCase{"KoordSZweikurbel", 6, 1, 12, "Koordinaten S(7)",
                 "Antriebswinkel|Grad;x-Wert|mm;y-Wert|mm;beta_S|Grad"},
        TBauCase{"BeschlS", 1, 1, 16, "Beschleunigungen S(6)",
                 "Antriebswinkel|Grad;Beschleunigung|mm/s²;x-Komponente|mm/s²;y-Komponente|mm/s²"},
        TBauCase{"LageC", 1, 1, 21, "Koordinaten C", "Antriebswinkel|Grad;x-Wert|mm;y-Wert|mm"},
        TBauCase{"LageCGeschw", 1, 1, 22, "Geschwindigkeiten C",
                 "Antriebswinkel|Grad;Geschwindigkeit|mm/s;x-Komponente|mm/s;y-Komponente|mm/s"},
        TBauCase{"Kraft", 1, 1, 30, "Antriebskraft (erster Antrieb)",
                 "Antriebswinkel|Grad;Antriebskraft|Newton;Richtung|Grad"}),
    [](const auto &i) { return std::string(i.param.Name); });

// Point codes pick the table kind: 1/2 drive points of drive 1, 3 of drive 2, group codes K/S or
// the third point.
TEST(WerteTabelle, GuidanceCodesPickTheirTables)
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    D->Struktur.Antrieb = 6;
    D->Struktur.DGBAnzahl = 2;
    // Drive 6 with two groups and three positions. q chooses coordinates, velocities or
    // accelerations (0, 1, 2) and the code chooses the point, so 17 gives K(3) but 33 gives K(6),
    // while 19 gives B with no link number.
    D->Steuerung.Stellungen = 3;
    struct {
        int q, code;
        const char *Titel;
    } const cases[] = {{0, 1, "Koordinaten A(2)"},         {1, 2, "Geschwindigkeiten H(2)"},
                       {2, 3, "Beschleunigungen A(5)"},    {0, 17, "Koordinaten K(3)"},
                       {1, 18, "Geschwindigkeiten S(4)"},  {2, 33, "Beschleunigungen K(6)"},
                       {0, 19, "Koordinaten B"},           {2, 35, "Beschleunigungen C"}};
    // The code goes into the failure message to name the failing case.
    for (const auto &c : cases) EXPECT_EQ(TabelleFuehrungsgroessen(*D, c.q, c.code).GetTitle(), c.Titel) << c.code;
}

TEST(WerteTabelle, ActualValuesByClass)
{
    // The table follows the task class. 130 lists the K coordinates and angle, 131 the same for S,
    // and class 3 with a sliding output the transmission values in mm. Class 64 gives no rows. For
    // class 130 the row count equals IstWerte.Stellungen.
    TOptimierungsAufgabe a;
    a.IstWerte.Stellungen = 4;
    a.Klasse = 130;
    TTabelleV1 t = TabelleIstWerte(a);
    EXPECT_EQ(t.GetTitle(), "Istwerte Führungsgetriebe");
    EXPECT_EQ(Kopfzeilen(t), "xK-Wert|mm;yK-Wert|mm;beta_K|Grad");
    EXPECT_EQ(t.Rows(), 4);
    a.Klasse = 131;
    EXPECT_EQ(Kopfzeilen(TabelleIstWerte(a)), "xS-Wert|mm;yS-Wert|mm;beta_S|Grad");
    a.Klasse = 3;
    a.IstWerte.SchieberAbtrieb = true;
    t = TabelleIstWerte(a);
    EXPECT_EQ(t.GetTitle(), "Istwerte Übertragungsgetriebe");
    EXPECT_EQ(Kopfzeilen(t), "Abtriebsweg|mm;Geschwindigkeit|mm/s;Beschleunigung|mm/s²");
    a.Klasse = 64;
    EXPECT_EQ(TabelleIstWerte(a).Rows(), 0);
}

TEST(WerteTabelle, MinimumAngleTakesTheFirstOfEqualOnes)
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    D->Steuerung.Stellungen = 4;
    TDGBErgebnis &g = *D->Analyse.DGB[1];
    // Positions 2 and 3 share the minimum 30, and position 2 is expected, so a later equal value
    // must not replace the first one found.
    g.Mue[1] = 50, g.Mue[2] = 30, g.Mue[3] = 30, g.Mue[4] = 40;
    double m = 0;
    int gst = 0;
    UeGroessenMueMin(*D, 1, m, gst);
    EXPECT_EQ(gst, 2);
    EXPECT_DOUBLE_EQ(m, 30);
    // With no positions the position found is 0; m is not checked in that case.
    D->Steuerung.Stellungen = 0;
    UeGroessenMueMin(*D, 1, m, gst);
    EXPECT_EQ(gst, 0);
}

TEST(WerteTabelle, PoleLinesInPairAndConstructionOrder)
{
    TPolTabelle T;
    ASSERT_TRUE(PolTabelleNew(T));
    // Poles are set out of pair order; MomentanPolZeilen must still list them sorted by pair, 12
    // to 34.
    PolSetzen(T, 2, 1, 2, 0, 0);
    PolSetzen(T, 2, 2, 3, 30, 0);
    PolSetzen(T, 2, 1, 4, 100, 0);
    PolSetzen(T, 2, 3, 4, 12.34567, -5);
    // 1/3 from the lines 12-23 and 14-34 (auxiliary links 2 and 4), constructed first.
    PolSetzen(T, 2, 1, 3, 250.5, 7.25);
    TPolEintrag *e = PolTabelleEintrag(T, 2, 1, 3);
    e->HilfsgliedG = 2, e->HilfsgliedK = 4, e->Schritt = 2, e->Regel = 1, e->Stufe = 1;
    // 2/4 at infinity, constructed before 1/3.
    PolUnendlichSetzen(T, 2, 2, 4, 90);
    e = PolTabelleEintrag(T, 2, 2, 4);
    e->HilfsgliedG = 1, e->HilfsgliedK = 3, e->Schritt = 1, e->Regel = 3, e->Stufe = 2;

    // Each line reads pair|first line|second line|x|y with four decimals, so 12.34567 gives
    // 12.3457. Poles without construction data leave both line fields empty. The pole at infinity
    // is starred in its name and coordinates, and its 90 degree direction shows as (0, 1).
    const std::vector<std::string> koord = {
        "12|||0.0000|0.0000",
        "13|12-23|14-34|250.5000|7.2500",
        "14|||100.0000|0.0000",
        "23|||30.0000|0.0000",
        "24*|12-14|23-34|0.0000*|1.0000*",
        "34|||12.3457|-5.0000",
    };
    EXPECT_EQ(MomentanPolZeilen(T, 2), koord);
    // Only the two poles with a step appear, ordered by Schritt, as step|pair|lines|Regel|Stufe:
    // 2/4 with step 1 comes before 1/3 with step 2.
    const std::vector<std::string> folge = {"1|24*|12-14|23-34|3|2", "2|13|12-23|14-34|1|1"};
    EXPECT_EQ(PolFolgeZeilen(T, 2), folge);
    // Indices with no poles set give empty lists for both functions.
    EXPECT_TRUE(MomentanPolZeilen(T, 3).empty());
    EXPECT_TRUE(PolFolgeZeilen(T, 0).empty());
    // Pairs with the PolTabelleNew call above.
    PolTabelleDispose(T);
}

// The position after each tick of an animation started at position p: without keeping the
// direction it swings 1 … n … 1, with it n is followed by 1; the stop option ends at the end.
TEST(WerteTabelle, AnimationOrder)
{
    // Each step's position and direction feed the next call. "!" marks the step that reported Stop
    // and ends the run.
    auto lauf = [](int p, int n, bool back, bool keep, bool stop, int ticks) {
        std::string s;
        for (int t = 0; t < ticks; ++t) {
            const TAnimSchritt r = AnimationsSchritt(p, n, back, keep, stop);
            p = r.Position;
            back = r.Backward;
            s += std::to_string(p);
            if (r.Stop) {
                s += "!";
                break;
            }
        }
        return s;
    };
    // With n = 4, starting forwards from 1 gives 2, 3, 4, then back 3, 2, 1 and forwards again.
    // With keep set, 4 wraps to 1 going forwards, and 1 wraps to 4 going backwards.
    EXPECT_EQ(lauf(1, 4, false, false, false, 9), "234321234");
    EXPECT_EQ(lauf(1, 4, false, true, false, 6), "234123");
    EXPECT_EQ(lauf(3, 4, true, false, false, 5), "21234");
    EXPECT_EQ(lauf(3, 4, true, true, false, 4), "2143");
    // With stop, the run ends on reaching 4 going forwards or 1 going backwards. Starting at 4
    // with keep set, it first wraps to 1 and stops at the next 4.
    EXPECT_EQ(lauf(1, 4, false, false, true, 9), "234!");
    EXPECT_EQ(lauf(3, 4, true, false, true, 9), "21!");
    EXPECT_EQ(lauf(4, 4, false, true, true, 9), "1234!");
    // With true StellungSchritt steps down and wraps 1 to n; with false it steps up and wraps n to
    // 1. With n = 0 the position stays 1.
    EXPECT_EQ(StellungSchritt(1, 5, true), 5);
    EXPECT_EQ(StellungSchritt(1, 0, true), 1);
    EXPECT_EQ(StellungSchritt(5, 5, false), 1);
}

} // namespace
