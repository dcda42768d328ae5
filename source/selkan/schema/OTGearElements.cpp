/*
 * Draws the elements of the linkage schematic: drives, two-link groups, plane positions, vector
 * arrows, instantaneous poles and pole paths. Each element has Draw and GetDimensions.
 * Constructors take world coordinates and work out the derived points once, such as guide ends,
 * rod ends, arrow ends and coincidence flags. Draw then only adds sizes given in pixels, converted
 * through the canvas's world-per-pixel scale, so symbols keep their screen size at any zoom.
 * Shared symbol routines draw frame pivots, joints, links, slider guides, blocks and labels. The
 * helpers in the anonymous namespace combine them into one link: its colour, its joints, a
 * two-pixel outline and its number. GetDimensions grows the given rectangle by the element's
 * points for zoom-to-fit.
 */
#include "selkan/schema/OTGearElements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

// Factor from degrees to radians. All angles the constructors take are in degrees.
constexpr double Grad = std::numbers::pi / 180.0;
// Text size of every label and number drawn here.
constexpr int LabelSize = 9;

// Point at distance T along the unit direction (Cos, Sin); a negative T goes backwards. Example: P
// (0, 0), angle 90 degrees, T 5 gives (0, 5).
QPointF Along(const QPointF &P, double Cos, double Sin, double T)
{
    return {P.x() + T * Cos, P.y() + T * Sin};
}

// Pen and font colour of the next part.
void Colour(TCanvasWC &C, QRgb Color)
{
    // Pen and font get the same colour, so a link and its labels match.
    C.SetPenColor(Color);
    C.SetFontColor(Color);
}

void Grow(TRectWC &R, std::initializer_list<QPointF> Points)
{
    bool init = false;
    // init records whether any point was taken, and DefaultRect receives it afterwards.
    GrowRect(Points.begin(), static_cast<int>(Points.size()), init, R);
    DefaultRect(R, init);
}

std::string Letter(int N)
{
    // Maps a link number to the group letter: 1 or 2 give "A", 3 or 4 give "B", 5 gives "C". This
    // matches the letters of FuePunktListe, where group d has link 2d + 1.
    return std::string(1, static_cast<char>(65 + (N - 1) / 2));
}

// The rod of a slider group through F: which part of it is drawn depends on where the slider
// travels, and the link number goes beside that part.
void DrawRod(TCanvasWC &C, const QPointF &F, const QPointF &E1, const QPointF &E2, const QPointF &B, double Cos,
             double Sin, double SliderMin, double SliderMax, int Number, bool ShowNumber)
{
    // The rod is drawn 15 pixels past each slider end.
    const double r = 15 * C.WorldPerPixelX();
    const QPointF e2 = Along(E2, Cos, Sin, r), e1 = Along(E1, Cos, Sin, -r);
    C.SetLineWidth(2);
    QPointF n1, n2;
    // The sign of the slider range picks the drawn part. Both limits positive: F to beyond E2. A
    // range through zero: the whole stretch E1 to E2. Both negative: F to beyond E1. Example:
    // limits 10 and 40 draw from F to 40 plus 15 pixels along the rod.
    if (SliderMin > 0) {
        DrawLink(C, F, e2);
        n1 = F;
        n2 = E2;
    } else if (SliderMax >= 0) {
        DrawLink(C, e1, e2);
        n1 = F;
        n2 = B;
    } else {
        DrawLink(C, F, e1);
        n1 = F;
        n2 = E1;
    }
    C.SetLineWidth(1);
    if (ShowNumber) DrawLinkNumber(C, n1, n2, Number);
}

// One link as the drives and groups draw it: its colour, its joints (nullptr left out), its
// outline two pixels wide, and with ShowNumber its number beside the segment P1-P2.
template <class Outline>
void DrawMember(TCanvasWC &C, QRgb Color, std::initializer_list<const QPointF *> Joints, Outline &&DrawOutline,
                bool ShowNumber, const QPointF &P1, const QPointF &P2, int Number)
{
    Colour(C, Color);
    for (const QPointF *j : Joints)
        if (j) DrawJoint(C, *j);
    // The width goes back to 1 after the outline, so labels and later elements are drawn thin.
    C.SetLineWidth(2);
    DrawOutline();
    C.SetLineWidth(1);
    if (ShowNumber) DrawLinkNumber(C, P1, P2, Number);
}

// The labels of group n: its frame pivot, K(n) and the middle joint on the first link, S(n + 1)
// on the second; nullptr leaves a label out.
void DrawGroupLabels(TCanvasWC &C, QRgb FrameColor, QRgb Link1Color, QRgb Link2Color, int N,
                     const QPointF *FramePivot, const QPointF *K, const QPointF *M, int MPlacement,
                     const QPointF *S)
{
    // The frame pivot label goes to the +x side (placement 0); K and S go to the -x side
    // (placement 2).
    if (FramePivot) {
        Colour(C, FrameColor);
        DrawJointLabel(C, *FramePivot, Letter(N) + "o", 0);
    }
    Colour(C, Link1Color);
    if (K) DrawJointLabel(C, *K, "K(" + IntText(N) + ")", 2);
    if (M) DrawJointLabel(C, *M, Letter(N), MPlacement);
    Colour(C, Link2Color);
    if (S) DrawJointLabel(C, *S, "S(" + IntText(N + 1) + ")", 2);
}

} // namespace

