/*
 * Checks the settings layer: TPrefVariant conversions, lookup and retyping in
 * TCustomXMLPreferences, and TSKNPreferences loading, saving and merging its XML file. The
 * SettingsFile fixture gives each test its own folder and a program folder path padded to a fixed
 * length. This lets the written file be compared with golden files in which @APP@ stands for that
 * path. Most tests register defaults with RegisterSknDefaults, load, change and save, then load
 * the file into a second object to see what survived.
 */
#include "shared/SknPreferences.h"

#include "shared/SafeFile.h"
#include "shared/TextCodec.h"
#include "shared/XMLHelpers.h"

#include <gtest/gtest.h>

#include <fstream>

#include <clocale>
#include <csignal>
#include <sys/resource.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reads a whole file with ReadFileBytes; a failed read is reported as a test failure that names
// the path.
std::string ReadAll(const std::string &path)
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

// Loads a golden file from BVK_TEST_DATA/settings and puts the program folder in place of @APP@,
// so one golden file fits every temporary location.
std::string Golden(const std::string &name, const std::string &app)
{
    return XmlReplaceText(ReadAll(std::string(BVK_TEST_DATA) + "/settings/" + name), "@APP@", app, false, true);
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the test, and whatever an earlier run left there is removed
        // first, so each test starts empty.
        base = fs::path(::testing::TempDir()) / (std::string("skn_") + info->name());
        fs::remove_all(base);
        // The program folder's path is always longer than an element's one-line limit, wherever
        // the temporary folder lies, so the golden files hold the elements with a path on three
        // lines.
        std::string folder = "app";
        // Worked example: if base/app is 40 characters, length is 41 with the trailing slash, and
        // 59 underscores bring app to 100 characters. A length of 100 or more leaves the folder
        // named plain app.
        const size_t length = (base / folder).string().size() + 1;
        if (length < kAppPathLength) folder += std::string(kAppPathLength - length, '_');
        fs::create_directories(base / folder);
        app = (base / folder).string() + "/";
    }
    static constexpr size_t kAppPathLength = 100;
    // The settings path under the program folder; SettingsFileName(app) gives the same path, as a
    // later test asserts.
    std::string File() const { return app + "config/settings.xml"; }

    fs::path base;
    std::string app;
};

} // namespace

