/*
 * Holds the objective graphic window's state and decisions without any window: which variables sit
 * on the axes, how change flags turn into a new calculation or a repaint, and the numbers and
 * texts of track bars, mouse readouts, plane labels and save names. TIsoBatch counts nested batch
 * and animation begins in FDepth, and setters Add flags to it. When the depth returns to zero, the
 * caller Takes the flags and hands them to IsoDispatch. The options helpers and IsoAxesFollowN
 * keep the axis entries consistent with the variable count, and IsoGraphicPlace picks a new
 * window's position so that the title bars already shown stay reachable.
 */
#include "vortan/engine/IsoGrafState.h"

#include "shared/FlEditCo.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

// Every entry starts as arOptimum, so a fresh configuration puts variable 1 on the x-axis and
// variable 2 on the y-axis; entry 0 is never used.
TIsoAxisConfig::TIsoAxisConfig()
{
    Entries[1].Role = arXAxis;
    Entries[2].Role = arYAxis;
}

int IsoAxisVariable(const TIsoAxisConfig &C, uint8_t Role, int N)
{
    // The clamp keeps the scan inside Entries, and the first match wins, so with duplicate roles
    // the lowest index is returned.
    N = std::clamp(N, 0, kIsoMaxVariables);
    for (int i = 1; i <= N; ++i)
        if (C.Entries[size_t(i)].Role == Role) return i;
    return 0;
}

// An empty flag set gives all false. A calculation flag starts a calculation only when Compiled;
// otherwise the repaint group is checked. For example, cfBounds|cfStartVector gives StartCalc when
// compiled and Repaint2D when not, with Rebuild3DPath in both cases.
TIsoDispatch IsoDispatch(unsigned Flags, bool Compiled)
{
    TIsoDispatch D;
    if (Flags == 0) return D;
    if ((Flags & (cfFxMethod | cfBounds | cfRanges | cfOptRole3 | cfCalcStopped)) && Compiled) D.StartCalc = true;
    else if (Flags & (cfStartVector | cfOptVector | cfShowOpt | cfHistory | cfAnimationEnd)) D.Repaint2D = true;
    D.Rebuild3DPath = (Flags & (cfStartVector | cfOptVector | cfHistory)) != 0;
    return D;
}

bool TIsoBatch::Add(unsigned Flags)
{
    // With no batch open, older flags are dropped, so an immediate dispatch carries only this
    // setter's flags; inside a batch they accumulate.
    if (FDepth == 0) FFlags = 0;
    FFlags |= Flags;
    return FDepth == 0;
}

void TIsoBatch::Begin()
{
    // Only the outermost Begin clears the flags; nested ones just deepen the count.
    if (FDepth == 0) FFlags = 0;
    ++FDepth;
}

bool TIsoBatch::End(bool AutoStartPending)
{
    // An End without a matching Begin reports nothing and leaves the depth at zero instead of
    // going negative.
    if (FDepth == 0) return false;
    --FDepth;
    // A pending auto-start holds back the dispatch, and the flags stay collected for a later Take.
    return FDepth == 0 && !AutoStartPending;
}

bool TIsoBatch::AnimationBegin()
{
    // Inside an open batch the animation only nests and is not owned; otherwise it opens the batch
    // itself at depth 1 with fresh flags.
    if (FDepth > 0) {
        ++FDepth;
        FOwnAnimation = false;
    } else {
        FFlags = 0;
        FDepth = 1;
        FOwnAnimation = true;
    }
    FAnimating = true;
    return FOwnAnimation;
}

bool TIsoBatch::AnimationEnd()
{
    if (FDepth == 0) return false;
    --FDepth;
    FAnimating = false;
    // Only an owned animation adds cfAnimationEnd, which IsoDispatch turns into a 2D repaint.
    if (FOwnAnimation) FFlags |= cfAnimationEnd;
    return FDepth == 0;
}

unsigned TIsoBatch::Take()
{
    // FInterrupted is not cleared here, so each Take keeps adding cfCalcStopped until Settled is
    // called.
    const unsigned F = FFlags | (FInterrupted ? cfCalcStopped : 0);
    FFlags = 0;
    return F;
}