// ------------------------------------------------------------------ helpers

void InitGuide(TSliderGuide &G, double X, double Y, double Angle, double Length)
{
    G.Cos = std::cos(Angle * Grad);
    G.Sin = std::sin(Angle * Grad);
    // The hatch direction is set at +45 degrees and reversed when the guide points towards -x.
    // Example: angles 0 and 180 both give strokes running towards (-x, -y).
    G.HatchCos = std::cos((Angle + 45) * Grad);
    G.HatchSin = std::sin((Angle + 45) * Grad);
    G.Start = {X, Y};
    // End is computed from the signed Length, and the hatch reversal uses Cos before the sign flip
    // below. Example: angle 0 and Length -50 give End (X - 50, Y), and Cos becomes -1, so Cos and
    // Sin always point from Start to End.
    G.End = Along(G.Start, G.Cos, G.Sin, Length);
    if (G.Cos < 0) {
        G.HatchCos = -G.HatchCos;
        G.HatchSin = -G.HatchSin;
    }
    if (Length < 0) {
        G.Cos = -G.Cos;
        G.Sin = -G.Sin;
    }
}

bool PointsCoincide(const QPointF &P1, const QPointF &P2)
{
    // Points closer than 1e-5 world units count as one point.
    return std::hypot(P1.x() - P2.x(), P1.y() - P2.y()) < 1e-5;
}

std::string IntText(int N)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, N);
    return std::string(buf, r.ptr);
}

std::string PolPaarName(int I, int J)
{
    // Non-positive or equal indices give an empty name.
    if (I <= 0 || J <= 0 || I == J) return {};
    // The order does not matter: (3, 1) gives "13". If either index has two digits a slash
    // separates them, as in "3/12".
    if (I > J) std::swap(I, J);
    if (I < 10 && J < 10) return IntText(I) + IntText(J);
    return IntText(I) + "/" + IntText(J);
}

// ------------------------------------------------------------------ symbol routines

void DrawFramePivot(TCanvasWC &C, const QPointF &P, bool ShowNumber)
{
    // A pivot whose centre is off-screen is skipped completely, including its number.
    if (!C.WorldPointVisible(P.x(), P.y())) return;
    const double u = C.WorldPerPixelX(), v = C.WorldPerPixelY();
    const double x = P.x(), y = P.y();
    C.CirclePxRadius(x, y, 3);
    C.LineWC(x - 3 * u, y, x - 8 * u, y - 5 * v);
    C.LineWC(x + 3 * u, y, x + 8 * u, y - 5 * v);
    C.LineWC(x - 10 * u, y - 5 * v, x + 10 * u, y - 5 * v);
    C.LineWC(x - 8 * u, y - 10 * v, x - 3 * u, y - 5 * v);
    C.LineWC(x - 2.5 * u, y - 10 * v, x + 2.5 * u, y - 5 * v);
    C.LineWC(x + 3 * u, y - 10 * v, x + 8 * u, y - 5 * v);
    if (ShowNumber) {
        C.SetTextSize(LabelSize);
        // The frame always carries link number 1.
        C.CenteredTextWC(x, y - 16 * u, "1");
    }
}

void DrawJoint(TCanvasWC &C, const QPointF &P)
{
    if (!C.WorldPointVisible(P.x(), P.y())) return;
    C.CirclePxRadius(P.x(), P.y(), 3);
}

void DrawNumberedJoint(TCanvasWC &C, const QPointF &P, int Number, bool ShowNumber)
{
    if (!C.WorldPointVisible(P.x(), P.y())) return;
    // Radius 2, smaller than the 3 of DrawJoint, so numbered path points stay apart from joints.
    C.CirclePxRadius(P.x(), P.y(), 2);
    if (ShowNumber) {
        C.SetTextSize(LabelSize);
        C.SetTextAlignment(2, 0);
        C.LabelWC(P.x(), P.y(), IntText(Number));
    }
}

void DrawLink(TCanvasWC &C, const QPointF &P1, const QPointF &P2)
{
    C.LineWC(P1.x(), P1.y(), P2.x(), P2.y());
}

void DrawLinkTriangle(TCanvasWC &C, const QPointF &P1, const QPointF &P2, const QPointF &P3)
{
    DrawLink(C, P1, P2);
    DrawLink(C, P2, P3);
    DrawLink(C, P3, P1);
}