TEST(PrefVariant, Conversions)
{
    using V = TPrefVariant;
    // Rules the table fixes. Text may carry blanks, a sign, or $ hex of up to eight digits that
    // wraps into int32, so $FFFFFFFF is -1. Fractions, words and values past int32 fail. Text that
    // parses as an integer is also a Boolean, nonzero meaning true, and True or False match in any
    // case. Doubles round half away from zero, so 2.5 gives 3 and -2.5 gives -3. 3e9 fails as an
    // integer but is still a true Boolean.
    struct Case {
        const char *name;
        V value;
        bool intOk;
        int32_t i;
        bool boolOk;
        bool b;
        const char *text;
    } cases[] = {
        {"decimal", V::Text("2"), true, 2, true, true, "2"},
        {"blanks and sign", V::Text(" -17 "), true, -17, true, true, " -17 "},
        {"hex", V::Text("$1F"), true, 31, true, true, "$1F"},
        {"hex 32 bits wrap", V::Text("$FFFFFFFF"), true, -1, true, true, "$FFFFFFFF"},
        {"hex too long", V::Text("$100000000"), false, 0, false, false, "$100000000"},
        {"decimal fraction refused", V::Text("2.5"), false, 0, false, false, "2.5"},
        {"beyond 32 bits", V::Text("2147483648"), false, 0, false, false, "2147483648"},
        {"int32 max", V::Text("2147483647"), true, 2147483647, true, true, "2147483647"},
        {"empty text", V::Text(""), false, 0, false, false, ""},
        {"word", V::Text("abc"), false, 0, false, false, "abc"},
        {"zero", V::Text("0"), true, 0, true, false, "0"},
        {"True any case", V::Text("tRuE"), false, 0, true, true, "tRuE"},
        {"False", V::Text("False"), false, 0, true, false, "False"},
        {"ja is no Boolean", V::Text("ja"), false, 0, false, false, "ja"},
        {"integer", V::Integer(-3), true, -3, true, true, "-3"},
        {"byte constant", V::Constant(17), true, 17, true, true, "17"},
        {"Boolean true", V::Boolean(true), true, 1, true, true, "True"},
        {"Boolean false", V::Boolean(false), true, 0, true, false, "False"},
        {"double rounds half away", V::Double(2.5), true, 3, true, true, "2.5"},
        {"double negative", V::Double(-2.5), true, -3, true, true, "-2.5"},
        {"double too big", V::Double(3e9), false, 0, true, true, "3e+09"},   // shortest round-trip form
        {"empty", V::Empty(), false, 0, false, false, ""},
    };
    for (const auto &c : cases) {
        // i starts at 12345, a value no case expects, so a success that leaves i unwritten shows.
        // Results are compared only when the conversion reports success.
        int32_t i = 12345;
        bool b = false;
        EXPECT_EQ(c.value.ToInteger(i), c.intOk) << c.name;
        if (c.intOk) {
            EXPECT_EQ(i, c.i) << c.name;
        }
        EXPECT_EQ(c.value.ToBoolean(b), c.boolOk) << c.name;
        if (c.boolOk) {
            EXPECT_EQ(b, c.b) << c.name;
        }
        EXPECT_EQ(c.value.ToText(), c.text) << c.name;
    }
    double d = 0;
    EXPECT_TRUE(V::Text("2,5").ToDouble(d));
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(V::Text("inf").ToDouble(d));
    // ToText of a double gives the shortest form that reads back, so 0.1 stays 0.1 rather than a
    // long expansion.
    EXPECT_EQ(V::Double(0.1).ToText(), "0.1");

    // Type codes of registered constants.
    EXPECT_EQ(V::Constant(0).VarType(), 17);
    // Constant picks its code from the value: 0 to 255 gives 17, 256 to 65535 gives 18, and larger
    // or negative values give 3.
    EXPECT_EQ(V::Constant(255).VarType(), 17);
    EXPECT_EQ(V::Constant(256).VarType(), 18);
    EXPECT_EQ(V::Constant(65535).VarType(), 18);
    EXPECT_EQ(V::Constant(65536).VarType(), 3);
    EXPECT_EQ(V::Constant(-1).VarType(), 3);
}

