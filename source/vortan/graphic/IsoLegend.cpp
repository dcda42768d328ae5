/*
 * Gives each legend step a palette colour and a value in the range, and formats that value as text
 * with a fallback for values that are not finite.
 */
#include "vortan/graphic/IsoLegend.h"

#include "shared/FlEditCo.h"

#include <cmath>

TIsoColor IsoLegendColor(int K)
{
    static constexpr int kPalette[kIsoLegendSteps] = {18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23};
    if (K < 1 || K > kIsoLegendSteps)
        return 0;
    return IsoPaletteColor(kPalette[K - 1]);
}

double IsoLegendValue(double Min, double Max, double Alpha, int K)
{
    // Step K takes the fraction (K - 1) / 10, so K = 1 gives 0 and K = 11 gives 1, before
    // IsoPowerInverse reshapes it.
    const double V = Min + (Max - Min) * IsoPowerInverse((K - 1) / 10.0, Alpha);
    return std::fabs(V) < 1e-24 ? 0.0 : V;
}

std::string IsoLegendText(double Min, double Max, double Alpha, int K)
{
    const double V = IsoLegendValue(Min, Max, Alpha, K);
    return std::isfinite(V) ? FltToStr(V, 4) : std::string("---");
}

bool IsoLegendRangeUsable(double Min, double Max)
{
    return std::isfinite(Min) && std::isfinite(Max) && std::fabs(Max - Min) >= 1e-12;
}
