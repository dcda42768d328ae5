/*
 * Drives TIsoGraphCalc through its passes without a real timer. It checks what each pass writes
 * into the 243 × 243 grid, which events it raises, and how Stop, destruction and a shared worker
 * pool behave. RunToEnd stands in for the timer: WaitForPass lets the running pass end, then
 * TimerTick moves on, until TimerEnabled turns false. Objectives are lambdas that set Value and
 * Flags, and several block on a condition variable so a test can act while a worker is mid-pass.
 * Tests whose blocked objective refers to stack locals wait until IsRunning is false before
 * returning, so no worker touches those locals afterwards.
 */
#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

// Runs the passes to the end as the program's timer would, without its waits.
void RunToEnd(TIsoGraphCalc &calc)
{
    while (calc.TimerEnabled()) {
        // WaitForPass blocks until the worker's current pass is done, so each TimerTick meets a
        // completed pass instead of polling.
        calc.WaitForPass();
        calc.TimerTick();
    }
}

// Logs each callback as one letter into events; progress adds P and its int argument, which these
// tests expect to be the block size of the pass just finished, giving strings like SP27P9P3F.
struct Recorder {
    std::string events;
    void Attach(TIsoGraphCalc &c)
    {
        c.SetOnStart([this](TIsoGraphCalc *) { events += "S"; });
        c.SetOnAbort([this](TIsoGraphCalc *) { events += "A"; });
        c.SetOnFinish([this](TIsoGraphCalc *) { events += "F"; });
        c.SetOnProgress([this](TIsoGraphCalc *, int b, double) { events += "P" + std::to_string(b); });
    }
};

} // namespace

TEST(IsoGraphCalc, PassesEvaluateEveryPointOnce)
{
    // Pass 1 evaluates the 9 × 9 = 81 centres of 27-wide blocks and pass 2 the 27 × 27 = 729 of
    // 9-wide blocks. Because a run of passes 1 ... 4 must still cost 243 × 243 = 59049 evaluations
    // and not 81 + 729 + 6561 + 59049, finer passes must skip points already evaluated.
    struct Case {
        int start, final;
        int evaluations;
        const char *events;
    } cases[] = {
        {1, 4, 59049, "SP27P9P3F"},
        {4, 4, 59049, "SF"},
        {2, 2, 729, "SF"},
        {1, 1, 81, "SF"},
    };
    for (const auto &c : cases) {
        TIsoArrayHolder h;
        TIsoGraphCalc calc(h.Grid);
        Recorder rec;
        rec.Attach(calc);
        std::atomic<int> calls{0};
        // calls is atomic because the objective runs on a worker thread, not on the test thread.
        calc.SetObjective([&](const double *, TFxResult &r) {
            ++calls;
            r.Value = 1;
            r.Flags = 3;
        });
        // Progress fires after every pass but the last, which raises F instead: 1 ... 4 logs P27
        // P9 P3, while a single pass logs only S and F.
        calc.Start(c.start, c.final);
        RunToEnd(calc);
        EXPECT_EQ(calls, c.evaluations) << c.start << "," << c.final;
        EXPECT_EQ(rec.events, c.events) << c.start << "," << c.final;
        // Even a run of pass 1 alone must leave every cell set, since each block is filled from
        // its centre.
        EXPECT_TRUE(IsoArrayIsFilled(h.Grid));
        EXPECT_FALSE(calc.IsRunning());
    }
}

TEST(IsoGraphCalc, FineGridHoldsTheFormulaAtItsNodes)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    // Variable numbers are 1-based: variable 2 arrives as x[1], variable 5 as x[4], and the fixed
    // value of variable 1 as x[0] = 7.
    calc.SetXVariable(2);
    calc.SetYVariable(5);
    calc.SetFixedValue(1, 7);
    // 243 nodes over [-1, 1] give a step of 2 / 242 = 1/121; over [0, 24.2] the step is 24.2 / 242
    // = 0.1.
    calc.SetXRange(-1, 1);
    calc.SetYRange(0, 24.2);
    // F = x2 + 1000 x5 + x1; x2 = -1 + (i-1)/121, x5 = (j-1)/10.
    calc.SetObjective([](const double *x, TFxResult &r) {
        r.Value = x[1] + 1000 * x[4] + x[0];
        r.Flags = 3;
    });
    // Passes 3 and 4 together evaluate every node, so each checked cell carries 0x83: the
    // objective's 3 plus the 0x80 bit that only evaluated points get.
    calc.Start(3, 4);
    RunToEnd(calc);
    for (int i : {1, 2, 122, 243})
        for (int j : {1, 77, 243}) {
            TIsoCell c;
            ASSERT_TRUE(IsoArrayGetCell(h.Grid, i, j, &c));
            EXPECT_NEAR(c.Value, -1 + (i - 1) / 121.0 + 1000 * (j - 1) / 10.0 + 7, 1e-9) << i << "," << j;
            EXPECT_EQ(c.Flags, 0x83);
        }
    double mn, mx;
    ASSERT_TRUE(IsoArrayGetValueRange(h.Grid, mn, mx));
    // The minimum is at (1, 1): -1 + 0 + 7 = 6; the maximum is at (243, 243): 1 + 24200 + 7 =
    // 24208.
    EXPECT_NEAR(mn, 6, 1e-12);
    EXPECT_NEAR(mx, 8 + 24200, 1e-9);
}

