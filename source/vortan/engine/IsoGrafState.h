#pragma once
// The objective graphic window's logic without windows: axis configuration, change flags and the
// batch protocol that decides between a new calculation and a repaint, track-bar scales, the
// readout under the mouse, the options dialog's results and the axes after n shrank.
#include "vortan/engine/FxResult.h"
#include "vortan/engine/IsoArray.h"
#include "vortan/engine/IsoGraphicFile.h"
#include "vortan/engine/IterVerlauf.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kIsoMaxVariables = 250;

// Roles of a variable in the axis configuration.
inline constexpr uint8_t arXAxis = 0;
inline constexpr uint8_t arYAxis = 1;
inline constexpr uint8_t arConstant = 2; // held at its Value
inline constexpr uint8_t arOptimum = 3;  // held at X*[i]

struct TIsoAxisEntry {
    uint8_t Role = arOptimum;
    double Value = 0;
};

struct TIsoAxisConfig {
    TFxMethod Objective;
    TFxFactory Evaluators; // one evaluator per grid worker; empty: the objective alone
    std::array<TIsoAxisEntry, kIsoMaxVariables + 1> Entries{}; // 1 ... 250
    double XMin = -1, XMax = 1, YMin = -1, YMax = 1;
    double Alpha = 0.2;
    uint8_t ColourMode = 0;
    TIsoAxisConfig();
};

// The variables with roles 0 and 1 within 1 ... n; 0 when there is none.
int IsoAxisVariable(const TIsoAxisConfig &C, uint8_t Role, int N);

// Change flags collected while a batch is open.
inline constexpr unsigned cfFxMethod = 0x01;
inline constexpr unsigned cfStartVector = 0x02;
inline constexpr unsigned cfOptVector = 0x04;
inline constexpr unsigned cfBounds = 0x08;
inline constexpr unsigned cfRanges = 0x10;
inline constexpr unsigned cfShowOpt = 0x20;
inline constexpr unsigned cfHistory = 0x40;
inline constexpr unsigned cfOptRole3 = 0x80;
inline constexpr unsigned cfAnimationEnd = 0x100;
inline constexpr unsigned cfCalcStopped = 0x200; // a calculation was stopped before its picture was complete

// What a dispatch of the change flags does.
struct TIsoDispatch {
    bool StartCalc = false;     // a new calculation (one under way is stopped first)
    bool Repaint2D = false;     // repaint the 2D plot, "F(X)-Variation" back to its minimum
    bool Rebuild3DPath = false; // rebuild the 3D path and redraw the 3D plot
};
TIsoDispatch IsoDispatch(unsigned Flags, bool Compiled);

// The batch protocol of the window's setters and of its batch and animation begin and end. Each
// call says what the window must do; the window stops the calculation, switches pages and
// dispatches.
class TIsoBatch {
public:
    // A setter's flags; true when they are to be dispatched at once (no batch open).
    bool Add(unsigned Flags);
    // A batch begins. The caller stops a running calculation and reports it (Interrupted).
    void Begin();
    // A batch ends; true when the batch closed and is to be dispatched (the auto-start timer
    // idle).
    bool End(bool AutoStartPending);
    // An animation begins; true when this window owns the animation (the caller repaints the 2D
    // plot).
    bool AnimationBegin();
    // The animation ends; true when the batch closed and is to be dispatched.
    bool AnimationEnd();
    // The collected flags, cleared; with cfCalcStopped while a stopped picture waits.
    unsigned Take();
    // A running calculation was stopped before its picture was complete, by anything but the
    // user's own stop (a batch, the window's deactivation, a run, a dialog): every dispatch starts
    // it anew, and so does the window's next activation, until a calculation starts.
    void Interrupted() { FInterrupted = true; }
    // A calculation started, or the user stopped it: no picture waits.
    void Settled() { FInterrupted = false; }
    // The window's activation is to start the stopped picture anew: no batch holds it back.
    bool ResumeDue() const { return FInterrupted && FDepth == 0; }

    bool Open() const { return FDepth > 0; }
    int Depth() const { return FDepth; }
    unsigned Flags() const { return FFlags; }
    bool Animating() const { return FAnimating; }
    bool OwnAnimation() const { return FOwnAnimation; }

private:
    int FDepth = 0;
    unsigned FFlags = 0;
    bool FAnimating = false;
    bool FOwnAnimation = false;
    bool FInterrupted = false;
};

// Copies the N values of Source that differ by more than 1e-16 from Target; true when any did.
// Changed[i] (when given) marks each changed index.
bool IsoCopyChanged(double *Target, const double *Source, int N, bool *Changed = nullptr);

// Track-bar scale: position P on Pmin ... Pmax stands for
// Vmin + (B^u - 1) / (B - 1) * (Vmax - Vmin), u = (P - Pmin) / (Pmax - Pmin).
double TrackBarValue(int P, int Pmin, int Pmax, double B, double Vmin, double Vmax);
// The inverse, rounded and limited to Pmin ... Pmax.
int TrackBarPosition(double V, int Pmin, int Pmax, double B, double Vmin, double Vmax);

