#pragma once
// Colours of objective-grid cells; colours are $00BBGGRR (red in the low byte).
#include <cstdint>

using TIsoColor = uint32_t;

TIsoColor IsoPaletteColor(int N);
double IsoPower(double V, double Alpha);
double IsoPowerInverse(double V, double Alpha);
TIsoColor IsoRgbToColor(float R, float G, float B);
// Per channel node[k]*(1 - 5u) + node[k+1]*5u on the ramp segment k.
TIsoColor IsoRampInterpolate(int K, float U);
TIsoColor IsoRampColor(double T);
TIsoColor IsoGreyBandColor(double T);
TIsoColor IsoColor(int Mode, double T);
inline int IsoColorRed(TIsoColor C) { return static_cast<int>(C & 0xFF); }
inline int IsoColorGreen(TIsoColor C) { return static_cast<int>((C >> 8) & 0xFF); }
inline int IsoColorBlue(TIsoColor C) { return static_cast<int>((C >> 16) & 0xFF); }
inline TIsoColor IsoColorOf(int R, int G, int B)
{
    return static_cast<TIsoColor>(R) | (static_cast<TIsoColor>(G) << 8) | (static_cast<TIsoColor>(B) << 16);
}

struct TFxFlagRec {
    bool OddViolations = false;
    bool BoundsViolated = false;
    bool RestrictionsViolated = false;
    bool Valid = false;
    bool ExternMinTransAngle = false;
};
void UnpackFxFlags(uint8_t Flags, TFxFlagRec &Rec);
