/*
 * Maps a drawing in world coordinates onto a pixel device, for screen paints and for printouts,
 * and draws lines, polygons, circles, texts, scales and axes on it. A cycle starts with BeginPaint
 * or BeginPrint, which set the device, the last pixel indices FW and FH, the world window and the
 * scale factors FSX and FSY. Drawing calls turn world values into pixels with y flipped (world
 * FYMin lands on row FH) and clip them to ±32000 before they reach the TCanvasDevice. Printing
 * goes through TQPrinterTarget, lays out a fixed page frame in millimetres, prints pen and font
 * colours other than white in black, and ends in EndPrint or PrintAborted. Pen, brush and font
 * settings stay in members between calls until ResetDrawingState restores the defaults.
 */
#include "shared/graphics/CanvWC.h"

#include "shared/graphics/PrAboFrm.h"
#include "shared/Tools1.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Pixel bound for every converted or clipped coordinate: values beyond it are cut off by the
// clippers or pinned to it by WorldToPixelX and WorldToPixelY.
constexpr double kClampPx = 32000.0;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

bool Finite(double v) { return std::isfinite(v); }

// Liang-Barsky: clips the segment to the square [-32000, 32000]^2; false when nothing is left.
bool ClipSegment(double &x1, double &y1, double &x2, double &y2)
{
    // A non-finite end makes the whole segment invisible.
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return false;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    // Parametric tests, one per boundary: a point at parameter t lies inside where t*p[i] <= q[i];
    // a negative p[i] marks where the segment enters, a positive one where it leaves.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + kClampPx, kClampPx - x1, y1 + kClampPx, kClampPx - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this boundary: wholly outside when q is negative, otherwise this boundary
        // sets no limit.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Entering boundaries raise t0 and leaving ones lower t1; once they cross, the segment
        // misses the square. Example: (-40000,0) to (0,0) gives t0 = 8000/40000 = 0.2, so x1
        // becomes -32000.
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    // Both new ends are computed from the unclipped start and direction.
    const double ox = x1, oy = y1;
    if (t1 < 1.0) {
        x2 = ox + t1 * dx;
        y2 = oy + t1 * dy;
    }
    if (t0 > 0.0) {
        x1 = ox + t0 * dx;
        y1 = oy + t0 * dy;
    }
    return true;
}

// Tests one device coordinate against the clip square.
bool Inside(double a) { return a >= -kClampPx && a <= kClampPx; }

// Sutherland-Hodgman against the same square.
std::vector<QPointF> ClipPolygon(const std::vector<QPointF> &in)
{
    // One pass per boundary (x >= -32000, x <= 32000, y >= -32000, y <= 32000); the passes stop
    // early once nothing is left.
    std::vector<QPointF> poly = in;
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        auto inside = [edge](const QPointF &p) {
            switch (edge) {
            case 0: return p.x() >= -kClampPx;
            case 1: return p.x() <= kClampPx;
            case 2: return p.y() >= -kClampPx;
            default: return p.y() <= kClampPx;
            }
        };
        // Where edge a-b meets the boundary line; it is only called when a and b lie on opposite
        // sides, so the divisor is never zero.
        auto cut = [edge](const QPointF &a, const QPointF &b) {
            const double lim = (edge == 0 || edge == 2) ? -kClampPx : kClampPx;
            if (edge < 2) {
                const double t = (lim - a.x()) / (b.x() - a.x());
                return QPointF(lim, a.y() + t * (b.y() - a.y()));
            }
            const double t = (lim - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + t * (b.x() - a.x()), lim);
        };
        std::vector<QPointF> out;
        // Each vertex is taken with its predecessor, wrapping to the last vertex for the first:
        // inside after inside keeps the vertex, outside then inside adds the crossing and the
        // vertex, inside then outside adds only the crossing. The result may hold fewer than three
        // points.
        for (size_t i = 0; i < poly.size(); ++i) {
            const QPointF &cur = poly[i];
            const QPointF &prev = poly[(i + poly.size() - 1) % poly.size()];
            if (inside(cur)) {
                if (!inside(prev)) out.push_back(cut(prev, cur));
                out.push_back(cur);
            } else if (inside(prev)) {
                out.push_back(cut(prev, cur));
            }
        }
        poly = std::move(out);
    }
    return poly;
}

} // namespace

// ------------------------------------------------------------------ unit functions

int RoundPx(double X)
{
    // NaN, which compares unequal to itself, gives 0. Values beyond ±2e9 are pinned so the int
    // cast cannot overflow. In the default rounding mode halves go to the even neighbour: 2.5
    // gives 2.
    if (!(X == X)) return 0;
    if (X > 2.0e9) return 2000000000;
    if (X < -2.0e9) return -2000000000;
    return static_cast<int>(std::nearbyint(X));
}

// Orders A <= B and widens a range narrower than 1e-6 around its centre; bit 1 of the result
// reports a swap, bit 2 a widening. Example: A = B = 4 gives c = 4 and h = 3, so the range becomes
// 1..7; A = B = 0 gives -1..1.
int NormalizeRange(double &A, double &B)
{
    int r = 0;
    if (A > B) {
        std::swap(A, B);
        r |= 1;
    }
    if (B - A < 1e-6) {
        const double c = (A + B) / 2;
        const double h = (std::fabs(c) + 2) / 2;
        A = c - h;
        B = c + h;
        r |= 2;
    }
    return r;
}

// Rounds X down to 1, 2 or 5 times a power of ten; p is the power with 1 <= X/p < 10. Example: 37
// gives p = 10 and q = 3.7, so 20; 0.004 gives 0.002. Non-positive or non-finite input gives 1.
double NiceStep(double X)
{
    if (!(X > 0) || !Finite(X)) return 1.0;
    double p = 1;
    if (X / p >= 10) {
        while (X / p >= 10) p = p * 10;
    } else {
        while (X / p < 1) p = p * 0.1;
    }
    const double q = X / p;
    if (q >= 5) return 5 * p;
    if (q >= 2) return 2 * p;
    return p;
}

// Fixed notation with Decimals places, then trailing zeros and a bare point are dropped, and "-0"
// becomes "0". Example: 2.5 with 4 decimals gives "2.5000", then "2.5"; -0.00000001 gives
// "-0.0000", then "0". Non-finite input gives "0".
std::string TrimmedFixed(double X, int Decimals)
{
    if (!Finite(X)) return "0";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, X, std::chars_format::fixed, Decimals);
    std::string s(buf, r.ptr);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::string FloatToShortStr(double X) { return TrimmedFixed(X, 8); }

// Codes 1 and 2 pass through; every other code gives 3.
int PrintOrientationOf(int Code) { return Code == 1 ? 1 : Code == 2 ? 2 : 3; }
bool PrintToScaleOf(int Mode) { return Mode == 2; }

