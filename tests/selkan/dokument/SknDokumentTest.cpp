// The document without windows: load, save, save under a new name, the take-over of an
// optimisation's result, modified flag, analysis state and its notices, a stopped run, the output
// group, the end.
#include "selkan/dokument/SknDokument.h"
#include "selkan/engine/GetrAnalyse.h"
#include "support/AllocationCounter.h"
#include "support/HugeFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 12 positions 30 degrees apart; crank 20 about the origin, one group.
const std::string Viergelenk = std::string(BVK_TEST_DATA) + "/schematic/viergelenk.skn";
// Two groups, the first one the output group.
const std::string ZweiGruppen = std::string(BVK_TEST_DATA) + "/skn/gleitstein_polynom.skn";

// Keeps each state notice as the number of the new state and counts analysis notices; it ignores
// every other notice.
struct Mitschrift {
    std::vector<int> Zustaende;
    int Analysen = 0;
    void Binden(TSknDokument &Dok)
    {
        Dok.Abonnieren([this](TSknDokument &D, TDokAenderung A) {
            if (A == TDokAenderung::Zustand) Zustaende.push_back(int(D.Zustand()));
            if (A == TDokAenderung::Analyse) ++Analysen;
        });
    }
};

// Every notice in the order it came, by name; a state notice with the new state. It must outlive
// the document it listens to, which tells its end (Schluss) when it goes.
struct Protokoll {
    std::vector<std::string> N;
    void Binden(TSknDokument &Dok)
    {
        Dok.Abonnieren([this](TSknDokument &D, TDokAenderung A) {
            switch (A) {
            // Writing the state as a number lets tests expect texts such as "Zustand 2" for a
            // running analysis.
            case TDokAenderung::Zustand: N.push_back("Zustand " + std::to_string(int(D.Zustand()))); break;
            case TDokAenderung::Analyse: N.push_back("Analyse"); break;
            case TDokAenderung::Inhalt: N.push_back("Inhalt"); break;
            case TDokAenderung::Name: N.push_back("Name " + D.ProjektText()); break;
            case TDokAenderung::Bearbeitet: N.push_back("Bearbeitet"); break;
            case TDokAenderung::Vermerkt: N.push_back("Vermerkt"); break;
            case TDokAenderung::Schluss: N.push_back("Schluss"); break;
            }
        });
    }
};

using Liste = std::vector<std::string>;

fs::path TempDatei(const char *Name)
{
    // The name includes gtest's random seed, so names change with the seed.
    return fs::temp_directory_path() / (std::string("skndok_") + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + Name);
}

} // namespace

TEST(SknDokument, NewDocumentIsEmptyAndUnanalysed)
{
    TSknDokument Dok;
    EXPECT_FALSE(Dok.HatDaten());
    EXPECT_FALSE(Dok.IstGeaendert());
    EXPECT_EQ(Dok.Zustand(), TDokZustand::Neu);
    // The numbers the edit sequences and the schematic binding speak.
    EXPECT_EQ(int(TDokZustand::Geaendert), 1);
    EXPECT_EQ(int(TDokZustand::AnalyseLaeuft), 2);
    EXPECT_EQ(int(TDokZustand::Fehlerhaft), 3);
    EXPECT_EQ(int(TDokZustand::Analysiert), 4);
}

// Loading leaves the state at Neu; an analysis has to be started separately.
TEST(SknDokument, LoadGivesUnmodifiedDataWithTheFileName)
{
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    EXPECT_TRUE(Dok.HatDaten());
    EXPECT_FALSE(Dok.IstGeaendert());
    EXPECT_EQ(Dok.DateiName(), Viergelenk);
    EXPECT_EQ(Dok.Daten().Steuerung.Stellungen, 12);
    EXPECT_EQ(Dok.Zustand(), TDokZustand::Neu);
}

TEST(SknDokument, FailedLoadLeavesAnEmptyRecord)
{
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    // A failed load after a successful one drops the earlier record and its name as well.
    EXPECT_FALSE(Dok.Laden(std::string(BVK_TEST_DATA) + "/gibt_es_nicht.skn", nullptr));
    EXPECT_FALSE(Dok.HatDaten());
    EXPECT_TRUE(Dok.DateiName().empty());
}