// GetValue converts the stored Value to the type of the Default. A successful integer parse
// returns code 3, even over a constant default of 17 or 18. A failed parse or an empty value
// returns the Default itself with its own code.
TEST(PrefVariant, GetValueAndRetyping)
{
    // Stored value text, type of the default -> what GetValue gives (as text and code).
    struct Case {
        const char *name;
        TPrefVariant def;
        TPrefVariant value;
        const char *got;
        int gotType;
    } cases[] = {
        {"integer from file text", TPrefVariant::Constant(3), TPrefVariant::Text("2"), "2", 3},
        {"bad integer gives default", TPrefVariant::Constant(3), TPrefVariant::Text("abc"), "3", 17},
        {"fraction gives default", TPrefVariant::Constant(500), TPrefVariant::Text("2.5"), "500", 18},
        {"Boolean from True", TPrefVariant::Boolean(false), TPrefVariant::Text("True"), "True", 11},
        {"Boolean from 1", TPrefVariant::Boolean(false), TPrefVariant::Text("1"), "True", 11},
        {"empty Boolean gives default", TPrefVariant::Boolean(true), TPrefVariant::Text(""), "True", 11},
        {"double with comma", TPrefVariant::Double(1), TPrefVariant::Text("0,25"), "0.25", 5},
        {"text from text", TPrefVariant::Text("Ja"), TPrefVariant::Text("Nein"), "Nein", 258},
        {"empty default gives itself", TPrefVariant::Empty(), TPrefVariant::Text("x"), "", 0},
    };
    // Each case uses a fresh TCustomXMLPreferences holding the single item C/N, so no case sees
    // another's item.
    for (const auto &c : cases) {
        TCustomXMLPreferences p;
        auto item = std::make_unique<TPreferenceItem>("C", "N", false);
        item->Default = c.def;
        item->Value = c.value;
        p.AddItem(std::move(item));
        const TPrefVariant got = p.GetValue("C", "N");
        EXPECT_EQ(got.ToText(), c.got) << c.name;
        EXPECT_EQ(got.VarType(), c.gotType) << c.name;
    }
    TCustomXMLPreferences p;
    // An unknown name yields a value of code 17.
    EXPECT_EQ(p.GetValue("C", "missing").VarType(), 17);
    EXPECT_EQ(p.GetInteger("C", "missing", 9), 0);
    EXPECT_EQ(p.GetValue("c", "N").VarType(), 17);   // lookup is case-sensitive

    // Retyping on write: a value of another type code replaces the default.
    p.RegisterDefault("IsoCalc", "Priority", TPrefVariant::Constant(3));
    // SetInteger brings code 3, which differs from the registered 17, so the new value replaces
    // the default itself, as both checks below show.
    p.SetInteger("IsoCalc", "Priority", 4);
    EXPECT_EQ(p.FindItem("IsoCalc", "Priority")->Default.VarType(), 3);
    EXPECT_EQ(p.FindItem("IsoCalc", "Priority")->Default.ToText(), "4");
    p.RegisterDefault("Global", "AskFileRegistration", TPrefVariant::Text("Ja"));
    // A Boolean written over a text default replaces that default, so GetText now gives False
    // instead of Ja.
    p.SetBoolean("Global", "AskFileRegistration", false);
    EXPECT_EQ(p.FindItem("Global", "AskFileRegistration")->Default.VarType(), 11);
    EXPECT_EQ(p.GetText("Global", "AskFileRegistration"), "False");
    // Same type code: the default stays.
    p.RegisterDefault("D", "T", TPrefVariant::Text("a"));
    // Both values have code 258, so only the value changes and the default a stays.
    p.SetText("D", "T", "b");
    EXPECT_EQ(p.FindItem("D", "T")->Default.ToText(), "a");
    // A new name creates a stored item.
    p.SetDouble("Neu", "Wert", 1.5);
    ASSERT_NE(p.FindItem("Neu", "Wert"), nullptr);
    EXPECT_FALSE(p.FindItem("Neu", "Wert")->NotStored);
    EXPECT_EQ(p.GetDouble("Neu", "Wert"), 1.5);
    const std::vector<std::string> cats = {"IsoCalc", "Global", "D", "Neu"};
    // Categories lists the names in the order they were first registered, not sorted.
    EXPECT_EQ(p.Categories(), cats);
}

// With no file on disk, LoadFromFile leaves every registered default in place. The user and data
// folders sit under app, and Temp ends in a slash.
TEST_F(SettingsFile, FreshStartDefaults)
{
    TSKNPreferences p;
    RegisterSknDefaults(p, app);
    p.LoadFromFile(File());   // no file yet
    EXPECT_EQ(p.GetText("Directories", "SknUserDirectory"), app + "DAT_SKN");
    EXPECT_EQ(p.GetText("Directories", "VtwUserDirectory"), app + "DAT_VTW");
    EXPECT_EQ(p.GetText("Directories", "TsuUserDirectory"), app + "DAT_TSU");
    EXPECT_EQ(p.GetText("Directories", "AppPath"), app);
    EXPECT_EQ(p.GetText("Directories", "SknDataDirectory"), app + "DAT_SKN");
    EXPECT_EQ(p.GetText("IniFiles", "SKNIniFile"), app + "config/skn.ini");
    const std::string temp = p.GetText("Directories", "Temp");
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
    EXPECT_EQ(p.GetInteger("IsoCalc", "RefreshTimer"), 500);
    // RefreshTimer's default has code 3.
    EXPECT_EQ(p.GetValue("IsoCalc", "RefreshTimer").VarType(), 3);
    EXPECT_EQ(p.GetInteger("IsoGraph3D", "MaxRotateSpeed"), 30);
    EXPECT_TRUE(p.GetBoolean("GraphicOptions", "ShowSollIstFehler"));
    EXPECT_FALSE(p.GetBoolean("GraphicOptions", "ShowPlaneNumbers"));
    EXPECT_EQ(p.GetInteger("GraphicOptions", "DefaultPlaneLength"), 20);
    // DefaultPlaneLength is registered with NotStored set, unlike items created by a Set call.
    EXPECT_TRUE(p.FindItem("GraphicOptions", "DefaultPlaneLength")->NotStored);
    EXPECT_EQ(p.GetText("Global", "AskFileRegistration"), "Ja");
    EXPECT_EQ(p.ReadSknSetting("Druck", "unten", "0"), "0");
    // 29 is the number of items RegisterSknDefaults creates; adding or removing a default changes
    // this count.
    EXPECT_EQ(p.ItemCount(), 29);
}