QRgb ColorFromBGR(uint32_t Bgr)
{
    // System colours ($800000nn) resolve to the classic scheme.
    Bgr = ColorToRGBValue(static_cast<int32_t>(Bgr));
    // After the conversion red sits in the low byte and blue in bits 16 to 23; they are unpacked
    // into Qt's RGB order.
    return qRgb(Bgr & 0xFF, (Bgr >> 8) & 0xFF, (Bgr >> 16) & 0xFF);
}

// ------------------------------------------------------------------ QPrinter target

TQPrinterTarget::TQPrinterTarget(QPrinter *Printer) : FPrinter(Printer) {}
// An unfinished job is still ended when the target goes away.
TQPrinterTarget::~TQPrinterTarget()
{
    if (FPainter && FPainter->isActive()) FPainter->end();
}

void TQPrinterTarget::SetTitle(const std::string &Title) { FPrinter->setDocName(QString::fromStdString(Title)); }

void TQPrinterTarget::SetOrientation(int Orientation)
{
    // Orientation 2 is landscape; anything else is portrait.
    FPrinter->setPageOrientation(Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// With full-page mode off, the painter's coordinates cover the printable area. Returns nullptr
// when the painter cannot begin; the device wraps the painter and lives until EndDoc.
TCanvasDevice *TQPrinterTarget::BeginDoc()
{
    FPrinter->setFullPage(false);
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FPrinter)) {
        FPainter.reset();
        return nullptr;
    }
    FDevice = std::make_unique<TPainterDevice>(FPainter.get());
    return FDevice.get();
}

// The device is released before the painter it points to.
void TQPrinterTarget::EndDoc()
{
    if (FPainter && FPainter->isActive()) FPainter->end();
    FDevice.reset();
    FPainter.reset();
}

void TQPrinterTarget::AbortDoc()
{
    // Aborted before ending, so the job is cancelled rather than finished.
    FPrinter->abort();
    EndDoc();
    // A cancelled PDF job leaves a truncated file behind.
    if (FPrinter->outputFormat() == QPrinter::PdfFormat && !FPrinter->outputFileName().isEmpty())
        QFile::remove(FPrinter->outputFileName());
}

// Printable area in millimetres and in device pixels; ReadDeviceMetrics derives pixels per
// millimetre from these.
void TQPrinterTarget::Metrics(int &HorzSize, int &VertSize, int &HorzRes, int &VertRes)
{
    HorzSize = FPrinter->widthMM();
    VertSize = FPrinter->heightMM();
    HorzRes = FPrinter->width();
    VertRes = FPrinter->height();
}

// ------------------------------------------------------------------ canvas

TCanvasWC::TCanvasWC() = default;

TCanvasWC::~TCanvasWC()
{
    // A print still running is ended, so its job and abort dialog close.
    if (FPrinting) EndPrint();
}

TPrAbortForm *TCanvasWC::PrintAbortForm() const { return FAbortForm.get(); }

// Results beyond ±32000 are pinned to that bound, NaN to 32000.
int TCanvasWC::WorldToPixelX(double X) const
{
    const double a = (X - FXMin) * FSX;
    if (a > kClampPx) return 32000;
    if (a < -kClampPx) return -32000;
    if (!(a == a)) return 32000;
    return RoundPx(a);
}

// Rows count downwards: values above the range pin to -32000, below it to +32000. Example: FYMin
// 0, FSY 10, FH 399: Y = 5 gives a = 50 and row 349.
int TCanvasWC::WorldToPixelY(double Y) const
{
    const double a = (Y - FYMin) * FSY;
    if (a > kClampPx) return -32000;
    if (a < -kClampPx) return 32000;
    if (!(a == a)) return 32000;
    return FH - RoundPx(a);
}

// Inverses of the mappings, without clamping.
double TCanvasWC::PixelToWorldX(int I) const { return I / FSX + FXMin; }
double TCanvasWC::PixelToWorldY(int J) const { return (FH - J) / FSY + FYMin; }

TRectWC TCanvasWC::PixelRectToWorld(int X1, int Y1, int X2, int Y2) const
{
    return {PixelToWorldX(X1), PixelToWorldY(Y1), PixelToWorldX(X2), PixelToWorldY(Y2)};
}

int TCanvasWC::MMToPixelX(double MM) const { return RoundPx(MM * FPPMX); }
int TCanvasWC::MMToPixelY(double MM) const { return RoundPx(MM * FPPMY); }

// When printing, the world size of one screen pixel's length on paper (FPPMX / ScreenPixelsPerMM
// device pixels), so arrow heads and text offsets keep their screen size in a printout.
double TCanvasWC::WorldPerPixelX() const
{
    return FPrinting ? FPPMX / (ScreenPixelsPerMM * FSX) : 1.0 / FSX;
}

double TCanvasWC::WorldPerPixelY() const
{
    return FPrinting ? FPPMY / (ScreenPixelsPerMM * FSY) : 1.0 / FSY;
}

// Bounds are inclusive: the area is FW+1 by FH+1 pixels.
bool TCanvasWC::PixelVisible(int I, int J) const { return I >= 0 && I <= FW && J >= 0 && J <= FH; }

bool TCanvasWC::WorldPointVisible(double X, double Y) const
{
    return X >= FXMin && X <= FXMax && Y >= FYMin && Y <= FYMax;
}

// ------------------------------------------------------------------ screen cycle

void TCanvasWC::BeginPaint(const TPaintParamsWC &P)
{
    // A running cycle, screen or print, makes the call do nothing; only EndPaint or EndPrint ends
    // it.
    if (FCycle) return;
    FCycle = true;
    FPrinting = false;
    // Colours are made opaque throughout this file by setting the alpha byte.
    FBackground = P.Color | 0xFF000000;
    FOriginX = FOriginY = 0;
    if (P.Mode & 2) {
        // Mouse mode only converts positions with the mapping of the last paint.
        FDC = nullptr;
    } else {
        FDC = P.Device;
        // FW and FH are last pixel indices: a 400-pixel width gives FW = 399; sizes below 2 give
        // 1, so the scale factors never divide by zero.
        FW = P.Width < 2 ? 1 : P.Width - 1;
        FH = P.Height < 2 ? 1 : P.Height - 1;
        FXMin = 0;
        FXMax = FW;
        FYMin = 0;
        FYMax = FH;
        FSX = FSY = 1.0;
        // One world unit starts as one pixel. SetAspectRatio runs before SetWorldWindow because
        // the isotropic fit and the nice scale read FRatio and FPPMY.
        FPPMX = FPPMY = ScreenPixelsPerMM;
        FRatio = 1.0;
        if (FDC) {
            FDC->SetOrigin(0, 0);
            FDC->SetClip(0, 0, -1, -1);
        }
        ClearBackground();
        SetAspectRatio(P.AspectRatio);
        SetWorldWindow(P.Window, P.Isotropic, P.NiceScale);
    }
    ResetDrawingState();
    // The device info is drawn with default settings, which are reset again afterwards.
    if (!(P.Mode & 2) && P.DeviceInfo) {
        DrawDeviceInfo();
        ResetDrawingState();
    }
    FInitialised = true;
}