// A huge file that is no document costs the load and the take-over of a result no more than a
// file of one line: it is refused before it is read, and the document keeps what it had.
TEST(SknDokument, HugeFileIsRefusedLikeAnyFileThatDoesNotLoad)
{
    TTempDir T;
    const std::string Kurz = T / "kurz.skn", Riesig = T / "riesig.skn";
    std::ofstream(Kurz, std::ios::binary) << "Kein Getriebe\r\n";
    TSknDokument Dok;
    // Measures the bytes allocated during a call that has to fail.
    const auto Kosten = [](const std::function<bool()> &Lesen) {
        const uint64_t Vorher = AllocatedBytes();
        EXPECT_FALSE(Lesen());
        return AllocatedBytes() - Vorher;
    };
    for (const off_t Groesse : HugeFileSizes) {
        SCOPED_TRACE(Groesse);
        ASSERT_TRUE(MakeHugeFile(Riesig, Groesse));
        // The reload is needed on every pass because the failing load at the end of the pass
        // empties the document.
        ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
        const uint64_t Ergebnis = Kosten([&] { return Dok.ErgebnisUebernehmen(Riesig, nullptr, false); });
        // Taking over the huge file may cost at most HugeFileAllowance more than the one-line
        // file; the record and its name stay as they were.
        EXPECT_LE(Ergebnis, Kosten([&] { return Dok.ErgebnisUebernehmen(Kurz, nullptr, false); }) + HugeFileAllowance);
        EXPECT_EQ(Dok.Daten().Steuerung.Stellungen, 12);
        EXPECT_EQ(Dok.DateiName(), Viergelenk);
        const uint64_t Laden = Kosten([&] { return Dok.Laden(Riesig, nullptr); });
        EXPECT_LE(Laden, Kosten([&] { return Dok.Laden(Kurz, nullptr); }) + HugeFileAllowance);
        EXPECT_FALSE(Dok.HatDaten());
    }
}

TEST(SknDokument, SaveAndLoadRoundTripKeepsDataAndClearsModified)
{
    const fs::path Ziel = TempDatei("rund.skn");
    {
        TSknDokument Dok;
        ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
        Dok.Daten().Abmessungen.Antrieb[1].r2 = 22.5;
        // The edit only counts as a change after SetGeaendert; saving then clears the flag and
        // takes the target as the file name.
        Dok.SetGeaendert();
        EXPECT_TRUE(Dok.IstGeaendert());
        ASSERT_TRUE(Dok.Speichern(Ziel.string()));
        EXPECT_FALSE(Dok.IstGeaendert());
        EXPECT_EQ(Dok.DateiName(), Ziel.string());
    }
    TSknDokument Wieder;
    ASSERT_TRUE(Wieder.Laden(Ziel.string(), nullptr));
    EXPECT_FALSE(Wieder.IstGeaendert());
    EXPECT_EQ(Wieder.Daten().Abmessungen.Antrieb[1].r2, 22.5);
    // r3 of group 1 was never edited; it checks that the rest of the record survives the round
    // trip.
    EXPECT_EQ(Wieder.Daten().Abmessungen.DGB[1].r3, 50.0);
    EXPECT_EQ(Wieder.Daten().Steuerung.Stellungen, 12);
    fs::remove(Ziel);
}

TEST(SknDokument, FailedSaveKeepsModifiedAndName)
{
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    Dok.SetGeaendert();
    // The folder does not exist, so saving fails.
    EXPECT_FALSE(Dok.Speichern((TempDatei("ordner_fehlt") / "x.skn").string()));
    EXPECT_TRUE(Dok.IstGeaendert());
    EXPECT_EQ(Dok.DateiName(), Viergelenk);
}

TEST(SknDokument, WholeRunEndsAnalysedWithOneNotice)
{
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    Mitschrift M;
    M.Binden(Dok);
    ASSERT_TRUE(Dok.Analyse(false));
    EXPECT_TRUE(Dok.Daten().AnalyseGueltig);
    EXPECT_EQ(Dok.Zustand(), TDokZustand::Analysiert);
    // 2 is AnalyseLaeuft and 4 is Analysiert; a full run sends one analysis notice.
    EXPECT_EQ(M.Zustaende, (std::vector<int>{2, 4}));
    EXPECT_EQ(M.Analysen, 1);
}

