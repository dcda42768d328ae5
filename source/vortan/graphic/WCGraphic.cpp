/*
 * Maps a world window onto the pixels of an attached painter's surface and draws there. Each
 * drawing call turns world coordinates into pixels with WCToPixelX/Y, saves the painter, sets its
 * own pen, brush or composition mode from the TWCGraphic, and restores the painter afterwards, so
 * the caller's painter settings survive. WCSetWindow fixes the scales, and WCAttach recomputes
 * them for a new size; nothing is drawn until WCAttach sets the canvas. Inverting figures are
 * XORed with white, so drawing one twice erases it.
 */
#include "vortan/graphic/WCGraphic.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to a pixel without leaving int's range (a path point far outside is still drawable).
int ToPixel(double V)
{
    // NaN is the only value not equal to itself, so NaN gives pixel 0.
    if (!(V == V))
        return 0;
    // The clamp keeps the cast inside int's range: 3.5e9 becomes pixel 1000000.
    return static_cast<int>(std::nearbyint(std::clamp(V, -1e6, 1e6)));
}

QPen Pen(const TWCGraphic &WC)
{
    QPen P(WC.PenColor);
    // In Qt a width-0 pen is cosmetic, always one pixel wide whatever the transform.
    P.setWidth(WC.PenWidth <= 1 ? 0 : WC.PenWidth); // width 1 is the cosmetic one-pixel pen
    return P;
}

QBrush Brush(const TWCGraphic &WC)
{
    return WC.BrushFilled ? QBrush(WC.BrushColor) : QBrush(Qt::NoBrush);
}

void OrderAxis(double A, double B, double &Min, double &Max)
{
    Min = std::min(A, B);
    Max = std::max(A, B);
    // Keeps the span from being zero: A = B = 2 gives 2 - 5e-13 ... 2 + 5e-13, a span of 1e-12, so
    // the scales in WCSetWindow stay finite.
    if (Max - Min < 1e-12) {
        Min -= 5e-13;
        Max += 5e-13;
    }
}

} // namespace

void WCAttach(TWCGraphic &WC, QPainter *Canvas, QSize Size)
{
    WC.Canvas = Canvas;
    WC.Width = std::max(0, Size.width());
    WC.Height = std::max(0, Size.height());
    WC.MaxX = WC.Width - 1;
    WC.MaxY = WC.Height - 1;
    WC.HAlign = WC.VAlign = 0;
    // Resets the window so the scales are recomputed from the new MaxX and MaxY.
    WCSetWindow(WC, -1, -1, 1, 1);
}

void WCSetWindow(TWCGraphic &WC, double X1, double Y1, double X2, double Y2)
{
    OrderAxis(X1, X2, WC.XMin, WC.XMax);
    OrderAxis(Y1, Y2, WC.YMin, WC.YMax);
    WC.XSpan = WC.XMax - WC.XMin;
    WC.YSpan = WC.YMax - WC.YMin;
    // Pixels per world unit. Width 201 gives MaxX 200, so a window of 0 ... 10 gives 20 pixels a
    // unit, and X = 2.5 maps to column 50.
    WC.XScale = WC.MaxX / WC.XSpan;
    WC.YScale = WC.MaxY / WC.YSpan;
}

int WCToPixelX(const TWCGraphic &WC, double X)
{
    return ToPixel((X - WC.XMin) * WC.XScale);
}

int WCToPixelY(const TWCGraphic &WC, double Y)
{
    // Rows grow downwards, so YMin maps to the bottom row. With MaxY 100 and a window of 0 ... 10,
    // Y = 2 gives row 100 - 20 = 80.
    return WC.MaxY - ToPixel((Y - WC.YMin) * WC.YScale);
}

bool WCInside(const TWCGraphic &WC, double X, double Y)
{
    // The edges count as inside.
    return WC.XMin <= X && X <= WC.XMax && WC.YMin <= Y && Y <= WC.YMax;
}

void WCSetPen(TWCGraphic &WC, int Width, const QColor &Color)
{
    WC.PenWidth = Width;
    WC.PenColor = Color;
}

void WCSetBrush(TWCGraphic &WC, const QColor &Color, bool Filled)
{
    WC.BrushColor = Color;
    WC.BrushFilled = Filled;
}

void WCSetFont(TWCGraphic &WC, const QString &Name, int Size, const QColor &Color)
{
    WC.Font = QFont(Name);
    WC.Font.setPointSize(std::max(1, Size));
    WC.FontColor = Color;
}

void WCSetTextAlign(TWCGraphic &WC, uint8_t H, uint8_t V)
{
    WC.HAlign = H;
    WC.VAlign = V;
}