// The readout of pixel (PX, PY) on a box W x H that shows the ranges.
struct TIsoReadout {
    bool Valid = false;
    int I = 0, J = 0;       // grid point, 1 ... 243
    double X = 0, Y = 0;    // its coordinates (magnitudes below 1e-9 as 0)
    double F = 0;           // its value (magnitudes up to 1e-12 as 0)
    bool FDefined = false;  // computed and feasible
};
// Reads the cell; the caller holds the grid's lock while a calculation may run.
TIsoReadout IsoReadoutAt(TIsoArray *Grid, double XMin, double XMax, double YMin, double YMax, int W, int H, int PX,
                         int PY);
// The three readout texts: x, y with 3 digits, F with 5 digits or "[undefiniert]"; empty when
// not valid.
void IsoReadoutTexts(const TIsoReadout &R, std::string &X, std::string &Y, std::string &F);

// Options dialog results: change bits 1 axis assignment or constant, 2 range, 4 colours.
inline constexpr int ocAxes = 1;
inline constexpr int ocRanges = 2;
inline constexpr int ocColours = 4;
// Takes the edited configuration into Config for the variables 1 ... N and reports the bits.
int IsoOptionsApply(TIsoAxisConfig &Config, const TIsoAxisConfig &Edited, int N);
// The dialog's axis choices: the variables with roles 0 and 1 within 1 ... N; where a role has
// none, the first of 1 and 2 that the other axis leaves free.
void IsoOptionsAxes(const TIsoAxisConfig &Config, int N, int &XVar, int &YVar);
// The dialog's refusals: "" when OK may close, else the German message. Swaps a minimum above
// its maximum in place.
std::string IsoOptionsCheck(int XVar, int YVar, double &XMin, double &XMax, double &YMin, double &YMax);

// Axis variables beyond N (after the project's variable count shrank): moves them, takes the
// new axis variable's bounds as its range; true when anything moved.
bool IsoAxesFollowN(TIsoAxisConfig &Config, int &XVar, int &YVar, int N, const double *Lower, const double *Upper);

// The vector of a click: axis variables at X and Y, role 3 at XStar, role 2 at its Value,
// components beyond N zero.
void IsoClickVector(const TIsoAxisConfig &Config, int XVar, int YVar, int N, double X, double Y, const double *XStar,
                    double *Out);

// The path record of a graphics file: X0 and X* projected, flags 0 with the optimum shown
// (else 1 and X* := X0), up to 5000 history points while the axis variables lie within 1 ... N.
void IsoBuildPath(TIsoPath &Path, int XVar, int YVar, int N, const double *X0, const double *XStar, bool ShowOpt,
                  const TIterVerlauf *History);

// The plane labels: the value with 2 decimals in the locale's format (DecimalPoint).
std::string IsoPlaneLabel(double V, char DecimalPoint);

// Resolution names of block sizes 27, 9, 3, 1; "" for others.
const char *IsoResolutionName(int BlockSize);

// V with a fixed number of decimals, padded with blanks on the left to Width characters.
std::string IsoFixedText(double V, int Decimals, int Width = 0, char DecimalPoint = '.');

// Save formats of the graphic window.
enum class TIsoSaveKind { Tsu, Bitmap, Jpeg };
struct TIsoSaveTarget {
    std::string FileName;
    TIsoSaveKind Kind = TIsoSaveKind::Tsu;
};
// A typed .tsu, .bmp, .jpg or .jpeg decides; without one the chosen filter (1 *.tsu, 2 *.bmp,
// 3 *.jpg, 4 all files) gives the format and its extension is added.
TIsoSaveTarget IsoSaveTarget(const std::string &FileName, int FilterIndex);

// A window's place in the window area, in pixels.
struct TIsoPlace {
    int X = 0, Y = 0, W = 0, H = 0;
};
// The place of a project's graphic window with Index (the number of its graphic windows before
// it) in a window area of ClientW x ClientH, where the windows Others stand already (in their
// stacking order, the lowest first). The first fills the top left, leaving 181 pixels on the right
// for the vector views and 40 below for the icons, at least 300 x 250. A later one keeps its size
// W x H, made to fit the area, and takes the Index-th place of the cascade: rounds of places Step
// pixels apart down and right, as many as keep the window wholly inside, each round starting at
// the top edge far enough right of the one before that four steps of every title bar of that
// round stay free. No window takes a place where it would hide more of a title bar below it than
// that (a title bar being the top Step pixels of a window): it passes over to the next place, the
// first window down the diagonal, keeping its right and bottom edges; a later one tries every
// place a whole number of steps from the corner too, and where every place hides some, it takes
// the one that leaves the longest stretch of the title bar it cuts into most.
TIsoPlace IsoGraphicPlace(int Index, int W, int H, int ClientW, int ClientH, int Step,
                          const std::vector<TIsoPlace> &Others = {});
