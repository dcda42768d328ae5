// Saving the workbook: a clean save replaces the target, a failed one leaves it and no
// temporary file behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "shared/xlsx/XlsxWriter.h"
#include "shared/SafeFile.h"
#include "support/KilledSave.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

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

// A full disk: the workbook's bytes go to a device that refuses every byte as a full disk does.
// The reason is German, the old file stays, and no temporary file is left.
TEST(SknXlsxWriter, FullDiskGivesAGermanReasonAndKeepsTheOldFile)
{
    TTempDir Dir;
    const std::string Pfad = Dir.File("mappe.xlsx");
    ASSERT_TRUE(SaveFileAtomic(Pfad, "alt"));
    const int Voll = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(Voll, 0);
    const auto AufVollesGeraet = [Voll](const TFileWrite &, std::string_view Bytes) {
        return ::write(Voll, Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size());
    };
    std::string Fehler;
    EXPECT_FALSE(ExcelMappeSpeichern(KleineMappe(), Pfad, Fehler, AufVollesGeraet));
    ::close(Voll);
    EXPECT_EQ(Fehler, "Auf dem Datenträger ist nicht genügend Speicherplatz frei.");
    std::string Bytes;
    ASSERT_TRUE(ReadFileBytes(Pfad, Bytes));
    EXPECT_EQ(Bytes, "alt");
    EXPECT_EQ(Eintraege(Dir.Path.string()), std::vector<std::string>{"mappe.xlsx"});
}

// A target the save refuses: the reason names what stands in the way, and nothing is written.
TEST(SknXlsxWriter, RefusedTargetGivesItsReason)
{
    TTempDir Dir;
    const std::string Fest = Dir.File("fest.xlsx"), Ordner = Dir.File("ordner.xlsx"), Pipe = Dir.File("pipe.xlsx");
    ASSERT_TRUE(SaveFileAtomic(Fest, "alt"));
    ASSERT_EQ(::chmod(Fest.c_str(), 0444), 0);
    ASSERT_EQ(::mkdir(Ordner.c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    EXPECT_TRUE(RunUnprivileged([&] {
        const std::pair<std::string, std::string> Faelle[] = {
            {Fest, "Sie haben keine Schreibberechtigung für diese Datei oder ihren Ordner."},
            {Ordner, "Unter diesem Namen gibt es bereits einen Ordner."},
            {Pipe, "Unter diesem Namen steht keine gewöhnliche Datei."},
        };
        for (const auto &[Pfad, Grund] : Faelle) {
            std::string Fehler;
            EXPECT_FALSE(ExcelMappeSpeichern(KleineMappe(), Pfad, Fehler)) << Pfad;
            EXPECT_EQ(Fehler, Grund);
        }
        std::string Bytes;
        EXPECT_TRUE(ReadFileBytes(Fest, Bytes));
        EXPECT_EQ(Bytes, "alt");
        std::vector<std::string> Namen = Eintraege(Dir.Path.string());
        std::sort(Namen.begin(), Namen.end());
        EXPECT_EQ(Namen, (std::vector<std::string>{"fest.xlsx", "ordner.xlsx", "pipe.xlsx"}));
        return !::testing::Test::HasFailure();
    }));
}

TEST(SknXlsxWriter, MissingFolderReasonIsGerman)
{
    TTempDir Dir;
    std::string Fehler;
    EXPECT_FALSE(ExcelMappeSpeichern(KleineMappe(), Dir.File("fehlt/mappe.xlsx"), Fehler));
    EXPECT_EQ(Fehler, "Der Ordner existiert nicht.");
}

// An export killed while it writes (here by the file size limit, at fixed points, and while its
// copy beside the target is written) leaves nothing that outlives the next export: that one
// leaves the workbook alone beside the user's files.
TEST(SknXlsxWriter, NextExportLeavesNothingOfAKilledOne)
{
    TTempDir Dir;
    const std::string Pfad = Dir.File("mappe.xlsx");
    std::string Fehler;
    ASSERT_TRUE(ExcelMappeSpeichern(KleineMappe(), Pfad, Fehler)) << Fehler;
    for (const rlim_t Grenze : {rlim_t(0), rlim_t(100), rlim_t(1000)}) {
        SCOPED_TRACE(Grenze);
        const pid_t Kind = ::fork();
        ASSERT_GE(Kind, 0);
        if (Kind == 0) {
            ::prctl(PR_SET_DUMPABLE, 0);   // no core file of the killed export
            const rlimit Limit{Grenze, Grenze};
            ::setrlimit(RLIMIT_FSIZE, &Limit);
            std::string F;
            ExcelMappeSpeichern(KleineMappe(), Pfad, F);
            ::_exit(0);
        }
        int Status = 0;
        ASSERT_EQ(::waitpid(Kind, &Status, 0), Kind);
        ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGXFSZ);
    }
    KilledSave(Pfad, "PK");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(Eintraege(Dir.Path.string()).size(), 2u);
    ASSERT_TRUE(ExcelMappeSpeichern(KleineMappe(), Pfad, Fehler)) << Fehler;
    EXPECT_EQ(Eintraege(Dir.Path.string()), std::vector<std::string>{"mappe.xlsx"});
}
