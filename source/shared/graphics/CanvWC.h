#pragma once
// World-coordinate canvas: maps a world rectangle onto a device rectangle with isotropic scaling
// and 1-2-5 scales, draws primitives, texts, scales, axes and grids, and runs the print cycle that
// lays a drawing out on a printer page (drawing area 250 x 160 mm with frame and label lines).
#include "shared/graphics/CanvasDevice.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class TPrAbortForm;
class QPrinter;

// xmin, ymax, xmax, ymin: upper-left corner first.
struct TRectWC {
    double xmin = 0, ymax = 0, xmax = 0, ymin = 0;
};

struct TPaintParamsWC {
    TRectWC Window{-1, 1, 1, -1};
    bool Isotropic = true;
    bool NiceScale = false;
    double AspectRatio = 1.0;
    QRgb Color = 0xFFFFFFFF;           // the paint box's colour
    TCanvasDevice *Device = nullptr;   // the paint box's bitmap
    int Width = 0, Height = 0;         // the paint box's size
    int Mode = 0;                      // 1 buffered, 2 mouse mode
    bool DeviceInfo = false;
};

// The printer document of one printout.
class TPrintTarget {
public:
    virtual ~TPrintTarget() = default;
    virtual void SetTitle(const std::string &Title) = 0;
    // 1 portrait, 2 landscape.
    virtual void SetOrientation(int Orientation) = 0;
    // Starts the document; nullptr when it cannot be started.
    virtual TCanvasDevice *BeginDoc() = 0;
    virtual void EndDoc() = 0;
    virtual void AbortDoc() = 0;
    // Printable area in millimetres and in device pixels (HORZSIZE, VERTSIZE, HORZRES, VERTRES).
    virtual void Metrics(int &HorzSize, int &VertSize, int &HorzRes, int &VertRes) = 0;
};

// A QPrinter as print target (system printer or PDF file). A cancelled PDF job removes its file.
class TQPrinterTarget : public TPrintTarget {
public:
    explicit TQPrinterTarget(QPrinter *Printer);
    ~TQPrinterTarget() override;
    void SetTitle(const std::string &Title) override;
    void SetOrientation(int Orientation) override;
    TCanvasDevice *BeginDoc() override;
    void EndDoc() override;
    void AbortDoc() override;
    void Metrics(int &HorzSize, int &VertSize, int &HorzRes, int &VertRes) override;

private:
    QPrinter *FPrinter;
    std::unique_ptr<class QPainter> FPainter;
    std::unique_ptr<TPainterDevice> FDevice;
};

struct TPrintParamsWC {
    TRectWC Window{-1, 1, 1, -1};
    bool Isotropic = true;
    bool ToScale = false;
    std::string Title, Line1, Line2, Line3, AxisNameX, AxisNameY, DateText, TimeText;
    QWidget *Owner = nullptr; // disabled while the print-abort window is shown
    int Orientation = 3;      // 1 portrait, 2 landscape, 3 by the shape of the window
    bool Annotations = false;
    bool DeviceInfo = false;
    TPrintTarget *Target = nullptr;
};

struct TPenState {
    int Style = 0;
    QRgb Color = 0xFF000000;
    int Width = 1;
};
struct TBrushState {
    int Style = 0;
    QRgb Color = 0xFF000000;
};
struct TFontSaveRec {
    TDeviceFont Font;
    int AlignFlags = 0;
};

// Result flags of NormalizeRange: 1 swapped, 2 widened.
int NormalizeRange(double &A, double &B);
double NiceStep(double X);
std::string FloatToShortStr(double X);
// The value with Decimals decimals, then trailing zeros and a trailing point removed.
std::string TrimmedFixed(double X, int Decimals);
// Rounds halves to even, as the device mapping does.
int RoundPx(double X);
int PrintOrientationOf(int Code);
bool PrintToScaleOf(int Mode);
// $00BBGGRR as stored in settings and documents; system colours $800000nn resolved.
QRgb ColorFromBGR(uint32_t Bgr);

class TCanvasWC {
public:
    static constexpr double ScreenPixelsPerMM = 10.0 / 3.0;
    static constexpr int AlignVCenter = 16;

    TCanvasWC();
    ~TCanvasWC();
    TCanvasWC(const TCanvasWC &) = delete;
    TCanvasWC &operator=(const TCanvasWC &) = delete;