void DrawJointLabel(TCanvasWC &C, const QPointF &P, const std::string &Text, int Placement)
{
    C.SetTextSize(LabelSize);
    // Placement 1 sets the text 5 pixels along -y, placement 2 7 pixels towards -x, and any other
    // value 7 pixels towards +x.
    if (Placement == 1) {
        C.SetTextAlignment(1, 2);
        C.TextBoxWC(P.x(), P.y() - 5 * C.WorldPerPixelY(), Text);
    } else if (Placement == 2) {
        C.SetTextAlignment(2, 0);
        C.TextBoxWC(P.x() - 7 * C.WorldPerPixelX(), P.y(), Text);
    } else {
        C.SetTextAlignment(0, 0);
        C.TextBoxWC(P.x() + 7 * C.WorldPerPixelX(), P.y(), Text);
    }
}

void DrawLinkNumber(TCanvasWC &C, const QPointF &P1, const QPointF &P2, int Number)
{
    const double u = C.WorldPerPixelX();
    const double dx = P2.x() - P1.x(), dy = P2.y() - P1.y();
    const double len = std::hypot(dx, dy);
    double x = (P1.x() + P2.x()) / 2, y = (P1.y() + P2.y()) / 2;
    // For a segment of length up to 0.001 the direction is undefined, so the number moves a fixed
    // 12 pixels diagonally from the midpoint.
    if (len <= 0.001) {
        x += 12 * u;
        y += 12 * C.WorldPerPixelY();
    } else {
        // Right of the direction P1 -> P2.
        x += 8 * u * dy / len;
        // Example: P1 (0, 0), P2 (10, 0) gives the midpoint (5, 0), and the number sits 8 pixels
        // along -y from it.
        y -= 8 * u * dx / len;
    }
    C.SetTextSize(LabelSize);
    C.CenteredTextWC(x, y, IntText(Number));
}

void DrawSliderGuide(TCanvasWC &C, const TSliderGuide &G, bool ShowNumber)
{
    const double u = C.WorldPerPixelX();
    const double c = G.Cos, s = G.Sin;
    // The guide line runs 36 pixels past both ends.
    DrawLink(C, Along(G.Start, c, s, -36 * u), Along(G.End, c, s, 36 * u));
    // Three hatch strokes lie at 18, 24 and 30 pixels outside each end. Each is 6 pixels long and
    // runs against the hatch direction.
    for (double t : {18.0, 24.0, 30.0}) {
        for (const QPointF &q : {Along(G.Start, c, s, -t * u), Along(G.End, c, s, t * u)})
            DrawLink(C, q, Along(q, G.HatchCos, G.HatchSin, -6 * u));
    }
    // Strokes across the line at both ends.
    for (const QPointF &p : {G.Start, G.End})
        DrawLink(C, Along(p, -s, c, -3 * u), Along(p, -s, c, 3 * u));
    if (ShowNumber) {
        // The guide belongs to the frame, so it shows number 1 beside the extension 12 to 36
        // pixels past each end. The number is shifted 3 pixels the way the hatch strokes run.
        auto off = [&](const QPointF &p) { return Along(p, G.HatchCos, G.HatchSin, -3 * u); };
        DrawLinkNumber(C, off(Along(G.Start, c, s, -36 * u)), off(Along(G.Start, c, s, -12 * u)), 1);
        DrawLinkNumber(C, off(Along(G.End, c, s, 12 * u)), off(Along(G.End, c, s, 36 * u)), 1);
    }
}

void DrawSliderBlock(TCanvasWC &C, const QPointF &P, double Cos, double Sin)
{
    const double u = C.WorldPerPixelX();
    // A rectangle of 24 by 10 pixels centred on P, its long side along (Cos, Sin). The first
    // corner is repeated to close the outline.
    const double lx = 12 * u * Cos, ly = 12 * u * Sin;   // half length along
    const double wx = -5 * u * Sin, wy = 5 * u * Cos;    // half width across
    const QPointF pts[5] = {{P.x() + lx + wx, P.y() + ly + wy},
                            {P.x() - lx + wx, P.y() - ly + wy},
                            {P.x() - lx - wx, P.y() - ly - wy},
                            {P.x() + lx - wx, P.y() + ly - wy},
                            {P.x() + lx + wx, P.y() + ly + wy}};
    C.PolylineWC(5, pts);
}

void DrawPrismaticPair(TCanvasWC &C, const QPointF &P1, const QPointF &P2, double Far, double Near)
{
    const double u = C.WorldPerPixelX();
    double dx = P2.x() - P1.x(), dy = P2.y() - P1.y();
    const double len = std::hypot(dx, dy);
    // When P1 and P2 coincide the direction becomes zero, so the sleeve and the block collapse
    // onto P1 and P2.
    if (len < 1e-5) {
        dx = 0;
        dy = 0;
    } else {
        dx /= len;
        dy /= len;
    }
    // The sleeve is Far - Near plus 27 pixels long and 16 pixels wide. It is closed at P1 and open
    // at its far end, because only four corners are joined.
    const double l = Far - Near + 27 * u;
    const double nx = -8 * u * dy, ny = 8 * u * dx;
    const QPointF sleeve[4] = {{P1.x() + l * dx + nx, P1.y() + l * dy + ny},
                               {P1.x() + nx, P1.y() + ny},
                               {P1.x() - nx, P1.y() - ny},
                               {P1.x() + l * dx - nx, P1.y() + l * dy - ny}};
    C.PolylineWC(4, sleeve);
    // The block sits 15 pixels from P2 towards P1, moved back by Near. A short bar joins it to P2.
    const QPointF block = Along(P2, dx, dy, 15 * u - Near);
    DrawSliderBlock(C, block, dx, dy);
    DrawLink(C, P2, block);
}

