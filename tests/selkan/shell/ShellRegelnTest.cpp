/*
 * Tests the shell's rules that do not need windows. GetActionFlags turns document state into
 * enabling flags. The action table maps each action name to a flag index, a hint and a shortcut.
 * Program options are written to and read from TSKNPreferences, and unreadable values fall back to
 * defaults. The status bar swaps panel 1 for hints and restores it. The outline gets its roots
 * from a loaded document or from a null one.
 */
#include "selkan/shell/ShellRegeln.h"

#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Each case gets a cleared record and sets only the state fields it tests.
std::unique_ptr<TGetriebeDaten> Leer()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    return D;
}

// Enabling per document state: which of the seven flags a state sets.
struct FlagFall {
    const char *Name;
    bool Daten, Analysiert, Pole, ZweiAntriebe, Kraefte, Aufgabe;
    // TActionFlags is filled positionally, so a case lists flags from the first and leaves the
    // rest false.
    TActionFlags Erwartet;
};

class Aktionsflags : public ::testing::TestWithParam<FlagFall> {};

TEST_P(Aktionsflags, Table)
{
    const FlagFall &f = GetParam();
    auto D = Leer();
    D->DatenGueltig = f.Daten;
    D->AnalyseGueltig = f.Analysiert;
    D->PoleVollstaendig = f.Pole;
    // ZweiAntriebe chooses Antrieb 6, otherwise 1; in the TwoDrives case this alone sets the
    // fourth flag.
    D->Struktur.Antrieb = f.ZweiAntriebe ? 6 : 1;
    D->Kraefte.Definiert = f.Kraefte;
    D->Aufgabe.Definiert = f.Aufgabe;
    EXPECT_EQ(GetActionFlags(D.get()), f.Erwartet);
}

using F = TActionFlags;
// The cases show that without valid data no flag is set, whatever else is true. Poles alone give
// no third flag: PolesNeedAnalysis has PoleVollstaendig true but no analysis and gets only the
// first flag. Each case name becomes the test name through the lambda.
INSTANTIATE_TEST_SUITE_P(
    Zustaende, Aktionsflags,
    ::testing::Values(
        FlagFall{"NoData", false, true, true, true, true, true, F{}},
        FlagFall{"DataOnly", true, false, false, false, false, false, F{true}},
        FlagFall{"PolesNeedAnalysis", true, false, true, false, true, false, F{true}},
        FlagFall{"Analysed", true, true, false, false, false, false, F{true, true}},
        FlagFall{"AnalysedWithPoles", true, true, true, false, false, false, F{true, true, true}},
        FlagFall{"TwoDrives", true, false, false, true, false, false, F{true, false, false, true}},
        FlagFall{"Forces", true, true, false, false, true, false, F{true, true, false, false, true}},
        FlagFall{"Task", true, false, false, false, false, true, F{true, false, false, false, false, true}}),
    [](const auto &i) { return std::string(i.param.Name); });

// A null record turns every flag off.
TEST(Aktionsflags, NoRecordAllOff) { EXPECT_EQ(GetActionFlags(nullptr), TActionFlags{}); }

TEST(Aktionen, EnablingFlagsCaptionsAndKeys)
{
    // Value is the index of the flag that enables the action; -1 is expected for the actions
    // listed that are tied to none.
    const std::map<std::string, int> flag = {
        {"aFileSave", 0},          {"aPrint", 0},          {"aShowShema", 0},         {"aOptiNew", 0},
        {"aInputKinetostatic", 1}, {"aShowFGroessen", 1},  {"aShowFueGroessenDiagram", 1},
        {"aShowMPolFolge", 2},     {"aShowDriveData2", 3}, {"aShowDriveForceDiagram", 4},
        {"aOptiStart", 5},         {"aOptiEditUeWinkel", 5}, {"aOptiShowIst", 6},
        {"aFileNew", -1},          {"aPrintOptions", -1},  {"aAnalyseOptions", -1},  {"aOptiGauss", -1},
        {"aExportPole", 2},        {"aImportPole", 1}};
    for (const auto &[name, f] : flag) {
        const TSknActionInfo *a = FindSknAction(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->Flag, f) << name;
    }
    EXPECT_STREQ(FindSknAction("aPrintOptions")->Hint, "Druckereingenschaften");
    EXPECT_STREQ(FindSknAction("aShowShema")->Hint, "Getriebschema anzeigen");
    EXPECT_STREQ(FindSknAction("aShowMPolFolge")->Hint, "Momentalpolfolge anzeigen");
    EXPECT_STREQ(FindSknAction("aFileOpen")->Shortcut, "F3");
    EXPECT_STREQ(FindSknAction("aOptiEditFoKat")->Shortcut, "Ctrl+K");
    // The table holds exactly 54 actions; adding or removing one changes this count.
    EXPECT_EQ(SknActions().size(), 54u);
    // aOptiShowIst uses flag index 6, the seventh flag; six true values leave it false, so the
    // action stays disabled.
    EXPECT_FALSE(SknActionEnabled(*FindSknAction("aOptiShowIst"), TActionFlags{true, true, true, true, true, true}));
    // aAbout is enabled even with every flag off.
    EXPECT_TRUE(SknActionEnabled(*FindSknAction("aAbout"), TActionFlags{}));
}

