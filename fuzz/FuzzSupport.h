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
    // Writes Bytes to the scratch file Name and returns its path.
    std::string Write(std::string_view Name, std::string_view Bytes)
    {
        const std::string P = Dir_ + "/" + std::string(Name);
        std::FILE *F = std::fopen(P.c_str(), "wb");
        if (!F) {
            std::fputs("fuzz: cannot write the scratch file\n", stderr);
            std::abort();
        }
        if (!Bytes.empty()) std::fwrite(Bytes.data(), 1, Bytes.size(), F);
        std::fclose(F);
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
