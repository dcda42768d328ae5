/*
 * Draws the program's canvas primitives either through a QPainter or into a list of logged calls.
 * TPainterDevice keeps pen, brush and font as plain values with dirty flags and turns them into Qt
 * objects only when a shape needs them, so a caller sets state first and then draws.
 * TRecordingDevice stores each drawing call with the pen, brush and font in force at that moment.
 * When it has a forwarding device, it also passes every call on to that device. FontFamiliesFor
 * and DeviceText map designed face names and Symbol text to what Qt can render.
 */
#include "shared/graphics/CanvasDevice.h"

#include "shared/SymbolFont.h"
#include "shared/TextCodec.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

// Returns an ordered list of fallbacks so Qt can use the first installed family; Arial, Symbol, MS
// Sans Serif and an empty name share the sans list.
QStringList FontFamiliesFor(const std::string &Name)
{
    const std::string n = LowerAscii(Name);
    if (n == "arial" || n == "symbol" || n == "ms sans serif" || n.empty())
        return {"Liberation Sans", "Arimo", "DejaVu Sans", "Nimbus Sans"};
    if (n == "courier" || n == "courier new")
        return {"Liberation Mono", "Cousine", "DejaVu Sans Mono", "Nimbus Mono PS"};
    if (n == "times" || n == "times new roman")
        return {"Liberation Serif", "Tinos", "DejaVu Serif", "Nimbus Roman"};
    // An unknown face is tried by its own name first, then falls back to two sans families.
    return {QString::fromStdString(Name), "Liberation Sans", "DejaVu Sans"};
}

QString DeviceText(const TDeviceFont &Font, const std::string &Utf8)
{
    // Symbol-face text is converted through SymbolToUnicode; every other face draws the UTF-8 text
    // unchanged.
    if (LowerAscii(Font.Name) == "symbol") return QString::fromStdString(SymbolToUnicode(Utf8));
    return QString::fromStdString(Utf8);
}

// ---------------------------------------------------------------- painter

void TPainterDevice::SetPen(int Style, QRgb Color, int Width)
{
    // Unchanged state keeps the dirty flag as it is, so repeated identical SetPen calls never
    // rebuild the QPen.
    if (Style == FPenStyle && Color == FPenColor && Width == FPenWidth) return;
    FPenStyle = Style;
    FPenColor = Color;
    FPenWidth = Width;
    FPenDirty = true;
}

void TPainterDevice::SetBrush(int Style, QRgb Color)
{
    if (Style == FBrushStyle && Color == FBrushColor) return;
    FBrushStyle = Style;
    FBrushColor = Color;
    FBrushDirty = true;
}

