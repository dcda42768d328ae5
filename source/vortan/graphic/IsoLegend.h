#pragma once
// The 11 steps of the colour legend: their colours and the values they stand for. No Qt.
#include "vortan/engine/IsoColors.h"

#include <string>

constexpr int kIsoLegendSteps = 11;

// Colour of step K (1 ... 11): the ramp's colours at 0, 0.1, ..., 1; 0 (black) outside.
TIsoColor IsoLegendColor(int K);
// Min + (Max - Min) * IsoPowerInverse((K - 1) / 10, Alpha), magnitudes below 1e-24 as 0.
double IsoLegendValue(double Min, double Max, double Alpha, int K);
// The value with 4 digits; "---" when it is not a finite number (an exponent of 0, say).
std::string IsoLegendText(double Min, double Max, double Alpha, int K);
// True when a legend can be shown for the range: both limits finite, span at least 1e-12.
bool IsoLegendRangeUsable(double Min, double Max);
