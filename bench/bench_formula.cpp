// Evaluation of compiled formulas against muParser on the same expressions, and compiling.
#include "vortan/engine/FoCompiler.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <string>

#ifdef BVK_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

// The benchmark argument 1 to 4, minus one, selects the formula; the last formula uses all ten
// variables.
const char *const kFormulas[] = {
    "x1^2+x2^2",
    "100*(x2-x1^2)^2+(1-x1)^2",
    "SIN(x1)*COS(x2)+SQRT(x1^2+x2^2)",
    "(x1-1)^2+(x2-2)^2+(x3-3)^2+(x4-4)^2+(x5-5)^2+(x6-6)^2+(x7-7)^2+(x8-8)^2+(x9-9)^2+(x10-10)^2",
};

// The same expressions in muParser's spelling.
[[maybe_unused]] const char *const kMuFormulas[] = {
    "x1^2+x2^2",
    "100*(x2-x1^2)^2+(1-x1)^2",
    "sin(x1)*cos(x2)+sqrt(x1^2+x2^2)",
    "(x1-1)^2+(x2-2)^2+(x3-3)^2+(x4-4)^2+(x5-5)^2+(x6-6)^2+(x7-7)^2+(x8-8)^2+(x9-9)^2+(x10-10)^2",
};

std::string Number(int i)
{
    char buf[16];
    // to_chars writes at most 11 characters for an int, which fits the 16-byte buffer, and the
    // string ends at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, i);
    return std::string(buf, r.ptr);
}

std::string Name(const char *prefix, int i)
{
    return prefix + Number(i);
}

void BM_Formula(benchmark::State &state)
{
    std::array<double, 10> x{};
    // The variables take the values 0.5, 0.75, …, 2.75, so x1 is 0.5 and x10 is 2.75.
    for (size_t i = 0; i < x.size(); ++i) x[i] = 0.5 + 0.25 * static_cast<double>(i);
    TFormelCompiler c;
    // The variables are bound by address, so any change to x shows up in the next Evaluate.
    for (int i = 1; i <= 10; ++i) c.DefineVariable(Name("x", i), &x[static_cast<size_t>(i - 1)]);
    // A formula that fails to compile skips this argument instead of timing nothing.
    if (!c.Compile(kFormulas[state.range(0) - 1])) {
        state.SkipWithError("does not compile");
        return;
    }
    for (auto _ : state) {
        c.Evaluate();
        benchmark::DoNotOptimize(c.Value);
        // Nudging x1 gives each evaluation a new input.
        x[0] += 1e-9;
    }
}
BENCHMARK(BM_Formula)->DenseRange(1, 4);

#ifdef BVK_HAVE_MUPARSER
void BM_MuParser(benchmark::State &state)
{
    std::array<double, 10> x{};
    for (size_t i = 0; i < x.size(); ++i) x[i] = 0.5 + 0.25 * static_cast<double>(i);
    mu::Parser p;
    for (int i = 1; i <= 10; ++i) p.DefineVar(Name("x", i), &x[static_cast<size_t>(i - 1)]);
    p.SetExpr(kMuFormulas[state.range(0) - 1]);
    // muParser parses on its first evaluation, so doing that here keeps the parsing out of the
    // timed loop.
    p.Eval();
    for (auto _ : state) {
        double v = p.Eval();
        benchmark::DoNotOptimize(v);
        x[0] += 1e-9;
    }
}
BENCHMARK(BM_MuParser)->DenseRange(1, 4);
#endif

// A sum of 200 terms (xk-k)^2 over 200 variables.
void BM_Compile(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    // There is room for up to 250 variables; the argument 200 uses the first 200.
    std::array<double, 250> x{};
    std::string text;
    // For n = 3 the text is (x1-1)^2+(x2-2)^2+(x3-3)^2.
    for (int k = 1; k <= n; ++k) text += (k > 1 ? "+(x" : "(x") + Number(k) + "-" + Number(k) + ")^2";
    TFormelCompiler c;
    for (int i = 1; i <= n; ++i) c.DefineVariable(Name("x", i), &x[static_cast<size_t>(i - 1)]);
    for (auto _ : state) {
        // The same compiler recompiles the same text on each run, with the variables defined only
        // once.
        const bool ok = c.Compile(text);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_Compile)->Arg(200)->Unit(benchmark::kMillisecond);

// The left-grouping worst case: x1-x2-x3-... with 200 terms.
void BM_CompileDifferences(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::array<double, 250> x{};
    std::string text = "x1";
    // For n = 4 the text is x1-x2-x3-x4.
    for (int k = 2; k <= n; ++k) text += "-x" + Number(k);
    TFormelCompiler c;
    for (int i = 1; i <= n; ++i) c.DefineVariable(Name("x", i), &x[static_cast<size_t>(i - 1)]);
    for (auto _ : state) {
        const bool ok = c.Compile(text);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_CompileDifferences)->Arg(200)->Unit(benchmark::kMillisecond);

// Long objectives of n SIN*COS terms over two variables, and the product chain x1*x2+x1*x2+...
// (50,000 terms, 300 KB), which the parser refuses for its nesting limit: the time grows with the
// length, not with its square.
void BM_CompileLongSum(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::array<double, 2> x{0.5, 0.25};
    std::string text;
    for (int k = 1; k <= n; ++k)
        text += (k > 1 ? "+SIN(" : "SIN(") + Number(k % 97) + ".5*x1)*COS(0." + Number(k % 89) + "*x2)";
    TFormelCompiler c;
    c.DefineVariable("x1", &x[0]);
    c.DefineVariable("x2", &x[1]);
    for (auto _ : state) {
        const bool ok = c.Compile(text);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CompileLongSum)->Arg(400)->Arg(1500)->Arg(3000)->Unit(benchmark::kMillisecond);

// Chains that group to the left, x1-x2-x1-... (range 1 = 0) and x1/x2/x1/... (range 1 = 1), of n
// links: up to the nesting limit (5,000 links) the time grows with the length, not with its square.
void BM_CompileLongChain(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const char *const links[2][2] = {{"-x2", "-x1"}, {"/x2", "/x1"}};
    std::array<double, 2> x{0.5, 0.25};
    std::string text = "x1";
    // The second argument picks subtraction (0) or division (1), and the links alternate x2 and
    // x1. With division, n = 3 gives x1/x2/x1/x2, and n = 5000 gives 15,002 characters.
    for (int k = 0; k < n; ++k) text += links[state.range(1)][k % 2];
    TFormelCompiler c;
    c.DefineVariable("x1", &x[0]);
    c.DefineVariable("x2", &x[1]);
    for (auto _ : state) {
        const bool ok = c.Compile(text);
        if (!ok) state.SkipWithError("does not compile");
        benchmark::DoNotOptimize(ok);
    }
    state.counters["chars"] = static_cast<double>(text.size());
}
// Three lengths times two operators make six runs.
BENCHMARK(BM_CompileLongChain)
    ->ArgsProduct({{1000, 2500, 5000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_CompileProductChain(benchmark::State &state)
{
    std::array<double, 2> x{0.5, 0.25};
    std::string text = "x1*x2";
    // These are 50,000 terms: 5 characters plus 49,999 times 6 gives 300,000 characters.
    for (int k = 1; k < 50000; ++k) text += "+x1*x2";
    TFormelCompiler c;
    c.DefineVariable("x1", &x[0]);
    c.DefineVariable("x2", &x[1]);
    for (auto _ : state) {
        const bool ok = c.Compile(text);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_CompileProductChain)->Unit(benchmark::kMillisecond);

} // namespace
