/*
 * Sends strategy messages through one reused record. Each TOptSender call fills the code, Area and
 * P1/P2, then calls the receiver synchronously. The pointers refer to the record, the member box
 * arrays or the caller's vectors and stay valid only during that call. RunStrategy checks the call
 * record and dispatches to a strategy.
 */
#include "vortan/engine/OptStrategy.h"

#include "vortan/engine/OptSend.h"

#include <cmath>

bool TOptSender::Evaluate(const double *X, double &F)
{
    FMessage.Code = omEvaluate;
    // The result is reset, so a receiver that ignores the message leaves Valid 0 and the point
    // counts as not computable.
    FMessage.Area.FxResult = TFxResult{};
    FMessage.P1 = X;
    FMessage.P2 = &FMessage.Area.FxResult;
    FCallback(FMessage);
    const TFxResult &Result = FMessage.Area.FxResult;
    if (Result.Valid == 0) {
        F = FxNotComputable;
        return false;
    }
    // The clamp keeps NaN out of later comparisons such as FQ < FP.
    F = (std::isnan(Result.Value) || Result.Value > FxNotComputable) ? FxNotComputable : Result.Value;
    return true;
}

void TOptSender::ReportNewBest(const double *X, uint8_t Flags, double F)
{
    FMessage.Code = omNewBest;
    // F points at this function's own parameter, which is only valid during the call.
    FMessage.Area.NewBest = TOptNewBest{X, &F, Flags};
    FMessage.P1 = &FMessage.Area.NewBest;
    FMessage.P2 = nullptr;
    FCallback(FMessage);
}

bool TOptSender::PollStop()
{
    FMessage.Code = omPollStop;
    // A receiver that does nothing means continue.
    FMessage.Area.Stop = 0;
    FMessage.P1 = nullptr;
    FMessage.P2 = &FMessage.Area.Stop;
    FCallback(FMessage);
    return FMessage.Area.Stop != 0;
}

void TOptSender::SendBox(const double *HalfWidth, const double *Centre, uint8_t Show)
{
    // The next box overwrites these member arrays.
    for (uint16_t i = 0; i < FN; ++i) {
        FLower[i] = Centre[i] - HalfWidth[i];
        FUpper[i] = Centre[i] + HalfWidth[i];
    }
    FMessage.Code = omSearchBox;
    FMessage.Area.SearchBox = TOptSearchBox{FLower.data(), FUpper.data(), Show};
    FMessage.P1 = &FMessage.Area.SearchBox;
    FMessage.P2 = nullptr;
    FCallback(FMessage);
}

void TOptSender::SendPair(const double *First, const double *Second, uint8_t Show)
{
    FMessage.Code = omVectorPair;
    FMessage.Area.VectorPair = TOptVectorPair{First, Second, Show};
    FMessage.P1 = &FMessage.Area.VectorPair;
    FMessage.P2 = nullptr;
    FCallback(FMessage);
}

void TOptSender::Event(uint16_t Number)
{
    FMessage.Code = omEvent;
    FMessage.Area.Event = Number;
    FMessage.P1 = &FMessage.Area.Event;
    FMessage.P2 = nullptr;
    FCallback(FMessage);
}

uint16_t RunStrategy(const TOptParams &Params)
{
    if (!Params.Callback || Params.X == nullptr || Params.XMin == nullptr || Params.XMax == nullptr)
        return orMissing;
    // N = 0 and N = 1 are rejected here.
    if (Params.N < 2 || Params.N > OptMaxN)
        return orBadN;
    switch (Params.Strategy) {
    case stMonteCarlo:
    // Both numbers share one function, which reads Strategy to choose the quick mode.
    case stMonteCarloQuick:
        return MonteCarlo(Params);
    case stGaussSeidel:
        return GaussSeidel(Params);
    case stHookeJeeves:
        return HookeJeeves(Params);
    case stNelderMead:
        return NelderMead(Params);
    default:
        return orUnknownStrategy;
    }
}

void StrategyName(int Number, std::string &Name)
{
    switch (Number) {
    case stNelderMead:
        Name = "Nelder-Mead";
        break;
    case stMonteCarlo:
        Name = "Monte Carlo";
        break;
    case stGaussSeidel:
        Name = "Gauß-Seidel";
        break;
    case stHookeJeeves:
        Name = "Hooke-Jeeves";
        break;
    case stMonteCarloQuick:
        Name = "Monte Carlo-Quick";
        break;
    default:
        break;
    }
}
