/*
 * Checks that TStringStorage loads a text file into 1-based lines, treats CR LF and LF alike,
 * reads single-byte and UTF-8 files as the same text, and loads nothing for empty, missing or
 * oversized files. Each case writes its bytes with WriteTemp and loads them back.
 */
#include "shared/StStore.h"

#include "shared/SafeFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes the bytes under a fixed name in the private temp folder. A failed save is reported, but
// the path is still returned, so the load that follows sees a missing file.
std::string WriteTemp(const std::string &Name, const std::string &Bytes)
{
    const std::string Path = PrivateTempDir() + "/ststore-" + Name;
    EXPECT_TRUE(SaveFileAtomic(Path, Bytes));
    return Path;
}

} // namespace

TEST(StringStorage, CrLfAndLfGiveTheSameLines)
{
    TStringStorage A, B;
    EXPECT_EQ(A.LoadFromFile(WriteTemp("crlf", "eins\r\n\r\ndrei\r\n")), 3);
    EXPECT_EQ(B.LoadFromFile(WriteTemp("lf", "eins\n\ndrei\n")), 3);
    // Indexes 0 and 4 lie outside the three lines, so both storages must also answer them alike,
    // with an empty string.
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(A.GetLine(i), B.GetLine(i)) << i;
    EXPECT_EQ(A.GetLine(1), "eins");
    EXPECT_EQ(A.GetLine(2), "");
    EXPECT_EQ(A.GetLine(3), "drei");
    EXPECT_EQ(A.GetLine(0), "");
    EXPECT_EQ(A.GetLine(4), "");
}

TEST(StringStorage, LastLineWithoutLineEndIsKept)
{
    TStringStorage S;
    EXPECT_EQ(S.LoadFromFile(WriteTemp("last", "a\nb")), 2);
    EXPECT_EQ(S.GetLine(2), "b");
    // A lone line end counts as one empty line, not as zero lines.
    EXPECT_EQ(S.LoadFromFile(WriteTemp("single", "\n")), 1);
    EXPECT_EQ(S.GetLine(1), "");
}

TEST(StringStorage, NoLineLengthOrLineCountLimit)
{
    const std::string Long(300, 'x');
    std::string Many;
    for (int i = 0; i < 40000; ++i)
        Many += "Zeile " + std::to_string(i + 1) + "\r\n";
    TStringStorage S;
    EXPECT_EQ(S.LoadFromFile(WriteTemp("long", Long + "\r\nkurz\r\n")), 2);
    EXPECT_EQ(S.GetLine(1), Long);
    EXPECT_EQ(S.LoadFromFile(WriteTemp("many", Many)), 40000);
    EXPECT_EQ(S.GetLine(40000), "Zeile 40000");
}

TEST(StringStorage, EncodingOfTheFile)
{
    TStringStorage S;
    EXPECT_EQ(S.LoadFromFile(WriteTemp("cp1252", "Stra\xDF" "e\r\n\x80\r\n")), 2);
    EXPECT_EQ(S.GetLine(1), "Straße");
    EXPECT_EQ(S.GetLine(2), "€");
    EXPECT_EQ(S.LoadFromFile(WriteTemp("utf8", "Straße\n")), 1);
    EXPECT_EQ(S.GetLine(1), "Straße");
}

TEST(StringStorage, NothingLoadedForEmptyMissingOrTooLargeFiles)
{
    TStringStorage S;
    // Loading a one-line file first shows that a later load which finds nothing also drops the
    // earlier lines.
    S.LoadFromFile(WriteTemp("one", "x\n"));
    EXPECT_EQ(S.LoadFromFile(WriteTemp("empty", "")), 0);
    EXPECT_EQ(S.Count(), 0);
    EXPECT_EQ(S.LoadFromFile(PrivateTempDir() + "/ststore-does-not-exist"), 0);
    EXPECT_EQ(S.LoadFromFile(""), 0);
    // One byte over MaxFileBytes is refused, while exactly MaxFileBytes still loads as a single
    // line.
    EXPECT_EQ(S.LoadFromFile(WriteTemp("big", std::string(TStringStorage::MaxFileBytes + 1, 'a'))), 0);
    EXPECT_EQ(S.LoadFromFile(WriteTemp("max", std::string(TStringStorage::MaxFileBytes, 'a'))), 1);
    S.Clear();
    EXPECT_EQ(S.GetLine(1), "");
}
