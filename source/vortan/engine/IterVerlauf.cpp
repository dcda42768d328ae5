/*
 * Keeps an iteration history in fixed arrays and projects it onto two chosen variables. Init binds
 * the owner's bounds and empties the history. Start sets the dimension and stores the first
 * vector, and Append adds later vectors of the same dimension; both go through Add, which drops a
 * vector that moved too little from the last one stored. The 2D projection copies two coordinates
 * of every stored vector, and through Update it is rebuilt only after Clear has emptied it.
 */
#include "vortan/engine/IterVerlauf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

void IterVerlaufInit(TIterVerlauf &H, const double *Lower, const double *Upper)
{
    H.N = 0;
    H.Count = 0;
    H.Lower = Lower;
    H.Upper = Upper;
}

bool IterVerlaufAdd(TIterVerlauf &H, const double *Vector)
{
    // N = 0 passes this check, and then only zero bytes are copied.
    if (!Vector || H.Count >= IterVerlaufMaxCount || H.N < 0 || H.N > IterVerlaufMaxN) return false;
    // The first vector, or a history without bounds, is stored with no movement test.
    if (H.Count > 0 && H.Lower && H.Upper) {
        // The required movement grows from 0.5 % of the range to 5 % as the history fills.
        const double s = std::min(0.05, 0.005 * std::exp(H.Count / 5000.0 * 2.302585092994));
        const double *last = H.Vectors[H.Count - 1];
        bool moved = false;
        // One coordinate moving far enough is enough. For example, with range 10 and s 0.005, a
        // move of 0.05 in any single variable keeps the vector.
        for (int i = 0; i < H.N && !moved; ++i)
            moved = std::fabs(Vector[i] - last[i]) >= s * std::fabs(H.Upper[i] - H.Lower[i]);
        if (!moved) return false;
    }
    std::memcpy(H.Vectors[H.Count], Vector, sizeof(double) * static_cast<size_t>(H.N));
    ++H.Count;
    return true;
}

bool IterVerlaufStart(TIterVerlauf &H, int N, const double *Vector)
{
    H.N = N;
    // Count is zeroed before Add, so the start vector always skips the movement test.
    H.Count = 0;
    return IterVerlaufAdd(H, Vector);
}

bool IterVerlaufAppend(TIterVerlauf &H, int N, const double *Vector)
{
    // A different dimension is refused; only Start changes N.
    return N == H.N && IterVerlaufAdd(H, Vector);
}

void IterVerlaufGetVector(const TIterVerlauf &H, int K, double *Out)
{
    if (K < 1 || K > H.Count || !Out) return;
    std::memcpy(Out, H.Vectors[K - 1], sizeof(double) * static_cast<size_t>(H.N));
}

int IterVerlaufCount(const TIterVerlauf &H)
{
    return H.Count;
}

void IterVerlauf2DInit(TIterVerlauf2D &P)
{
    P.Count = 0;
    std::fill(std::begin(P.Points), std::end(P.Points), TIterVerlauf2D::TPoint{0, 0});
}

void IterVerlauf2DClear(TIterVerlauf2D &P)
{
    P.Count = 0;
}

void IterVerlauf2DBuild(TIterVerlauf2D &P, int N, int Ix, const TIterVerlauf *H, int Iy)
{
    P.Count = 0;
    if (!H || N > IterVerlaufMaxN || Ix < 1 || Ix > N || Iy < 1 || Iy > N) return;
    const int count = std::min(H->Count, IterVerlaufMaxCount);
    for (int k = 0; k < count; ++k) P.Points[k] = {H->Vectors[k][Ix - 1], H->Vectors[k][Iy - 1]};
    P.Count = count;
}

void IterVerlauf2DUpdate(TIterVerlauf2D &P, int N, int Ix, const TIterVerlauf *H, int Iy)
{
    // Once filled, the projection keeps its old points even after H has grown, until Clear empties
    // it.
    if (P.Count == 0) IterVerlauf2DBuild(P, N, Ix, H, Iy);
}

bool IterVerlauf2DGetPoint(const TIterVerlauf2D &P, int K, double &X, double &Y)
{
    if (K < 1 || K > P.Count) return false;
    X = P.Points[K - 1].X;
    Y = P.Points[K - 1].Y;
    return true;
}

int IterVerlauf2DCount(const TIterVerlauf2D &P)
{
    return P.Count;
}
