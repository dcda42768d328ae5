/*
 * Tests the graphics colours (indexes 1..18) and graphics options (indexes 1..10): their defaults
 * and display names, setting them from 0-based arrays with a change flag, copying, loading from
 * and saving to the preferences store, and formatting a colour as hex text. Default, Laden and
 * Speichern work on the sections "GrafikFarben" and "GrafikOptions", with keys "index1" onwards.
 * Default and Laden clear Geaendert, while Setzen sets it only when some value differs.
 */
#include "selkan/engine/GrafikFarben.h"

#include "shared/SafeFile.h"
#include "shared/SknPreferences.h"

#include <gtest/gtest.h>

#include <string>

TEST(GrafikFarben, DefaultsAndNames)
{
    TGrafikFarben F;
    F.Geaendert = true;
    GrafikFarbenDefault(F);
    EXPECT_FALSE(F.Geaendert);
    const struct {
        int i;
        const char *name;
        int32_t farbe;
    } cases[] = {
        {1, "Antriebsglied", 0x008000},  {3, "Koppel", 0xFF0000},          {4, "Schwinge", 0x0000FF},
        {8, "Abtriebskraft", 0xFF00FF},  {9, "Bahnkurven", 0x800000},      {16, "Sollkurve Führungsgetr.", 0x008000},
        {18, "Ist/ Soll - Fehler", 0x808080},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(GrafikFarbeName(c.i), c.name);
        EXPECT_EQ(F.Farbe[c.i], c.farbe) << c.i;
    }
    // Index 19 is past the last colour, and its name is an empty string.
    EXPECT_STREQ(GrafikFarbeName(19), "");
    // $00BBGGRR: the coupler is blue, the rocker red.
    EXPECT_EQ((F.Farbe[3] >> 16) & 0xFF, 0xFF);
    EXPECT_EQ(F.Farbe[3] & 0xFFFF, 0);
    EXPECT_EQ(F.Farbe[4] & 0xFF, 0xFF);

    TGrafikOptionen O;
    GrafikOptionenDefault(O);
    // The array is 0-based, so vorgabe[i - 1] holds the default of option i.
    const bool vorgabe[10] = {true, true, true, false, false, true, false, true, true, true};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(O.Option[i], vorgabe[i - 1]) << i;
    EXPECT_STREQ(GrafikOptionName(5), "Ebenenlagen nur für aktuelle Getriebestellung");
    EXPECT_STREQ(GrafikOptionName(10), "Gelenkbezeichnungen");
}

TEST(GrafikFarben, SetzenReportsChanges)
{
    TGrafikFarben F;
    GrafikFarbenDefault(F);
    // neu[i] holds colour i + 1, so neu[17] below changes colour 18.
    int32_t neu[18];
    for (int i = 0; i < 18; ++i) neu[i] = F.Farbe[i + 1];
    GrafikFarbenSetzen(F, neu);
    // Passing the same values leaves Geaendert false, because no entry differed.
    EXPECT_FALSE(F.Geaendert);
    neu[17] = 0x123456;
    GrafikFarbenSetzen(F, neu);
    EXPECT_TRUE(F.Geaendert);
    EXPECT_EQ(F.Farbe[18], 0x123456);
    TGrafikFarben G;
    GrafikFarbenCopy(F, G);
    EXPECT_EQ(G.Farbe[18], 0x123456);
    // Copy carries the change flag along with the colours.
    EXPECT_TRUE(G.Geaendert);

    TGrafikOptionen O;
    GrafikOptionenDefault(O);
    bool opt[10];
    for (int i = 0; i < 10; ++i) opt[i] = O.Option[i + 1];
    GrafikOptionenSetzen(O, opt);
    EXPECT_FALSE(O.Geaendert);
    opt[0] = false;
    GrafikOptionenSetzen(O, opt);
    EXPECT_TRUE(O.Geaendert);
    EXPECT_FALSE(O.Option[1]);
}

