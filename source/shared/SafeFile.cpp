#include "shared/SafeFile.h"

#include "shared/TextCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const std::string &path)
{
    // Non-blocking, so a named pipe in place of the file is refused at once instead of waiting
    // for a writer; the check is made on what was opened, not on the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadFileBytes(const std::string &path, std::string &bytes, size_t maxBytes)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    bytes = std::move(out);
    return true;
}

bool SaveFileAtomic(const std::string &path, std::string_view bytes)
{
    return SaveFileAtomic(path, [bytes](const TFileWrite &write) { return write(bytes); });
}

bool SaveFileAtomic(const std::string &path, const std::function<bool(const TFileWrite &)> &produce)
{
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmpl = dir + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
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
    // Keep the permissions of a file that is replaced; a new file gets the usual 0666 & ~umask.
    if (ok) {
        if (::stat(path.c_str(), &st) == 0) {
            ok = ::fchmod(fd, st.st_mode & 07777) == 0;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ok = ::fchmod(fd, 0666 & ~mask) == 0;
        }
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmpl.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmpl.c_str());
    return ok;
}

bool ReadTextLines(const std::string &path, std::vector<std::string> &lines)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    lines = SplitLines(DecodeFileText(bytes));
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
