// Every file the programs write goes to the file that its name stands for, as opening it for
// writing would find it: through a chain of links to the file at its end (the links stay), a
// dangling link creates the file it names, a file the user may not write and a folder are
// refused with nothing written, and a replaced file keeps its mode and group.
#include "img2avi/Img2Avi.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/PolDatei.h"
#include "selkan/film/FilmRegeln.h"
#include "selkan/film/GifAnimation.h"
#include "selkan/shell/Druckbericht.h"
#include "shared/ExcelMappe.h"
#include "shared/IniFile.h"
#include "shared/SafeFile.h"
#include "shared/SknPreferences.h"
#include "shared/xlsx/XlsxWriter.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "vortan/engine/IsoArray.h"
#include "vortan/engine/IsoGraphicFile.h"
#include "vortan/engine/VortanData.h"
#include "vortan/graphic/IsoGraph2D.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TSchreiber {
    std::string Name;
    std::function<bool(const std::string &Pfad)> Speichern;
    // False for a writer that stamps the time into its file or keeps what the file it replaces
    // held: then only a change is checked.
    bool GleicherInhalt = true;
};

std::string Inhalt(const fs::path &Pfad)
{
    std::string B;
    return ReadFileBytes(Pfad.string(), B) ? B : "<nicht lesbar>";
}

// A document stamps the date and time of its save: those lines are left out where contents are
// compared, so a save in the next second still counts as the same content.
std::string OhneZeit(const std::string &Text)
{
    std::string R;
    size_t Anfang = 0;
    while (Anfang < Text.size()) {
        size_t Ende = Text.find('\n', Anfang);
        Ende = Ende == std::string::npos ? Text.size() : Ende + 1;
        const std::string_view Zeile(Text.data() + Anfang, Ende - Anfang);
        if (!Zeile.starts_with("Datum: ") && !Zeile.starts_with("Zeit: ")) R.append(Zeile);
        Anfang = Ende;
    }
    return R;
}

std::vector<std::string> Namen(const fs::path &Ordner)
{
    std::vector<std::string> N;
    for (const auto &E : fs::directory_iterator(Ordner)) N.push_back(E.path().filename().string());
    std::sort(N.begin(), N.end());
    return N;
}

void Schreiben(const fs::path &Pfad, const std::string &Bytes, mode_t Modus = 0644)
{
    fs::remove(Pfad);
    ASSERT_TRUE(SaveFileAtomic(Pfad.string(), Bytes)) << Pfad;
    ASSERT_EQ(::chmod(Pfad.c_str(), Modus), 0) << Pfad;
}

mode_t Modus(const fs::path &Pfad)
{
    struct stat St {};
    return ::stat(Pfad.c_str(), &St) == 0 ? St.st_mode & 07777 : 0;
}

// The writers of both programs and the video tool, each with the data it saves. Werkzeug is a
// folder for what the video tool reads (frames, list, a stand-in ffmpeg).
class TAlleSchreiber {
public:
    void Vorbereiten(const fs::path &Werkzeug)
    {
        ASSERT_TRUE(GetriebeDatenLaden(*FDok, BVK_TEST_DATA "/skn/kurbel_tabellen.skn", true));
        FDruck.Vorbereiten(*FDok);
        FMappe.Blaetter.resize(1);
        FMappe.Blaetter[0].Name = "Eingabe";
        FMappe.Blaetter[0].Text(1, 1, "GETRIEBESTRUKTUR");
        const uint32_t Bild[4] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
        ASSERT_TRUE(FGif.AddFrame(Bild, 2, 2, 8, false, true, 100));
        FGif.Finish();
        static int Argc = 1;
        static char Name[] = "SaveTargetTest";
        static char *Argv[] = {Name, nullptr};
        static QApplication App(Argc, Argv);
        FBild = std::make_unique<TIsoGraph2D>();
        FBild->resize(8, 8);
        FBild->Render(FGitter.Grid);
        fs::create_directories(Werkzeug);
        const std::string Frame = (Werkzeug / "1.bmp").string();
        ASSERT_TRUE(SaveFileAtomic(Frame, "BM"));
        FListe = (Werkzeug / "liste.txt").string();
        ASSERT_TRUE(FilmListeSpeichern(FListe, {Frame}));
        const std::string Ffmpeg = (Werkzeug / "ffmpeg").string();
        ASSERT_TRUE(SaveFileAtomic(Ffmpeg, "#!/bin/sh\nfor a; do z=\"$a\"; done\necho avi > \"$z\"\n"));
        ASSERT_EQ(::chmod(Ffmpeg.c_str(), 0755), 0);
        ::setenv("IMG2AVI_FFMPEG", Ffmpeg.c_str(), 1);
    }
    ~TAlleSchreiber() { ::unsetenv("IMG2AVI_FFMPEG"); }

