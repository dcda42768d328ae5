// The workbench's command rules and its worksheet, without windows.
#include "support/TempDir.h"
#include "support/ZipLesen.h"

#include "shared/xlsx/XlsxWriter.h"
#include "vortan/engine/VortanBefehle.h"
#include "vortan/engine/VortanData.h"
#include "vortan/engine/VortanExcelLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The position of each name here is the position of its digit in TEnableRow::Expected, so the two
// must be reordered together.
const char *const Checked[] = {"aFileSave", "aFileSaveAs", "aFileClose",  "actExportData", "aInputZF",
                               "aInputX0",  "aChangeDimension", "aToggleMaximierung", "aOptiStart", "aOptiUndo",
                               "aBenchmark", "aNewGraphicWindow", "aFileOpen", "aFocusButtons"};

// State is given positionally as in the rows: whether a project is open, the state bits as the
// case names read them (1 compiled, 2 results, 4 modified, 8 extern), and whether the run window
// is open.
struct TEnableRow {
    const char *Case;
    TVortanCommandState State;
    const char *Expected; // one digit per entry of Checked
};

} // namespace

TEST(VortanBefehle, EnablingFollowsStateBitsAndRunWindow)
{
    // Reading the digits against Checked: in "compiled", aOptiUndo (tenth) is 0 and turns 1 once
    // bit 2 is added in "with results". An open run window turns both aOptiStart and aOptiUndo
    // off. The last row shows that the bits count for nothing without a project, and aFileOpen is
    // the only action enabled in every row.
    const TEnableRow Rows[] = {
        {"no project", {false, 0, false}, "00000000000010"},
        {"formula, not compiled", {true, 0, false}, "00111111000110"},
        {"compiled", {true, 1, false}, "11111111101110"},
        {"with results", {true, 1 | 2, false}, "11111111111110"},
        {"results, not compiled", {true, 2, false}, "00111111010110"},
        {"modified", {true, 1 | 4, false}, "11111111101110"},
        {"extern", {true, 1 | 2 | 8, false}, "00100110111110"},
        {"run window open", {true, 1 | 2, true}, "11111111001110"},
        {"stale bits without a project", {false, 1 | 2, false}, "00000000000010"},
    };
    // The failure message names both the row and the action, so a wrong digit can be found
    // directly.
    for (const TEnableRow &R : Rows)
        for (size_t i = 0; i < std::size(Checked); ++i)
            EXPECT_EQ(VortanActionEnabled(Checked[i], R.State), R.Expected[i] == '1') << R.Case << ": " << Checked[i];
}

TEST(VortanBefehle, WindowActionsAndUnknownNames)
{
    // A default state enables no window actions.
    TVortanCommandState S;
    EXPECT_FALSE(VortanActionEnabled("aWindowCascade", S));
    EXPECT_FALSE(VortanActionEnabled("aShowPopUp", S));
    // One registered window enables the window arrangement actions and an available popup enables
    // aShowPopUp. aFocusButtons stays off here, and an unknown name answers false rather than
    // failing.
    S.RegisteredWindows = 1;
    S.PopupAvailable = true;
    EXPECT_TRUE(VortanActionEnabled("aWindowCascade", S));
    EXPECT_TRUE(VortanActionEnabled("aArrangeIcons", S));
    EXPECT_TRUE(VortanActionEnabled("aShowPopUp", S));
    EXPECT_FALSE(VortanActionEnabled("aFocusButtons", S));
    EXPECT_FALSE(VortanActionEnabled("aGibtEsNicht", S));
}

TEST(VortanBefehle, EveryMenuAndToolBarItemIsAnAction)
{
    // Seen counts how often each action appears across all menus; the "-" and "@recent" entries
    // are not action names and are skipped.
    std::map<std::string, int> Seen;
    for (const TVortanMenu &M : VortanMenus())
        for (const char *I : M.Items)
            if (std::string(I) != "-" && std::string(I) != "@recent") {
                EXPECT_NE(FindVortanAction(I), nullptr) << I;
                ++Seen[I];
            }
    for (const TVortanActionInfo &A : VortanActions()) {
        // Every action except this one must appear in exactly one menu, so an action missing from
        // the menus and a duplicated entry both fail here.
        if (std::string(A.Name) != "actGetCurrentOptimizationProject") {
            EXPECT_EQ(Seen[A.Name], 1) << A.Name;
        }
    }
    // Toolbar items may repeat menu actions, so only their existence is checked.
    for (const auto *Bar : {&VortanToolBar1(), &VortanToolBar2()})
        for (const char *I : *Bar)
            EXPECT_NE(FindVortanAction(I), nullptr) << I;
    // Index 3 is the fourth menu.
    EXPECT_EQ(VortanMenus()[3].Caption, std::string("&Strategien"));
    EXPECT_EQ(std::string(FindVortanAction("aOptiUndo")->Caption), "Optimierung &rückgänig");
    EXPECT_EQ(std::string(FindVortanAction("aShowWindowList")->Shortcut), "Ctrl+W");
}

