#pragma once
// Objective grids for the plot tests and benchmarks: every cell computed from a function of its
// indices or of its point.
#include "vortan/engine/IsoArray.h"

#include <cmath>

// Fills all 243 x 243 cells with F(i, j) (1-based indices), flags 3 (computed, feasible), sets the
// ranges and the value range from what was written, and marks the grid filled.
template <class TFn>
void FillIsoTestGrid(TIsoArray *Grid, double XMin, double XMax, double YMin, double YMax, TFn F)
{
    IsoArrayInit(Grid);
    IsoArraySetXRange(Grid, XMin, XMax);
    IsoArraySetYRange(Grid, YMin, YMax);
    IsoArrayResetValueRange(Grid);
    for (int i = 1; i <= kIsoGridSize; ++i)
        for (int j = 1; j <= kIsoGridSize; ++j) {
            TIsoCell C;
            C.Value = F(i, j);
            C.Flags = 3;
            IsoArraySetCell(Grid, i, j, &C);
            IsoArrayExtendValueRange(Grid, C.Value);
        }
    IsoArraySetFilled(Grid);
}

// A double-welled surface over -5 ... 5: (x^2 + y - 11)^2 + (x + y^2 - 7)^2.
inline double IsoTestWells(int i, int j)
{
    const double x = -5 + 10.0 * (i - 1) / 242, y = -5 + 10.0 * (j - 1) / 242;
    return std::pow(x * x + y - 11, 2) + std::pow(x + y * y - 7, 2);
}

inline void FillIsoTestWells(TIsoArray *Grid) { FillIsoTestGrid(Grid, -5, 5, -5, 5, IsoTestWells); }
