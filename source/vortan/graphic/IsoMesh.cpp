/*
 * Samples an objective grid into a node mesh on the world cube -10 ... 10, with a linear or
 * logarithmic height scale and its exact inverse. SetGrid copies values, validity and colours and
 * then calls BuildMesh, which alone turns values into vertices and normals. The scale setters
 * rebuild at once, while the skip, cut and plane switches act only in the next CollectQuads or
 * NormalLines. The free functions turn drags, spin ticks and the view into view changes and placed
 * box ticks.
 */
#include "vortan/graphic/IsoMesh.h"

#include "vortan/engine/IsoArray.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

// Position of V in Min ... Max as 0 ... 1; 0 for a range that is empty or not finite.
double Fraction(double V, double Min, double Max)
{
    const double Span = Max - Min;
    // The negated tests also catch NaN, so a degenerate range puts every value at 0 instead of
    // dividing by zero.
    if (!(Span > 0) || !std::isfinite(Span)) return 0;
    if (!(V >= Min)) return 0; // also NaN
    if (V >= Max) return 1;
    return (V - Min) / Span;
}

// Cube coordinate of an x or y value; the middle for an empty range.
float MapAxis(double V, double Min, double Max)
{
    const double Span = Max - Min;
    if (!(Span > 0) || !std::isfinite(Span) || !std::isfinite(V)) return 0;
    // Range 2 ... 6: V = 2 gives -10, V = 4 gives 0, V = 6 gives 10; values outside the range are
    // not clamped.
    return static_cast<float>((V - Min) / Span * 20 - 10);
}

// Stores V; true when that changed the field.
template <class T>
bool Change(T &Field, T V)
{
    if (Field == V) return false;
    Field = V;
    return true;
}

// Non-finite limits are both replaced by the fallback pair; reversed ones are swapped, so
// afterwards Min <= Max.
void SaneRange(double &Min, double &Max, double FallbackMin, double FallbackMax)
{
    if (!std::isfinite(Min) || !std::isfinite(Max)) {
        Min = FallbackMin;
        Max = FallbackMax;
    }
    if (Min > Max) std::swap(Min, Max);
}

} // namespace

TIsoMesh::TIsoMesh() { ResetMesh(10, 10); BuildMesh(); }

void TIsoMesh::ResetMesh(int Rows, int Columns)
{
    FRows = Rows;
    FColumns = Columns;
    FNodes.assign(static_cast<size_t>(Rows) * Columns, TIsoMeshNode{});
}

void TIsoMesh::SetGrid(TIsoArray *Grid, int BlockSize)
{
    if (!Grid) return;
    // At least two nodes per axis.
    FBlockSize = std::clamp(BlockSize, 1, (kIsoGridSize - 1) / 2);
    const int N = kIsoGridSize / FBlockSize;
    // The lock spans every range and cell read below, so all of them come from one state of the
    // grid.
    std::lock_guard<std::recursive_mutex> Lock(Grid->Lock);
    double Min = -1, Max = 1;
    // Without a reported x range the previous one stays, and likewise for y, whereas the value
    // range falls back to 0 ... 1.
    if (IsoArrayGetXRange(Grid, Min, Max)) {
        SaneRange(Min, Max, -1, 1);
        FXMin = Min;
        FXMax = Max;
    }
    Min = -1;
    Max = 1;
    if (IsoArrayGetYRange(Grid, Min, Max)) {
        SaneRange(Min, Max, -1, 1);
        FYMin = Min;
        FYMax = Max;
    }
    Min = 0;
    Max = 1;
    if (!IsoArrayGetValueRange(Grid, Min, Max)) {
        Min = 0;
        Max = 1;
    }
    SaneRange(Min, Max, 0, 1);
    FValueMin = FZMin = Min;
    // A new grid's maximum, never a stale one, is what the compression adds to.
    FValueMax = FZMax = FSavedZMax = Max;
    if (FRows != N || FColumns != N) ResetMesh(N, N);
    for (int i = 0; i < FRows; ++i)
        for (int j = 0; j < FColumns; ++j) {
            TIsoMeshNode &Node = FNodes[static_cast<size_t>(i) * FColumns + j];
            // Cells are addressed from 1: block size 3 reads cells 1, 4, 7 and so on.
            const int I = i * FBlockSize + 1, J = j * FBlockSize + 1;
            TIsoCell Cell;
            if (!IsoArrayGetCell(Grid, I, J, &Cell)) Cell = TIsoCell{};
            Node.Value = Cell.Value;
            // Valid needs both low flag bits and a finite value; the colour is read regardless.
            Node.Valid = (Cell.Flags & 3) == 3 && std::isfinite(Cell.Value);
            const TIsoColor C = IsoArrayCellColor(Grid, I, J);
            Node.Color[0] = static_cast<uint8_t>(IsoColorRed(C));
            Node.Color[1] = static_cast<uint8_t>(IsoColorGreen(C));
            Node.Color[2] = static_cast<uint8_t>(IsoColorBlue(C));
            Node.Color[3] = 255;
        }
    BuildMesh();
}

