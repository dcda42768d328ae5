/*
 * Computes the penalised objective F of a project, either from compiled formulas or from a loaded
 * extern objective. CompileFormulas binds the compilers to FX, FH and FG, so each evaluation first
 * copies X into FX and then evaluates the used h, the used g and the objective, filling the four F
 * parts. A point outside the bounds is evaluated clamped and gets a weighted bound penalty.
 * Restriction values above the tolerance add a weighted restriction penalty. All this state is
 * shared, so the public entry points take the recursive lock, while worker copies carry their own
 * compilers and lock.
 */
#include "vortan/engine/VortanProject.h"

#include "vortan/engine/IterVerlauf.h"

#include <algorithm>
#include <cmath>

namespace {

// Results at or beyond ±Limit count as failed, and penalties are capped at Limit.
constexpr double Limit = FxNotComputable; // 1.7e308

// NaN fails both comparisons, so it counts as out of range too.
bool InRange(double V) { return V > -Limit && V < Limit; }

// A formula text of "0" counts as unused, just like an empty one.
bool TextInUse(const std::string &T) { return !T.empty() && T != "0"; }

} // namespace

TVortanProject::TVortanProject()
{
    FWeight = 1e21;
    ClearHValues(FH.data());
    ClearGValues(FG.data());
    ClearFParts(FFParts.data());
    VortanDataInit(FData);
}

// A worker copy sets its record up with VortanDataReset rather than VortanDataInit, and
// WorkerFxMethod fills in the problem.
TVortanProject::TVortanProject(TWorkerCopy)
{
    ClearHValues(FH.data());
    ClearGValues(FG.data());
    ClearFParts(FFParts.data());
    VortanDataReset(FData);
}

TVortanProject::~TVortanProject()
{
    FCompilers.reset();
    VortanDataDone(FData);
}

void TVortanProject::CompileFormulas()
{
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    // The compilers are created on the first compile and reused after that. N is clamped so that
    // they never see more than VortanMaxN variables.
    if (!FCompilers) FCompilers = std::make_unique<TOpFoCompiler>();
    FCompilers->DefineVariables(std::clamp(FData.N, 0, VortanMaxN), FX.data(), FG.data(), FH.data());
    TFoFormulas Formulas;
    VortanDataGetFormulas(FData, Formulas);
    FHUsedCount = FGUsedCount = 0;
    for (int c = 0; c < FoFormulaCount; ++c) {
        const std::string &T = Formulas[static_cast<size_t>(c)];
        // Formula 0 is the objective and is always in use. Formulas 1 ... FoHCount are h and the
        // rest are g, so g_j is formula FoHCount + j.
        const bool Used = c == 0 || TextInUse(T);
        FInUse[static_cast<size_t>(c)] = Used;
        // A used formula that does not compile stays in use but is marked not compiled, so
        // EvalFormula fails it at every evaluation.
        FCompiled[static_cast<size_t>(c)] = Used && (*FCompilers)[c].Compile(T);
        if (!Used) continue;
        // The used lists hold formula numbers in ascending order, and the evaluations walk only
        // these lists.
        if (c >= 1 && c <= FoHCount) FHUsed[static_cast<size_t>(FHUsedCount++)] = static_cast<int16_t>(c);
        else if (c > FoHCount) FGUsed[static_cast<size_t>(FGUsedCount++)] = static_cast<int16_t>(c);
    }
    // Unused h and g get a defined 0 once here, so the evaluations never touch them again.
    ResetUnusedValues();
}

void TVortanProject::ResetUnusedValues()
{
    // h_k lives at FH[k-1] and g_j at FG[j-1]; for example g_1 is formula FoHCount + 1 and is
    // stored at FG[0].
    for (int k = 1; k <= FoHCount; ++k)
        if (!FInUse[static_cast<size_t>(k)]) FoValueSet(FH[static_cast<size_t>(k - 1)], 0);
    for (int j = 1; j <= FoGCount; ++j)
        if (!FInUse[static_cast<size_t>(FoHCount + j)]) FoValueSet(FG[static_cast<size_t>(j - 1)], 0);
    // The unused values are defined again, so a later CalcGFunctions need not restore them.
    FGCleared = false;
}