void TCanvasWC::EndPaint()
{
    // Print cycles are not ended here but in EndPrint.
    if (!FCycle || FPrinting) return;
    FCycle = false;
    FDC = nullptr;
}

void TCanvasWC::SetWorldWindow(const TRectWC &R, bool Isotropic, bool NiceScale)
{
    // Works only inside a cycle, once FW, FH and the pixels per millimetre are set.
    if (!FCycle) return;
    if (!Finite(R.xmin) || !Finite(R.xmax) || !Finite(R.ymin) || !Finite(R.ymax)) {
        // A broken window is refused; the drawing then shows -1..1.
        FXMin = FYMin = -1;
        FXMax = FYMax = 1;
    } else {
        FXMin = R.xmin;
        FXMax = R.xmax;
        FYMin = R.ymin;
        FYMax = R.ymax;
    }
    // Normalising first guarantees positive ranges to divide by.
    NormalizeRange(FXMin, FXMax);
    NormalizeRange(FYMin, FYMax);
    FSX = FW / (FXMax - FXMin);
    FSY = FH / (FYMax - FYMin);
    // Isotropic: a world unit gets the same length in millimetres on both axes. a compares the
    // pixel scales and FRatio the pixel densities; the axis with the larger relative scale gets a
    // wider range. Example: FW = FH = 100, window 0..10 by 0..20, FRatio 1: FSX 10, FSY 5, a = 2,
    // so x widens to -5..15 and FSX becomes 5.
    if (Isotropic) {
        const double a = FSX / FSY, b = FRatio;
        if (a >= b) {
            const double c = (FXMin + FXMax) / 2, w = (FXMax - FXMin) * a / b;
            FXMin = c - w / 2;
            FXMax = c + w / 2;
            FSX = FW / w;
        } else {
            const double c = (FYMin + FYMax) / 2, h = (FYMax - FYMin) * b / a;
            FYMin = c - h / 2;
            FYMax = c + h / 2;
            FSY = FH / h;
        }
        // m is millimetres per world unit (pixels per unit over pixels per mm); it is rounded down
        // to 1, 2 or 5 times a power of ten and both ranges grow by the factor f >= 1 to match.
        // Example: m = 3.7 gives p = 1, q = 3.7 and f = 1.85, so one unit takes 2 mm.
        if (NiceScale) {
            const double m = FSY / FPPMY;
            if (m > 0 && Finite(m)) {
                double p = 1;
                if (m / p >= 10) {
                    while (m / p >= 10) p = p * 10;
                } else {
                    while (m / p < 1) p = p * 0.1;
                }
                const double q = m / p;
                const double f = q >= 5 ? m / (5 * p) : q >= 2 ? m / (2 * p) : q;
                const double cx = (FXMin + FXMax) / 2, w = (FXMax - FXMin) * f;
                const double cy = (FYMin + FYMax) / 2, h = (FYMax - FYMin) * f;
                FXMin = cx - w / 2;
                FXMax = cx + w / 2;
                FYMin = cy - h / 2;
                FYMax = cy + h / 2;
                FSX = FW / w;
                FSY = FH / h;
            }
        }
    }
    // The pen returns to the top-left corner, world (FXMin, FYMax).
    FPenX = FPenY = 0;
    FWorldPenX = FXMin;
    FWorldPenY = FYMax;
}

void TCanvasWC::SetAspectRatio(double Ratio)
{
    // Screen only: in a print the ratio comes from the device metrics.
    if (!FCycle || FPrinting) return;
    // A zero or broken ratio would divide by zero: refused.
    if (!Finite(Ratio) || Ratio == 0.0) return;
    FRatio = std::fabs(Ratio);
    // The sign only picks which density is kept: positive keeps x and derives y, negative keeps y.
    // Example: Ratio 2 halves FPPMY against FPPMX.
    if (Ratio > 0) FPPMY = FPPMX / FRatio;
    else FPPMX = FPPMY * FRatio;
}

void TCanvasWC::ClearBackground()
{
    if (FDC) FDC->FillRect(0, 0, FW, FH, FBackground);
}

// ------------------------------------------------------------------ drawing state

QRgb TCanvasWC::PrintColor(QRgb C) const
{
    // When printing, every colour but white turns black; only pen and font colours pass through
    // here, brush colours keep their value.
    C |= 0xFF000000;
    if (FPrinting && C != kWhite) return kBlack;
    return C;
}

void TCanvasWC::SetPenColor(QRgb Color) { FPenColor = PrintColor(Color); }
void TCanvasWC::SetFontColor(QRgb Color) { FFont.Color = PrintColor(Color); }
void TCanvasWC::SetBrushColor(QRgb Color) { FBrushColor = Color | 0xFF000000; }

void TCanvasWC::SetPenStyle(int S)
{
    // Only style 5 is kept; any other becomes 0. Style 5 makes LinePx and PolylinePx skip the end
    // pixel and RectanglePx skip the outline.
    FPenStyle = S == 5 ? 5 : 0;
    FPenDotted = false;
}

// Style 1 is what CircleWC sets for transparent circles, and RectanglePx leaves a style-1
// rectangle unfilled.
void TCanvasWC::SetBrushStyle(int S) { FBrushStyle = S == 1 ? 1 : 0; }

// Width 0 is a one-pixel hairline, dotted only on screen while a grid is drawn with a solid pen.
// Other widths count quarter millimetres: FPPMY 4 and N 2 give 2 pixels.
void TCanvasWC::SetLineWidth(int N)
{
    if (N == 0) {
        FPenWidth = 1;
        FPenDotted = !FPrinting && FScaleDrawing && FPenStyle == 0;
        return;
    }
    FPenDotted = false;
    FPenWidth = RoundPx(std::fabs(FPPMY * N * 0.25));
}

// 0 means one pixel.
void TCanvasWC::SetPenWidthPx(int N)
{
    FPenDotted = false;
    FPenWidth = N == 0 ? 1 : N;
}

void TCanvasWC::SetPenWidthMM(double MM)
{
    FPenDotted = false;
    FPenWidth = RoundPx(std::fabs(FPPMY * MM));
}

// 0 means 12; the height is scaled from the pixel density and at least one pixel. CellHeight is
// set here and cleared by SetFontSize.
void TCanvasWC::SetTextSize(double Points)
{
    if (Points == 0) Points = 12;
    FFont.Height = std::max(1, RoundPx(std::fabs(FPPMY * Points * 0.41980463)));
    FFont.CellHeight = true;
}

// Points at 72 per inch against 96 dpi on screen or the device's dpi in a print: 12 points on
// screen give 16 pixels.
void TCanvasWC::SetFontSize(int Points)
{
    const double dpi = FPrinting ? FPPMY * 25.4 : 96.0;
    FFont.Height = std::max(1, RoundPx(std::fabs(Points * dpi / 72.0)));
    FFont.CellHeight = false;
}

void TCanvasWC::SetFontName(const std::string &Name) { FFont.Name = Name; }

