#pragma once
// Computes an objective grid coarse to fine: each pass evaluates F once per block of grid points,
// at the block's centre, on the threads of a worker pool. The owner calls TimerTick() from its own
// timer (TimerEnabled(), TimerInterval()) to follow the pass and start the next one. With an
// evaluator factory the blocks of a pass are shared among as many workers as the pool has, each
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

// The CPUs this process may run on (its affinity mask), at least 1.
int IsoAllowedCpus();

struct TIsoGridPass; // one pass of a calculation, shared by its calculation and the pool

// Worker threads shared by grid calculations. Passes are taken in the order they were queued: all
// free workers join the first pass that still has blocks, and once every block of it is taken
// they go on with the next, so a pass waits only until those queued before it have handed out
// their blocks. A calculation's next pass begins only when the last worker has left its previous
// one. The threads start with the first passes that need them.
class TIsoGridPool {
public:
    // Workers: the most threads; 0: one per CPU the process may run on.
    explicit TIsoGridPool(int Workers = 0);
    // Every calculation on the pool must be gone.
    ~TIsoGridPool();
    TIsoGridPool(const TIsoGridPool &) = delete;
    TIsoGridPool &operator=(const TIsoGridPool &) = delete;

    int Size() const { return FSize; }
    // The threads started so far.
    int Threads() const;

private:
    friend class TIsoGraphCalc;
    void Enqueue(const std::shared_ptr<TIsoGridPass> &Pass);
    // Stops the pass; one that no worker has joined yet ends at once.
    void Cancel(const std::shared_ptr<TIsoGridPass> &Pass);
    // Stops every pass of Owner and waits until no worker is inside one.
    void Drop(const void *Owner);
    bool Busy(const void *Owner) const;
    std::shared_ptr<TIsoGridPass> NextPass() const;
    void End(const std::shared_ptr<TIsoGridPass> &Pass);
    void WorkerLoop();

    int FSize = 1;
    mutable std::mutex Lock;
    std::condition_variable Signal;
    std::deque<std::shared_ptr<TIsoGridPass>> Queue; // passes not yet ended, in the order queued
    std::vector<std::thread> Pool;
    bool Quit = false;
};

class TIsoGraphCalc {
public:
    using TNotifyEvent = std::function<void(TIsoGraphCalc *Sender)>;
    using TProgressEvent = std::function<void(TIsoGraphCalc *Sender, int BlockSize, double Fraction)>;

    static constexpr int kMinRefreshInterval = 20;

    // RefreshInterval in ms (the program's IsoCalc/RefreshTimer setting). Pool: the workers shared
    // with other calculations; without one the calculation makes a pool of its own.
    explicit TIsoGraphCalc(TIsoArray *Grid, int RefreshInterval = 500, std::shared_ptr<TIsoGridPool> Pool = {});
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
    // Takes precedence over the objective: each Start asks it for one evaluator per worker; they
    // are released when the calculation ends.
    void SetEvaluatorFactory(TFxFactory Factory) { Factory_ = std::move(Factory); }
    // Workers of the calculations started from now on; 0 (the default): as many as the pool has.
    // An own pool grows to the count, a shared one limits it.
    void SetWorkerCount(int Count) { WorkerCount = Count < 0 ? 0 : Count; }
    // The workers a pass with an evaluator factory uses.
    int Workers() const;
    void SetOnStart(TNotifyEvent E) { OnStart = std::move(E); }
    void SetOnAbort(TNotifyEvent E) { OnAbort = std::move(E); }
    void SetOnFinish(TNotifyEvent E) { OnFinish = std::move(E); }
    void SetOnProgress(TProgressEvent E) { OnProgress = std::move(E); }

    void Start(int StartResolution, int FinalResolution);
    // Ends the calculation, also between two passes; true when it was aborted (OnAbort), false
    // when none was under way or its last pass had already finished (then OnFinish).
    bool Stop();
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
    void StartPass();
    void Forget();

    TIsoArray *Grid;
    std::shared_ptr<TIsoGridPool> Pool;
    bool OwnPool = false;
    std::shared_ptr<TIsoGridPass> Current;
    // The evaluators of the running calculation, one per worker, shared by its passes.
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