// ------------------------------------------------------------------ drives

OTAntrieb_RR::OTAntrieb_RR(QRgb FrameColor, QRgb LinkColor, QPointF Pivot, QPointF A, QPointF H, int Number,
                           TGearFlags Flags, bool ShowH)
    : FrameColor(FrameColor), LinkColor(LinkColor), Pivot(Pivot), A(A), H(H), Number(Number), Flags(Flags),
      ShowH(ShowH)
{
}

void OTAntrieb_RR::Draw(TCanvasWC &C)
{
    // The pivot is drawn in the frame colour before DrawMember switches to the link colour.
    Colour(C, FrameColor);
    DrawFramePivot(C, Pivot, Flags.ShowNumbers);
    DrawMember(
        C, LinkColor, {&A, ShowH ? &H : nullptr},
        [&] {
            DrawLink(C, Pivot, A);
            if (ShowH) {
                DrawLink(C, Pivot, H);
                DrawLink(C, A, H);
            }
        },
        Flags.ShowNumbers, Pivot, A, Number);
    if (!Flags.ShowLabels) return;
    // An H that sits on A (a crank without auxiliary point) gets its label on the left of the
    // joint, so that it never covers the label of A.
    const int hPlacement = PointsCoincide(A, H) ? 2 : 0;
    // Drive number 2 gets the plain labels Ao, A and H. Any other number gets Bo, A(n) and H(n),
    // and in that branch H is labelled even when ShowH is false.
    if (Number == 2) {
        Colour(C, FrameColor);
        DrawJointLabel(C, Pivot, "Ao", 0);
        Colour(C, LinkColor);
        DrawJointLabel(C, A, "A", 0);
        if (ShowH) DrawJointLabel(C, H, "H", hPlacement);
    } else {
        Colour(C, FrameColor);
        DrawJointLabel(C, Pivot, "Bo", PivotLabelPlacement);
        Colour(C, LinkColor);
        DrawJointLabel(C, A, "A(" + IntText(Number) + ")", 0);
        DrawJointLabel(C, H, "H(" + IntText(Number) + ")", hPlacement);
    }
}

void OTAntrieb_RR::GetDimensions(TRectWC &R)
{
    Grow(R, {Pivot, A, H});
}

OTAntrieb_PR::OTAntrieb_PR(QRgb FrameColor, QRgb LinkColor, QPointF A, QPointF H, int Number, TGearFlags Flags,
                           bool ShowH, double GuideX, double GuideY, double GuideAngle, double GuideLength)
    : FrameColor(FrameColor), LinkColor(LinkColor), A(A), H(H), Number(Number), Flags(Flags), ShowH(ShowH)
{
    InitGuide(Guide, GuideX, GuideY, GuideAngle, GuideLength);
}

void OTAntrieb_PR::Draw(TCanvasWC &C)
{
    Colour(C, FrameColor);
    DrawSliderGuide(C, Guide, Flags.ShowNumbers);
    DrawMember(
        C, LinkColor, {&A, ShowH ? &H : nullptr},
        [&] {
            // The block at A is aligned with the guide.
            DrawSliderBlock(C, A, Guide.Cos, Guide.Sin);
            if (ShowH) DrawLink(C, A, H);
        },
        Flags.ShowNumbers, A, H, Number);
    if (!Flags.ShowLabels) return;
    // Label A uses placement 1, so it clears the guide line it sits on.
    DrawJointLabel(C, A, "A", 1);
    if (ShowH) DrawJointLabel(C, H, "H", 0);
}

void OTAntrieb_PR::GetDimensions(TRectWC &R)
{
    Grow(R, {Guide.Start, Guide.End, A, H});
}

OTAntrieb_TRR::OTAntrieb_TRR(QRgb FrameColor, QRgb LinkColor, QRgb PistonColor, QPointF Ao, QPointF Ho, QPointF A,
                             QPointF H, double PistonMin, double PistonMax, int Number, TGearFlags Flags)
    : FrameColor(FrameColor), LinkColor(LinkColor), PistonColor(PistonColor), Ao(Ao), Ho(Ho), A(A), H(H),
      PistonMin(PistonMin), PistonMax(PistonMax), Number(Number), Flags(Flags)
{
}

