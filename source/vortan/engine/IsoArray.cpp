/*
 * Stores the objective grid as nine slabs of 27 whole columns, each column 243 contiguous cells,
 * with one recursive lock guarding the ranges, colour settings and filled flag. Cells are
 * addressed 1-based as (i, j); a cell's colour comes from its flag bits and from its value placed
 * in the value range and warped by alpha. IsoArrayValueAt maps a point of the x and y ranges back
 * to its nearest cell.
 */
#include "vortan/engine/IsoArray.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int kSlabCells = kIsoSlabColumns * kIsoGridSize;

bool InGrid(int i, int j) { return i >= 1 && i <= kIsoGridSize && j >= 1 && j <= kIsoGridSize; }

TIsoCell *CellPtr(TIsoArray *g, int i, int j)
{
    if (!g || !InGrid(i, j)) return nullptr;
    TIsoCell *slab = g->Slabs[(i - 1) / kIsoSlabColumns].get();
    if (!slab) return nullptr;
    // Column i lies in slab (i - 1) / 27, each column there being 243 cells in j order; i = 30, j
    // = 5 gives slab 1, offset 2 * 243 + 4 = 490. Null for a null grid, an index outside 1 ... 243
    // or a missing slab.
    return slab + ((i - 1) % kIsoSlabColumns) * kIsoGridSize + (j - 1);
}

bool BothSet(const TIsoRange &r) { return r.MinSet && r.MaxSet; }

// The range is picked by member pointer and counts only when both its ends were set.
bool GetRange(TIsoArray *g, const TIsoRange TIsoArray::*field, double &mn, double &mx)
{
    if (!g) return false;
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    const TIsoRange &r = g->*field;
    if (!BothSet(r)) return false;
    mn = r.Min;
    mx = r.Max;
    return true;
}

void SetRange(TIsoRange &r, double mn, double mx)
{
    r.Min = mn;
    r.Max = mx;
    r.MinSet = r.MaxSet = true;
}

// Each end is checked against its own flag.
bool GetLimit(TIsoArray *g, const TIsoRange TIsoArray::*field, bool min, double &v)
{
    if (!g) return false;
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    const TIsoRange &r = g->*field;
    if (min ? !r.MinSet : !r.MaxSet) return false;
    v = min ? r.Min : r.Max;
    return true;
}

TIsoColor Dim(TIsoColor c)
{
    // Each channel is averaged with 80, pulling the colour towards a dark grey: 255 becomes 167, 0
    // becomes 40.
    return IsoColorOf((IsoColorRed(c) + 80) / 2, (IsoColorGreen(c) + 80) / 2, (IsoColorBlue(c) + 80) / 2);
}

} // namespace

void IsoArrayInit(TIsoArray *g)
{
    g->XRange = g->YRange = g->ValueRange = TIsoRange();
    g->Alpha = 0.2;
    g->ColourMode = 0;
    g->Filled = false;
}

void NewIsoArray(TIsoArray *&grid)
{
    // Null first, so a throw below leaves the caller's pointer null.
    grid = nullptr;
    auto *g = new (std::nothrow) TIsoArray;
    if (!g) throw ENotEnoughIsoMem();
    IsoArrayInit(g);
    for (auto &slab : g->Slabs) {
        slab.reset(new (std::nothrow) TIsoCell[kSlabCells]());
        if (!slab) {
            // Deleting the grid also frees the slabs allocated so far, through their owners.
            delete g;
            throw ENotEnoughIsoMem();
        }
        ++g->SlabCount;
    }
    IsoArrayClear(g);
    grid = g;
}

void DisposeIsoArray(TIsoArray *&grid)
{
    if (!grid) return;
    // Slabs go last to first, then the grid; a null pointer does nothing, and the pointer always
    // ends null.
    for (int k = kIsoSlabCount - 1; k >= 0; --k) grid->Slabs[k].reset();
    delete grid;
    grid = nullptr;
}

void IsoArrayResetValueRange(TIsoArray *g)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    g->ValueRange = TIsoRange();
}

bool IsoArrayClear(TIsoArray *g)
{
    if (!g) return false;
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    // This takes the lock a second time, which the recursive mutex allows.
    IsoArrayResetValueRange(g);
    g->Filled = false;
    // Slab by slab: the reader clears the whole grid before and after every file.
    bool ok = true;
    for (auto &slab : g->Slabs) {
        // An empty cell is all zero bytes (value 0.0, no flags).
        if (slab) std::memset(static_cast<void *>(slab.get()), 0, sizeof(TIsoCell) * kSlabCells);
        else ok = false;
    }
    // False when a slab is missing, though the other slabs are still cleared.
    return ok;
}

bool IsoArraySetCell(TIsoArray *g, int i, int j, const TIsoCell *cell)
{
    // Cell access takes no lock of its own; the whole cell is copied, value and flags.
    TIsoCell *c = CellPtr(g, i, j);
    if (!c || !cell) return false;
    *c = *cell;
    return true;
}

bool IsoArrayGetCell(TIsoArray *g, int i, int j, TIsoCell *cell)
{
    TIsoCell *c = CellPtr(g, i, j);
    if (!c || !cell) return false;
    *cell = *c;
    return true;
}

// Pointer to cell (i, 1); the column's 243 cells follow contiguously, so row j is at offset j - 1.
TIsoCell *IsoArrayColumn(TIsoArray *g, int i) { return CellPtr(g, i, 1); }

bool IsoArrayMarkCell(TIsoArray *g, int i, int j, uint8_t bits)
{
    TIsoCell *c = CellPtr(g, i, j);
    if (!c) return false;
    c->Flags |= bits;
    return true;
}

void IsoArraySetXRange(TIsoArray *g, double mn, double mx)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    SetRange(g->XRange, mn, mx);
}

