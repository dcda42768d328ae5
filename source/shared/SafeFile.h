#pragma once
// Whole-file reads and crash-safe saves: a save writes a temporary file beside the target and
// renames it over the target only when every step succeeded, so a failed save keeps the old file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Opens Path for reading when it is a regular file, else -1 (a named pipe is refused at once, not
// waited on). The caller closes the descriptor.
int OpenRegularFile(const std::string &Path);
// Whether an item of a command line names something to open: it exists (a link is followed) and
// is no folder. A pipe or a device counts: its reader refuses it with its message.
bool NamesFileToOpen(const std::string &Path);
// A file larger than MaxBytes is refused by its size before anything is read (errno EFBIG).
bool ReadFileBytes(const std::string &Path, std::string &Bytes, size_t MaxBytes = size_t(1) << 30);
// The target is the file that opening Path for writing would reach: a symbolic link is followed to
// the file it ends at, which is replaced in its own folder, and the link stays. A target that is no
// plain file, or that the user may not write, is refused before anything is written. A replaced
// file keeps its mode and, where the user may set it, its group; a further hard link keeps the
// old content.
// The temporary file is ".<name>.~bvk.XXXXXX" beside the target, locked while the save runs. A
// save first removes such files of its target that no running save holds: leftovers of a killed
// one. No other file is touched, whatever its name. On failure errno tells why.
bool SaveFileAtomic(const std::string &Path, std::string_view Bytes);
// False (errno set) when a save to Path would be refused at once: lets a writer whose bytes take
// long to produce give up before it starts.
bool SaveTargetWritable(const std::string &Path);
// The same save for a writer that produces its bytes piece by piece: Produce calls Write (false
// when writing failed) and returns false to abandon the save.
using TFileWrite = std::function<bool(std::string_view Bytes)>;
bool SaveFileAtomic(const std::string &Path, const std::function<bool(const TFileWrite &Write)> &Produce);

// Limits of a text format, far above any real file of its kind: a file beyond one of them cannot
// be of that kind. Line lengths are in bytes of the file, without the line end.
struct TTextBounds {
    size_t MaxBytes;
    size_t MaxLineBytes;
    size_t MaxLines;
};
// Text files read with no format of their own in mind.
inline constexpr TTextBounds AnyTextBounds{size_t(64) << 20, size_t(1) << 20, size_t(1) << 20};

// Reads a text file (UTF-8 when valid, else Windows-1252) into UTF-8 lines. A file beyond Bounds
// is refused (errno EFBIG): by its size before anything is read, else at the first line past a
// limit, so that it is never held whole.
bool ReadTextLines(const std::string &Path, std::vector<std::string> &Lines,
                   const TTextBounds &Bounds = AnyTextBounds);
// Writes UTF-8 lines as Windows-1252 with CR LF after every line.
bool SaveTextLines(const std::string &Path, const std::vector<std::string> &Lines);
std::string JoinCrLf(const std::vector<std::string> &Lines);

// The private per-user folder (mode 0700) below the temporary folder; "" when it cannot be made safe.
std::string PrivateTempDir();