    // ------------------------------------------------------------ mapping
    int WorldToPixelX(double X) const;
    int WorldToPixelY(double Y) const;
    double PixelToWorldX(int I) const;
    double PixelToWorldY(int J) const;
    TRectWC PixelRectToWorld(int X1, int Y1, int X2, int Y2) const;
    int MMToPixelX(double MM) const;
    int MMToPixelY(double MM) const;
    double WorldPerPixelX() const;
    double WorldPerPixelY() const;
    bool PixelVisible(int I, int J) const;
    bool WorldPointVisible(double X, double Y) const;
    TRectWC GetWorldWindow() const { return {FXMin, FYMax, FXMax, FYMin}; }

    // ------------------------------------------------------------ cycles
    void BeginPaint(const TPaintParamsWC &P);
    void EndPaint();
    void BeginPrint(const TPrintParamsWC &P);
    bool PrintAborted();
    void EndPrint();
    void ReadDeviceMetrics();
    void SetClipRegion(bool Widen);
    void DrawPrintFrame(const TPrintParamsWC &P);
    void AttachDC(TCanvasDevice *DC) { FDC = DC; }
    void DetachDC() { FDC = nullptr; }
    TCanvasDevice *DC() const { return FDC; }

    // ------------------------------------------------------------ view
    void SetWorldWindow(const TRectWC &R, bool Isotropic, bool NiceScale);
    void SetAspectRatio(double Ratio);
    void ClearBackground();

    // ------------------------------------------------------------ state
    void SetPenColor(QRgb Color);
    void SetFontColor(QRgb Color);
    void SetBrushColor(QRgb Color);
    void SetPenStyle(int S);
    void SetBrushStyle(int S);
    void SetLineWidth(int N);
    void SetPenWidthPx(int N);
    void SetPenWidthMM(double MM);
    void SetTextSize(double Points);
    void SetFontSize(int Points);
    void SetFontName(const std::string &Name);
    void SetFontStyle(bool Bold, bool Italic);
    void SetDefaultFont(double Size);
    void SetLabelFont();
    void SetCaptionFont();
    void SetTextAlignFlags(int F);
    void SetTextAlignment(int Horizontal, int Vertical);
    void SetTextOffset(int X, int Y) { FTextOffX = X; FTextOffY = Y; }
    void SetTransparent(bool On) { FTransparent = On; }
    bool Transparent() const { return FTransparent; }
    TPenState GetPenState() const { return {FPenStyle, FPenColor, FPenWidth}; }
    void SetPenState(const TPenState &S);
    TBrushState GetBrushState() const { return {FBrushStyle, FBrushColor}; }
    void SetBrushState(const TBrushState &S);
    TFontSaveRec SaveFont() const { return {FFont, FAlignFlags}; }
    void RestoreFont(const TFontSaveRec &R);
    void ResetDrawingState();
    void ResetPenPosition();
    void MoveToPx(int I, int J);

    QRgb PenColor() const { return FPenColor; }
    QRgb BrushColor() const { return FBrushColor; }
    QRgb FontColor() const { return FFont.Color; }
    QRgb BackgroundColor() const { return FBackground; }
    int PenWidth() const { return FPenWidth; }
    int PenStyle() const { return FPenStyle; }
    int BrushStyle() const { return FBrushStyle; }
    int TextAlignFlags() const { return FAlignFlags; }
    const TDeviceFont &Font() const { return FFont; }

