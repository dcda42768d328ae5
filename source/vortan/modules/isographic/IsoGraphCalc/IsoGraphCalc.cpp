#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <sched.h>

struct TIsoGridPass {
    const void *Owner = nullptr; // the calculation
    TIsoArray *Grid = nullptr;
    TIsoCalcParams Params;
    // One per worker that may take part; an empty one evaluates nothing. Released when the pass
    // ends.
    std::shared_ptr<std::vector<TFxMethod>> Evaluators;
    std::array<double, 250> X {};
    // The blocks are taken in runs down a column: Run blocks a run, Runs runs a column, Slots runs
    // in the pass.
    int Run = 1, Runs = 1, Slots = 0;
    // Every worker reads the stop flag several times per block, and writes the counters below
    // once per block: apart, so that those writes do not take the flag's line from the readers.
    alignas(64) std::atomic<bool> Terminated {false};
    std::atomic<bool> Done {false};
    std::atomic<bool> Running {true};
    alignas(64) std::atomic<double> Fraction {0};
    std::atomic<int> Evaluations {0};
    std::atomic<int> Next {0}; // the first run no worker has taken yet
    int Joined = 0;            // workers that joined, each with the evaluator of its number; under the pool's lock
    int Active = 0;            // workers inside the pass, under the pool's lock
    int Processed = 0;         // blocks written or found evaluated, under the grid's lock
    int Evaluated = 0;         // under the grid's lock
};

namespace {
double NowSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Execute(TIsoGridPass &s, const TFxMethod &objective);
} // namespace

int IsoAllowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

// ---------------------------------------------------------------- pool

TIsoGridPool::TIsoGridPool(int workers) : FSize(workers > 0 ? workers : IsoAllowedCpus()) {}

TIsoGridPool::~TIsoGridPool()
{
    {
        std::lock_guard<std::mutex> lock(Lock);
        Quit = true;
    }
    Signal.notify_all();
    for (std::thread &t : Pool) t.join();
}

int TIsoGridPool::Threads() const
{
    std::lock_guard<std::mutex> lock(Lock);
    return static_cast<int>(Pool.size());
}

void TIsoGridPool::Enqueue(const std::shared_ptr<TIsoGridPass> &p)
{
    {
        std::lock_guard<std::mutex> lock(Lock);
        Queue.push_back(p);
        const size_t want = std::min(static_cast<size_t>(FSize), p->Evaluators->size());
        while (Pool.size() < want) Pool.emplace_back(&TIsoGridPool::WorkerLoop, this);
    }
    Signal.notify_all();
}

// The first pass with blocks and evaluators left whose calculation has no earlier pass in the
// queue (that one must end first: both write the same grid).
std::shared_ptr<TIsoGridPass> TIsoGridPool::NextPass() const
{
    for (size_t k = 0; k < Queue.size(); ++k) {
        const TIsoGridPass &p = *Queue[k];
        const auto earlier = std::find_if(Queue.begin(), Queue.begin() + static_cast<std::ptrdiff_t>(k),
                                          [&](const auto &q) { return q->Owner == p.Owner; });
        if (earlier != Queue.begin() + static_cast<std::ptrdiff_t>(k)) continue;
        if (!p.Terminated && static_cast<size_t>(p.Joined) < p.Evaluators->size() &&
            p.Next.load(std::memory_order_relaxed) < p.Slots)
            return Queue[k];
    }
    return nullptr;
}

// No worker is inside the pass any more. Its evaluators go before it reports its end, so an
// ended calculation holds none.
void TIsoGridPool::End(const std::shared_ptr<TIsoGridPass> &p)
{
    Queue.erase(std::find(Queue.begin(), Queue.end(), p));
    p->Evaluators.reset();
    p->Done = !p->Terminated;
    p->Running = false;
    p->Running.notify_all();
    Signal.notify_all();
}

void TIsoGridPool::Cancel(const std::shared_ptr<TIsoGridPass> &p)
{
    std::lock_guard<std::mutex> lock(Lock);
    p->Terminated = true;
    if (p->Running && p->Active == 0) End(p);
}

bool TIsoGridPool::Busy(const void *owner) const
{
    std::lock_guard<std::mutex> lock(Lock);
    return std::any_of(Queue.begin(), Queue.end(), [&](const auto &p) { return p->Owner == owner; });
}

void TIsoGridPool::Drop(const void *owner)
{
    std::unique_lock<std::mutex> lock(Lock);
    std::vector<std::shared_ptr<TIsoGridPass>> waiting;
    for (const auto &p : Queue)
        if (p->Owner == owner) {
            p->Terminated = true;
            if (p->Active == 0) waiting.push_back(p);
        }
    for (const auto &p : waiting) End(p);
    Signal.wait(lock, [&] {
        return std::none_of(Queue.begin(), Queue.end(), [&](const auto &p) { return p->Owner == owner; });
    });
}