void TCanvasWC::SetFontStyle(bool Bold, bool Italic)
{
    FFont.Bold = Bold;
    FFont.Italic = Italic;
}

// Resets name and styles but keeps the font colour.
void TCanvasWC::SetDefaultFont(double Size)
{
    FFont.Name = "Arial";
    FFont.Bold = FFont.Italic = FFont.Underline = FFont.StrikeOut = false;
    SetTextSize(Size);
}

// Labels are 3 mm high in the current pen colour.
void TCanvasWC::SetLabelFont()
{
    FFont.Name = "Arial";
    FFont.Bold = FFont.Italic = FFont.Underline = FFont.StrikeOut = false;
    FFont.Height = std::max(1, RoundPx(FPPMY * 3));
    FFont.CellHeight = true;
    FFont.Color = FPenColor;
}

void TCanvasWC::SetCaptionFont()
{
    SetLabelFont();
    // Captions are the label font at 3.78 mm.
    FFont.Height = std::max(1, RoundPx(FPPMY * 3.78));
}

void TCanvasWC::SetTextAlignFlags(int F)
{
    if (F == FAlignFlags) return;
    // Bit 1 is always cleared.
    FAlignFlags = F & ~1;
}

// Horizontal 0, 1, 2 map to flags 0, 6, 2 (left, centred, right in AlignedTopLeft); vertical 0, 1,
// 2 map to 8, 16, 0 (bottom, middle, top). Out-of-range values change nothing.
void TCanvasWC::SetTextAlignment(int Horizontal, int Vertical)
{
    if (Horizontal < 0 || Horizontal > 2 || Vertical < 0 || Vertical > 2) return;
    static constexpr int h[3] = {0, 6, 2};
    static constexpr int v[3] = {8, 16, 0};
    SetTextAlignFlags(h[Horizontal] | v[Vertical]);
}

// Restoring a saved pen never restores dotting.
void TCanvasWC::SetPenState(const TPenState &S)
{
    FPenStyle = S.Style;
    FPenColor = S.Color;
    FPenWidth = S.Width;
    FPenDotted = false;
}

void TCanvasWC::SetBrushState(const TBrushState &S)
{
    FBrushStyle = S.Style;
    FBrushColor = S.Color;
}

void TCanvasWC::RestoreFont(const TFontSaveRec &R)
{
    FFont = R.Font;
    FAlignFlags = R.AlignFlags;
}

// Defaults: transparent, a solid black quarter-millimetre pen, black brush and font, 12-point
// Arial, no text offset, pen at the top-left, left and top alignment.
void TCanvasWC::ResetDrawingState()
{
    FTransparent = true;
    FPenStyle = 0;
    FPenDotted = false;
    FPenColor = kBlack;
    SetLineWidth(1);
    FBrushStyle = 0;
    FBrushColor = kBlack;
    FFont.Color = kBlack;
    SetDefaultFont(12);
    FTextOffX = FTextOffY = 0;
    ResetPenPosition();
    FAlignFlags = 0;
}

void TCanvasWC::ResetPenPosition()
{
    FPenX = FPenY = 0;
    FWorldPenX = FXMin;
    FWorldPenY = FYMax;
}

void TCanvasWC::MoveToPx(int I, int J)
{
    FPenX = I;
    FPenY = J;
}

void TCanvasWC::ApplyPen()
{
    // A dotted hairline becomes device style 2; the width is at least one pixel.
    FDC->SetPen(FPenStyle == 5 ? 5 : FPenDotted ? 2 : 0, FPenColor, std::max(1, FPenWidth));
}

void TCanvasWC::ApplyBrush() { FDC->SetBrush(FBrushStyle, FBrushColor); }
void TCanvasWC::ApplyFont() { FDC->SetFont(FFont); }

// ------------------------------------------------------------------ primitives

void TCanvasWC::SetPixelPx(int I, int J, QRgb Color)
{
    // Single pixels are never set when printing.
    if (!FDC || FPrinting) return;
    FDC->SetPixel(I, J, Color | 0xFF000000);
}

void TCanvasWC::LinePx(int X1, int Y1, int X2, int Y2)
{
    if (!FDC) return;
    ApplyPen();
    FDC->Line(X1, Y1, X2, Y2);
    // On screen and with a style other than 5, the end pixel is also painted in the pen colour.
    if (!FPrinting && FPenStyle != 5) FDC->SetPixel(X2, Y2, FPenColor);
}

void TCanvasWC::DrawLineDev(double X1, double Y1, double X2, double Y2)
{
    // Clipped as a segment, so a partly visible line keeps its direction at any zoom.
    if (!ClipSegment(X1, Y1, X2, Y2)) return;
    // Device y grows upwards, so rows are FH minus y.
    LinePx(RoundPx(X1), FH - RoundPx(Y1), RoundPx(X2), FH - RoundPx(Y2));
}

void TCanvasWC::LineWC(double X1, double Y1, double X2, double Y2)
{
    if (!FDC) return;
    // World to device without the flip, so the clipper works in an upward y frame.
    DrawLineDev((X1 - FXMin) * FSX, (Y1 - FYMin) * FSY, (X2 - FXMin) * FSX, (Y2 - FYMin) * FSY);
}

void TCanvasWC::HLinePx(int X1, int X2, int Y) { LinePx(X1, Y, X2, Y); }
void TCanvasWC::HLineWC(double X1, double X2, double Y) { LineWC(X1, Y, X2, Y); }
void TCanvasWC::VLinePx(int X, int Y1, int Y2) { LinePx(X, Y1, X, Y2); }
void TCanvasWC::VLineWC(double X, double Y1, double Y2) { LineWC(X, Y1, X, Y2); }

void TCanvasWC::PolylinePx(int Count, const QPoint *Points)
{
    // Fewer than 2 or more than 2048 points draw nothing.
    if (!FDC || Count < 2 || Count > 2048) return;
    ApplyPen();
    FDC->Polyline(Points, Count);
    if (!FPrinting && FPenStyle != 5) FDC->SetPixel(Points[Count - 1].x(), Points[Count - 1].y(), FPenColor);
}

void TCanvasWC::PolylineWC(int Count, const QPointF *Points)
{
    // Each segment is clipped alone; segments that join inside the square share one run. A run
    // breaks where a segment starts outside or ends outside. Example: A inside, B outside, C
    // inside gives the runs A to the crossing, and the second crossing to C.
    if (!FDC || Count < 2 || Count > 2048) return;
    std::vector<QPoint> run;
    run.reserve(static_cast<size_t>(Count));
    auto flush = [&] {
        if (run.size() >= 2) PolylinePx(static_cast<int>(run.size()), run.data());
        run.clear();
    };
    for (int k = 1; k < Count; ++k) {
        double x1 = (Points[k - 1].x() - FXMin) * FSX, y1 = (Points[k - 1].y() - FYMin) * FSY;
        double x2 = (Points[k].x() - FXMin) * FSX, y2 = (Points[k].y() - FYMin) * FSY;
        const bool startInside = Inside(x1) && Inside(y1);
        if (!ClipSegment(x1, y1, x2, y2)) {
            flush();
            continue;
        }
        const QPoint a(RoundPx(x1), FH - RoundPx(y1)), b(RoundPx(x2), FH - RoundPx(y2));
        if (run.empty() || !startInside) {
            flush();
            run.push_back(a);
        }
        run.push_back(b);
        // Tested on the unclipped point, since x2 and y2 may have been moved by the clipper.
        const bool endInside = Inside((Points[k].x() - FXMin) * FSX) && Inside((Points[k].y() - FYMin) * FSY);
        if (!endInside) flush();
    }
    flush();
}