// The first save writes under the name remembered by LoadFromFile, creates the config folder, and
// must equal fresh.xml. Loading that file into a second object and saving again must give the same
// bytes.
TEST_F(SettingsFile, FreshSaveMatchesGoldenAndReadsBack)
{
    TSKNPreferences p;
    RegisterSknDefaults(p, app);
    p.LoadFromFile(SettingsFileName(app));
    ASSERT_EQ(SettingsFileName(app), File());
    ASSERT_TRUE(p.SaveToFile());   // the remembered name; creates the config folder
    EXPECT_EQ(ReadAll(File()), Golden("fresh.xml", app));

    TSKNPreferences q;
    RegisterSknDefaults(q, app);
    q.LoadFromFile(File());
    // Every item must compare equal after the reload, so the file loses no default and retypes
    // none.
    for (int i = 0; i < p.ItemCount(); ++i) {
        const TPreferenceItem *a = p.Item(i);
        EXPECT_EQ(q.GetValue(a->Category, a->Name), p.GetValue(a->Category, a->Name)) << a->Name;
    }
    EXPECT_EQ(q.ItemCount(), p.ItemCount());
    ASSERT_TRUE(q.SaveToFile());
    EXPECT_EQ(ReadAll(File()), Golden("fresh.xml", app));
}

// The input file holds an earlier session's values, including an AppPath of another installation,
// the word abc for an integer and an unknown category entry. After this run's edits, the saved
// file must equal edited.xml.
TEST_F(SettingsFile, EditedFileMatchesGolden)
{
    fs::create_directories(app + "config");
    ASSERT_TRUE(SaveFileAtomic(File(), Golden("edited-input.xml", app)));
    // LoadRecentSknFiles keeps only files that exist, so both must be on disk before the load.
    ASSERT_TRUE(SaveFileAtomic(app + "a.skn", "x"));
    ASSERT_TRUE(SaveFileAtomic(app + "b.skn", "x"));

    TSKNPreferences p;
    RegisterSknDefaults(p, app);
    p.LoadFromFile(File());
    // Read values; AppPath from another installation is ignored.
    EXPECT_EQ(p.GetText("Directories", "AppPath"), app);
    EXPECT_EQ(p.GetText("Directories", "SknUserDirectory"), app + "Eigene Getriebe");
    EXPECT_EQ(p.GetInteger("IsoCalc", "Priority"), 2);
    EXPECT_EQ(p.GetInteger("IsoCalc", "AutoResVTW"), 4);   // "abc" gives the default
    EXPECT_EQ(p.ReadSknSetting("Druck", "links", "0"), "10");
    // Section and key names of the skn settings match in any case.
    EXPECT_EQ(p.ReadSknSetting("druck", "OBEN", "0"), "15");
    EXPECT_EQ(p.ReadSknSetting("Druck", "unten", "0"), "0");
    EXPECT_EQ(p.ReadSknSetting("Fenster", "Begrüßung", "1"), "1");   // element without Value
    const std::vector<std::string> recent = {app + "b.skn", app + "a.skn"};
    EXPECT_EQ(p.LoadRecentSknFiles(), recent);

    // This run's changes.
    p.SetBoolean("Global", "AskFileRegistration", false);   // text default becomes Boolean
    p.SetInteger("IsoCalc", "AutoResSKN", 5);               // code 17 becomes 3
    p.SetDouble("Neu", "Faktor", 0.25);
    p.WriteSknSetting("Optionen", "PolAnalyse", "0");
    p.WriteSknSetting("Druck", "unten", "5");
    // The list is passed with c.skn first, ahead of the two names that were read.
    p.SaveRecentSknFiles({app + "c.skn", app + "b.skn", app + "a.skn"});
    ASSERT_TRUE(p.SaveToFile());
    EXPECT_EQ(ReadAll(File()), Golden("edited.xml", app));

    TSKNPreferences q;
    RegisterSknDefaults(q, app);
    q.LoadFromFile(File());
    EXPECT_FALSE(q.GetBoolean("Global", "AskFileRegistration", true));
    // The retyped AutoResSKN reads back as 5 after the round trip.
    EXPECT_EQ(q.GetInteger("IsoCalc", "AutoResSKN"), 5);
    EXPECT_EQ(q.GetInteger("IsoCalc", "Priority"), 2);
    EXPECT_EQ(q.ReadSknSetting("Druck", "unten", "0"), "5");
    // The unknown entry stays without its values.
    ASSERT_NE(q.FindItem("Alt", "Entfernt"), nullptr);
    EXPECT_EQ(q.FindItem("Alt", "Entfernt")->Value.ToText(), "");
}

