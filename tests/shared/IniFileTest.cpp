/*
 * Checks that TIniFile finds sections and keys in any case. It also checks that WriteString
 * followed by UpdateFile rewrites the file in place, and that a missing file gives the defaults. A
 * last test maps Latin letters through SymbolToUnicode. Each test writes its input inside a
 * TempDir, so no file outlives the test.
 */
#include "shared/IniFile.h"
#include "shared/SafeFile.h"
#include "shared/SymbolFont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include "support/TempDir.h"

#include <filesystem>

namespace {

using TempDir = TTempDir;

} // namespace

TEST(IniFile, ReadsSectionsAndKeysWithoutCase)
{
    TempDir d;
    const std::string f = d.File("a.ini");
    // The key of " 2 = mit Blank" is trimmed to 2, but its value keeps the blank that follows '=',
    // as the second lookup expects.
    ASSERT_TRUE(SaveTextLines(f, {"; Kommentar", "[Beschriftung_1]", "1=Getriebe", " 2 = mit Blank", "", "[Leer]"}));
    TIniFile ini(f);
    EXPECT_TRUE(ini.Loaded());
    EXPECT_EQ(ini.ReadString("beschriftung_1", "1"), "Getriebe");
    EXPECT_EQ(ini.ReadString("Beschriftung_1", "2"), " mit Blank");
    EXPECT_EQ(ini.ReadString("Beschriftung_1", "3", "fehlt"), "fehlt");
    // An unknown section without a default gives an empty string, not a failure.
    EXPECT_EQ(ini.ReadString("Nirgends", "1"), "");
    EXPECT_TRUE(ini.ValueExists("BESCHRIFTUNG_1", "1"));
    // SectionNames keeps the file's spelling and order, and an empty section such as Leer still
    // counts.
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Beschriftung_1", "Leer"}));
}

TEST(IniFile, WritesInPlaceAndKeepsTheRest)
{
    TempDir d;
    const std::string f = d.File("b.ini");
    ASSERT_TRUE(SaveTextLines(f, {"; Kopf", "[A]", "1=x", "", "[B]", "k=v"}));
    TIniFile ini(f);
    ini.WriteString("A", "1", "neu");
    ini.WriteString("A", "2", "zwei");
    ini.WriteString("C", "1", "Größe");
    ASSERT_TRUE(ini.UpdateFile());
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(f, bytes));
    // The changed key keeps its line, and the new key 2 goes after the last key of A, before the
    // blank line. The unknown section C is appended at the end, and every line ends in CR LF. The
    // two non-ASCII letters of the new value are stored as one byte each, and a fresh TIniFile
    // reads them back as the text that was written.
    EXPECT_EQ(bytes, "; Kopf\r\n[A]\r\n1=neu\r\n2=zwei\r\n\r\n[B]\r\nk=v\r\n[C]\r\n1=Gr\xF6\xDF" "e\r\n");
    EXPECT_EQ(TIniFile(f).ReadString("C", "1"), "Größe");
}

TEST(IniFile, MissingFileAndFailedSave)
{
    TempDir d;
    TIniFile ini(d.File("none.ini"));
    EXPECT_FALSE(ini.Loaded());
    EXPECT_EQ(ini.ReadString("A", "1", "d"), "d");
    TIniFile bad(d.File("no/folder/x.ini"));
    bad.WriteString("A", "1", "x");
    // UpdateFile reports failure because the folder in the path does not exist.
    EXPECT_FALSE(bad.UpdateFile());
}

TEST(SymbolFont, LatinLettersBecomeGreek)
{
    EXPECT_EQ(SymbolToUnicode("abgdw"), "αβγδω");
    EXPECT_EQ(SymbolToUnicode("fjqJ"), "φϕθϑ");
    EXPECT_EQ(SymbolToUnicode("DWS"), "ΔΩΣ");
    EXPECT_EQ(SymbolToUnicode("x1 +"), "ξ1 +");
}