void TPainterDevice::ApplyPen()
{
    // The flags start true, so the first shape applies the default solid black 1-pixel pen even
    // when SetPen was never called.
    if (!FPenDirty) return;
    FPenDirty = false;
    if (FPenStyle == 5) {
        FPainter->setPen(Qt::NoPen);
        return;
    }
    QPen pen(QColor::fromRgb(FPenColor));
    // A width of 0 or 1 becomes a Qt width 0 (cosmetic) pen; thin pens use square caps, wider ones
    // round caps.
    pen.setWidth(FPenWidth <= 1 ? 0 : FPenWidth);
    pen.setStyle(FPenStyle == 2 ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(FPenWidth <= 1 ? Qt::SquareCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    FPainter->setPen(pen);
}

void TPainterDevice::ApplyBrush()
{
    if (!FBrushDirty) return;
    FBrushDirty = false;
    // Brush style 1 means no fill; every other style fills solid with the colour.
    FPainter->setBrush(FBrushStyle == 1 ? QBrush(Qt::NoBrush) : QBrush(QColor::fromRgb(FBrushColor)));
}

void TPainterDevice::SetFont(const TDeviceFont &Font)
{
    // Equal fonts skip the rebuild, but only after a first SetFont has filled FFont.
    if (FFontSet && Font == FFont) return;
    FFont = Font;
    FFontSet = true;
    QFont f;
    f.setFamilies(FontFamiliesFor(Font.Name));
    f.setBold(Font.Bold);
    f.setItalic(Font.Italic);
    f.setUnderline(Font.Underline);
    f.setStrikeOut(Font.StrikeOut);
    f.setStyleStrategy(QFont::PreferDefault);
    int px = std::max(1, Font.Height);
    if (Font.CellHeight) {
        // The designed sizes are character cells; Qt sizes the em, so scale by the face's ratio.
        // The ratio depends on the face only: measured once per face and device.
        const QString key = f.families().join(',') + (Font.Bold ? "b" : "") + (Font.Italic ? "i" : "");
        auto it = FCellRatio.find(key);
        if (it == FCellRatio.end()) {
            QFont probe = f;
            probe.setPixelSize(100);
            // Probes at 100 px on this painter's device, so the stored value is the cell height
            // per 100 px of em.
            it = FCellRatio.insert(key, QFontMetricsF(probe, FPainter->device()).height());
        }
        const double cell = it.value();
        // For example, Height 16 with a probe cell of 115 gives lround(1600 / 115) = 14 px em. A
        // probe of 1 or less leaves the em at Height.
        if (cell > 1) px = std::max(1, static_cast<int>(std::lround(Font.Height * 100.0 / cell)));
    }
    f.setPixelSize(px);
    FPainter->setFont(f);
    // Rebuilds the metrics on every font change, so Text and TextExtent measure with the font just
    // set.
    FMetrics.emplace(f, FPainter->device());
}

const QFontMetricsF &TPainterDevice::Metrics()
{
    // Without a prior SetFont, the metrics come from whatever font the painter currently holds.
    if (!FMetrics) FMetrics.emplace(FPainter->font(), FPainter->device());
    return *FMetrics;
}

void TPainterDevice::Line(int X1, int Y1, int X2, int Y2)
{
    ApplyPen();
    FPainter->drawLine(X1, Y1, X2, Y2);
}

void TPainterDevice::Polyline(const QPoint *Points, int Count)
{
    ApplyPen();
    FPainter->drawPolyline(Points, Count);
}

void TPainterDevice::Polygon(const QPoint *Points, int Count)
{
    ApplyPen();
    ApplyBrush();
    FPainter->drawPolygon(Points, Count);
}

void TPainterDevice::FillRect(int Left, int Top, int Right, int Bottom, QRgb Color)
{
    // QRect from two points includes both corners, e.g. (0,0)-(3,3) fills 4×4 pixels; the pen and
    // brush state are not used.
    FPainter->fillRect(QRect(QPoint(Left, Top), QPoint(Right, Bottom)), QColor::fromRgb(Color));
}

void TPainterDevice::Ellipse(int Left, int Top, int Right, int Bottom)
{
    ApplyPen();
    ApplyBrush();
    // A rectangle less than 1 pixel wide or high draws nothing, although the pen and brush have
    // already been applied.
    if (Right - Left < 1 || Bottom - Top < 1) return;
    // The size shrinks by one so the outline stays off the right column and bottom row, e.g. Left
    // 0, Right 10 gives a 9-wide rectangle.
    FPainter->drawEllipse(QRect(Left, Top, Right - Left - 1, Bottom - Top - 1));
}

void TPainterDevice::SetPixel(int X, int Y, QRgb Color)
{
    FPainter->fillRect(QRect(X, Y, 1, 1), QColor::fromRgb(Color));
}

void TPainterDevice::Text(int X, int Y, const std::string &Utf8)
{
    const QFontMetricsF &fm = Metrics();
    // The text colour comes from the font, not the pen; the old pen is restored so the cached pen
    // state still matches the painter.
    const QPen old = FPainter->pen();
    FPainter->setPen(QColor::fromRgb(FFont.Color));
    // Qt places the baseline at the point, so adding the ascent makes (X, Y) the top-left corner.
    FPainter->drawText(QPointF(X, Y + fm.ascent()), DeviceText(FFont, Utf8));
    FPainter->setPen(old);
}

TTextExtent TPainterDevice::TextExtent(const std::string &Utf8)
{
    const QFontMetricsF &fm = Metrics();
    TTextExtent e;
    // Width and height round up to whole pixels, while the ascent rounds to nearest.
    e.Width = static_cast<int>(std::ceil(fm.horizontalAdvance(DeviceText(FFont, Utf8))));
    e.Height = static_cast<int>(std::ceil(fm.height()));
    e.Ascent = static_cast<int>(std::lround(fm.ascent()));
    return e;
}

void TPainterDevice::SetOrigin(int X, int Y)
{
    QTransform t;
    // Replaces the whole transform rather than adding to it, so each origin counts from raw device
    // pixel (0, 0).
    t.translate(X, Y);
    FPainter->setTransform(t);
}

void TPainterDevice::SetClip(int Left, int Top, int Right, int Bottom)
{
    // Drops the transform while setting the clip so the rectangle is in raw device pixels, then
    // puts the origin back.
    const QTransform t = FPainter->transform();
    FPainter->resetTransform();
    // An inverted rectangle such as (5,0)-(4,10) turns clipping off instead of clipping
    // everything.
    if (Right < Left || Bottom < Top) FPainter->setClipping(false);
    else FPainter->setClipRect(QRect(QPoint(Left, Top), QPoint(Right, Bottom)));
    FPainter->setTransform(t);
}

void TPainterDevice::XorFrame(int Left, int Top, int Right, int Bottom)
{
    FPainter->save();
    // NotDestination inverts each pixel the frame covers, so a second identical call restores it;
    // save/restore keeps the normal composition mode.
    FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
    FPainter->setPen(QPen(Qt::white, 0));
    FPainter->setBrush(Qt::NoBrush);
    // Right - 1 and Bottom - 1 keep the frame inside the right column and bottom row, matching
    // Ellipse.
    FPainter->drawRect(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)));
    FPainter->restore();
    // Forces the next shape to reapply pen and brush rather than rely on the state restore() left
    // behind.
    FPenDirty = FBrushDirty = true;
}