bool TVortanProject::HInUse(int k) const
{
    // An extern project reports no h in use, whatever the last compile left in FInUse.
    return !IsExtern() && k >= 1 && k <= FoHCount && FInUse[static_cast<size_t>(k)];
}

bool TVortanProject::GInUse(int j) const
{
    return !IsExtern() && j >= 1 && j <= FoGCount && FInUse[static_cast<size_t>(FoHCount + j)];
}

void TVortanProject::Prepare()
{
    if (!FData.FormulasValid) return;
    CompileFormulas();
    // Only a formula project with a non-empty history has its Start and Best re-evaluated.
    if (IsExtern() || !FData.History || FData.History->Count == 0) return;
    TFxResult R0, RStar;
    EvaluateFX(FData.X0.data(), R0);
    FData.Start = R0;
    EvaluateFX(FData.XStar.data(), RStar);
    FData.Best = RStar;
    // A start value not below the best one means the search went downhill: Start 5 and Best 2 give
    // Minimize true. When either result is invalid, the direction is kept.
    if (R0.Valid && RStar.Valid) FData.Minimize = R0.Value >= RStar.Value;
}

TExternLoadResult TVortanProject::LoadExtern(std::unique_ptr<IExternObjective> P)
{
    // The checks run before the lock, and a refused objective leaves the project as it was.
    if (!P) return TExternLoadResult::LoadFailed;
    if (P->N() > VortanMaxN) return TExternLoadResult::TooManyVariables;
    if (P->N() < 2) return TExternLoadResult::TooFewVariables;
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    FExtern = std::move(P);
    FData.N = FExtern->N();
    FData.Formulas.F.assign(1, '0');
    FData.FormulasValid = true;
    // Coordinates beyond N get the bounds -1 ... 1 and the value 0.
    for (int i = 0; i < VortanMaxN; ++i) {
        const auto k = static_cast<size_t>(i);
        const bool In = i < FData.N;
        FData.XMin[k] = In ? FExtern->XMin()[i] : -1;
        FData.XMax[k] = In ? FExtern->XMax()[i] : 1;
        FData.X0[k] = FData.XStar[k] = In ? FExtern->Current()[i] : 0;
    }
    if (FData.History) IterVerlaufStart(*FData.History, FData.N, FData.X0.data());
    return TExternLoadResult::Ok;
}

// ---------------------------------------------------------------------------------------------

bool TVortanProject::EvalFormula(int Index, double &Value)
{
    // A formula that is not compiled, or not in use, fails at once without touching its compiler.
    if (!FCompiled[static_cast<size_t>(Index)]) return false;
    TFormelCompiler &C = (*FCompilers)[Index];
    if (!C.Evaluate()) return false;
    Value = C.Value;
    // A value outside ±Limit, NaN included, counts as a failure even though it is already stored
    // in Value.
    return InRange(Value);
}

// The used formulas Used[0 ... Count-1] into Values[c - First]; false when one failed (its value
// is then undefined).
bool TVortanProject::EvalUsed(const int16_t *Used, int Count, TFoValue *Values, int First)
{
    // The loop goes on after a failure, so every used value ends up either defined or cleared.
    bool Ok = true;
    for (int u = 0; u < Count; ++u) {
        const int c = Used[u];
        // First maps the formula number to its array index: it is 1 for h and FoHCount + 1 for g.
        TFoValue &V = Values[c - First];
        double v = 0;
        if (EvalFormula(c, v)) FoValueSet(V, v);
        else {
            FoValueClear(V);
            Ok = false;
        }
    }
    return Ok;
}

// Without formulas (an extern project, or none compiled) every value is a defined 0.
bool TVortanProject::NoFormulas(TFoValue *Values, int Count) const
{
    for (int i = 0; i < Count; ++i) FoValueSet(Values[i], 0);
    // The values are 0 either way, but only an extern project reports success; a formula project
    // without compilers fails.
    return IsExtern();
}

bool TVortanProject::CalcHFunctions()
{
    if (IsExtern() || !FCompilers) return NoFormulas(FH.data(), FoHCount);
    return EvalUsed(FHUsed.data(), FHUsedCount, FH.data(), 1);
}