TEST(SknDokument, StopAfterFiveStepsKeepsTwoPositions)
{
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    Mitschrift M;
    M.Binden(Dok);
    int Schritte = 0;
    // Two steps a position (drive, group): the fifth is the drive of position 3.
    ASSERT_TRUE(Dok.Analyse(false, [&](const TGetriebeDaten &) { return ++Schritte < 5; }));
    const TAnalyseDaten &R = Dok.Daten().Analyse;
    EXPECT_EQ(Schritte, 5);
    EXPECT_FALSE(R.Fertig);
    EXPECT_EQ(R.Stellung, 3);
    EXPECT_EQ(R.Marke[1], 1);
    EXPECT_EQ(R.Marke[2], 1);
    EXPECT_EQ(R.Marke[3], 0);
    // Crank point of position 2 at 30 degrees on the radius 20.
    EXPECT_NEAR(R.Antrieb[1]->A.x[2], 20 * std::sqrt(3.0) / 2, 1e-9);
    EXPECT_NEAR(R.Antrieb[1]->A.y[2], 10, 1e-9);
    EXPECT_FALSE(Dok.Daten().AnalyseGueltig);
    EXPECT_EQ(Dok.Zustand(), TDokZustand::Fehlerhaft);
    // A stopped run ends in 3, Fehlerhaft, but still sends its analysis notice.
    EXPECT_EQ(M.Zustaende, (std::vector<int>{2, 3}));
    EXPECT_EQ(M.Analysen, 1);
}

TEST(SknDokument, FailingStepEndsTheRunAsAStop)
{
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    // An exception from the first step is caught and ends the run like a stop: Analyse still
    // returns true, at position 1.
    ASSERT_TRUE(Dok.Analyse(false, [](const TGetriebeDaten &) -> bool { throw std::runtime_error("x"); }));
    EXPECT_EQ(Dok.Daten().Analyse.Stellung, 1);
    EXPECT_EQ(Dok.Zustand(), TDokZustand::Fehlerhaft);
}

TEST(SknDokument, InvalidDataIsNotAnalysedAndKeepsItsState)
{
    TSknDokument Dok;
    Mitschrift M;
    M.Binden(Dok);
    Dok.SetZustand(TDokZustand::Geaendert);
    // Clears the notice that SetZustand just produced, so only what Analyse does is checked.
    M.Zustaende.clear();
    // An empty document with the check set (true) is refused before any step runs.
    EXPECT_FALSE(Dok.Analyse(true, [](const TGetriebeDaten &) { return true; }));
    EXPECT_EQ(Dok.Zustand(), TDokZustand::Geaendert);
    EXPECT_TRUE(M.Zustaende.empty());
    EXPECT_EQ(M.Analysen, 0);
    EXPECT_FALSE(Dok.Daten().AnalyseGueltig);
}

TEST(SknDokument, StateTransitionsNotifyOnlyOnChange)
{
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    Mitschrift M;
    M.Binden(Dok);
    Dok.SetZustand(TDokZustand::Neu);
    ASSERT_TRUE(Dok.Analyse(false));
    Dok.SetZustand(TDokZustand::Geaendert);
    Dok.SetZustand(TDokZustand::Geaendert);
    ASSERT_TRUE(Dok.Analyse(false));
    // Setting Neu while already Neu sends nothing, and neither does the second Geaendert; the
    // analyses give 2, 4 each and the change gives 1.
    EXPECT_EQ(M.Zustaende, (std::vector<int>{2, 4, 1, 2, 4}));
}

TEST(SknDokument, UnsubscribedObserversHearNothing)
{
    TSknDokument Dok;
    int A = 0, B = 0;
    int IdB = 0;
    // IdB is still 0 when this observer is added; the observer only reads it later, during a
    // notice, by which time it has been set.
    const int IdA = Dok.Abonnieren([&](TSknDokument &D, TDokAenderung) {
        ++A;
        // Unsubscribes the other one while being told.
        D.Abbestellen(IdB);
    });
    IdB = Dok.Abonnieren([&](TSknDokument &, TDokAenderung) { ++B; });
    Dok.SetZustand(TDokZustand::Geaendert);
    EXPECT_EQ(A, 1);
    // Unsubscribing takes effect during the notice that is being sent: B misses even that one.
    EXPECT_EQ(B, 0);
    Dok.Abbestellen(IdA);
    Dok.SetZustand(TDokZustand::Neu);
    EXPECT_EQ(A, 1);
}

// Each case gives the group to select, whether SetAktDGB reports a change (and marks the document
// modified), and the group current afterwards.
struct AktDGBFall {
    const char *Name;
    int Index;
    bool Geaendert;
    int AktDGB;
};