struct OptionFall {
    const char *Name;
    // Werte are settings written as ((section, key), value) before OptionenLesen runs.
    std::vector<std::pair<std::pair<const char *, const char *>, const char *>> Werte;
    bool Begruessung;
    TFehlerkrit Krit;
    int Links, Oben;
    bool Pol, Auto;
};

class Optionen : public ::testing::TestWithParam<OptionFall> {};

TEST_P(Optionen, Reading)
{
    const OptionFall &f = GetParam();
    TSKNPreferences P;
    for (const auto &[k, v] : f.Werte) P.WriteSknSetting(k.first, k.second, v);
    const TSelkanOptionen o = OptionenLesen(P);
    EXPECT_EQ(o.Begruessung, f.Begruessung);
    EXPECT_EQ(o.Fehlerkrit, f.Krit);
    EXPECT_EQ(o.Margins.Links, f.Links);
    EXPECT_EQ(o.Margins.Oben, f.Oben);
    EXPECT_EQ(o.PolAnalyse, f.Pol);
    EXPECT_EQ(o.AutoAnalyse, f.Auto);
}

// With no settings the greeting is on, the error criterion is Gauss, margins are 0 and both
// analysis options are on. Unreadable text, a negative margin and "12mm" give the same defaults.
// "0", also with spaces around it as " 0 ", switches options off and selects Tschebyschev. Margins
// 25 and 32767 are kept.
INSTANTIATE_TEST_SUITE_P(
    Werte, Optionen,
    ::testing::Values(
        OptionFall{"Defaults", {}, true, FKR_Gauss, 0, 0, true, true},
        OptionFall{"Nonsense", {{{"Fenster", "Begrüßung"}, "abc"}, {{"Optimierung", "Fehler"}, "x"},
                               {{"Druck", "links"}, "-5"}, {{"Druck", "oben"}, "12mm"},
                               {{"Optionen", "PolAnalyse"}, ""}, {{"Optionen", "AutoAnalyse"}, "ja"}},
                   true, FKR_Gauss, 0, 0, true, true},
        OptionFall{"Zeros", {{{"Fenster", "Begrüßung"}, "0"}, {{"Optimierung", "Fehler"}, "0"},
                            {{"Optionen", "PolAnalyse"}, "0"}, {{"Optionen", "AutoAnalyse"}, " 0 "}},
                   false, FKR_Tschebyschev, 0, 0, false, false},
        OptionFall{"Margins", {{{"Druck", "links"}, "25"}, {{"Druck", "oben"}, "32767"}}, true, FKR_Gauss, 25, 32767,
                   true, true},
        // Beyond 16 bits a margin is refused like a negative one.
        OptionFall{"MarginTooLarge", {{{"Druck", "links"}, "65536"}, {{"Druck", "oben"}, "40000"}}, true, FKR_Gauss, 0, 0,
                   true, true}),
    [](const auto &i) { return std::string(i.param.Name); });

