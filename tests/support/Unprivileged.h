#pragma once
// Runs a check as a user without root rights, since a file's protection binds only such a user.
// Run as root, the check runs in a forked child that hands Folder and everything in it to nobody,
// drops to nobody's ids with one further group (UnprivilegedGroup, for the group cases) and ends
// with the check's result as its exit code. Run as anyone else, the check runs right here.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

constexpr uid_t UnprivilegedId = 65534;
constexpr gid_t UnprivilegedGroup = 100;

// A group besides its own that the checking user belongs to; gid_t(-1) when it has none.
inline gid_t SecondGroup()
{
    if (::geteuid() == 0) return UnprivilegedGroup;
    std::vector<gid_t> Groups(static_cast<size_t>(std::max(0, ::getgroups(0, nullptr))));
    Groups.resize(static_cast<size_t>(std::max(0, ::getgroups(static_cast<int>(Groups.size()), Groups.data()))));
    for (const gid_t G : Groups)
        if (G != ::getegid()) return G;
    return static_cast<gid_t>(-1);
}

inline bool RunUnprivileged(const std::filesystem::path &Folder, const std::function<bool()> &Check)
{
    if (::geteuid() != 0) return Check();
    std::error_code Ec;
    if (::lchown(Folder.c_str(), UnprivilegedId, UnprivilegedId) != 0) return false;
    for (const auto &E : std::filesystem::recursive_directory_iterator(Folder, Ec))
        if (::lchown(E.path().c_str(), UnprivilegedId, UnprivilegedId) != 0) return false;
    if (Ec) return false;
    // Nothing buffered is written twice, and the child's report is not lost at its _exit.
    std::fflush(nullptr);
    const pid_t Child = ::fork();
    if (Child < 0) return false;
    if (Child == 0) {
        const gid_t Group = UnprivilegedGroup;
        if (::setgroups(1, &Group) != 0 || ::setresgid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0 ||
            ::setresuid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0)
            ::_exit(2);
        const bool Ok = Check();
        std::fflush(nullptr);
        ::_exit(Ok ? 0 : 1);
    }
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// For a Qt Test run as root: runs its test function Function once more, in this test program
// started anew as nobody, with HOME and TMPDIR in Folder. True when that run passed.
inline bool RerunUnprivileged(const std::filesystem::path &Folder, const char *Function)
{
    std::error_code Ec;
    const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Ec);
    if (Ec) return false;
    return RunUnprivileged(Folder, [&] {
        ::setenv("HOME", Folder.c_str(), 1);
        ::setenv("TMPDIR", Folder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (Folder / ".config").c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::execl(Self.c_str(), Self.c_str(), Function, static_cast<char *>(nullptr));
        return false;
    });
}
