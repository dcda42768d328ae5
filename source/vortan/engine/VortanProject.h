#pragma once
// The penalised objective of one optimisation project: the problem record, its working compilers,
// the values of the auxiliary and restriction functions and of the four parts of F, and the lock
// that serialises every evaluation (the grid workers evaluate from their own threads).
//
// F = f(X clamped into the bounds) + 1e21 * the relative bound violations
//   + 1e21 * the restriction values above 1e-6.
#include "vortan/engine/ExternObjective.h"
#include "vortan/engine/FoCompiler.h"
#include "vortan/engine/FxResult.h"
#include "vortan/engine/VortanData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// Indices of the F parts.
inline constexpr int FPartF = 0;  // objective at X without penalties
inline constexpr int FPartS1 = 1; // bound penalty part
inline constexpr int FPartS2 = 2; // restriction penalty part
inline constexpr int FPartFS = 3; // penalised total

// Penalty codes of CalcBoundPenalty and CalcRestrictionPenalty.
inline constexpr uint8_t pcNone = 0;
inline constexpr uint8_t pcAdded = 1;
inline constexpr uint8_t pcOverflow = 3;

// State bits reported to the main window.
inline constexpr uint8_t psCompiled = 1;
inline constexpr uint8_t psHasResults = 2;
inline constexpr uint8_t psModified = 4;
inline constexpr uint8_t psExtern = 8;

// A restriction counts as fulfilled up to this value.
inline constexpr double RestriktionToleranz = 1e-6;

// The function values of one evaluation, as the vector views copy them.
struct TProjectValues {
    std::array<TFoValue, FoHCount> H{};
    std::array<TFoValue, FoGCount> G{};
    std::array<TFoValue, 4> FParts{};
};

// Result of loading the document of an extern project.
enum class TExternLoadResult { Ok, LoadFailed, TooManyVariables, TooFewVariables };

class TVortanProject {
public:
    TVortanProject();
    ~TVortanProject();
    TVortanProject(const TVortanProject &) = delete;
    TVortanProject &operator=(const TVortanProject &) = delete;

    TVortanData &Data() { return FData; }
    const TVortanData &Data() const { return FData; }
    bool IsExtern() const { return FExtern != nullptr; }
    IExternObjective *Extern() const { return FExtern.get(); }
    double Weight() const { return FWeight; }

    // Binds the working compilers to X and the value arrays and compiles the record's formulas;
    // which h and g are in use (text neither empty nor "0") is settled here, not per call.
    void CompileFormulas();
    // After creation or loading: compiles a valid formula set; a formula project with a history
    // re-evaluates X0 into Start and X* into Best and takes the direction from them.
    void Prepare();

    // Makes the loaded objective of a document this extern project (null: LoadFailed). On Ok the
    // record holds the task: N, f "0", bounds, X0 = X* = the current values, the history starting
    // at X0.
    TExternLoadResult LoadExtern(std::unique_ptr<IExternObjective> Objective);

    // F(X) as the strategies, views, benchmark and grid workers call it; thread-safe.
    void EvaluateFX(const double *X, TFxResult &Result);
    // The same, with the function values of this evaluation copied under the same lock.
    void EvaluateFX(const double *X, TFxResult &Result, TProjectValues &Values);
    // X: N values, or nullptr to evaluate the current X. Returns the flag byte.
    TFxFlags CalcFX(const double *X, double &F, double &Raw);
    TFxMethod FxMethod();
    // Evaluators of their own for worker threads: each is a copy of the problem as it is now
    // (the formulas compiled anew, an extern project's document copied), so workers evaluate
    // at once without this project's lock. The same F(X) bit for bit.
    TFxMethod WorkerFxMethod();
    TFxFactory FxFactory();
    // F(X) as a strategy sees it. A maximising project (Minimize false) gives -f at a feasible
    // point and -f(clamped X) + penalty at a penalised one, so a penalised point never ranks above
    // a feasible one.
    void EvaluateForStrategy(const double *X, TFxResult &Result, bool Minimize);
    // The same for a caller that holds Lock().
    void EvaluateForStrategyLocked(const double *X, TFxResult &Result, bool Minimize);

    // Start := F(X0), then Best := F(X*); Notify (when given) runs after each, with 1 for X0 and
    // 2 for X*, while the values still belong to that vector.
    void ReevaluateVectors(const std::function<void(int Kind)> &Notify = nullptr);
    // Clamps X* into the bounds; when a coordinate moved, F(X*) becomes the new best value
    // (flags 3) and the result is true.
    bool AresCorrection();
    void NewBestValue(const double *X, uint8_t Flags, const TFxResult &Result);

    uint8_t StateBits() const;

    // The values of the last evaluation; read them under Lock() when a worker may evaluate.
    const TFoValue *HValues() const { return FH.data(); }
    const TFoValue *GValues() const { return FG.data(); }
    const TFoValue *FParts() const { return FFParts.data(); }
    void CopyValues(TProjectValues &Values);
    std::recursive_mutex &Lock() { return FLock; }

    // Whether h_k (1 ... 100) or g_j (1 ... 150) is in use after the last compile.
    bool HInUse(int k) const;
    bool GInUse(int j) const;

    // The parts of CalcFX, for callers that hold the lock.
    bool CalcHFunctions();
    bool CalcGFunctions();
    bool CalcObjective(double &F, double &Raw);
    bool CalcObjectivePlain(double &F, double &Raw);
    bool CalcObjectiveClamped(double &F, double &Raw);
    uint8_t CalcBoundPenalty(double &P, int &Count) const;
    uint8_t CalcRestrictionPenalty(double &P, int &Count) const;

private:
    // A worker's copy: no iteration history (10 MB) of its own.
    struct TWorkerCopy {};
    explicit TVortanProject(TWorkerCopy);
    // One working compiler, or null when its formula did not compile.
    bool EvalFormula(int Index, double &Value);
    bool EvalUsed(const int16_t *Used, int Count, TFoValue *Values, int First);
    bool NoFormulas(TFoValue *Values, int Count) const;
    bool CalcConstraints();
    // CalcFX and EvaluateFX for a caller that holds the lock.
    TFxFlags CalcFXLocked(const double *X, double &F, double &Raw);
    void EvaluateLocked(const double *X, TFxResult &Result);
    TFxFlags CalcFXInside(double &F);
    TFxFlags CalcFXPenalised(double &F, double &Raw);
    void ResetUnusedValues();

    TVortanData FData;
    std::unique_ptr<TOpFoCompiler> FCompilers;
    std::unique_ptr<IExternObjective> FExtern;
    std::array<double, VortanMaxN> FX{};
    std::array<TFoValue, FoHCount> FH{};
    std::array<TFoValue, FoGCount> FG{};
    std::array<TFoValue, 4> FFParts{};
    double FWeight = 1e21;
    // The objective value that entered F in the last CalcFX, before any penalty.
    double FObjectiveUsed = 0;
    // Formula numbers (1 ... 250) in use, filled when compiling.
    std::array<int16_t, FoHCount> FHUsed{};
    std::array<int16_t, FoGCount> FGUsed{};
    int FHUsedCount = 0;
    int FGUsedCount = 0;
    std::array<bool, FoFormulaCount> FCompiled{};
    std::array<bool, FoFormulaCount> FInUse{};
    // The g values were cleared after a failed h: the unused ones need their defined 0 back.
    bool FGCleared = false;
    std::recursive_mutex FLock;
};
