/*
 * Defines graphic objects placed in world coordinates, each able to draw itself on a TCanvasWC and
 * to report a bounding box in world units, and a doubly linked collection that owns them. The
 * collection draws its members in the order they were added and merges their boxes into a world
 * window, with GrowRect collecting points into a box. OTSpline builds, once in Setup, either a
 * not-a-knot cubic spline sampled into a fixed buffer or a plain copy of its points, and
 * OTDiscreetFunc feeds x/y arrays into it. The text objects draw labels on a filled box, at a
 * world position or at a pixel position.
 */
#include "shared/graphics/OTGraphics.h"

#include <algorithm>
#include <cmath>

// ------------------------------------------------------------------ base and helpers

void OTGraphic::Draw(TCanvasWC &) {}
void OTGraphic::GetDimensions(TRectWC &R) { R = {0, 0, 0, 0}; }

// Initialised is shared between calls, so several arrays can be merged into one box
// (OTSpline::GetDimensions does this). Count 0 leaves R unchanged. After the first point, xmin <=
// xmax holds, so a point that lowers xmin cannot also raise xmax.
void GrowRect(const QPointF *Points, int Count, bool &Initialised, TRectWC &R)
{
    for (int k = 0; k < Count; ++k) {
        const double x = Points[k].x(), y = Points[k].y();
        if (!Initialised) {
            R = {x, y, x, y};
            Initialised = true;
            continue;
        }
        if (x < R.xmin) R.xmin = x;
        else if (x > R.xmax) R.xmax = x;
        if (y < R.ymin) R.ymin = y;
        else if (y > R.ymax) R.ymax = y;
    }
}

void DefaultRect(TRectWC &R, bool &Initialised)
{
    // The fixed default box is used when no point was collected.
    if (!Initialised) R = {-1, 1, 1, -1};
}

// ------------------------------------------------------------------ collection

OTGraphCollection::~OTGraphCollection() { Clear(); }

void OTGraphCollection::Add(OTGraphic *G)
{
    if (!G) return;
    // The collection takes ownership: Remove and Clear delete the object. Members are added at the
    // end, so the newest one is drawn last, on top.
    G->Owner = this;
    G->Prev = FLast;
    G->Next = nullptr;
    if (FLast) FLast->Next = G;
    else FFirst = G;
    FLast = G;
    ++FCount;
}

bool OTGraphCollection::Remove(OTGraphic *G)
{
    // A linear search. A pointer that is not in the list gives false and is not deleted.
    OTGraphic *p = FFirst;
    while (p && p != G) p = p->Next;
    if (!p) return false;
    if (p->Prev) p->Prev->Next = p->Next;
    else FFirst = p->Next;
    if (p->Next) p->Next->Prev = p->Prev;
    else FLast = p->Prev;
    delete p;
    --FCount;
    return true;
}

void OTGraphCollection::Clear()
{
    // Prev is read before each delete, walking from the last member to the first.
    OTGraphic *p = FLast;
    while (p) {
        OTGraphic *prev = p->Prev;
        delete p;
        p = prev;
    }
    FFirst = FLast = nullptr;
    FCount = 0;
}

void OTGraphCollection::Draw(TCanvasWC &Canvas)
{
    for (OTGraphic *p = FFirst; p; p = p->Next) {
        // An aborted print stops drawing in the middle of the list.
        if (Canvas.PrintAborted()) return;
        p->Draw(Canvas);
    }
}

bool OTGraphCollection::HasDimensions() const
{
    for (OTGraphic *p = FFirst; p; p = p->Next)
        if (p->HasDimensions()) return true;
    return false;
}

