#include "vortan/engine/FoCompiler.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(FoCompiler, PreprocessRewritesToTheParserSyntax)
{
    const struct {
        const char *In;
        const char *Out;
    } cases[] = {
        {"2x1", "2*x1"},
        {"x1x2", "x1*x2"},
        {"(x1+1)(x1-1)", "(x1+1)*(x1-1)"},
        {"3(x1+x2)", "3*(x1+x2)"},
        {"(x1)2", "(x1)*2"},
        {"(x1)x2", "(x1)*x2"},
        {"2h1+3G2", "2*h1+3*G2"},
        {"-x1-x2", "0-x1-x2"},
        {"-(x1+x2)", "0-1*(x1+x2)"},
        {"x1*(-x2)", "x1*(0-x2)"},
        {"e*x1", "(e)*x1"},
        {"2e", "2*(e)"},
        {"1.5e3", "1.5*(e)*3"},
        {"1.5E3", "(1.5E3)"},
        {"x1-2.5E-3", "x1-(2.5E-3)"},
        {"x1+2.5E-3", "x1+(2.5E-3)"},
        {"-2.5E-3*x1", "(0-2.5E-3)*x1"},
        {"x1*-2E3", "x1*(0-2E3)"},
        {"POWER(x1,-1E2)", "POWER(x1,(0-1E2))"},
        {"x1DIV-1E2", "x1DIV(0-1E2)"},
        {"(x1)-3E2", "(x1)-(3E2)"},
        {"x1 + x2", "x1+x2"},
        {"x1\r\n+x2", "x1+x2"},
        {"x1\n+\tx2", "x1+x2"},
        {"exp(x1)", "(e)*xp(x1)"},
        {"LOG10(x1)", "LOG10*(x1)"},
        {")()(", ")*()*("},
    };
    for (const auto &c : cases) EXPECT_EQ(TFormelCompiler::Preprocess(c.In), c.Out) << c.In;
}

struct ValueCase {
    const char *Text;
    double Expected; // x1 = 2, x2 = 3
};

double CompileAndEvaluate(const std::string &text, bool &ok)
{
    TFormelCompiler c;
    double x1 = 2, x2 = 3;
    c.DefineVariable("x1", &x1);
    c.DefineVariable("x2", &x2);
    ok = c.Compile(text) && c.Evaluate();
    return c.Value;
}

