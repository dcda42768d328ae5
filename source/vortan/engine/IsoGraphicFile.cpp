#include "vortan/engine/IsoGraphicFile.h"

#include "shared/SafeFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <unistd.h>

namespace {

constexpr int kCellsInHeader = 20;
constexpr int kCellsPerRecord = 28;
constexpr int kLastCellRecord = 2109;
constexpr int kPathRecord = 2110;
constexpr int kCellBytes = 9;
constexpr char kSignature110[] = "[VELMAR-1.10]";
constexpr char kSignature100[] = "[VELMAR-1.00]";

void PutDouble(uint8_t *p, double v) { std::memcpy(p, &v, 8); } // x86-64 and arm64 are little-endian
double GetDouble(const uint8_t *p)
{
    double v;
    std::memcpy(&v, p, 8);
    return v;
}
void PutInt16(uint8_t *p, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u & 0xFF);
    p[1] = static_cast<uint8_t>(u >> 8);
}
int16_t GetInt16(const uint8_t *p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// Walks the cells in file order: i first, then j. The columns are looked up once per file, and
// the cells of a record are visited in runs along a row.
struct CellCursor {
    int i = 1, j = 1;
    bool Valid = true;
    TIsoCell *Columns[kIsoGridSize] = {};
    explicit CellCursor(TIsoArray *g)
    {
        for (int c = 1; c <= kIsoGridSize; ++c) {
            Columns[c - 1] = IsoArrayColumn(g, c);
            Valid = Valid && Columns[c - 1];
        }
    }
    // Calls Visit(cell, k) for the next n cells (k = 0 ... n - 1); cells past the grid are skipped.
    template <class F> void Walk(int n, F &&Visit)
    {
        for (int k = 0; k < n && j <= kIsoGridSize;) {
            const int run = std::min(n - k, kIsoGridSize - i + 1);
            if (Valid)
                for (int r = 0; r < run; ++r) Visit(Columns[i - 1 + r][j - 1], k + r);
            k += run;
            i += run;
            if (i > kIsoGridSize) {
                i = 1;
                ++j;
            }
        }
    }
};

void PutCells(CellCursor &cur, uint8_t *p, int n)
{
    cur.Walk(n, [p](const TIsoCell &c, int k) {
        PutDouble(p + k * kCellBytes, c.Value);
        p[k * kCellBytes + 8] = c.Flags;
    });
}

void GetCells(CellCursor &cur, const uint8_t *p, int n)
{
    cur.Walk(n, [p](TIsoCell &c, int k) {
        c.Value = GetDouble(p + k * kCellBytes);
        c.Flags = p[k * kCellBytes + 8];
    });
}

void PutPoints(const TIsoPath &path, int &p, uint8_t *dst, int slots)
{
    for (int s = 0; s < slots && p <= path.Count && p <= kIsoPathCapacity; ++s, ++p, dst += 16) {
        PutDouble(dst, path.Points[static_cast<size_t>(p - 1)].X);
        PutDouble(dst + 8, path.Points[static_cast<size_t>(p - 1)].Y);
    }
}

// Reads points into the path while they are wanted; points beyond the capacity are skipped.
void GetPoints(TIsoPath &path, int &p, const uint8_t *src, int slots)
{
    for (int s = 0; s < slots && p <= path.Count; ++s, ++p, src += 16) {
        if (p > kIsoPathCapacity) continue;
        path.Points[static_cast<size_t>(p - 1)] = {GetDouble(src), GetDouble(src + 8)};
    }
}

double LimitOr(bool (*get)(TIsoArray *, double &), TIsoArray *g, double fallback)
{
    double v = fallback;
    get(g, v);
    return v;
}

void ResetGrid(TIsoArray *g)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    IsoArrayInit(g);
    IsoArrayClear(g);
}

// The file's records, read 256 at a time (a few large reads per file instead of one per record,
// and no buffer of the file's size). A record cut off by the end of the file is not given. Only a
// regular file is opened: a named pipe under the file's name would wait for a writer.
class RecordReader {
public:
    explicit RecordReader(const std::string &fileName) : fd_(OpenRegularFile(fileName)) {}
    ~RecordReader()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    RecordReader(const RecordReader &) = delete;
    RecordReader &operator=(const RecordReader &) = delete;
    bool Open() const { return fd_ >= 0; }
    const uint8_t *Next()
    {
        if (pos_ + 256 > have_) {
            if (pos_ < have_) return nullptr; // the partial record at the end
            Fill();
            if (have_ < 256) return nullptr;
        }
        const uint8_t *r = buf_ + pos_;
        pos_ += 256;
        return r;
    }

private:
    void Fill()
    {
        have_ = pos_ = 0;
        while (have_ < sizeof buf_) {
            const ssize_t n = ::read(fd_, buf_ + have_, sizeof buf_ - have_);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            have_ += static_cast<size_t>(n);
        }
    }
    int fd_;
    size_t have_ = 0, pos_ = 0;
    uint8_t buf_[256 * 256];
};

bool FiniteRange(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

} // namespace

int CheckIsoGraphicHeader(const TIsoRecordBuffer &buf)
{
    if (std::memcmp(buf.data(), kSignature110, 13) == 0) return 2;
    if (std::memcmp(buf.data(), kSignature100, 13) == 0) return 1;
    return 0;
}