void IsoArraySetYRange(TIsoArray *g, double mn, double mx)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    SetRange(g->YRange, mn, mx);
}

void IsoArraySetValueRange(TIsoArray *g, double mn, double mx)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    SetRange(g->ValueRange, mn, mx);
}

bool IsoArrayGetXRange(TIsoArray *g, double &mn, double &mx) { return GetRange(g, &TIsoArray::XRange, mn, mx); }
bool IsoArrayGetYRange(TIsoArray *g, double &mn, double &mx) { return GetRange(g, &TIsoArray::YRange, mn, mx); }
bool IsoArrayGetValueRange(TIsoArray *g, double &mn, double &mx)
{
    return GetRange(g, &TIsoArray::ValueRange, mn, mx);
}
bool IsoArrayGetXMin(TIsoArray *g, double &v) { return GetLimit(g, &TIsoArray::XRange, true, v); }
bool IsoArrayGetXMax(TIsoArray *g, double &v) { return GetLimit(g, &TIsoArray::XRange, false, v); }
bool IsoArrayGetYMin(TIsoArray *g, double &v) { return GetLimit(g, &TIsoArray::YRange, true, v); }
bool IsoArrayGetYMax(TIsoArray *g, double &v) { return GetLimit(g, &TIsoArray::YRange, false, v); }
bool IsoArrayGetValueMin(TIsoArray *g, double &v) { return GetLimit(g, &TIsoArray::ValueRange, true, v); }
bool IsoArrayGetValueMax(TIsoArray *g, double &v) { return GetLimit(g, &TIsoArray::ValueRange, false, v); }

void IsoArrayExtendValueRange(TIsoArray *g, double v)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    IsoRangeExtend(g->ValueRange, v);
}

void IsoArraySetColorParams(TIsoArray *g, int mode, double alpha)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    g->ColourMode = static_cast<uint8_t>(mode);
    g->Alpha = alpha;
}

double IsoArrayGetAlpha(TIsoArray *g) { return g->Alpha; }

void IsoArraySetFilled(TIsoArray *g)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    g->Filled = true;
}

bool IsoArrayIsFilled(TIsoArray *g) { return g->Filled; }
void IsoArrayLock(TIsoArray *g) { g->Lock.lock(); }
void IsoArrayUnlock(TIsoArray *g) { g->Lock.unlock(); }

namespace {

TIsoColor CellColour(const TIsoArray *g, const TIsoCell *c)
{
    // A cell without bit 0x01, or no cell at all, gets the grey of palette entry 2.
    if (!c || !(c->Flags & 0x01)) return IsoPaletteColor(2);
    TIsoColor colour;
    if (!(c->Flags & 0x02)) {
        colour = IsoPaletteColor((c->Flags & 0x10) ? 0 : 1);
    } else {
        const TIsoRange &r = g->ValueRange;
        // A value that is not finite cannot be placed on the ramp: it counts as not computed.
        if (!BothSet(r) || !std::isfinite(c->Value)) return IsoPaletteColor(2);
        // A range narrower than 1e-12 cannot spread values, so every valued cell gets the one
        // colour of palette entry 18.
        if (r.Max - r.Min < 1e-12) {
            colour = IsoPaletteColor(18);
        } else {
            // Range 0 ... 10 and value 2.5 give t = 0.25; alpha 0.2 warps it to about 0.758, on
            // the ramp between yellow and red. Values outside the range give t outside 0 ... 1,
            // and IsoRampColor turns t beyond -0.2 ... 1.2 into 0.
            const double t = (c->Value - r.Min) / (r.Max - r.Min);
            colour = IsoColor(g->ColourMode, IsoPower(t, g->Alpha));
        }
    }
    return (c->Flags & 0x20) ? Dim(colour) : colour;
}

} // namespace

TIsoColor IsoArrayCellColor(TIsoArray *g, int i, int j) { return CellColour(g, CellPtr(g, i, j)); }

void IsoArrayDraw(TIsoArray *g, TIsoColor *pixels)
{
    // Holding the lock keeps the value range, alpha and colour mode fixed for the whole picture.
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    for (int i = 1; i <= kIsoGridSize; ++i) {
        // One lookup per column; its cells then follow by offset, and a missing slab paints its
        // columns as not computed.
        const TIsoCell *column = CellPtr(g, i, 1);
        for (int j = 1; j <= kIsoGridSize; ++j)
            pixels[(kIsoGridSize - j) * kIsoGridSize + (i - 1)] = CellColour(g, column ? column + (j - 1) : nullptr);
    }
}

bool IsoArrayValueAt(TIsoArray *g, double &value, uint16_t &flags, double x, double y)
{
    double xmin, xmax, ymin, ymax;
    if (!IsoArrayGetXRange(g, xmin, xmax) || !IsoArrayGetYRange(g, ymin, ymax)) return false;
    // The nearest of 243 points: x = xmin gives 1, xmax gives 243, the midpoint 122. A zero-width
    // range yields an infinite or NaN index, which the test below refuses, as it refuses NaN
    // input.
    const double fi = std::nearbyint((x - xmin) * 242.0 / (xmax - xmin)) + 1;
    const double fj = std::nearbyint((y - ymin) * 242.0 / (ymax - ymin)) + 1;
    if (!(fi >= 1 && fi <= kIsoGridSize && fj >= 1 && fj <= kIsoGridSize)) return false;
    TIsoCell c;
    const bool ok = IsoArrayGetCell(g, static_cast<int>(fi), static_cast<int>(fj), &c);
    // value and flags are written even when the read fails, then holding the zeros of a default
    // cell.
    value = c.Value;
    flags = c.Flags;
    return ok;
}