    std::vector<TSchreiber> Liste()
    {
        return {
            {"Dokument", [this](const std::string &P) { return GetriebeDatenSpeichern(*FDok, P); }},
            {"Projekt", [this](const std::string &P) { return VortanDataSave(FProjekt, P); }},
            {"Einstellungen", [this](const std::string &P) { return FPrefs.SaveToFile(P); }},
            {"skn.ini",
             [](const std::string &P) {
                 TIniFile I(P);
                 I.WriteString("Optionen", "Farbe", "rot");
                 return I.UpdateFile();
             },
             false},
            {"Grafikdatei", [this](const std::string &P) { return IsoArraySaveToFile(FGitter.Grid, P, *FPfad); }},
            {"Bildexport", [this](const std::string &P) { return FBild->SaveBitmap(QString::fromStdString(P)); }},
            {"Arbeitsmappe",
             [this](const std::string &P) {
                 std::string Fehler;
                 return ExcelMappeSpeichern(FMappe, P, Fehler);
             },
             false},
            {"Polexport", [this](const std::string &P) { return PolDateiSchreiben(FDok.get(), P); }},
            {"Druckdatei", [this](const std::string &P) { return DruckdateiErstellen(P, *FDok, FDruck, "Prüfung"); }},
            {"Bildliste", [](const std::string &P) { return FilmListeSpeichern(P, {"/film/1.bmp", "/film/2.bmp"}); }},
            {"GIF", [this](const std::string &P) { return FGif.SaveToFile(P); }},
            {"Video", [this](const std::string &P) {
                 return Img2AviMain({"-list", FListe, P, "-f", "2", "-c", "select"}) == 0;
             }},
        };
    }

private:
    std::unique_ptr<TGetriebeDaten> FDok = GetriebeDatenNew();
    TDruckAuswahl FDruck;
    TVortanData FProjekt;
    TSKNPreferences FPrefs;
    TIsoArrayHolder FGitter;
    std::unique_ptr<TIsoPath> FPfad = std::make_unique<TIsoPath>();
    TExcelMappe FMappe;
    TGifAnimation FGif;
    std::unique_ptr<TIsoGraph2D> FBild;
    std::string FListe;
};

// The writers and a folder "ablage" for their targets.
class SaveTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(T.Path.empty());
        ASSERT_NO_FATAL_FAILURE(Alle.Vorbereiten(T.Path / "werkzeug"));
        fs::create_directories(Ablage);
    }

    TTempDir T;
    TAlleSchreiber Alle;
    const fs::path Ablage = T.Path / "ablage";
};

} // namespace

