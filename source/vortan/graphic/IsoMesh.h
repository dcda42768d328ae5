#pragma once
// The surface of an objective grid in the plot's world cube (-10 ... 10 on every axis), without
// OpenGL: mesh nodes with colours and normals, the height scale and its inverse, the quads and
// lines the display lists are compiled from, and the view's mouse rules.
#include "vortan/graphic/Vector3D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TIsoArray;

struct TIsoMeshNode {
    TVector3D Vertex;
    TVector3D Normal;
    uint8_t Color[4] = {0, 0, 0, 255}; // RGBA
    bool Valid = false;                // computed and feasible
    double Value = 0;                  // the cell's F(X)
};

struct TIsoQuadCorner {
    TVector3D Vertex;
    TVector3D Normal;
    uint8_t Color[4] = {0, 0, 0, 255};
};

// Corners q, r, s, t in drawing order.
struct TIsoQuad {
    TIsoQuadCorner Corner[4];
};

struct TIsoLine {
    TVector3D From, To;
};

class TIsoMesh {
public:
    // A 10 x 10 mesh over -5 ... 5 on all axes until a grid is set.
    TIsoMesh();

    // Samples every BlockSize-th cell (locking the grid while reading), takes the grid's ranges and
    // its value maximum as the uncompressed maximum, then builds vertices and normals.
    void SetGrid(TIsoArray *Grid, int BlockSize);

    int BlockSize() const { return FBlockSize; }
    int Rows() const { return FRows; }
    int Columns() const { return FColumns; }
    const TIsoMeshNode &Node(int I, int J) const { return FNodes[static_cast<size_t>(I) * FColumns + J]; }

    // World ranges: x and y of the grid, z from the value minimum to the (compressed) maximum.
    double XMin() const { return FXMin; }
    double XMax() const { return FXMax; }
    double YMin() const { return FYMin; }
    double YMax() const { return FYMax; }
    double ZMin() const { return FZMin; }
    double ZMax() const { return FZMax; }
    // The grid's value range (the plane and its labels refer to it).
    double ValueMin() const { return FValueMin; }
    double ValueMax() const { return FValueMax; }

    // Height of a value in the cube, and its true inverse (for the z tick labels).
    double ScaleZ(double V) const;
    double UnscaleZ(double S) const;
    // A value point (x, y, F) in world coordinates.
    TVector3D MapPoint(double X, double Y, double V) const;

    // Height scale and cut switches; each rebuilds what depends on it and reports whether anything
    // changed.
    bool SetLogScaling(bool On);
    bool SetLogBase(float Base);
    // 0 = off; switching on keeps the maximum, switching off restores it.
    bool SetZCompression(int Compression);
    bool SetSkipInvalid(bool On);
    bool SetCutPeaks(bool On);
    bool SetPlane(bool On);
    bool SetPlaneHeight(int Height); // 0 ... 100
    bool LogScaling() const { return FLogScaling; }
    float LogBase() const { return FLogBase; }
    int ZCompression() const { return FZCompression; }
    bool SkipInvalid() const { return FSkipInvalid; }
    bool CutPeaks() const { return FCutPeaks; }
    bool Plane() const { return FPlane; }
    int PlaneHeight() const { return FPlaneHeight; }

    // The plane's height in the cube; "Spitzen kürzen" cuts there too.
    double PlaneZ() const;

    // Recomputes vertex heights and normals from the sampled values.
    void BuildMesh();

    // What the display lists hold. The mesh itself is never changed by drawing.
    void SurfaceQuads(std::vector<TIsoQuad> &Quads) const;
    void OutlineQuads(std::vector<TIsoQuad> &Quads) const;
    void NormalLines(std::vector<TIsoLine> &Lines) const;

private:
    void ComputeNormals();
    void ResetMesh(int Rows, int Columns);
    // The cells' quads; a surface keeps a cell with one invalid corner, an outline does not.
    void CollectQuads(std::vector<TIsoQuad> &Quads, bool Outline) const;

    int FBlockSize = 27;
    int FRows = 10, FColumns = 10;
    std::vector<TIsoMeshNode> FNodes;
    double FXMin = -5, FXMax = 5, FYMin = -5, FYMax = 5, FZMin = -5, FZMax = 5;
    double FSavedZMax = 5;
    double FValueMin = -5, FValueMax = 5;
    bool FLogScaling = false;
    float FLogBase = 1;
    int FZCompression = 0;
    bool FSkipInvalid = false, FCutPeaks = false, FPlane = false;
    int FPlaneHeight = 0;
};

// The view: angles in degrees about x, y and z, and the translation of the model.
struct TIsoView {
    TVector3D Angles{300, 0, 310};
    TVector3D Translation{0, 4, -42};
};

// An angle brought into 0 ... 360 by adding or subtracting 360 once.
float IsoWrapAngle(float A);

// A mouse move by (Dx, Dy) pixels with the given buttons held; true when the view changed.
// Left and right: move in x and depth; left: rotate; right: move in the screen plane.
bool IsoViewMouseMove(TIsoView &View, bool Left, bool Right, int Dx, int Dy);

// A drag released HeldMs after its press spins when that lies strictly between MinMs and MaxMs.
bool IsoSpinStarts(long long HeldMs, int MinMs, int MaxMs);
// The spin speed of a drag: its way from press to release, each component limited to +-MaxSpin.
void IsoSpinSpeed(int Dx, int Dy, int MaxSpin, int &SpeedX, int &SpeedY);
// One spin tick.
void IsoViewSpinTick(TIsoView &View, int SpeedX, int SpeedY);

// Which box edges carry tick labels, from the translation rotated by the view angles.
struct TIsoTickPlacement {
    bool XTicks = false;
    float XEdgeY = 0; // x ticks along the edge y = XEdgeY, z = -10
    bool YTicks = false;
    float YEdgeX = 0; // y ticks along the edge x = YEdgeX, z = -10
    bool ZTicks = false;
    float ZEdgeX = 0, ZEdgeY = 0; // z ticks along the vertical edge (ZEdgeX, ZEdgeY)
};
TIsoTickPlacement IsoTickPlacement(const TIsoView &View);

// Whether a label at At, put beside the box point Base, lies left of Base in the picture; such a
// label ends at At, so that it reads away from the box and the labels of two edges that meet at a
// corner do not overlap.
bool IsoLabelLeftOf(const TIsoView &View, const TVector3D &Base, const TVector3D &At);

// A tick value rounded to four significant digits of the step between ticks, so that a tick a
// rounding error away from a round value is labelled with that value.
double IsoTickRound(double V, double Step);

// One tick of the coordinate box: a line from Base to Tip pointing away from the box, and its
// value's label at At, ending there when it lies left of Base in the picture (IsoLabelLeftOf).
struct TIsoBoxTick {
    int Axis = 0; // 0 x, 1 y, 2 z
    double Value = 0;
    TVector3D Base, Tip, At;
    bool EndsAt = false;
};
// The ticks of the box's labelled edges in the view (IsoTickPlacement), Divisions on each, evenly
// spread: x and y labelled with their range values, z with the value of its height (UnscaleZ).
// The z ticks point along x, away from the x ticks' edge, whose far end shares their foot, so that
// the labels there stand apart.
std::vector<TIsoBoxTick> IsoBoxTicks(const TIsoView &View, const TIsoMesh &Mesh, int Divisions);
