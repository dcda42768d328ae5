// The grid on several workers, each with an evaluator of its own: the same grid bit for bit as
// one worker evaluating the project's own F(X), for a formula project and for a linkage task;
// stops and restarts while workers are inside F(X).
#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"
#include "vortan/engine/VortanProject.h"
#include "vortan/selkan/ExternSelkanOptimisationProject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

void RunToEnd(TIsoGraphCalc &calc)
{
    while (calc.TimerEnabled()) {
        calc.WaitForPass();
        calc.TimerTick();
    }
}

struct Snapshot {
    std::vector<uint64_t> Values;
    std::vector<uint8_t> Flags;
    TIsoRange Range;
    bool Filled = false;
};

Snapshot Take(TIsoArray *g)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    Snapshot s;
    for (int i = 1; i <= kIsoGridSize; ++i) {
        const TIsoCell *col = IsoArrayColumn(g, i);
        for (int j = 0; j < kIsoGridSize; ++j) {
            s.Values.push_back(std::bit_cast<uint64_t>(col[j].Value));
            s.Flags.push_back(col[j].Flags);
        }
    }
    s.Range = g->ValueRange;
    s.Filled = g->Filled;
    return s;
}

void ExpectSame(const Snapshot &a, const Snapshot &b, const std::string &what)
{
    ASSERT_EQ(a.Values.size(), b.Values.size());
    for (size_t k = 0; k < a.Values.size(); ++k) {
        ASSERT_EQ(a.Values[k], b.Values[k]) << what << " cell " << k / kIsoGridSize + 1 << "," << k % kIsoGridSize + 1;
        ASSERT_EQ(a.Flags[k], b.Flags[k]) << what << " cell " << k / kIsoGridSize + 1 << "," << k % kIsoGridSize + 1;
    }
    EXPECT_EQ(std::bit_cast<uint64_t>(a.Range.Min), std::bit_cast<uint64_t>(b.Range.Min)) << what;
    EXPECT_EQ(std::bit_cast<uint64_t>(a.Range.Max), std::bit_cast<uint64_t>(b.Range.Max)) << what;
    EXPECT_EQ(a.Range.MinSet, b.Range.MinSet) << what;
    EXPECT_EQ(a.Filled, b.Filled) << what;
}

// The grid after each pass of a calculation from start to final resolution.
std::vector<Snapshot> Passes(TVortanProject &p, int workers, int start, int final, double x0, double x1, double y0,
                             double y1)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    const TVortanData &d = p.Data();
    for (int i = 1; i <= d.N; ++i) calc.SetFixedValue(i, d.X0[size_t(i - 1)]);
    calc.SetXVariable(1);
    calc.SetYVariable(2);
    calc.SetXRange(x0, x1);
    calc.SetYRange(y0, y1);
    // One worker: the project's own F(X), as the grid evaluated it on one thread.
    calc.SetObjective(p.FxMethod());
    if (workers > 1) {
        calc.SetEvaluatorFactory(p.FxFactory());
        calc.SetWorkerCount(workers);
    }
    std::vector<Snapshot> out;
    calc.Start(start, final);
    while (calc.TimerEnabled()) {
        calc.WaitForPass();
        if (calc.Progress().Done) out.push_back(Take(h.Grid));
        calc.TimerTick();
    }
    return out;
}

void CompareAllBlockSizes(TVortanProject &p, double x0, double x1, double y0, double y1, bool separately)
{
    const int workers = 4;
    // Passes 27, 9, 3, 1 in one calculation (the finer ones skip the coarser centres) ...
    const auto one = Passes(p, 1, 1, 4, x0, x1, y0, y1);
    const auto many = Passes(p, workers, 1, 4, x0, x1, y0, y1);
    ASSERT_EQ(one.size(), 4u);
    ASSERT_EQ(many.size(), 4u);
    for (size_t k = 0; k < 4; ++k) ExpectSame(one[k], many[k], "pass " + std::to_string(k + 1));
    if (!separately) return;
    // ... and each block size on its own.
    for (int r = 1; r <= 4; ++r) {
        const auto a = Passes(p, 1, r, r, x0, x1, y0, y1);
        const auto b = Passes(p, workers, r, r, x0, x1, y0, y1);
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        ExpectSame(a[0], b[0], "resolution " + std::to_string(r));
    }
}

} // namespace

// Himmelblau with a restriction and bounds inside the plotted range, so the grid holds feasible,
// penalised and failing (log of a negative number) points.
TEST(IsoGraphCalcParallel, FormulaProjectSameGridAsOneWorker)
{
    TVortanProject p;
    TVortanData &d = p.Data();
    d.N = 3;
    d.Formulas.F = "(x1^2+x2-11)^2+(x1+x2^2-7)^2+ln(x1+4.5)*x3";
    for (auto &g : d.Formulas.G) g = "0";
    for (auto &h : d.Formulas.H) h = "0";
    d.Formulas.G[0] = "x1+x2-5";
    for (size_t i = 0; i < 3; ++i) {
        d.XMin[i] = -4;
        d.XMax[i] = 4;
    }
    d.X0 = {};
    d.X0[2] = 0.5;
    d.FormulasValid = true;
    p.CompileFormulas();
    CompareAllBlockSizes(p, -5, 5, -5, 5, true);
}