double TIsoMesh::ScaleZ(double V) const
{
    // E is the value's place in ZMin ... ZMax. A base B > 1 stretches the top: B = 10 and E = 0.5
    // give 1 - log(5.5) / log(10) = 0.26, height -4.8. A base below -1 stretches the bottom;
    // magnitudes up to 1 stay linear.
    const double E = Fraction(V, FZMin, FZMax);
    const double B = FLogBase;
    if (!FLogScaling || std::fabs(B) <= 1) return E * 20 - 10;
    if (B > 1) return (1 - std::log((B - 1) * (1 - E) + 1) / std::log(B)) * 20 - 10;
    const double A = -B;
    return std::log((A - 1) * E + 1) / std::log(A) * 20 - 10;
}

double TIsoMesh::UnscaleZ(double S) const
{
    // F is clamped, so heights beyond the cube give ZMin or ZMax; each branch solves ScaleZ's
    // formula for E.
    const double F = std::clamp((S + 10) / 20, 0.0, 1.0);
    const double B = FLogBase;
    double E = F;
    if (FLogScaling && std::fabs(B) > 1) {
        if (B > 1)
            E = 1 - (std::pow(B, 1 - F) - 1) / (B - 1);
        else
            E = (std::pow(-B, F) - 1) / (-B - 1);
    }
    const double Span = FZMax - FZMin;
    if (!(Span > 0) || !std::isfinite(Span)) return FZMin;
    return FZMin + E * Span;
}

TVector3D TIsoMesh::MapPoint(double X, double Y, double V) const
{
    return {MapAxis(X, FXMin, FXMax), MapAxis(Y, FYMin, FYMax), static_cast<float>(ScaleZ(V))};
}

bool TIsoMesh::SetLogScaling(bool On)
{
    if (FLogScaling == On) return false;
    FLogScaling = On;
    BuildMesh();
    return true;
}

bool TIsoMesh::SetLogBase(float Base)
{
    if (FLogBase == Base || !std::isfinite(Base)) return false;
    FLogBase = Base;
    BuildMesh();
    return true;
}

bool TIsoMesh::SetZCompression(int Compression)
{
    Compression = std::clamp(Compression, 0, 100);
    if (FZCompression == Compression) return false;
    // Leaving 0 saves the maximum and returning to 0 restores it; between nonzero levels the saved
    // value stays, so BuildMesh always adds to the uncompressed maximum.
    if (FZCompression == 0) FSavedZMax = FZMax;
    else if (Compression == 0) FZMax = FSavedZMax;
    FZCompression = Compression;
    BuildMesh();
    return true;
}

// These do not rebuild: CollectQuads and NormalLines read the switches on every call.
bool TIsoMesh::SetSkipInvalid(bool On) { return Change(FSkipInvalid, On); }
bool TIsoMesh::SetCutPeaks(bool On) { return Change(FCutPeaks, On); }
bool TIsoMesh::SetPlane(bool On) { return Change(FPlane, On); }

bool TIsoMesh::SetPlaneHeight(int Height) { return Change(FPlaneHeight, std::clamp(Height, 0, 100)); }

double TIsoMesh::PlaneZ() const
{
    // The plane spans the value range, not the compressed cube. Linear scale, heights -10 and 10,
    // plane height 25: -10 + 20 * 0.25 = -5.
    const double Low = ScaleZ(FValueMin), High = ScaleZ(FValueMax);
    return Low + (High - Low) * FPlaneHeight / 100.0;
}