void TCanvasWC::PolygonPx(int Count, const QPoint *Points)
{
    if (!FDC || Count < 3 || Count > 2048) return;
    ApplyPen();
    ApplyBrush();
    FDC->Polygon(Points, Count);
}

void TCanvasWC::PolygonWC(int Count, const QPointF *Points)
{
    if (!FDC || Count < 3 || Count > 2048) return;
    std::vector<QPointF> a(static_cast<size_t>(Count));
    // Device coordinates with y up; one non-finite vertex drops the whole polygon.
    for (int k = 0; k < Count; ++k) a[static_cast<size_t>(k)] = {(Points[k].x() - FXMin) * FSX, (Points[k].y() - FYMin) * FSY};
    for (const QPointF &p : a)
        if (!Finite(p.x()) || !Finite(p.y())) return;
    const std::vector<QPointF> c = ClipPolygon(a);
    // Clipped away completely or to a line.
    if (c.size() < 3) return;
    std::vector<QPoint> d;
    d.reserve(c.size());
    for (const QPointF &p : c) d.emplace_back(RoundPx(p.x()), FH - RoundPx(p.y()));
    PolygonPx(static_cast<int>(d.size()), d.data());
}

void TCanvasWC::FrameRectPx(int X1, int Y1, int X2, int Y2)
{
    // Closed by repeating the first corner.
    const QPoint p[5] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}};
    PolylinePx(5, p);
}

void TCanvasWC::FrameRectWC(double X1, double Y1, double X2, double Y2)
{
    FrameRectPx(WorldToPixelX(X1), WorldToPixelY(Y1), WorldToPixelX(X2), WorldToPixelY(Y2));
}

void TCanvasWC::FillRectPx(int X1, int Y1, int X2, int Y2)
{
    if (!FDC) return;
    // Corners may come in either order.
    FDC->FillRect(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2), FBrushColor);
}

void TCanvasWC::RectanglePx(int X1, int Y1, int X2, int Y2)
{
    if (!FDC) return;
    // Filled only when opaque and the brush is not style 1; the outline is drawn without the
    // end-pixel touch-up of LinePx.
    if (!FTransparent && FBrushStyle != 1) FillRectPx(X1, Y1, X2, Y2);
    if (FPenStyle != 5) {
        const QPoint p[5] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}};
        ApplyPen();
        FDC->Polyline(p, 5);
    }
}

void TCanvasWC::CircleWC(double X, double Y, double R)
{
    if (!FDC) return;
    // Y + R gives the top because rows count downwards; right and bottom get one more pixel.
    const int l = WorldToPixelX(X - R), t = WorldToPixelY(Y + R);
    const int r = WorldToPixelX(X + R), b = WorldToPixelY(Y - R);
    ApplyPen();
    FDC->SetBrush(FTransparent ? 1 : FBrushStyle, FBrushColor);
    FDC->Ellipse(std::min(l, r), std::min(t, b), std::max(l, r) + 1, std::max(t, b) + 1);
}

void TCanvasWC::CirclePxRadius(double X, double Y, int R)
{
    if (!FDC) return;
    // R counts screen pixels: on paper one stands for 0.3 mm.
    if (FPrinting) R = RoundPx(R * FPPMX / ScreenPixelsPerMM);
    const int i = WorldToPixelX(X), j = WorldToPixelY(Y);
    ApplyPen();
    FDC->SetBrush(FTransparent ? 1 : FBrushStyle, FBrushColor);
    FDC->Ellipse(i - R, j - R, i + R, j + R);
}

void TCanvasWC::EllipsePx(int I, int J, int RX, int RY)
{
    if (!FDC) return;
    ApplyPen();
    FDC->SetBrush(FTransparent ? 1 : FBrushStyle, FBrushColor);
    // The box is 2*RX+1 pixels wide.
    FDC->Ellipse(I - RX, J - RY, I + RX + 1, J + RY + 1);
}

void TCanvasWC::ArrowHeadWC(double X, double Y, double AngleDeg)
{
    if (!FDC) return;
    // The head points at (X, Y) along AngleDeg, with wings 10 screen pixels long at 8 degrees
    // either side; it is filled in the pen colour and the brush is restored afterwards.
    const double wx = WorldPerPixelX() * 10, wy = WorldPerPixelY() * 10;
    const double a1 = (AngleDeg + 8) * M_PI / 180, a2 = (AngleDeg - 8) * M_PI / 180;
    const QPointF p[3] = {{X, Y}, {X - wx * std::cos(a1), Y - wy * std::sin(a1)}, {X - wx * std::cos(a2), Y - wy * std::sin(a2)}};
    const TBrushState saved = GetBrushState();
    FBrushStyle = 0;
    FBrushColor = FPenColor;
    PolygonWC(3, p);
    SetBrushState(saved);
}

TTextExtent TCanvasWC::TextExtent(const std::string &Text)
{
    // Without a device the extent is empty; the font is applied first because the extent depends
    // on it.
    if (!FDC) return {};
    ApplyFont();
    return FDC->TextExtent(Text);
}

namespace {

// Top-left corner of a text placed at (i, j) with the alignment flags.
QPoint AlignedTopLeft(int i, int j, int flags, const TTextExtent &e)
{
    // flags & 6: 2 puts the right end at i, 6 centres, otherwise the left end. flags & 24: 8 puts
    // the bottom at j, 24 the baseline, otherwise the top. Example: width 40 with 6 gives x = i -
    // 20.
    int x = i, y = j;
    switch (flags & 6) {
    case 2: x = i - e.Width; break;
    case 6: x = i - e.Width / 2; break;
    default: break;
    }
    switch (flags & 24) {
    case 8: y = j - e.Height; break;
    case 24: y = j - e.Ascent; break;
    default: break;
    }
    return {x, y};
}

} // namespace

void TCanvasWC::TextOutPx(int I, int J, const std::string &Text)
{
    if (!FDC || Text.empty()) return;
    const TTextExtent e = TextExtent(Text);
    I += FTextOffX;
    J += FTextOffY;
    // Negative flags count as 0.
    const int flags = std::max(0, FAlignFlags);
    // Middle alignment lifts j by half the height and then takes the top case: height 14 gives j -
    // 7.
    if ((flags & 24) == 16) J -= e.Height / 2;
    const QPoint p = AlignedTopLeft(I, J, flags, e);
    FDC->Text(p.x(), p.y(), Text);
}

