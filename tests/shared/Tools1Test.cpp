/*
 * Checks the small helpers of Tools1 and MemUtils against fixed tables: hex parsing, text
 * shortening, path, color and date helpers, client rectangles, fixed character buffers, pointer
 * blocks, file identity and the registry of files being loaded. SameFile and FilesInLoad run on
 * real files and symlinks under a TTempDir.
 */
#include "shared/MemUtils.h"
#include "shared/Tools1.h"
#include "support/TempDir.h"

#include <fstream>

#include <gtest/gtest.h>

TEST(TryHexToInt, Table)
{
    struct Case {
        const char *text;
        bool ok;
        int32_t value;
    } cases[] = {
        {" 1f ", true, 31},       {"1 f", false, 0},       {"", false, 0},        {"   ", false, 0},
        {"123456789", false, 0},  {"0000000FF", true, 255}, {"FFFFFFFF", true, -1}, {"7fffffff", true, 0x7FFFFFFF},
        {"1g", false, 0},         {"-1", false, 0},         {"A", true, 10},
    };
    // v starts at 12345, so a failing parse is seen to leave its output untouched. Blanks around
    // the digits are skipped. "123456789" fails while "0000000FF" gives 255, and "FFFFFFFF" comes
    // back as -1 through the signed 32-bit result.
    for (const auto &c : cases) {
        int32_t v = 12345;
        EXPECT_EQ(TryHexToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 12345) << c.text;
    }
}

TEST(ShortenText, KeepsHeadAndTail)
{
    const std::string t = "abcdefghijklmnopqrstuvwxyz0123"; // 30 characters
    // For 20 of 30 characters the result keeps 3 head characters, the three dots and the last 14:
    // 3 + 3 + 14 = 20. At 10 only the last 10 characters are kept.
    EXPECT_EQ(ShortenText(t, 20), "abc...qrstuvwxyz0123");
    EXPECT_EQ(ShortenText(t, 20).size(), 20u);
    EXPECT_EQ(ShortenText(t, 10), "uvwxyz0123");
    EXPECT_EQ(ShortenText(t, 30), t);
    EXPECT_EQ(ShortenText(t, 0), "");
    // Lengths count characters, not bytes, so the last five letters of the word come back whole.
    EXPECT_EQ(ShortenText("Größenänderung", 5), "erung");
}

TEST(Tools1, SmallHelpers)
{
    EXPECT_EQ(FirstChar(""), U'\0');
    EXPECT_EQ(FirstChar("Übung"), U'Ü');
    EXPECT_EQ(ExtractUpperDir("C:\\x.skn"), "C:\\");
    // A Windows path comes back in upper case without its file name, and a drive root keeps its
    // trailing backslash.
    EXPECT_EQ(ExtractUpperDir("c:\\dat\\x.skn"), "C:\\DAT");
    EXPECT_EQ(ExtractUpperDir("x.skn"), "");
    EXPECT_EQ(ExtractUpperDir("/home/Anna/x.skn"), "/home/Anna"); // Linux paths keep their case
    EXPECT_EQ(ColorToRGBValue(0x12345678), 0x345678u);
    // A value with the top bit set names a system color: 0x80000005 maps to white, while
    // 0x8000001F and -1 give 0. Other values keep their low 24 bits.
    EXPECT_EQ(ColorToRGBValue(static_cast<int32_t>(0x80000005u)), 0xFFFFFFu); // window background
    EXPECT_EQ(ColorToRGBValue(static_cast<int32_t>(0x8000001Fu)), 0u);
    EXPECT_EQ(ColorToRGBValue(-1), 0u);
    // Only the shape of the current date and time is checked, since their values change with the
    // clock.
    const std::string d = DateText(), t = TimeText();
    EXPECT_EQ(d.size(), 10u);
    EXPECT_EQ(d[2], '.');
    EXPECT_EQ(t.size(), 8u);
    EXPECT_EQ(t[5], ':');
}

TEST(ClientRectInFrame, FrameFillsTheGivenRectangle)
{
    struct Case {
        int Left, Top, Width, Height;
        TFrameMargins M;
        TWindowRect Client;
    } cases[] = {
        // A title bar of 20, side borders of 1 and a bottom handle of 5 around a 1598 x 998 frame.
        {0, 0, 1598, 998, {1, 20, 1, 5}, {1, 20, 1596, 973}},
        // A work area below a panel of 24 pixels.
        {0, 24, 1280, 776, {4, 30, 4, 4}, {4, 54, 1272, 742}},
        // No decoration: the client is the frame.
        {0, 0, 800, 600, {0, 0, 0, 0}, {0, 0, 800, 600}},
        // A frame narrower than its decoration keeps a client of one pixel.
        {10, 10, 10, 30, {8, 20, 8, 20}, {18, 30, 1, 1}},
    };
    // The client starts at the frame corner plus the left and top margins and is the frame less
    // both margins, but never less than one pixel. In the last case 10 - 8 - 8 and 30 - 20 - 20
    // both become 1.
    for (const auto &c : cases) {
        const TWindowRect R = ClientRectInFrame(c.Left, c.Top, c.Width, c.Height, c.M);
        EXPECT_EQ(R.Left, c.Client.Left);
        EXPECT_EQ(R.Top, c.Client.Top);
        EXPECT_EQ(R.Width, c.Client.Width);
        EXPECT_EQ(R.Height, c.Client.Height);
    }
}

