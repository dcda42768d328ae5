/*
 * Writes a filled 243 × 243 grid and a path with IsoArraySaveToFile, checks the file's bytes, and
 * reads it back with ReadIsoGraphicFile. The file is made of 256-byte records: a 16-byte
 * signature, the x minimum as a double at offset 16, then 9-byte cells (an 8-byte value and a flag
 * byte) from offset 72 with i varying fastest. The record holding the last cells also opens the
 * points section, whose count is a 16-bit integer at its byte 94. The reader tests feed altered
 * copies of a good file and expect the grid to be reset whenever a read fails.
 */
#include "vortan/engine/IsoGraphicFile.h"

#include "shared/SafeFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using TempDir = TTempDir;

// Values i·1000 + j make every cell identifiable. Odd i + j gets flags 0x03 and even i + j gets
// 0x11, and only the 0x03 cells extend the value range.
void FillGrid(TIsoArray *g)
{
    IsoArraySetXRange(g, -2, 3);
    IsoArraySetYRange(g, 10, 20);
    IsoArraySetColorParams(g, 0, 0.35);
    for (int i = 1; i <= 243; ++i)
        for (int j = 1; j <= 243; ++j) {
            TIsoCell c{i * 1000.0 + j, static_cast<uint8_t>((i + j) % 2 ? 0x03 : 0x11)};
            IsoArraySetCell(g, i, j, &c);
            if (c.Flags == 3) IsoArrayExtendValueRange(g, c.Value);
        }
}

std::unique_ptr<TIsoPath> MakePath(int n)
{
    auto p = std::make_unique<TIsoPath>();
    p->X0 = {0.5, 11};
    p->XStar = {1.5, 12};
    p->Flags = 0;
    p->Count = n;
    // Point k is (0.25 k, -0.5 k), which the reader tests check again after a read.
    for (int k = 0; k < n && k < kIsoPathCapacity; ++k) p->Points[static_cast<size_t>(k)] = {k * 0.25, -k * 0.5};
    return p;
}

} // namespace

TEST(IsoGraphicFile, LayoutOfRecords)
{
    TempDir t;
    TIsoArrayHolder h;
    FillGrid(h.Grid);
    // Cell (2, 1) is the second cell in the file because i varies fastest.
    TIsoCell c{2.5, 0x83};
    IsoArraySetCell(h.Grid, 2, 1, &c); // file cell 2
    ASSERT_TRUE(IsoArraySaveToFile(h.Grid, t / "a.tsu", *MakePath(0)));
    std::string b;
    ASSERT_TRUE(ReadFileBytes(t / "a.tsu", b));
    // 540160 = 2110 × 256: the cells need 2110 records, and no points add more.
    ASSERT_EQ(b.size(), 540160u);
    EXPECT_EQ(b.substr(0, 16), std::string("[VELMAR-1.10]\r\n\x1A", 16));
    double xmin;
    std::memcpy(&xmin, b.data() + 16, 8);
    EXPECT_EQ(xmin, -2);
    double v;
    std::memcpy(&v, b.data() + 72 + 9, 8);
    EXPECT_EQ(v, 2.5);
    EXPECT_EQ(static_cast<uint8_t>(b[72 + 9 + 8]), 0x83);
    // Record 1 holds 20 cells, 72 + 20 × 9 = 252, then zero-pads its last 4 bytes.
    EXPECT_EQ(b.substr(252, 4), std::string(4, '\0'));
    // Record 2 begins with file cell 21: i = 21, j = 1.
    std::memcpy(&v, b.data() + 256, 8);
    EXPECT_EQ(v, 21001.0);
    // Later records hold 28 cells: 59049 - 20 = 59029 = 2108 × 28 + 5. So record 2110 holds the
    // last 5 cells in 45 bytes, and the points marker starts right after them.
    const size_t r2110 = 2109u * 256u;
    EXPECT_EQ(b.substr(r2110 + 45, 11), std::string("\x1A\r\n[POINTS]", 11));
    // Byte 94 of that record starts the point count, which is 0 here.
    EXPECT_EQ(b[r2110 + 94], 0);
    // The last cell (243, 243) is the fifth of record 2110.
    std::memcpy(&v, b.data() + r2110 + 36, 8);
    EXPECT_EQ(v, 243243.0);
}

