/*
 * Computes and paints a scale strip. The value setters keep the ordered bounds and the direction
 * flag in step through Order, and each setter schedules a repaint. ComputeScale takes the pixels
 * between the two margins and picks a 1-2-5 major step, so that major ticks lie at least
 * FMinimalDist pixels apart. It then lists the labelled major ticks and the minor ticks whose
 * rounded pixels fall inside the strip. PaintTo draws the background, bevel, base line and arrow,
 * sets the font, and only then calls ComputeScale with the device so that vertical labels can be
 * shortened to fit. ValueToPixel repeats the mapping that ComputeScale uses.
 */
#include "shared/graphics/RulersWC.h"

#include "shared/graphics/CanvWC.h"
#include "shared/FlEditCo.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// Ticks never exceed this count, whatever the range and size.
constexpr int kMaxTicks = 4000;

// Multiples of s from the first not below lower to the last not above upper.
template <class F> void ForTicks(double lower, double upper, double s, F f)
{
    // The tolerance lets a multiple that lies a rounding error outside a bound still count.
    // Example with lower -1, upper 1 and s 0.5: k starts at -2, kl at 2, and the callback gets -1,
    // -0.5, 0, 0.5 and 1.
    const double tol = std::fabs(s) * 1e-5;
    // k starts near floor(lower / s). The next check moves it up once when k * s lies below lower
    // by more than tol.
    double k = std::nearbyint(lower / s - 0.499999);
    if (k * s <= lower - tol) k += 1;
    double kl = std::nearbyint(upper / s + 0.5);
    if (kl * s >= upper + tol) kl -= 1;
    // A zero or non-finite step makes k or kl non-finite; in that case no tick is produced.
    if (!std::isfinite(k) || !std::isfinite(kl)) return;
    for (int n = 0; n < kMaxTicks && k <= kl; ++n, k += 1) f(k * s, k);
}

} // namespace

int VerticalRulerLabelTop(int Tick, int Ascent, int TextHeight, int StripHeight)
{
    // Example: Tick 198, Ascent 11, TextHeight 14, StripHeight 200 gives min(191, 186), so the top
    // is 186 and the label stays whole above the strip's bottom.
    return std::max(0, std::min(Tick + 4 - Ascent, StripHeight - TextHeight));
}

TRulerWC::TRulerWC(QWidget *Parent) : QWidget(Parent)
{
    QFont f;
    f.setFamilies(FontFamiliesFor("Arial"));
    f.setPointSize(9);
    setFont(f);
}

void TRulerWC::Order()
{
    // FLower, FUpper and FReversed are derived only here. ComputeScale and PaintTo use them, so
    // both value setters go through Order.
    FLower = std::min(FLeftValue, FRightValue);
    FUpper = std::max(FLeftValue, FRightValue);
    FReversed = FLeftValue > FRightValue;
    update();
}

void TRulerWC::SetLeftValue(double V)
{
    FLeftValue = V;
    Order();
}

void TRulerWC::SetRightValue(double V)
{
    FRightValue = V;
    Order();
}

void TRulerWC::SetLeftDist(int N)
{
    if (N < 0 || N == FLeftDist) return;
    FLeftDist = N;
    update();
}

void TRulerWC::SetRightDist(int N)
{
    if (N < 0 || N == FRightDist) return;
    FRightDist = N;
    update();
}

void TRulerWC::SetMinimalDist(int N)
{
    // Zero is rejected because ComputeScale takes log10 of FMinimalDist divided by the pixels per
    // unit, which would then be minus infinity.
    if (N <= 0 || N == FMinimalDist) return;
    FMinimalDist = N;
    update();
}

void TRulerWC::SetHorizontal(bool V)
{
    if (V == FHorizontal) return;
    FHorizontal = V;
    update();
}

void TRulerWC::SetBevelInner(TBevel V)
{
    if (V == FBevel) return;
    FBevel = V;
    update();
}

void TRulerWC::SetTransparent(bool V)
{
    if (V == FTransparent) return;
    FTransparent = V;
    update();
}

void TRulerWC::SetShowOnlyZero(bool V)
{
    FShowOnlyZero = V;
    // Paints at once, whereas the other setters only schedule an update.
    repaint();
}

int TRulerWC::ValueToPixel(double V) const
{
    const TRulerScale s = ComputeScale();
    // Measures from LeftValue towards RightValue. Example: width 200, margins 20, range -1..1 give
    // 80 pixels per unit, and V = 0 maps to 20 + 80 = 100. On an invalid scale PixelsPerUnit is 0,
    // so every value maps to Start or End.
    const double a = FReversed ? (FLeftValue - V) * s.PixelsPerUnit : (V - FLeftValue) * s.PixelsPerUnit;
    const int ai = RoundPx(a);
    return FHorizontal ? s.Start + ai : s.End - ai;
}

