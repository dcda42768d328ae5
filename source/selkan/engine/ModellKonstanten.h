#pragma once
// Sizes of the mechanism model that every record shares.
#include <cstdint>

#include "shared/RangeArray.h"

constexpr int MaxStellungen = 181;   // positions 1 … 181
constexpr int MaxDGB = 6;            // two-link groups 1 … 6
constexpr int MaxGSTText = 250;      // per-position text slots 1 … 250
constexpr int MaxGSTTextLaenge = 255;
constexpr int MaxGlieder = 15;
constexpr int MaxPolPaare = 105;

// One value per position 1 … 181.
using TGstDoubles = RangeArray<double, 1, MaxStellungen>;
using TGstInts = RangeArray<int32_t, 1, MaxStellungen>;
