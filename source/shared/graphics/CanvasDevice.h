#pragma once
// The device a TCanvasWC draws on: a QPainter on a widget bitmap, an image, a printer or a PDF
// file, or a recorder that logs every call as numbers (the geometry is checked without pixels).
// All coordinates are device pixels relative to the canvas's device origin.
#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;

struct TDeviceFont {
    std::string Name = "Arial"; // designed face name; mapped to an installed twin when drawn
    int Height = 16;            // pixels
    bool CellHeight = true;     // Height is the character cell (true) or the em size (false)
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    QRgb Color = 0xFF000000;
    bool operator==(const TDeviceFont &) const = default;
};

struct TTextExtent {
    int Width = 0, Height = 0, Ascent = 0;
};

class TCanvasDevice {
public:
    virtual ~TCanvasDevice() = default;
    // Pen style 0 solid, 2 dotted, 5 clear; brush style 0 solid, 1 clear.
    virtual void SetPen(int Style, QRgb Color, int Width) = 0;
    virtual void SetBrush(int Style, QRgb Color) = 0;
    virtual void SetFont(const TDeviceFont &Font) = 0;
    virtual void Line(int X1, int Y1, int X2, int Y2) = 0;
    virtual void Polyline(const QPoint *Points, int Count) = 0;
    virtual void Polygon(const QPoint *Points, int Count) = 0;
    // Both corner pixels included.
    virtual void FillRect(int Left, int Top, int Right, int Bottom, QRgb Color) = 0;
    // Ellipse inscribed in the rectangle, right column and bottom row excluded.
    virtual void Ellipse(int Left, int Top, int Right, int Bottom) = 0;
    virtual void SetPixel(int X, int Y, QRgb Color) = 0;
    // Text with its top-left corner at (X, Y), no background.
    virtual void Text(int X, int Y, const std::string &Utf8) = 0;
    virtual TTextExtent TextExtent(const std::string &Utf8) = 0;
    // Device origin and clipping in raw device pixels; an empty rectangle clears the clip.
    virtual void SetOrigin(int X, int Y) = 0;
    virtual void SetClip(int Left, int Top, int Right, int Bottom) = 0;
    // Outline drawn by inverting pixels; drawing it twice restores the picture.
    virtual void XorFrame(int Left, int Top, int Right, int Bottom) = 0;
};

// The installed family for a designed face name ("Arial", "Courier", "Times", "Symbol").
QStringList FontFamiliesFor(const std::string &Name);
// Text as it is drawn with a face: Symbol texts become Unicode Greek.
QString DeviceText(const TDeviceFont &Font, const std::string &Utf8);

class TPainterDevice : public TCanvasDevice {
public:
    explicit TPainterDevice(QPainter *Painter) : FPainter(Painter) {}
    QPainter *Painter() const { return FPainter; }
    void SetPen(int Style, QRgb Color, int Width) override;
    void SetBrush(int Style, QRgb Color) override;
    void SetFont(const TDeviceFont &Font) override;
    void Line(int X1, int Y1, int X2, int Y2) override;
    void Polyline(const QPoint *Points, int Count) override;
    void Polygon(const QPoint *Points, int Count) override;
    void FillRect(int Left, int Top, int Right, int Bottom, QRgb Color) override;
    void Ellipse(int Left, int Top, int Right, int Bottom) override;
    void SetPixel(int X, int Y, QRgb Color) override;
    void Text(int X, int Y, const std::string &Utf8) override;
    TTextExtent TextExtent(const std::string &Utf8) override;
    void SetOrigin(int X, int Y) override;
    void SetClip(int Left, int Top, int Right, int Bottom) override;
    void XorFrame(int Left, int Top, int Right, int Bottom) override;

private:
    void ApplyPen();
    void ApplyBrush();
    QPainter *FPainter;
    int FPenStyle = 0, FPenWidth = 1, FBrushStyle = 0;
    QRgb FPenColor = 0xFF000000, FBrushColor = 0xFF000000;
    TDeviceFont FFont;
    bool FFontSet = false;
    bool FPenDirty = true, FBrushDirty = true;
    QHash<QString, double> FCellRatio;
    std::optional<QFontMetricsF> FMetrics;
    const QFontMetricsF &Metrics();
};

// One logged call: the operation, its numbers, its text and the pen, brush and font in force.
struct TDrawCall {
    std::string Op;
    std::vector<int> Args;
    std::string Text;
    int PenStyle = 0, PenWidth = 1, BrushStyle = 0;
    QRgb PenColor = 0, BrushColor = 0;
    TDeviceFont Font;
};

// Logs every call; text extents come from a forwarded device when there is one, otherwise from a
// fixed rule (width = Height / 2 per character, ascent = 4/5 of the height), so tests are exact.
class TRecordingDevice : public TCanvasDevice {
public:
    explicit TRecordingDevice(TCanvasDevice *Forward = nullptr) : FForward(Forward) {}
    std::vector<TDrawCall> Calls;
    std::vector<const TDrawCall *> CallsOf(const std::string &Op) const;
    void Clear() { Calls.clear(); }

    void SetPen(int Style, QRgb Color, int Width) override;
    void SetBrush(int Style, QRgb Color) override;
    void SetFont(const TDeviceFont &Font) override;
    void Line(int X1, int Y1, int X2, int Y2) override;
    void Polyline(const QPoint *Points, int Count) override;
    void Polygon(const QPoint *Points, int Count) override;
    void FillRect(int Left, int Top, int Right, int Bottom, QRgb Color) override;
    void Ellipse(int Left, int Top, int Right, int Bottom) override;
    void SetPixel(int X, int Y, QRgb Color) override;
    void Text(int X, int Y, const std::string &Utf8) override;
    TTextExtent TextExtent(const std::string &Utf8) override;
    void SetOrigin(int X, int Y) override;
    void SetClip(int Left, int Top, int Right, int Bottom) override;
    void XorFrame(int Left, int Top, int Right, int Bottom) override;

private:
    TDrawCall &Log(const char *Op, std::vector<int> Args, std::string Text = {});
    TCanvasDevice *FForward;
    int FPenStyle = 0, FPenWidth = 1, FBrushStyle = 0;
    QRgb FPenColor = 0xFF000000, FBrushColor = 0xFF000000;
    TDeviceFont FFont;
};
