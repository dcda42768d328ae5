/*
 * Tests how the ten Vortan settings are read from and written to a TSKNPreferences store, and how
 * command-line items are classified. Each field has a default and an accepted range, and
 * out-of-range values fall back to that field's default. Text that is not a plain integer resets
 * every field, including those read before it. Settings written, saved to a file and loaded into a
 * second store read back unchanged. ClassifyCommandItem and CommandActions decide from the item
 * text, the file system and whether this is a second start whether a file is opened, an external
 * load is requested or the item is ignored.
 */
#include "vortan/engine/VortanSettings.h"

#include "shared/SknPreferences.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {


// The store holds only this one key, so every other field keeps its default.
TVortanSettings ReadWith(const char *Category, const char *Key, const char *Text)
{
    TSKNPreferences P;
    P.WriteVtwSetting(Category, Key, Text);
    return ReadVortanSettings(P);
}

} // namespace

TEST(VortanSettings, EmptyStoreGivesDefaults)
{
    TSKNPreferences P;
    const TVortanSettings S = ReadVortanSettings(P);
    EXPECT_EQ(S, TVortanSettings());
    EXPECT_EQ(S.Strategie, 1);
    EXPECT_EQ(S.Basis, 5);
    EXPECT_EQ(S.M0Zahl, 1000);
    EXPECT_FALSE(S.M0Modus);
    EXPECT_TRUE(S.Begruessung && S.Animation && S.Korrektur && S.JumboQuader);
    EXPECT_EQ(S.RunFormTop, -1);
    EXPECT_EQ(S.RunFormLeft, -1);
}

// From the cases: Strategie accepts 1 to 5 and surrounding blanks, Basis accepts 2 to 100 and
// M0-Zahl accepts 5 to 1000000. For example, "101" for Basis leaves the default 5.
TEST(VortanSettings, RangeRules)
{
    struct C {
        const char *Key, *Text;
        int Strategie, Basis, M0;
    } Cases[] = {
        {"Strategie", "9", 1, 5, 1000},       {"Strategie", "0", 1, 5, 1000},
        {"Strategie", "5", 5, 5, 1000},       {"Strategie", " 3 ", 3, 5, 1000},
        {"Basis", "1", 1, 5, 1000},           {"Basis", "101", 1, 5, 1000},
        {"Basis", "2", 1, 2, 1000},           {"Basis", "100", 1, 100, 1000},
        {"M0-Zahl", "4", 1, 5, 1000},         {"M0-Zahl", "5", 1, 5, 5},
        {"M0-Zahl", "1000000", 1, 5, 1000000}, {"M0-Zahl", "1000001", 1, 5, 1000},
        {"M0-Zahl", "-7", 1, 5, 1000},
    };
    for (const C &c : Cases) {
        SCOPED_TRACE(std::string(c.Key) + "=" + c.Text);
        const TVortanSettings S = ReadWith("Einstellungen", c.Key, c.Text);
        EXPECT_EQ(S.Strategie, c.Strategie);
        EXPECT_EQ(S.Basis, c.Basis);
        EXPECT_EQ(S.M0Zahl, c.M0);
    }
}

TEST(VortanSettings, SwitchesAreNonZero)
{
    // Switches are false only for "0"; any other integer, even −3, turns them on. The window
    // position accepts negative values.
    EXPECT_FALSE(ReadWith("Einstellungen", "Begrüßung", "0").Begruessung);
    EXPECT_TRUE(ReadWith("Einstellungen", "M0-Modus", "-3").M0Modus);
    EXPECT_FALSE(ReadWith("Einstellungen", "Korrektur", "0").Korrektur);
    EXPECT_EQ(ReadWith("TOptiRunForm", "Top", "-250").RunFormTop, -250);
    EXPECT_EQ(ReadWith("TOptiRunForm", "Left", "1234").RunFormLeft, 1234);
}

// One value that is no number at all resets every value, also the ones read before it.
TEST(VortanSettings, ForeignTextResetsAllTen)
{
    // The bad texts are a word, a decimal, an empty text, a hexadecimal form, too large a number
    // and "inf". Left is set last, yet the earlier Strategie, Basis, M0-Modus and Top values are
    // reset too.
    for (const char *Bad : {"drei", "1.5", "", "0x10", "99999999999", "inf"}) {
        SCOPED_TRACE(Bad);
        TSKNPreferences P;
        P.WriteVtwSetting("Einstellungen", "Strategie", "4");
        P.WriteVtwSetting("Einstellungen", "Basis", "7");
        P.WriteVtwSetting("Einstellungen", "M0-Modus", "1");
        P.WriteVtwSetting("TOptiRunForm", "Top", "33");
        P.WriteVtwSetting("TOptiRunForm", "Left", Bad);
        EXPECT_EQ(ReadVortanSettings(P), TVortanSettings());
    }
}