void TCanvasWC::TextOutWC(double X, double Y, const std::string &Text)
{
    TextOutPx(WorldToPixelX(X), WorldToPixelY(Y), Text);
}

void TCanvasWC::TextAtPen(const std::string &Text)
{
    if (!FDC) return;
    // An empty text still moves the pen down by one blank's height, so successive calls stack
    // lines.
    const TTextExtent e = TextExtent(Text.empty() ? std::string(" ") : Text);
    TextOutPx(FPenX, FPenY, Text);
    FPenY += e.Height;
}

void TCanvasWC::TextBoxPx(int I, int J, const std::string &Text)
{
    if (!FDC || Text.empty()) return;
    const TTextExtent e = TextExtent(Text);
    I += FTextOffX;
    J += FTextOffY;
    const int flags = std::max(0, FAlignFlags);
    if ((flags & 24) == 16) J -= e.Height / 2;
    const int h = flags & 6, v = flags & 24;
    // Opaque text gets a box in the background colour. Left-aligned text moves 2 pixels right,
    // right-aligned 1 left, top or middle 1 down; the box starts one pixel left of the text,
    // Width+1 wide and Height-1 high.
    if (!FTransparent) {
        if (h == 0) I += 2;
        else if (h == 2) I -= 1;
        if (v == 0 || v == 16) J += 1;
        int left = I - 1;
        if (h == 2) left -= e.Width;
        else if (h == 6) left -= e.Width / 2;
        int top = J;
        if (v == 8) top -= e.Height;
        else if (v == 24) top -= e.Ascent;
        FDC->FillRect(left, top, left + e.Width + 1, top + e.Height - 1, FBackground);
    }
    const QPoint p = AlignedTopLeft(I, J, flags, e);
    FDC->Text(p.x(), p.y(), Text);
}

void TCanvasWC::TextBoxWC(double X, double Y, const std::string &Text)
{
    TextBoxPx(WorldToPixelX(X), WorldToPixelY(Y), Text);
}

void TCanvasWC::CenteredTextPx(int I, int J, const std::string &Text)
{
    // 22 is 6 | 16: centred both ways.
    SetTextAlignFlags(22);
    TextBoxPx(I, J, Text);
}

void TCanvasWC::CenteredTextWC(double X, double Y, const std::string &Text)
{
    CenteredTextPx(WorldToPixelX(X), WorldToPixelY(Y), Text);
}

// ------------------------------------------------------------------ scales, axes, grid

void TCanvasWC::ScaleValues(double A, double B, double &Step, double &V0) const
{
    // Step is the nice step for an eighth of the range; V0 is the nearest multiple, stepped up at
    // most four times until it reaches A. Example: -3.7..12.3 gives step 2, then nearbyint(-1.85)
    // = -2, so V0 = -4, then -2.
    if (A > B) std::swap(A, B);
    Step = NiceStep((B - A) / 8);
    V0 = Step * std::nearbyint(A / Step);
    for (int guard = 0; V0 < A && guard < 4; ++guard) V0 += Step;
}

// One scale: along x with its ticks on row Pos and labels below them, or along y with its ticks
// on column Pos and labels left of them. Grid draws thin lines across the whole area.
void TCanvasWC::DrawScale(bool AlongY, int Pos, bool SkipZero, bool Grid)
{
    if (!FDC) return;
    const double lo = AlongY ? FYMin : FXMin, hi = AlongY ? FYMax : FXMax;
    auto pixel = [&](double V) { return AlongY ? WorldToPixelY(V) : WorldToPixelX(V); };
    // A tick (or a grid line when From and To span the area) across the scale at pixel P.
    auto strich = [&](int P, int From, int To) {
        if (AlongY)
            HLinePx(From, To, P);
        else
            VLinePx(P, From, To);
    };
    double step, v0;
    ScaleValues(lo, hi, step, v0);
    const double b = std::max(lo, hi);
    // Values within one pixel of zero count as zero for SkipZero.
    const int z = pixel(0);
    const TPenState pen = GetPenState();
    // At most a few dozen values: the step is an eighth of the range.
    const int n = std::min(64, static_cast<int>(std::ceil((b - v0) / step)) + 1);
    // Calls Draw(v, p) for each value inside the range, without the zero when SkipZero.
    auto jeWert = [&](auto Draw) {
        for (int k = 0; k < n; ++k) {
            const double v = v0 + k * step;
            // Values at or above the upper end are not drawn.
            if (!(v < b)) break;
            const int p = pixel(v);
            if (SkipZero && p >= z - 1 && p <= z + 1) continue;
            Draw(v, p);
        }
    };
    // FScaleDrawing is set only around SetLineWidth(0), which makes grid hairlines dotted on
    // screen.
    if (Grid) {
        SetPenStyle(0);
        FScaleDrawing = true;
        SetLineWidth(0);
        FScaleDrawing = false;
        jeWert([&](double, int p) { strich(p, 0, AlongY ? FW : FH); });
    }
    SetPenStyle(0);
    SetLineWidth(1);
    // A position outside the area draws no ticks or labels; DrawGrid passes -1 for that.
    if (Pos >= 0 && Pos <= (AlongY ? FW : FH)) {
        const TFontSaveRec font = SaveFont();
        SetLabelFont();
        // y labels use 18 (right-aligned, middle), x labels 22 (centred). Ticks reach 1 mm either
        // side; labels sit 1.5 mm left or 2.5 mm below.
        SetTextAlignFlags(AlongY ? 18 : 22);
        const double ppm = AlongY ? FPPMX : FPPMY;
        const int t = RoundPx(ppm), d = RoundPx(ppm * (AlongY ? 1.5 : 2.5));
        jeWert([&](double v, int p) {
            strich(p, Pos - t, Pos + t);
            const std::string label = FloatToShortStr(v);
            // A label that prints as "0" is also skipped, even where its pixel lies off zero.
            if (SkipZero && label == "0") return;
            if (AlongY)
                TextBoxPx(Pos - d, p, label);
            else
                TextBoxPx(p, Pos + d, label);
        });
        RestoreFont(font);
    }
    SetPenState(pen);
}

void TCanvasWC::DrawXScale(int Row, bool SkipZero, bool Grid)
{
    DrawScale(false, Row, SkipZero, Grid);
}

void TCanvasWC::DrawYScale(int Column, bool SkipZero, bool Grid)
{
    DrawScale(true, Column, SkipZero, Grid);
}