TEST(VortanBefehle, StatusTexts)
{
    // Codes 1 to 5 give their abbreviations, and the out-of-range codes 0 and 6 both give "?".
    const std::pair<int, const char *> Strategien[] = {{1, "Strategie: NM"},  {2, "Strategie: MC"},
                                                       {3, "Strategie: GS"},  {4, "Strategie: HJ"},
                                                       {5, "Strategie: MCQ"}, {0, "Strategie: ?"},
                                                       {6, "Strategie: ?"}};
    for (const auto &[S, T] : Strategien)
        EXPECT_EQ(StrategyPanelText(S), T);
    // NextStrategy cycles 1 to 5 and back to 1; an out-of-range value such as 9 also restarts at
    // 1.
    EXPECT_EQ(NextStrategy(1), 2);
    EXPECT_EQ(NextStrategy(4), 5);
    EXPECT_EQ(NextStrategy(5), 1);
    EXPECT_EQ(NextStrategy(9), 1);

    // With the first argument false, the fourth chooses between the welcome text and a single
    // blank. With it true, an empty name reads as no file name yet, and the third argument adds
    // the "* " prefix.
    EXPECT_EQ(FileNamePanelText(false, "", false, false), "Willkommen zu VORTAN.");
    EXPECT_EQ(FileNamePanelText(false, "", false, true), " ");
    EXPECT_EQ(FileNamePanelText(true, "", false, true), "Noch ohne Dateinamen.");
    EXPECT_EQ(FileNamePanelText(true, "", true, true), "* Noch ohne Dateinamen.");
    EXPECT_EQ(FileNamePanelText(true, "/a/b.vtw", true, true), "* /a/b.vtw");
    // 42 characters: the first three, "...", the last 36.
    const std::string Lang = "/home/konstrukteur/projekte/getriebe/viergelenk_optimierung.vtw";
    // The path has 63 characters and is cut to 3 + 3 + 36 = 42.
    EXPECT_EQ(FileNamePanelText(true, Lang, false, true), "/ho..." + Lang.substr(Lang.size() - 36));
    // Counts are written as plain decimal numbers after the label.
    EXPECT_EQ(BestCountText(0), "F(X)-Bestwerte: 0");
    EXPECT_EQ(CallCountText(12345), "F(X)-Aufrufe: 12345");
}

// Widths measured in a font of 7 pixels per character with 4 pixels of frame: every panel fits
// its longest text, none is narrower than designed, panel 1 takes the rest of the window; a long
// project name does not take panel 1's room.
TEST(VortanBefehle, StatusPanelWidthsFitTheLongestTexts)
{
    // Seven models a font of 7 pixels per character; One models a very small font, where the
    // designed minimum widths win.
    const auto Seven = [](const std::string &T) { return 7 * int(T.size()); };
    const auto One = [](const std::string &T) { return int(T.size()); };
    struct TCase {
        std::function<int(const std::string &)> Width;
        std::string Name;
        int Window;
        std::array<int, 5> Expected;
    };
    // An empty name leaves panel 0 at its designed 50 pixels, so panel 1 gets 804 - 90 - (50 + 186
    // + 172 + 102) = 204.
    const TCase Cases[] = {
        // "Projekt 1" 9 characters: 63 + 4; "F(X)-Bestwerte: 2147483647" 26: 182 + 4;
        // "F(X)-Aufrufe: 2147483647" 24: 168 + 4; "Strategie: MCQ" 14: 98 + 4;
        // panel 1: 804 - 90 - (67 + 186 + 172 + 102).
        {Seven, "Projekt 1", 804, {67, 187, 186, 172, 102}},
        {Seven, "", 804, {50, 204, 186, 172, 102}},
        // A narrow window leaves panel 1 its 50 pixels.
        {Seven, "Projekt 1", 600, {67, 50, 186, 172, 102}},
        // A small font keeps the designed widths: window width - 450 for panel 1.
        {One, "rosen10.vtw", 804, {50, 354, 130, 130, 50}},
        // Panels 0 and 1 share 1280 - 90 - 460 = 730 pixels: a name of 26 characters (182 + 4)
        // fits into a third of them, one of 62 (438) is held to that third, 243.
        {Seven, "viergelenk_optimierung.vtw", 1280, {186, 544, 186, 172, 102}},
        {Seven, "ein Projekt mit einem sehr sehr langen Dateinamen Nummer 1.vtw", 1280, {243, 487, 186, 172, 102}},
        // 254 shared pixels: a third is 84.
        {Seven, "ein Projekt mit einem sehr sehr langen Dateinamen Nummer 1.vtw", 804, {84, 170, 186, 172, 102}},
        // A narrow window still shows a default name whole ("Projekt 999": 77 + 4).
        {Seven, "ein Projekt mit einem sehr sehr langen Dateinamen Nummer 1.vtw", 640, {81, 50, 186, 172, 102}},
    };
    // In the 640 case the shared room is 640 - 90 - 460 = 90, less than the 81 of the default name
    // plus panel 1's 50. Panel 1 keeps its 50, and the panels then add up to more than the window.
    for (const TCase &C : Cases)
        EXPECT_EQ(StatusPanelWidths(C.Width, 4, C.Name, C.Window), C.Expected) << C.Name << " " << C.Window;
}