void TIsoMesh::BuildMesh()
{
    // Compression lifts ZMax by 8^(level / 10), pressing the surface down: level 10 adds 8, level
    // 100 about 1.07e9.
    if (FZCompression > 0) FZMax = FSavedZMax + std::pow(8.0, FZCompression / 10.0);
    // Vertex x and y come from node indices, not the grid's ranges: 10 rows give a spacing of 20 /
    // 9; at least two rows and columns keep the divisor nonzero.
    const float Di = 20.0f / static_cast<float>(FRows - 1), Dj = 20.0f / static_cast<float>(FColumns - 1);
    for (int i = 0; i < FRows; ++i)
        for (int j = 0; j < FColumns; ++j) {
            TIsoMeshNode &Node = FNodes[static_cast<size_t>(i) * FColumns + j];
            Node.Vertex = {-10 + i * Di, -10 + j * Dj, static_cast<float>(ScaleZ(Node.Value))};
        }
    ComputeNormals();
}

void TIsoMesh::ComputeNormals()
{
    for (int i = 0; i < FRows; ++i)
        for (int j = 0; j < FColumns; ++j) {
            const TVector3D &P = Node(i, j).Vertex;
            // Edges towards the neighbours in turn: i-1, j-1, i+1, j+1 (and back to i-1).
            const int Ni[4] = {i - 1, i, i + 1, i};
            const int Nj[4] = {j, j - 1, j, j + 1};
            TVector3D Edge[4];
            bool Has[4];
            for (int k = 0; k < 4; ++k) {
                Has[k] = Ni[k] >= 0 && Ni[k] < FRows && Nj[k] >= 0 && Nj[k] < FColumns;
                if (Has[k]) Edge[k].Subtract(Node(Ni[k], Nj[k]).Vertex, P);
            }
            TVector3D Sum;
            // Each pair of consecutive edges that both exist adds its cross product: an inner node
            // sums four, a border node two, a corner one; Normalize leaves a zero sum unchanged.
            for (int k = 0; k < 4; ++k) {
                const int m = (k + 1) % 4;
                if (!Has[k] || !Has[m]) continue;
                TVector3D C;
                C.Cross(Edge[k], Edge[m]);
                Sum.Add(Sum, C);
            }
            Sum.Normalize();
            FNodes[static_cast<size_t>(i) * FColumns + j].Normal = Sum;
        }
}

namespace {

// The quad of the nodes as they are.
TIsoQuad QuadOf(const TIsoMeshNode *const N[4])
{
    TIsoQuad Q;
    for (int k = 0; k < 4; ++k) {
        Q.Corner[k].Vertex = N[k]->Vertex;
        Q.Corner[k].Normal = N[k]->Normal;
        std::copy(N[k]->Color, N[k]->Color + 4, Q.Corner[k].Color);
    }
    return Q;
}

bool AtOrBelow(const TIsoQuad &Q, float Z)
{
    return std::all_of(std::begin(Q.Corner), std::end(Q.Corner), [Z](const TIsoQuadCorner &C) { return C.Vertex.Z <= Z; });
}

} // namespace

void TIsoMesh::SurfaceQuads(std::vector<TIsoQuad> &Quads) const
{
    CollectQuads(Quads, false);
}

void TIsoMesh::OutlineQuads(std::vector<TIsoQuad> &Quads) const
{
    CollectQuads(Quads, true);
}