void TCanvasWC::DrawAxes(int Flags)
{
    if (!FDC) return;
    const bool transparent = FTransparent;
    const TPenState pen = GetPenState();
    const TFontSaveRec font = SaveFont();
    // Flags: 1 x axis, 2 y axis, 4 grid lines and opaque labels, 8 no scales, 16 captions.
    if (Flags & 4) FTransparent = false;
    const double wx = WorldPerPixelX();
    // One axis through the origin: line, arrow head, caption and scale (the other axis's zero
    // left out when that axis is drawn too).
    auto axis = [&](bool AlongY) {
        // Each axis lies at world 0 of the other coordinate and is skipped when that is off the
        // area.
        const int p = AlongY ? WorldToPixelX(0) : WorldToPixelY(0);
        if (p < 0 || p > (AlongY ? FW : FH)) return;
        SetPenStyle(0);
        SetLineWidth(1);
        if (AlongY) {
            VLinePx(p, 0, FH);
            ArrowHeadWC(0, FYMax, 90);
        } else {
            HLinePx(0, FW, p);
            ArrowHeadWC(FXMax, 0, 0);
        }
        if (Flags & 16) {
            SetCaptionFont();
            if (AlongY)
                CenteredTextWC(8 * wx, FYMax - 14 * wx, "y");
            else
                CenteredTextWC(FXMax - 14 * wx, 8 * wx, "x");
            RestoreFont(font);
        }
        if (!(Flags & 8)) DrawScale(AlongY, p, Flags & (AlongY ? 1 : 2), Flags & 4);
    };
    if (Flags & 1) axis(false);
    if (Flags & 2) axis(true);
    FTransparent = transparent;
    SetPenState(pen);
    RestoreFont(font);
}

void TCanvasWC::DrawGrid(bool X, bool Y)
{
    if (!FDC) return;
    const bool transparent = FTransparent;
    const TPenState pen = GetPenState();
    FTransparent = false;
    // Position -1 keeps ticks and labels out, so only grid lines are drawn.
    if (X) DrawXScale(-1, false, true);
    if (Y) DrawYScale(-1, false, true);
    FTransparent = transparent;
    SetPenState(pen);
}

void TCanvasWC::DrawDeviceInfo()
{
    if (!FDC) return;
    SetTextAlignFlags(0);
    MoveToPx(0, 0);
    // Pixel counts are FH+1 and FW+1; the scale line shows world units per millimetre.
    TextAtPen("H: " + std::to_string(FH + 1) + " (" + std::to_string(RoundPx((FH + 1) / FPPMY)) + "mm)");
    TextAtPen("B: " + std::to_string(FW + 1) + " (" + std::to_string(RoundPx((FW + 1) / FPPMX)) + "mm)");
    TextAtPen("M: 1:" + TrimmedFixed(FPPMY / FSY, 4));
}

// ------------------------------------------------------------------ print cycle

void TCanvasWC::BeginPrint(const TPrintParamsWC &P)
{
    if (FCycle) return;
    // Screen paints are refused while the print cycle runs; the abort dialog shows before the job
    // starts.
    FPrinting = FCycle = true;
    FBackground = kWhite;
    FDC = nullptr;
    FAborted = false;
    FTarget = P.Target;
    FAbortForm = std::make_unique<TPrAbortForm>(P.Owner);
    FAbortForm->SetStatus(1);
    FAbortForm->ShowDialog();
    // Without a target, or when BeginDoc fails, the cycle stays open with no device: drawing calls
    // do nothing until EndPrint.
    if (!FTarget) return;
    std::string title = P.Title;
    if (title.empty()) title = QCoreApplication::applicationName().toStdString();
    FTarget->SetTitle(title);
    const double w = std::fabs(P.Window.xmax - P.Window.xmin), h = std::fabs(P.Window.ymax - P.Window.ymin);
    // Orientation 3 picks landscape for a wider window only when isotropic; otherwise the
    // printer's setting stays.
    if (P.Orientation == 1) FTarget->SetOrientation(1);
    else if (P.Orientation == 2) FTarget->SetOrientation(2);
    else if (P.Orientation == 3 && P.Isotropic) FTarget->SetOrientation(w > h ? 2 : 1);
    TCanvasDevice *dev = FTarget->BeginDoc();
    // Lets pending events run, such as the dialog's painting, before drawing starts.
    QCoreApplication::processEvents();
    if (!dev) return;
    FDC = dev;
    FAbortForm->SetStatus(2);
    // The frame needs the metrics, since its sizes are in millimetres.
    ReadDeviceMetrics();
    DrawPrintFrame(P);
    ResetDrawingState();
    if (P.DeviceInfo) {
        DrawDeviceInfo();
        ResetDrawingState();
    }
    FInitialised = true;
}

void TCanvasWC::ReadDeviceMetrics()
{
    if (!FTarget) return;
    FTarget->Metrics(FHorzSize, FVertSize, FHorzRes, FVertRes);
    if (FHorzSize <= 0 || FVertSize <= 0 || FHorzRes < 2 || FVertRes < 2) {
        // A device without sensible metrics prints nothing rather than dividing by zero.
        FHorzSize = FVertSize = 1;
        FHorzRes = FVertRes = 2;
    }
    // Pixels per millimetre over the last index: 4961 pixels across 210 mm give 23.62.
    FPPMX = (FHorzRes - 1) / double(FHorzSize);
    FPPMY = (FVertRes - 1) / double(FVertSize);
    FRatio = FPPMX / FPPMY;
    // The area is 250 by 160 mm on a landscape page and 160 by 250 otherwise, centred; offset 0
    // where the area is larger than the page.
    if (FVertSize < FHorzSize) {
        FAreaWMM = 250;
        FAreaHMM = 160;
    } else {
        FAreaWMM = 160;
        FAreaHMM = 250;
    }
    FAreaW = RoundPx(FAreaWMM * FPPMX);
    FAreaH = RoundPx(FAreaHMM * FPPMY);
    FAreaOffX = FAreaW < FHorzRes ? (FHorzRes - FAreaW) / 2 : 0;
    FAreaOffY = FAreaH < FVertRes ? (FVertRes - FAreaH) / 2 : 0;
}

void TCanvasWC::SetClipRegion(bool Widen)
{
    if (!FDC) return;
    FDC->SetOrigin(FOriginX, FOriginY);
    // Widened by an eighth of a millimetre each side, so frame lines on the border are not cut.
    const int w = Widen ? RoundPx(std::fabs(FPPMX * 0.125)) : 0;
    const int h = Widen ? RoundPx(std::fabs(FPPMY * 0.125)) : 0;
    FDC->SetClip(FOriginX - w, FOriginY - h, FOriginX + FW + 1 + w, FOriginY + FH + 1 + h);
}

void TCanvasWC::SetDrawingArea(int OffX, int OffY, int W, int H)
{
    FOriginX = OffX;
    FOriginY = OffY;
    // W pixels give the last index W-1, at least 1.
    FW = std::max(1, W - 1);
    FH = std::max(1, H - 1);
}

// Unlike SetWorldWindow, no finite check and no isotropic or nice-scale fit.
void TCanvasWC::SetPrintWorld(double XMin, double XMax, double YMin, double YMax)
{
    FXMin = XMin;
    FXMax = XMax;
    FYMin = YMin;
    FYMax = YMax;
    NormalizeRange(FXMin, FXMax);
    NormalizeRange(FYMin, FYMax);
    FSX = FW / (FXMax - FXMin);
    FSY = FH / (FYMax - FYMin);
    ResetPenPosition();
}