void OTAntrieb_TRR::Draw(TCanvasWC &C)
{
    // The piston is drawn first, before the frame pivots and the link. Far is PistonMax and Near
    // is PistonMin.
    Colour(C, PistonColor);
    DrawPrismaticPair(C, Ho, H, PistonMax, PistonMin);
    Colour(C, FrameColor);
    DrawFramePivot(C, Ao, Flags.ShowNumbers);
    DrawFramePivot(C, Ho, Flags.ShowNumbers);
    // The link is the triangle Ao-A-H, numbered beside Ao-A.
    DrawMember(C, LinkColor, {&A, &H}, [&] { DrawLinkTriangle(C, Ao, A, H); }, Flags.ShowNumbers, Ao, A, Number);
    if (!Flags.ShowLabels) return;
    Colour(C, FrameColor);
    DrawJointLabel(C, Ao, "Ao", 0);
    DrawJointLabel(C, Ho, "Ho", 0);
    Colour(C, LinkColor);
    DrawJointLabel(C, A, "A", 0);
    DrawJointLabel(C, H, "H", 0);
}

void OTAntrieb_TRR::GetDimensions(TRectWC &R)
{
    Grow(R, {Ao, A, H, Ho});
}

// ------------------------------------------------------------------ two-link groups

OTDGB_RRR::OTDGB_RRR(QRgb FrameColor, QRgb Link1Color, QRgb Link2Color, QPointF A, QPointF K, QPointF M, QPointF S,
                     QPointF B, int N, TGearFlags Flags, bool OuterOnFrame)
    : FrameColor(FrameColor), Link1Color(Link1Color), Link2Color(Link2Color), A(A), K(K), M(M), S(S), B(B), N(N),
      Flags(Flags), OuterOnFrame(OuterOnFrame), KEqualsA(PointsCoincide(K, A)), SEqualsB(PointsCoincide(S, B))
{
}

void OTDGB_RRR::Draw(TCanvasWC &C)
{
    // B gets a frame pivot symbol only when the outer joint sits on the frame.
    if (OuterOnFrame) {
        Colour(C, FrameColor);
        DrawFramePivot(C, B, Flags.ShowNumbers);
    }
    // The first link is the triangle A-K-M, numbered beside A-M. The second is M-S-B, numbered N +
    // 1 beside M-B.
    DrawMember(C, Link1Color, {&K}, [&] { DrawLinkTriangle(C, A, K, M); }, Flags.ShowNumbers, A, M, N);
    DrawMember(C, Link2Color, {&M, &S}, [&] { DrawLinkTriangle(C, M, S, B); }, Flags.ShowNumbers, M, B, N + 1);
    if (!Flags.ShowLabels) return;
    // The K and S labels are left out where those points coincide with A or B.
    DrawGroupLabels(C, FrameColor, Link1Color, Link2Color, N, OuterOnFrame ? &B : nullptr, KEqualsA ? nullptr : &K,
                    &M, 0, SEqualsB ? nullptr : &S);
}

void OTDGB_RRR::GetDimensions(TRectWC &R)
{
    Grow(R, {A, K, M, S, B});
}

OTDGB_RRP::OTDGB_RRP(QRgb FrameColor, QRgb Link1Color, QRgb Link2Color, QPointF A, QPointF K, QPointF M, QPointF S,
                     int N, TGearFlags Flags, double GuideX, double GuideY, double GuideAngle, double GuideLength)
    : FrameColor(FrameColor), Link1Color(Link1Color), Link2Color(Link2Color), A(A), K(K), M(M), S(S), N(N),
      Flags(Flags), KEqualsA(PointsCoincide(K, A)), MEqualsS(PointsCoincide(M, S))
{
    InitGuide(Guide, GuideX, GuideY, GuideAngle, GuideLength);
}

void OTDGB_RRP::Draw(TCanvasWC &C)
{
    Colour(C, FrameColor);
    DrawSliderGuide(C, Guide, Flags.ShowNumbers);
    DrawMember(C, Link1Color, {&K}, [&] { DrawLinkTriangle(C, A, K, M); }, Flags.ShowNumbers, A, M, N);
    DrawMember(
        C, Link2Color, {&M, &S},
        [&] {
            // The block at M slides along the guide and is joined to S.
            DrawSliderBlock(C, M, Guide.Cos, Guide.Sin);
            DrawLink(C, M, S);
        },
        Flags.ShowNumbers, M, S, N + 1);
    if (!Flags.ShowLabels) return;
    // The middle-joint label uses placement 1 to clear the guide.
    DrawGroupLabels(C, FrameColor, Link1Color, Link2Color, N, nullptr, KEqualsA ? nullptr : &K, &M, 1,
                    MEqualsS ? nullptr : &S);
}

void OTDGB_RRP::GetDimensions(TRectWC &R)
{
    Grow(R, {Guide.Start, Guide.End, A, K, M, S});
}