TEST(FoCompiler, CompilesAndEvaluates)
{
    const double e = 2.7182818284;
    const ValueCase cases[] = {
        {"e*x1", e * 2},
        {"2e", 2 * e},
        {"1.5e3", 1.5 * (e * 3)},
        {"1.5E3", 1500},
        {"x1-2.5E-3", 2 - 0.0025},
        {"x1+2.5E-3", 2.0025},
        {"-2.5E-3*x1", -0.005},
        {"-x1-x2", -5},
        {"-(x1+x2)", -5},
        {"x1*(-x2)", -6},
        {"2x1x2", 12},
        {"(x1+1)(x1-1)", 3},
        {"pi", std::numbers::pi},
        {"ln2+ln10", std::log(2.0) + std::log(10.0)},
        {"sqrt2*sqrt3", std::sqrt(2.0) * std::sqrt(3.0)},
        {"EXP(x1)", std::exp(2.0)},
        {"CEIL(x1/3)", 1},
        {"LG(100)", 2},
        {"LD(x1)", 1},
        {"x1 + x2", 5},
        {"", 0},
    };
    for (const auto &c : cases) {
        bool ok = false;
        const double v = CompileAndEvaluate(c.Text, ok);
        EXPECT_TRUE(ok) << c.Text;
        EXPECT_DOUBLE_EQ(v, c.Expected) << c.Text;
    }
    for (const char *bad : {"exp(x1)", "ceil(x1)", "LOG10(x1)", "LOG2(x1)", "x3", "x1^2^3", "(x1"}) {
        bool ok = true;
        CompileAndEvaluate(bad, ok);
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(FoCompiler, EvaluationFailuresGiveFalse)
{
    TFormelCompiler c;
    double x1 = 0;
    c.DefineVariable("x1", &x1);
    ASSERT_TRUE(c.Compile("5DIVx1"));
    c.Value = 42;
    EXPECT_FALSE(c.Evaluate());
    EXPECT_EQ(c.Value, 42.0);
    x1 = 2;
    EXPECT_TRUE(c.Evaluate());
    EXPECT_EQ(c.Value, 2.0);
    // Infinite or not-a-number results are still reported; the callers test the range.
    ASSERT_TRUE(c.Compile("1/(x1-2)"));
    EXPECT_TRUE(c.Evaluate());
    EXPECT_TRUE(std::isinf(c.Value));
}

TEST(FoCompiler, UserDecimalSeparatorComesFirst)
{
    TFormelCompiler c(',');
    double x1 = 2;
    c.DefineVariable("x1", &x1);
    ASSERT_TRUE(c.Compile("1,5x1"));
    ASSERT_TRUE(c.Evaluate());
    EXPECT_DOUBLE_EQ(c.Value, 3.0);
    ASSERT_TRUE(c.Compile("1.5x1"));
    ASSERT_TRUE(c.Evaluate());
    EXPECT_DOUBLE_EQ(c.Value, 3.0);
    ASSERT_TRUE(c.Compile("POWER(2,3)"));
    ASSERT_TRUE(c.Evaluate());
    EXPECT_DOUBLE_EQ(c.Value, 8.0);
}

TEST(FoCompiler, ResetVariablesKeepsTheConstants)
{
    TFormelCompiler c;
    double x1 = 2;
    c.DefineVariable("x1", &x1);
    c.ResetVariables();
    EXPECT_FALSE(c.Compile("x1"));
    EXPECT_TRUE(c.Compile("pi*e"));
    EXPECT_FALSE(c.DefineVariable("1x", &x1));
}

TEST(FoCompiler, ProjectCompilersSeeTheirVariables)
{
    TOpFoCompiler op;
    double X[3] = {2, 3, 4};
    TFoValue h[FoHCount], g[FoGCount];
    ClearHValues(h);
    ClearGValues(g);
    op.DefineVariables(3, X, g, h);
    TFoFormulas f;
    for (auto &t : f) t = "0";
    f[0] = "x1+h1+g150";
    f[1] = "x2*x3";
    f[2] = "h1";             // an h does not see another h
    f[FoHCount + 1] = "h1-x1";
    f[FoHCount + 2] = "g1";  // a g does not see another g
    f[FoHCount + 150] = "h100+7";
    op.Compile(f);
    for (int k = 1; k <= FoHCount; ++k)
        if (op[k].Evaluate()) FoValueSet(h[k - 1], op[k].Value);
    for (int j = 1; j <= FoGCount; ++j)
        if (op[FoHCount + j].Evaluate()) FoValueSet(g[j - 1], op[FoHCount + j].Value);
    EXPECT_EQ(h[0].Value, 12.0);
    EXPECT_EQ(FoValueToStr(h[1]), "0"); // h2 failed to compile: its value is 0
    EXPECT_EQ(g[0].Value, 10.0);
    EXPECT_EQ(g[149].Value, 7.0);
    ASSERT_TRUE(op[0].Evaluate());
    EXPECT_EQ(op[0].Value, 2 + 12 + 7.0);
    X[0] = 5; // evaluation reads X in place
    ASSERT_TRUE(op[0].Evaluate());
    EXPECT_EQ(op[0].Value, 5 + 12 + 7.0);
}

TEST(FoCompiler, CheckReportsTheFirstFailure)
{
    auto base = [] {
        TFoFormulas f;
        for (auto &t : f) t = "0";
        f[0] = "x1+x2+h1+g1";
        f[1] = "x1^2";
        f[FoHCount + 1] = "h1-x2";
        return f;
    };
    TFoCompilers_1 check(2);
    EXPECT_EQ(check.Check(base()), 0);

    const struct {
        int Index;
        const char *Text;
        int Expected;
    } cases[] = {
        {2, "h2", 2}, {3, "g1", 3}, {FoHCount + 2, "g2", FoHCount + 2}, {FoHCount + 3, "h100", 0},
        {0, "x3", FoFormulaCount}, {0, "h100*g150", 0}, {FoHCount + 150, "x1(", 250}, {0, "", 0},
    };
    for (const auto &c : cases) {
        TFoFormulas f = base();
        f[static_cast<size_t>(c.Index)] = c.Text;
        EXPECT_EQ(check.Check(f), c.Expected) << c.Index << " " << c.Text;
    }
    TFoFormulas f = base();
    f[5] = "x1+";
    f[FoHCount + 7] = "x1+";
    f[0] = "x1+";
    EXPECT_EQ(check.Check(f), 5);
    f[5] = "0";
    EXPECT_EQ(check.Check(f), FoHCount + 7);
    f[FoHCount + 7] = "0";
    EXPECT_EQ(check.Check(f), FoFormulaCount);
}

TEST(FoCompiler, ValueHelpers)
{
    TFoValue v;
    FoValueSet(v, 1.0 / 3.0);
    EXPECT_EQ(v.Defined, -1);
    EXPECT_EQ(FoValueToStr(v), "0.33333");
    FoValueClear(v);
    EXPECT_EQ(v.Defined, 0);
    EXPECT_EQ(v.Value, 0.0);
    EXPECT_EQ(FoValueToStr(v), "[undefiniert]");
    TFoValue parts[4];
    for (auto &p : parts) FoValueSet(p, 5);
    ClearFParts(parts);
    for (auto &p : parts) EXPECT_EQ(p.Defined, 0);
}

TEST(FoCompiler, FloatToStrDot)
{
    EXPECT_EQ(FloatToStrDot("0.0", 1.25), "1.3");
    EXPECT_EQ(FloatToStrDot("0.0", -1.25), "-1.3");
    EXPECT_EQ(FloatToStrDot("0.00", 0.125), "0.13");
    EXPECT_EQ(FloatToStrDot("0.0", 2), "2.0");
    EXPECT_EQ(FloatToStrDot("0.##", 2.5), "2.5");
    EXPECT_EQ(FloatToStrDot("0", 9.5), "10");
    EXPECT_EQ(FloatToStrDot("0.0", -0.01), "0.0");
    EXPECT_EQ(FloatToStrDot("00.000", 3.14159), "03.142");
}

// SIN(1*x1)*x2+SIN(2*x1)*x2+...: n terms, n - 1 sums nested one in the other.
std::string SineSum(int n)
{
    std::string t;
    for (int k = 1; k <= n; ++k) t += (k > 1 ? "+SIN(" : "SIN(") + std::to_string(k) + "*x1)*x2";
    return t;
}

// x2 * (sin a + sin 2a + ... + sin na) in closed form.
double SineSumValue(int n, double a, double x2)
{
    return x2 * std::sin(n * a / 2) * std::sin((n + 1) * a / 2) / std::sin(a / 2);
}

// A long objective costs memory in proportion to its length while it is compiled: twice the terms
// ask for about twice the bytes (not four times, as when every term kept a table over all the
// operators before it), and the compiled form holds exactly its operations.
TEST(FoCompiler, LongSumCompilesInMemoryProportionalToItsLength)
{
    double x[2] = {0.3, 0.5};
    uint64_t bytes[2] = {};
    const int terms[2] = {2000, 4000};
    for (int i = 0; i < 2; ++i) {
        const std::string text = SineSum(terms[i]);
        TFormelCompiler c;
        c.DefineVariable("x1", &x[0]);
        c.DefineVariable("x2", &x[1]);
        const uint64_t before = AllocatedBytes();
        ASSERT_TRUE(c.Compile(text)) << terms[i];
        bytes[i] = AllocatedBytes() - before;
        // Per term k*x1, SIN and *x2, and the sums between the terms.
        EXPECT_EQ(c.Parser()->Operations().size(), static_cast<size_t>(4 * terms[i] - 1));
        ASSERT_TRUE(c.Evaluate());
        EXPECT_NEAR(c.Value, SineSumValue(terms[i], 0.3, 0.5), 1e-10);
    }
    EXPECT_LT(static_cast<double>(bytes[1]), 2.5 * static_cast<double>(bytes[0])) << bytes[0] << " " << bytes[1];
}

// A formula set with the objective x1, Text at Index and "0" elsewhere.
TFoFormulas FormulasWith(int Index, const std::string &Text)
{
    TFoFormulas f;
    for (auto &t : f) t = "0";
    f[0] = "x1";
    f[static_cast<size_t>(Index)] = Text;
    return f;
}

// A formula refused for a limit of the parser, not for its syntax, is reported with the limit.
TEST(FoCompiler, CheckNamesTheLimitAFormulaHit)
{
    std::string deep = "x1";
    for (int i = 0; i < 5001; ++i) deep += "+x1"; // 5001 levels of sums
    std::string wide = "x1";
    for (int i = 0; i < 7; ++i) wide = "(" + wide + "*" + wide + ")"; // 64 products on level 7
    std::string chain = "x1";
    for (int i = 0; i < 5000; ++i) chain += "-x1"; // 5000 differences, one level each
    const struct {
        int Index;
        std::string Text;
        TFoLimitFault Expected;
    } cases[] = {
        {0, deep, {FoFormulaCount, TFoLimit::Nesting}},
        {3, wide, {3, TFoLimit::PerLevel}},
        {FoHCount + 2, chain, {0, TFoLimit::None}},
        {FoHCount + 2, chain + "-x1", {FoHCount + 2, TFoLimit::Nesting}},
        {0, "x1+", {FoFormulaCount, TFoLimit::None}}, // refused for its text
        {0, deep.substr(3), {0, TFoLimit::None}},     // 5000 levels compile
    };
    TFoCompilers_1 check(2);
    for (const auto &c : cases) {
        const int bad = check.Check(FormulasWith(c.Index, c.Text));
        EXPECT_EQ(check.LimitFault().Formula, c.Expected.Formula) << c.Index;
        EXPECT_EQ(check.LimitFault().Limit, c.Expected.Limit) << c.Index;
        EXPECT_EQ(bad, c.Expected.Formula) << c.Index;
    }
    EXPECT_EQ(FoLimitMessage({FoFormulaCount, TFoLimit::Nesting, TParserNesting::Sum}),
              "Die Zielfunktion ist zu tief geschachtelt: erlaubt sind höchstens 5000 Ebenen, und in einer Summe "
              "kommt mit jedem weiteren Glied eine Ebene hinzu. Abhilfe: die Glieder zu wenigen geklammerten "
              "Teilsummen zusammenfassen, etwa (a+b+c)+(d+e+f) statt a+b+c+d+e+f.");
    // Too many operations on one level: what to change, for an auxiliary function (which sees no
    // other one) and for the formulas that may use auxiliary functions.
    const std::string wideText = " ist zu komplex: erlaubt sind höchstens 50 Rechenoperationen auf einer Ebene, und "
                                 "Teilausdrücke, die nebeneinander stehen (etwa mehrere geklammerte Summen), füllen "
                                 "dieselben Ebenen. ";
    const std::string intoH = "Abhilfe: Teile der Formel als Hilfsfunktionen h1, h2, … eingeben und hier mit ihrem "
                              "Namen einsetzen, etwa h1+h2+h3.";
    EXPECT_EQ(FoLimitMessage({3, TFoLimit::PerLevel}),
              "Die Hilfsfunktion h3" + wideText +
                  "Abhilfe: die Formel auf mehrere Hilfsfunktionen aufteilen und diese dort zusammensetzen, wo h3 "
                  "verwendet wird.");
    EXPECT_EQ(FoLimitMessage({FoHCount + 2, TFoLimit::PerLevel}), "Die Restriktion g2" + wideText + intoH);
    EXPECT_EQ(FoLimitMessage({FoFormulaCount, TFoLimit::PerLevel}), "Die Zielfunktion" + wideText + intoH);
    EXPECT_EQ(FoLimitMessage({FoFormulaCount, TFoLimit::None}), "");
    // A formula refused for its text is named too, where only the name can help (a file).
    EXPECT_EQ(FoFaultMessage({FoHCount + 2, TFoLimit::None}),
              "Die Restriktion g2 ist fehlerhaft (Schreibweise, Klammern oder ein unbekannter Name).");
    EXPECT_EQ(FoFaultMessage({3, TFoLimit::PerLevel}), FoLimitMessage({3, TFoLimit::PerLevel}));
    EXPECT_EQ(FoFaultMessage({}), "");
}

std::string Repeated(const std::string &Text, int Count)
{
    std::string R;
    for (int i = 0; i < Count; ++i) R += Text;
    return R;
}

// Open, then Middle, then Count closing brackets: Open repeated Count times.
std::string Nested(const std::string &Open, int Count, const std::string &Middle)
{
    return Repeated(Open, Count) + Middle + Repeated(")", Count);
}

// A formula nested too deep is told how it nests and what to change, in the words of its case:
// a chain of one operator (any formula), brackets or calls (the inner part into an auxiliary
// function; in an auxiliary function, which sees no other one, the outer part to where it is
// used). Each case changed as its message advises compiles.
TEST(FoCompiler, NestingMessageFitsHowTheFormulaNests)
{
    const std::string Head = " ist zu tief geschachtelt: erlaubt sind höchstens 5000 Ebenen, und ";
    const std::string Sum = "in einer Summe kommt mit jedem weiteren Glied eine Ebene hinzu. Abhilfe: die Glieder zu "
                            "wenigen geklammerten Teilsummen zusammenfassen, etwa (a+b+c)+(d+e+f) statt a+b+c+d+e+f.";
    const std::string Difference = "in einer Differenz wie a-b-c-d kommt mit jedem weiteren Glied eine Ebene hinzu. "
                                   "Abhilfe: die abgezogenen Glieder zu wenigen geklammerten Summen zusammenfassen, "
                                   "etwa a-(b+c+d)-(e+f+g) statt a-b-c-d-e-f-g.";
    const std::string Product = "in einem Produkt kommt mit jedem weiteren Faktor eine Ebene hinzu. Abhilfe: die "
                                "Faktoren zu wenigen geklammerten Teilprodukten zusammenfassen, etwa (a*b*c)*(d*e*f) "
                                "statt a*b*c*d*e*f.";
    const std::string Quotient = "in einer Folge von Divisionen wie a/b/c/d kommt mit jedem weiteren Divisor eine "
                                 "Ebene hinzu. Abhilfe: die Divisoren zu wenigen geklammerten Produkten "
                                 "zusammenfassen, etwa a/(b*c*d)/(e*f*g) statt a/b/c/d/e/f/g.";
    const std::string Brackets = "was in einer Klammer steht, liegt eine Ebene tiefer als die Rechenoperation, zu der "
                                 "die Klammer gehört. Abhilfe: ";
    const std::string Calls = "das Argument einer Funktion liegt eine Ebene tiefer als ihr Aufruf. Abhilfe: ";
    const std::string BracketsIntoH = Brackets + "den Inhalt einer der inneren Klammern als Hilfsfunktion, etwa h1, "
                                                 "eingeben und hier an seiner Stelle h1 schreiben.";
    const std::string CallsIntoH = Calls + "das Argument eines der inneren Aufrufe als Hilfsfunktion, etwa h1, "
                                           "eingeben und hier an seiner Stelle h1 schreiben.";
    // x1*(1+x1*(1+...)): two levels per bracket; SIN(SIN(...)): one per call.
    const std::string Horner = "x1*(1+";
    const struct {
        int Index;
        std::string Text;
        std::string Message;
        // Changed as advised: formula index and text; "h1" or "h3" stands for that function.
        std::vector<std::pair<int, std::string>> Changed;
    } cases[] = {
        {0, "x1" + Repeated("+x2", 5001), "Die Zielfunktion" + Head + Sum,
         {{0, "(x1" + Repeated("+x2", 2500) + ")+(x2" + Repeated("+x2", 2500) + ")"}}},
        {FoHCount + 2, "x1" + Repeated("-x2", 5001), "Die Restriktion g2" + Head + Difference,
         {{FoHCount + 2, "x1-(x2" + Repeated("+x2", 2500) + ")-(x2" + Repeated("+x2", 2499) + ")"}}},
        {3, "x1" + Repeated("*x2", 5001), "Die Hilfsfunktion h3" + Head + Product,
         {{3, "(x1" + Repeated("*x2", 2500) + ")*(x2" + Repeated("*x2", 2500) + ")"}}},
        {0, "x1" + Repeated("/x2", 5001), "Die Zielfunktion" + Head + Quotient,
         {{0, "x1/(x2" + Repeated("*x2", 2500) + ")/(x2" + Repeated("*x2", 2499) + ")"}}},
        {0, "x1" + Repeated("DIVx2", 5001), "Die Zielfunktion" + Head + Quotient, {}},
        {0, Nested(Horner, 2501, "x1"), "Die Zielfunktion" + Head + BracketsIntoH,
         {{1, Nested(Horner, 1250, "x1")}, {0, Nested(Horner, 1251, "h1")}}},
        {3, Nested(Horner, 2501, "x1"), "Die Hilfsfunktion h3" + Head + Brackets +
                                            "in h3 nur den Inhalt einer der inneren Klammern belassen und den übrigen "
                                            "Teil der Formel dort schreiben, wo h3 verwendet wird, mit h3 an der Stelle "
                                            "dieser Klammer.",
         {{3, Nested(Horner, 1250, "x1")}, {0, Nested(Horner, 1251, "h3")}}},
        {FoHCount + 1, Nested("SIN(", 5001, "x1"), "Die Restriktion g1" + Head + CallsIntoH,
         {{1, Nested("SIN(", 2500, "x1")}, {FoHCount + 1, Nested("SIN(", 2501, "h1")}}},
        {2, Nested("SIN(", 5001, "x1"), "Die Hilfsfunktion h2" + Head + Calls +
                                            "in h2 nur das Argument eines der inneren Aufrufe belassen und die äußeren "
                                            "Aufrufe dort schreiben, wo h2 verwendet wird, mit h2 als Argument.",
         {{2, Nested("SIN(", 2500, "x1")}, {0, Nested("SIN(", 2501, "h2")}}},
        // Brackets this deep are refused before any level is counted.
        {0, Nested("COS(1+", 13000, "x1"), "Die Zielfunktion" + Head + CallsIntoH, {}},
        {0, Nested("(", 13000, "x1"), "Die Zielfunktion" + Head + BracketsIntoH, {}},
    };
    TFoCompilers_1 check(2);
    for (const auto &c : cases) {
        const int expected = c.Index == 0 ? FoFormulaCount : c.Index;
        EXPECT_EQ(check.Check(FormulasWith(c.Index, c.Text)), expected) << c.Message;
        EXPECT_EQ(check.LimitFault().Limit, TFoLimit::Nesting) << c.Message;
        EXPECT_EQ(FoFaultMessage(check.LimitFault()), c.Message);
        if (c.Changed.empty()) continue;
        TFoFormulas f = FormulasWith(0, "x1");
        for (const auto &[index, text] : c.Changed) f[static_cast<size_t>(index)] = text;
        EXPECT_EQ(check.Check(f), 0) << c.Message;
    }
}

// SIN(k.5*x1+0.3*x2)^2*COS(0.k*x2-1.5*x1) for k = First ... Last, as a sum: eleven operations
// on four levels per term, and one sum more on each level.
std::string SinCosTerms(int first, int last)
{
    std::string t;
    for (int k = first; k <= last; ++k)
        t += (k > first ? "+SIN(" : "SIN(") + std::to_string(k) + ".5*x1+0.3*x2)^2*COS(0." + std::to_string(k) +
             "*x2-1.5*x1)";
    return t;
}

// Five bracketed sums of ten SIN*COS terms side by side fill the same levels with more than 50
// operations, while one bracket of all fifty terms stays within them; the five sums as auxiliary
// functions h1 ... h5 and the objective h1+h2+h3+h4+h5, as the message advises, compile and give
// the sum of sin(a_k x1 + 0.3) cos(b_k x2 - 1.5) computed term by term.
TEST(FoCompiler, SumsSideBySideGoIntoAuxiliaryFunctions)
{
    std::string five;
    for (int g = 0; g < 5; ++g) five += (g ? "+(" : "(") + SinCosTerms(10 * g + 1, 10 * g + 10) + ")";
    ASSERT_GT(five.size(), 2000u);
    TFoFormulas f;
    for (auto &t : f) t = "0";
    f[0] = five;
    TFoCompilers_1 check(2);
    EXPECT_EQ(check.Check(f), FoFormulaCount);
    EXPECT_EQ(check.LimitFault().Limit, TFoLimit::PerLevel);
    f[0] = "(" + SinCosTerms(1, 50) + ")";
    EXPECT_EQ(check.Check(f), 0);

    f[0] = "h1+h2+h3+h4+h5";
    for (int g = 0; g < 5; ++g) f[static_cast<size_t>(1 + g)] = SinCosTerms(10 * g + 1, 10 * g + 10);
    ASSERT_EQ(check.Check(f), 0);
    double x[2] = {0.7, -0.4};
    TFoValue h[FoHCount], gv[FoGCount];
    TOpFoCompiler comp;
    comp.DefineVariables(2, x, gv, h);
    comp.Compile(f);
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(comp[k].Evaluate());
        FoValueSet(h[k - 1], comp[k].Value);
    }
    ASSERT_TRUE(comp[0].Evaluate());
    double expected = 0;
    for (int k = 1; k <= 50; ++k) {
        const double s = std::sin((k + 0.5) * x[0] + 0.3 * x[1]);
        expected += s * s * std::cos(k / std::pow(10.0, k < 10 ? 1 : 2) * x[1] - 1.5 * x[0]);
    }
    EXPECT_NEAR(comp[0].Value, expected, 1e-12);
}

// A chain that groups to the left costs memory in proportion to its length while it is compiled:
// twice the links ask for about twice the bytes (a table over all pairs of its links would ask
// for four times).
TEST(FoCompiler, LongChainCompilesInMemoryProportionalToItsLength)
{
    for (const char *link : {"-x2", "/x2"}) {
        double x[2] = {0.3, 1.0};
        uint64_t bytes[2] = {};
        const int links[2] = {2000, 4000};
        for (int i = 0; i < 2; ++i) {
            std::string text = "x1";
            for (int k = 0; k < links[i]; ++k) text += link;
            TFormelCompiler c;
            c.DefineVariable("x1", &x[0]);
            c.DefineVariable("x2", &x[1]);
            const uint64_t before = AllocatedBytes();
            ASSERT_TRUE(c.Compile(text)) << link << links[i];
            bytes[i] = AllocatedBytes() - before;
            EXPECT_EQ(c.Parser()->Operations().size(), static_cast<size_t>(links[i]));
            ASSERT_TRUE(c.Evaluate());
            EXPECT_DOUBLE_EQ(c.Value, link[0] == '-' ? 0.3 - links[i] : 0.3);
        }
        EXPECT_LT(static_cast<double>(bytes[1]), 2.5 * static_cast<double>(bytes[0])) << link << bytes[0] << " " << bytes[1];
    }
}

} // namespace
