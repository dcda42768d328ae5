// Saving the workbook: a clean save replaces the target, a failed one leaves it and no
// temporary file behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "shared/xlsx/XlsxWriter.h"
#include "shared/SafeFile.h"
#include "support/TempDir.h"

namespace {

TExcelMappe KleineMappe()
{
    TExcelMappe M;
    for (const char *n : {"Eingabe", "Analyse", "Optimierung", "Datei-Infos"}) {
        TExcelBlatt B;
        B.Name = n;
        M.Blaetter.push_back(B);
    }
    M.Blaetter[0].Text(1, 1, "GETRIEBESTRUKTUR <&>");
    M.Blaetter[0].Zahl(2, 2, 12.5);
    M.Blaetter[0].Ganzzahl(3, 1, 7);
    return M;
}

std::vector<std::string> Eintraege(const std::string &Ordner)
{
    std::vector<std::string> v;
    if (DIR *d = ::opendir(Ordner.c_str())) {
        while (dirent *e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") v.push_back(e->d_name);
        ::closedir(d);
    }
    return v;
}

} // namespace

TEST(SknXlsxWriter, SavesAZipWorkbookAndReplacesTheTarget)
{
    TTempDir Dir;
    const std::string Pfad = Dir.File("mappe.xlsx");
    ASSERT_TRUE(SaveFileAtomic(Pfad, "alt"));
    std::string Fehler;
    ASSERT_TRUE(ExcelMappeSpeichern(KleineMappe(), Pfad, Fehler)) << Fehler;
    std::string Bytes;
    ASSERT_TRUE(ReadFileBytes(Pfad, Bytes));
    ASSERT_GT(Bytes.size(), 4u);
    EXPECT_EQ(Bytes.substr(0, 2), "PK");
    EXPECT_EQ(Eintraege(Dir.Path.string()), std::vector<std::string>{"mappe.xlsx"});
}

TEST(SknXlsxWriter, FailedSaveKeepsTheOldFileAndLeavesNoTemporary)
{
    TTempDir Dir;
    const std::string Pfad = Dir.File("mappe.xlsx");
    ASSERT_TRUE(SaveFileAtomic(Pfad, "alt"));
    // Two sheets of one name: the writer refuses the second.
    TExcelMappe M = KleineMappe();
    M.Blaetter[1].Name = "Eingabe";
    std::string Fehler;
    EXPECT_FALSE(ExcelMappeSpeichern(M, Pfad, Fehler));
    EXPECT_FALSE(Fehler.empty());
    std::string Bytes;
    ASSERT_TRUE(ReadFileBytes(Pfad, Bytes));
    EXPECT_EQ(Bytes, "alt");
    EXPECT_EQ(Eintraege(Dir.Path.string()), std::vector<std::string>{"mappe.xlsx"});
}

TEST(SknXlsxWriter, MissingFolderGivesAnErrorText)
{
    TTempDir Dir;
    std::string Fehler;
    EXPECT_FALSE(ExcelMappeSpeichern(KleineMappe(), Dir.File("fehlt/mappe.xlsx"), Fehler));
    EXPECT_FALSE(Fehler.empty());
    EXPECT_TRUE(Eintraege(Dir.Path.string()).empty());
}

// A full disk: the writer's file is a link to a device that refuses every byte as a full disk
// does. The reason is German, the old file stays, and no temporary file is left.
TEST(SknXlsxWriter, FullDiskGivesAGermanReasonAndKeepsTheOldFile)
{
    TTempDir Dir;
    const std::string Pfad = Dir.File("mappe.xlsx");
    ASSERT_TRUE(SaveFileAtomic(Pfad, "alt"));
    const auto AufVollemGeraet = [](const std::string &Muster) {
        const std::string Link = Muster.substr(0, Muster.size() - 6) + "voll00";
        return ::symlink("/dev/full", Link.c_str()) == 0 ? Link : std::string();
    };
    std::string Fehler;
    EXPECT_FALSE(ExcelMappeSpeichern(KleineMappe(), Pfad, Fehler, AufVollemGeraet));
    EXPECT_EQ(Fehler, "Auf dem Datenträger ist nicht genügend Speicherplatz frei.");
    std::string Bytes;
    ASSERT_TRUE(ReadFileBytes(Pfad, Bytes));
    EXPECT_EQ(Bytes, "alt");
    EXPECT_EQ(Eintraege(Dir.Path.string()), std::vector<std::string>{"mappe.xlsx"});
}

TEST(SknXlsxWriter, MissingFolderReasonIsGerman)
{
    TTempDir Dir;
    std::string Fehler;
    EXPECT_FALSE(ExcelMappeSpeichern(KleineMappe(), Dir.File("fehlt/mappe.xlsx"), Fehler));
    EXPECT_EQ(Fehler, "Der Ordner existiert nicht.");
}