bool IsoCopyChanged(double *Target, const double *Source, int N, bool *Changed)
{
    bool Any = false;
    N = std::clamp(N, 0, kIsoMaxVariables);
    for (int i = 0; i < N; ++i) {
        // NaN compares unequal, so a NaN in either is a change.
        const bool Same = std::fabs(Target[i] - Source[i]) <= 1e-16;
        // Changed is written for every index below N, so unchanged indices are set to false rather
        // than left as they were.
        if (Changed) Changed[i] = !Same;
        if (!Same) {
            Target[i] = Source[i];
            Any = true;
        }
    }
    return Any;
}

double TrackBarValue(int P, int Pmin, int Pmax, double B, double Vmin, double Vmax)
{
    // A one-position bar always stands for Vmin. B close to 1 uses the linear scale, which avoids
    // dividing by B - 1 = 0.
    if (Pmax == Pmin) return Vmin;
    const double U = double(P - Pmin) / double(Pmax - Pmin);
    if (std::fabs(B - 1) < 1e-12) return Vmin + U * (Vmax - Vmin);
    // For example, with B = 10, P = 50 on 0 ... 100 and V on 0 ... 1: u = 0.5, and (3.162 - 1) / 9
    // gives about 0.240.
    return Vmin + (std::pow(B, U) - 1) / (B - 1) * (Vmax - Vmin);
}

int TrackBarPosition(double V, int Pmin, int Pmax, double B, double Vmin, double Vmax)
{
    if (Pmax == Pmin || !(std::fabs(Vmax - Vmin) > 0) || !std::isfinite(V)) return Pmin;
    const double D = (V - Vmin) / (Vmax - Vmin);
    double U;
    // B <= 0 has no logarithm and falls back to linear. A is B^u, so V = 0.240 with B = 10 gives A
    // = 3.162, u = 0.5 and position 50.
    if (std::fabs(B - 1) < 1e-12 || B <= 0) U = D;
    else {
        const double A = (B - 1) * D + 1;
        // A value far enough below Vmin makes A non-positive; it maps to u = 0, which is Pmin.
        U = A > 0 ? std::log(A) / std::log(B) : 0;
    }
    const double P = std::nearbyint((Pmax - Pmin) * U + Pmin);
    // The bounds are ordered first, so a reversed Pmin > Pmax still clamps correctly.
    return int(std::clamp(P, double(std::min(Pmin, Pmax)), double(std::max(Pmin, Pmax))));
}

namespace {
double GridCoordinate(double Min, double Max, int I)
{
    // There are 242 intervals, so I = 1 gives Min and I = 243 gives Max; on -1 ... 1, I = 122
    // gives 0.
    double V = Min + (Max - Min) / 242.0 * (I - 1);
    V = std::clamp(V, std::min(Min, Max), std::max(Min, Max));
    return std::fabs(V) < 1e-9 ? 0.0 : V;
}

int GridIndex(double V, double Min, double Max)
{
    const double Span = Max - Min;
    if (!(std::fabs(Span) > 0) || !std::isfinite(V)) return 1;
    // This is the inverse, rounded: V = 0 on -1 ... 1 gives 121 + 1 = 122. An empty span or a
    // non-finite V gives index 1.
    const double K = std::nearbyint((V - Min) * 242.0 / Span) + 1;
    return int(std::clamp(K, 1.0, double(kIsoGridSize)));
}
} // namespace

TIsoReadout IsoReadoutAt(TIsoArray *Grid, double XMin, double XMax, double YMin, double YMax, int W, int H, int PX,
                         int PY)
{
    TIsoReadout R;
    if (W < 2 || H < 2 || PX < 0 || PY < 0 || PX >= W || PY >= H) return R;
    // PX = 0 maps to XMin and PX = W - 1 to XMax. Y is flipped, so the top row PY = 0 shows YMax.
    const double X = XMin + (XMax - XMin) * PX / double(W - 1);
    const double Y = YMin + (YMax - YMin) * (H - 1 - PY) / double(H - 1);
    R.Valid = true;
    R.I = GridIndex(X, XMin, XMax);
    R.J = GridIndex(Y, YMin, YMax);
    // The reported coordinates are those of the nearest grid point, not of the pixel itself.
    R.X = GridCoordinate(XMin, XMax, R.I);
    R.Y = GridCoordinate(YMin, YMax, R.J);
    TIsoCell C;
    // F counts as defined only when the cell could be read, both low flag bits are set and its
    // value is finite.
    if (Grid && IsoArrayGetCell(Grid, R.I, R.J, &C) && (C.Flags & 3) == 3 && std::isfinite(C.Value)) {
        R.FDefined = true;
        R.F = std::fabs(C.Value) <= 1e-12 ? 0.0 : C.Value;
    }
    return R;
}