// Links, relative and absolute and in a chain, lead to the file at their end; a dangling one to
// the file it names. The links stay links, and nothing appears beside them.
TEST_F(SaveTarget, EveryWriterFollowsLinks)
{
    const fs::path Ordner = T.Path / "ordner";
    fs::create_directories(Ordner);
    const fs::path Ziel = Ablage / "ziel";
    const std::vector<std::pair<std::string, std::string>> Links = {
        {"relativ", "../ablage/ziel"}, {"absolut", Ziel.string()}, {"kette", "relativ"},
        {"kette-absolut", (Ordner / "absolut").string()}, {"haengt", "../ablage/neu"}};
    for (const auto &[Name, Wohin] : Links) fs::create_symlink(Wohin, Ordner / Name);
    const std::vector<std::string> ImOrdner = Namen(Ordner);

    for (const TSchreiber &S : Alle.Liste()) {
        SCOPED_TRACE(S.Name);
        const fs::path Referenz = T.Path / "referenz";
        fs::remove(Referenz);
        ASSERT_TRUE(S.Speichern(Referenz.string()));
        const std::string Neu = Inhalt(Referenz);
        for (const auto &[Name, Wohin] : Links) {
            SCOPED_TRACE(Name);
            const bool Haengt = Name == "haengt";
            const fs::path Endet = Haengt ? Ablage / "neu" : Ziel;
            fs::remove(Ablage / "neu");
            if (!Haengt) Schreiben(Ziel, "alt");
            EXPECT_TRUE(S.Speichern((Ordner / Name).string()));
            EXPECT_EQ(Namen(Ordner), ImOrdner);
            for (const auto &[L, W] : Links) EXPECT_EQ(fs::read_symlink(Ordner / L).string(), W) << L;
            const std::vector<std::string> InAblage = Haengt ? std::vector<std::string>{"neu", "ziel"}
                                                             : std::vector<std::string>{"ziel"};
            EXPECT_EQ(Namen(Ablage), InAblage);
            if (S.GleicherInhalt) {
                EXPECT_EQ(OhneZeit(Inhalt(Endet)), OhneZeit(Neu));
            } else {
                EXPECT_NE(Inhalt(Endet), "alt");
            }
            EXPECT_FALSE(Inhalt(Endet).empty());
        }
    }
}

// A folder in place of the file is not replaced, whoever saves.
TEST_F(SaveTarget, EveryWriterRefusesAFolder)
{
    fs::create_directories(Ablage / "ordner");
    fs::create_symlink("ordner", Ablage / "zum-ordner");
    for (const TSchreiber &S : Alle.Liste()) {
        SCOPED_TRACE(S.Name);
        for (const char *Name : {"ordner", "zum-ordner"}) {
            EXPECT_FALSE(S.Speichern((Ablage / Name).string())) << Name;
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(Ablage / "ordner")));
            EXPECT_TRUE(fs::is_empty(Ablage / "ordner"));
            EXPECT_EQ(Namen(Ablage), (std::vector<std::string>{"ordner", "zum-ordner"}));
        }
    }
}

// As a user without root rights: a write-protected file, also reached through a link, is refused
// and stays as it was, no temporary file is left; a file of one of the user's other groups keeps
// its mode and group.
TEST_F(SaveTarget, EveryWriterKeepsProtectionModeAndGroup)
{
    fs::create_symlink("fest", Ablage / "zu-fest");
    const std::vector<TSchreiber> Liste = Alle.Liste();
    const bool Bestanden = RunUnprivileged([&] {
        const gid_t Gruppe = SecondGroup();
        for (const TSchreiber &S : Liste) {
            SCOPED_TRACE(S.Name);
            for (const char *Name : {"fest", "zu-fest"}) {
                SCOPED_TRACE(Name);
                Schreiben(Ablage / "fest", "alt", 0444);
                EXPECT_FALSE(S.Speichern((Ablage / Name).string()));
                EXPECT_EQ(Inhalt(Ablage / "fest"), "alt");
                EXPECT_EQ(Modus(Ablage / "fest"), 0444u);
                EXPECT_EQ(Namen(Ablage), (std::vector<std::string>{"fest", "zu-fest"}));
            }
            fs::remove(Ablage / "fest");

            Schreiben(Ablage / "gruppe", "alt", 0640);
            if (Gruppe != static_cast<gid_t>(-1)) {
                EXPECT_EQ(::chown((Ablage / "gruppe").c_str(), uid_t(-1), Gruppe), 0);
            }
            EXPECT_TRUE(S.Speichern((Ablage / "gruppe").string()));
            struct stat St {};
            EXPECT_EQ(::stat((Ablage / "gruppe").c_str(), &St), 0);
            EXPECT_EQ(St.st_mode & 07777, 0640u);
            if (Gruppe != static_cast<gid_t>(-1)) {
                EXPECT_EQ(St.st_gid, Gruppe);
            }
            EXPECT_NE(Inhalt(Ablage / "gruppe"), "alt");
            fs::remove(Ablage / "gruppe");
            EXPECT_EQ(Namen(Ablage), std::vector<std::string>{"zu-fest"});
        }
        return !::testing::Test::HasFailure();
    });
    EXPECT_TRUE(Bestanden);
}