// A file deleted after the save drops out of the list on the next load, and the remaining names
// keep their order.
TEST_F(SettingsFile, RecentFilesDropDeletedAndKeepOrder)
{
    TSKNPreferences p;
    const std::vector<std::string> names = {app + "eins.skn", app + "zwei <2>.skn", app + "drei.skn"};
    for (const auto &n : names) ASSERT_TRUE(SaveFileAtomic(n, "x"));
    p.SaveRecentSknFiles(names);
    // p.vtw is never created, so the vtw list must come back empty.
    p.SaveRecentVtwFiles({app + "p.vtw"});
    ASSERT_TRUE(p.SaveToFile(File()));
    fs::remove(names[1]);

    TSKNPreferences q;
    q.LoadFromFile(File());
    const std::vector<std::string> left = {names[0], names[2]};
    EXPECT_EQ(q.LoadRecentSknFiles(), left);
    EXPECT_TRUE(q.LoadRecentVtwFiles().empty());   // that file never existed
    // Saving the filtered list back removes the deleted name from the file as well.
    q.SaveRecentSknFiles(q.LoadRecentSknFiles());
    ASSERT_TRUE(q.SaveToFile());
    EXPECT_EQ(ReadAll(File()).find("zwei"), std::string::npos);
}

// Eight broken files must each leave the defaults in place and still allow a save. The first five
// give nothing usable and must be rewritten as one and the same text. The last three are not held
// to a whole rewrite.
TEST_F(SettingsFile, BadFilesKeepDefaultsAndAreRewritten)
{
    // A first save from defaults alone; its bytes give the length used to cut the truncated case.
    const std::string fresh = [&] {
        TSKNPreferences p;
        RegisterSknDefaults(p, app);
        p.SaveToFile(File());
        return ReadAll(File());
    }();
    // A file that gives nothing is replaced whole; all of them by the same text.
    std::string rewritten;
    const size_t half = fresh.size() / 2;
    struct Case {
        const char *name;
        std::string bytes;
        bool rewrittenWhole;   // the next save writes exactly a fresh file
    } cases[] = {
        {"empty", "", true},
        {"no declaration", "<data><categories /></data>", true},
        {"single line", "<?xml version=\"1.0\"?><data />", true},
        {"foreign root", "<?xml version=\"1.0\"?>\r\n<html><body>Hallo</body></html>\r\n", true},
        {"binary", std::string("\x00\xFF\xFE<<>>\x01</", 10) + std::string(3000, '\x80'), true},
        {"truncated", fresh.substr(0, half), false},
        {"lone bracket", "<?xml?>\r\n<data><categories><IsoCalc><Priority><Value>7</Value></Priority>"
                         "</IsoCalc></categories><settings_skn><a</data>", false},
        {"garbage values", "<?xml?>\r\n<data><categories><IsoCalc><RefreshTimer><Value>\xFF\xFE"
                           "</Value></RefreshTimer></IsoCalc></categories></data>", false},
    };
    for (const auto &c : cases) {
        // SaveFileAtomic puts each broken text in place; RefreshTimer and AskFileRegistration must
        // still give their defaults.
        ASSERT_TRUE(SaveFileAtomic(File(), c.bytes)) << c.name;
        TSKNPreferences p;
        RegisterSknDefaults(p, app);
        p.LoadFromFile(File());
        EXPECT_EQ(p.GetInteger("IsoCalc", "RefreshTimer"), 500) << c.name;
        EXPECT_EQ(p.GetText("Global", "AskFileRegistration"), "Ja") << c.name;
        ASSERT_TRUE(p.SaveToFile()) << c.name;
        if (c.rewrittenWhole) {
            // The first whole rewrite becomes the reference, and every later whole rewrite must
            // equal it byte for byte.
            if (rewritten.empty()) rewritten = ReadAll(File());
            EXPECT_EQ(ReadAll(File()), rewritten) << c.name;
        }
        // Whatever was read, the written file reads back with every setting in place.
        TSKNPreferences q;
        RegisterSknDefaults(q, app);
        q.LoadFromFile(File());
        EXPECT_EQ(q.GetInteger("IsoCalc", "RefreshTimer"), 500) << c.name;
        // The written file must hold the RefreshTimer element even when the file read held none.
        EXPECT_NE(ReadAll(File()).find("<RefreshTimer>"), std::string::npos) << c.name;
    }
    // The partially read file still gives what it holds.
    ASSERT_TRUE(SaveFileAtomic(File(), cases[6].bytes));
    // cases[6] is the lone-bracket file: the Priority of 7, which comes before the broken tag,
    // must survive the load.
    TSKNPreferences p;
    RegisterSknDefaults(p, app);
    p.LoadFromFile(File());
    EXPECT_EQ(p.GetInteger("IsoCalc", "Priority"), 7);
}