void IsoReadoutTexts(const TIsoReadout &R, std::string &X, std::string &Y, std::string &F)
{
    if (!R.Valid) {
        X.clear();
        Y.clear();
        F.clear();
        return;
    }
    X = FltToStr(R.X, 3);
    Y = FltToStr(R.Y, 3);
    // Cells that are not computed or not feasible show the German word for undefined.
    F = R.FDefined ? FltToStr(R.F, 5) : std::string("[undefiniert]");
}

int IsoOptionsApply(TIsoAxisConfig &Config, const TIsoAxisConfig &Edited, int N)
{
    N = std::clamp(N, 0, kIsoMaxVariables);
    int Bits = 0;
    for (int i = 1; i <= kIsoMaxVariables; ++i) {
        TIsoAxisEntry &E = Config.Entries[size_t(i)];
        // Entries beyond N go back to arOptimum with value 0 without raising a bit.
        if (i > N) {
            E.Role = arOptimum;
            E.Value = 0;
            continue;
        }
        const TIsoAxisEntry &Ne = Edited.Entries[size_t(i)];
        if (Ne.Role != E.Role) {
            E.Role = Ne.Role;
            Bits |= ocAxes;
        }
        // Only constants keep a Value, and a change of more than 1e-12 counts as an axis change;
        // other roles are zeroed.
        if (E.Role == arConstant) {
            if (!(std::fabs(Ne.Value - E.Value) < 1e-12)) {
                E.Value = Ne.Value;
                Bits |= ocAxes;
            }
        } else E.Value = 0;
    }
    // A NaN New never compares below the tolerance, so it is always taken and raises the bit.
    auto Take = [&Bits](double &Old, double New, int Bit) {
        if (!(std::fabs(New - Old) < 1e-12)) {
            Old = New;
            Bits |= Bit;
        }
    };
    Take(Config.XMin, Edited.XMin, ocRanges);
    Take(Config.XMax, Edited.XMax, ocRanges);
    Take(Config.YMin, Edited.YMin, ocRanges);
    Take(Config.YMax, Edited.YMax, ocRanges);
    Take(Config.Alpha, Edited.Alpha, ocColours);
    // Objective and Evaluators are never copied; only axes, ranges, Alpha and ColourMode are.
    if (Config.ColourMode != Edited.ColourMode) {
        Config.ColourMode = Edited.ColourMode;
        Bits |= ocColours;
    }
    return Bits;
}

void IsoOptionsAxes(const TIsoAxisConfig &Config, int N, int &XVar, int &YVar)
{
    XVar = IsoAxisVariable(Config, arXAxis, N);
    YVar = IsoAxisVariable(Config, arYAxis, N);
    // X falls back first, so with no roles found, X = 1 and Y = 2; with Y already on 1, X becomes
    // 2.
    if (XVar == 0) XVar = YVar == 1 ? 2 : 1;
    if (YVar == 0) YVar = XVar == 2 ? 1 : 2;
}

std::string IsoOptionsCheck(int XVar, int YVar, double &XMin, double &XMax, double &YMin, double &YMax)
{
    // The same-variable check comes before any swap, so it refuses even a well-formed range.
    if (XVar == YVar) return "x- und y-Achse mit gleicher Variablenzuordnung!";
    if (XMin > XMax) std::swap(XMin, XMax);
    if (YMin > YMax) std::swap(YMin, YMax);
    // The negated test also refuses a NaN width; the swaps above let reversed ranges pass as long
    // as they are at least 0.001 wide.
    if (!(XMax - XMin >= 0.001)) return "Der Bildauschnitt für die x-Achse ist zu klein!";
    if (!(YMax - YMin >= 0.001)) return "Der Bildauschnitt für die y-Achse ist zu klein!";
    return {};
}

