#pragma once
// World helpers of the objective plots: a world window mapped onto a paint box, and lines,
// inverting figures, markers and labelled boxes drawn in world coordinates.
//
// A Qt widget can be painted only inside its paint event, so a TWCGraphic is attached to the
// painter of that event (or of an image) together with the size of the surface; the mapping
// itself (WCSetWindow, WCToPixelX/Y, WCInside, WCTextBoxRect) needs no painter.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QPainter;

struct TWCGraphic {
    QPainter *Canvas = nullptr;
    int Width = 0, Height = 0; // surface size in pixels
    int MaxX = -1, MaxY = -1;  // last pixel column and row (Width - 1, Height - 1)
    double XMin = -1, XMax = 1, YMin = -1, YMax = 1;
    double XSpan = 2, YSpan = 2;
    double XScale = 0, YScale = 0; // pixels per world unit: (Width - 1) / XSpan
    // Text box alignment: 0 right of / below the point, 1 left of / above it, 2 centred,
    // 3 towards the middle of the picture.
    uint8_t HAlign = 0, VAlign = 0;
    // Current drawing tools; a pen of width 0 is the clear pen.
    int PenWidth = 1;
    QColor PenColor = Qt::black;
    QColor BrushColor = Qt::white;
    bool BrushFilled = true;
    QFont Font;
    QColor FontColor = Qt::black;
};

// Takes the painter and the surface size; alignment 0/0, world window -1 ... 1 on both axes.
void WCAttach(TWCGraphic &WC, QPainter *Canvas, QSize Size);
// Orders each axis; a span below 1e-12 is widened by 5e-13 on both sides.
void WCSetWindow(TWCGraphic &WC, double X1, double Y1, double X2, double Y2);
// Pixel column and row of a world point; values far outside give clamped pixels, NaN gives 0.
int WCToPixelX(const TWCGraphic &WC, double X);
int WCToPixelY(const TWCGraphic &WC, double Y);
bool WCInside(const TWCGraphic &WC, double X, double Y);

void WCSetPen(TWCGraphic &WC, int Width, const QColor &Color);
void WCSetBrush(TWCGraphic &WC, const QColor &Color, bool Filled);
// Plain style; Size in points.
void WCSetFont(TWCGraphic &WC, const QString &Name, int Size, const QColor &Color);
void WCSetTextAlign(TWCGraphic &WC, uint8_t H, uint8_t V);

// A line between two world points with its end pixel set; nothing with a clear pen.
void WCLine(TWCGraphic &WC, double X1, double Y1, double X2, double Y2);
// The line, or the rectangle outline through (x1, y1), (x2, y1), (x2, y2), (x1, y2), drawn by
// inverting the pixels: drawing the same figure twice restores the picture.
void WCLineXor(TWCGraphic &WC, double X1, double Y1, double X2, double Y2);
void WCRectXor(TWCGraphic &WC, double X1, double Y1, double X2, double Y2);
// A circle of Radius pixels with the current pen and brush, only inside the window.
void WCMarker(TWCGraphic &WC, int Radius, double X, double Y);
// The box of a text at pixel (PX, PY): TextWidth + 5 wide, TextHeight high, by the alignment.
QRect WCTextBoxRect(const TWCGraphic &WC, int TextWidth, int TextHeight, int PX, int PY);
// A non-empty text in a filled, framed box at the world point, only inside the window.
void WCTextBox(TWCGraphic &WC, const QString &Text, double X, double Y);