void OTGraphCollection::GetDimensions(TRectWC &R)
{
    // Without any member that has dimensions, the result stays the zero box. The first such member
    // sets the box even if ConsiderDimensions is off. Later members count only when it is on.
    // Example: a line from (0,0) to (2,2) followed by a circle at (5,5) with ConsiderDimensions
    // off gives x from 0 to 2.
    R = {0, 0, 0, 0};
    // One work rectangle for all members: a member that leaves it unchanged repeats the last extent.
    TRectWC work{0, 0, 0, 0};
    bool first = true;
    for (OTGraphic *p = FFirst; p; p = p->Next) {
        if (!p->HasDimensions()) continue;
        p->GetDimensions(work);
        if (first) {
            R = work;
            first = false;
        } else if (p->ConsiderDimensions) {
            R.xmin = std::min(R.xmin, work.xmin);
            R.xmax = std::max(R.xmax, work.xmax);
            R.ymax = std::max(R.ymax, work.ymax);
            R.ymin = std::min(R.ymin, work.ymin);
        }
    }
}

void OTGraphCollection::GetWorldWindow(TRectWC &R)
{
    if (!HasDimensions()) {
        R = {-1, 1, 1, -1};
        return;
    }
    GetDimensions(R);
    NormalizeRange(R.xmin, R.xmax);
    NormalizeRange(R.ymin, R.ymax);
}

// ------------------------------------------------------------------ simple objects

OTLine::OTLine(QRgb Color, double X1, double Y1, double X2, double Y2, int Width)
    : Color(Color), X1(X1), Y1(Y1), X2(X2), Y2(Y2), Width(Width)
{
}

void OTLine::Draw(TCanvasWC &Canvas)
{
    if (!Visible) return;
    Canvas.SetPenStyle(0);
    Canvas.SetPenColor(Color);
    Canvas.SetLineWidth(Width);
    Canvas.LineWC(X1, Y1, X2, Y2);
    // The line width goes back to 1 after drawing, so later objects start from the default width.
    Canvas.SetLineWidth(1);
}

void OTLine::GetDimensions(TRectWC &R)
{
    bool init = false;
    const QPointF p[2] = {{X1, Y1}, {X2, Y2}};
    // Because init starts false, R is replaced by the box around the two endpoints, not merged
    // with its old value.
    GrowRect(p, 2, init, R);
}

void OTRasterXY::Draw(TCanvasWC &Canvas)
{
    Canvas.SetPenColor(Color);
    Canvas.DrawGrid(true, true);
}

void OTAchsenXY::Draw(TCanvasWC &Canvas)
{
    Canvas.SetPenColor(Color);
    Canvas.SetFontColor(Color);
    Canvas.DrawAxes(Style);
}

OTCircleWC::OTCircleWC(QRgb OutlineColor, double X, double Y, double R, QRgb FillColor, int Style, int Width,
                       bool WorldRadius)
    : FillColor(FillColor), OutlineColor(OutlineColor), Style(Style), Width(Width), X(X), Y(Y),
      Radius(std::fabs(R)), WorldRadius(WorldRadius)
{
}

void OTCircleWC::Draw(TCanvasWC &Canvas)
{
    // Bit 2 of Style gives an outline in OutlineColor at Width. Bit 1 gives a fill in FillColor.
    // Style 3 gives both.
    if (Style & 2) {
        Canvas.SetPenStyle(0);
        Canvas.SetPenColor(OutlineColor);
        Canvas.SetLineWidth(Width);
    } else {
        Canvas.SetPenStyle(5);
    }
    if (Style & 1) {
        Canvas.SetBrushStyle(0);
        Canvas.SetBrushColor(FillColor);
        Canvas.SetTransparent(false);
    } else {
        Canvas.SetTransparent(true);
    }
    // With WorldRadius the radius is in world units and scales with the zoom. Otherwise it is
    // rounded to a fixed number of pixels.
    if (WorldRadius) Canvas.CircleWC(X, Y, Radius);
    else Canvas.CirclePxRadius(X, Y, RoundPx(Radius));
    // The pen, line width and transparency are reset after drawing.
    Canvas.SetPenStyle(0);
    Canvas.SetLineWidth(1);
    Canvas.SetTransparent(true);
}

void OTCircleWC::GetDimensions(TRectWC &R)
{
    bool init = false;
    const QPointF p(X, Y);
    // Only the centre counts toward the extent, not the radius.
    GrowRect(&p, 1, init, R);
}

// ------------------------------------------------------------------ polyline