bool IsoArraySaveToFile(TIsoArray *g, const std::string &fileName, const TIsoPath &path)
{
    if (fileName.empty() || !g) return false;
    return SaveFileAtomic(fileName, [&](const TFileWrite &write) {
        // The records go out in blocks of 64 KiB, not as one image of the whole file. The grid
        // stays locked meanwhile: a calculation may still run, and the cells are read as far as
        // they are computed.
        uint8_t block[256 * 256];
        size_t used = 0;
        int p = 1;
        std::lock_guard<std::recursive_mutex> lock(g->Lock);
        CellCursor cur(g);
        for (int r = 1; r <= kPathRecord || (p <= path.Count && p <= kIsoPathCapacity); ++r) {
            if (used == sizeof block) {
                if (!write(std::string_view(reinterpret_cast<const char *>(block), used))) return false;
                used = 0;
            }
            uint8_t *b = block + used;
            used += 256;
            std::memset(b, 0, 256);
            if (r == 1) {
                std::memcpy(b, kSignature110, 13);
                b[13] = 13;
                b[14] = 10;
                b[15] = 26;
                PutDouble(b + 16, LimitOr(IsoArrayGetXMin, g, -1));
                PutDouble(b + 24, LimitOr(IsoArrayGetXMax, g, 1));
                PutDouble(b + 32, LimitOr(IsoArrayGetYMin, g, -1));
                PutDouble(b + 40, LimitOr(IsoArrayGetYMax, g, 1));
                PutDouble(b + 48, LimitOr(IsoArrayGetValueMin, g, -1));
                PutDouble(b + 56, LimitOr(IsoArrayGetValueMax, g, 1));
                PutDouble(b + 64, IsoArrayGetAlpha(g));
                PutCells(cur, b + 72, kCellsInHeader);
            } else if (r <= kLastCellRecord) {
                PutCells(cur, b, kCellsPerRecord);
            } else if (r == kPathRecord) {
                PutCells(cur, b, 5);
                b[45] = 26;
                b[46] = 13;
                b[47] = 10;
                std::memcpy(b + 48, "[POINTS]", 8);
                PutDouble(b + 60, path.X0.X);
                PutDouble(b + 68, path.X0.Y);
                PutDouble(b + 76, path.XStar.X);
                PutDouble(b + 84, path.XStar.Y);
                PutInt16(b + 92, path.Flags);
                const int32_t n = std::min(path.Count, kIsoPathCapacity);
                PutInt16(b + 94, static_cast<int16_t>(static_cast<uint16_t>(n & 0xFFFF)));
                PutPoints(path, p, b + 96, 10);
            } else {
                PutPoints(path, p, b, 16);
            }
        }
        return write(std::string_view(reinterpret_cast<const char *>(block), used));
    });
}

bool ReadIsoGraphicFile(TIsoArray *g, const std::string &fileName, TIsoPath &path)
{
    if (!g) return false;
    ResetGrid(g);
    if (fileName.empty()) return false;
    RecordReader file(fileName);
    if (!file.Open()) return false;
    TIsoRecordBuffer buf;
    int version = 0, p = 1;
    bool ok = false;
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    CellCursor cur(g);
    for (int r = 1;; ++r) {
        const uint8_t *b = file.Next();
        if (!b) break;
        if (r == 1) {
            std::memcpy(buf.data(), b, buf.size());
            version = CheckIsoGraphicHeader(buf);
            if (version == 0) break;
            const double xmin = GetDouble(b + 16), xmax = GetDouble(b + 24);
            const double ymin = GetDouble(b + 32), ymax = GetDouble(b + 40);
            const double vmin = GetDouble(b + 48), vmax = GetDouble(b + 56);
            const double alpha = GetDouble(b + 64);
            // Ranges the plots would divide by, and exponents that are no numbers, are refused.
            if (!FiniteRange(xmin, xmax) || !FiniteRange(ymin, ymax) || !FiniteRange(vmin, vmax) ||
                !std::isfinite(alpha) || xmin == xmax || ymin == ymax)
                break;
            IsoArraySetXRange(g, xmin, xmax);
            IsoArraySetYRange(g, ymin, ymax);
            SetValueRangeFromHeader(g, vmin, vmax);
            IsoArraySetColorParams(g, 0, alpha);
            GetCells(cur, b + 72, kCellsInHeader);
        } else if (r <= kLastCellRecord) {
            GetCells(cur, b, kCellsPerRecord);
        } else if (r == kPathRecord) {
            GetCells(cur, b, 5);
            if (version == 1) {
                path.Flags = -1;
                ok = true;
                break;
            }
            path.X0 = {GetDouble(b + 60), GetDouble(b + 68)};
            path.XStar = {GetDouble(b + 76), GetDouble(b + 84)};
            path.Flags = GetInt16(b + 92);
            path.Count = GetInt16(b + 94);
            GetPoints(path, p, b + 96, 10);
            if (p > path.Count) {
                ok = true;
                break;
            }
        } else {
            GetPoints(path, p, b, 16);
            if (p > path.Count) {
                ok = true;
                break;
            }
        }
    }
    if (path.Count > kIsoPathCapacity) path.Count = kIsoPathCapacity;
    if (!ok) {
        ResetGrid(g);
        return false;
    }
    return true;
}

void SetValueRangeFromHeader(TIsoArray *g, double mn, double mx) { IsoArraySetValueRange(g, mn, mx); }
