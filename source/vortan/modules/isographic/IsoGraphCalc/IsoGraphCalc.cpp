#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"

#include <algorithm>
#include <chrono>
#include <cmath>

struct TIsoGraphCalc::Pass {
    TIsoArray *Grid = nullptr;
    TIsoCalcParams Params;
    // One per worker that takes part; empty ones evaluate nothing.
    std::shared_ptr<std::vector<TFxMethod>> Evaluators;
    std::array<double, 250> X {};
    uint64_t Id = 0;
    // Every worker reads the stop flag several times per block, and writes the counters below
    // once per block: apart, so that those writes do not take the flag's line from the readers.
    alignas(64) std::atomic<bool> Terminated {false};
    std::atomic<bool> Done {false};
    std::atomic<bool> Running {true};
    alignas(64) std::atomic<double> Fraction {0};
    std::atomic<int> Evaluations {0};
    std::atomic<int> Next {0}; // the first block no worker has taken yet
    int Active = 0;            // workers inside the pass, under QueueLock
    int Processed = 0;         // blocks written or found evaluated, under the grid's lock
    int Evaluated = 0;         // under the grid's lock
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
    for (std::thread &t : Pool) t.join();
}

int TIsoGraphCalc::Workers() const
{
    if (WorkerCount > 0) return WorkerCount;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

// Every worker takes part in the front pass once; the last one to leave it ends the pass.
void TIsoGraphCalc::WorkerLoop(size_t w)
{
    uint64_t last = 0;
    for (;;) {
        std::shared_ptr<Pass> p;
        {
            std::unique_lock<std::mutex> lock(QueueLock);
            QueueSignal.wait(lock, [&] {
                return Quit || (!Queue.empty() && Queue.front()->Id != last && w < Queue.front()->Evaluators->size());
            });
            if (Quit) return;
            p = Queue.front();
            last = p->Id;
            ++p->Active;
        }
        Execute(*p, w);
        std::lock_guard<std::mutex> lock(QueueLock);
        if (--p->Active > 0) continue;
        // Every block is taken (or the pass was stopped) and no worker is inside any more.
        Queue.pop_front();
        p->Done = !p->Terminated;
        p->Running = false;
        p->Running.notify_all();
        QueueSignal.notify_all();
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
    p->Evaluators = Evaluators;
    for (size_t i = 0; i < 250; ++i) p->X[i] = FixedValues[i + 1];
    Current = p;
    Timer = true;
    {
        std::lock_guard<std::mutex> lock(QueueLock);
        p->Id = ++PassCount;
        Queue.push_back(p);
        while (Pool.size() < p->Evaluators->size())
            Pool.emplace_back(&TIsoGraphCalc::WorkerLoop, this, Pool.size());
    }
    QueueSignal.notify_all();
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
    // Fresh evaluators for this calculation: a stopped pass keeps its own until its last worker
    // has left it, so the two never share one.
    auto e = std::make_shared<std::vector<TFxMethod>>();
    if (Factory_) {
        const int n = Workers();
        e->reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) e->push_back(Factory_());
    } else {
        e->push_back(Objective);
    }
    Evaluators = std::move(e);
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
// every finished block; nothing is written once a stop was requested. The workers take runs of
// blocks down a column from a shared counter, so the blocks a worker reads its flags for are few
// and the work stays balanced; which worker computes a block does not change what is written.
void TIsoGraphCalc::Execute(Pass &s, size_t w)
{
    TIsoArray *g = s.Grid;
    const TIsoCalcParams &par = s.Params;
    const TFxMethod &objective = (*s.Evaluators)[w];
    const double dx = (par.XMax - par.XMin) / 242.0, dy = (par.YMax - par.YMin) / 242.0;
    const int b = par.BlockSize, n = kIsoGridSize / b, h = (b + 1) / 2 - 1;
    const int blocks = n * n;
    const double total = static_cast<double>(blocks);
    const int workers = static_cast<int>(s.Evaluators->size());
    // About eight runs per worker; a run never leaves its column of blocks.
    const int run = std::max(1, std::min(n, blocks / (8 * workers)));
    std::array<double, 250> x = s.X;
    bool evaluated[kIsoGridSize];
    while (!s.Terminated) {
        // A run is a whole number of columns' worth of slots: column a has the slots
        // (a - 1) * runs ... a * runs - 1.
        const int runs = (n + run - 1) / run;
        const int slot = s.Next.fetch_add(1, std::memory_order_relaxed);
        if (slot >= n * runs) break;
        const int a = slot / runs + 1, first = (slot % runs) * run + 1, last = std::min(n, first + run - 1);
        const int xc = (a - 1) * b + 1 + h;
        {
            // The centres of coarser passes among these blocks, read once under the lock.
            std::lock_guard<std::recursive_mutex> lock(g->Lock);
            if (s.Terminated) break;
            const TIsoCell *col = IsoArrayColumn(g, xc);
            for (int bb = first; bb <= last; ++bb) {
                evaluated[bb - 1] = (col[(bb - 1) * b + h].Flags & kIsoCellEvaluated) != 0;
                if (evaluated[bb - 1]) ++s.Processed;
            }
        }
        for (int bb = first; bb <= last; ++bb) {
            if (s.Terminated) break;
            const int yc = (bb - 1) * b + 1 + h;
            if (evaluated[bb - 1]) continue;
            TIsoCell cell;
            if (objective) {
                x[static_cast<size_t>(par.XVariable - 1)] = (xc - 1) * dx + par.XMin;
                x[static_cast<size_t>(par.YVariable - 1)] = (yc - 1) * dy + par.YMin;
                TFxResult r;
                objective(x.data(), r);
                if (s.Terminated) break;
                cell.Value = r.Value;
                cell.Flags = r.Flags;
            }
            std::lock_guard<std::recursive_mutex> lock(g->Lock);
            if (s.Terminated) break;
            if (objective) ++s.Evaluated;
            if ((cell.Flags & 3) == 3) IsoRangeExtend(g->ValueRange, cell.Value);
            else cell.Value = 0;
            for (int i = xc - h; i <= xc + h; ++i) {
                TIsoCell *col = IsoArrayColumn(g, i);
                for (int j = yc - h; j <= yc + h; ++j) col[j - 1] = cell;
            }
            IsoArrayColumn(g, xc)[yc - 1].Flags |= kIsoCellEvaluated;
            ++s.Processed;
            s.Evaluations.store(s.Evaluated, std::memory_order_relaxed);
            s.Fraction.store((s.Processed - 1) / total, std::memory_order_relaxed);
            g->Filled = true;
        }
    }
}
