#include "shared/SafeFile.h"

#include "shared/TextCodec.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string &path)
{
    // Non-blocking, so a named pipe in place of the file is refused at once instead of waiting
    // for a writer; the check is made on what was opened, not on the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    const bool measured = ::fstat(fd, &st) == 0;
    if (!measured || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        // Callers tell the causes apart by errno: a stale one must not stand for this refusal.
        const int error = !measured || S_ISREG(st.st_mode) ? errno : (S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool NamesFileToOpen(const std::string &path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

// Reads the file whole, refusing it by its size before reading when it is larger than maxBytes,
// and at once when Scan, shown each piece as it arrives, refuses it.
template <class Scan>
bool ReadBounded(const std::string &path, std::string &bytes, size_t maxBytes, Scan &&scan)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    const auto refuse = [fd](int error) {
        ::close(fd);
        errno = error;
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(errno);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return refuse(EFBIG);
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(errno);
        }
        if (n == 0) break;
        // The file may have grown since it was measured.
        if (out.size() + static_cast<size_t>(n) > maxBytes) return refuse(EFBIG);
        if (!scan(std::string_view(buf, static_cast<size_t>(n)))) return refuse(EFBIG);
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    bytes = std::move(out);
    return true;
}

// Counts lines as SplitLines splits them (CR LF, LF or a lone CR ends a line) and refuses the
// first line past the bounds.
class TLineBounds {
public:
    explicit TLineBounds(const TTextBounds &bounds) : bounds_(bounds) {}

    bool operator()(std::string_view piece)
    {
        for (const char c : piece) {
            if (c == '\n' && afterCr_) {
                afterCr_ = false;
            } else if (c == '\n' || c == '\r') {
                afterCr_ = c == '\r';
                if (!EndLine()) return false;
            } else {
                afterCr_ = false;
                if (++lineBytes_ > bounds_.MaxLineBytes) return false;
            }
        }
        return true;
    }
    // A last line without a line end counts too.
    bool Finish() { return lineBytes_ == 0 || EndLine(); }

private:
    bool EndLine()
    {
        lineBytes_ = 0;
        return ++lines_ <= bounds_.MaxLines;
    }

    TTextBounds bounds_;
    size_t lineBytes_ = 0;
    size_t lines_ = 0;
    bool afterCr_ = false;
};

} // namespace

bool ReadFileBytes(const std::string &path, std::string &bytes, size_t maxBytes)
{
    return ReadBounded(path, bytes, maxBytes, [](std::string_view) { return true; });
}

bool SaveFileAtomic(const std::string &path, std::string_view bytes)
{
    return SaveFileAtomic(path, [bytes](const TFileWrite &write) { return write(bytes); });
}

namespace {

// A save's temporary file is ".<base>.~bvk." and mkstemp's six letters or digits. The marker is
// what tells a killed save's file from the user's own ".plan.skn.backup" or another tool's
// ".plan.skn.Ab3xY9"; a base too long for the name limit is cut, the same way when cleaning up.
constexpr std::string_view SaveMarker = ".~bvk.";
constexpr size_t TempSuffix = 6;

std::string TempPrefix(const std::string &base)
{
    const size_t room = NAME_MAX - 1 - SaveMarker.size() - TempSuffix;
    return "." + base.substr(0, room) + std::string(SaveMarker);
}

bool IsTempName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + TempSuffix || name.substr(0, prefix.size()) != prefix) return false;
    for (const char c : name.substr(prefix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool SameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporary files of earlier saves of base that were killed before their rename. A
// running save holds an exclusive flock on its file from its creation until after the rename, and
// the kernel drops it when that process dies, however it dies; so a file that can be locked here
// belongs to no running save. Only our own plain files with a single name are taken, checked on
// what was opened; the name must still lead to the locked file when it is removed.
void RemoveKilledSaves(const std::string &dir, const std::string &prefix)
{
    DIR *d = ::opendir(dir.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    while (const dirent *e = ::readdir(d)) {
        if (!IsTempName(e->d_name, prefix)) continue;
        const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {}, now {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dfd, e->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(st, now))
            ::unlinkat(dfd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

// Creates the temporary file and takes its lock. Another save's clean-up may have locked or
// removed the fresh file before we held it; then it is left to that clean-up and a new one made.
int CreateLockedTemp(const std::string &dir, const std::string &prefix, std::string &name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = dir + "/" + prefix + "XXXXXX";
        // Close-on-exec: a program started meanwhile must not keep the lock alive after us.
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // A file system without locks: no clean-up can lock, so none removes the file.
            if (errno != EWOULDBLOCK) return fd;
        } else {
            struct stat mine {}, named {};
            if (::fstat(fd, &mine) == 0 && ::lstat(name.c_str(), &named) == 0 && SameFile(mine, named)) return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

namespace {

// Links followed for one name before giving up, as the kernel does.
constexpr int MaxLinks = 40;

// The file that opening path for writing would reach: a link is followed to the file it ends at,
// a relative one against the link's own folder. A missing file (also at the end of a dangling
// link) is the one that the save creates.
bool ResolveTarget(const std::string &path, std::string &target)
{
    target = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) return true;
        if (links == MaxLinks) {
            errno = ELOOP;
            return false;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
        if (n < 0) return false;
        if (static_cast<size_t>(n) == sizeof buf) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string link(buf, static_cast<size_t>(n));
        const size_t slash = target.rfind('/');
        target = link[0] == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
    }
}

void SplitPath(const std::string &path, std::string &dir, std::string &base)
{
    const size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

// A save replaces only a plain file that the user may write, as opening it for writing would
// require (root may write a read-only file). A folder, pipe or device is never renamed over.
bool MayReplace(const std::string &target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// The file a save to path replaces, its folder and its name; false (errno set) when it refuses it.
bool SaveTarget(const std::string &path, std::string &target, std::string &dir, std::string &base)
{
    if (!ResolveTarget(path, target) || !MayReplace(target)) return false;
    SplitPath(target, dir, base);
    return true;
}

} // namespace

bool SaveTargetWritable(const std::string &path)
{
    std::string target, dir, base;
    // The temporary file is made in the target's folder.
    return SaveTarget(path, target, dir, base) && ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool SaveFileAtomic(const std::string &path, const std::function<bool(const TFileWrite &)> &produce)
{
    std::string target, dir, base;
    if (!SaveTarget(path, target, dir, base)) return false;
    const std::string prefix = TempPrefix(base);
    RemoveKilledSaves(dir, prefix);
    std::string tmpl;
    const int fd = CreateLockedTemp(dir, prefix, tmpl);
    if (fd < 0) return false;
    const TFileWrite write = [fd](std::string_view bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    };
    bool ok = produce(write);
    struct stat st {};
    // Keep the permissions of a file that is replaced, and its group where we may set it (the
    // group first: changing it clears the set-id bits); a new file gets 0666 & ~umask.
    if (ok) {
        if (::stat(target.c_str(), &st) == 0) {
            if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
                // Not one of our groups: the file gets ours.
            }
            ok = ::fchmod(fd, st.st_mode & 07777) == 0;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ok = ::fchmod(fd, 0666 & ~mask) == 0;
        }
    }
    if (ok) ok = ::fsync(fd) == 0;
    // The file stays open, and so locked, until it has its final name.
    if (ok) ok = ::rename(tmpl.c_str(), target.c_str()) == 0;
    // The caller reports why the save failed: tidying up must not change errno.
    const int error = errno;
    if (!ok) ::unlink(tmpl.c_str());
    // After fsync and rename the new file stands; closing can change nothing about it.
    ::close(fd);
    errno = error;
    return ok;
}

bool ReadTextLines(const std::string &path, std::vector<std::string> &lines, const TTextBounds &bounds)
{
    std::string bytes;
    TLineBounds scan(bounds);
    if (!ReadBounded(path, bytes, bounds.MaxBytes, scan)) return false;
    if (!scan.Finish()) {
        errno = EFBIG;
        return false;
    }
    std::string text = DecodeFileText(bytes);
    std::string().swap(bytes);
    lines = SplitLines(text);
    return true;
}

std::string JoinCrLf(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

bool SaveTextLines(const std::string &path, const std::vector<std::string> &lines)
{
    return SaveFileAtomic(path, Utf8ToCp1252(JoinCrLf(lines)));
}

std::string PrivateTempDir()
{
    const char *t = std::getenv("TMPDIR");
    std::string base = (t && *t) ? t : "/tmp";
    std::string dir = base + "/bvk-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    // Refuse a folder that someone else made or opened up (or a link to one).
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return dir;
}