OTPolyLine::OTPolyLine(const QPointF *Points, int Count, QRgb Color, bool ShowNumbers, bool Star, bool FirstNumberOnly,
                       bool PointsOnly, bool Markers)
    : OTPolyLine(Points, nullptr, Count, Color, ShowNumbers, Star, FirstNumberOnly, PointsOnly, Markers)
{
}

OTPolyLine::OTPolyLine(const QPointF *Points, const int *Numbers, int Count, QRgb Color, bool ShowNumbers, bool Star,
                       bool FirstNumberOnly, bool PointsOnly, bool Markers)
    : ShowNumbers(ShowNumbers), Star(Star), FirstNumberOnly(FirstNumberOnly), PointsOnly(PointsOnly),
      Markers(Markers), Color(Color)
{
    // A negative count becomes 0, and anything above MaxPoints is cut off. Without Numbers, labels
    // are numbered 1, 2, 3 and so on.
    FCount = std::clamp(Count, 0, MaxPoints);
    for (int k = 0; k < FCount; ++k) {
        FPoints[static_cast<size_t>(k)] = Points[k];
        FNumbers[static_cast<size_t>(k)] = Numbers ? Numbers[k] : k + 1;
    }
}

void OTPolyLine::Draw(TCanvasWC &Canvas)
{
    for (int k = 0; k < FCount; ++k) {
        const QPointF &p = FPoints[static_cast<size_t>(k)];
        // The pixel positions are worked out again on every draw, so markers and labels follow the
        // current zoom.
        FDevice[static_cast<size_t>(k)] = QPoint(Canvas.WorldToPixelX(p.x()), Canvas.WorldToPixelY(p.y()));
    }
    Canvas.SetPenColor(Color);
    Canvas.SetFontColor(Color);
    if (!PointsOnly) {
        // Through the world points, so lines leaving the view are clipped and keep their direction.
        if (Filled) {
            Canvas.SetBrushStyle(0);
            Canvas.SetBrushColor(FillColor);
            Canvas.PolygonWC(FCount, FPoints.data());
        } else {
            Canvas.PolylineWC(FCount, FPoints.data());
        }
    }
    if (Markers)
        for (int k = 0; k < FCount; ++k) {
            const QPoint &d = FDevice[static_cast<size_t>(k)];
            // A 3 x 3 pixel square, drawn only at points that are visible.
            if (Canvas.PixelVisible(d.x(), d.y())) Canvas.RectanglePx(d.x() - 1, d.y() - 1, d.x() + 1, d.y() + 1);
        }
    if (ShowNumbers || FirstNumberOnly) {
        Canvas.SetTextSize(9);
        Canvas.SetTextAlignment(2, 0);
        // ShowNumbers labels every point. FirstNumberOnly alone labels only the first one.
        const int n = ShowNumbers ? FCount : std::min(FCount, 1);
        for (int k = 0; k < n; ++k) {
            const QPoint &d = FDevice[static_cast<size_t>(k)];
            if (!Canvas.PixelVisible(d.x(), d.y())) continue;
            std::string text = std::to_string(FNumbers[static_cast<size_t>(k)]);
            if (Star) text += "*";
            Canvas.LabelWC(FPoints[static_cast<size_t>(k)].x(), FPoints[static_cast<size_t>(k)].y(), text);
        }
    }
    if (ShowCaption && !Caption.empty() && FCount > 0) {
        Canvas.SetTextSize(9);
        // The caption is centred above the first point, raised by nine pixels measured with the x
        // scale.
        Canvas.CenteredTextPx(FDevice[0].x(), Canvas.WorldToPixelY(FPoints[0].y() + 9 * Canvas.WorldPerPixelX()), Caption);
    }
}

void OTPolyLine::GetDimensions(TRectWC &R)
{
    bool init = false;
    GrowRect(FPoints.data(), FCount, init, R);
    // An empty polyline reports the default box.
    DefaultRect(R, init);
}

// ------------------------------------------------------------------ spline

