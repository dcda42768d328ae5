/*
 * Turns a list file of picture paths into one video file by checking the command line, every
 * picture and the target, writing an ffmpeg concat list into a private temporary folder and
 * running ffmpeg on it there. Img2AviMain runs the steps in that order and stops at the first
 * failure with a message on stderr. ffmpeg's output is then copied to the requested video through
 * SaveFileAtomic. Both temporary files carry the process id in their names and are removed again
 * once ffmpeg has ended. The exit code is 0 on success, 2 for a bad command line and 1 for every
 * other failure.
 */
#include "img2avi/Img2Avi.h"

#include "shared/SafeFile.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

// posix_spawnp gets the current environment through this, so the child sees the same PATH and
// variables.
extern char **environ;

namespace {

// Returns an empty string when S holds only blanks, tabs or line ends; otherwise the part between
// the first and last other character, e.g. "  a.png\r" gives "a.png".
std::string Trim(const std::string &S)
{
    const size_t a = S.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = S.find_last_not_of(" \t\r\n");
    return S.substr(a, b - a + 1);
}

// True only for an existing regular file; stat follows symbolic links, so a link to a picture
// counts, while a folder or a missing path does not.
bool Datei(const std::string &P)
{
    struct stat s {};
    return ::stat(P.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

void Melden(const std::string &Text) { std::fprintf(stderr, "img2avi: %s\n", Text.c_str()); }

} // namespace

// A and Fehler are reset first, so nothing from an earlier call survives. Options may come in any
// order and may repeat; the last one wins. An option whose values are missing at the end of Args
// falls to the unknown-argument branch. A bad -f, a bad -c or an unknown word fails at once. -list
// and -f are required, and -c keeps its default "select".
bool Img2AviArgsLesen(const std::vector<std::string> &Args, TImg2AviAuftrag &A, std::string &Fehler)
{
    A = {};
    Fehler.clear();
    bool liste = false, rate = false;
    for (size_t i = 0; i < Args.size(); ++i) {
        const std::string &a = Args[i];
        // liste is true only when both names are non-empty, so an empty name ends in the usage
        // message below.
        if (a == "-list" && i + 2 < Args.size()) {
            A.Liste = Args[i + 1];
            A.Video = Args[i + 2];
            liste = !A.Liste.empty() && !A.Video.empty();
            i += 2;
        } else if (a == "-f" && i + 1 < Args.size()) {
            const std::string &t = Args[++i];
            int v = 0;
            // from_chars must consume the whole text: "25" gives 25, while "25x" and "" fail, and
            // "0" parses but is outside 1..1000.
            const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
            rate = r.ec == std::errc() && r.ptr == t.data() + t.size() && v >= 1 && v <= 1000;
            if (!rate) {
                Fehler = "Ungültige Bildrate: " + t;
                return false;
            }
            A.Bildrate = v;
        } else if (a == "-c" && i + 1 < Args.size()) {
            A.Codec = Args[++i];
            if (A.Codec.empty() || A.Codec[0] == '-') {
                Fehler = "Ungültiger Codec: " + A.Codec;
                return false;
            }
        } else {
            Fehler = "Unbekanntes Argument: " + a;
            return false;
        }
    }
    // Only reached when the loop set no error: a missing list wins over a missing rate, and the
    // result is true only when neither applies.
    if (!liste) Fehler = "Aufruf: img2avi -list <Listendatei> <Videodatei> -f <Bilder pro Sekunde> -c select";
    else if (!rate) Fehler = "Die Bildrate (-f) fehlt.";
    return Fehler.empty();
}

std::vector<std::string> Img2AviBilder(const std::vector<std::string> &Zeilen)
{
    std::vector<std::string> v;
    for (const std::string &z : Zeilen)
        if (std::string t = Trim(z); !t.empty()) v.push_back(std::move(t));
    return v;
}

// The header line comes first, then one file line per picture in list order. No duration lines are
// written; FfmpegArgumente gives the rate before the input.
std::string Img2AviKonkatText(const std::vector<std::string> &Bilder)
{
    std::string s = "ffconcat version 1.0\n";
    for (const std::string &b : Bilder) {
        // Quoted: a ' inside the name closes the quote, escapes itself and opens it again.
        s += "file '";
        // Example: it's.png becomes file 'it'\''s.png'.
        for (char c : b) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
        s += "'\n";
    }
    return s;
}

// Example: Ordner /tmp/x, Video film.mp4 and Kennung 4711 give /tmp/x/img2avi-4711.mp4; a Video
// without an extension gets .avi.
std::string Img2AviZwischendatei(const std::string &Ordner, const std::string &Video, long Kennung)
{
    const std::filesystem::path p(Video);
    return Ordner + "/img2avi-" + std::to_string(Kennung) +
           (p.has_extension() ? p.extension().string() : std::string(".avi"));
}

// Order: quiet, non-interactive and overwrite flags, then the concat input read at the given rate
// with -safe 0 so that absolute paths in the list are accepted, then padding and pixel format
// (641x481 frames become 642x482), the codec, the output rate and the target. The container is
// forced to AVI only when the video name has no extension, to match the .avi name from
// Img2AviZwischendatei.
std::vector<std::string> FfmpegArgumente(const TImg2AviAuftrag &A, const std::string &KonkatDatei,
                                         const std::string &Ziel)
{
    const std::string rate = std::to_string(A.Bildrate);
    std::vector<std::string> v = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                  "-f", "concat", "-safe", "0", "-r", rate, "-i", KonkatDatei};
    // 4:2:0 needs even sizes; the frames keep any size.
    v.insert(v.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p"});
    // "select" maps to mpeg4 at a fixed quality scale; any other text goes to -c:v unchanged.
    if (A.Codec == "select") v.insert(v.end(), {"-c:v", "mpeg4", "-q:v", "3"});
    else v.insert(v.end(), {"-c:v", A.Codec});
    v.insert(v.end(), {"-r", rate});
    if (!std::filesystem::path(A.Video).has_extension()) v.insert(v.end(), {"-f", "avi"});
    v.push_back(Ziel);
    return v;
}

// The argv pointers point into Program and Args, which outlive the call, and the array ends with
// the null entry that spawn needs. posix_spawnp searches PATH when Program has no slash. A spawn
// error, a wait error or a child ended by a signal gives -1. That cannot collide with a real exit
// status, which is 0 to 255.
int Img2AviStarten(const std::string &Program, const std::vector<std::string> &Args)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(Program.c_str()));
    for (const std::string &a : Args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, Program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // EINTR only means a signal came before the child ended, so the wait is repeated; any other
    // error gives up.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Img2AviMain(const std::vector<std::string> &Args)
{
    TImg2AviAuftrag a;
    std::string fehler;
    if (!Img2AviArgsLesen(Args, a, fehler)) {
        Melden(fehler);
        return 2;
    }
    std::vector<std::string> zeilen;
    if (!ReadTextLines(a.Liste, zeilen)) {
        Melden("Die Listendatei " + a.Liste + " kann nicht gelesen werden.");
        return 1;
    }
    const std::vector<std::string> bilder = Img2AviBilder(zeilen);
    if (bilder.empty()) {
        Melden("Die Listendatei enthält keine Bilder.");
        return 1;
    }
    // Every picture is checked before anything is written, so a missing frame stops the run
    // without a temporary file.
    for (const std::string &b : bilder)
        if (!Datei(b)) {
            Melden("Das Bild " + b + " fehlt.");
            return 1;
        }
    // A target that the save would refuse costs no encoding.
    if (!SaveTargetWritable(a.Video)) {
        Melden("Die Videodatei " + a.Video + " wurde nicht geschrieben.");
        return 1;
    }
    const std::string tmp = PrivateTempDir();
    if (tmp.empty()) {
        Melden("Kein temporärer Ordner.");
        return 1;
    }
    // The process id keeps the names of concurrent runs apart.
    const std::string konkat = tmp + "/img2avi-" + std::to_string(::getpid()) + ".txt";
    if (!SaveFileAtomic(konkat, Img2AviKonkatText(bilder))) {
        Melden("Die Bildliste für ffmpeg kann nicht geschrieben werden.");
        return 1;
    }
    // ffmpeg writes into our private folder; the video itself is written by the same save as
    // every other file, which follows a link and keeps a protected file.
    const std::string ziel = Img2AviZwischendatei(tmp, a.Video, ::getpid());
    // An empty IMG2AVI_FFMPEG counts as unset.
    const char *ff = std::getenv("IMG2AVI_FFMPEG");
    const std::string programm = ff && *ff ? ff : "ffmpeg";
    const int rc = Img2AviStarten(programm, FfmpegArgumente(a, konkat, ziel));
    std::error_code ec;
    // The list goes whatever ffmpeg returned. The error_code overload does not throw, and a failed
    // removal is ignored.
    std::filesystem::remove(konkat, ec);
    if (rc == -1) Melden(programm + " kann nicht gestartet werden.");
    else if (rc != 0) Melden(programm + " endete mit dem Code " + std::to_string(rc) + ".");
    // ffmpeg's output is used only after exit code 0, and only when it opens as a regular file
    // with at least one byte; an empty file counts as not written.
    const int fd = rc == 0 ? OpenRegularFile(ziel) : -1;
    struct stat s {};
    bool geschrieben = fd >= 0 && ::fstat(fd, &s) == 0 && s.st_size > 0;
    if (geschrieben) {
        // The callback streams the intermediate file in 64 KiB blocks into the save's writer. It
        // retries a read that EINTR interrupted and returns true at end of file. It returns false
        // on a read error or a refused block.
        geschrieben = SaveFileAtomic(a.Video, [fd](const TFileWrite &Write) {
            char puffer[65536];
            for (;;) {
                const ssize_t n = ::read(fd, puffer, sizeof puffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return n == 0;
                if (!Write(std::string_view(puffer, static_cast<size_t>(n)))) return false;
            }
        });
    }
    // Closing and removal run on every path after ffmpeg, also when the copy failed.
    if (fd >= 0) ::close(fd);
    std::filesystem::remove(ziel, ec);
    if (!geschrieben) {
        // A failing ffmpeg was already reported above, so this message only covers a failed save
        // after a clean ffmpeg run.
        if (rc == 0) Melden("Die Videodatei " + a.Video + " wurde nicht geschrieben.");
        return 1;
    }
    return 0;
}