// A worker leaves a pass only when every run is taken or the pass was stopped; the last one to
// leave ends it.
void TIsoGridPool::WorkerLoop()
{
    for (;;) {
        std::shared_ptr<TIsoGridPass> p;
        size_t e = 0;
        {
            std::unique_lock<std::mutex> lock(Lock);
            Signal.wait(lock, [&] { return Quit || (p = NextPass()) != nullptr; });
            if (Quit) return;
            e = static_cast<size_t>(p->Joined++);
            ++p->Active;
        }
        Execute(*p, (*p->Evaluators)[e]);
        std::lock_guard<std::mutex> lock(Lock);
        if (--p->Active == 0) End(p);
    }
}

// ---------------------------------------------------------------- calculation

int TIsoGraphCalc::BlockSizeOf(int r)
{
    r = r < 1 ? 1 : r > 4 ? 4 : r;
    static constexpr int kSizes[5] = {0, 27, 9, 3, 1};
    return kSizes[r];
}

TIsoGraphCalc::TIsoGraphCalc(TIsoArray *grid, int refreshInterval, std::shared_ptr<TIsoGridPool> pool)
    : Grid(grid), Pool(std::move(pool)),
      Interval(refreshInterval < kMinRefreshInterval ? kMinRefreshInterval : refreshInterval)
{
}

TIsoGraphCalc::~TIsoGraphCalc()
{
    Stop();
    if (Pool) Pool->Drop(this);
}

int TIsoGraphCalc::Workers() const
{
    if (!Pool || OwnPool) return WorkerCount > 0 ? WorkerCount : IsoAllowedCpus();
    return WorkerCount > 0 ? std::min(WorkerCount, Pool->Size()) : Pool->Size();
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
    if (Current) Pool->Cancel(Current);
    Current.reset();
    Evaluators.reset();
}

bool TIsoGraphCalc::Stop()
{
    // Between two passes no worker runs, but the next tick would start the next pass.
    if (!Timer && !(Current && Current->Running)) return false;
    if (Current && Current->Done && ParamsRec.BlockSize <= BlockSizeOf(FinalResolution)) {
        TimerTick();
        return false;
    }
    Timer = false;
    Forget();
    if (OnAbort) OnAbort(this);
    return true;
}

bool TIsoGraphCalc::IsRunning() const
{
    if (Current && Current->Running) return true;
    return Pool && Pool->Busy(this);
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
    auto p = std::make_shared<TIsoGridPass>();
    p->Owner = this;
    p->Grid = Grid;
    p->Params = ParamsRec;
    p->Evaluators = Evaluators;
    for (size_t i = 0; i < 250; ++i) p->X[i] = FixedValues[i + 1];
    // About eight runs per worker; a run never leaves its column of blocks.
    const int n = kIsoGridSize / ParamsRec.BlockSize, workers = static_cast<int>(Evaluators->size());
    p->Run = std::max(1, std::min(n, n * n / (8 * workers)));
    p->Runs = (n + p->Run - 1) / p->Run;
    p->Slots = n * p->Runs;
    Current = p;
    Timer = true;
    Pool->Enqueue(p);
}

void TIsoGraphCalc::Start(int startResolution, int finalResolution)
{
    FinalResolution = finalResolution < 1 ? 1 : finalResolution > 4 ? 4 : finalResolution;
    StartTime = NowSeconds();
    Timer = false;
    Forget();
    if (!Pool || (OwnPool && Pool->Size() < Workers())) {
        if (Pool) Pool->Drop(this);
        Pool = std::make_shared<TIsoGridPool>(Workers());
        OwnPool = true;
    }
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
            Evaluators.reset();
            if (OnFinish) OnFinish(this);
        }
    } else if (Current->Running) {
        if (OnProgress) {
            std::lock_guard<std::recursive_mutex> lock(Grid->Lock);
            OnProgress(this, ParamsRec.BlockSize, Current->Fraction);
        }
    } else {
        Timer = false;
        Forget();
        if (OnAbort) OnAbort(this);
    }
}

void TIsoGraphCalc::WaitForPass() const
{
    if (Current) Current->Running.wait(true);
}

namespace {

// Each block is evaluated outside the grid's lock and written under it at once, so a stop keeps
// every finished block; nothing is written once a stop was requested. The workers take runs of
// blocks down a column from a shared counter, so the blocks a worker reads its flags for are few
// and the work stays balanced; which worker computes a block does not change what is written.
void Execute(TIsoGridPass &s, const TFxMethod &objective)
{
    TIsoArray *g = s.Grid;
    const TIsoCalcParams &par = s.Params;
    const double dx = (par.XMax - par.XMin) / 242.0, dy = (par.YMax - par.YMin) / 242.0;
    const int b = par.BlockSize, n = kIsoGridSize / b, h = (b + 1) / 2 - 1;
    const double total = static_cast<double>(n) * n;
    const int run = s.Run, runs = s.Runs;
    std::array<double, 250> x = s.X;
    bool evaluated[kIsoGridSize];
    while (!s.Terminated) {
        // Column a has the slots (a - 1) * runs ... a * runs - 1.
        const int slot = s.Next.fetch_add(1, std::memory_order_relaxed);
        if (slot >= s.Slots) break;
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

} // namespace