namespace {

double Guard(double v)
{
    // A divisor within 1e-15 of zero is replaced by ±1e-15, keeping its sign (0 becomes +1e-15),
    // so repeated parameters give large values instead of a division by zero.
    if (std::fabs(v) < 1e-15) return v < 0 ? -1e-15 : 1e-15;
    return v;
}

// Slopes of the not-a-knot cubic spline through (u, v), n >= 3 points (0-based arrays).
void SplineSlopes(const double *u, const double *v, int n, double *s)
{
    std::array<double, OTSpline::MaxGiven> h{}, d{};
    for (int k = 1; k < n; ++k) {
        // h[k] is the length of interval k and d[k] its secant slope. Both use 1-based interval
        // numbers.
        h[static_cast<size_t>(k)] = Guard(u[k] - u[k - 1]);
        d[static_cast<size_t>(k)] = (v[k] - v[k - 1]) / h[static_cast<size_t>(k)];
    }
    if (n == 3) {
        // The parabola through the three points.
        const double c = (d[2] - d[1]) / Guard(h[1] + h[2]);
        s[0] = d[1] - c * h[1];
        s[1] = d[1] + c * h[1];
        s[2] = d[1] + c * (h[1] + 2 * h[2]);
        return;
    }
    // Rows: a(k) s(k-1) + b(k) s(k) + c(k) s(k+1) = r(k).
    std::array<double, OTSpline::MaxGiven> a{}, b{}, c{}, r{};
    // The first and last rows are the not-a-knot end conditions. The rows between them make the
    // second derivative continuous at each inner point.
    b[0] = h[2];
    c[0] = Guard(h[1] + h[2]);
    r[0] = ((h[1] + 2 * (h[1] + h[2])) * d[1] * h[2] + h[1] * h[1] * d[2]) / c[0];
    for (int k = 1; k < n - 1; ++k) {
        const size_t i = static_cast<size_t>(k);
        a[i] = h[i + 1];
        b[i] = 2 * (h[i] + h[i + 1]);
        c[i] = h[i];
        r[i] = 3 * (h[i] * d[i + 1] + h[i + 1] * d[i]);
    }
    const size_t m = static_cast<size_t>(n - 1);
    const double g = Guard(h[m - 1] + h[m]);
    a[m] = g;
    b[m] = h[m - 1];
    r[m] = ((h[m] + 2 * g) * d[m] * h[m - 1] + h[m] * h[m] * d[m - 1]) / g;
    // Forward elimination, then back substitution.
    for (size_t i = 1; i <= m; ++i) {
        const double f = a[i] / Guard(b[i - 1]);
        b[i] = b[i] - f * c[i - 1];
        r[i] = r[i] - f * r[i - 1];
    }
    s[m] = r[m] / Guard(b[m]);
    for (size_t i = m; i-- > 0;) s[i] = (r[i] - c[i] * s[i + 1]) / Guard(b[i]);
}

double EvalInterval(const double *u, const double *v, const double *s, int k, double at)
{
    const double h = Guard(u[k + 1] - u[k]);
    const double d = (v[k + 1] - v[k]) / h;
    // The Hermite cubic on one interval. It matches v and the slope s at both ends. Example: v
    // from 0 to 1 on [0,1] with slopes 0 and 2 gives c = 1 and e = 0, which is t².
    const double c = (3 * d - 2 * s[k] - s[k + 1]) / h;
    const double e = (s[k] + s[k + 1] - 2 * d) / (h * h);
    const double t = at - u[k];
    return v[k] + s[k] * t + c * t * t + e * t * t * t;
}

// Text in TextColor on a box of BoxColor.
void TextColours(TCanvasWC &Canvas, QRgb TextColor, QRgb BoxColor, int FontSize)
{
    Canvas.SetFontColor(TextColor);
    Canvas.SetPenColor(TextColor);
    Canvas.SetBrushColor(BoxColor);
    Canvas.SetFontSize(FontSize);
}

} // namespace

OTSpline::OTSpline(const QPointF *Points, int N, int Steps, bool Smooth, bool Parametric, bool ShowPoints,
                   bool ShowCurve, QRgb Color)
{
    Setup(Points, N, Steps, Smooth, Parametric, ShowPoints, ShowCurve, Color);
}