void TCanvasWC::DrawPrintFrame(const TPrintParamsWC &P)
{
    // Margins in mm: left 20 and bottom 40 leave room for the scale strips; otherwise 5 and 25.
    // The bottom also holds the 20 mm label band.
    const double l = P.Annotations ? 20 : 5, r = 5, t = 5, b = P.Annotations ? 40 : 25;
    auto mmX = [this](double mm) { return RoundPx(mm * FPPMX); };
    auto mmY = [this](double mm) { return RoundPx(mm * FPPMY); };
    // 1. Inner drawing area with the drawing's window.
    auto inner = [&] {
        SetDrawingArea(FAreaOffX + mmX(l), FAreaOffY + mmY(t), mmX(FAreaWMM - l - r), mmY(FAreaHMM - t - b));
    };
    inner();
    SetWorldWindow(P.Window, P.Isotropic, P.Isotropic && P.ToScale);
    const TRectWC kept = GetWorldWindow();
    // Millimetre scale printed as "M 1:"; -1 means none is printed.
    const double s = (P.Isotropic && P.ToScale) ? FPPMY / FSY : -1;

    // 2. Page frame with the label lines.
    SetDrawingArea(FAreaOffX, FAreaOffY, FAreaW, FAreaH);
    // The page world is millimetres from the bottom-left, so the label lines sit 15, 10 and 5 mm
    // up and the band ends at 20 mm.
    SetPrintWorld(0, FAreaWMM, 0, FAreaHMM);
    SetClipRegion(true);
    ResetDrawingState();
    FrameRectPx(0, 0, FW, FH);
    HLineWC(0, FAreaWMM, 20);
    // 16 is left-aligned, middle; 18 is right-aligned, middle.
    SetTextAlignFlags(16);
    TextOutWC(5, 15, P.Line1);
    TextOutWC(5, 10, P.Line2);
    TextOutWC(5, 5, P.Line3);
    SetTextAlignFlags(18);
    TextOutWC(FAreaWMM - 5, 15, P.DateText);
    TextOutWC(FAreaWMM - 5, 10, P.TimeText);
    if (s > 0) TextOutWC(FAreaWMM - 5, 5, "M 1:" + TrimmedFixed(s, 4));

    // 3. Scale strips with the axis names.
    if (P.Annotations) {
        const double kxmin = std::min(kept.xmin, kept.xmax), kxmax = std::max(kept.xmin, kept.xmax);
        const double kymin = std::min(kept.ymin, kept.ymax), kymax = std::max(kept.ymin, kept.ymax);
        // A strip in the current area: the drawing's range Lo ... Hi along it, the same scale in
        // mm across it with 0 at the edge next to the drawing, where its base line and scale go.
        auto strip = [&](bool AlongY, double Lo, double Hi) {
            // References pick the members of the axis along the strip and of the axis across it.
            double &along0 = AlongY ? FYMin : FXMin, &along1 = AlongY ? FYMax : FXMax;
            double &across0 = AlongY ? FXMin : FYMin, &across1 = AlongY ? FXMax : FYMax;
            double &sAlong = AlongY ? FSY : FSX, &sAcross = AlongY ? FSX : FSY;
            along0 = Lo;
            along1 = Hi;
            sAlong = (AlongY ? FH : FW) / (along1 - along0);
            // Across the strip one world unit takes as many millimetres as along it.
            sAcross = AlongY ? sAlong * FPPMX / FPPMY : sAlong * FPPMY / FPPMX;
            across1 = 0;
            across0 = -(AlongY ? FW : FH) / sAcross;
            SetClipRegion(false);
            ResetDrawingState();
            SetCaptionFont();
            if (AlongY)
                VLinePx(FW, 0, FH);
            else
                HLinePx(0, FW, 0);
            // Ticks on the strip's edge next to the drawing: column FW for y, row 1 for x.
            DrawScale(AlongY, AlongY ? FW : 1, false, false);
        };
        // x strip: 20 mm in from the left, 15 mm high, between 40 and 25 mm above the bottom.
        SetDrawingArea(FAreaOffX + mmX(20), FAreaOffY + mmY(FAreaHMM - 40), mmX(FAreaWMM - 25), mmY(15));
        strip(false, kxmin, kxmax);
        const int depth1 = mmY(7.5), depth2 = mmY(12.5);
        // A 10 mm arrow line ending at the right edge, 7.5 mm down, with "x" 12.5 mm from the
        // right.
        HLinePx(FW - mmX(10), FW, depth1);
        ArrowHeadWC(FXMax, PixelToWorldY(depth1), 0);
        SetTextAlignFlags(18);
        TextOutPx(FW - mmX(12.5), depth1, "x");
        SetTextAlignFlags(16);
        if (!P.AxisNameX.empty()) TextOutPx(0, depth1, "x:  " + P.AxisNameX);
        if (!P.AxisNameY.empty()) TextOutPx(0, depth2, "y:  " + P.AxisNameY);

        // y strip: 5 mm from the left, 15 mm wide, from 5 mm below the top down to 40 mm above the
        // bottom.
        SetDrawingArea(FAreaOffX + mmX(5), FAreaOffY + mmY(5), mmX(15), mmY(FAreaHMM - 45));
        strip(true, kymin, kymax);
        const int col = FW - mmX(12.5);
        VLinePx(col, 0, mmY(10));
        ArrowHeadWC(PixelToWorldX(col), FYMax, 90);
        SetTextAlignFlags(6);
        TextOutPx(col, mmY(10) + mmY(1), "y");
    }

    // 4. The inner area again: the drawing objects draw here.
    inner();
    // SetPrintWorld, not SetWorldWindow, so the fit already contained in kept is not applied
    // twice.
    SetPrintWorld(kept.xmin, kept.xmax, kept.ymin, kept.ymax);
    SetClipRegion(false);
}

bool TCanvasWC::PrintAborted()
{
    // Drawing loops poll this; once aborted it stays true, and dropping the device stops all
    // further drawing.
    if (!FPrinting || !FCycle) return false;
    if (FAborted) return true;
    if (!FAbortForm || !FAbortForm->AbortRequested()) return false;
    FAborted = true;
    if (FDC) {
        FAbortForm->SetStatus(3);
        if (FTarget) FTarget->AbortDoc();
        FDC = nullptr;
    }
    return true;
}

void TCanvasWC::EndPrint()
{
    if (!FPrinting || !FCycle) return;
    // Skipped after an abort, which already dropped the device and aborted the job; the dialog is
    // then hidden and destroyed and the cycle closed.
    if (FDC) {
        if (FAbortForm) FAbortForm->SetStatus(4);
        if (FTarget) FTarget->EndDoc();
        FDC = nullptr;
    }
    if (FAbortForm) FAbortForm->HideDialog();
    FAbortForm.reset();
    FTarget = nullptr;
    FCycle = FPrinting = false;
}