class SknDokumentAktDGB : public ::testing::TestWithParam<AktDGBFall> {};

TEST_P(SknDokumentAktDGB, Table)
{
    const AktDGBFall &f = GetParam();
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(ZweiGruppen, nullptr));
    ASSERT_EQ(Dok.Daten().Struktur.DGBAnzahl, 2);
    ASSERT_EQ(Dok.Daten().Struktur.AktDGB, 1);
    EXPECT_EQ(Dok.SetAktDGB(f.Index), f.Geaendert);
    EXPECT_EQ(Dok.IstGeaendert(), f.Geaendert);
    EXPECT_EQ(Dok.Daten().Struktur.AktDGB, f.AktDGB);
    // Analyse.AktDGB must follow the new group only when there was a change; otherwise the value
    // is compared with itself.
    EXPECT_EQ(Dok.Daten().Analyse.AktDGB, f.Geaendert ? f.AktDGB : Dok.Daten().Analyse.AktDGB);
}

// The file has groups 1 and 2 with group 1 current. Selecting 2 is a change. Selecting 1 is not. 0
// and 3 lie outside 1 to 2 and are ignored.
INSTANTIATE_TEST_SUITE_P(Faelle, SknDokumentAktDGB,
                         ::testing::Values(AktDGBFall{"Second", 2, true, 2}, AktDGBFall{"Same", 1, false, 1},
                                           AktDGBFall{"Zero", 0, false, 1}, AktDGBFall{"BeyondGroups", 3, false, 1}),
                         [](const auto &i) { return std::string(i.param.Name); });

TEST(SknDokument, LoadTellsTheNewRecordAndItsName)
{
    Protokoll P;
    TSknDokument Dok;
    Dok.SetProjektText("Projekt 1");
    P.Binden(Dok);
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    EXPECT_EQ(Dok.ProjektText(), "viergelenk.skn");
    // The project text set before loading is replaced by the file's name; the new record is told
    // before the name.
    EXPECT_EQ(P.N, (Liste{"Inhalt", "Name viergelenk.skn"}));
}

TEST(SknDokument, SaveUnderANewNameRenamesTheProjectOnlyOnSuccess)
{
    const fs::path Ziel = TempDatei("umbenannt.skn");
    Protokoll P;
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    Dok.SetProjektText("Projekt 1");
    P.Binden(Dok);
    EXPECT_FALSE(Dok.SpeichernUnter((TempDatei("ordner_fehlt") / "x.skn").string()));
    EXPECT_EQ(Dok.ProjektText(), "Projekt 1");
    // A failed save under a new name keeps the project text and sends no notice.
    EXPECT_TRUE(P.N.empty());
    // "Speichern" keeps the project text, "Speichern unter..." takes the file's name.
    ASSERT_TRUE(Dok.Speichern(Ziel.string()));
    EXPECT_EQ(Dok.ProjektText(), "Projekt 1");
    ASSERT_TRUE(Dok.SpeichernUnter(Ziel.string()));
    EXPECT_EQ(Dok.ProjektText(), Ziel.filename().string());
    EXPECT_EQ(Dok.DateiName(), Ziel.string());
    EXPECT_FALSE(Dok.IstGeaendert());
    // A plain save still sends a name notice, carrying the unchanged text; the save under a new
    // name sends the file's name.
    EXPECT_EQ(P.N, (Liste{"Name Projekt 1", "Name " + Ziel.filename().string()}));
    fs::remove(Ziel);
}