std::string TRulerWC::HorizontalLabel(double V, double Step)
{
    if (!std::isfinite(V)) return "";
    // Values within a hundred-thousandth of the step read "0", so a sum like 0.1 + 0.2 - 0.3 does
    // not print as a tiny number.
    if (std::fabs(V) <= 1e-5 * std::fabs(Step)) return "0";
    // b is about the decimal exponent of the leading digit. Example: V = 250 gives b = 2 and c =
    // 3; with Step 50, need is -1, clamped to 0, so c stays 3 and w = 1 + 3 + 3 + 1 = 8.
    const int b = static_cast<int>(std::nearbyint(std::log10(std::fabs(V)) - 0.499999));
    int c = std::max(0, 5 - b);
    // As many decimals as the step needs, so that neighbouring labels never read the same.
    if (std::fabs(Step) > 0 && std::isfinite(Step)) {
        const double need = std::ceil(-std::log10(std::fabs(Step)) - 1e-9);
        c = std::max(c, static_cast<int>(std::clamp(need, 0.0, 20.0)));
    }
    int w = (c > 0 ? 1 : 0) + c + (b >= 0 ? b + 1 : 1) + 1;
    w = std::min(w, 39);
    // Once w is capped at 39, the decimals are cut so that sign, one digit and point still fit.
    if (w < c + 3) c = w - 3;
    std::string s = TrimmedFixed(V, std::max(0, c));
    // Written in a field of width w: a positive value keeps one leading blank.
    if (static_cast<int>(s.size()) < w && V > 0) s.insert(s.begin(), ' ');
    return s;
}

TDeviceFont TRulerWC::DeviceFont() const
{
    TDeviceFont f;
    f.Name = "Arial";
    f.CellHeight = false;
    const QFont &q = font();
    // Without a pixel size the point size is converted at 96 dpi; for example, 9 points give 12
    // pixels.
    f.Height = q.pixelSize() > 0 ? q.pixelSize() : std::max(1, static_cast<int>(std::lround(q.pointSizeF() * 96.0 / 72.0)));
    f.Bold = q.bold();
    f.Italic = q.italic();
    return f;
}

TRulerScale TRulerWC::ComputeScale(TCanvasDevice *Measure) const
{
    TRulerScale r;
    const double diff = FUpper - FLower;
    // A range narrower than 1e-5, or a non-finite one, leaves Valid false with Start and End at 0.
    if (!std::isfinite(diff) || diff <= 1e-5) return r;
    r.Start = FLeftDist;
    r.End = (FHorizontal ? width() : height()) - FRightDist;
    // If the strip is no wider than FMinimalDist, not even one major interval fits.
    if (FMinimalDist >= r.End - r.Start) return r;
    const double p = (r.End - r.Start) / diff;
    const double c = FMinimalDist / p;
    // p is pixels per unit and c is the value span of FMinimalDist pixels. Example: 160 pixels
    // over -1..1 give p = 80 and c = 0.5, so d = -1 and m = 0.1.
    const int d = static_cast<int>(std::nearbyint(std::log10(c) - 0.499999));
    const double m = std::pow(10.0, d);
    // The tolerance scales with the step, so tiny ranges still get steps of at least c.
    const double e = c - 1e-5 * m;
    // Continuing the example, e is just below 0.5, so the third branch is taken: major 0.5 and
    // minor 0.1. This puts major ticks at pixels 20, 60, 100, 140 and 180. If c is within the
    // tolerance of m itself, as with c = 1, the first branch gives major 1 and minor 0.2.
    if (m > e) {
        r.MajorStep = m;
        r.MinorStep = 2 * std::pow(10.0, d - 1);
    } else if (e < 2 * m) {
        r.MajorStep = 2 * m;
        r.MinorStep = 5 * std::pow(10.0, d - 1);
    } else if (e < 5 * m) {
        r.MajorStep = 5 * m;
        r.MinorStep = m;
    } else {
        r.MajorStep = 10 * m;
        r.MinorStep = 2 * m;
    }
    r.PixelsPerUnit = p;
    r.Valid = true;
    auto pixel = [&](double v) {
        const int a = RoundPx(FReversed ? (FLeftValue - v) * p : (v - FLeftValue) * p);
        return FHorizontal ? r.Start + a : r.End - a;
    };
    // Vertical labels are right-aligned at W - 8 in PaintTo, so that is the room they have.
    const int maxTextWidth = width() - 8;
    ForTicks(FLower, FUpper, r.MajorStep, [&](double v, double) {
        const int px = pixel(v);
        // Rounding can push an end tick one pixel outside the strip; such ticks are dropped rather
        // than drawn over the margin.
        if (px < r.Start || px > r.End) return;
        TRulerTick t{v, px, {}};
        const bool zero = std::fabs(v) <= 1e-5 * r.MajorStep;
        if (FShowOnlyZero && !zero) {
            // only the zero is labelled
        } else if (FHorizontal) {
            t.Label = HorizontalLabel(v, r.MajorStep);
        } else {
            // Values smaller than a hundredth of the step are labelled as exact zero.
            const double vv = std::fabs(v) < std::fabs(r.MajorStep) / 100 ? 0.0 : v;
            int digits = 5;
            t.Label = FltToStr(vv, digits);
            // Only with a measuring device is the digits argument lowered, one step at a time,
            // until the label fits or the argument reaches 0. Calls without a device,
            // ValueToPixel's included, keep 5.
            while (Measure && digits > 0 && Measure->TextExtent(t.Label).Width > maxTextWidth)
                t.Label = FltToStr(vv, --digits);
        }
        r.Major.push_back(std::move(t));
    });
    // Minor ticks also land on major positions. PaintTo draws them after the major ones, as
    // shorter lines covering the lower part of the same tick.
    ForTicks(FLower, FUpper, r.MinorStep, [&](double v, double) {
        const int px = pixel(v);
        if (px < r.Start || px > r.End) return;
        r.Minor.push_back({v, px, {}});
    });
    return r;
}

