#pragma once
// Iteration history of a problem: the start vector and the reported best vectors, thinned by a
// movement filter so that at most 5000 vectors describe the whole path.
#include <cstdint>

constexpr int IterVerlaufMaxN = 250;
constexpr int IterVerlaufMaxCount = 5000;

struct TIterVerlauf {
    int32_t N = 0;
    int32_t Count = 0;
    const double *Lower = nullptr; // the owner's bounds, 250 each
    const double *Upper = nullptr;
    double Vectors[IterVerlaufMaxCount][IterVerlaufMaxN];
};

struct TIterVerlauf2D {
    struct TPoint {
        double X, Y;
    };
    int32_t Count = 0;
    TPoint Points[IterVerlaufMaxCount];
};

void IterVerlaufInit(TIterVerlauf &H, const double *Lower, const double *Upper);
bool IterVerlaufAdd(TIterVerlauf &H, const double *Vector);
bool IterVerlaufStart(TIterVerlauf &H, int N, const double *Vector);
bool IterVerlaufAppend(TIterVerlauf &H, int N, const double *Vector);
// Vector k (1-based) into Out (N values); Out stays as it is for a k out of range.
void IterVerlaufGetVector(const TIterVerlauf &H, int K, double *Out);
int IterVerlaufCount(const TIterVerlauf &H);

void IterVerlauf2DInit(TIterVerlauf2D &P);
void IterVerlauf2DClear(TIterVerlauf2D &P);
// Projection onto the variables Ix (x) and Iy (y), 1-based; empty for indexes outside 1 ... N.
void IterVerlauf2DBuild(TIterVerlauf2D &P, int N, int Ix, const TIterVerlauf *H, int Iy);
// Builds only while the projection is empty.
void IterVerlauf2DUpdate(TIterVerlauf2D &P, int N, int Ix, const TIterVerlauf *H, int Iy);
bool IterVerlauf2DGetPoint(const TIterVerlauf2D &P, int K, double &X, double &Y);
int IterVerlauf2DCount(const TIterVerlauf2D &P);
