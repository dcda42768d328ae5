#pragma once
// The objective grid: F(X) over 243 x 243 points of two variables, with flags and colour mapping.
#include "vortan/engine/IsoColors.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

constexpr int kIsoGridSize = 243;
constexpr int kIsoSlabColumns = 27;
constexpr int kIsoSlabCount = 9;
constexpr uint8_t kIsoCellEvaluated = 0x80; // the cell at which a block was evaluated

struct TIsoCell {
    double Value = 0;
    uint8_t Flags = 0;
};

struct TIsoRange {
    double Min = -1;
    bool MinSet = false;
    double Max = 1;
    bool MaxSet = false;
};

// Widens a range by a value; a NaN replaces the minimum, as the grid's value range has always done.
inline void IsoRangeExtend(TIsoRange &R, double V)
{
    if (!R.MinSet || !(V >= R.Min)) R.Min = V;
    if (!R.MaxSet || V > R.Max) R.Max = V;
    R.MinSet = R.MaxSet = true;
}

class EIsoException : public std::runtime_error {
public:
    explicit EIsoException(const std::string &className) : std::runtime_error("Ausnahme: " + className) {}
};

class ENotEnoughIsoMem : public EIsoException {
public:
    ENotEnoughIsoMem() : EIsoException("ENotEnoughIsoMem") {}
};

struct TIsoArray {
    std::recursive_mutex Lock;
    std::unique_ptr<TIsoCell[]> Slabs[kIsoSlabCount];
    int SlabCount = 0;
    TIsoRange XRange, YRange, ValueRange;
    double Alpha = 0.2;
    uint8_t ColourMode = 0;
    bool Filled = false;
};

// Throws ENotEnoughIsoMem (Grid stays null) when memory runs out.
void NewIsoArray(TIsoArray *&Grid);
void DisposeIsoArray(TIsoArray *&Grid);
void IsoArrayInit(TIsoArray *Grid);
bool IsoArrayClear(TIsoArray *Grid);
void IsoArrayResetValueRange(TIsoArray *Grid);
bool IsoArraySetCell(TIsoArray *Grid, int I, int J, const TIsoCell *Cell);
bool IsoArrayGetCell(TIsoArray *Grid, int I, int J, TIsoCell *Cell);
TIsoCell *IsoArrayColumn(TIsoArray *Grid, int I);
bool IsoArrayMarkCell(TIsoArray *Grid, int I, int J, uint8_t Bits);
void IsoArraySetXRange(TIsoArray *Grid, double Min, double Max);
void IsoArraySetYRange(TIsoArray *Grid, double Min, double Max);
void IsoArraySetValueRange(TIsoArray *Grid, double Min, double Max);
bool IsoArrayGetXRange(TIsoArray *Grid, double &Min, double &Max);
bool IsoArrayGetYRange(TIsoArray *Grid, double &Min, double &Max);
bool IsoArrayGetValueRange(TIsoArray *Grid, double &Min, double &Max);
bool IsoArrayGetXMin(TIsoArray *Grid, double &V);
bool IsoArrayGetXMax(TIsoArray *Grid, double &V);
bool IsoArrayGetYMin(TIsoArray *Grid, double &V);
bool IsoArrayGetYMax(TIsoArray *Grid, double &V);
bool IsoArrayGetValueMin(TIsoArray *Grid, double &V);
bool IsoArrayGetValueMax(TIsoArray *Grid, double &V);
void IsoArrayExtendValueRange(TIsoArray *Grid, double V);
void IsoArraySetColorParams(TIsoArray *Grid, int Mode, double Alpha);
double IsoArrayGetAlpha(TIsoArray *Grid);
void IsoArraySetFilled(TIsoArray *Grid);
bool IsoArrayIsFilled(TIsoArray *Grid);
void IsoArrayLock(TIsoArray *Grid);
void IsoArrayUnlock(TIsoArray *Grid);
TIsoColor IsoArrayCellColor(TIsoArray *Grid, int I, int J);
// Fills a 243 x 243 picture, row 0 at the top (j = 243), pixel (i - 1, 243 - j); $00BBGGRR values.
void IsoArrayDraw(TIsoArray *Grid, TIsoColor *Pixels);
bool IsoArrayValueAt(TIsoArray *Grid, double &Value, uint16_t &Flags, double X, double Y);

// Owns a grid for its lifetime.
struct TIsoArrayHolder {
    TIsoArray *Grid = nullptr;
    TIsoArrayHolder() { NewIsoArray(Grid); }
    ~TIsoArrayHolder() { DisposeIsoArray(Grid); }
    TIsoArrayHolder(const TIsoArrayHolder &) = delete;
    TIsoArrayHolder &operator=(const TIsoArrayHolder &) = delete;
};