// Two objects load the same file, and the one that saves last must not wipe out the other's save.
// vortan's vtw settings, recent list and StartResVTW survive selkan's later save, and selkan's own
// changes are kept too.
TEST_F(SettingsFile, TwoProgramsKeepEachOthersSaves)
{
    {
        TSKNPreferences first;
        RegisterSknDefaults(first, app);
        first.WriteSknSetting("Optionen", "PolAnalyse", "1");
        first.WriteVtwSetting("Optionen", "Alt", "1");
        ASSERT_TRUE(first.SaveToFile(File()));
    }
    // Both start on the same file.
    TSKNPreferences selkan, vortan;
    RegisterSknDefaults(selkan, app);
    RegisterSknDefaults(vortan, app);
    selkan.LoadFromFile(File());
    vortan.LoadFromFile(File());

    // vortan changes only vtw settings, its recent list and StartResVTW, then saves first.
    vortan.WriteVtwSetting("Optionen", "Neu", "7");
    vortan.SaveRecentVtwFiles({"/x/p.vtw"});
    vortan.SetInteger("IsoCalc", "StartResVTW", 9);
    ASSERT_TRUE(vortan.SaveToFile());

    // The main program closes last.
    selkan.WriteSknSetting("Optionen", "PolAnalyse", "0");
    selkan.SetInteger("IsoCalc", "StartResSKN", 1);
    // selkan saves last; the checks below show that values it never changed come from vortan's
    // save, not from its own earlier load.
    ASSERT_TRUE(selkan.SaveToFile());

    TSKNPreferences after;
    RegisterSknDefaults(after, app);
    after.LoadFromFile(File());
    EXPECT_EQ(after.ReadVtwSetting("Optionen", "Neu", "?"), "7");
    EXPECT_EQ(after.ReadVtwSetting("Optionen", "Alt", "?"), "1");
    EXPECT_EQ(after.ReadSknSetting("Optionen", "PolAnalyse", "?"), "0");
    EXPECT_EQ(after.GetInteger("IsoCalc", "StartResVTW"), 9);
    EXPECT_EQ(after.GetInteger("IsoCalc", "StartResSKN"), 1);
    EXPECT_NE(ReadAll(File()).find("<file>/x/p.vtw</file>"), std::string::npos);

    // A value both changed: the later save wins.
    selkan.SetInteger("IsoCalc", "StartResVTW", 2);
    ASSERT_TRUE(selkan.SaveToFile());
    // A value changed by both objects takes the later save's value.
    after.LoadFromFile(File());
    EXPECT_EQ(after.GetInteger("IsoCalc", "StartResVTW"), 2);
}