bool TVortanProject::CalcGFunctions()
{
    if (IsExtern() || !FCompilers) return NoFormulas(FG.data(), FoGCount);
    // After a failed h every g was cleared, so the unused ones get their 0 back before the used
    // ones are evaluated.
    if (FGCleared) ResetUnusedValues();
    return EvalUsed(FGUsed.data(), FGUsedCount, FG.data(), FoHCount + 1);
}

// h, then g; a failed h leaves every g undefined. True when all used ones are defined.
bool TVortanProject::CalcConstraints()
{
    if (CalcHFunctions()) return CalcGFunctions();
    // After a failed h no g is evaluated: all g become undefined, and FGCleared asks the next g
    // run to restore the unused ones.
    ClearGValues(FG.data());
    FGCleared = true;
    return false;
}

bool TVortanProject::CalcObjective(double &F, double &Raw)
{
    if (IsExtern()) {
        TFxResult R;
        FExtern->Evaluate(FX.data(), R);
        F = R.Value;
        Raw = R.RawValue;
        return R.Valid != 0;
    }
    double v = 0;
    if (!FCompilers || !EvalFormula(0, v)) return false;
    F = v;
    return true;
}

bool TVortanProject::CalcObjectivePlain(double &F, double &Raw)
{
    // The objective is evaluated only when every used h and g is defined.
    const bool Ok = CalcConstraints() && CalcObjective(F, Raw);
    if (Ok) FoValueSet(FFParts[FPartF], F);
    else {
        FoValueClear(FFParts[FPartF]);
        F = 0;
    }
    return Ok;
}

bool TVortanProject::CalcObjectiveClamped(double &F, double &Raw)
{
    const int N = std::clamp(FData.N, 0, VortanMaxN);
    // X is saved because the clamped evaluation overwrites FX, which the compiled formulas read.
    double Saved[VortanMaxN];
    std::copy(FX.begin(), FX.begin() + N, Saved);
    for (int i = 0; i < N; ++i) {
        const auto k = static_cast<size_t>(i);
        if (FX[k] < FData.XMin[k]) FX[k] = FData.XMin[k];
        else if (FX[k] > FData.XMax[k]) FX[k] = FData.XMax[k];
    }
    double Fc = 0, RawC = 0;
    // Its Raw is discarded, so Raw always comes from X itself.
    const bool OkC = CalcObjectivePlain(Fc, RawC);
    std::copy(Saved, Saved + N, FX.begin());
    double Fx = 0;
    // This second run at X leaves FPartF, FH and FG describing the unclamped point. The result is
    // true only when both runs succeed.
    if (CalcObjectivePlain(Fx, Raw)) {
        // f is the objective at X itself; F the one at the clamped point.
        F = Fc;
        return OkC;
    }
    F = 0;
    return false;
}

uint8_t TVortanProject::CalcBoundPenalty(double &P, int &Count) const
{
    double Sum = 0;
    Count = 0;
    const int N = std::clamp(FData.N, 0, VortanMaxN);
    for (int i = 0; i < N; ++i) {
        const auto k = static_cast<size_t>(i);
        // Each violation is measured relative to the range width. With bounds 0 ... 10 and x = 12,
        // the sum gets (12 - 10) / 10 = 0.2, and the weight 1e21 turns that into 2e20.
        const double r = FData.XMax[k] - FData.XMin[k];
        // A range narrower than 1e-12, or one with NaN bounds, is never penalised.
        if (!(r >= 1e-12)) continue;
        if (FX[k] < FData.XMin[k]) {
            Sum += (FData.XMin[k] - FX[k]) / r;
            ++Count;
        } else if (FX[k] > FData.XMax[k]) {
            Sum += (FX[k] - FData.XMax[k]) / r;
            ++Count;
        }
    }
    if (Count == 0) {
        P = 0;
        return pcNone;
    }
    P = Sum * FWeight;
    // pcOverflow (3) shares bit 1 with pcAdded, so callers test bit 1 for any penalty and bit 2
    // for one capped at Limit.
    if (P < Limit) return pcAdded;
    P = Limit;
    return pcOverflow;
}

