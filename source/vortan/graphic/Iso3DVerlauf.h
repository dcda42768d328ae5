#pragma once
// The iteration path of the surface plot: start (X0), end (X*) and the points between, each as
// (x, y, F(X)) in the grid's own units.
#include <vector>

struct TIsoPathPoint {
    double X = 0, Y = 0, Z = 0;
};

class TIso3DVerlauf {
public:
    void Clear();
    void SetStart(bool Valid, double X, double Y, double Z);
    void SetEnd(bool Valid, double X, double Y, double Z);
    // Replaces the points.
    void SetPoints(std::vector<TIsoPathPoint> Points);
    // False (P untouched) when that marker is not valid.
    bool GetStart(TIsoPathPoint &P) const;
    bool GetEnd(TIsoPathPoint &P) const;
    const std::vector<TIsoPathPoint> &Points() const { return FPoints; }

private:
    TIsoPathPoint FStart, FEnd;
    bool FStartValid = false, FEndValid = false;
    std::vector<TIsoPathPoint> FPoints;
};