bool IsoAxesFollowN(TIsoAxisConfig &Config, int &XVar, int &YVar, int N, const double *Lower, const double *Upper)
{
    // N is at least 2, so the fallback variables 1 and 2 are always in range.
    N = std::clamp(N, 2, kIsoMaxVariables);
    bool Moved = false;
    auto Bound = [&](int V, double &Min, double &Max) {
        Min = Lower ? Lower[V - 1] : -1;
        Max = Upper ? Upper[V - 1] : 1;
    };
    // For example, with N = 3, XVar = 5 and YVar = 1: entry 5 returns to arOptimum, XVar becomes 2
    // and its range is Lower[1] ... Upper[1], or -1 ... 1 without bounds. Whatever role entry 2
    // had is overwritten.
    if (XVar > N || XVar < 1) {
        if (XVar >= 1 && XVar <= kIsoMaxVariables) Config.Entries[size_t(XVar)].Role = arOptimum;
        XVar = YVar == 1 ? 2 : 1;
        Config.Entries[size_t(XVar)].Role = arXAxis;
        Bound(XVar, Config.XMin, Config.XMax);
        Moved = true;
    }
    if (YVar > N || YVar < 1) {
        if (YVar >= 1 && YVar <= kIsoMaxVariables) Config.Entries[size_t(YVar)].Role = arOptimum;
        // Y is repaired after X, so it takes whichever of 1 and 2 the new X leaves free.
        YVar = XVar == 1 ? 2 : 1;
        Config.Entries[size_t(YVar)].Role = arYAxis;
        Bound(YVar, Config.YMin, Config.YMax);
        Moved = true;
    }
    return Moved;
}

void IsoClickVector(const TIsoAxisConfig &Config, int XVar, int YVar, int N, double X, double Y, const double *XStar,
                    double *Out)
{
    N = std::clamp(N, 0, kIsoMaxVariables);
    for (int i = 1; i <= kIsoMaxVariables; ++i) {
        double V = 0;
        if (i <= N) {
            const TIsoAxisEntry &E = Config.Entries[size_t(i)];
            // Axis membership is tested before the role, so the axis variables take X and Y
            // whatever role they store. Entries with an axis role that are not XVar or YVar get 0.
            if (i == XVar) V = X;
            else if (i == YVar) V = Y;
            else if (E.Role == arConstant) V = E.Value;
            else if (E.Role == arOptimum) V = XStar[i - 1];
        }
        Out[i - 1] = V;
    }
}

void IsoBuildPath(TIsoPath &Path, int XVar, int YVar, int N, const double *X0, const double *XStar, bool ShowOpt,
                  const TIterVerlauf *History)
{
    const bool AxesOk = XVar >= 1 && XVar <= N && YVar >= 1 && YVar <= N && N <= kIsoMaxVariables;
    // Axes outside 1 ... N give zero points and an empty path.
    Path.X0 = AxesOk ? TIsoPoint{X0[XVar - 1], X0[YVar - 1]} : TIsoPoint{};
    if (ShowOpt) {
        Path.Flags = 0;
        Path.XStar = AxesOk ? TIsoPoint{XStar[XVar - 1], XStar[YVar - 1]} : TIsoPoint{};
    } else {
        Path.Flags = 1;
        Path.XStar = Path.X0;
    }
    Path.Count = 0;
    // A missing history still writes X0 and X*, with Count 0.
    if (!AxesOk || !History) return;
    const int Count = std::min(IterVerlaufCount(*History), kIsoPathCapacity);
    const int HN = std::clamp<int>(History->N, 0, IterVerlaufMaxN);
    // The history must hold both axis components; otherwise the path stays empty.
    if (XVar > HN || YVar > HN) return;
    for (int k = 0; k < Count; ++k)
        Path.Points[size_t(k)] = {History->Vectors[k][XVar - 1], History->Vectors[k][YVar - 1]};
    Path.Count = Count;
}

std::string IsoPlaneLabel(double V, char DecimalPoint)
{
    if (!std::isfinite(V)) return "---";
    // Two significant digits, then two decimals; beyond two integer digits the exponent form.
    double R = V;
    // The value is rounded through the text form first, so the scientific threshold below applies
    // to the rounded value.
    StrToFlt(FltToStr(V, 2), R);
    char Buf[64];
    std::to_chars_result Res;
    const bool Sci = std::fabs(R) >= 100;
    // For example, 123.4 becomes 1.2E+02 once the exponent letter is raised.
    if (Sci) Res = std::to_chars(Buf, Buf + sizeof Buf, R, std::chars_format::scientific, 1);
    else Res = std::to_chars(Buf, Buf + sizeof Buf, R, std::chars_format::fixed, 2);
    std::string S(Buf, Res.ptr);
    for (char &C : S) {
        if (C == '.') C = DecimalPoint;
        else if (C == 'e') C = 'E';
    }
    // A small negative such as -0.001 rounds to minus zero, and its sign is dropped.
    if (S == "-0" + std::string(1, DecimalPoint) + "00") S.erase(0, 1);
    return S;
}