TEST(IsoGraphCalc, CoarsePassFillsBlocksWithTheCentreValue)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    // With both ranges over [0, 242], node i maps to x = i - 1, so a value 1000 x + y can be read
    // back as its node.
    calc.SetXRange(0, 242);
    calc.SetYRange(0, 242);
    calc.SetObjective([](const double *x, TFxResult &r) {
        r.Value = x[0] * 1000 + x[1];
        r.Flags = 3;
    });
    // Pass 1 alone makes 81 evaluations, each copied over its whole 27 × 27 block.
    calc.Start(1, 1);
    RunToEnd(calc);
    // Block 2,1: columns 28 ... 54, rows 1 ... 27, centre (41, 14) at x = 40, y = 13.
    for (int i = 28; i <= 54; ++i)
        for (int j = 1; j <= 27; ++j) {
            TIsoCell c;
            IsoArrayGetCell(h.Grid, i, j, &c);
            ASSERT_EQ(c.Value, 40013.0);
            // Only the evaluated centre keeps the 0x80 bit; its copies carry the objective's flags
            // alone.
            ASSERT_EQ(c.Flags, (i == 41 && j == 14) ? 0x83 : 0x03);
        }
}

TEST(IsoGraphCalc, InfeasiblePointsLeaveTheValueRangeUnset)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    calc.SetObjective([](const double *, TFxResult &r) {
        r.Value = 5;
        // With these flags the returned value 5 is not kept: the cell stores 0, keeps the low flag
        // bits, and stays out of the value range.
        r.Flags = 0x01 | 0x04;
    });
    calc.Start(2, 2);
    RunToEnd(calc);
    double a, b;
    EXPECT_FALSE(IsoArrayGetValueRange(h.Grid, a, b));
    TIsoCell c;
    IsoArrayGetCell(h.Grid, 5, 5, &c);
    EXPECT_EQ(c.Value, 0);
    EXPECT_EQ(c.Flags & 0x7F, 0x05);
    // Such cells take the fixed grey 192, 192, 192.
    EXPECT_EQ(IsoArrayCellColor(h.Grid, 5, 5), IsoColorOf(192, 192, 192));
}

TEST(IsoGraphCalc, RangesAndColourParameters)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    // Reversed bounds are swapped, and the empty range [1, 1] is widened to [-1, 1].
    calc.SetXRange(3, -2);
    calc.SetYRange(1, 1);
    double a, b;
    ASSERT_TRUE(IsoArrayGetXRange(h.Grid, a, b));
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 3);
    ASSERT_TRUE(IsoArrayGetYRange(h.Grid, a, b));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, 1);
    // The second parameter is the alpha and is clamped: 0 becomes 0.01 and 7 becomes 5.
    calc.SetColorParams(0, 0);
    EXPECT_EQ(IsoArrayGetAlpha(h.Grid), 0.01);
    calc.SetColorParams(0, 7);
    EXPECT_EQ(IsoArrayGetAlpha(h.Grid), 5);
    EXPECT_EQ(TIsoGraphCalc::BlockSizeOf(0), 27);
    EXPECT_EQ(TIsoGraphCalc::BlockSizeOf(9), 1);
    // A refresh interval of 0 is raised to kMinRefreshInterval.
    EXPECT_EQ(TIsoGraphCalc(h.Grid, 0).TimerInterval(), TIsoGraphCalc::kMinRefreshInterval);
}