uint8_t TVortanProject::CalcRestrictionPenalty(double &P, int &Count) const
{
    double Sum = 0;
    Count = 0;
    P = 0;
    if (IsExtern()) return pcNone;
    for (int u = 0; u < FGUsedCount; ++u) {
        // The g values come from the last CalcGFunctions.
        const double v = FG[static_cast<size_t>(FGUsed[static_cast<size_t>(u)] - FoHCount - 1)].Value;
        // Only values above RestriktionToleranz count; they are summed as they are and then
        // weighted like the bound penalty.
        if (v > RestriktionToleranz) {
            Sum += v;
            ++Count;
        }
    }
    if (Count == 0) return pcNone;
    P = Sum * FWeight;
    if (P < Limit) return pcAdded;
    P = Limit;
    return pcOverflow;
}

TFxFlags TVortanProject::CalcFX(const double *X, double &F, double &Raw)
{
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    return CalcFXLocked(X, F, Raw);
}

TFxFlags TVortanProject::CalcFXLocked(const double *X, double &F, double &Raw)
{
    Raw = 0;
    // X is taken over and tested against the bounds in one pass; a coordinate whose range is
    // (nearly) empty counts as inside, as in CalcBoundPenalty.
    const int N = std::clamp(FData.N, 0, VortanMaxN);
    bool Inside = true;
    for (int i = 0; i < N; ++i) {
        const auto k = static_cast<size_t>(i);
        // A null X re-evaluates the point already in FX.
        const double x = X ? X[i] : FX[k];
        FX[k] = x;
        const double Lo = FData.XMin[k], Hi = FData.XMax[k];
        if ((x < Lo || x > Hi) && Hi - Lo >= 1e-12) Inside = false;
    }
    // The inside path is for formula projects only; extern projects and points outside the bounds
    // take the penalised path.
    if (Inside && FCompilers && !IsExtern()) return CalcFXInside(F);
    return CalcFXPenalised(F, Raw);
}

// A formula project at a point inside the bounds: no clamping, no bound penalty.
TFxFlags TVortanProject::CalcFXInside(double &F)
{
    double f = 0;
    bool Ok = false;
    // With no used h or g and no pending restore, the constraints are skipped altogether.
    if ((FHUsedCount == 0 && FGUsedCount == 0 && !FGCleared) || CalcConstraints())
        Ok = EvalFormula(0, f);
    if (!Ok) {
        F = 0;
        for (TFoValue &V : FFParts) FoValueClear(V);
        return 0;
    }
    FoValueSet(FFParts[FPartF], f);
    FoValueSet(FFParts[FPartS1], 0);
    F = f;
    // Flags 3 marks a valid point without any penalty. A penalised point keeps only bit 1 plus the
    // flag of its penalty.
    TFxFlags Flags = 3;
    double Pr = 0;
    int CountR = 0;
    const uint8_t rp = FGUsedCount > 0 ? CalcRestrictionPenalty(Pr, CountR) : pcNone;
    if (rp == pcNone) FoValueSet(FFParts[FPartS2], 0);
    else if (rp == pcAdded) FoValueSet(FFParts[FPartS2], Pr);
    else FoValueClear(FFParts[FPartS2]);
    if (rp & 1) {
        // An overflowed penalty, or an f + Pr outside ±Limit, makes the whole point invalid.
        if (rp == pcOverflow || !InRange(f + Pr)) {
            F = 0;
            FoValueClear(FFParts[FPartFS]);
            return 0;
        }
        F = f + Pr;
        Flags = 1 | fxRestrictionPenalty;
    }
    FoValueSet(FFParts[FPartFS], F);
    if (CountR & 1) Flags |= fxOddViolations;
    return Flags;
}

