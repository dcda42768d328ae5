#pragma once
// Search strategies: one call record in, one callback through which a strategy asks for every value
// of F, reports every new best vector and asks between steps whether to stop. All strategies
// minimise, keep no state between runs and never write the start vector back.
#include "vortan/engine/FxResult.h"

#include <cstdint>
#include <functional>
#include <string>

inline constexpr uint16_t OptMaxN = 250;

// Strategy numbers.
inline constexpr int16_t stNelderMead = 1;
inline constexpr int16_t stMonteCarlo = 2;
inline constexpr int16_t stGaussSeidel = 3;
inline constexpr int16_t stHookeJeeves = 4;
inline constexpr int16_t stMonteCarloQuick = 5;

// Result codes of RunStrategy and the strategies.
inline constexpr uint16_t orFinished = 0;           // converged or ended by one of its own conditions
inline constexpr uint16_t orUnknownStrategy = 1;   // no such strategy number
inline constexpr uint16_t orBadN = 2;               // N outside 2 ... 250
inline constexpr uint16_t orStartNotEvaluable = 3;  // F(X) of the start vector cannot be computed
inline constexpr uint16_t orSweepNotEvaluable = 99; // Gauss-Seidel: current point no longer computable
inline constexpr uint16_t orStopped = 100;          // stopped through omPollStop
inline constexpr uint16_t orException = 200;        // run window: exception during the run
inline constexpr uint16_t orMissing = 254;          // callback or a vector missing
inline constexpr uint16_t orNoRun = 255;            // run window: no run

// Message codes.
enum TOptMessageCode : uint16_t {
    omEvaluate = 1,   // P1 X (N doubles), P2 -> Area.FxResult: evaluate F at X and fill it
    omNewBest = 2,    // P1 -> Area.NewBest: take X with F as new best vector
    omPollStop = 3,   // P2 -> Area.Stop (0): handle pending input, set nonzero to stop
    omSearchBox = 4,  // P1 -> Area.SearchBox: show or hide the search box
    omVectorPair = 5, // P1 -> Area.VectorPair: draw or erase the step between two points
    omEvent = 6       // P1 -> Area.Event: strategy event number, nothing to do
};

// omNewBest flags: bit 0 store X as X*, bit 1 append X* to the history. Strategies send 3.
struct TOptNewBest {
    const double *X;
    const double *F;
    uint8_t Flags;
};

struct TOptSearchBox {
    const double *Lower; // N doubles
    const double *Upper; // N doubles
    uint8_t Show;        // 1 show, 0 hide
};

struct TOptVectorPair {
    const double *First;
    const double *Second;
    uint8_t Show; // 1 draw, 0 erase
};

struct TOptMessage {
    uint16_t Code = 0;
    const void *P1 = nullptr;
    void *P2 = nullptr;
    // Filled by the sender; P1 or P2 point into it as the code says.
    union TArea {
        TFxResult FxResult = {};
        TOptNewBest NewBest;
        uint8_t Stop;
        TOptSearchBox SearchBox;
        TOptVectorPair VectorPair;
        uint16_t Event;
    } Area;
};

// Receiver of the messages; runs synchronously in the strategy's thread.
using TOptCallback = std::function<void(TOptMessage &Message)>;

// Program-wide strategy parameters. Step and box sizes are factors of each variable's range
// |XMax[i] - XMin[i]|. The program keeps one set for its lifetime and hands it over with each run.
struct TStrategyParams {
    double NMGamma = 2.0;        // Nelder-Mead expansion factor (> 1); contraction 1/NMGamma
    double NMStartStep = 0.02;   // Nelder-Mead initial simplex edge
    double NMStopStep = 1e-9;    // Nelder-Mead stop size
    double MCStartBox = 0.5;     // Monte Carlo first box half-width
    double MCStopStep = 0.001;   // Monte Carlo stop half-width
    double MCBoxControl = 2.0;   // Monte Carlo shrink/grow factor of the box
    double GSStartStep = 0.02;   // Gauss-Seidel initial step
    double GSStopStep = 0.00001; // Gauss-Seidel stop step
    int16_t GSMinSteps = 4;      // fewer successful steps shrink the step
    int16_t GSMaxSteps = 6;      // step limit per line search; more successes grow the step
    int32_t GSFactor = 2;        // step shrink/grow factor
    double HJStartStep = 0.02;   // Hooke-Jeeves initial step
    double HJStopStep = 0.00001; // Hooke-Jeeves stop step
    double HJExtrapolation = 1.0; // relative extrapolation of the pattern move
    double HJReduction = 0.5;    // step reduction
};

// Call record of one strategy run.
struct TOptParams {
    uint16_t N = 0;         // number of variables, 2 ... 250
    int16_t Strategy = 0;   // stNelderMead ... stMonteCarloQuick
    uint16_t MCBase = 5;    // Monte Carlo base a: points per box a^N
    TOptCallback Callback;  // receiver of the messages
    const double *X = nullptr;    // start vector (read only)
    const double *XMin = nullptr; // lower bounds
    const double *XMax = nullptr; // upper bounds
    uint8_t JumboQuader = 0; // Monte Carlo: first box reaches both bounds
    uint8_t M0Modus = 0;     // Monte Carlo: points per box given directly
    int32_t M0Zahl = 1000;   // Monte Carlo: points per box in that mode
    TStrategyParams Params;  // the program's strategy parameters
};

// Checks the record and runs the chosen strategy: orMissing, orBadN, orUnknownStrategy, or the
// strategy's result.
uint16_t RunStrategy(const TOptParams &Params);

// German name of a strategy number; any other number leaves Name unchanged.
void StrategyName(int Number, std::string &Name);

// The strategies, for a record that RunStrategy has checked.
uint16_t NelderMead(const TOptParams &Params);
uint16_t MonteCarlo(const TOptParams &Params); // strategies 2 and 5
uint16_t GaussSeidel(const TOptParams &Params);
uint16_t HookeJeeves(const TOptParams &Params);

// Nelder-Mead events (omEvent).
inline constexpr uint16_t nmeExpansion = 1;
inline constexpr uint16_t nmeContraction = 2;
inline constexpr uint16_t nmeShrink = 3;
inline constexpr uint16_t nmeReflection = 4;
inline constexpr uint16_t nmeStepHalved = 5;
inline constexpr uint16_t nmeCentroidNotEvaluable = 16;
inline constexpr uint16_t nmeReflectedNotEvaluable = 17;
inline constexpr uint16_t nmeShrinkNotEvaluable = 18;
inline constexpr uint16_t nmeBestIsWorst = 19;
