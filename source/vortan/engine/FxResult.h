#pragma once
// Result of one evaluation of the objective F(X), as the project's F(X) method fills it and as the
// strategies, the objective grid and the vector views receive it.
#include <cstdint>
#include <functional>

// Flag byte of an evaluation.
using TFxFlags = uint8_t;
inline constexpr TFxFlags fxComputed = 0x01;           // F could be computed
inline constexpr TFxFlags fxFeasible = 0x02;           // inside the bounds, no restriction violated
inline constexpr TFxFlags fxBoundPenalty = 0x04;       // bound penalty added
inline constexpr TFxFlags fxRestrictionPenalty = 0x08; // restriction penalty added
inline constexpr TFxFlags fxOddViolations = 0x10;      // odd number of violated bounds and restrictions
inline constexpr TFxFlags fxMinAngleMissed = 0x20;     // extern project: minimum transmission angle missed

// The largest value a strategy ever compares; a point that cannot be computed counts as this.
inline constexpr double FxNotComputable = 1.7e308;

struct TFxResult {
    double RawValue = 0.0; // extern projects: actual minimum transmission angle; unused for formulas
    double Value = 0.0;    // F, the penalised objective
    uint8_t Valid = 0;     // the result can be used: (Flags & 3) != 0
    TFxFlags Flags = 0;
};

// The objective as a method of an object: a vector of N doubles in, the result out.
using TFxMethod = std::function<void(const double *X, TFxResult &Result)>;
// A source of evaluators of their own: each call gives an F(X) method with its own state (its
// own compiled formulas, its own copy of a document), so that several threads evaluate at once.
using TFxFactory = std::function<TFxMethod()>;