// X is in FX; outside the bounds, or the objective of an extern project.
TFxFlags TVortanProject::CalcFXPenalised(double &F, double &Raw)
{
    // The penalty parts start undefined and are set only once their value is known.
    FoValueClear(FFParts[FPartS1]);
    FoValueClear(FFParts[FPartS2]);
    FoValueClear(FFParts[FPartFS]);

    double Pb = 0, Pr = 0;
    int CountB = 0, CountR = 0;
    const uint8_t bp = CalcBoundPenalty(Pb, CountB);
    bool Ok;
    if (bp & 1) {
        Ok = CalcObjectiveClamped(F, Raw);
        // S1 is the bound share of F, that is the penalty plus f(clamped X) - f(X). It stays
        // undefined on overflow or when f(X) is undefined.
        if (Ok && !(bp & 2) && FFParts[FPartF].Defined) {
            const double s1 = Pb + F - FFParts[FPartF].Value;
            if (InRange(s1)) FoValueSet(FFParts[FPartS1], s1);
        }
    } else {
        Ok = CalcObjectivePlain(F, Raw);
        if (Ok) FoValueSet(FFParts[FPartS1], 0);
    }

    TFxFlags Flags = 0;
    // Keeps the objective before penalties, taken at the clamped point when a bound was violated,
    // for EvaluateForStrategyLocked.
    FObjectiveUsed = Ok ? F : 0;
    if (!Ok) {
        F = 0;
    } else {
        const uint8_t rp = CalcRestrictionPenalty(Pr, CountR);
        if (!(rp & 1)) FoValueSet(FFParts[FPartS2], 0);
        else if (rp == pcAdded) FoValueSet(FFParts[FPartS2], Pr);

        // Adds a penalty of code c; false (F 0, flags 0) when it overflows or F leaves the range.
        const auto AddPenalty = [&F, &Flags](uint8_t c, double P) {
            if (c == pcOverflow || !InRange(F + P)) {
                F = 0;
                Flags = 0;
                return false;
            }
            F += P;
            Flags = 1;
            return true;
        };
        bool BoundAdded = false, RestrAdded = false;
        // With no bound penalty the flags are 3. An added penalty sets them to 1, and an overflow
        // sets them to 0.
        if (bp == pcNone) Flags = 3;
        else BoundAdded = AddPenalty(bp, Pb);
        // The restriction penalty is added only while the point is still valid. For example, f 4
        // with bound penalty 2e20 and restriction penalty 3e20 gives F 5e20 and flags 1 |
        // fxBoundPenalty | fxRestrictionPenalty.
        if ((rp & 1) && (Flags & 1)) RestrAdded = AddPenalty(rp, Pr);
        if (Flags & 1) {
            if (BoundAdded) Flags |= fxBoundPenalty;
            if (RestrAdded) Flags |= fxRestrictionPenalty;
            FoValueSet(FFParts[FPartFS], F);
            if ((CountB + CountR) & 1) Flags |= fxOddViolations;
        }
    }
    // For an extern project this flag is added whether or not the point is valid.
    if (IsExtern() && FExtern->GetMueMinSollRestriktEnabled() && FExtern->GetMueMinSoll() > Raw)
        Flags |= fxMinAngleMissed;
    return Flags;
}

void TVortanProject::EvaluateLocked(const double *X, TFxResult &Result)
{
    double F = 0, Raw = 0;
    const TFxFlags Flags = CalcFXLocked(X, F, Raw);
    Result.Flags = Flags;
    // Either low bit makes the result valid: 3 for a plain point, 1 for a penalised one.
    Result.Valid = (Flags & 3) != 0;
    Result.Value = F;
    Result.RawValue = Raw;
}

void TVortanProject::EvaluateFX(const double *X, TFxResult &Result)
{
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    EvaluateLocked(X, Result);
}

void TVortanProject::EvaluateFX(const double *X, TFxResult &Result, TProjectValues &Values)
{
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    EvaluateLocked(X, Result);
    // The values are copied before the lock is released, so they belong to this evaluation and not
    // to a later one from another thread.
    Values.H = FH;
    Values.G = FG;
    Values.FParts = FFParts;
}

void TVortanProject::CopyValues(TProjectValues &Values)
{
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    Values.H = FH;
    Values.G = FG;
    Values.FParts = FFParts;
}

void TVortanProject::EvaluateForStrategy(const double *X, TFxResult &Result, bool Minimize)
{
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    EvaluateForStrategyLocked(X, Result, Minimize);
}