OTDGB_RPR::OTDGB_RPR(QRgb FrameColor, QRgb Link1Color, QRgb Link2Color, QPointF A, QPointF K, QPointF F, QPointF S,
                     QPointF B, int N, TGearFlags Flags, bool OuterOnFrame, double RodAngle, double SliderMin,
                     double SliderMax)
    : FrameColor(FrameColor), Link1Color(Link1Color), Link2Color(Link2Color), A(A), K(K), F(F), S(S), B(B), N(N),
      Flags(Flags), OuterOnFrame(OuterOnFrame), RodCos(std::cos(RodAngle * Grad)), RodSin(std::sin(RodAngle * Grad)),
      SliderMin(SliderMin), SliderMax(SliderMax), KEqualsA(PointsCoincide(K, A)), BEqualsS(PointsCoincide(B, S))
{
    // The rod ends lie at the signed slider distances from F along the rod direction.
    E1 = Along(F, RodCos, RodSin, SliderMin);
    E2 = Along(F, RodCos, RodSin, SliderMax);
}

void OTDGB_RPR::Draw(TCanvasWC &C)
{
    if (OuterOnFrame) {
        Colour(C, FrameColor);
        DrawFramePivot(C, B, Flags.ShowNumbers);
    }
    DrawMember(
        C, Link1Color, {&K},
        [&] {
            // The first link's block at A slides on the rod, so it takes the rod's direction.
            DrawSliderBlock(C, A, RodCos, RodSin);
            DrawLink(C, A, K);
        },
        Flags.ShowNumbers, A, K, N);
    // The rod numbers its own visible part.
    DrawMember(
        C, Link2Color, {&S},
        [&] {
            DrawLink(C, B, S);
            DrawLink(C, B, F);
            DrawRod(C, F, E1, E2, B, RodCos, RodSin, SliderMin, SliderMax, N + 1, Flags.ShowNumbers);
        },
        false, B, S, N + 1);
    if (!Flags.ShowLabels) return;
    DrawGroupLabels(C, FrameColor, Link1Color, Link2Color, N, OuterOnFrame ? &B : nullptr, KEqualsA ? nullptr : &K,
                    nullptr, 0, BEqualsS ? nullptr : &S);
}

void OTDGB_RPR::GetDimensions(TRectWC &R)
{
    Grow(R, {A, K, F, S, B, E1, E2});
}

OTDGB_RPP::OTDGB_RPP(QRgb FrameColor, QRgb Link1Color, QRgb Link2Color, QPointF A, QPointF K, QPointF M, QPointF S,
                     int N, TGearFlags Flags, double GuideX, double GuideY, double GuideAngle, double GuideLength,
                     double SliderMin, double SliderMax)
    : FrameColor(FrameColor), Link1Color(Link1Color), Link2Color(Link2Color), A(A), K(K), M(M), S(S), N(N),
      Flags(Flags), SliderMin(SliderMin), SliderMax(SliderMax), KEqualsA(PointsCoincide(K, A)),
      MEqualsS(PointsCoincide(M, S))
{
    InitGuide(Guide, GuideX, GuideY, GuideAngle, GuideLength);
    // The rod stands perpendicular to the guide.
    E1 = Along(M, -Guide.Sin, Guide.Cos, SliderMin);
    E2 = Along(M, -Guide.Sin, Guide.Cos, SliderMax);
}

void OTDGB_RPP::Draw(TCanvasWC &C)
{
    Colour(C, FrameColor);
    DrawSliderGuide(C, Guide, Flags.ShowNumbers);
    DrawMember(
        C, Link1Color, {&K},
        [&] {
            // The block at A slides on the rod, so it is turned perpendicular to the guide.
            DrawSliderBlock(C, A, -Guide.Sin, Guide.Cos);
            DrawLink(C, A, K);
        },
        Flags.ShowNumbers, A, K, N);
    DrawMember(
        C, Link2Color, {&S},
        [&] {
            DrawSliderBlock(C, M, Guide.Cos, Guide.Sin);
            DrawLink(C, M, S);
            // M is passed as B. The number is drawn by DrawMember beside M-S instead, so DrawRod
            // is told not to draw one.
            DrawRod(C, M, E1, E2, M, -Guide.Sin, Guide.Cos, SliderMin, SliderMax, N + 1, false);
        },
        Flags.ShowNumbers, M, S, N + 1);
    if (!Flags.ShowLabels) return;
    DrawGroupLabels(C, FrameColor, Link1Color, Link2Color, N, nullptr, KEqualsA ? nullptr : &K, nullptr, 0,
                    MEqualsS ? nullptr : &S);
}

void OTDGB_RPP::GetDimensions(TRectWC &R)
{
    Grow(R, {Guide.Start, Guide.End, A, K, M, S, E1, E2});
}

// ------------------------------------------------------------------ plane positions

OTEbenenlage::OTEbenenlage(QRgb Color, QPointF P, double AngleDeg, double Length)
    : Color(Color), P(P), E(Along(P, std::cos(AngleDeg * Grad), std::sin(AngleDeg * Grad), Length))
{
}

