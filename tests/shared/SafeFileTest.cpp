#include "shared/SafeFile.h"

#include "support/KilledSave.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// A result file that another program replaced by a named pipe, a folder or a device is refused
// at once: the reader must not wait for a writer that never comes.
TEST(SafeFile, ReadersRefuseAnythingButARegularFileAtOnce)
{
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    const std::string Pipe = Dir / "ergebnis.skn";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);

    const std::vector<std::pair<std::string, std::function<bool(const std::string &)>>> Readers = {
        {"ReadFileBytes", [](const std::string &P) { std::string B; return ReadFileBytes(P, B); }},
        {"ReadTextLines", [](const std::string &P) { std::vector<std::string> L; return ReadTextLines(P, L); }},
    };
    for (const std::string &Path : {Pipe, Dir.Path.string(), std::string("/dev/null")}) {
        for (const auto &[Name, Read] : Readers) {
            SCOPED_TRACE(Name + " " + Path);
            auto Result = std::async(std::launch::async, Read, Path);
            const bool InTime = Result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            if (!InTime) {
                // Releases a reader stuck in the open of the pipe, so the test ends.
                const int Fd = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
                if (Fd >= 0) ::close(Fd);
            }
            EXPECT_TRUE(InTime);
            EXPECT_FALSE(Result.get());
        }
    }
}