TEST(IsoGraphicFile, PathRecordCounts)
{
    TempDir t;
    TIsoArrayHolder h;
    // Record 2110 holds up to 10 points and each further record holds 16. So 11 ... 26 points need
    // one more record, 27 need two, and 5000 need ceil(4990 / 16) = 312.
    struct Case {
        int points;
        size_t records;
    } cases[] = {{0, 2110}, {10, 2110}, {11, 2111}, {26, 2111}, {27, 2112}, {5000, 2110 + 312}};
    for (const auto &c : cases) {
        ASSERT_TRUE(IsoArraySaveToFile(h.Grid, t / "p.tsu", *MakePath(c.points)));
        std::string b;
        ASSERT_TRUE(ReadFileBytes(t / "p.tsu", b));
        EXPECT_EQ(b.size(), c.records * 256) << c.points;
    }
}

TEST(IsoGraphicFile, RoundTrip)
{
    TempDir t;
    TIsoArrayHolder h, back;
    FillGrid(h.Grid);
    auto path = MakePath(37);
    ASSERT_TRUE(IsoArraySaveToFile(h.Grid, t / "r.tsu", *path));
    auto read = std::make_unique<TIsoPath>();
    // Reads into a separate grid, so every value, flag and range compared below must come from the
    // file.
    ASSERT_TRUE(ReadIsoGraphicFile(back.Grid, t / "r.tsu", *read));
    for (int i = 1; i <= 243; ++i)
        for (int j = 1; j <= 243; ++j) {
            TIsoCell a, b;
            IsoArrayGetCell(h.Grid, i, j, &a);
            IsoArrayGetCell(back.Grid, i, j, &b);
            ASSERT_EQ(a.Value, b.Value);
            ASSERT_EQ(a.Flags, b.Flags);
        }
    double a1, a2, b1, b2;
    ASSERT_TRUE(IsoArrayGetValueRange(back.Grid, b1, b2));
    IsoArrayGetValueRange(h.Grid, a1, a2);
    EXPECT_EQ(a1, b1);
    EXPECT_EQ(a2, b2);
    // Because only 0x03 cells set the value range, matching bounds also confirm that the flags
    // survived.
    EXPECT_DOUBLE_EQ(IsoArrayGetAlpha(back.Grid), 0.35);
    EXPECT_EQ(read->Count, 37);
    EXPECT_EQ(read->Flags, 0);
    EXPECT_EQ(read->XStar.Y, 12);
    for (int k = 0; k < 37; ++k) EXPECT_EQ(read->Points[static_cast<size_t>(k)].Y, -k * 0.5);
}

