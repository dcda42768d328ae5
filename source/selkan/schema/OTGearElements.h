#pragma once
// The elements of a linkage schematic: drives, two-link groups, plane positions, arrows and
// instantaneous poles. Each holds the world points of one mechanism position and draws itself
// with the symbol routines below; symbol sizes are pixels times the canvas's world-per-pixel
// factor, so they keep their size at every zoom and on paper.
#include "shared/graphics/OTGraphics.h"

#include <QPointF>

#include <array>
#include <string>
#include <vector>

// A straight guide: hatch and guide direction, start and end point.
struct TSliderGuide {
    double HatchCos = 0, HatchSin = 0;
    double Cos = 1, Sin = 0;
    QPointF Start, End;
};

// Direction from the angle (degrees); end = start + Length * direction; the hatch turns round
// when the cosine is negative, the guide direction when Length is negative.
void InitGuide(TSliderGuide &G, double X, double Y, double Angle, double Length);
bool PointsCoincide(const QPointF &P1, const QPointF &P2);
// Decimal text of an integer (no locale).
std::string IntText(int N);
// Name of the pole of links i and j: "13", "3/12"; empty for invalid pairs.
std::string PolPaarName(int I, int J);

// ------------------------------------------------------------------ symbol routines
void DrawFramePivot(TCanvasWC &C, const QPointF &P, bool ShowNumber);
void DrawJoint(TCanvasWC &C, const QPointF &P);
void DrawNumberedJoint(TCanvasWC &C, const QPointF &P, int Number, bool ShowNumber);
void DrawLink(TCanvasWC &C, const QPointF &P1, const QPointF &P2);
void DrawLinkTriangle(TCanvasWC &C, const QPointF &P1, const QPointF &P2, const QPointF &P3);
// Placement 1 below the point, 2 left of it, anything else right of it.
void DrawJointLabel(TCanvasWC &C, const QPointF &P, const std::string &Text, int Placement);
void DrawLinkNumber(TCanvasWC &C, const QPointF &P1, const QPointF &P2, int Number);
void DrawSliderGuide(TCanvasWC &C, const TSliderGuide &G, bool ShowNumber);
void DrawSliderBlock(TCanvasWC &C, const QPointF &P, double Cos, double Sin);
void DrawPrismaticPair(TCanvasWC &C, const QPointF &P1, const QPointF &P2, double Far, double Near);

// Colours, numbers and flags shared by the drive and group elements.
struct TGearFlags {
    bool ShowNumbers = false;
    bool ShowLabels = false;
};

class OTAntrieb_RR : public OTGraphic {
public:
    OTAntrieb_RR(QRgb FrameColor, QRgb LinkColor, QPointF Pivot, QPointF A, QPointF H, int Number,
                 TGearFlags Flags, bool ShowH);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    QRgb FrameColor, LinkColor;
    QPointF Pivot, A, H;
    int Number;
    TGearFlags Flags;
    bool ShowH;
    // Placement of the pivot label: a second crank on the pivot of the first puts its "Bo" on the
    // left, so that it does not cover "Ao".
    int PivotLabelPlacement = 0;
};

class OTAntrieb_PR : public OTGraphic {
public:
    OTAntrieb_PR(QRgb FrameColor, QRgb LinkColor, QPointF A, QPointF H, int Number, TGearFlags Flags, bool ShowH,
                 double GuideX, double GuideY, double GuideAngle, double GuideLength);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    QRgb FrameColor, LinkColor;
    QPointF A, H;
    int Number;
    TGearFlags Flags;
    bool ShowH;
    TSliderGuide Guide;
};

class OTAntrieb_TRR : public OTGraphic {
public:
    OTAntrieb_TRR(QRgb FrameColor, QRgb LinkColor, QRgb PistonColor, QPointF Ao, QPointF Ho, QPointF A, QPointF H,
                  double PistonMin, double PistonMax, int Number, TGearFlags Flags);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    QRgb FrameColor, LinkColor, PistonColor;
    QPointF Ao, Ho, A, H;
    double PistonMin, PistonMax;
    int Number;
    TGearFlags Flags;
};

class OTDGB_RRR : public OTGraphic {
public:
    OTDGB_RRR(QRgb FrameColor, QRgb Link1Color, QRgb Link2Color, QPointF A, QPointF K, QPointF M, QPointF S,
              QPointF B, int N, TGearFlags Flags, bool OuterOnFrame);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    QRgb FrameColor, Link1Color, Link2Color;
    QPointF A, K, M, S, B;
    int N;
    TGearFlags Flags;
    bool OuterOnFrame, KEqualsA, SEqualsB;
};

class OTDGB_RRP : public OTGraphic {
public:
    OTDGB_RRP(QRgb FrameColor, QRgb Link1Color, QRgb Link2Color, QPointF A, QPointF K, QPointF M, QPointF S, int N,
              TGearFlags Flags, double GuideX, double GuideY, double GuideAngle, double GuideLength);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    QRgb FrameColor, Link1Color, Link2Color;
    QPointF A, K, M, S;
    int N;
    TGearFlags Flags;
    TSliderGuide Guide;
    bool KEqualsA, MEqualsS;
};