// What the program writes at close it reads at the next start, through the settings file.
TEST(VortanSettings, WrittenSettingsSurviveTheFile)
{
    // Every field is set away from its default, so a field that is not stored would show up as a
    // mismatch.
    TTempDir Dir;
    TVortanSettings S;
    S.Strategie = 4;
    S.Animation = false;
    S.Begruessung = false;
    S.Korrektur = false;
    S.Basis = 17;
    S.M0Zahl = 123456;
    S.M0Modus = true;
    S.JumboQuader = false;
    S.RunFormTop = 12;
    S.RunFormLeft = -40;
    {
        // The writing store lives only in this block, so Q sees nothing but what reached the file.
        TSKNPreferences P;
        WriteVortanSettings(P, S);
        ASSERT_TRUE(P.SaveToFile(Dir / "settings.xml"));
    }
    TSKNPreferences Q;
    Q.LoadFromFile(Dir / "settings.xml");
    EXPECT_EQ(ReadVortanSettings(Q), S);
    // The "?" fallback shows the key exists. Switches are stored as "0", numbers as decimal text.
    EXPECT_EQ(Q.ReadVtwSetting("Einstellungen", "Korrektur", "?"), "0");
    EXPECT_EQ(Q.ReadVtwSetting("Einstellungen", "Basis", "?"), "17");
}

TEST(VortanCommandLine, ItemsClassified)
{
    TTempDir Dir;
    const std::string Blank = Dir / "mit blank \"und\" quote.vtw";
    const std::string Dash = Dir / "-minus.vtw";
    for (const std::string &F : {Blank, Dash})
        std::ofstream(F) << "x";
    // What stands in place of a project file is handed to the reader, which reports it; a
    // folder (also through a link) is passed over without a word.
    const std::string Pipe = Dir / "pipe.vtw", Device = Dir / "null.vtw", Dangling = Dir / "weg.vtw",
                      FolderLink = Dir / "ordner.vtw";
    // A link to a folder must be ignored like the folder itself.
    std::filesystem::create_directory_symlink(Dir.Path, FolderLink);
    // mkfifo returns 0 on success. A pipe under a project name is still handed on to be opened.
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Device);
    // A link whose target is missing counts as a missing file and is ignored.
    std::filesystem::create_symlink(Dir / "nirgends.vtw", Dangling);
    struct C {
        std::string Item;
        bool Second;
        TCommandItemKind Kind;
    } Cases[] = {
        {Blank, false, TCommandItemKind::OpenFile},
        {Dash, true, TCommandItemKind::OpenFile},
        {"/loadextern", true, TCommandItemKind::LoadExtern},
        {"/loadextern", false, TCommandItemKind::Ignored},
        {"/LOADEXTERN", true, TCommandItemKind::Ignored},
        {"/loadExtern", true, TCommandItemKind::Ignored},
        {"--automation", false, TCommandItemKind::Ignored},
        {Dir / "fehlt.vtw", true, TCommandItemKind::Ignored},
        {Dir.Path.string(), false, TCommandItemKind::Ignored}, // a folder is passed over
        {Dir.Path.string(), true, TCommandItemKind::Ignored},
        {FolderLink, true, TCommandItemKind::Ignored},
        {Pipe, true, TCommandItemKind::OpenFile},
        {Device, false, TCommandItemKind::OpenFile},
        {Dangling, true, TCommandItemKind::Ignored},
        {"", true, TCommandItemKind::Ignored},
    };
    // "/loadextern" is recognised only in exact lowercase and only on a second start. File names
    // with blanks, quotes or a leading dash are opened.
    for (const C &c : Cases) {
        SCOPED_TRACE(c.Item);
        EXPECT_EQ(ClassifyCommandItem(c.Item, c.Second), c.Kind);
    }
}

TEST(VortanCommandLine, FirstStartOpensBothFilesAroundTheItem)
{
    TTempDir Dir;
    const std::string A = Dir / "a.vtw", B = Dir / "b.vtw";
    std::ofstream(A) << "x";
    std::ofstream(B) << "x";
    // On the first start the "/loadextern" item is dropped and both surrounding files are opened
    // in order. On a second start it stays as the middle action of three.
    const auto First = CommandActions({A, "/loadextern", B}, false);
    ASSERT_EQ(First.size(), 2u);
    EXPECT_EQ(First[0].Item, A);
    EXPECT_EQ(First[1].Item, B);
    const auto Second = CommandActions({A, "/loadextern", B}, true);
    ASSERT_EQ(Second.size(), 3u);
    EXPECT_EQ(Second[1].Kind, TCommandItemKind::LoadExtern);
}