TEST(IsoGraphCalcParallel, LinkageTaskSameGridAsOneWorker)
{
    TVortanProject p;
    ASSERT_EQ(ExternSelkanLaden(p, std::string(BVK_TEST_DATA) + "/objective/viergelenk_bahn.skn", FKR_Gauss, true),
              TExternLoadResult::Ok);
    p.CompileFormulas();
    const TVortanData &d = p.Data();
    // Wider than the bounds: the penalised points and the failing assemblies are in the grid too.
    const double wx = d.XMax[0] - d.XMin[0], wy = d.XMax[1] - d.XMin[1];
    CompareAllBlockSizes(p, d.XMin[0] - 0.3 * wx, d.XMax[0] + 0.3 * wx, d.XMin[1] - 0.3 * wy, d.XMax[1] + 0.3 * wy,
                         false);
}

namespace {

// Evaluators that count their calls and, once the gate is closed, wait inside F(X) until it opens.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = true;
    int waiting = 0;
    std::atomic<int> calls{0};
    int closeAfter = 1 << 30;
    double value = 1;

    TFxFactory Factory()
    {
        return [this] {
            return [this](const double *, TFxResult &r) {
                const int c = ++calls;
                r.Value = value;
                r.Flags = 3;
                if (c < closeAfter) return;
                std::unique_lock<std::mutex> lock(m);
                ++waiting;
                cv.notify_all();
                cv.wait(lock, [this] { return open; });
                --waiting;
            };
        };
    }
    void WaitUntilWaiting(int n)
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return waiting == n; });
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            open = true;
        }
        cv.notify_all();
    }
};

int WrittenBlocks(TIsoArray *g)
{
    std::lock_guard<std::recursive_mutex> lock(g->Lock);
    int n = 0;
    for (int i = 1; i <= kIsoGridSize; ++i) {
        const TIsoCell *col = IsoArrayColumn(g, i);
        for (int j = 0; j < kIsoGridSize; ++j)
            if (col[j].Flags & kIsoCellEvaluated) ++n;
    }
    return n;
}

} // namespace

// Every worker is inside F(X) when the stop comes: none starts another evaluation, none of the
// blocks under way is written, every block finished before stays.
TEST(IsoGraphCalcParallel, StopKeepsFinishedBlocksAndEndsAfterOneBlockPerWorker)
{
    const int workers = 4;
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    Gate gate;
    gate.open = false;
    gate.closeAfter = 21; // evaluations 1 ... 20 finish, every later one waits
    calc.SetEvaluatorFactory(gate.Factory());
    calc.SetWorkerCount(workers);
    calc.Start(4, 4);
    gate.WaitUntilWaiting(workers);
    EXPECT_EQ(gate.calls, 20 + workers);
    calc.Stop();
    EXPECT_FALSE(calc.TimerEnabled());
    EXPECT_TRUE(calc.IsRunning());
    gate.Open();
    calc.WaitForPass();
    while (calc.IsRunning()) std::this_thread::yield();
    EXPECT_EQ(gate.calls, 20 + workers);
    EXPECT_EQ(WrittenBlocks(h.Grid), 20);
}

// A restart while the stopped workers are still inside F(X): the new grid is the new problem's
// alone, whatever the late workers return.
TEST(IsoGraphCalcParallel, RestartWhileWorkersRunIsNeverLostToALateWorker)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    std::string events;
    calc.SetOnStart([&](TIsoGraphCalc *) { events += "S"; });
    calc.SetOnAbort([&](TIsoGraphCalc *) { events += "A"; });
    calc.SetOnFinish([&](TIsoGraphCalc *) { events += "F"; });
    Gate old;
    old.open = false;
    old.closeAfter = 1;
    old.value = 999;
    calc.SetEvaluatorFactory(old.Factory());
    calc.SetWorkerCount(3);
    calc.Start(1, 2);
    old.WaitUntilWaiting(3);

    // The problem changes: new evaluators, restart at once.
    Gate fresh;
    fresh.value = 1;
    calc.SetEvaluatorFactory(fresh.Factory());
    calc.Start(1, 2);
    EXPECT_TRUE(calc.IsRunning());
    old.Open();
    RunToEnd(calc);
    EXPECT_EQ(events, "SSF");
    EXPECT_EQ(fresh.calls, 729);
    EXPECT_EQ(old.calls, 3);
    for (int i = 1; i <= kIsoGridSize; ++i)
        for (int j = 1; j <= kIsoGridSize; ++j) {
            TIsoCell c;
            IsoArrayGetCell(h.Grid, i, j, &c);
            ASSERT_EQ(c.Value, 1.0) << i << "," << j;
        }
    double a, b;
    ASSERT_TRUE(IsoArrayGetValueRange(h.Grid, a, b));
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 1.0);
}

// Without an evaluator factory the one objective is never called from two threads at once.
TEST(IsoGraphCalcParallel, PlainObjectiveStaysOnOneWorker)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    std::atomic<int> inside{0}, most{0};
    calc.SetWorkerCount(4);
    calc.SetObjective([&](const double *, TFxResult &r) {
        const int n = ++inside;
        int m = most;
        while (n > m && !most.compare_exchange_weak(m, n)) {}
        r.Value = 2;
        r.Flags = 3;
        --inside;
    });
    calc.Start(2, 3);
    RunToEnd(calc);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(WrittenBlocks(h.Grid), 6561);
}