TEST(VortanBefehle, StrategyPanelHitIsStrictlyInsideThePanel)
{
    const std::array<int, 5> W = {50, 150, 130, 130, 50};
    // 54 + 154 + 134 + 134 = 476.
    const std::pair<int, bool> Cases[] = {{0, false}, {476, false}, {477, true}, {500, true}, {525, true}, {526, false}};
    // Counting frames, the strategy panel spans 476 to 476 + 50 = 526, and both ends count as
    // outside: 477 and 525 hit, 476 and 526 miss.
    for (const auto &[X, Hit] : Cases)
        EXPECT_EQ(StrategyPanelHit(X, W), Hit) << X;
}

namespace {

TVortanData Projekt3()
{
    // H[1] is set, but F names only h10, so the first sheet test shows how auxiliary functions are
    // picked: h1 is listed through the substring match on "h10", and h2 is not.
    TVortanData D;
    D.N = 3;
    D.Formulas.F = "h10*x1+x2";
    for (auto &G : D.Formulas.G)
        G = "0";
    D.Formulas.H[0] = "x1^2";
    D.Formulas.H[9] = "x3-1";
    D.Formulas.H[1] = "unbenutzt";
    for (int i = 0; i < 3; ++i) {
        D.XMin[i] = -1 - i;
        D.XMax[i] = 2 + i;
        D.X0[i] = 0.5 * i;
        D.XStar[i] = 0.25 + i;
    }
    return D;
}

// "A1=text" or "C7=1.5" per cell, in writing order.
std::vector<std::string> Zellen(const TExcelBlatt &B)
{
    // Text cells appear as written; number cells go through std::to_string and so show six
    // decimals, with "#" marking integer cells, e.g. C4=#3.000000.
    std::vector<std::string> R;
    for (const TExcelZelle &Z : B.Zellen)
        R.push_back(ExcelZellName(Z.Zeile, Z.Spalte) + "=" +
                    (Z.Art == TZellArt::Text ? Z.Text : (Z.Art == TZellArt::Ganzzahl ? "#" : "") + std::to_string(Z.Wert)));
    return R;
}

} // namespace

TEST(VortanExcelLayout, SavedProjectWithoutRestrictions)
{
    const TVortanData D = Projekt3();
    // The two numbers reappear as F[X0] in C22 and F[X*] in C28.
    TVortanExportDaten E{&D, "/daten/opt/p.vtw", "p.vtw", 7.5, -2.0};
    const TExcelBlatt B = VortanBlattFuellen(E);
    EXPECT_EQ(B.Name, "Vortan");
    const std::vector<std::string> Erwartet = {
        "A1=Optimierungsprojekt", "B2=Dateiname", "C2=/daten/opt/p.vtw", "B3=Optimierungstyp", "C3=Minimierung",
        "B4=Dimensionen", "C4=#3.000000",
        "A6=Zielfunktion", "B7=F(X)", "C7=h10*x1+x2",
        // h10 alone also lists h1: a plain substring test.
        "A9=Hilfsfunktionen", "B10=h1", "C10=x1^2", "B11=h10", "C11=x3-1",
        // No restriction: the heading is followed directly by the empty row.
        "A13=Restriktionsfunktionen",
        "A15=Schranken", "B16=Variable", "C16=Untere", "D16=Obere",
        "B17=x1", "C17=-1.000000", "D17=2.000000", "B18=x2", "C18=-2.000000", "D18=3.000000",
        "B19=x3", "C19=-3.000000", "D19=4.000000",
        "A21=Startvektor", "B22=F[X0]", "C22=7.500000", "B23=x1", "C23=0.000000", "B24=x2", "C24=0.500000",
        "B25=x3", "C25=1.000000",
        "A27=Optimierter Vektor", "B28=F[X*]", "C28=-2.000000", "B29=x1", "C29=0.250000", "B30=x2",
        "C30=1.250000", "B31=x3", "C31=2.250000"};
    EXPECT_EQ(Zellen(B), Erwartet);
}