TEST(IsoGraphCalc, StoppedWorkerNeverWritesIntoTheNextGrid)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    Recorder rec;
    rec.Attach(calc);
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<bool> inside{false};
    // The first pass blocks inside its first evaluation until released.
    calc.SetObjective([&](const double *, TFxResult &r) {
        inside = true;
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return release; });
        r.Value = 999;
        r.Flags = 3;
    });
    // Start(1, 4) runs pass 1 on a worker, and the loop below spins until that worker is inside
    // its first evaluation.
    calc.Start(1, 4);
    while (!inside) std::this_thread::yield();
    // Stop returns at once, raising A and turning the timer off, while the worker is still
    // blocked, as IsRunning shows.
    calc.Stop();
    EXPECT_EQ(rec.events, "SA");
    EXPECT_FALSE(calc.TimerEnabled());
    EXPECT_TRUE(calc.IsRunning()); // the stopped worker is still inside F(X)

    calc.SetObjective([](const double *, TFxResult &r) {
        r.Value = 1;
        r.Flags = 3;
    });
    // The new calculation starts before the old worker is released. Once released, that worker
    // ends its 999 evaluation, and the result must not reach the new grid.
    calc.Start(1, 1);
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    RunToEnd(calc);
    EXPECT_EQ(rec.events, "SASF");
    // Every cell equal to 1 and a maximum of 1 show that the stale 999 landed nowhere.
    for (int i = 1; i <= 243; ++i)
        for (int j = 1; j <= 243; ++j) {
            TIsoCell c;
            IsoArrayGetCell(h.Grid, i, j, &c);
            ASSERT_EQ(c.Value, 1.0) << i << "," << j;
        }
    double a, b;
    ASSERT_TRUE(IsoArrayGetValueRange(h.Grid, a, b));
    EXPECT_EQ(b, 1.0);
    while (calc.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(IsoGraphCalc, DestroyWaitsForTheWorker)
{
    TIsoArrayHolder h;
    std::atomic<int> calls{0};
    {
        TIsoGraphCalc calc(h.Grid);
        calc.SetObjective([&](const double *, TFxResult &r) {
            ++calls;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            r.Flags = 3;
        });
        // Pass 4 alone is 59049 evaluations of 50 µs each, so the scope ends while the worker is
        // mid-pass.
        calc.Start(4, 4);
        while (calls < 10) std::this_thread::yield();
    }
    // calls stays the same 5 ms after the destructor returned, which shows the destructor waited
    // and no evaluation ran afterwards.
    const int after = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(calls, after);
}

TEST(IsoGraphCalc, EachBlockIsWrittenAsItIsComputedAndKeptAfterAStop)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> calls{0};
    // The fifth evaluation waits until released; the four before it are finished blocks.
    calc.SetObjective([&](const double *, TFxResult &r) {
        // Each value is the call number, so the four finished centres hold 1 ... 4 and the blocked
        // fifth would be 5.
        if (++calls == 5) {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return release; });
        }
        r.Value = calls;
        r.Flags = 3;
    });
    calc.Start(1, 4);
    while (calls < 5) std::this_thread::yield();
    // Samples, under the grid's lock, the centre (14, 14 + 27 b) of each block in the first column
    // of blocks and counts those flagged 0x83 as evaluated.
    auto written = [&] {
        std::lock_guard<std::recursive_mutex> lock(h.Grid->Lock);
        int blocks = 0;
        for (int b = 0; b < 9; ++b) {
            TIsoCell c;
            IsoArrayGetCell(h.Grid, 14, 14 + 27 * b, &c);
            if (c.Flags == 0x83) ++blocks;
        }
        return blocks;
    };
    // Column 1 of blocks, rows 1 ... 4 are in the grid while the fifth is computed.
    EXPECT_EQ(written(), 4);
    // The fraction lags the count here: 3/81 while four evaluations are done.
    EXPECT_DOUBLE_EQ(calc.Progress().Fraction, 3.0 / 81);
    EXPECT_EQ(calc.Progress().Evaluations, 4);
    EXPECT_TRUE(IsoArrayIsFilled(h.Grid));
    // Stops while the fifth evaluation is blocked; after the release its result must be dropped,
    // not written.
    calc.Stop();
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    while (calc.IsRunning()) std::this_thread::yield();
    EXPECT_EQ(written(), 4);
    double a, b;
    // The value range covers only the four written results, 1 ... 4.
    ASSERT_TRUE(IsoArrayGetValueRange(h.Grid, a, b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
}

namespace {

// Restricts the calling thread (and the threads it starts) to its first Count CPUs while alive.
struct Affinity {
    // The mask in force before the constructor; the destructor restores it only when the
    // restriction took effect.
    cpu_set_t old;
    bool ok = false;
    explicit Affinity(int count)
    {
        // pid 0 means the calling thread. If the mask cannot be read, ok stays false and nothing
        // is restored.
        if (sched_getaffinity(0, sizeof(old), &old) != 0) return;
        cpu_set_t set;
        CPU_ZERO(&set);
        // Keeps the first count CPUs that the old mask allows, which need not be CPUs 0 ... count
        // - 1.
        for (int c = 0, n = 0; c < CPU_SETSIZE && n < count; ++c)
            if (CPU_ISSET(c, &old)) {
                CPU_SET(c, &set);
                ++n;
            }
        ok = sched_setaffinity(0, sizeof(set), &set) == 0;
    }
    ~Affinity()
    {
        if (ok) sched_setaffinity(0, sizeof(old), &old);
    }
};

// Returns 0 when the mask cannot be read, which the test below skips like a single CPU.
int CpusOfThisThread()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
}

} // namespace