void TIsoMesh::CollectQuads(std::vector<TIsoQuad> &Quads, bool Outline) const
{
    Quads.clear();
    const bool Cut = FPlane && FCutPeaks;
    const float CutZ = static_cast<float>(PlaneZ());
    for (int i = 0; i + 1 < FRows; ++i)
        for (int j = 0; j + 1 < FColumns; ++j) {
            // Corners go round the cell, so corner k's neighbours are k + 3 and k + 1 modulo 4.
            const TIsoMeshNode *N[4] = {&Node(i, j), &Node(i + 1, j), &Node(i + 1, j + 1), &Node(i, j + 1)};
            TIsoQuad Q = QuadOf(N);
            if (FSkipInvalid) {
                int ValidCount = 0, Invalid = -1;
                for (int k = 0; k < 4; ++k) {
                    if (N[k]->Valid) ++ValidCount;
                    else Invalid = k;
                }
                // Outlines need four valid corners, surfaces three; the single invalid corner is
                // then moved and given the next corner's colour.
                if (ValidCount < (Outline ? 4 : 3)) continue;
                if (ValidCount == 3) {
                    // Drawn at the middle of its two neighbours, in this copy only.
                    TIsoQuadCorner &C = Q.Corner[Invalid];
                    const TVector3D &A = N[(Invalid + 3) % 4]->Vertex, &B = N[(Invalid + 1) % 4]->Vertex;
                    C.Vertex = {(A.X + B.X) / 2, (A.Y + B.Y) / 2, (A.Z + B.Z) / 2};
                    C.Normal = {};
                    std::copy(N[(Invalid + 1) % 4]->Color, N[(Invalid + 1) % 4]->Color + 4, C.Color);
                }
            }
            // A quad with any corner above the cut is dropped whole, not clipped.
            if (Cut && !AtOrBelow(Q, CutZ)) continue;
            Quads.push_back(Q);
        }
}

void TIsoMesh::NormalLines(std::vector<TIsoLine> &Lines) const
{
    Lines.clear();
    for (const TIsoMeshNode &N : FNodes) {
        if (FSkipInvalid && !N.Valid) continue;
        TIsoLine L{N.Vertex, {}};
        L.To.Add(N.Vertex, N.Normal);
        Lines.push_back(L);
    }
}

float IsoWrapAngle(float A)
{
    // One step only: -10 becomes 350, 370 becomes 10, but -400 becomes -40.
    if (A < 0) return A + 360;
    if (A > 360) return A - 360;
    return A;
}

bool IsoViewMouseMove(TIsoView &View, bool Left, bool Right, int Dx, int Dy)
{
    // A jump (a lost grab, a warped pointer) is no drag.
    if (std::abs(Dx) >= 100 || std::abs(Dy) >= 100) return false;
    // Eight pixels move one cube unit and two pixels turn one degree; vertical motion turns about
    // x, horizontal about z.
    if (Left && Right) {
        View.Translation.X += Dx / 8.0f;
        View.Translation.Z += -Dy / 8.0f;
    } else if (Left) {
        View.Angles.X = IsoWrapAngle(View.Angles.X + Dy / 2.0f);
        View.Angles.Z = IsoWrapAngle(View.Angles.Z + Dx / 2.0f);
    } else if (Right) {
        View.Translation.X += Dx / 8.0f;
        View.Translation.Y += -Dy / 8.0f;
    } else {
        return false;
    }
    return true;
}

// Both bounds are exclusive: with 200 and 800, a hold of exactly 200 ms does not spin.
bool IsoSpinStarts(long long HeldMs, int MinMs, int MaxMs) { return HeldMs > MinMs && HeldMs < MaxMs; }

void IsoSpinSpeed(int Dx, int Dy, int MaxSpin, int &SpeedX, int &SpeedY)
{
    MaxSpin = std::abs(MaxSpin);
    SpeedX = std::clamp(Dx, -MaxSpin, MaxSpin);
    SpeedY = std::clamp(Dy, -MaxSpin, MaxSpin);
}

void IsoViewSpinTick(TIsoView &View, int SpeedX, int SpeedY)
{
    // Speeds are tenths of a degree per tick: speed 30 turns 3 degrees.
    View.Angles.X = IsoWrapAngle(View.Angles.X + SpeedY / 10.0f);
    View.Angles.Z = IsoWrapAngle(View.Angles.Z + SpeedX / 10.0f);
}

TIsoTickPlacement IsoTickPlacement(const TIsoView &View)
{
    // The translation turned by the view angles decides: its x or y beyond ±10 switches the
    // matching ticks on, and its sign picks the edge.
    TVector3D C = View.Translation;
    C.RotateXYZ(View.Angles.X, View.Angles.Y, View.Angles.Z);
    TIsoTickPlacement P;
    P.YTicks = C.X > 10 || C.X < -10;
    P.YEdgeX = C.X > 10 ? -10.0f : 10.0f;
    P.XTicks = C.Y > 10 || C.Y < -10;
    P.XEdgeY = C.Y > 10 ? 10.0f : -10.0f;
    // The edges with ticks meet at the corner nearest the viewer; the z ticks go on the vertical
    // edge at the far end of the x ticks' edge, beside the surface rather than in front of it.
    P.ZTicks = P.XTicks || P.YTicks;
    P.ZEdgeX = -P.YEdgeX;
    P.ZEdgeY = P.XEdgeY;
    return P;
}

