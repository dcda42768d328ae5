#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"

#include <chrono>
#include <cmath>

struct TIsoGraphCalc::Pass {
    TIsoArray *Grid = nullptr;
    TIsoCalcParams Params;
    TFxMethod Objective;
    std::array<double, 250> X {};
    std::atomic<bool> Terminated {false};
    std::atomic<double> Fraction {0};
    std::atomic<bool> Done {false};
    std::atomic<bool> Running {true};
    std::atomic<int> Evaluations {0};
};

namespace {
double NowSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
} // namespace

int TIsoGraphCalc::BlockSizeOf(int r)
{
    r = r < 1 ? 1 : r > 4 ? 4 : r;
    static constexpr int kSizes[5] = {0, 27, 9, 3, 1};
    return kSizes[r];
}

TIsoGraphCalc::TIsoGraphCalc(TIsoArray *grid, int refreshInterval)
    : Grid(grid), Interval(refreshInterval < kMinRefreshInterval ? kMinRefreshInterval : refreshInterval)
{
}

TIsoGraphCalc::~TIsoGraphCalc()
{
    Stop();
    {
        std::lock_guard<std::mutex> lock(QueueLock);
        for (auto &p : Queue) p->Terminated = true;
        Quit = true;
    }
    QueueSignal.notify_all();
    if (Worker.joinable()) Worker.join();
}

void TIsoGraphCalc::WorkerLoop()
{
    for (;;) {
        std::shared_ptr<Pass> p;
        {
            std::unique_lock<std::mutex> lock(QueueLock);
            QueueSignal.wait(lock, [this] { return Quit || !Queue.empty(); });
            if (Queue.empty()) return;
            p = Queue.front();
        }
        Execute(*p);
        std::lock_guard<std::mutex> lock(QueueLock);
        Queue.pop_front();
    }
}

namespace {
// Ascending, and a span too small to draw becomes -1 ... 1.
void OrderRange(double &a, double &b)
{
    if (b < a) std::swap(a, b);
    if (std::fabs(b - a) <= 1e-16) {
        a = -1;
        b = 1;
    }
}
} // namespace

void TIsoGraphCalc::SetXRange(double a, double b)
{
    OrderRange(a, b);
    ParamsRec.XMin = a;
    ParamsRec.XMax = b;
    IsoArraySetXRange(Grid, a, b);
}

void TIsoGraphCalc::SetYRange(double a, double b)
{
    OrderRange(a, b);
    ParamsRec.YMin = a;
    ParamsRec.YMax = b;
    IsoArraySetYRange(Grid, a, b);
}

void TIsoGraphCalc::SetColorParams(int mode, double alpha)
{
    if (!(alpha >= 0.01)) alpha = 0.01;
    if (alpha > 5) alpha = 5;
    Alpha = alpha;
    IsoArraySetColorParams(Grid, mode, alpha);
}

void TIsoGraphCalc::SetXVariable(int i)
{
    if (i < 1 || i > 250) return;
    ParamsRec.XVariable = i;
    FixedValues[static_cast<size_t>(i)] = 0;
}

void TIsoGraphCalc::SetYVariable(int i)
{
    if (i < 1 || i > 250) return;
    ParamsRec.YVariable = i;
    FixedValues[static_cast<size_t>(i)] = 0;
}

void TIsoGraphCalc::SetFixedValue(int i, double v)
{
    if (i >= 1 && i <= 250) FixedValues[static_cast<size_t>(i)] = v;
}

void TIsoGraphCalc::Forget()
{
    if (Current) Current->Terminated = true;
    Current.reset();
}

void TIsoGraphCalc::Stop()
{
    if (!Current || !Current->Running) return;
    Timer = false;
    Forget();
    if (OnAbort) OnAbort(this);
}

bool TIsoGraphCalc::IsRunning() const
{
    if (Current && Current->Running) return true;
    std::lock_guard<std::mutex> lock(QueueLock);
    for (const auto &p : Queue)
        if (p->Running) return true;
    return false;
}

TIsoCalcProgress TIsoGraphCalc::Progress() const
{
    TIsoCalcProgress p;
    if (Current) {
        p.Fraction = Current->Fraction;
        p.Done = Current->Done;
        p.Running = Current->Running;
        p.Evaluations = Current->Evaluations;
    }
    return p;
}

double TIsoGraphCalc::ElapsedSeconds() const { return NowSeconds() - StartTime; }

