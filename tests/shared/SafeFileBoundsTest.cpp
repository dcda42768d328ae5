#include "shared/SafeFile.h"

#include "shared/IniFile.h"
#include "shared/StStore.h"
#include "shared/TextCodec.h"
#include "support/AllocationCounter.h"
#include "support/HugeFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

void Write(const std::string &Path, const std::string &Bytes)
{
    std::ofstream(Path, std::ios::binary) << Bytes;
}

} // namespace

// Each limit admits a file that just reaches it and refuses one that passes it; line ends are
// counted as the lines are split (CR LF, LF or a lone CR) and are no part of a line's length.
TEST(SafeFileBounds, TextReaderHoldsAFileUpToItsBoundsAndNoFurther)
{
    struct Case {
        const char *Name;
        std::string Bytes;
        TTextBounds Bounds;
        bool Read;
    };
    const std::string Ten(10, 'a');
    const Case Cases[] = {
        {"empty", "", {0, 0, 0}, true},
        {"bytes at the limit", Ten + "\r\n" + Ten, {22, 10, 2}, true},
        {"one byte more", Ten + "\r\n" + Ten + "a", {22, 11, 2}, false},
        {"line at the limit, CR LF", Ten + "\r\n", {100, 10, 100}, true},
        {"line at the limit, last without end", "a\n" + Ten, {100, 10, 100}, true},
        {"line one byte longer", "a\n" + Ten + "a\n", {100, 10, 100}, false},
        {"last line one byte longer", "a\n" + Ten + "a", {100, 10, 100}, false},
        {"lines at the limit", "a\r\nb\nc\rd", {100, 10, 4}, true},
        {"CR LF ends one line", "a\r\n\r\nb\n", {100, 10, 3}, true},
        {"one line more", "a\r\nb\nc\rd\n\n", {100, 10, 4}, false},
        {"lone CRs end lines", "\r\r\r\r\r", {100, 10, 4}, false},
    };
    TTempDir Dir;
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Path = Dir / "text.txt";
        Write(Path, C.Bytes);
        std::vector<std::string> Lines{"old"};
        errno = 0;
        EXPECT_EQ(ReadTextLines(Path, Lines, C.Bounds), C.Read);
        if (C.Read) {
            EXPECT_EQ(Lines, SplitLines(C.Bytes));
        } else {
            EXPECT_EQ(errno, EFBIG);
            EXPECT_EQ(Lines, std::vector<std::string>{"old"});
        }
    }
}

// A huge file is refused by its size before it is read, by the shared readers and by the readers
// of the viewer's report files and of skn.ini alike.
TEST(SafeFileBounds, HugeFilesAreRefusedWithoutBeingRead)
{
    TTempDir Dir;
    const std::string Path = Dir / "huge.txt";
    const TTextBounds Bounds{size_t(16) << 20, size_t(64) << 10, size_t(1) << 20};
    const std::vector<std::pair<std::string, std::function<bool()>>> Readers = {
        {"ReadTextLines", [&] { std::vector<std::string> L; return ReadTextLines(Path, L, Bounds); }},
        {"ReadTextLines with the default bounds", [&] { std::vector<std::string> L; return ReadTextLines(Path, L); }},
        {"ReadFileBytes", [&] { std::string B; return ReadFileBytes(Path, B, Bounds.MaxBytes); }},
        {"TStringStorage", [&] { TStringStorage S; return S.LoadFromFile(Path) > 0; }},
        {"TIniFile", [&] { return TIniFile(Path).Loaded(); }},
    };
    for (const off_t Size : HugeFileSizes) {
        ASSERT_TRUE(MakeHugeFile(Path, Size));
        for (const auto &[Name, Read] : Readers) {
            SCOPED_TRACE(Name + " " + std::to_string(Size));
            const uint64_t Before = AllocatedBytes();
            EXPECT_FALSE(Read());
            EXPECT_LT(AllocatedBytes() - Before, HugeFileAllowance);
        }
    }
}

// A file within the size bound whose first line already passes the line bound is read no further.
TEST(SafeFileBounds, ReadingStopsAtTheFirstLineTooLong)
{
    TTempDir Dir;
    const std::string Path = Dir / "zeros.txt";
    ASSERT_TRUE(MakeHugeFile(Path, off_t(8) << 20));
    const TTextBounds Bounds{size_t(16) << 20, size_t(64) << 10, size_t(1) << 20};
    std::vector<std::string> Lines;
    const uint64_t Before = AllocatedBytes();
    EXPECT_FALSE(ReadTextLines(Path, Lines, Bounds));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_LT(AllocatedBytes() - Before, 4 * Bounds.MaxLineBytes);
}

// A refusal says why, whatever an earlier read left in errno: readers tell a file too large for
// its kind (EFBIG) from one that is no file at all.
TEST(SafeFileBounds, RefusalSaysWhyAfterAnEarlierOne)
{
    TTempDir Dir;
    const std::string Pipe = Dir / "pipe.txt", Folder = Dir / "ordner";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(Folder.c_str(), 0700), 0);
    for (const auto &[Path, Why] : {std::pair{Pipe, EINVAL}, std::pair{Folder, EISDIR}}) {
        SCOPED_TRACE(Path);
        std::vector<std::string> Lines;
        errno = EFBIG;
        EXPECT_FALSE(ReadTextLines(Path, Lines));
        EXPECT_EQ(errno, Why);
    }
}