TEST(StrToCharBuffer, LengthLimits)
{
    TCharBuffer b;
    // 255 characters fill the buffer up to its terminator. 256 characters do not fit and leave the
    // buffer empty.
    StrToCharBuffer(std::string(255, 'x'), b);
    EXPECT_EQ(b[254], u'x');
    EXPECT_EQ(b[255], 0);
    StrToCharBuffer(std::string(256, 'x'), b);
    EXPECT_EQ(b[0], 0);
}

TEST(PtrBlocks, ConsecutiveBlocksAllOrNothing)
{
    void *p[6] = {};
    TPtrBlockDesc d{2, 8, 6, p};
    ASSERT_TRUE(AllocPtrBlocks(d));
    EXPECT_EQ(static_cast<char *>(p[1]) - static_cast<char *>(p[0]), 8);
    EXPECT_EQ(static_cast<char *>(p[3]) - static_cast<char *>(p[2]), 8);
    FreePtrBlocks(d);
    for (void *q : p) EXPECT_EQ(q, nullptr);

    // With the third block made to fail, the blocks already allocated are released again and every
    // pointer is left null.
    SetPtrBlockFailureForTest(3); // the third block fails
    EXPECT_FALSE(AllocPtrBlocks(d));
    for (void *q : p) EXPECT_EQ(q, nullptr);
    SetPtrBlockFailureForTest(0);

    TPtrBlockDesc bad{0, 8, 6, p};
    EXPECT_FALSE(AllocPtrBlocks(bad));
}

TEST(SameFile, Table)
{
    TTempDir Dir;
    std::filesystem::create_directory(Dir.Path / "Getriebe");
    std::ofstream(Dir / "Getriebe/a.vtw") << "a";
    std::ofstream(Dir / "Getriebe/b.vtw") << "b";
    std::filesystem::create_directory_symlink(Dir.Path / "Getriebe", Dir.Path / "Verweis");
    const std::string A = Dir / "Getriebe/a.vtw";
    struct Case {
        std::string Other;
        bool Same;
    } Cases[] = {
        {A, true},
        {Dir / "Getriebe/./a.vtw", true},
        {Dir / "Getriebe/../Getriebe/a.vtw", true},
        {Dir / "Getriebe//a.vtw", true},
        {Dir / "Verweis/a.vtw", true},          // through a linked folder
        {Dir / "Getriebe/b.vtw", false},
        {Dir / "Getriebe/A.vtw", false},        // Linux names keep their case
        {Dir / "Getriebe/fehlt.vtw", false},
        {"", false},
    };
    // Dot segments, doubled slashes and a symlinked folder all lead to the same file. A different
    // case, a missing file or an empty name do not.
    for (const Case &C : Cases) EXPECT_EQ(SameFile(A, C.Other), C.Same) << C.Other;
    // A relative name counts from the working folder.
    const auto Before = std::filesystem::current_path();
    // The working folder is switched so that bare names resolve inside Getriebe. It is restored
    // afterwards because it is shared by the whole test process.
    std::filesystem::current_path(Dir.Path / "Getriebe");
    EXPECT_TRUE(SameFile("a.vtw", A));
    EXPECT_FALSE(SameFile("b.vtw", A));
    std::filesystem::current_path(Before);
}

// A file counts as loading while its hold lives, under any of its names; two holds of one file
// end one by one.
TEST(FilesInLoad, HoldsUntilTheLoadEnds)
{
    TTempDir Dir;
    std::ofstream(Dir / "a.skn") << "a";
    std::filesystem::create_symlink(Dir.Path / "a.skn", Dir.Path / "v.skn");
    const std::string A = Dir / "a.skn", V = Dir / "v.skn";
    TFilesInLoad Files;
    EXPECT_FALSE(Files.Contains(A));
    {
        // Hold returns a guard. The file stays registered while any of its guards lives, and here
        // it is also found through the symlink v.skn.
        const auto First = Files.Hold(A);
        EXPECT_TRUE(Files.Contains(V));
        {
            const auto Second = Files.Hold(V);
        }
        EXPECT_TRUE(Files.Contains(A));
    }
    EXPECT_FALSE(Files.Contains(A));
}
