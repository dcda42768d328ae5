#pragma once
// Computes an objective grid coarse to fine: each pass evaluates F once per block of grid points,
// at the block's centre, on a worker thread. The owner calls TimerTick() from its own timer
// (TimerEnabled(), TimerInterval()) to follow the pass and start the next one.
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
    struct Pass; // the state of one pass, shared by this object and the worker
    static void Execute(Pass &P);
    void WorkerLoop();
    void StartPass();
    void Forget();

    TIsoArray *Grid;
    std::shared_ptr<Pass> Current;
    // One worker runs the passes in turn; a stopped pass ends after the evaluation under way and
    // the next pass begins only then, so it never meets a write of the old one.
    std::thread Worker;
    mutable std::mutex QueueLock;
    std::condition_variable QueueSignal;
    std::deque<std::shared_ptr<Pass>> Queue; // passes not yet finished, the running one first
    bool Quit = false;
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
