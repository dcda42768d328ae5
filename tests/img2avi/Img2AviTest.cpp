// The video tool: its command line, the arguments it hands to ffmpeg, and whole runs with a
// stand-in ffmpeg and, when one is installed, the real one.
#include "img2avi/Img2Avi.h"
#include "shared/SafeFile.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using Args = std::vector<std::string>;

// A 2 × 2 BMP (24 bit, bottom-up rows padded to 4 bytes).
std::string Bmp(uint8_t r, uint8_t g, uint8_t b)
{
    // Appends the n low bytes of v, least significant first; for example le(s, 70, 4) adds the
    // bytes 70, 0, 0, 0.
    auto le = [](std::string &s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string s = "BM";
    // The file size is the 54 header bytes plus 16 pixel bytes: each row of 2 pixels takes 6 bytes
    // and is padded to 8, and there are 2 rows.
    le(s, 54 + 16, 4);
    le(s, 0, 4);
    // Pixel data starts at 54, right after the 14-byte file header and the 40-byte info header
    // that begins with its own size.
    le(s, 54, 4);
    le(s, 40, 4);
    // Width 2 and a positive height 2, which makes the rows bottom-up; then 1 plane and 24 bits
    // per pixel.
    le(s, 2, 4);
    le(s, 2, 4);
    le(s, 1, 2);
    le(s, 24, 2);
    // No compression, and 16 bytes of image data, which matches the size above.
    le(s, 0, 4);
    le(s, 16, 4);
    le(s, 2835, 4);
    le(s, 2835, 4);
    // Palette size and count of important colours, both unused at 24 bits.
    le(s, 0, 4);
    le(s, 0, 4);
    for (int y = 0; y < 2; ++y) {
        // BMP stores each pixel as blue, green, red.
        for (int x = 0; x < 2; ++x) s += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
        // The 2 padding bytes bring each 6-byte row up to 8, a multiple of 4.
        s += std::string(2, '\0');
    }
    return s;
}

// Frames 1 … n and their list file in Dir; the list's name.
std::string Frames(const std::string &Dir, int n)
{
    std::string liste;
    for (int i = 1; i <= n; ++i) {
        const std::string f = Dir + "/" + std::to_string(i) + ".bmp";
        // Frame i gets red i × 20, so frames differ from each other; n stays small enough that the
        // value fits in a byte, for example 6 × 20 = 120.
        EXPECT_TRUE(SaveFileAtomic(f, Bmp(static_cast<uint8_t>(i * 20), 0, 0)));
        // The list uses CR LF line ends, so the tool's list reader has to drop the CR (see
        // ConcatListQuotesNames).
        liste += f + "\r\n";
    }
    const std::string l = Dir + "/liste_film.txt";
    EXPECT_TRUE(SaveFileAtomic(l, liste));
    return l;
}

void Skript(const std::string &Pfad, const std::string &Text)
{
    // The shebang together with mode 0755 lets the tool start the script directly as its ffmpeg.
    ASSERT_TRUE(SaveFileAtomic(Pfad, "#!/bin/sh\n" + Text));
    ::chmod(Pfad.c_str(), 0755);
}

// Walks the entries of PATH at each ':'. For "/usr/bin:/bin" it checks "/usr/bin/ffmpeg" (a = 0, b
// = 8) and then "/bin/ffmpeg" (a = 9, b = 13); a = 14 then ends the loop. Clamping b to the size
// is what gets the last entry checked. An empty PATH still checks one empty entry, which gives
// "/ffmpeg".
bool FfmpegDa()
{
    const char *pfad = std::getenv("PATH");
    std::string rest = pfad ? pfad : "";
    for (size_t a = 0; a <= rest.size();) {
        const size_t b = std::min(rest.find(':', a), rest.size());
        if (::access((rest.substr(a, b - a) + "/ffmpeg").c_str(), X_OK) == 0) return true;
        a = b + 1;
    }
    return false;
}

} // namespace