void OTEbenenlage::Draw(TCanvasWC &C)
{
    // Only P decides visibility; a line whose start is off-screen is skipped even if its end would
    // show.
    if (!C.PixelVisible(C.WorldToPixelX(P.x()), C.WorldToPixelY(P.y()))) return;
    Colour(C, Color);
    DrawLink(C, P, E);
}

void OTEbenenlage::GetDimensions(TRectWC &R)
{
    Grow(R, {P, E});
}

OTEbenenlagen::OTEbenenlagen(const double *X, const double *Y, const double *AngleDeg, int Count, double Length,
                             bool ShowLabels, QRgb Color)
    : Color(Color), ShowLabels(ShowLabels)
{
    // Count is clamped to the storage size, which keeps Put in bounds because Put itself does not
    // check FCount.
    Count = std::clamp(Count, 0, MaxPairs);
    for (int i = 0; i < Count; ++i) Put(X[i], Y[i], AngleDeg[i], Length, IntText(i + 1));
}

OTEbenenlagen::OTEbenenlagen(const double *X, const double *Y, const double *AngleDeg, const double *Weight,
                             int Count, double Length, bool ShowLabels, QRgb Color, bool Star)
    : Color(Color), ShowLabels(ShowLabels)
{
    Count = std::clamp(Count, 0, MaxPairs);
    // A position with weight 0 is left out, but the labels keep the original index. Example:
    // weights {1, 0, 1} with Star give "1*" and "3*". Without Star the labels are empty.
    for (int i = 0; i < Count; ++i)
        if (Weight[i] != 0) Put(X[i], Y[i], AngleDeg[i], Length, Star ? IntText(i + 1) + "*" : std::string());
}

void OTEbenenlagen::Put(double X, double Y, double AngleDeg, double Length, std::string Label)
{
    const auto i = static_cast<size_t>(FCount);
    FP[i] = {X, Y};
    FE[i] = Along(FP[i], std::cos(AngleDeg * Grad), std::sin(AngleDeg * Grad), Length);
    FLabel[i] = std::move(Label);
    ++FCount;
}

void OTEbenenlagen::Draw(TCanvasWC &C)
{
    Colour(C, Color);
    for (int i = 0; i < FCount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!C.PixelVisible(C.WorldToPixelX(FP[k].x()), C.WorldToPixelY(FP[k].y()))) continue;
        DrawLink(C, FP[k], FE[k]);
        if (ShowLabels) {
            C.SetTextSize(LabelSize);
            C.SetTextAlignment(2, 0);
            C.LabelWC(FP[k].x(), FP[k].y(), FLabel[k]);
        }
    }
}

void OTEbenenlagen::GetDimensions(TRectWC &R)
{
    bool init = false;
    // Both start and end points are counted, so lines that reach outside their start points still
    // fit.
    GrowRect(FP.data(), FCount, init, R);
    GrowRect(FE.data(), FCount, init, R);
    DefaultRect(R, init);
}

// ------------------------------------------------------------------ arrows

OTVektorpfeil::OTVektorpfeil(QRgb Color, QPointF P, double Length, double AngleDeg, bool EndsAtP)
    : Color(Color), P(P), Style(EndsAtP ? EndsAtPoint : 0)
{
    Init(Length, AngleDeg);
}

OTVektorpfeil::OTVektorpfeil(QRgb Color, QPointF P, double Length, double AngleDeg, uint8_t Style)
    : Color(Color), P(P), Style(Style)
{
    Init(Length, AngleDeg);
}

void OTVektorpfeil::Init(double L, double AngleDeg)
{
    // A negative length becomes a positive one pointing 180 degrees the other way. Example: -10 at
    // 30 degrees gives 10 at 210 degrees.
    if (L < 0) {
        L = -L;
        AngleDeg += 180;
    }
    Length = L;
    Cos = std::cos(AngleDeg * Grad);
    Sin = std::sin(AngleDeg * Grad);
    // With EndsAtPoint the arrow points into P, so its tail lies at distance L behind P.
    const double t = (Style & EndsAtPoint) ? -L : L;
    End = Along(P, Cos, Sin, t);
}