TEST(Optionen, WrittenAndReadBack)
{
    TSKNPreferences P;
    TSelkanOptionen o;
    o.Begruessung = false;
    o.Fehlerkrit = FKR_Tschebyschev;
    // The four margins are given in an order where the second is Rechts and the fourth is unten,
    // as the reads below show.
    o.Margins = {10, 11, 12, 13};
    o.AutoAnalyse = false;
    OptionenSchreiben(P, o);
    EXPECT_EQ(P.ReadSknSetting("Druck", "unten", ""), "13");
    // Tschebyschev is stored as "0", the same value the Zeros case reads back as Tschebyschev.
    EXPECT_EQ(P.ReadSknSetting("Optimierung", "Fehler", ""), "0");
    const TSelkanOptionen r = OptionenLesen(P);
    EXPECT_FALSE(r.Begruessung);
    EXPECT_EQ(r.Fehlerkrit, FKR_Tschebyschev);
    EXPECT_EQ(r.Margins.Rechts, 11);
    // PolAnalyse was left at its default, so it reads back true.
    EXPECT_TRUE(r.PolAnalyse);
    EXPECT_FALSE(r.AutoAnalyse);
}

TEST(Statuszeile, HintSwapsPanelOneAndPutsTheTextBack)
{
    TStatusTexte s;
    s.Panel[1] = "a.skn";
    s.Hint("Datei öffnen");
    EXPECT_EQ(s.Panel[1], "Datei öffnen");
    // The saved text is taken only from the first hint; later hints replace what panel 1 shows.
    s.Hint("Datei speichern");  // the first saved text stays
    s.SetFileNameText("");      // a change while the hint shows goes into the saved text
    EXPECT_EQ(s.Panel[1], "Datei speichern");
    s.Hint("");
    // An empty hint puts the saved text back; that text had become empty, and an empty panel shows
    // as a single space.
    EXPECT_EQ(s.Panel[1], " ");
    EXPECT_TRUE(s.Gesichert.empty());
    // With no hint showing, the file name text goes straight to panel 1.
    s.SetFileNameText("b.skn");
    EXPECT_EQ(s.Panel[1], "b.skn");
}

TEST(Statuszeile, FileNameText)
{
    EXPECT_EQ(FileNameText(false, "", false, 800, 0), "Willkommen zu SELKAN.");
    EXPECT_EQ(FileNameText(false, "", false, 800, 2), " ");
    EXPECT_EQ(FileNameText(true, "", true, 800, 1), "* Noch ohne Dateinamen.");
    const std::string lang(120, 'x');
    // A name of 123 characters with these arguments is cut to exactly 100 characters, keeping its
    // first three characters followed by "...".
    const std::string t = FileNameText(true, "abc" + lang, false, 807, 1);
    EXPECT_EQ(t.size(), 100u);
    EXPECT_EQ(t.substr(0, 6), "abc...");
}

TEST(Gliederung, RootsAndNodeKindsOfALoadedDocument)
{
    auto D = Leer();
    ASSERT_TRUE(GetriebeDatenLaden(*D, std::string(BVK_TEST_DATA) + "/skn/kurbel_tabellen.skn", true));
    // Root 0 lists the structure: the first node has kind 0 and is marked as drive, the next has
    // kind 1, and the node at AktDGB is marked as output. Root 1 starts with the drive control and
    // its position count. Root 2 has only the placeholder of kind 200, because the file has no
    // task.
    const auto o = OutlineAufbauen(D.get());
    EXPECT_EQ(o[0].Text, "Getriebestruktur");
    ASSERT_GE(o[0].Nodes.size(), 2u);
    EXPECT_EQ(int(o[0].Nodes[0].Kind), 0);
    EXPECT_NE(o[0].Nodes[0].Text.find(" (Antrieb)"), std::string::npos);
    EXPECT_EQ(int(o[0].Nodes[1].Kind), 1);
    EXPECT_NE(o[0].Nodes[D->Struktur.AktDGB].Text.find(" (Abtrieb)"), std::string::npos);
    EXPECT_EQ(o[1].Nodes[0].Text, "Antriebssteuerung (GST=" + std::to_string(D->Steuerung.Stellungen) + ")");
    EXPECT_EQ(int(o[1].Nodes[1].Kind), 199);
    EXPECT_EQ(o[2].Nodes.size(), 1u);
    EXPECT_EQ(o[2].Nodes[0].Text, "(Aufgabe erstellen)");
    EXPECT_EQ(int(o[2].Nodes[0].Kind), 200);

    // Without a record every root holds one node "(ungültig)" of kind -1.
    const auto leer = OutlineAufbauen(nullptr);
    for (const auto &r : leer) {
        ASSERT_EQ(r.Nodes.size(), 1u);
        EXPECT_EQ(r.Nodes[0].Text, "(ungültig)");
        EXPECT_EQ(int(r.Nodes[0].Kind), -1);
    }
}

} // namespace