// The two paths come first and the options follow in any order. "-f" is required and must be a
// whole number above zero, because "0", "2x" and a missing "-f" all fail. An unknown option fails.
// Without "-c" the codec is "select".
TEST(Img2Avi, CommandLine)
{
    struct {
        Args a;
        bool ok;
        int rate;
        const char *codec;
    } const fall[] = {
        {{"-list", "/m/l.txt", "/m/v.avi", "-f", "21", "-c", "select"}, true, 21, "select"},
        {{"-list", "/m/l.txt", "/m/v.avi", "-f", "7"}, true, 7, "select"},
        {{"-list", "/m/l.txt", "/m/v.avi", "-c", "mjpeg", "-f", "3"}, true, 3, "mjpeg"},
        {{"-list", "/m/l.txt", "/m/v.avi", "-f", "0", "-c", "select"}, false, 0, ""},
        {{"-list", "/m/l.txt", "/m/v.avi", "-f", "2x"}, false, 0, ""},
        {{"-list", "/m/l.txt", "/m/v.avi", "-c", "select"}, false, 0, ""},
        {{"-list", "/m/l.txt"}, false, 0, ""},
        {{"-list", "/m/l.txt", "/m/v.avi", "-f", "5", "-x"}, false, 0, ""},
        {{}, false, 0, ""},
    };
    for (const auto &f : fall) {
        TImg2AviAuftrag a;
        std::string fehler;
        // The size of the argument list tells which case failed.
        EXPECT_EQ(Img2AviArgsLesen(f.a, a, fehler), f.ok) << f.a.size();
        // An error text must appear exactly when parsing fails.
        EXPECT_EQ(fehler.empty(), f.ok);
        if (!f.ok) continue;
        EXPECT_EQ(a.Liste, "/m/l.txt");
        EXPECT_EQ(a.Video, "/m/v.avi");
        EXPECT_EQ(a.Bildrate, f.rate);
        EXPECT_EQ(a.Codec, f.codec);
    }
}

TEST(Img2Avi, FfmpegArguments)
{
    TImg2AviAuftrag a;
    a.Video = "/m/v.avi";
    a.Bildrate = 21;
    // The first "-r" sets the rate of the concat input and the second one the output rate. "-safe
    // 0" lets concat take absolute paths. The pad filter rounds width and height up to even
    // numbers, which yuv420p needs.
    const Args v = FfmpegArgumente(a, "/t/k.txt", "/m/.v.img2avi-9.avi");
    const Args soll = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "concat", "-safe", "0", "-r", "21",
                       "-i", "/t/k.txt", "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p",
                       "-c:v", "mpeg4", "-q:v", "3", "-r", "21", "/m/.v.img2avi-9.avi"};
    EXPECT_EQ(v, soll);
    a.Codec = "mjpeg";
    a.Video = "/m/ohne";
    const Args w = FfmpegArgumente(a, "/t/k.txt", "/m/.ohne.img2avi-9.avi");
    // With mjpeg and a target that has no extension, the list still ends with the output rate and
    // an explicit "-f avi" before the output file.
    EXPECT_EQ(Args(w.end() - 6, w.end()), (Args{"mjpeg", "-r", "21", "-f", "avi", "/m/.ohne.img2avi-9.avi"}));
    // In the private folder, not beside the video: a run killed there leaves nothing in the user's
    // folder.
    EXPECT_EQ(Img2AviZwischendatei("/t/bvk-5", "/m/v.mp4", 9), "/t/bvk-5/img2avi-9.mp4");
    // A target without an extension gets ".avi".
    EXPECT_EQ(Img2AviZwischendatei("/t/bvk-5", "/m/ohne", 9), "/t/bvk-5/img2avi-9.avi");
}

TEST(Img2Avi, ConcatListQuotesNames)
{
    // Leading blanks and a trailing CR are stripped, and empty lines are dropped.
    EXPECT_EQ(Img2AviBilder({"  /a/1.bmp\r", "", "/a/it's 2.bmp"}), (Args{"/a/1.bmp", "/a/it's 2.bmp"}));
    // Each name goes in single quotes; an embedded quote becomes '\'' (close the quote, an escaped
    // quote, reopen), as the shell does.
    EXPECT_EQ(Img2AviKonkatText({"/a/1.bmp", "/a/it's 2.bmp"}),
              "ffconcat version 1.0\nfile '/a/1.bmp'\nfile '/a/it'\\''s 2.bmp'\n");
}