void OTSpline::Setup(const QPointF *Points, int N, int Steps, bool Smooth, bool Parametric, bool ShowPoints_,
                     bool ShowCurve_, QRgb Color_)
{
    Color = Color_;
    ShowPoints = ShowPoints_;
    ShowCurve = ShowCurve_;
    // Steps is capped at MaxComputed. Consecutive points within 1e-6 of each other are dropped,
    // and at most MaxGiven points are kept.
    Steps = std::min(Steps, MaxComputed);
    FGivenCount = 0;
    for (int k = 0; k < N && FGivenCount < MaxGiven; ++k) {
        const QPointF &p = Points[k];
        if (FGivenCount > 0) {
            const QPointF &q = FGiven[static_cast<size_t>(FGivenCount - 1)];
            if (std::fabs(p.x() - q.x()) < 1e-6 && std::fabs(p.y() - q.y()) < 1e-6) continue;
        }
        FGiven[static_cast<size_t>(FGivenCount++)] = p;
    }
    const int n = FGivenCount;
    // Smoothing needs more than two distinct points and at least two samples. N counts the raw
    // input, duplicates included. Otherwise the kept points are copied unchanged.
    if (Smooth && n > 2 && N < Steps && Steps >= 2) {
        std::array<double, MaxGiven> xs{}, ys{}, sx{}, sy{};
        for (int k = 0; k < n; ++k) {
            xs[static_cast<size_t>(k)] = FGiven[static_cast<size_t>(k)].x();
            ys[static_cast<size_t>(k)] = FGiven[static_cast<size_t>(k)].y();
        }
        FParam[0] = 0;
        // In parametric mode the parameter is the point index. Otherwise it is the running sum of
        // |dx|, so for rising x such as 2, 5, 6 it is 0, 3, 4 and x comes back as xs[0] + u.
        for (int k = 1; k < n; ++k)
            FParam[static_cast<size_t>(k)] =
                FParam[static_cast<size_t>(k - 1)] + (Parametric ? 1.0 : std::fabs(xs[static_cast<size_t>(k)] - xs[static_cast<size_t>(k - 1)]));
        const double *u = FParam.data();
        SplineSlopes(u, ys.data(), n, sy.data());
        if (Parametric) SplineSlopes(u, xs.data(), n, sx.data());
        const double total = u[n - 1];
        int k = 0;
        for (int i = 0; i < Steps; ++i) {
            // The last sample takes the total exactly, so rounding cannot leave the curve short of
            // the last point.
            const double at = i == Steps - 1 ? total : total * i / (Steps - 1);
            // The first interval whose end parameter is not below the value.
            while (k < n - 2 && u[k + 1] < at) ++k;
            const double y = EvalInterval(u, ys.data(), sy.data(), k, at);
            const double x = Parametric ? EvalInterval(u, xs.data(), sx.data(), k, at) : xs[static_cast<size_t>(k)] + (at - u[k]);
            FComputed[static_cast<size_t>(i)] = QPointF(x, y);
        }
        FComputedCount = Steps;
    } else {
        for (int k = 0; k < n; ++k) FComputed[static_cast<size_t>(k)] = FGiven[static_cast<size_t>(k)];
        FComputedCount = n;
    }
}

void OTSpline::Draw(TCanvasWC &Canvas)
{
    Canvas.SetPenColor(Color);
    Canvas.SetFontColor(Color);
    // The curve is drawn as separate segments between consecutive computed points.
    if (ShowCurve && FComputedCount >= 2)
        for (int k = 1; k < FComputedCount; ++k) {
            const QPointF &a = FComputed[static_cast<size_t>(k - 1)], &b = FComputed[static_cast<size_t>(k)];
            Canvas.LineWC(a.x(), a.y(), b.x(), b.y());
        }
    if (ShowPoints && FGivenCount >= 1) {
        Canvas.SetTransparent(false);
        Canvas.SetBrushStyle(0);
        Canvas.SetBrushColor(Canvas.BackgroundColor());
        // The input points are drawn as ellipses half a millimetre across, filled with the
        // background colour.
        const int rx = Canvas.MMToPixelX(0.5), ry = Canvas.MMToPixelY(0.5);
        for (int k = 0; k < FGivenCount; ++k) {
            const QPointF &p = FGiven[static_cast<size_t>(k)];
            const int i = Canvas.WorldToPixelX(p.x()), j = Canvas.WorldToPixelY(p.y());
            if (Canvas.PixelVisible(i, j)) Canvas.EllipsePx(i, j, rx, ry);
        }
        Canvas.SetTransparent(true);
    }
}