TEST(IsoGraphicFile, ReaderRefusesBadFiles)
{
    TempDir t;
    TIsoArrayHolder h;
    FillGrid(h.Grid);
    ASSERT_TRUE(IsoArraySaveToFile(h.Grid, t / "ok.tsu", *MakePath(3)));
    std::string good;
    ASSERT_TRUE(ReadFileBytes(t / "ok.tsu", good));

    auto withDouble = [&](size_t off, double v) {
        std::string s = good;
        std::memcpy(s.data() + off, &v, 8);
        return s;
    };
    // A copy with the older signature; the case appends one extra 256-byte record of 0x7f bytes,
    // and the reader accepts the result.
    std::string old = good;
    std::memcpy(old.data(), "[VELMAR-1.00]", 13);
    // Offset 40 set to 10.0 gives a range of zero width against FillGrid's y range 10 ... 20;
    // offset 64 is the alpha.
    const struct {
        const char *name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"cut", good.substr(0, 2109 * 256), false},
        {"foreign", std::string("[VELMAR-2.00]") + good.substr(13), false},
        {"nan-range", withDouble(16, NAN), false},
        {"zero-width", withDouble(40, 10.0), false},
        {"inf-alpha", withDouble(64, INFINITY), false},
        {"v100", old + std::string(256, '\x7f'), true},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        const std::string f = t / "bad.tsu";
        ASSERT_TRUE(SaveFileAtomic(f, c.bytes));
        auto path = std::make_unique<TIsoPath>();
        // Flags is preset to 5 so that the -1 seen after reading the older format can only come
        // from the reader.
        path->Flags = 5;
        EXPECT_EQ(ReadIsoGraphicFile(h.Grid, f, *path), c.ok) << c.name;
        double a, b;
        if (!c.ok) {
            // The grid is reset: no ranges, no cells.
            EXPECT_FALSE(IsoArrayGetXRange(h.Grid, a, b)) << c.name;
            TIsoCell cell;
            IsoArrayGetCell(h.Grid, 100, 100, &cell);
            EXPECT_EQ(cell.Flags, 0) << c.name;
        } else {
            EXPECT_EQ(path->Flags, -1) << c.name;
        }
    }
    auto path = std::make_unique<TIsoPath>();
    EXPECT_FALSE(ReadIsoGraphicFile(h.Grid, "", *path));
    EXPECT_FALSE(ReadIsoGraphicFile(h.Grid, t / "missing.tsu", *path));
}

// A named pipe under a graphic's name is refused at once; the viewer must not wait for a writer.
TEST(IsoGraphicFile, ReaderRefusesANamedPipeAtOnce)
{
    TempDir t;
    const std::string pipe = t / "pipe.tsu";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    TIsoArrayHolder h;
    auto path = std::make_unique<TIsoPath>();
    // Reads on another thread so that a reader blocked in open cannot hang the test; the wait is
    // bounded at 10 s.
    auto read = std::async(std::launch::async, [&] { return ReadIsoGraphicFile(h.Grid, pipe, *path); });
    const bool inTime = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!inTime) {
        // Releases a reader stuck in the open of the pipe, so the test ends.
        const int fd = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    EXPECT_TRUE(inTime);
    EXPECT_FALSE(read.get());
}

TEST(IsoGraphicFile, TooManyPointsKeepsTheFirst5000)
{
    TempDir t;
    TIsoArrayHolder h;
    ASSERT_TRUE(IsoArraySaveToFile(h.Grid, t / "p.tsu", *MakePath(5000)));
    std::string b;
    ASSERT_TRUE(ReadFileBytes(t / "p.tsu", b));
    // Declare 6000 points and append the records they would need.
    const int16_t n = 6000;
    // Byte 94 of record 2110 holds the point count as a 16-bit integer.
    std::memcpy(b.data() + 2109 * 256 + 94, &n, 2);
    // The 1000 points beyond 5000 need ceil(1000 / 16) = 63 more records, so the file is long
    // enough and only the count exceeds the limit.
    b += std::string(63 * 256, '\0');
    ASSERT_TRUE(SaveFileAtomic(t / "q.tsu", b));
    auto path = std::make_unique<TIsoPath>();
    ASSERT_TRUE(ReadIsoGraphicFile(h.Grid, t / "q.tsu", *path));
    // The read succeeds and keeps only the first 5000 points.
    EXPECT_EQ(path->Count, 5000);
    EXPECT_EQ(path->Points[4999].X, 4999 * 0.25);
}

TEST(IsoGraphicFile, FailedSaveLeavesNoFile)
{
    TIsoArrayHolder h;
    // Both an empty name and a missing folder make the save fail without leaving a file behind.
    EXPECT_FALSE(IsoArraySaveToFile(h.Grid, "", *MakePath(0)));
    EXPECT_FALSE(IsoArraySaveToFile(h.Grid, "/nonexistent-folder/x.tsu", *MakePath(0)));
    EXPECT_FALSE(fs::exists("/nonexistent-folder/x.tsu"));
}