bool IsoLabelLeftOf(const TIsoView &View, const TVector3D &Base, const TVector3D &At)
{
    // Eye coordinates: turned about z, y and x, then moved, as the model-view matrix does; the
    // picture's x is proportional to x / -z.
    const auto Eye = [&View](TVector3D P) {
        P.RotateZYX(View.Angles.X, View.Angles.Y, View.Angles.Z);
        P.X += View.Translation.X;
        P.Y += View.Translation.Y;
        P.Z += View.Translation.Z;
        return P;
    };
    const TVector3D B = Eye(Base), A = Eye(At);
    // With either point at or behind the eye plane no comparison is made and false is returned.
    if (!(A.Z < 0 && B.Z < 0)) return false;
    return A.X / -A.Z < B.X / -B.Z;
}

double IsoTickRound(double V, double Step)
{
    Step = std::fabs(Step);
    if (!(Step > 0) || !std::isfinite(Step) || !std::isfinite(V)) return V;
    // Unit is a thousandth of the step's decade: step 0.25 gives Unit 1e-4, so 0.7500001 becomes
    // 0.75.
    const double Unit = std::pow(10.0, std::floor(std::log10(Step)) - 3);
    const double R = std::round(V / Unit) * Unit;
    return std::isfinite(R) ? R : V;
}

std::vector<TIsoBoxTick> IsoBoxTicks(const TIsoView &View, const TIsoMesh &Mesh, int Divisions)
{
    const TIsoTickPlacement P = IsoTickPlacement(View);
    // Two ticks at least keep N - 1 above zero; 5 divisions give ticks at -10, -5, 0, 5 and 10.
    const int N = std::max(2, Divisions);
    const float Step = 20.0f / static_cast<float>(N - 1);
    const double XStep = (Mesh.XMax() - Mesh.XMin()) / (N - 1), YStep = (Mesh.YMax() - Mesh.YMin()) / (N - 1),
                 ZStep = (Mesh.ZMax() - Mesh.ZMin()) / (N - 1);
    std::vector<TIsoBoxTick> Ticks;
    const auto Add = [&](int Axis, double Value, TVector3D Base, TVector3D Out) {
        TIsoBoxTick T;
        T.Axis = Axis;
        T.Value = Value;
        T.Base = Base;
        // Tip and label lie 1.5 and 2 units outward at the base's height, keeping every tick
        // horizontal.
        T.Tip = {Base.X + 1.5f * Out.X, Base.Y + 1.5f * Out.Y, Base.Z};
        T.At = {Base.X + 2.0f * Out.X, Base.Y + 2.0f * Out.Y, Base.Z};
        T.EndsAt = IsoLabelLeftOf(View, T.Base, T.At);
        Ticks.push_back(T);
    };
    // The edge coordinate's sign is the outward direction: XEdgeY = 10 gives +1.
    const float XOut = std::copysign(1.0f, P.XEdgeY), YOut = std::copysign(1.0f, P.YEdgeX),
                ZOut = std::copysign(1.0f, P.ZEdgeX);
    for (int k = 0; k < N; ++k) {
        const float T = -10 + static_cast<float>(k) * Step;
        if (P.XTicks) Add(0, IsoTickRound(Mesh.XMin() + XStep * k, XStep), {T, P.XEdgeY, -10}, {0, XOut, 0});
        if (P.YTicks) Add(1, IsoTickRound(Mesh.YMin() + YStep * k, YStep), {P.YEdgeX, T, -10}, {YOut, 0, 0});
        // z labels go through UnscaleZ, so a logarithmic scale shows true values at evenly spread
        // heights; rounding uses the linear step.
        if (P.ZTicks) Add(2, IsoTickRound(Mesh.UnscaleZ(T), ZStep), {P.ZEdgeX, P.ZEdgeY, T}, {ZOut, 0, 0});
    }
    return Ticks;
}