void TIsoGraphCalc::StartPass()
{
    auto p = std::make_shared<Pass>();
    p->Grid = Grid;
    p->Params = ParamsRec;
    p->Objective = Objective;
    for (size_t i = 0; i < 250; ++i) p->X[i] = FixedValues[i + 1];
    Current = p;
    Timer = true;
    {
        std::lock_guard<std::mutex> lock(QueueLock);
        Queue.push_back(p);
    }
    QueueSignal.notify_one();
    if (!Worker.joinable()) Worker = std::thread(&TIsoGraphCalc::WorkerLoop, this);
}

void TIsoGraphCalc::Start(int startResolution, int finalResolution)
{
    FinalResolution = finalResolution < 1 ? 1 : finalResolution > 4 ? 4 : finalResolution;
    StartTime = NowSeconds();
    Timer = false;
    Forget();
    // The grid is cleared while no worker writes into it: a stopped worker writes nothing more.
    IsoArrayClear(Grid);
    ParamsRec.BlockSize = BlockSizeOf(startResolution);
    StartPass();
    if (OnStart) OnStart(this);
}

void TIsoGraphCalc::TimerTick()
{
    if (!Timer || !Current) return;
    if (Current->Done) {
        const double fraction = Current->Fraction;
        Current.reset();
        if (ParamsRec.BlockSize > BlockSizeOf(FinalResolution)) {
            if (OnProgress) {
                std::lock_guard<std::recursive_mutex> lock(Grid->Lock);
                OnProgress(this, ParamsRec.BlockSize, fraction);
            }
            ParamsRec.BlockSize /= 3;
            StartPass();
        } else {
            Timer = false;
            if (OnFinish) OnFinish(this);
        }
    } else if (Current->Running) {
        if (OnProgress) {
            std::lock_guard<std::recursive_mutex> lock(Grid->Lock);
            OnProgress(this, ParamsRec.BlockSize, Current->Fraction);
        }
    } else {
        Timer = false;
        Current.reset();
        if (OnAbort) OnAbort(this);
    }
}

void TIsoGraphCalc::WaitForPass() const
{
    if (Current) Current->Running.wait(true);
}

// Each block is evaluated outside the grid's lock and written under it at once, so a stop keeps
// every finished block; nothing is written once a stop was requested.
void TIsoGraphCalc::Execute(Pass &s)
{
    TIsoArray *g = s.Grid;
    const TIsoCalcParams &par = s.Params;
    const double dx = (par.XMax - par.XMin) / 242.0, dy = (par.YMax - par.YMin) / 242.0;
    const int b = par.BlockSize, n = kIsoGridSize / b, h = (b + 1) / 2 - 1;
    const double blocks = static_cast<double>(n) * n;
    double *x = s.X.data();
    int evaluations = 0; // a plain store per block: a locked add per point would cost as much as a formula
    bool evaluated[kIsoGridSize];
    for (int a = 1; a <= n && !s.Terminated; ++a) {
        const int xc = (a - 1) * b + 1 + h;
        {
            // The centres of coarser passes in this column of blocks, read once under the lock.
            std::lock_guard<std::recursive_mutex> lock(g->Lock);
            if (s.Terminated) break;
            const TIsoCell *col = IsoArrayColumn(g, xc);
            for (int bb = 1; bb <= n; ++bb)
                evaluated[bb - 1] = (col[(bb - 1) * b + h].Flags & kIsoCellEvaluated) != 0;
        }
        for (int bb = 1; bb <= n; ++bb) {
            if (s.Terminated) break;
            const int yc = (bb - 1) * b + 1 + h;
            if (evaluated[bb - 1]) continue;
            TIsoCell cell;
            if (s.Objective) {
                x[par.XVariable - 1] = (xc - 1) * dx + par.XMin;
                x[par.YVariable - 1] = (yc - 1) * dy + par.YMin;
                TFxResult r;
                s.Objective(x, r);
                if (s.Terminated) break;
                ++evaluations;
                cell.Value = r.Value;
                cell.Flags = r.Flags;
            }
            std::lock_guard<std::recursive_mutex> lock(g->Lock);
            if (s.Terminated) break;
            if ((cell.Flags & 3) == 3) IsoRangeExtend(g->ValueRange, cell.Value);
            else cell.Value = 0;
            for (int i = xc - h; i <= xc + h; ++i) {
                TIsoCell *col = IsoArrayColumn(g, i);
                for (int j = yc - h; j <= yc + h; ++j) col[j - 1] = cell;
            }
            IsoArrayColumn(g, xc)[yc - 1].Flags |= kIsoCellEvaluated;
            s.Evaluations.store(evaluations, std::memory_order_relaxed);
            s.Fraction.store(((a - 1) * n + bb - 1) / blocks, std::memory_order_relaxed);
            g->Filled = true;
        }
    }
    s.Done = !s.Terminated;
    s.Running = false;
    s.Running.notify_all();
}