void OTSpline::GetDimensions(TRectWC &R)
{
    bool init = false;
    GrowRect(FGiven.data(), FGivenCount, init, R);
    // The given and computed points go into one box through the shared init flag.
    GrowRect(FComputed.data(), FComputedCount, init, R);
    DefaultRect(R, init);
}

OTDiscreetFunc::OTDiscreetFunc(const double *X, const double *Y, int Count, int ArrayLength, bool Smooth,
                               bool ShowPoints, bool ShowCurve, QRgb Color)
{
    // The count is limited to Count, MaxGiven and ArrayLength, and never falls below 0.
    const int n = std::max(0, std::min({Count, MaxGiven, ArrayLength}));
    for (int k = 0; k < n; ++k) FBuffer[static_cast<size_t>(k)] = QPointF(X[k], Y[k]);
    FSmooth = Smooth;
    // Smoothing is turned off if any x goes down. A NaN difference also fails the >= 0 test. With
    // smoothing, n = 5 points give 3·5 - 2 = 13 samples.
    for (int k = 1; k < n && FSmooth; ++k)
        if (!(X[k] - X[k - 1] >= 0)) FSmooth = false;
    Setup(FBuffer.data(), n, FSmooth ? 3 * n - 2 : n, FSmooth, false, ShowPoints, ShowCurve, Color);
}

// ------------------------------------------------------------------ texts

OTTextWC::OTTextWC(std::string Text, QRgb BoxColor, QRgb TextColor, int FontSize, double X, double Y)
    : OTGraphic(NoBaseInit{}), X(X), Y(Y), FontSize(FontSize), TextColor(TextColor), BoxColor(BoxColor),
      Text(std::move(Text))
{
}

void OTTextWC::Draw(TCanvasWC &Canvas)
{
    // Font, pen and brush colours all follow the text and box colours.
    TextColours(Canvas, TextColor, BoxColor, FontSize);
    const int i = Canvas.WorldToPixelX(X), j = Canvas.WorldToPixelY(Y);
    const TTextExtent e = Canvas.TextExtent(Text);
    // The box starts 2 pixels from the anchor on both axes and reaches one pixel past the text
    // extent. The text itself starts at 3 pixels.
    Canvas.FillRectPx(i + 2, j + 2, i + e.Width + 3, j + e.Height + 3);
    Canvas.TextOutPx(i + 3, j + 3, Text);
}

void OTTextWC::GetDimensions(TRectWC &R)
{
    bool init = false;
    const QPointF p(X, Y);
    // Only the anchor counts toward the extent, not the text box.
    GrowRect(&p, 1, init, R);
}

OTText::OTText(int X, int Y, int FontSize, QRgb TextColor, QRgb BoxColor, std::string Text)
    : OTGraphic(NoBaseInit{}), X(X), Y(Y), FontSize(FontSize), TextColor(TextColor), BoxColor(BoxColor),
      Text(std::move(Text))
{
}

void OTText::Draw(TCanvasWC &Canvas)
{
    TextColours(Canvas, TextColor, BoxColor, FontSize);
    const TTextExtent e = Canvas.TextExtent(Text);
    // Pixel coordinates with no world transform. The box starts one pixel before the text and ends
    // at its extent.
    Canvas.FillRectPx(X - 1, Y - 1, X + e.Width, Y + e.Height);
    Canvas.SetTextAlignFlags(0);
    Canvas.TextOutPx(X, Y, Text);
}