class OTDGB_RPR : public OTGraphic {
public:
    // The rod runs through F in RodAngle (degrees); its ends lie at the smallest and largest
    // slider value from F.
    OTDGB_RPR(QRgb FrameColor, QRgb Link1Color, QRgb Link2Color, QPointF A, QPointF K, QPointF F, QPointF S,
              QPointF B, int N, TGearFlags Flags, bool OuterOnFrame, double RodAngle, double SliderMin,
              double SliderMax);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    QRgb FrameColor, Link1Color, Link2Color;
    QPointF A, K, F, S, B, E1, E2;
    int N;
    TGearFlags Flags;
    bool OuterOnFrame;
    double RodCos, RodSin, SliderMin, SliderMax;
    bool KEqualsA, BEqualsS;
};

class OTDGB_RPP : public OTGraphic {
public:
    OTDGB_RPP(QRgb FrameColor, QRgb Link1Color, QRgb Link2Color, QPointF A, QPointF K, QPointF M, QPointF S, int N,
              TGearFlags Flags, double GuideX, double GuideY, double GuideAngle, double GuideLength, double SliderMin,
              double SliderMax);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    QRgb FrameColor, Link1Color, Link2Color;
    QPointF A, K, M, S, E1, E2;
    int N;
    TGearFlags Flags;
    TSliderGuide Guide;
    double SliderMin, SliderMax;
    bool KEqualsA, MEqualsS;
};

class OTEbenenlage : public OTGraphic {
public:
    OTEbenenlage(QRgb Color, QPointF P, double AngleDeg, double Length);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    QRgb Color;
    QPointF P, E;
};

class OTEbenenlagen : public OTGraphic {
public:
    static constexpr int MaxPairs = 181;
    // Pairs labelled "1", "2", ... in order.
    OTEbenenlagen(const double *X, const double *Y, const double *AngleDeg, int Count, double Length,
                  bool ShowLabels, QRgb Color);
    // Prescribed positions: only entries with a non-zero weight, labelled with their entry number
    // (and "*" with Star) or unlabelled without it.
    OTEbenenlagen(const double *X, const double *Y, const double *AngleDeg, const double *Weight, int Count,
                  double Length, bool ShowLabels, QRgb Color, bool Star);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    int Count() const { return FCount; }
    QPointF P(int I) const { return FP[static_cast<size_t>(I)]; }
    QPointF E(int I) const { return FE[static_cast<size_t>(I)]; }
    const std::string &Label(int I) const { return FLabel[static_cast<size_t>(I)]; }
    QRgb Color;
    bool ShowLabels;

private:
    void Put(double X, double Y, double AngleDeg, double Length, std::string Label);
    std::array<QPointF, MaxPairs> FP{}, FE{};
    std::array<std::string, MaxPairs> FLabel;
    int16_t FCount = 0;
};

class OTVektorpfeil : public OTGraphic {
public:
    static constexpr int EndsAtPoint = 1;
    static constexpr int FilledHead = 2;
    OTVektorpfeil(QRgb Color, QPointF P, double Length, double AngleDeg, bool EndsAtP);
    OTVektorpfeil(QRgb Color, QPointF P, double Length, double AngleDeg, uint8_t Style);
    void Draw(TCanvasWC &C) override;
    void GetDimensions(TRectWC &R) override;
    QRgb Color;
    QPointF P, End;
    double Length, Sin, Cos;
    uint8_t Style;
    // The outline in arrow coordinates (along, across), filled in by Draw for the canvas's scale.
    std::array<QPointF, 12> Shape{};

private:
    void Init(double Length, double AngleDeg);
};

class OTMomentanpol_R : public OTGraphic {
public:
    OTMomentanpol_R(QRgb Color, int I, int J, QPointF Pole);
    void Draw(TCanvasWC &C) override;
    bool HasDimensions() const override { return false; }
    QRgb Color;
    QPointF Pole;
    int I, J;
};

class OTMomentanpol_P : public OTGraphic {
public:
    OTMomentanpol_P(QRgb Color, int I, int J, double Cos, double Sin, int Slot);
    void Draw(TCanvasWC &C) override;
    bool HasDimensions() const override { return false; }
    QRgb Color;
    double Cos, Sin;
    int I, J, Slot;
};

class OTPolBahn : public OTGraphic {
public:
    static constexpr int MaxPoints = 181;
    OTPolBahn(QRgb Color, const double *X, const double *Y, const bool *Valid, int Count, int ArrayLength,
              bool ShowPoints, bool ShowNumbers);
    void Draw(TCanvasWC &C) override;
    bool HasDimensions() const override { return false; }
    int Count() const { return FCount; }
    QPointF Point(int I) const { return FPoints[static_cast<size_t>(I)]; }
    bool Valid(int I) const { return FValid[static_cast<size_t>(I)]; }
    QRgb Color;
    bool ShowPoints, ShowNumbers;

private:
    std::array<QPointF, MaxPoints> FPoints{};
    std::array<bool, MaxPoints> FValid{};
    int FCount = 0;
};
