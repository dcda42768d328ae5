#pragma once
// Shared pieces of the fuzz targets: input bytes as the lines a reader sees, a scratch file per
// process for readers that take a file name, and a check that stops the run on a broken property.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "shared/SafeFile.h"
#include "shared/TextCodec.h"
#include "shared/TextDatei.h"

// A property of the readers and writers that must always hold; a broken one is a finding.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fputs(__FILE__ ": property broken: " #cond "\n", stderr);                         \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

inline std::string_view FuzzBytes(const uint8_t *Data, size_t Size)
{
    return {reinterpret_cast<const char *>(Data), Size};
}

// The lines ReadTextLines would give for a file holding these bytes.
inline std::vector<std::string> FuzzLines(std::string_view Bytes)
{
    return SplitLines(DecodeFileText(Bytes));
}

// Lines as SaveTextLines writes them (Windows-1252, CR LF), read back as a file.
inline std::vector<std::string> FuzzThroughFile(const std::vector<std::string> &Lines)
{
    return FuzzLines(Utf8ToCp1252(JoinCrLf(Lines)));
}

// Saved Windows-1252 bytes that also form valid UTF-8 (say "Í" and a no-break space, which
// make "͠") are read back as UTF-8, as the reading rule for files of either kind has it: such a
// file is not the text that was saved, and no round trip can be asked of it.
inline bool FuzzMehrdeutig(std::string_view Bytes)
{
    bool NichtAscii = false;
    for (char c : Bytes) NichtAscii = NichtAscii || static_cast<unsigned char>(c) >= 0x80;
    return NichtAscii && IsValidUtf8(Bytes);
}
inline bool FuzzMehrdeutig(const std::vector<std::string> &Lines)
{
    return FuzzMehrdeutig(Utf8ToCp1252(JoinCrLf(Lines)));
}

// A scratch folder of this process below $TMPDIR (the fuzz script points that at its own
// temporary folder), removed with its files at a normal end.
class TFuzzScratch {
public:
    static TFuzzScratch &Get()
    {
        static TFuzzScratch S;
        return S;
    }
    std::string File(std::string_view Name)
    {
        std::string P = Dir_ + "/" + std::string(Name);
        Files_.insert(P);
        return P;
    }
    // Writes Bytes to the scratch file Name and returns its path. The file is overwritten in place
    // and then cut to size: truncating first gave a folder in memory all its pages back each time.
    std::string Write(std::string_view Name, std::string_view Bytes)
    {
        const std::string P = Dir_ + "/" + std::string(Name);
        const int Fd = ::open(P.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        bool Ok = Fd >= 0;
        for (size_t Done = 0; Ok && Done < Bytes.size();) {
            const ssize_t N = ::pwrite(Fd, Bytes.data() + Done, Bytes.size() - Done, static_cast<off_t>(Done));
            Ok = N > 0;
            if (Ok) Done += static_cast<size_t>(N);
        }
        Ok = Ok && ::ftruncate(Fd, static_cast<off_t>(Bytes.size())) == 0;
        if (Fd >= 0) ::close(Fd);
        if (!Ok) {
            std::fputs("fuzz: cannot write the scratch file\n", stderr);
            std::abort();
        }
        Files_.insert(P);
        return P;
    }
    ~TFuzzScratch()
    {
        for (const auto &F : Files_) ::unlink(F.c_str());
        ::rmdir(Dir_.c_str());
    }

private:
    TFuzzScratch()
    {
        const char *T = std::getenv("TMPDIR");
        std::string Pattern = std::string(T && *T ? T : "/tmp") + "/bvk-fuzz-XXXXXX";
        if (!::mkdtemp(Pattern.data())) {
            std::fputs("fuzz: cannot make the scratch folder\n", stderr);
            std::abort();
        }
        Dir_ = Pattern;
    }
    std::string Dir_;
    std::set<std::string> Files_;
};