namespace {

// The hidden files beside Target whose names start like a save's temporary file of it.
std::vector<std::string> HiddenBeside(const std::string &Folder, const std::string &Target)
{
    std::vector<std::string> Names;
    for (const auto &E : std::filesystem::directory_iterator(Folder)) {
        const std::string N = E.path().filename().string();
        if (N.rfind("." + Target + ".", 0) == 0) Names.push_back(N);
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

std::string Inhalt(const std::string &Path)
{
    std::string B;
    EXPECT_TRUE(ReadFileBytes(Path, B)) << Path;
    return B;
}

} // namespace

// A save killed while it writes leaves its complete temporary file; the next save of that file
// removes it.
TEST(SafeFile, NextSaveRemovesTheFileOfAKilledSave)
{
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    const std::string Ziel = Dir / "plan.skn";
    ASSERT_TRUE(SaveFileAtomic(Ziel, "alt"));
    KilledSave(Ziel, "neu");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(HiddenBeside(Dir.Path, "plan.skn").size(), 1u);
    EXPECT_EQ(Inhalt(Ziel), "alt");

    ASSERT_TRUE(SaveFileAtomic(Ziel, "neuer"));
    EXPECT_TRUE(HiddenBeside(Dir.Path, "plan.skn").empty());
    EXPECT_EQ(Inhalt(Ziel), "neuer");
}

// Another process that saves the same file meanwhile keeps its temporary file and completes.
TEST(SafeFile, SaveLeavesARunningSaveOfTheSameFileAlone)
{
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    const std::string Ziel = Dir / "plan.skn";
    int Bereit[2], Weiter[2];
    ASSERT_EQ(::pipe(Bereit), 0);
    ASSERT_EQ(::pipe(Weiter), 0);
    const pid_t Kind = ::fork();
    ASSERT_GE(Kind, 0);
    if (Kind == 0) {
        const bool Ok = SaveFileAtomic(Ziel, [&](const TFileWrite &Write) {
            char c = 0;
            return Write("von drüben") && ::write(Bereit[1], "1", 1) == 1 && ::read(Weiter[0], &c, 1) == 1;
        });
        ::_exit(Ok ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(Bereit[0], &c, 1), 1);   // the other save is writing now
    const std::vector<std::string> Seine = HiddenBeside(Dir.Path, "plan.skn");
    ASSERT_EQ(Seine.size(), 1u);
    EXPECT_TRUE(SaveFileAtomic(Ziel, "von hier"));
    EXPECT_EQ(HiddenBeside(Dir.Path, "plan.skn"), Seine);
    ASSERT_EQ(::write(Weiter[1], "1", 1), 1);
    int Status = 0;
    ASSERT_EQ(::waitpid(Kind, &Status, 0), Kind);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    EXPECT_EQ(Inhalt(Ziel), "von drüben");
    EXPECT_TRUE(HiddenBeside(Dir.Path, "plan.skn").empty());
    for (const int Fd : {Bereit[0], Bereit[1], Weiter[0], Weiter[1]}) ::close(Fd);
}

namespace {

void WriteFile(const std::string &Path, const std::string &Bytes)
{
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(Fd, 0) << Path;
    ASSERT_EQ(::write(Fd, Bytes.data(), Bytes.size()), static_cast<ssize_t>(Bytes.size())) << Path;
    ::close(Fd);
}

} // namespace

// A save removes what a killed save of its target left behind and nothing else: the user's own
// hidden files and other programs' temporary files beside the target stay byte for byte, whatever
// their names look like.
TEST(SafeFile, SaveRemovesOnlyWhatAKilledSaveLeft)
{
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    const std::string Ziel = Dir / "plan.skn";
    ASSERT_TRUE(SaveFileAtomic(Ziel, "alt"));
    KilledSave(Ziel);
    if (HasFatalFailure()) return;
    const std::vector<std::string> Rest = HiddenBeside(Dir.Path, "plan.skn");
    ASSERT_EQ(Rest.size(), 1u);

    const std::vector<std::string> Fremde = {
        // the user's own hidden files
        ".plan.skn.backup", ".plan.skn.orig12", ".plan.skn.Ab3xY9", ".plan.skn.000000", ".plan.skn.zzZZ99",
        ".plan.skn.bak", ".plan.skn.backup.txt",
        // mkstemp's shape with and without the dot, and other tools' temporary files
        "plan.skn.Ab3xY9", ".plan.skn.XXXXXX", ".plan.skn.tmp", ".plan.skn.swp", ".#plan.skn", "plan.skn~",
        ".plan.skn.tmp.Ab3xY9", ".plan.skn~Ab3xY9", ".plan.skn.Ab3xY9.tmp", "tmpAb3xY9",
        // a killed save's name of another target, or cut short or lengthened
        Rest[0].substr(0, Rest[0].size() - 1), Rest[0] + "z", Rest[0] + ".bak", "x" + Rest[0],
        "." + Rest[0], Rest[0].substr(1), ".plan.sk" + Rest[0].substr(9), ".plan.skn2" + Rest[0].substr(9)};
    for (const auto &N : Fremde) {
        WriteFile(Dir / N, "fremd " + N);
        if (HasFatalFailure()) return;
    }

    ASSERT_TRUE(SaveFileAtomic(Ziel, "neu"));
    EXPECT_FALSE(std::filesystem::exists(Dir.Path / Rest[0]));
    for (const auto &N : Fremde) EXPECT_EQ(Inhalt(Dir / N), "fremd " + N) << N;
    EXPECT_EQ(Inhalt(Ziel), "neu");
}

// Under a killed save's name only a plain file of ours with a single name that no save holds is
// removed: no folder, link, pipe, file with a second name, nor one that a save still holds.
TEST(SafeFile, SaveRemovesNoFolderLinkOrHeldFileUnderASavesName)
{
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    const std::string Ziel = Dir / "plan.skn";
    KilledSave(Ziel);
    if (HasFatalFailure()) return;
    const std::vector<std::string> Rest = HiddenBeside(Dir.Path, "plan.skn");
    ASSERT_EQ(Rest.size(), 1u);
    // The same shape as the leftover, its last six letters replaced.
    const auto Wie = [&](const char *Sechs) { return Rest[0].substr(0, Rest[0].size() - 6) + Sechs; };
    ASSERT_TRUE(std::filesystem::remove(Dir.Path / Rest[0]));

    std::filesystem::create_directory(Dir.Path / Wie("Ordnr1"));
    ASSERT_TRUE(SaveFileAtomic(Dir / "ziel", "ziel"));
    std::filesystem::create_symlink(Dir / "ziel", Dir.Path / Wie("Link01"));
    std::filesystem::create_hard_link(Dir / "ziel", Dir.Path / Wie("Hart01"));
    ASSERT_EQ(::mkfifo((Dir / Wie("Pipe01")).c_str(), 0600), 0);
    WriteFile(Dir / Wie("Gesprt"), "gesperrt");
    const int Gesperrt = ::open((Dir / Wie("Gesprt")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(Gesperrt, 0);
    ASSERT_EQ(::flock(Gesperrt, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(SaveFileAtomic(Ziel, "neu"));
    for (const char *N : {"Ordnr1", "Link01", "Hart01", "Pipe01", "Gesprt"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(Dir.Path / Wie(N)))) << N;
    EXPECT_EQ(Inhalt(Dir / "ziel"), "ziel");
    EXPECT_EQ(Inhalt(Dir / Wie("Gesprt")), "gesperrt");
    EXPECT_EQ(Inhalt(Ziel), "neu");
    ::close(Gesperrt);
}

// A target whose name fills the name limit is saved too, and a killed save of it is cleaned up.
TEST(SafeFile, LongestNamesSaveAndCleanUp)
{
    for (const size_t Laenge : {size_t(200), size_t(250), size_t(255)}) {
        SCOPED_TRACE(Laenge);
        TTempDir Dir;
        ASSERT_FALSE(Dir.Path.empty());
        const std::string Name = std::string(Laenge - 4, 'a') + ".skn";
        const std::string Ziel = Dir / Name;
        ASSERT_TRUE(SaveFileAtomic(Ziel, "alt"));
        KilledSave(Ziel);
        if (HasFatalFailure()) return;
        ASSERT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path), {}), 2);
        ASSERT_TRUE(SaveFileAtomic(Ziel, "neu"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path), {}), 1);
        EXPECT_EQ(Inhalt(Ziel), "neu");
    }
}

// A killed save through a link left its file beside the file at the link's end; the next save
// through the link removes it there, and nothing is left beside the link.
TEST(SafeFile, KilledSaveThroughALinkIsCleanedUpBesideItsTarget)
{
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    std::filesystem::create_directories(Dir.Path / "ordner");
    std::filesystem::create_directories(Dir.Path / "ablage");
    const std::string Link = Dir / "ordner/plan.skn";
    std::filesystem::create_symlink("../ablage/plan.skn", Link);
    ASSERT_TRUE(SaveFileAtomic(Link, "alt"));
    KilledSave(Link);
    if (HasFatalFailure()) return;
    EXPECT_EQ(HiddenBeside(Dir / "ablage", "plan.skn").size(), 1u);
    EXPECT_TRUE(HiddenBeside(Dir / "ordner", "plan.skn").empty());
    ASSERT_TRUE(SaveFileAtomic(Link, "neu"));
    EXPECT_TRUE(HiddenBeside(Dir / "ablage", "plan.skn").empty());
    EXPECT_EQ(Inhalt(Dir / "ablage/plan.skn"), "neu");
    EXPECT_TRUE(std::filesystem::is_symlink(Link));
}

// Root may write a write-protected file, as opening it for writing would let him; it stays
// write-protected.
TEST(SafeFile, RootReplacesAWriteProtectedFile)
{
    if (FileModesBind()) GTEST_SKIP() << "only root may write a write-protected file";
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    const std::string Ziel = Dir / "plan.skn";
    ASSERT_TRUE(SaveFileAtomic(Ziel, "alt"));
    ASSERT_EQ(::chmod(Ziel.c_str(), 0444), 0);
    EXPECT_TRUE(SaveTargetWritable(Ziel));
    EXPECT_TRUE(SaveFileAtomic(Ziel, "neu"));
    EXPECT_EQ(Inhalt(Ziel), "neu");
    struct stat St {};
    ASSERT_EQ(::stat(Ziel.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 07777, 0444u);
}

// The check before a long save refuses what the save refuses, with the same reason, and lets
// through what it writes; neither touches a refused target.
TEST(SafeFile, TargetCheckAgreesWithTheSave)
{
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    const std::filesystem::path D = Dir.Path;
    std::filesystem::create_directories(D / "ordner");
    ASSERT_EQ(::mkfifo((D / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe", D / "zur-pipe");
    std::filesystem::create_symlink("schleife-b", D / "schleife-a");
    std::filesystem::create_symlink("schleife-a", D / "schleife-b");
    std::filesystem::create_symlink("fehlt/neu", D / "ins-nichts");
    // A chain of 41 links is one more than the kernel follows; "kurz" starts a chain of 40.
    for (int i = 0; i < 41; ++i)
        std::filesystem::create_symlink(i == 40 ? std::string("ende") : "kette" + std::to_string(i + 1),
                                        D / ("kette" + std::to_string(i)));
    std::filesystem::create_symlink("kette2", D / "kurz");

    struct {
        const char *Name;
        int Fehler;  // 0: saved
    } const Faelle[] = {
        {"neu", 0}, {"kurz", 0}, {"ordner", EISDIR}, {"pipe", EINVAL}, {"zur-pipe", EINVAL},
        {"schleife-a", ELOOP}, {"kette0", ELOOP}, {"fehlt/neu", ENOENT}, {"ins-nichts", ENOENT},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Name);
        const std::string P = Dir / F.Name;
        const bool Frei = SaveTargetWritable(P);
        const int Grund = errno;
        EXPECT_EQ(Frei ? 0 : Grund, F.Fehler);
        const bool Gespeichert = SaveFileAtomic(P, "neu");
        const int Warum = errno;
        EXPECT_EQ(Gespeichert ? 0 : Warum, F.Fehler);
    }
    EXPECT_EQ(Inhalt(Dir / "ende"), "neu");
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(D / "ordner")));
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(D / "pipe")));
    for (const char *L : {"zur-pipe", "schleife-a", "schleife-b", "kette0", "kurz", "ins-nichts"})
        EXPECT_TRUE(std::filesystem::is_symlink(D / L)) << L;
    size_t Versteckt = 0;
    for (const auto &E : std::filesystem::directory_iterator(D)) Versteckt += E.path().filename().string()[0] == '.';
    EXPECT_EQ(Versteckt, 0u);
}

// As a user without root rights: a write-protected file is refused with "no permission",
// before anything is written, and stays as it was.
TEST(SafeFile, WriteProtectedFileIsRefusedWithoutRootRights)
{
    TTempDir Dir;
    ASSERT_FALSE(Dir.Path.empty());
    const std::string Ziel = Dir / "plan.skn";
    ASSERT_TRUE(SaveFileAtomic(Ziel, "alt"));
    ASSERT_EQ(::chmod(Ziel.c_str(), 0444), 0);
    EXPECT_TRUE(RunUnprivileged([&] {
        errno = 0;
        EXPECT_FALSE(SaveTargetWritable(Ziel));
        EXPECT_EQ(errno, EACCES);
        bool Erzeugt = false;
        errno = 0;
        EXPECT_FALSE(SaveFileAtomic(Ziel, [&](const TFileWrite &Write) { return Erzeugt = Write("neu"); }));
        EXPECT_EQ(errno, EACCES);
        EXPECT_FALSE(Erzeugt);
        EXPECT_EQ(Inhalt(Ziel), "alt");
        EXPECT_TRUE(HiddenBeside(Dir.Path, "plan.skn").empty());
        return !HasFailure();
    }));
}
