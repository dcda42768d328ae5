#include "vortan/engine/IsoGraphicFile.h"

#include "shared/SafeFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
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

// Walks the cells in file order: i first, then j.
struct CellCursor {
    int i = 1, j = 1;
    void Next()
    {
        if (++i > kIsoGridSize) {
            i = 1;
            ++j;
        }
    }
};

void PutCells(TIsoArray *g, CellCursor &cur, uint8_t *p, int n)
{
    for (int k = 0; k < n; ++k, p += kCellBytes) {
        TIsoCell c;
        IsoArrayGetCell(g, cur.i, cur.j, &c);
        PutDouble(p, c.Value);
        p[8] = c.Flags;
        cur.Next();
    }
}

void GetCells(TIsoArray *g, CellCursor &cur, const uint8_t *p, int n)
{
    for (int k = 0; k < n; ++k, p += kCellBytes) {
        TIsoCell c;
        c.Value = GetDouble(p);
        c.Flags = p[8];
        IsoArraySetCell(g, cur.i, cur.j, &c);
        cur.Next();
    }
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

bool ReadRecord(int fd, TIsoRecordBuffer &buf)
{
    buf.fill(0);
    size_t done = 0;
    while (done < buf.size()) {
        const ssize_t n = ::read(fd, buf.data() + done, buf.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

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
    std::string bytes;
    const int extra = path.Count > 10 ? (std::min(path.Count, kIsoPathCapacity) - 10 + 15) / 16 : 0;
    bytes.reserve(static_cast<size_t>(kPathRecord + extra) * 256);
    TIsoRecordBuffer buf;
    CellCursor cur;
    int p = 1;
    {
        // A calculation may still run: read the cells as far as they are computed.
        std::lock_guard<std::recursive_mutex> lock(g->Lock);
        for (int r = 1; r <= kPathRecord || (p <= path.Count && p <= kIsoPathCapacity); ++r) {
            buf.fill(0);
            uint8_t *b = buf.data();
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
                PutCells(g, cur, b + 72, kCellsInHeader);
            } else if (r <= kLastCellRecord) {
                PutCells(g, cur, b, kCellsPerRecord);
            } else if (r == kPathRecord) {
                PutCells(g, cur, b, 5);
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
            bytes.append(reinterpret_cast<const char *>(buf.data()), buf.size());
        }
    }
    return SaveFileAtomic(fileName, bytes);
}

bool ReadIsoGraphicFile(TIsoArray *g, const std::string &fileName, TIsoPath &path)
{
    if (!g) return false;
    ResetGrid(g);
    if (fileName.empty()) return false;
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    TIsoRecordBuffer buf;
    CellCursor cur;
    int version = 0, p = 1;
    bool ok = false;
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    for (int r = 1;; ++r) {
        if (!ReadRecord(fd, buf)) break;
        const uint8_t *b = buf.data();
        if (r == 1) {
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
            GetCells(g, cur, b + 72, kCellsInHeader);
        } else if (r <= kLastCellRecord) {
            GetCells(g, cur, b, kCellsPerRecord);
        } else if (r == kPathRecord) {
            GetCells(g, cur, b, 5);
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
    ::close(fd);
    if (path.Count > kIsoPathCapacity) path.Count = kIsoPathCapacity;
    if (!ok) {
        ResetGrid(g);
        return false;
    }
    return true;
}

void SetValueRangeFromHeader(TIsoArray *g, double mn, double mx) { IsoArraySetValueRange(g, mn, mx); }