TEST(GrafikFarben, LoadingRules)
{
    TSKNPreferences P;
    // Colour 3 keeps its default because its value lacks the leading "$". "$xyz" starts with "$"
    // but has no hex digits, and it yields 0.
    P.WriteSknSetting("GrafikFarben", "index3", "FF0000");    // no "$": default stays
    P.WriteSknSetting("GrafikFarben", "index4", "$00FF00");   // green
    P.WriteSknSetting("GrafikFarben", "index5", "?");
    P.WriteSknSetting("GrafikFarben", "index6", "$xyz");
    P.WriteSknSetting("GrafikFarben", "index7", " $ff ");     // blanks are not allowed before "$"
    P.WriteSknSetting("GrafikFarben", "index8", "$ff");
    P.WriteSknSetting("GrafikOptions", "index1", "2");
    P.WriteSknSetting("GrafikOptions", "index2", "ja");
    P.WriteSknSetting("GrafikOptions", "index3", "0");
    P.WriteSknSetting("GrafikOptions", "index4", "1");
    P.WriteSknSetting("GrafikOptions", "index5", "1.0");
    TGrafikFarben F;
    F.Geaendert = true;
    GrafikFarbenLaden(F, P);
    // Loading clears Geaendert even though some values below failed to parse.
    EXPECT_FALSE(F.Geaendert);
    EXPECT_EQ(F.Farbe[3], 0xFF0000);
    EXPECT_EQ(F.Farbe[4], 0x00FF00);
    EXPECT_EQ(F.Farbe[5], 0x808080);
    EXPECT_EQ(F.Farbe[6], 0x000000);
    EXPECT_EQ(F.Farbe[7], 0x808080);
    EXPECT_EQ(F.Farbe[8], 0xFF);
    EXPECT_EQ(F.Farbe[1], 0x008000);   // missing key
    TGrafikOptionen O;
    O.Geaendert = true;
    GrafikOptionenLaden(O, P);
    EXPECT_FALSE(O.Geaendert);
    // Options 3 and 4 differ from their defaults, so "0" and "1" are read. Options 2 and 5 come
    // out equal to their defaults, as "ja" and "1.0" would if they were not read.
    EXPECT_TRUE(O.Option[1]);
    EXPECT_TRUE(O.Option[2]);
    EXPECT_FALSE(O.Option[3]);
    EXPECT_TRUE(O.Option[4]);
    EXPECT_FALSE(O.Option[5]);
}

TEST(GrafikFarben, SavedKeysReadBack)
{
    TGrafikFarben F;
    GrafikFarbenDefault(F);
    F.Farbe[2] = 0x0A0B0C;
    TGrafikOptionen O;
    GrafikOptionenDefault(O);
    O.Option[7] = true;
    O.Option[10] = false;
    TSKNPreferences P;
    GrafikFarbenSpeichern(F, P);
    GrafikOptionenSpeichern(O, P);
    // The file goes to gtest's temporary directory, so the test needs no fixed path.
    const std::string path = std::string(::testing::TempDir()) + "grafik_settings.xml";
    ASSERT_TRUE(P.SaveToFile(path));
    std::string text;
    ASSERT_TRUE(ReadFileBytes(path, text));
    // The check searches the raw text, so it depends on the exact layout: nested indentation, CRLF
    // line ends, colours as "$" plus six uppercase hex digits, and options as "1" or "0".
    EXPECT_NE(text.find("    <GrafikFarben>\r\n      <index1 Value=\"$008000\" />\r\n"
                        "      <index2 Value=\"$0A0B0C\" />\r\n      <index3 Value=\"$FF0000\" />\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("      <index18 Value=\"$808080\" />\r\n    </GrafikFarben>\r\n"
                        "    <GrafikOptions>\r\n      <index1 Value=\"1\" />\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("      <index10 Value=\"0\" />\r\n    </GrafikOptions>\r\n"), std::string::npos);

    TSKNPreferences Q;
    Q.LoadFromFile(path);
    TGrafikFarben F2;
    TGrafikOptionen O2;
    GrafikFarbenLaden(F2, Q);
    GrafikOptionenLaden(O2, Q);
    // The round trip through the file must give back all 18 colours and 10 options, including the
    // changed colour 2 and options 7 and 10.
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(F2.Farbe[i], F.Farbe[i]) << i;
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(O2.Option[i], O.Option[i]) << i;
}

TEST(GrafikFarben, HexText)
{
    // The text has at least six uppercase hex digits without "$", padded with leading zeros: 0xab
    // gives "0000AB".
    EXPECT_EQ(GrafikFarbeHexText(0), "000000");
    EXPECT_EQ(GrafikFarbeHexText(0xFF0000), "FF0000");
    EXPECT_EQ(GrafikFarbeHexText(0xab), "0000AB");
    // A value with bits above the low 24 is printed at its full width of eight digits.
    EXPECT_EQ(GrafikFarbeHexText(static_cast<int32_t>(0x80000005)), "80000005");   // a system colour
}
