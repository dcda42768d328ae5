#pragma once
// Passive scale strip: labelled major ticks and unlabelled minor ticks for the range between
// LeftValue and RightValue, a base line and an arrow towards growing values.
#include "shared/graphics/CanvasDevice.h"

#include <QWidget>

#include <string>
#include <vector>

struct TRulerTick {
    double Value = 0;
    int Pixel = 0;
    std::string Label; // major ticks only
};

struct TRulerScale {
    bool Valid = false;
    int Start = 0, End = 0;
    double PixelsPerUnit = 0;
    double MajorStep = 0, MinorStep = 0;
    std::vector<TRulerTick> Major, Minor;
};

// Top of a vertical ruler's label for the tick at pixel Tick: its baseline 4 pixels below the
// tick, moved so far as the text (Ascent above its baseline, TextHeight in all) would leave the
// strip StripHeight pixels high; the end labels of a scale that reaches the strip's ends stand
// whole. A strip lower than the text keeps the text's top.
int VerticalRulerLabelTop(int Tick, int Ascent, int TextHeight, int StripHeight);

class TRulerWC : public QWidget {
    Q_OBJECT
public:
    enum TBevel { bvNone, bvLowered, bvRaised };
    explicit TRulerWC(QWidget *Parent = nullptr);

    double LeftValue() const { return FLeftValue; }
    double RightValue() const { return FRightValue; }
    int LeftDist() const { return FLeftDist; }
    int RightDist() const { return FRightDist; }
    int MinimalDist() const { return FMinimalDist; }
    bool Horizontal() const { return FHorizontal; }
    TBevel BevelInner() const { return FBevel; }
    bool Transparent() const { return FTransparent; }
    bool ShowOnlyZero() const { return FShowOnlyZero; }
    bool Reversed() const { return FReversed; }

    void SetLeftValue(double V);
    void SetRightValue(double V);
    void SetLeftDist(int N);
    void SetRightDist(int N);
    void SetMinimalDist(int N);
    void SetHorizontal(bool V);
    void SetBevelInner(TBevel V);
    void SetTransparent(bool V);
    void SetShowOnlyZero(bool V);

    // Pixel of a value along the scale (after a successful ComputeScale).
    int ValueToPixel(double V) const;
    // Steps, ticks and labels for the current size; Valid false when no scale fits.
    TRulerScale ComputeScale(TCanvasDevice *Measure = nullptr) const;
    // Paints the whole strip on a device of the control's size.
    void PaintTo(TCanvasDevice &Dev) const;
    TDeviceFont DeviceFont() const;

    static std::string HorizontalLabel(double V, double Step);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void Order();
    double FLeftValue = -1.0, FRightValue = 1.0, FLower = -1.0, FUpper = 1.0;
    int FLeftDist = 20, FRightDist = 20, FMinimalDist = 40;
    bool FHorizontal = true, FTransparent = false, FShowOnlyZero = false, FReversed = false;
    TBevel FBevel = bvRaised;
};
