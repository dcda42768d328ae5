#pragma once
// Runs a check without root's rights over files, since a file's protection binds only a process
// without them. Where this process has them, the check runs in a forked child that gives up those
// rights for good (also over a later exec), joins one further group (UnprivilegedGroup, for the
// group cases) and ends with the check's result as its exit code; otherwise it runs right here.
// The child keeps its user id, so it still reaches every folder the test reaches (a temporary
// folder of mode 0700 too) and owns the files the test made.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

constexpr gid_t UnprivilegedGroup = 100;

// The rights that let root write, read, own or search any file whatever its mode and owner.
inline constexpr int FileRights[] = {CAP_CHOWN,  CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH,
                                     CAP_FOWNER, CAP_FSETID,       CAP_LINUX_IMMUTABLE};

// Whether file modes bind this process: it may not write a file that its mode protects.
inline bool FileModesBind()
{
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Data[2]{};
    if (::syscall(SYS_capget, &Header, Data) != 0) return ::geteuid() != 0;
    return (Data[CAP_DAC_OVERRIDE / 32].effective & (1u << (CAP_DAC_OVERRIDE % 32))) == 0;
}

// Gives up the rights over files for good: out of the bounding set, so an exec does not bring
// them back, and out of the sets this process holds.
inline bool GiveUpFileRights()
{
    for (const int Right : FileRights)
        if (::prctl(PR_CAPBSET_DROP, Right, 0, 0, 0) != 0) return false;
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Data[2]{};
    if (::syscall(SYS_capget, &Header, Data) != 0) return false;
    for (const int Right : FileRights) {
        const unsigned Bit = 1u << (Right % 32);
        Data[Right / 32].effective &= ~Bit;
        Data[Right / 32].permitted &= ~Bit;
        Data[Right / 32].inheritable &= ~Bit;
    }
    return ::syscall(SYS_capset, &Header, Data) == 0 && FileModesBind();
}

// A group besides its own that the checking process belongs to; gid_t(-1) when it has none.
inline gid_t SecondGroup()
{
    std::vector<gid_t> Groups(static_cast<size_t>(std::max(0, ::getgroups(0, nullptr))));
    Groups.resize(static_cast<size_t>(std::max(0, ::getgroups(static_cast<int>(Groups.size()), Groups.data()))));
    for (const gid_t G : Groups)
        if (G != ::getegid()) return G;
    return static_cast<gid_t>(-1);
}

inline bool RunUnprivileged(const std::function<bool()> &Check)
{
    if (FileModesBind()) return Check();
    // Nothing buffered is written twice, and the child's report is not lost at its _exit.
    std::fflush(nullptr);
    const pid_t Child = ::fork();
    if (Child < 0) return false;
    if (Child == 0) {
        const gid_t Groups[] = {::getegid(), UnprivilegedGroup};
        if (::setgroups(2, Groups) != 0 || !GiveUpFileRights()) ::_exit(2);
        const bool Ok = Check();
        std::fflush(nullptr);
        ::_exit(Ok ? 0 : 1);
    }
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// For a Qt Test whose file modes do not bind it: runs its test function Function once more, in
// this test program started anew without the rights over files, with HOME and TMPDIR in Folder.
// True when that run passed.
inline bool RerunUnprivileged(const std::filesystem::path &Folder, const char *Function)
{
    std::error_code Ec;
    const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Ec);
    if (Ec) return false;
    return RunUnprivileged([&] {
        ::setenv("HOME", Folder.c_str(), 1);
        ::setenv("TMPDIR", Folder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (Folder / ".config").c_str(), 1);
        ::execl(Self.c_str(), Self.c_str(), Function, static_cast<char *>(nullptr));
        return false;
    });
}
