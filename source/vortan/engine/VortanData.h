#pragma once
// The data of one optimisation problem (formula set, bounds, start and best vectors, counters,
// iteration history) and its project file *.vtw.
#include "vortan/engine/FoCompiler.h"
#include "vortan/engine/FxResult.h"
#include "vortan/engine/IterVerlauf.h"
#include "shared/SafeFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int VortanMaxN = 250;

struct TOpGleichungen {
    std::string F;
    std::array<std::string, FoHCount> H; // H[0] is h1
    std::array<std::string, FoGCount> G; // G[0] is g1
};

struct TVortanData {
    TFxResult Best;
    TFxResult Start;
    // Bound to XMin and XMax of the record that VortanDataInit was called for; a copy of the record
    // shares it.
    std::shared_ptr<TIterVerlauf> History;
    int32_t N = 0;
    TOpGleichungen Formulas;
    std::array<double, VortanMaxN> XMin{};
    std::array<double, VortanMaxN> XMax{};
    std::array<double, VortanMaxN> X0{};
    std::array<double, VortanMaxN> XStar{};
    int32_t FCalls = 0;
    int32_t BestValues = 0;
    bool XStarValid = false;
    bool HasCalls = false;
    bool FormulasValid = false;
    bool Modified = false;
    bool Minimize = true;
};

// Project file versions reported by the reader.
constexpr int16_t VtwVersion403 = 403;
constexpr int16_t VtwVersion402 = 402;
constexpr int16_t VtwVersion401 = 401;
constexpr int16_t VtwVersion400 = 400;
constexpr int16_t VtwVersionLegacy = 320;

void VortanDataInit(TVortanData &D);
void VortanDataDone(TVortanData &D);
void VortanDataReset(TVortanData &D);
void VortanDataStartAtMidpoints(TVortanData &D);
bool VortanDataHasResults(const TVortanData &D);
// Vector: N values or nullptr.
void VortanDataSetStart(TVortanData &D, const double *Vector, const TFxResult &Result);
// Flags bit 0: Vector becomes X* (a new best value); bit 1: X* is appended to the history.
void VortanDataNewBest(TVortanData &D, const double *Vector, uint8_t Flags, const TFxResult &Result);
void VortanDataCountFCall(TVortanData &D);
void VortanDataGetFormulas(const TVortanData &D, TFoFormulas &Formulas);
void VortanDataGetBounds(const TVortanData &D, double *Lower, double *Upper);
// DecimalSeparator: the user's, with which the formulas are compiled first. Fault (when given):
// the formula that failed for one of the parser's limits, if that was the reason.
bool VortanDataCheckFormulas(const TVortanData &D, char DecimalSeparator = '.', TFoLimitFault *Fault = nullptr);
bool VortanDataCheckBounds(const TVortanData &D);
void VortanDataSetMinimize(TVortanData &D, bool Minimize);

// The lines of the project file, newest version.
std::vector<std::string> VortanDataSaveLines(const TVortanData &D);
// Saves through a temporary file beside Path (Windows-1252, CR LF); false when any step failed,
// the previous file then stays as it was.
bool VortanDataSave(const TVortanData &D, const std::string &Path);

// Reads the lines of a project file. Version: 403, 402, 401, 400, 320 (legacy layout) or 0 for an
// unknown first data line. A failed load leaves the record reset; Fault (when given) then names a
// formula that was refused for one of the parser's limits.
void VortanDataLoad(TVortanData &D, const std::vector<std::string> &Lines, int16_t &Version, bool &Success,
                    char DecimalSeparator = '.', TFoLimitFault *Fault = nullptr);
void VortanDataLoad(TVortanData &D, const std::string &Path, int16_t &Version, bool &Success,
                    char DecimalSeparator = '.', TFoLimitFault *Fault = nullptr);
// The largest project holds 1.25 million lines of history (4999 vectors of 250 values, 34 bytes a
// line: 42.5 MB). A formula has no length limit of its own, only the parser's 5000 levels of at
// most 50 operations: about 1.25 MB with short operands, 7.75 MB in the longest written forms.
// Any single formula fits a line; the whole file holds the history and 251 formulas of 800 kB.
inline constexpr TTextBounds VortanFileBounds{size_t(256) << 20, size_t(16) << 20, size_t(4) << 20};
