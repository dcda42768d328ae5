#pragma once
// The video tool beside the main program: reads the list of frame pictures that the film export
// wrote and has ffmpeg turn it into a video file. Command line:
//   img2avi -list <list file> <video file> -f <frames per second> -c <codec | select>
#include <string>
#include <vector>

struct TImg2AviAuftrag {
    std::string Liste, Video;
    int Bildrate = 0;
    std::string Codec = "select";
};

// False with a German reason for a command line that is not the one above.
bool Img2AviArgsLesen(const std::vector<std::string> &Args, TImg2AviAuftrag &A, std::string &Fehler);
// The frames of a list file's lines: blank lines dropped, blanks around a name removed.
std::vector<std::string> Img2AviBilder(const std::vector<std::string> &Zeilen);
// ffmpeg's concat list of the frames, one frame each.
std::string Img2AviKonkatText(const std::vector<std::string> &Bilder);
// The file ffmpeg writes in the private folder Ordner before the video is saved from it; it has
// the video's extension, from which ffmpeg takes the container.
std::string Img2AviZwischendatei(const std::string &Ordner, const std::string &Video, long Kennung);
// ffmpeg's arguments (without the program name). "select" takes MPEG-4 part 2, which every
// ffmpeg build can write into an AVI container.
std::vector<std::string> FfmpegArgumente(const TImg2AviAuftrag &A, const std::string &KonkatDatei,
                                         const std::string &Ziel);

// Runs Program (looked up on PATH) with the arguments and waits; its exit code, -1 when it could
// not be started or did not end normally.
int Img2AviStarten(const std::string &Program, const std::vector<std::string> &Args);
// The whole tool: 0 only when the video file was written (through the atomic save, so a target
// that it refuses is refused before ffmpeg runs). ffmpeg is the program named by the
// environment variable IMG2AVI_FFMPEG, else "ffmpeg".
int Img2AviMain(const std::vector<std::string> &Args);