// Fewer CPUs allowed than there are (two, or one of two): as many workers, however many cores
// the machine has.
TEST(IsoGraphCalc, WorkersFollowTheCpusTheProcessMayUse)
{
    const int cpus = CpusOfThisThread();
    if (cpus < 2) GTEST_SKIP() << "needs two CPUs to restrict";
    // Three or more CPUs allow 2 and exactly two allow 1, so the allowed count is always below
    // what the thread had.
    const int allowed = cpus > 2 ? 2 : 1;
    Affinity fewer(allowed);
    ASSERT_TRUE(fewer.ok);
    EXPECT_EQ(IsoAllowedCpus(), allowed);
    // A pool built after the restriction sizes itself from the CPUs now allowed.
    EXPECT_EQ(TIsoGridPool().Size(), allowed);
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    EXPECT_EQ(calc.Workers(), allowed);
    std::atomic<int> made{0};
    // The factory is called once per worker, so made counts the workers that took part in the
    // pass.
    calc.SetEvaluatorFactory([&] {
        ++made;
        return [](const double *, TFxResult &r) { r.Flags = 3; };
    });
    calc.Start(1, 1);
    RunToEnd(calc);
    EXPECT_EQ(made, allowed);
}

namespace {

// Evaluators that count how many of them are alive.
TFxFactory CountedEvaluators(std::shared_ptr<int> &token)
{
    // The returned factory captures token by reference, so the caller's shared_ptr must outlive
    // it. Each evaluator holds its own copy, so use_count - 1 is the number of evaluators alive.
    token = std::make_shared<int>(0);
    return [&token] {
        std::shared_ptr<int> own = token;
        return [own](const double *x, TFxResult &r) {
            r.Value = x[0] + x[1];
            r.Flags = 3;
        };
    };
}

} // namespace