// ---------------------------------------------------------------- recorder

std::vector<const TDrawCall *> TRecordingDevice::CallsOf(const std::string &Op) const
{
    // The pointers refer into Calls and become invalid after the next logged call or Clear.
    std::vector<const TDrawCall *> r;
    for (const TDrawCall &c : Calls)
        if (c.Op == Op) r.push_back(&c);
    return r;
}

// Snapshots the current pen, brush and font into each record; the setters themselves are not
// logged.
TDrawCall &TRecordingDevice::Log(const char *Op, std::vector<int> Args, std::string Text)
{
    TDrawCall c;
    c.Op = Op;
    c.Args = std::move(Args);
    c.Text = std::move(Text);
    c.PenStyle = FPenStyle;
    c.PenWidth = FPenWidth;
    c.PenColor = FPenColor;
    c.BrushStyle = FBrushStyle;
    c.BrushColor = FBrushColor;
    c.Font = FFont;
    Calls.push_back(std::move(c));
    // The returned reference is valid only until the next push_back, so callers adjust it at once.
    return Calls.back();
}

void TRecordingDevice::SetPen(int Style, QRgb Color, int Width)
{
    FPenStyle = Style;
    FPenColor = Color;
    FPenWidth = Width;
    if (FForward) FForward->SetPen(Style, Color, Width);
}

void TRecordingDevice::SetBrush(int Style, QRgb Color)
{
    FBrushStyle = Style;
    FBrushColor = Color;
    if (FForward) FForward->SetBrush(Style, Color);
}

void TRecordingDevice::SetFont(const TDeviceFont &Font)
{
    FFont = Font;
    if (FForward) FForward->SetFont(Font);
}

void TRecordingDevice::Line(int X1, int Y1, int X2, int Y2)
{
    Log("Line", {X1, Y1, X2, Y2});
    if (FForward) FForward->Line(X1, Y1, X2, Y2);
}

void TRecordingDevice::Polyline(const QPoint *Points, int Count)
{
    std::vector<int> a;
    for (int i = 0; i < Count; ++i) {
        a.push_back(Points[i].x());
        a.push_back(Points[i].y());
    }
    Log("Polyline", std::move(a));
    if (FForward) FForward->Polyline(Points, Count);
}

void TRecordingDevice::Polygon(const QPoint *Points, int Count)
{
    std::vector<int> a;
    for (int i = 0; i < Count; ++i) {
        a.push_back(Points[i].x());
        a.push_back(Points[i].y());
    }
    Log("Polygon", std::move(a));
    if (FForward) FForward->Polygon(Points, Count);
}

void TRecordingDevice::FillRect(int Left, int Top, int Right, int Bottom, QRgb Color)
{
    // The record's brush colour is overwritten with the fill colour, because FillRect ignores the
    // brush.
    Log("FillRect", {Left, Top, Right, Bottom}).BrushColor = Color;
    if (FForward) FForward->FillRect(Left, Top, Right, Bottom, Color);
}

void TRecordingDevice::Ellipse(int Left, int Top, int Right, int Bottom)
{
    Log("Ellipse", {Left, Top, Right, Bottom});
    if (FForward) FForward->Ellipse(Left, Top, Right, Bottom);
}

void TRecordingDevice::SetPixel(int X, int Y, QRgb Color)
{
    // The pixel colour is stored as the record's pen colour.
    Log("SetPixel", {X, Y}).PenColor = Color;
    if (FForward) FForward->SetPixel(X, Y, Color);
}

void TRecordingDevice::Text(int X, int Y, const std::string &Utf8)
{
    Log("Text", {X, Y}, Utf8);
    if (FForward) FForward->Text(X, Y, Utf8);
}

TTextExtent TRecordingDevice::TextExtent(const std::string &Utf8)
{
    // With a forwarding device, its real metrics are used, so layouts match what is drawn.
    if (FForward) return FForward->TextExtent(Utf8);
    TTextExtent e;
    e.Height = FFont.Height;
    // For example, Height 16 and "abc" give width 3 × 8 = 24, height 16 and ascent 16 × 4 / 5 = 12
    // with integer division.
    e.Width = static_cast<int>(Utf8Length(Utf8)) * (FFont.Height / 2);
    e.Ascent = FFont.Height * 4 / 5;
    return e;
}

void TRecordingDevice::SetOrigin(int X, int Y)
{
    Log("SetOrigin", {X, Y});
    if (FForward) FForward->SetOrigin(X, Y);
}

void TRecordingDevice::SetClip(int Left, int Top, int Right, int Bottom)
{
    Log("SetClip", {Left, Top, Right, Bottom});
    if (FForward) FForward->SetClip(Left, Top, Right, Bottom);
}

void TRecordingDevice::XorFrame(int Left, int Top, int Right, int Bottom)
{
    Log("XorFrame", {Left, Top, Right, Bottom});
    if (FForward) FForward->XorFrame(Left, Top, Right, Bottom);
}