// Under a German locale, numbers must still be written with a dot and read back exactly. The old
// locale is restored right after the load, before the checks.
TEST_F(SettingsFile, NumbersUseDotInGermanLocale)
{
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // Machines without this locale skip the test instead of failing.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    TSKNPreferences p;
    p.SetDouble("Zahlen", "Wert", 1234.5);
    p.SetInteger("Zahlen", "Ganz", -1234567);
    ASSERT_TRUE(p.SaveToFile(File()));
    TSKNPreferences q;
    // Registering Wert as a Double makes GetDouble read the stored text as a number.
    q.RegisterDefault("Zahlen", "Wert", TPrefVariant::Double(0));
    q.LoadFromFile(File());
    std::setlocale(LC_ALL, old.c_str());
    const std::string text = ReadAll(File());
    EXPECT_NE(text.find("<Value>1234.5</Value>"), std::string::npos);
    EXPECT_NE(text.find("<Value>-1234567</Value>"), std::string::npos);
    EXPECT_EQ(q.GetDouble("Zahlen", "Wert"), 1234.5);
}

// Three saves must fail: a file standing where the folder should be, a folder at the target name,
// and a write cut short by the file size limit. Each returns false and leaves what was there
// before.
TEST_F(SettingsFile, FailedSaveIsSilentAndKeepsTheOldFile)
{
    TSKNPreferences p;
    RegisterSknDefaults(p, app);
    // The folder cannot be made: a file stands where it should be.
    ASSERT_TRUE(SaveFileAtomic(app + "blocked", "x"));
    EXPECT_FALSE(p.SaveToFile(app + "blocked/config/settings.xml"));
    EXPECT_EQ(ReadAll(app + "blocked"), "x");
    // The target is a folder: the rename fails, the folder stays as it was.
    fs::create_directories(app + "dir/settings.xml/keep");
    EXPECT_FALSE(p.SaveToFile(app + "dir/settings.xml"));
    EXPECT_TRUE(fs::is_directory(app + "dir/settings.xml/keep"));
    // Only settings.xml remains in dir, so the failed save left no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(app + "dir"), fs::directory_iterator()), 1);
    // A write that fails half-way (file size limit) leaves the previous file as it was.
    ASSERT_TRUE(p.SaveToFile(File()));
    const std::string before = ReadAll(File());
    // A 5000-byte value makes the file pass the 1000-byte limit set below.
    p.SetText("Global", "AskFileRegistration", std::string(5000, 'x'));
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Exceeding RLIMIT_FSIZE sends SIGXFSZ, which would end the process; ignoring it turns the
    // limit into a failed write. Limit and handler are restored before any check.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = p.SaveToFile();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(File()), before);
    // Only settings.xml remains in config, so the failed save left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(app + "config"), fs::directory_iterator()), 1);
    // No remembered name: nothing happens.
    TSKNPreferences viewer;
    // A TSKNPreferences that never loaded or saved has no remembered name, so SaveToFile without a
    // name returns false.
    EXPECT_FALSE(viewer.SaveToFile());
}

