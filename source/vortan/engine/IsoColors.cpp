/*
 * Turns a warped position t into a colour, either on a seven-segment hue ramp or as repeating grey
 * bands, and gives a fixed palette and the unpacking of an evaluation's flag byte.
 */
#include "vortan/engine/IsoColors.h"

#include <cmath>

namespace {

struct Rgb {
    float r, g, b;
};

// black, blue, cyan, green, yellow, red, magenta, black at t = -0.2, 0, ..., 1.2
constexpr Rgb kRamp[8] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                          {1, 1, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 0}};

int Channel(float c)
{
    // Scaled by 256, rounded and clamped: 1.0 gives 256 and so 255, 0.5 gives 128, negative or NaN
    // gives 0.
    const double v = std::nearbyint(static_cast<double>(c) * 256.0);
    if (!(v > 0)) return 0;
    return v > 255 ? 255 : static_cast<int>(v);
}

} // namespace

TIsoColor IsoPaletteColor(int n)
{
    switch (n) {
    case 0: return IsoColorOf(224, 224, 224);
    case 1: return IsoColorOf(192, 192, 192);
    case 2: return IsoColorOf(160, 160, 160);
    case 18: return IsoColorOf(0, 0, 255);
    case 3: return IsoColorOf(0, 128, 255);
    case 19: return IsoColorOf(0, 255, 255);
    case 4: return IsoColorOf(0, 255, 128);
    case 20: return IsoColorOf(0, 255, 0);
    case 5: return IsoColorOf(128, 255, 0);
    case 21: return IsoColorOf(255, 255, 0);
    case 6: return IsoColorOf(255, 128, 0);
    case 22: return IsoColorOf(255, 0, 0);
    case 7: return IsoColorOf(255, 0, 128);
    case 23: return IsoColorOf(255, 0, 255);
    default: return 0;
    }
}

double IsoPower(double v, double alpha)
{
    const double a = std::fabs(v);
    if (!(a > 1e-34)) return 0;
    // |v| to the power alpha with v's sign: 0.25 with alpha 0.5 gives 0.5, -0.25 gives -0.5; |v|
    // at most 1e-34, or NaN, gives 0.
    const double p = std::exp(alpha * std::log(a));
    return v < 0 ? -p : p;
}

double IsoPowerInverse(double v, double alpha)
{
    const double a = std::fabs(v);
    if (!(a > 1e-34)) return 0;
    // The power 1 / alpha undoes IsoPower: 0.5 with alpha 0.5 returns 0.25.
    const double p = std::exp(std::log(a) / alpha);
    return v < 0 ? -p : p;
}

TIsoColor IsoRgbToColor(float r, float g, float b)
{
    return IsoColorOf(Channel(r), Channel(g), Channel(b));
}

TIsoColor IsoRampInterpolate(int k, float u)
{
    // u is the offset into a segment 0.2 wide, so w runs 0 ... 1 from colour k to colour k + 1; k
    // must be 0 ... 6.
    const float w = 5.0f * u;
    const Rgb &a = kRamp[k], &b = kRamp[k + 1];
    return IsoRgbToColor(a.r * (1.0f - w) + b.r * w, a.g * (1.0f - w) + b.g * w, a.b * (1.0f - w) + b.b * w);
}

TIsoColor IsoRampColor(double t)
{
    if (!(t > -0.2) || t > 1.2) return 0;
    // Segment k covers (-0.2 + 0.2k, 0.2k]; compared against the same literals as the segment table.
    static constexpr double kEnd[7] = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2};
    int k = 0;
    while (k < 6 && t > kEnd[k]) ++k;
    const double start = k == 0 ? -0.2 : kEnd[k - 1];
    return IsoRampInterpolate(k, static_cast<float>(t - start));
}

TIsoColor IsoGreyBandColor(double t)
{
    const double x = 5.0 * t;
    // The fraction of 5t, so each 0.2 of t rises from black to white once; t = 0.3 gives grey 128,
    // and a negative t gives a negative fraction, which Channel turns into 0.
    const float g = static_cast<float>(x - std::trunc(x));
    return IsoRgbToColor(g, g, g);
}

TIsoColor IsoColor(int mode, double t)
{
    return mode == 1 ? IsoGreyBandColor(t) : IsoRampColor(t);
}

void UnpackFxFlags(uint8_t flags, TFxFlagRec &rec)
{
    rec.OddViolations = (flags & 0x10) != 0;
    rec.BoundsViolated = (flags & 0x04) != 0;
    rec.RestrictionsViolated = (flags & 0x08) != 0;
    // The bits are the TFxFlags values; an evaluation is usable when bit 0x01 or 0x02 is set.
    rec.Valid = (flags & 0x03) != 0;
    rec.ExternMinTransAngle = (flags & 0x20) != 0;
}