TEST(VortanExcelLayout, UnsavedMaximisedProjectWithRestrictions)
{
    TVortanData D = Projekt3();
    D.Minimize = false;
    D.Formulas.F = "h1+h2";
    D.Formulas.G[1] = "x1-1";
    D.Formulas.G[149] = "x2";
    // An empty path makes the sheet show "Projektname" with the given name instead of a file name.
    // Restrictions G[1] and G[149] are listed as r2 and r150, and their two rows push Schranken
    // from row 15 to row 17.
    TVortanExportDaten E{&D, "", "Projekt 4", 1.0, 2.0};
    const std::vector<std::string> C = Zellen(VortanBlattFuellen(E));
    // The first ten cells are A1 through C7, so the slice starting at index 10 begins with the
    // Hilfsfunktionen heading.
    const std::vector<std::string> Kopf(C.begin(), C.begin() + 5);
    EXPECT_EQ(Kopf, (std::vector<std::string>{"A1=Optimierungsprojekt", "B2=Projektname", "C2=Projekt 4",
                                              "B3=Optimierungstyp", "C3=Maximierung"}));
    const std::vector<std::string> Mitte(C.begin() + 10, C.begin() + 20);
    EXPECT_EQ(Mitte, (std::vector<std::string>{"A9=Hilfsfunktionen", "B10=h1", "C10=x1^2", "B11=h2", "C11=unbenutzt",
                                               "A13=Restriktionsfunktionen", "B14=r2", "C14=x1-1", "B15=r150",
                                               "C15=x2"}));
    EXPECT_EQ(C[20], "A17=Schranken");
}

TEST(VortanExcelLayout, WrittenWorkbookHoldsTheCells)
{
    const TVortanData D = Projekt3();
    // The name carries XML specials, so the shared strings below show that <, > and & are escaped
    // while the quotes stay as they are.
    TVortanExportDaten E{&D, "", "Projekt <1> & \"2\"", 7.5, -2.0};
    TExcelMappe M;
    M.Blaetter.push_back(VortanBlattFuellen(E));
    TTempDir Dir;
    const std::string Pfad = Dir.File("vortan.xlsx");
    std::string Fehler;
    ASSERT_TRUE(ExcelMappeSpeichern(M, Pfad, Fehler)) << Fehler;
    std::string Mappe, Blatt, Texte;
    ASSERT_TRUE(ZipLesen::Member(Pfad, "xl/workbook.xml", Mappe));
    EXPECT_NE(Mappe.find("name=\"Vortan\""), std::string::npos);
    // The workbook holds only the single sheet pushed above.
    EXPECT_EQ(Mappe.find("sheet2"), std::string::npos);
    ASSERT_TRUE(ZipLesen::Member(Pfad, "xl/worksheets/sheet1.xml", Blatt));
    ASSERT_TRUE(ZipLesen::Member(Pfad, "xl/sharedStrings.xml", Texte));
    // The dimension and the numbers are number cells, written with a point.
    EXPECT_NE(Blatt.find("<c r=\"C4\"><v>3</v></c>"), std::string::npos) << Blatt;
    EXPECT_NE(Blatt.find("<c r=\"D19\"><v>4</v></c>"), std::string::npos);
    EXPECT_NE(Blatt.find("<c r=\"C22\"><v>7.5</v></c>"), std::string::npos);
    EXPECT_NE(Blatt.find("<c r=\"C31\"><v>2.25</v></c>"), std::string::npos);
    EXPECT_NE(Blatt.find("<c r=\"A21\" t=\"s\">"), std::string::npos);
    EXPECT_NE(Texte.find("Projekt &lt;1&gt; &amp; \"2\""), std::string::npos);
    EXPECT_NE(Texte.find("Optimierter Vektor"), std::string::npos);
}
