/*
 * Tests TOptimizationProject, which hands a document to an external optimisation run through a
 * file and takes the outcome back. Prepare writes the document's data into a new temporary file in
 * a given folder and keeps the document, its project name and its µ_min settings. LoadResult then
 * reads that file back into the same document. The fixture loads a four-bar, gives it a task with
 * µ_min 35 and the restriction switched on, analyses it and clears its modified flag, so each test
 * starts from the same state. Failed preparation must leave the folder empty, and only a fully
 * readable result may change the document.
 */
#include "selkan/shell/OptimizationProject.h"

#include "selkan/dokument/SknDokument.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "shared/SafeFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

// The document "Projekt 1" of the four-bar with its task, analysed and unmodified.
std::unique_ptr<TSknDokument> Viergelenk()
{
    auto Dok = std::make_unique<TSknDokument>();
    Dok->SetProjektText("Projekt 1");
    TGetriebeDaten *D = &Dok->Daten();
    // BVK_TEST_DATA is a string literal here, so it joins the relative path at compile time; a
    // failed load is reported but the fixture still returns the document.
    EXPECT_TRUE(GetriebeDatenLaden(*D, BVK_TEST_DATA "/objective/viergelenk_bahn.skn", true));
    // DateiName is replaced after loading, so the document points to a folder of its own and not
    // to the test data; the test checks that Prepare still writes into the folder it is given.
    D->DateiName = "/daten/viergelenk.skn";
    D->Aufgabe.Katalog.MueMinSoll = 35;
    D->Aufgabe.MueMinSollRestriktEnabled = true;
    // The analysis runs before Geaendert is cleared, so the fixture is both analysed and
    // unmodified; LoadResult cases then show that Geaendert turns true only when a result is
    // taken.
    AnalyseAusfuehren(*D);
    D->Geaendert = false;
    return Dok;
}

} // namespace

TEST(OptimizationProject, PrepareWritesTheDocumentIntoANewPrivateFile)
{
    TTempDir Dir;
    auto Dok = Viergelenk();
    // Two projects prepared from the same document in the same folder must get different temporary
    // files.
    TOptimizationProject P, Q;
    std::string Err;
    ASSERT_TRUE(P.Prepare(*Dok, Dir.Path.string(), Err)) << Err;
    ASSERT_TRUE(Q.Prepare(*Dok, Dir.Path.string(), Err)) << Err;
    EXPECT_NE(P.TempFileName(), Q.TempFileName());
    const std::filesystem::path F(P.TempFileName());
    EXPECT_EQ(F.parent_path(), Dir.Path);
    EXPECT_EQ(F.filename().string().front(), '~');
    // Only the permission bits are compared: 0600 is read and write for the owner alone.
    struct stat St {};
    ASSERT_EQ(::stat(P.TempFileName().c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0600u);
    EXPECT_EQ(P.Document(), Dok.get());
    EXPECT_EQ(P.ProjectName(), "Projekt 1");
    EXPECT_DOUBLE_EQ(P.MueMinSoll(), 35.0);
    EXPECT_TRUE(P.MueMinSollRestriktEnabled());

    // Reading the temporary file with the engine's own loader shows that it holds the fixture's
    // dimensions (r2 30, r3 90) and its defined task.
    auto R = GetriebeDatenNew();
    GetriebeDatenClear(*R);
    ASSERT_TRUE(GetriebeDatenLaden(*R, P.TempFileName(), true));
    EXPECT_DOUBLE_EQ(R->Abmessungen.Antrieb[1].r2, 30.0);
    EXPECT_DOUBLE_EQ(R->Abmessungen.DGB[1].r3, 90.0);
    EXPECT_TRUE(R->Aufgabe.Definiert);
}

TEST(OptimizationProject, PrepareFailsWithoutAUsableFolder)
{
    TTempDir Dir;
    auto Dok = Viergelenk();
    // The two folders are an empty string and a subfolder path that was never created.
    for (const std::string &Folder : {std::string(), Dir / "fehlt"}) {
        TOptimizationProject P;
        std::string Err;
        EXPECT_FALSE(P.Prepare(*Dok, Folder, Err)) << Folder;
        EXPECT_FALSE(Err.empty()) << Folder;
    }
    // A failed Prepare leaves no file behind in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path));
}

TEST(OptimizationProject, LoadResultTakesOnlyACompleteFile)
{
    // Each case names what the run left in the file, whether LoadResult must accept it, and the r2
    // the document must hold afterwards.
    struct TFall {
        const char *Name;
        std::function<void(const std::string &)> Datei;  // what the workbench left behind
        bool Ok;
        double r2;
    };
    const std::vector<TFall> Faelle = {
        {"optimised",
         [](const std::string &F) {
             // The optimised case rewrites the file through the engine with r2 moved from 30 to
             // 32.5, so the file stays complete.
             auto O = GetriebeDatenNew();
             GetriebeDatenClear(*O);
             ASSERT_TRUE(GetriebeDatenLaden(*O, F, true));
             O->Abmessungen.Antrieb[1].r2 = 32.5;
             ASSERT_TRUE(GetriebeDatenSpeichern(*O, F));
         },
         true, 32.5},
        {"garbage", [](const std::string &F) { ASSERT_TRUE(SaveFileAtomic(F, "kein SELKAN\r\n\x01\x02 Unsinn")); }, false, 30},
        {"empty", [](const std::string &F) { ASSERT_TRUE(SaveFileAtomic(F, "")); }, false, 30},
        {"deleted", [](const std::string &F) { std::filesystem::remove(F); }, false, 30},
        {"cut after the header",
         [](const std::string &F) {
             std::string B;
             ASSERT_TRUE(ReadFileBytes(F, B));
             // Keeps the file only up to 12 bytes past the start of ":GetrDat", so the beginning
             // survives and the rest is gone.
             ASSERT_TRUE(SaveFileAtomic(F, B.substr(0, B.find(":GetrDat") + 12)));
         },
         false, 30},
    };
    for (const TFall &Fall : Faelle) {
        SCOPED_TRACE(Fall.Name);
        TTempDir Dir;
        auto Dok = Viergelenk();
        const TGetriebeDaten *D = &Dok->Daten();
        TOptimizationProject P;
        std::string Err;
        ASSERT_TRUE(P.Prepare(*Dok, Dir.Path.string(), Err)) << Err;
        Fall.Datei(P.TempFileName());
        // On a refused file the document keeps r2 30 and stays unmodified; in every case the
        // analysis stays valid and r4 keeps its 70.
        EXPECT_EQ(P.LoadResult(nullptr, true), Fall.Ok);
        EXPECT_DOUBLE_EQ(D->Abmessungen.Antrieb[1].r2, Fall.r2);
        EXPECT_EQ(D->Geaendert, Fall.Ok);
        EXPECT_TRUE(D->AnalyseGueltig);
        EXPECT_DOUBLE_EQ(D->Abmessungen.DGB[1].r4, 70.0);
    }
}

TEST(OptimizationProject, WithoutPreparationNothingIsRead)
{
    TOptimizationProject P;
    EXPECT_FALSE(P.LoadResult(nullptr, false));
    // RemoveTempFile must also be callable on a project that was never prepared.
    P.RemoveTempFile();
}