// A stand-in ffmpeg that records its arguments and writes the target; then one that fails, one
// that writes nothing, and none at all: only the first run succeeds.
TEST(Img2Avi, ResultOnlyWhenTheVideoWasWritten)
{
    TTempDir t;
    const std::string liste = Frames(t.Path.string(), 3);
    const std::string video = t / "film.avi";
    // "ff-gut" writes each argument on its own line to args.txt, then treats the last argument as
    // the target and writes "avi" into it.
    Skript(t / "ff-gut", "for a; do echo \"$a\"; done > '" + (t / "args.txt") + "'\nfor a; do z=\"$a\"; done\necho avi > \"$z\"\n");
    Skript(t / "ff-fehler", "exit 3\n");
    Skript(t / "ff-leer", "exit 0\n");
    const Args args = {"-list", liste, video, "-f", "2", "-c", "select"};
    ::setenv("IMG2AVI_FFMPEG", (t / "ff-gut").c_str(), 1);
    EXPECT_EQ(Img2AviMain(args), 0);
    EXPECT_TRUE(std::filesystem::exists(video));
    std::vector<std::string> aufruf;
    ASSERT_TRUE(ReadTextLines(t / "args.txt", aufruf));
    ASSERT_GE(aufruf.size(), 13u);
    // Index 10 is the value after the first "-r", the input rate; at least 13 lines also cover
    // "-i" and the list file.
    EXPECT_EQ(aufruf[10], "2");
    // ffmpeg writes to the intermediate in the private folder, named after the pid, and not to the
    // video itself; after the run that file no longer exists.
    EXPECT_EQ(aufruf.back(), Img2AviZwischendatei(PrivateTempDir(), video, ::getpid()));
    EXPECT_FALSE(std::filesystem::exists(aufruf.back()));
    std::string b;
    ASSERT_TRUE(ReadFileBytes(video, b));
    EXPECT_EQ(b, "avi\n");
    std::filesystem::remove(video);
    // A failing exit, a zero exit that writes nothing, and a program that does not exist must each
    // give a non-zero result and leave no video.
    for (const char *ff : {"ff-fehler", "ff-leer", "gibt-es-nicht"}) {
        ::setenv("IMG2AVI_FFMPEG", (t / ff).c_str(), 1);
        EXPECT_NE(Img2AviMain(args), 0) << ff;
        EXPECT_FALSE(std::filesystem::exists(video)) << ff;
    }
    ::setenv("IMG2AVI_FFMPEG", (t / "ff-gut").c_str(), 1);
    EXPECT_NE(Img2AviMain({"-list", t / "fehlt.txt", video, "-f", "2", "-c", "select"}), 0);
    ::unsetenv("IMG2AVI_FFMPEG");
}

// A target that the save refuses costs no encoding: ffmpeg is not started, and the target stays
// as it was. As a user without root rights this holds for a write-protected video too.
TEST(Img2Avi, RefusedTargetStartsNoFfmpeg)
{
    TTempDir t;
    const std::string liste = Frames(t.Path.string(), 2);
    const std::string lief = t / "ffmpeg-lief";
    Skript(t / "ff", "touch '" + lief + "'\nfor a; do z=\"$a\"; done\necho avi > \"$z\"\n");
    ::setenv("IMG2AVI_FFMPEG", (t / "ff").c_str(), 1);
    std::filesystem::create_directory(t.Path / "ordner.avi");
    EXPECT_NE(Img2AviMain({"-list", liste, t / "ordner.avi", "-f", "2", "-c", "select"}), 0);
    // The directory given as the target is left empty: nothing is written into it.
    EXPECT_TRUE(std::filesystem::is_empty(t.Path / "ordner.avi"));
    EXPECT_NE(Img2AviMain({"-list", liste, t / "fehlt/film.avi", "-f", "2", "-c", "select"}), 0);
    EXPECT_FALSE(std::filesystem::exists(lief));

    const std::string video = t / "film.avi";
    ASSERT_TRUE(SaveFileAtomic(video, "alt"));
    ASSERT_EQ(::chmod(video.c_str(), 0444), 0);
    // Root could write to the 0444 file anyway, so this check runs without privileges; the lambda
    // returns whether its own expectations held.
    EXPECT_TRUE(RunUnprivileged([&] {
        EXPECT_NE(Img2AviMain({"-list", liste, video, "-f", "2", "-c", "select"}), 0);
        EXPECT_FALSE(std::filesystem::exists(lief));
        std::string b;
        EXPECT_TRUE(ReadFileBytes(video, b));
        EXPECT_EQ(b, "alt");
        return !HasFailure();
    }));
    ::unsetenv("IMG2AVI_FFMPEG");
}

TEST(Img2Avi, RealFfmpegWritesAnAvi)
{
    if (!FfmpegDa()) GTEST_SKIP() << "ffmpeg is not installed";
    TTempDir t;
    const std::string liste = Frames(t.Path.string(), 6);
    const std::string video = t / "film.avi";
    ::unsetenv("IMG2AVI_FFMPEG");
    // With IMG2AVI_FFMPEG unset, the built tool runs the ffmpeg it finds itself.
    ASSERT_EQ(Img2AviStarten(BVK_PROGRAM_DIR "/img2avi", {"-list", liste, video, "-f", "4", "-c", "select"}), 0);
    std::string b;
    ASSERT_TRUE(ReadFileBytes(video, b));
    ASSERT_GT(b.size(), 64u);
    // An AVI starts with "RIFF", a 4-byte size, and then "AVI ".
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(8, 4), "AVI ");
    // Nothing left over beside the video.
    int dateien = 0;
    // Counts hidden entries, the form a leftover such as ".film.img2avi-N.avi" beside the video
    // would take.
    for (const auto &e : std::filesystem::directory_iterator(t.Path)) dateien += e.path().filename().string()[0] == '.';
    EXPECT_EQ(dateien, 0);
}