    // ------------------------------------------------------------ primitives
    void SetPixelPx(int I, int J, QRgb Color);
    void LinePx(int X1, int Y1, int X2, int Y2);
    void LineWC(double X1, double Y1, double X2, double Y2);
    void HLinePx(int X1, int X2, int Y);
    void HLineWC(double X1, double X2, double Y);
    void VLinePx(int X, int Y1, int Y2);
    void VLineWC(double X, double Y1, double Y2);
    void PolylinePx(int Count, const QPoint *Points);
    void PolylineWC(int Count, const QPointF *Points);
    void PolygonPx(int Count, const QPoint *Points);
    void PolygonWC(int Count, const QPointF *Points);
    void FrameRectPx(int X1, int Y1, int X2, int Y2);
    void FrameRectWC(double X1, double Y1, double X2, double Y2);
    void FillRectPx(int X1, int Y1, int X2, int Y2);
    void RectanglePx(int X1, int Y1, int X2, int Y2);
    void CircleWC(double X, double Y, double R);
    void CirclePxRadius(double X, double Y, int R);
    void EllipsePx(int I, int J, int RX, int RY);
    void ArrowHeadWC(double X, double Y, double AngleDeg);
    void TextAtPen(const std::string &Text);
    void TextOutPx(int I, int J, const std::string &Text);
    void TextOutWC(double X, double Y, const std::string &Text);
    void TextBoxPx(int I, int J, const std::string &Text);
    void TextBoxWC(double X, double Y, const std::string &Text);
    void LabelWC(double X, double Y, const std::string &Text) { TextBoxWC(X, Y, Text); }
    void CenteredTextPx(int I, int J, const std::string &Text);
    void CenteredTextWC(double X, double Y, const std::string &Text);
    TTextExtent TextExtent(const std::string &Text);
    void DrawXScale(int Row, bool SkipZero, bool Grid);
    void DrawYScale(int Column, bool SkipZero, bool Grid);
    void DrawAxes(int Flags);
    void DrawGrid(bool X, bool Y);
    void DrawDeviceInfo();

    // ------------------------------------------------------------ queries
    int DeviceWidth() const { return FW; }
    int DeviceHeight() const { return FH; }
    double ScaleX() const { return FSX; }
    double ScaleY() const { return FSY; }
    double PixelsPerMMX() const { return FPPMX; }
    double PixelsPerMMY() const { return FPPMY; }
    bool CycleActive() const { return FCycle; }
    bool Printing() const { return FPrinting; }
    bool Initialised() const { return FInitialised; }
    int DeviceOriginX() const { return FOriginX; }
    int DeviceOriginY() const { return FOriginY; }
    int AreaWidthPx() const { return FAreaW; }
    int AreaHeightPx() const { return FAreaH; }
    double AreaWidthMM() const { return FAreaWMM; }
    double AreaHeightMM() const { return FAreaHMM; }
    int AreaOffsetX() const { return FAreaOffX; }
    int AreaOffsetY() const { return FAreaOffY; }
    // The print-abort window of the running print cycle (nullptr outside one).
    TPrAbortForm *PrintAbortForm() const;

private:
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();
    QRgb PrintColor(QRgb C) const;
    // Device coordinates as doubles, before rounding and clamping.
    double DevX(double X) const { return (X - FXMin) * FSX; }
    double DevY(double Y) const { return FH - (Y - FYMin) * FSY; }
    void DrawLineDev(double X1, double Y1, double X2, double Y2);
    void ScaleValues(double A, double B, double &Step, double &V0) const;
    void DrawScale(bool AlongY, int Pos, bool SkipZero, bool Grid);
    void SetPrintWorld(double XMin, double XMax, double YMin, double YMax);
    void SetDrawingArea(int OffX, int OffY, int W, int H);

    TCanvasDevice *FDC = nullptr;
    int FBrushStyle = 0, FPenStyle = 0;
    QRgb FBrushColor = 0xFF000000, FPenColor = 0xFF000000;
    int FPenWidth = 1;
    bool FPenDotted = false;
    int FW = 639, FH = 479, FOriginX = 0, FOriginY = 0;
    double FXMin = 0, FXMax = 639, FYMin = 0, FYMax = 479;
    double FPPMX = ScreenPixelsPerMM, FPPMY = ScreenPixelsPerMM, FRatio = 1.0;
    double FSX = 1.0, FSY = 1.0;
    int FPenX = 0, FPenY = 0;
    double FWorldPenX = 0, FWorldPenY = 0;
    QRgb FBackground = 0xFFFFFFFF;
    int FAlignFlags = -1;
    int FTextOffX = 0, FTextOffY = 0;
    TDeviceFont FFont;
    int FHorzSize = 0, FVertSize = 0, FHorzRes = 0, FVertRes = 0;
    int FAreaW = 0, FAreaH = 0;
    double FAreaWMM = 0, FAreaHMM = 0;
    int FAreaOffX = 0, FAreaOffY = 0;
    bool FCycle = false, FPrinting = false, FInitialised = false, FTransparent = true, FScaleDrawing = false;
    // Print cycle: its own abort window, so two printouts never share one.
    std::unique_ptr<TPrAbortForm> FAbortForm;
    TPrintTarget *FTarget = nullptr;
    bool FAborted = false;
};