void OTVektorpfeil::Draw(TCanvasWC &C)
{
    if (!C.WorldPointVisible(P.x(), P.y())) return;
    const double u = C.WorldPerPixelX();
    double tail, base, tip, half;
    // Shape is in arrow coordinates, with x along the arrow and y across, and a shaft 2 pixels
    // wide. Ending at P: a head 6 pixels long and 7.5 pixels wide at P. Otherwise: a head 4 pixels
    // long and 5 pixels wide at the far end. base is clamped to the tail, so an arrow shorter than
    // its head is all head.
    if (Style & EndsAtPoint) {
        tail = -Length;
        base = std::max(-6 * u, tail);
        tip = 0;
        half = 3.75 * u;
    } else {
        tail = 0;
        base = std::max(Length - 4 * u, tail);
        tip = Length;
        half = 2.5 * u;
    }
    Shape[0] = {tip, 0};
    Shape[1] = {base, half};
    Shape[2] = {base, u};
    Shape[3] = {tail, u};
    Shape[4] = {tail, -u};
    Shape[5] = {base, -u};
    Shape[6] = {base, -half};
    Shape[7] = {tip, 0};
    QPointF w[8];
    for (int i = 0; i < 8; ++i) {
        const QPointF &a = Shape[static_cast<size_t>(i)];
        // Rotates each shape point by (Cos, Sin) and moves it to P.
        w[i] = {P.x() + a.x() * Cos - a.y() * Sin, P.y() + a.x() * Sin + a.y() * Cos};
    }
    Colour(C, Color);
    // The brush and transparency are saved here and restored at the end, so the fill does not
    // carry over to later elements.
    const TBrushState brush = C.GetBrushState();
    const bool transparent = C.Transparent();
    C.SetBrushColor(Color);
    C.SetBrushStyle(0);
    C.SetTransparent(false);
    if (Style & EndsAtPoint) {
        // An arrow ending at P is filled whole. Any other arrow gets an outline, plus a filled
        // head triangle from its tip and two barbs when FilledHead is set.
        C.PolygonWC(8, w);
    } else {
        C.PolylineWC(8, w);
        if (Style & FilledHead) {
            const QPointF head[3] = {w[0], w[1], w[6]};
            C.PolygonWC(3, head);
        }
    }
    C.SetTransparent(transparent);
    C.SetBrushState(brush);
}

void OTVektorpfeil::GetDimensions(TRectWC &R)
{
    Grow(R, {P, End});
}

// ------------------------------------------------------------------ poles

OTMomentanpol_R::OTMomentanpol_R(QRgb Color, int I, int J, QPointF Pole) : Color(Color), Pole(Pole), I(I), J(J) {}

void OTMomentanpol_R::Draw(TCanvasWC &C)
{
    if (!C.WorldPointVisible(Pole.x(), Pole.y())) return;
    Colour(C, Color);
    DrawNumberedJoint(C, Pole, 0, false);
    C.SetTextSize(LabelSize);
    // The pair name goes 9 pixels from the pole, centred.
    C.CenteredTextWC(Pole.x(), Pole.y() + 9 * C.WorldPerPixelX(), PolPaarName(I, J));
}

OTMomentanpol_P::OTMomentanpol_P(QRgb Color, int I, int J, double Cos, double Sin, int Slot)
    : Color(Color), Cos(Cos), Sin(Sin), I(I), J(J), Slot(Slot)
{
}

void OTMomentanpol_P::Draw(TCanvasWC &C)
{
    const TRectWC w = C.GetWorldWindow();
    const double u = C.WorldPerPixelX(), v = C.WorldPerPixelY();
    // A P pole has no point to draw at. It is shown as a 20-pixel stroke in direction (Cos, Sin)
    // near the top-right corner of the visible window. Slot stacks these strokes 20 pixels apart,
    // and the pair name goes 20 pixels to the -x side.
    const QPointF m(w.xmax - 20 * u, w.ymax - 20 * v * Slot);
    Colour(C, Color);
    DrawLink(C, Along(m, Cos, Sin, -10 * u), Along(m, Cos, Sin, 10 * u));
    C.SetTextSize(LabelSize);
    C.CenteredTextWC(m.x() - 20 * u, m.y(), PolPaarName(I, J));
}

OTPolBahn::OTPolBahn(QRgb Color, const double *X, const double *Y, const bool *Valid, int Count, int ArrayLength,
                     bool ShowPoints, bool ShowNumbers)
    : Color(Color), ShowPoints(ShowPoints), ShowNumbers(ShowNumbers)
{
    // Count is limited by the given array length and by the fixed storage, and is never negative.
    FCount = std::clamp(std::min(Count, ArrayLength), 0, MaxPoints);
    for (int i = 0; i < FCount; ++i) {
        FPoints[static_cast<size_t>(i)] = {X[i], Y[i]};
        FValid[static_cast<size_t>(i)] = Valid[i];
    }
}

void OTPolBahn::Draw(TCanvasWC &C)
{
    Colour(C, Color);
    bool prev = false;
    for (int i = 0; i < FCount; ++i) {
        const QPointF &p = FPoints[static_cast<size_t>(i)];
        // A segment is drawn only when this point and the previous one are both valid and visible,
        // so an invalid or off-screen point breaks the path. Point numbers are the 1-based
        // positions.
        const bool counted = FValid[static_cast<size_t>(i)] && C.PixelVisible(C.WorldToPixelX(p.x()), C.WorldToPixelY(p.y()));
        if (counted && prev) DrawLink(C, FPoints[static_cast<size_t>(i - 1)], p);
        if (counted && ShowPoints) DrawNumberedJoint(C, p, i + 1, ShowNumbers);
        prev = counted;
    }
}
