#pragma once
// The graphics file *.tsu: one objective grid with its ranges and the iteration path,
// as 256-byte records.
#include "vortan/engine/IsoArray.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int kIsoPathCapacity = 5000;

struct TIsoPoint {
    double X = 0;
    double Y = 0;
};

struct TIsoPath {
    TIsoPoint X0;
    TIsoPoint XStar;
    int16_t Flags = -1; // -1 no path; bit 0: no optimum
    int32_t Count = 0;
    std::array<TIsoPoint, kIsoPathCapacity> Points {}; // Points[0] is point 1
};

using TIsoRecordBuffer = std::array<uint8_t, 256>;

// 2 for "[VELMAR-1.10]", 1 for "[VELMAR-1.00]", else 0.
int CheckIsoGraphicHeader(const TIsoRecordBuffer &Buffer);
// Writes the grid (read under its lock) and the path; a failed save leaves no new file.
bool IsoArraySaveToFile(TIsoArray *Grid, const std::string &FileName, const TIsoPath &Path);
// Reads a file into the grid and the path; on failure the grid is reset and False returned.
bool ReadIsoGraphicFile(TIsoArray *Grid, const std::string &FileName, TIsoPath &Path);
void SetValueRangeFromHeader(TIsoArray *Grid, double Min, double Max);