void TVortanProject::EvaluateForStrategyLocked(const double *X, TFxResult &Result, bool Minimize)
{
    EvaluateLocked(X, Result);
    // A minimising project takes F as it is, and an invalid result is never changed.
    if (Minimize) return;
    if (!Result.Valid) return;
    // Without a penalty F is f itself, so maximising means negating it.
    if (!(Result.Flags & (fxBoundPenalty | fxRestrictionPenalty))) {
        Result.Value = -Result.Value;
        return;
    }
    // F = f + P, so -f + P = F - 2f.
    const double V = Result.Value - 2 * FObjectiveUsed;
    // For example, f 4 and penalty 10 give F 14, which becomes 14 - 8 = 6 = -4 + 10. A result
    // outside ±Limit turns invalid.
    if (InRange(V)) {
        Result.Value = V;
    } else {
        Result.Value = 0;
        Result.Valid = 0;
        Result.Flags = 0;
    }
}

TFxMethod TVortanProject::FxMethod()
{
    // The method points to this project, which must outlive it, and evaluates under its lock.
    return [this](const double *X, TFxResult &R) { EvaluateFX(X, R); };
}

TFxMethod TVortanProject::WorkerFxMethod()
{
    // The worker is shared by every copy of the returned function and lives as long as the last of
    // them.
    std::shared_ptr<TVortanProject> W(new TVortanProject(TWorkerCopy{}));
    bool Compile = false;
    {
        // Only the problem is copied: N, formulas, bounds, weight and a copy of the extern
        // objective. No vectors and no history are copied.
        std::lock_guard<std::recursive_mutex> Guard(FLock);
        W->FData.N = FData.N;
        W->FData.Formulas = FData.Formulas;
        W->FData.FormulasValid = FData.FormulasValid;
        W->FData.XMin = FData.XMin;
        W->FData.XMax = FData.XMax;
        W->FWeight = FWeight;
        if (FExtern) W->FExtern = FExtern->Kopie();
        Compile = FCompilers != nullptr;
    }
    // Compiling runs after this lock is released, on the worker's own compilers, and only when
    // this project has compilers.
    if (Compile) W->CompileFormulas();
    return [W](const double *X, TFxResult &R) { W->EvaluateFX(X, R); };
}

TFxFactory TVortanProject::FxFactory()
{
    return [this] { return WorkerFxMethod(); };
}

void TVortanProject::ReevaluateVectors(const std::function<void(int Kind)> &Notify)
{
    // The recursive lock lets the nested EvaluateFX lock again. It also keeps each evaluation
    // together with its notification, so Notify sees that vector's values.
    std::lock_guard<std::recursive_mutex> Guard(FLock);
    EvaluateFX(FData.X0.data(), FData.Start);
    if (Notify) Notify(1);
    EvaluateFX(FData.XStar.data(), FData.Best);
    if (Notify) Notify(2);
}

bool TVortanProject::AresCorrection()
{
    double X[VortanMaxN];
    bool Changed = false;
    const int N = std::clamp(FData.N, 0, VortanMaxN);
    for (int i = 0; i < N; ++i) {
        const auto k = static_cast<size_t>(i);
        // X* is clamped into a local copy.
        X[i] = FData.XStar[k];
        if (X[i] < FData.XMin[k]) {
            X[i] = FData.XMin[k];
            Changed = true;
        } else if (X[i] > FData.XMax[k]) {
            X[i] = FData.XMax[k];
            Changed = true;
        }
    }
    // Nothing is evaluated when X* already lies within its bounds.
    if (!Changed) return false;
    TFxResult R;
    EvaluateFX(X, R);
    NewBestValue(X, 3, R);
    return true;
}

void TVortanProject::NewBestValue(const double *X, uint8_t Flags, const TFxResult &Result)
{
    VortanDataNewBest(FData, X, Flags, Result);
}

uint8_t TVortanProject::StateBits() const
{
    uint8_t Bits = 0;
    if (FData.FormulasValid) Bits |= psCompiled;
    if (VortanDataHasResults(FData)) Bits |= psHasResults;
    if (FData.Modified) Bits |= psModified;
    if (IsExtern()) Bits |= psExtern;
    return Bits;
}
