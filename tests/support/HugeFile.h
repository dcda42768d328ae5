#pragma once
// Huge files that hold no text of any format: zero bytes that take no room on disk.
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Just below the whole-file readers' former limit of 1 GiB, and far above it.
inline constexpr off_t HugeFileSizes[] = {(off_t(1) << 30) - 1, off_t(4) << 30};

// Creates (or replaces) Path as a sparse file of Size bytes.
inline bool MakeHugeFile(const std::string &Path, off_t Size)
{
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (Fd < 0) return false;
    const bool Ok = ::ftruncate(Fd, Size) == 0;
    return ::close(Fd) == 0 && Ok;
}

// What a refused huge file may cost a reader beyond what it costs anyway: far less than holding
// the file, or even its first megabyte.
inline constexpr unsigned long long HugeFileAllowance = 64 << 10;