// The take-over of an external optimisation's result goes through the document: its views hear
// of the new record and of the run, although the state ends where it was.
TEST(SknDokument, TakeOverReadsTheResultKeepsTheNameAndAnalyses)
{
    const fs::path Ergebnis = TempDatei("ergebnis.skn");
    {
        // What the workbench leaves behind: the crank lengthened, under another name.
        TSknDokument Werkbank;
        ASSERT_TRUE(Werkbank.Laden(Viergelenk, nullptr));
        Werkbank.Daten().Abmessungen.Antrieb[1].r2 = 22.5;
        ASSERT_TRUE(Werkbank.Speichern(Ergebnis.string()));
    }
    Protokoll P;
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    ASSERT_TRUE(Dok.Analyse(false));
    ASSERT_EQ(Dok.Zustand(), TDokZustand::Analysiert);
    P.Binden(Dok);
    // The data become the result's data, but the name and project text stay the original's; the
    // document counts as modified and is analysed again.
    ASSERT_TRUE(Dok.ErgebnisUebernehmen(Ergebnis.string(), nullptr, false));
    EXPECT_EQ(Dok.Daten().Abmessungen.Antrieb[1].r2, 22.5);
    EXPECT_EQ(Dok.DateiName(), Viergelenk);
    EXPECT_EQ(Dok.ProjektText(), "viergelenk.skn");
    EXPECT_TRUE(Dok.IstGeaendert());
    EXPECT_TRUE(Dok.Daten().AnalyseGueltig);
    EXPECT_EQ(Dok.Zustand(), TDokZustand::Analysiert);
    // The state returns to 4 through 2, so views see a whole run, even though it starts and ends
    // at Analysiert.
    EXPECT_EQ(P.N, (Liste{"Inhalt", "Zustand 2", "Zustand 4", "Analyse"}));
    // The analysis is that of the new crank: position 2 at 30 degrees on the radius 22.5.
    EXPECT_NEAR(Dok.Daten().Analyse.Antrieb[1]->A.x[2], 22.5 * std::sqrt(3.0) / 2, 1e-9);
    // y = 22.5 · sin 30° = 11.25.
    EXPECT_NEAR(Dok.Daten().Analyse.Antrieb[1]->A.y[2], 11.25, 1e-9);
    fs::remove(Ergebnis);
}

TEST(SknDokument, UnreadableResultChangesNothingAndTellsNothing)
{
    const fs::path Ergebnis = TempDatei("kaputt.skn");
    {
        std::FILE *F = std::fopen(Ergebnis.string().c_str(), "wb");
        ASSERT_TRUE(F);
        std::fputs("kein SELKAN\r\n", F);
        std::fclose(F);
    }
    Protokoll P;
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(Viergelenk, nullptr));
    ASSERT_TRUE(Dok.Analyse(false));
    P.Binden(Dok);
    EXPECT_FALSE(Dok.ErgebnisUebernehmen(Ergebnis.string(), nullptr, false));
    // A file that is not a document and a missing file are both refused with no notice, and the
    // analysed state stays.
    EXPECT_FALSE(Dok.ErgebnisUebernehmen(TempDatei("fehlt.skn").string(), nullptr, false));
    EXPECT_EQ(Dok.Daten().Abmessungen.Antrieb[1].r2, 20.0);
    EXPECT_FALSE(Dok.IstGeaendert());
    EXPECT_EQ(Dok.Zustand(), TDokZustand::Analysiert);
    EXPECT_TRUE(P.N.empty());
    fs::remove(Ergebnis);
}

TEST(SknDokument, EditsAreToldByWhatTheyChanged)
{
    Protokoll P;
    TSknDokument Dok;
    ASSERT_TRUE(Dok.Laden(ZweiGruppen, nullptr));
    P.Binden(Dok);
    EXPECT_TRUE(Dok.SetAktDGB(2));
    Dok.Bearbeitet();
    Dok.SetGeaendert();
    Dok.ErgebnisseVerwerfen();
    Dok.Zurueckholen("/anderswo/alt.skn", true);
    EXPECT_EQ(Dok.DateiName(), "/anderswo/alt.skn");
    EXPECT_TRUE(Dok.Daten().Aufgabe.MueMinSollRestriktEnabled);
    Dok.Leeren(nullptr);
    // Six calls give six notices in this order. Zurueckholen takes the new file name but keeps the
    // project text. Leeren is told as new content.
    EXPECT_EQ(P.N, (Liste{"Bearbeitet", "Bearbeitet", "Vermerkt", "Vermerkt", "Name gleitstein_polynom.skn", "Inhalt"}));
}

TEST(SknDokument, TheEndIsToldOnceAlsoWithoutClosing)
{
    Protokoll P;
    {
        TSknDokument Dok;
        P.Binden(Dok);
        Dok.Schliessen();
        // A second Schliessen sends nothing more.
        Dok.Schliessen();
    }
    EXPECT_EQ(P.N, (Liste{"Schluss"}));
    Protokoll Q;
    {
        TSknDokument Dok;
        Q.Binden(Dok);
    }
    // Destroying the document without closing it still sends the end exactly once.
    EXPECT_EQ(Q.N, (Liste{"Schluss"}));
}