const char *IsoResolutionName(int BlockSize)
{
    switch (BlockSize) {
    case 27: return "Sehr grob";
    case 9: return "Grob";
    case 3: return "Fein";
    case 1: return "Sehr fein";
    default: return "";
    }
}

std::string IsoFixedText(double V, int Decimals, int Width, char DecimalPoint)
{
    std::string S;
    if (!std::isfinite(V)) S = "---";
    else {
        char Buf[400];
        // Decimals are limited to 0 ... 20; 400 bytes hold any finite double in fixed form. On a
        // conversion error the text is empty.
        const auto Res = std::to_chars(Buf, Buf + sizeof Buf, V, std::chars_format::fixed, std::clamp(Decimals, 0, 20));
        S.assign(Buf, Res.ec == std::errc() ? Res.ptr : Buf);
        for (char &C : S)
            if (C == '.') C = DecimalPoint;
    }
    // Padding only lengthens the text, never truncates it: 3.14159 with 2 decimals and width 6
    // gives two blanks, then 3.14.
    if (int(S.size()) < Width) S.insert(0, size_t(Width) - S.size(), ' ');
    return S;
}

TIsoSaveTarget IsoSaveTarget(const std::string &FileName, int FilterIndex)
{
    const size_t Dot = FileName.find_last_of('.');
    const size_t Slash = FileName.find_last_of('/');
    std::string Ext;
    // A dot counts only after the last slash, so a dotted directory name gives no extension.
    if (Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash)) {
        Ext = FileName.substr(Dot + 1);
        for (char &C : Ext) C = char(std::tolower(static_cast<unsigned char>(C)));
    }
    if (Ext == "tsu") return {FileName, TIsoSaveKind::Tsu};
    if (Ext == "bmp") return {FileName, TIsoSaveKind::Bitmap};
    if (Ext == "jpg" || Ext == "jpeg") return {FileName, TIsoSaveKind::Jpeg};
    // An unknown extension is kept and the filter's extension is added: plot.txt with filter 2
    // becomes plot.txt.bmp. Filters 1, 4 and any other number give .tsu.
    if (FilterIndex == 2) return {FileName + ".bmp", TIsoSaveKind::Bitmap};
    if (FilterIndex == 3) return {FileName + ".jpg", TIsoSaveKind::Jpeg};
    return {FileName + ".tsu", TIsoSaveKind::Tsu};
}

namespace {
// The longest stretch of the title bar of Others[K] (its top Step pixels) that neither the windows
// above it in Others nor Extra (when given) cover.
int TitleBarFree(const std::vector<TIsoPlace> &Others, size_t K, int Step, const TIsoPlace *Extra)
{
    const TIsoPlace &T = Others[K];
    std::vector<std::pair<int, int>> Cover;
    const auto Add = [&](const TIsoPlace &A) {
        // A window covers the bar when its vertical span meets the top Step rows of T.
        if (A.Y < T.Y + Step && T.Y < A.Y + A.H) {
            const int L = std::max(A.X, T.X), R = std::min(A.X + A.W, T.X + T.W);
            if (L < R) Cover.emplace_back(L, R);
        }
    };
    // Only windows later in Others, which stack above T, can cover its title bar.
    for (size_t J = K + 1; J < Others.size(); ++J) Add(Others[J]);
    if (Extra) Add(*Extra);
    std::sort(Cover.begin(), Cover.end());
    int Free = 0, At = T.X;
    // This is a sweep over the sorted intervals: on a bar 0 ... 100 with covers 10 ... 30 and 20
    // ... 50, the gaps are 10 and 50, so 50 is free.
    for (const auto &[L, R] : Cover) {
        Free = std::max(Free, L - At);
        At = std::max(At, R);
    }
    return std::max(Free, T.X + T.W - At);
}

// What a place leaves of the title bars below it: the shortest free stretch of those it cuts
// below MinFree, or below what was free of them (Free, each one's without the place) where that
// was less; MinFree when it cuts none so far.
int PlaceLeaves(const TIsoPlace &P, const std::vector<TIsoPlace> &Others, const std::vector<int> &Free, int Step,
                int MinFree)
{
    int Least = MinFree;
    for (size_t K = 0; K < Others.size(); ++K) {
        const int After = TitleBarFree(Others, K, Step, &P);
        // A bar already below MinFree counts only if the place makes it shorter still: with Free
        // 20 and MinFree 40, After 15 counts but After 20 does not.
        if (After < std::min(Free[K], MinFree)) Least = std::min(Least, After);
    }
    return Least;
}

// The places of a cascade of windows W x H in the area: rounds of places Step pixels apart down and
// right, round R starting at (R Shift, 0), each place keeping the window wholly inside.
void CascadePlaces(std::vector<std::pair<int, int>> &Places, int W, int H, int ClientW, int ClientH, int Step,
                   int Shift)
{
    for (int R = 0; R * Shift + W <= ClientW; ++R) {
        // Each round is limited by both the right and the bottom edge: 800 x 600 with a 400 x 300
        // window and Step 20 gives min(20, 15) + 1 = 16 places.
        const int Count = std::min((ClientW - W - R * Shift) / Step, (ClientH - H) / Step) + 1;
        for (int K = 0; K < Count; ++K) Places.emplace_back(R * Shift + K * Step, K * Step);
    }
}
} // namespace

