#pragma once
// Graphics files for the viewer's tests, written by the engine's writer from known formulas, and
// one version-1.00 file written byte by byte.
#include "vortan/engine/IsoArray.h"
#include "vortan/engine/IsoGraphicFile.h"
#include "vortan/engine/OptStrategy.h"

#include <QImage>
#include <QRect>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tsufix {

// Grid point i (1 ... 243) of a range.
inline double At(double Min, double Max, int K)
{
    return Min + (Max - Min) * (K - 1) / 242.0;
}

// Fills the grid with F(x, y) (flags 3), Undefined cells with flags 0x01, and the value range.
inline void Fill(TIsoArray *G, double XMin, double XMax, double YMin, double YMax,
                 const std::function<double(double, double)> &F,
                 const std::function<bool(int, int)> &Undefined = nullptr, double Alpha = 1.0)
{
    IsoArraySetXRange(G, XMin, XMax);
    IsoArraySetYRange(G, YMin, YMax);
    IsoArraySetColorParams(G, 0, Alpha);
    for (int i = 1; i <= kIsoGridSize; ++i)
        for (int j = 1; j <= kIsoGridSize; ++j) {
            TIsoCell C;
            if (Undefined && Undefined(i, j)) {
                C.Flags = 0x01;
            } else {
                C.Value = F(At(XMin, XMax, i), At(YMin, YMax, j));
                C.Flags = 0x03;
                IsoArrayExtendValueRange(G, C.Value);
            }
            IsoArraySetCell(G, i, j, &C);
        }
    IsoArraySetFilled(G);
}

inline double Himmelblau(double X, double Y)
{
    const double A = X * X + Y - 11, B = X + Y * Y - 7;
    return A * A + B * B;
}

// A Nelder-Mead run on Himmelblau's function from (X0, Y0) within -5 ... 5: the start, then
// every new best point, as the workbench's history records them.
inline std::unique_ptr<TIsoPath> NelderMeadPath(double X0, double Y0)
{
    auto P = std::make_unique<TIsoPath>();
    P->Points[0] = {X0, Y0};
    P->Count = 1;
    const double Start[2] = {X0, Y0}, Lo[2] = {-5, -5}, Hi[2] = {5, 5};
    TOptParams O;
    O.N = 2;
    O.Strategy = stNelderMead;
    O.X = Start;
    O.XMin = Lo;
    O.XMax = Hi;
    O.Params.NMStartStep = 0.05;
    O.Callback = [&](TOptMessage &M) {
        if (M.Code == omEvaluate) {
            const double *X = static_cast<const double *>(M.P1);
            auto &R = *static_cast<TFxResult *>(M.P2);
            R.Value = Himmelblau(X[0], X[1]);
            R.Flags = 3;
            R.Valid = 1;
        } else if (M.Code == omNewBest) {
            const auto &B = *static_cast<const TOptNewBest *>(M.P1);
            if (P->Count < kIsoPathCapacity)
                P->Points[size_t(P->Count++)] = {B.X[0], B.X[1]};
            P->XStar = {B.X[0], B.X[1]};
        } else if (M.Code == omPollStop) {
            *static_cast<uint8_t *>(M.P2) = 0;
        }
    };
    RunStrategy(O);
    P->X0 = {X0, Y0};
    P->Flags = 0;
    return P;
}

// Writes the Himmelblau grid over -5 ... 5 (colour exponent 0.35) with a Nelder-Mead path from
// (X0, Y0).
inline bool WriteHimmelblau(const std::string &File, double X0 = 0.5, double Y0 = 4.5)
{
    TIsoArrayHolder H;
    Fill(H.Grid, -5, 5, -5, 5, Himmelblau, nullptr, 0.35);
    return IsoArraySaveToFile(H.Grid, File, *NelderMeadPath(X0, Y0));
}

inline void PutDouble(std::vector<uint8_t> &B, size_t At, double V)
{
    uint64_t U;
    std::memcpy(&U, &V, 8);
    for (int k = 0; k < 8; ++k)
        B[At + size_t(k)] = uint8_t(U >> (8 * k));
}

// A version-1.00 file: 2110 records of 256 bytes; F = x + y over 0 ... 1 x 0 ... 2, a path part
// that must not be read (it carries nonsense).
inline bool WriteVersion100(const std::string &File)
{
    std::vector<uint8_t> B(2110 * 256, 0);
    std::memcpy(B.data(), "[VELMAR-1.00]", 13);
    B[13] = 13;
    B[14] = 10;
    B[15] = 26;
    PutDouble(B, 16, 0);
    PutDouble(B, 24, 1);
    PutDouble(B, 32, 0);
    PutDouble(B, 40, 2);
    PutDouble(B, 48, 0);
    PutDouble(B, 56, 3);
    PutDouble(B, 64, 1);
    // Cells k = 1 ... 59049: 20 in record 1 at 72, 28 per record from record 2, 5 in record 2110.
    for (int k = 1; k <= 59049; ++k) {
        size_t Pos;
        if (k <= 20)
            Pos = 72 + size_t(k - 1) * 9;
        else if (k <= 59044)
            Pos = 256 * size_t(1 + (k - 21) / 28) + size_t((k - 21) % 28) * 9;
        else
            Pos = 256 * 2109 + size_t(k - 59045) * 9;
        const int i = (k - 1) % 243 + 1, j = (k - 1) / 243 + 1;
        PutDouble(B, Pos, At(0, 1, i) + At(0, 2, j));
        B[Pos + 8] = 0x03;
    }
    const size_t R = 256 * 2109;
    B[R + 45] = 26;
    B[R + 46] = 13;
    B[R + 47] = 10;
    std::memcpy(B.data() + R + 48, "[POINTS]", 8);
    B[R + 92] = 0; // flags 0 and a point count that a version-1.00 reader must ignore
    B[R + 94] = 0x10;
    std::ofstream Out(File, std::ios::binary);
    Out.write(reinterpret_cast<const char *>(B.data()), std::streamsize(B.size()));
    return bool(Out);
}

// Pure black pixels in R: the path's colour, never one of the grid's.
inline int BlackPixels(const QImage &B, const QRect &R)
{
    int N = 0;
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            N += (B.pixel(x, y) & 0xFFFFFF) == 0;
    return N;
}

} // namespace tsufix
