#pragma once
// Computes an objective grid coarse to fine: each pass evaluates F once per block of grid points,
// at the block's centre, on worker threads. The owner calls TimerTick() from its own timer
// (TimerEnabled(), TimerInterval()) to follow the pass and start the next one. With an evaluator
// factory the blocks of a pass are shared among as many workers as the machine has cores, each
// with an evaluator of its own; a plain objective is evaluated by one worker.
#include "vortan/engine/FxResult.h"
#include "vortan/engine/IsoArray.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct TIsoCalcProgress {
    double Fraction = 0;
    bool Done = false;
    bool Running = false;
    int Evaluations = 0;
};

struct TIsoCalcParams {
    double XMin = -1, XMax = 1, YMin = -1, YMax = 1;
    int BlockSize = 27;
    int XVariable = 1, YVariable = 2;
};

class TIsoGraphCalc {
public:
    using TNotifyEvent = std::function<void(TIsoGraphCalc *Sender)>;
    using TProgressEvent = std::function<void(TIsoGraphCalc *Sender, int BlockSize, double Fraction)>;

    static constexpr int kMinRefreshInterval = 20;

    // RefreshInterval in ms (the program's IsoCalc/RefreshTimer setting).
    explicit TIsoGraphCalc(TIsoArray *Grid, int RefreshInterval = 500);
    // Stops a running pass (firing OnAbort) and waits for every worker still inside F(X).
    ~TIsoGraphCalc();
    TIsoGraphCalc(const TIsoGraphCalc &) = delete;
    TIsoGraphCalc &operator=(const TIsoGraphCalc &) = delete;

    void SetXRange(double A, double B);
    void SetYRange(double A, double B);
    void SetColorParams(int Mode, double Alpha);
    void SetXVariable(int I);
    void SetYVariable(int I);
    void SetFixedValue(int I, double V);
    void SetObjective(TFxMethod Method) { Objective = std::move(Method); }
    // Takes precedence over the objective: each Start asks it for one evaluator per worker.
    void SetEvaluatorFactory(TFxFactory Factory) { Factory_ = std::move(Factory); }
    // Workers of the passes started from now on; 0 (the default): one per core.
    void SetWorkerCount(int Count) { WorkerCount = Count < 0 ? 0 : Count; }
    // The workers a pass with an evaluator factory uses.
    int Workers() const;
    void SetOnStart(TNotifyEvent E) { OnStart = std::move(E); }
    void SetOnAbort(TNotifyEvent E) { OnAbort = std::move(E); }
    void SetOnFinish(TNotifyEvent E) { OnFinish = std::move(E); }
    void SetOnProgress(TProgressEvent E) { OnProgress = std::move(E); }

    void Start(int StartResolution, int FinalResolution);
    void Stop();
    // True while the current pass or a stopped worker is still under way.
    bool IsRunning() const;
    void TimerTick();
    bool TimerEnabled() const { return Timer; }
    int TimerInterval() const { return Interval; }
    // Seconds since the last Start.
    double ElapsedSeconds() const;
    TIsoCalcProgress Progress() const;
    const TIsoCalcParams &Params() const { return ParamsRec; }
    double GetAlpha() const { return Alpha; }
    // Blocks until the current pass has ended (tests and benchmarks; the program uses the timer).
    void WaitForPass() const;

    // The block size of a resolution 1 ... 4 (clamped): 27, 9, 3, 1.
    static int BlockSizeOf(int Resolution);

private:
    struct Pass; // the state of one pass, shared by this object and its workers
    static void Execute(Pass &P, size_t Worker);
    void WorkerLoop(size_t Worker);
    void StartPass();
    void Forget();

    TIsoArray *Grid;
    std::shared_ptr<Pass> Current;
    // The workers run the passes in turn, all of them on the front pass of the queue; a stopped
    // pass ends after the evaluations under way and the next pass begins only when its last
    // worker has left it, so it never meets a write of the old one.
    std::vector<std::thread> Pool;
    mutable std::mutex QueueLock;
    std::condition_variable QueueSignal;
    std::deque<std::shared_ptr<Pass>> Queue; // passes not yet finished, the running one first
    bool Quit = false;
    uint64_t PassCount = 0;
    // The evaluators of the last Start, one per worker, shared by its passes.
    std::shared_ptr<std::vector<TFxMethod>> Evaluators;
    TFxFactory Factory_;
    int WorkerCount = 0;
    TIsoCalcParams ParamsRec;
    double StartTime = 0; // seconds since the epoch
    std::array<double, 251> FixedValues {}; // 1 ... 250
    TFxMethod Objective;
    double Alpha = 0.2;
    int FinalResolution = 4;
    bool Timer = false;
    int Interval = 500;
    TNotifyEvent OnStart, OnAbort, OnFinish;
    TProgressEvent OnProgress;
};