TEST_F(SettingsFile, WhereTheFileLives)
{
    // ConfigDirectory gives app plus config/ whether or not the program folder ends in a slash.
    EXPECT_EQ(ConfigDirectory(app), app + "config/");
    EXPECT_EQ(ConfigDirectory(app.substr(0, app.size() - 1)), app + "config/");
    const char *old = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = old ? old : "";
    // XDG_CONFIG_HOME points at a folder inside base, so the test never touches the real config.
    // It is restored or unset afterward.
    setenv("XDG_CONFIG_HOME", (base / "xdg").c_str(), 1);
    const std::string missing = (base / "nicht-da").string() + "/";
    // The program folder does not exist, so the config folder moves under $XDG_CONFIG_HOME/bvk.
    // The user folders follow it, and SknDataDirectory stays under the program folder.
    EXPECT_EQ(ConfigDirectory(missing), (base / "xdg").string() + "/bvk/");
    EXPECT_EQ(SettingsFileName(missing), (base / "xdg").string() + "/bvk/settings.xml");
    TSKNPreferences p;
    RegisterSknDefaults(p, missing);
    EXPECT_EQ(p.GetText("Directories", "SknUserDirectory"), (base / "xdg").string() + "/bvk/DAT_SKN");
    EXPECT_EQ(p.GetText("Directories", "SknDataDirectory"), missing + "DAT_SKN");
    EXPECT_EQ(p.GetText("IniFiles", "SKNIniFile"), (base / "xdg").string() + "/bvk/skn.ini");
    // The save makes the missing folders.
    EXPECT_TRUE(p.SaveToFile(SettingsFileName(missing)));
    EXPECT_TRUE(fs::exists(SettingsFileName(missing)));
    if (old) setenv("XDG_CONFIG_HOME", keep.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    // ProgramFolder ends in a slash, like every path built from it.
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
}

// An unset skn key gives its fallback, lookup ignores case, and writing an empty string removes
// the key so that the fallback returns.
TEST_F(SettingsFile, SectionSettingRules)
{
    TSKNPreferences p;
    EXPECT_EQ(p.ReadSknSetting("Optionen", "AutoAnalyse", "1"), "1");
    p.WriteSknSetting("Optionen", "AutoAnalyse", "0");
    EXPECT_EQ(p.ReadSknSetting("OPTIONEN", "autoanalyse", "1"), "0");
    p.WriteSknSetting("Optionen", "AutoAnalyse", "");   // removes the attribute
    EXPECT_EQ(p.ReadSknSetting("Optionen", "AutoAnalyse", "1"), "1");
    p.WriteSknSetting("GrafikFarben", "index1", "$008000");
    // index1 and index10 share a prefix, and both must read back separately after the save.
    p.WriteSknSetting("GrafikFarben", "index10", "$808080");
    ASSERT_TRUE(p.SaveToFile(File()));
    TSKNPreferences q;
    q.LoadFromFile(File());
    EXPECT_EQ(q.ReadSknSetting("GrafikFarben", "index1", "?"), "$008000");
    EXPECT_EQ(q.ReadSknSetting("GrafikFarben", "index10", "?"), "$808080");
    // A null section gives the fallback.
    EXPECT_EQ(q.ReadSectionSetting(nullptr, "a", "b", "d"), "d");
    // The element order of a file from scratch.
    const std::string text = ReadAll(File());
    const char *order[] = {"<recent_skn_files", "<recent_vtw_files", "<settings_skn>", "<settings_vtw",
                           "<settings_multiopt", "<categories"};
    // Each element must start after the previous one, so the list fixes the element order of a
    // file written from scratch.
    size_t at = 0;
    for (const char *o : order) {
        const size_t f = text.find(o);
        ASSERT_NE(f, std::string::npos) << o;
        EXPECT_GT(f, at) << o;
        at = f;
    }
}

// Elements are found without case: a second category spelt in another case is the same element
// in the file and must not become an item of its own whose empty values a save writes over the
// value that was read.
TEST_F(SettingsFile, CategorySpeltTwiceKeepsItsValue)
{
    fs::create_directories(app + "config");
    {
        std::ofstream f(File(), std::ios::binary);
        // IsoCalc and Isocalc both hold Priority with the value 2, but only the first has Default
        // and VarType.
        f << "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<data>\r\n  <categories>\r\n"
             "    <IsoCalc>\r\n      <Priority>\r\n        <Default>3</Default>\r\n"
             "        <Value>2</Value>\r\n        <VarType>17</VarType>\r\n      </Priority>\r\n"
             "    </IsoCalc>\r\n    <Isocalc>\r\n      <Priority>\r\n        <Value>2</Value>\r\n"
             "      </Priority>\r\n    </Isocalc>\r\n  </categories>\r\n</data>\r\n";
    }
    TSKNPreferences p;
    RegisterSknDefaults(p, app);
    p.LoadFromFile(File());
    ASSERT_EQ(p.GetInteger("IsoCalc", "Priority"), 2);
    ASSERT_TRUE(p.SaveToFile(File()));

    TSKNPreferences q;
    RegisterSknDefaults(q, app);
    q.LoadFromFile(File());
    // Reading the saved file back shows that the value survived the save, not just the load.
    EXPECT_EQ(q.GetInteger("IsoCalc", "Priority"), 2);
}