// Windows share one pool: it never has more threads than its size, every calculation ends with
// the grid of its own objective, and no evaluator outlives its calculation.
TEST(IsoGraphCalc, CalculationsShareOnePoolAndReleaseTheirEvaluators)
{
    // Three pool threads serve five calculations, each of which reports 3 workers.
    auto pool = std::make_shared<TIsoGridPool>(3);
    std::shared_ptr<int> token;
    const TFxFactory factory = CountedEvaluators(token);
    const int windows = 5;
    std::vector<std::unique_ptr<TIsoArrayHolder>> grids;
    std::vector<std::unique_ptr<TIsoGraphCalc>> calcs;
    std::string finished;
    for (int k = 0; k < windows; ++k) {
        grids.push_back(std::make_unique<TIsoArrayHolder>());
        calcs.push_back(std::make_unique<TIsoGraphCalc>(grids.back()->Grid, 500, pool));
        TIsoGraphCalc &c = *calcs.back();
        // Window k stretches x over [0, 242 (k + 1)], so its grid can be told apart from the
        // others' by value.
        c.SetXRange(0, 242 * (k + 1));
        c.SetYRange(0, 242);
        c.SetEvaluatorFactory(factory);
        c.SetOnFinish([&finished, k](TIsoGraphCalc *) { finished += char('0' + k); });
        EXPECT_EQ(c.Workers(), 3);
    }
    for (auto &c : calcs) c->Start(1, 3);
    // Starting makes one evaluator per worker: 1 + 3 × 5 = 16 owners of the token.
    EXPECT_EQ(token.use_count(), 1 + 3 * windows);
    // The timers of all windows tick in turn until every calculation has ended.
    for (bool any = true; any;) {
        any = false;
        for (auto &c : calcs) {
            if (!c->TimerEnabled()) continue;
            any = true;
            c->WaitForPass();
            c->TimerTick();
        }
    }
    // Every calculation finished, the pool stayed at 3 threads, and use_count back at 1 shows all
    // 15 evaluators were destroyed.
    EXPECT_EQ(finished, "01234");
    EXPECT_EQ(pool->Threads(), 3);
    EXPECT_EQ(token.use_count(), 1);
    // Grid point (i, j) holds x + y = (i - 1)(k + 1) + (j - 1) at the centres of the finest pass.
    for (int k = 0; k < windows; ++k)
        for (int i : {2, 122, 242})
            for (int j : {2, 41, 242}) {
                // Indices 2, 41, 122 and 242 all satisfy (i - 2) mod 3 = 0, the centres of pass
                // 3's 3-wide blocks, so each carries 0x83.
                TIsoCell c;
                ASSERT_TRUE(IsoArrayGetCell(grids[size_t(k)]->Grid, i, j, &c));
                ASSERT_EQ(c.Flags, 0x83) << k << ": " << i << "," << j;
                EXPECT_EQ(c.Value, (i - 1) * (k + 1) + (j - 1)) << k << ": " << i << "," << j;
            }
}

// A stopped calculation gives its evaluators back, even while a worker is still inside one.
TEST(IsoGraphCalc, StopReleasesTheEvaluators)
{
    TIsoArrayHolder h;
    TIsoGraphCalc calc(h.Grid);
    // Two workers, so the test can wait until both are blocked inside an evaluator.
    calc.SetWorkerCount(2);
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    int inside = 0;
    auto token = std::make_shared<int>(0);
    calc.SetEvaluatorFactory([&] {
        std::shared_ptr<int> own = token;
        // Each evaluator counts its entry under m and notifies the test, then waits for release.
        // own keeps the token counted while the evaluator exists.
        return [&, own](const double *, TFxResult &r) {
            std::unique_lock<std::mutex> lock(m);
            ++inside;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
            r.Flags = 3;
        };
    });
    calc.Start(4, 4);
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return inside == 2; });
    }
    // The 3 owners are the test's own token plus one evaluator per worker.
    EXPECT_EQ(token.use_count(), 3);
    calc.Stop();
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    // Once the released workers have left and none runs, use_count 1 shows both evaluators were
    // destroyed.
    calc.WaitForPass();
    while (calc.IsRunning()) std::this_thread::yield();
    EXPECT_EQ(token.use_count(), 1);
}

// Between two passes no worker runs, yet a stop there must end the calculation; after the last
// pass has finished there is nothing left to stop, and the picture counts as finished.
TEST(IsoGraphCalc, StopBetweenPassesEndsTheCalculation)
{
    // After pass 1 of 1 ... 4, a stop ends a calculation whose timer would start pass 2, so Stop
    // reports an abort and logs A. After pass 4 of 4 nothing remains, so Stop returns false and
    // the log ends in F.
    struct Case {
        int start, final;
        bool aborted;
        const char *events;
    } cases[] = {
        {1, 4, true, "SA"},
        {4, 4, false, "SF"},
    };
    for (const auto &c : cases) {
        TIsoArrayHolder h;
        TIsoGraphCalc calc(h.Grid);
        Recorder rec;
        rec.Attach(calc);
        std::atomic<int> calls{0};
        calc.SetObjective([&](const double *, TFxResult &r) {
            ++calls;
            r.Value = 1;
            r.Flags = 3;
        });
        calc.Start(c.start, c.final);
        calc.WaitForPass();
        EXPECT_EQ(calc.Stop(), c.aborted) << c.start;
        EXPECT_FALSE(calc.TimerEnabled()) << c.start;
        // A tick that arrives after the stop starts no further pass, so calls stay at the first
        // pass's count.
        calc.TimerTick();
        EXPECT_EQ(rec.events, c.events) << c.start;
        // Only the first pass was computed: 9 × 9 blocks of 27, or every point.
        EXPECT_EQ(calls, c.start == 1 ? 81 : 59049) << c.start;
    }
}