TIsoPlace IsoGraphicPlace(int Index, int W, int H, int ClientW, int ClientH, int Step,
                          const std::vector<TIsoPlace> &Others)
{
    // A positive Step keeps the divisions below defined and the loops advancing.
    Step = std::max(1, Step);
    // A title bar stays reachable while this much of it is free.
    const int MinFree = 4 * Step;
    std::vector<int> Free(Others.size());
    // Each bar's free stretch is measured once without the new window, as the baseline for
    // PlaceLeaves.
    for (size_t K = 0; K < Others.size(); ++K) Free[K] = TitleBarFree(Others, K, Step, nullptr);
    if (Index <= 0) {
        const int FullW = std::max(300, ClientW - 181), FullH = std::max(250, ClientH - 40);
        // Moved down the diagonal, it keeps its right and bottom edges.
        for (int K = 0;; ++K) {
            const int At = K * Step;
            // K = 0 is always tried; the diagonal stops once the window would shrink below 300 x
            // 250.
            if (K > 0 && (FullW - At < 300 || FullH - At < 250)) break;
            const TIsoPlace P{At, At, FullW - At, FullH - At};
            if (PlaceLeaves(P, Others, Free, Step, MinFree) == MinFree) return P;
        }
        return {0, 0, FullW, FullH};
    }
    // A later window's size is cut to the area, but never below 1 x 1.
    W = std::max(1, std::min(W, ClientW));
    H = std::max(1, std::min(H, ClientH));
    // A new round starts far enough right that the rounds before it keep MinFree of every title
    // bar; the Index-th place of these rounds comes first. Where none of them will do, every
    // place a whole number of steps from the corner is tried, row by row, and failing all, the
    // place that leaves most of the title bar it cuts into most.
    const int Column = (ClientH - H) / Step + 1;
    std::vector<std::pair<int, int>> Places;
    // For example, with Step 20, ClientH 600 and H 300, a round holds 16 places and the next round
    // starts 80 + 300 = 380 pixels to the right.
    CascadePlaces(Places, W, H, ClientW, ClientH, Step, MinFree + (Column - 1) * Step);
    if (Places.empty()) return {0, 0, W, H};
    // The rotation wraps Index around the cascade, so the Index-th place is tried first and the
    // rest follow in order.
    std::rotate(Places.begin(), Places.begin() + std::ptrdiff_t(size_t(Index) % Places.size()), Places.end());
    for (int Y = 0; Y + H <= ClientH; Y += Step)
        for (int X = 0; X + W <= ClientW; X += Step) Places.emplace_back(X, Y);
    TIsoPlace Best{Places[0].first, Places[0].second, W, H};
    // Starting below any real result means the first candidate becomes Best even if it leaves 0.
    int BestLeaves = -1;
    for (const auto &[X, Y] : Places) {
        const TIsoPlace P{X, Y, W, H};
        const int Leaves = PlaceLeaves(P, Others, Free, Step, MinFree);
        if (Leaves == MinFree) return P;
        if (Leaves > BestLeaves) {
            Best = P;
            BestLeaves = Leaves;
        }
    }
    return Best;
}