void TRulerWC::PaintTo(TCanvasDevice &Dev) const
{
    const int W = width(), H = height();
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = qRgb(128, 128, 128);
    if (!FTransparent) Dev.FillRect(0, 0, W - 1, H - 1, palette().color(QPalette::Button).rgb());
    if (FBevel != bvNone) {
        // A raised bevel is light at the top and left and grey at the bottom and right; a lowered
        // bevel swaps the two colours.
        const QRgb tl = FBevel == bvRaised ? white : grey, br = FBevel == bvRaised ? grey : white;
        Dev.SetPen(0, tl, 1);
        Dev.Line(0, H - 1, 0, 0);
        Dev.Line(0, 0, W - 1, 0);
        Dev.SetPen(0, br, 1);
        Dev.Line(W - 1, 0, W - 1, H - 1);
        Dev.Line(W - 1, H - 1, 0, H - 1);
    }
    Dev.SetPen(0, black, 1);
    const int b = FBevel != bvNone ? 2 : 0;
    if (FHorizontal) {
        Dev.Line(FLeftDist, H - 2, W - FRightDist, H - 2);
        // The arrow sits at the end where values grow: on the right unless reversed. It is pulled
        // 2 pixels inward from the margin, and b keeps it clear of the bevel.
        const int tip = FReversed ? FLeftDist + 2 : W - FRightDist - 2;
        const int dir = FReversed ? -1 : 1;
        Dev.Line(tip - dir * 18, b + 2, tip, b + 2);
        Dev.Line(tip, b + 2, tip - dir * 5, b);
        Dev.Line(tip, b + 2, tip - dir * 5, b + 4);
    } else {
        Dev.Line(W - 2, FLeftDist, W - 2, H - FRightDist);
        // On a vertical strip values grow upwards, because pixels count back from End, so the
        // unreversed arrow is at the top.
        const int tip = FReversed ? H - FRightDist - 2 : FLeftDist + 2;
        const int dir = FReversed ? 1 : -1; // the direction the arrow points in
        Dev.Line(b + 2, tip - dir * 18, b + 2, tip);
        Dev.Line(b + 2, tip, b, tip - dir * 5);
        Dev.Line(b + 2, tip, b + 4, tip - dir * 5);
    }
    // The font is set before ComputeScale, so that label measuring uses the font the labels are
    // drawn with.
    Dev.SetFont(DeviceFont());
    const TRulerScale s = ComputeScale(&Dev);
    // Without a valid scale the frame, base line and arrow are still drawn, but no ticks are.
    if (!s.Valid) return;
    Dev.SetBrush(1, black);
    for (const TRulerTick &t : s.Major) {
        if (FHorizontal) Dev.Line(t.Pixel, H - 6, t.Pixel, H - 1);
        else Dev.Line(W - 6, t.Pixel, W - 1, t.Pixel);
        if (t.Label.empty()) continue;
        const TTextExtent e = Dev.TextExtent(t.Label);
        // Centred (horizontal) or right-aligned (vertical) on the text baseline.
        if (FHorizontal) Dev.Text(t.Pixel - e.Width / 2, H - 8 - e.Ascent, t.Label);
        else Dev.Text(W - 8 - e.Width, VerticalRulerLabelTop(t.Pixel, e.Ascent, e.Height, H), t.Label);
    }
    for (const TRulerTick &t : s.Minor) {
        if (FHorizontal) Dev.Line(t.Pixel, H - 4, t.Pixel, H - 1);
        else Dev.Line(W - 4, t.Pixel, W - 1, t.Pixel);
    }
}

void TRulerWC::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    TPainterDevice dev(&p);
    // On screen, paintEvent goes through the same PaintTo that any other TCanvasDevice can be
    // given.
    PaintTo(dev);
}