void WCLine(TWCGraphic &WC, double X1, double Y1, double X2, double Y2)
{
    if (!WC.Canvas || WC.PenWidth <= 0)
        return;
    const QPoint A(WCToPixelX(WC, X1), WCToPixelY(WC, Y1)), B(WCToPixelX(WC, X2), WCToPixelY(WC, Y2));
    QPainter &P = *WC.Canvas;
    P.save();
    // Antialiasing is off so the line covers whole pixels only.
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(Pen(WC));
    P.drawLine(A, B);
    // Sets the end pixel as well, which the line itself may leave out.
    P.drawPoint(B);
    P.restore();
}

namespace {

void XorFigure(TWCGraphic &WC, const QPolygon &Figure, bool Closed)
{
    if (!WC.Canvas)
        return;
    QPainter &P = *WC.Canvas;
    P.save();
    P.setRenderHint(QPainter::Antialiasing, false);
    // Inverting: XOR with white. Each pixel is drawn exactly once, so twice restores it.
    P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen Pn(Qt::white);
    Pn.setWidth(0);
    P.setPen(Pn);
    P.setBrush(Qt::NoBrush);
    if (Closed)
        P.drawPolygon(Figure);
    else
        P.drawPolyline(Figure);
    P.restore();
}

} // namespace

void WCLineXor(TWCGraphic &WC, double X1, double Y1, double X2, double Y2)
{
    XorFigure(WC, QPolygon{QPoint(WCToPixelX(WC, X1), WCToPixelY(WC, Y1)), QPoint(WCToPixelX(WC, X2), WCToPixelY(WC, Y2))},
              false);
}

void WCRectXor(TWCGraphic &WC, double X1, double Y1, double X2, double Y2)
{
    const int L = WCToPixelX(WC, X1), R = WCToPixelX(WC, X2), T = WCToPixelY(WC, Y1), B = WCToPixelY(WC, Y2);
    XorFigure(WC, QPolygon{QPoint(L, T), QPoint(R, T), QPoint(R, B), QPoint(L, B)}, true);
}

void WCMarker(TWCGraphic &WC, int Radius, double X, double Y)
{
    if (!WC.Canvas || !WCInside(WC, X, Y))
        return;
    const int PX = WCToPixelX(WC, X), PY = WCToPixelY(WC, Y);
    QPainter &P = *WC.Canvas;
    P.save();
    P.setPen(WC.PenWidth > 0 ? Pen(WC) : QPen(Qt::NoPen));
    P.setBrush(Brush(WC));
    // The box from (px - r, py - r) to (px + r + 1, py + r + 1), its right and bottom edge excluded.
    P.drawEllipse(QRect(PX - Radius, PY - Radius, 2 * Radius, 2 * Radius));
    P.restore();
}

QRect WCTextBoxRect(const TWCGraphic &WC, int TextWidth, int TextHeight, int PX, int PY)
{
    const int W = TextWidth + 5, H = TextHeight;
    int HA = WC.HAlign, VA = WC.VAlign;
    // Alignment 3 picks a side from the point's half. With MaxX 199 the middle is 99.5, so PX 150
    // gives 1, and the box lies to the left.
    if (HA == 3)
        HA = PX > WC.MaxX / 2.0 ? 1 : 0;
    if (VA == 3)
        VA = PY > WC.MaxY / 2.0 ? 1 : 0;
    // The default places the box one pixel right of and below the point. With TextWidth 40, W is
    // 45, so alignment 1 at PX 150 gives Left 105.
    int Left = PX + 1;
    if (HA == 1)
        Left = PX - W;
    else if (HA == 2)
        Left = PX - W / 2;
    int Top = PY + 1;
    if (VA == 1)
        Top = PY - H;
    else if (VA == 2)
        Top = PY - H / 2;
    return {Left, Top, W, H};
}

void WCTextBox(TWCGraphic &WC, const QString &Text, double X, double Y)
{
    if (!WC.Canvas || Text.isEmpty() || !WCInside(WC, X, Y))
        return;
    QPainter &P = *WC.Canvas;
    P.save();
    P.setFont(WC.Font);
    // Metrics are taken for the painter's device, so the sizes match its resolution.
    const QFontMetrics M(WC.Font, P.device());
    const QRect Box = WCTextBoxRect(WC, M.horizontalAdvance(Text), M.height(), WCToPixelX(WC, X), WCToPixelY(WC, Y));
    if (WC.BrushFilled)
        P.fillRect(Box, WC.BrushColor);
    P.setPen(WC.FontColor);
    // The text starts 3 pixels inside the box, with its baseline one ascent below the top.
    P.drawText(Box.left() + 3, Box.top() + M.ascent(), Text);
    if (WC.PenWidth > 0) {
        P.setPen(Pen(WC));
        P.setBrush(Qt::NoBrush);
        // A stroked QRect covers one pixel more than its size, so the frame is shrunk by one to
        // lie on the filled box.
        P.drawRect(Box.adjusted(0, 0, -1, -1));
    }
    P.restore();
}
