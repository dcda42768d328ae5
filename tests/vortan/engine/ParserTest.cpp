/*
 * Tests TParser on fixed texts: values and grouping, function results, error messages, the
 * operations it compiles, and the limits it keeps. DefineVariable binds names to addresses, which
 * are looked up in lower case. ParseExpression turns a text into the Operations list or raises an
 * error caught as EMathParserError; after an error, Operations is empty and GetValue returns 0.
 * GetValue runs the list and reads each variable through its address at that moment, so changing a
 * bound variable changes the next value without a new parse. When OnParserError is set, errors are
 * passed to it instead of thrown, and RANDOM draws from the generator set by SetProgramRandomSeed.
 */
#include "vortan/engine/Parser.h"
#include "vortan/engine/ProgramRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pthread.h>
#include <limits>
#include <numbers>

namespace {

// The values every table below assumes: x1 = 2, x2 = 3, x3 = 5, x4 = 0. The parser keeps their
// addresses, so a Vars must outlive every GetValue on a parser it was bound to.
struct Vars {
    double x1 = 2, x2 = 3, x3 = 5, x4 = 0;
    void Bind(TCustomParser &p)
    {
        p.DefineVariable("x1", &x1);
        p.DefineVariable("x2", &x2);
        p.DefineVariable("x3", &x3);
        p.DefineVariable("x4", &x4);
    }
};

// Parses with a fresh parser and the Vars values, and fails the test if the text is refused.
double Eval(const std::string &text)
{
    TParser p;
    Vars v;
    v.Bind(p);
    EXPECT_TRUE(p.ParseExpression(text)) << text;
    return p.GetValue();
}

struct ValueCase {
    const char *Text;
    double Expected; // with x1 = 2, x2 = 3, x3 = 5
};

class ParserValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ParserValue, GroupsAsTheGrammarSays)
{
    const ValueCase &c = GetParam();
    EXPECT_DOUBLE_EQ(Eval(c.Text), c.Expected) << c.Text;
}

// Worked groupings: x1*x2DIVx3 is 2*(3 DIV 5) = 0, because '*' groups to the right, and x1/x2*x3
// is (2/3)*5. -x1^2 negates the power, and in 2.5E-3 the '-' belongs to the exponent rather than
// being a subtraction.
INSTANTIATE_TEST_SUITE_P(
    Grouping, ParserValue,
    ::testing::Values(ValueCase{"x1+x2*x3", 17}, ValueCase{"x1-x2-x3", -6}, ValueCase{"x1/x2/x3", 2.0 / 15.0},
                      ValueCase{"x1/x2*x3", 10.0 / 3.0}, ValueCase{"x1*x2DIVx3", 0},
                      ValueCase{"x1*x2MODx3", 6}, ValueCase{"x1DIVx2MODx3", 0}, ValueCase{"x1-x2+x3", 4},
                      ValueCase{"x1-x2*x3", -13}, ValueCase{"-x1^2", -4}, ValueCase{"(-x1)^2", 4},
                      ValueCase{"-x1+x2", 1}, ValueCase{"x1*-2", -4}, ValueCase{"((x1))", 2},
                      ValueCase{"2^-1", 0.5}, ValueCase{"x1^(2)", 4}, ValueCase{"(x1^x2)^2", 64},
                      ValueCase{"-(x1+x2)", -5}, ValueCase{"x1--2", 4}, ValueCase{"-SIN(0)+x1", 2},
                      ValueCase{"x1-2.5E-3", 2 - 0.0025}, ValueCase{"x1+2.5E-3", 2.0025},
                      ValueCase{"X1+x2", 5}, ValueCase{"x1^x2/x3", 8.0 / 5.0}));

// ROUND halves to even: 2.5 gives 2 and 3.5 gives 4. DIV and MOD truncate their operands first, so
// 7.9DIV2.9 is 7 DIV 2 = 3, and their results follow truncating division: 7DIV-2 = -3 and -7MOD2 =
// -1. INTPOWER truncates -2.7 to -2, giving 0.25. Function names are read in any case.
INSTANTIATE_TEST_SUITE_P(
    Functions, ParserValue,
    ::testing::Values(ValueCase{"ZERO(0)", 0}, ValueCase{"ZERO(1E-13)", 0}, ValueCase{"ZERO(0.5)", 1},
                      ValueCase{"ROUND(2.5)", 2}, ValueCase{"ROUND(3.5)", 4}, ValueCase{"ROUND(-2.5)", -2},
                      ValueCase{"CEIL(-1.5)", -1}, ValueCase{"CEIL(1.2)", 2}, ValueCase{"CEIL(3)", 3},
                      ValueCase{"FLOOR(-1.5)", -2}, ValueCase{"FLOOR(1.7)", 1}, ValueCase{"7DIV-2", -3},
                      ValueCase{"7MOD-2", 1}, ValueCase{"-7MOD2", -1}, ValueCase{"7.9DIV2.9", 3},
                      ValueCase{"BICO(2,3)", 8}, ValueCase{"POWER(2,0.5)", std::sqrt(2.0)},
                      ValueCase{"INTPOWER(2,-2.7)", 0.25}, ValueCase{"LOGN(2,8)", 3},
                      ValueCase{"sin(x1)", std::sin(2.0)}, ValueCase{"Sin(x1)", std::sin(2.0)},
                      ValueCase{"SIN(x1)", std::sin(2.0)}, ValueCase{"ARCCOT(0)", std::numbers::pi / 2},
                      ValueCase{"ARCCOT(-2)", std::atan(-0.5)}, ValueCase{"SGN(-0)", 0},
                      ValueCase{"SIGN(-3)", -1}, ValueCase{"TRUNC(-2.7)", -2}, ValueCase{"INT(2.7)", 2},
                      ValueCase{"FRAC(-2.5)", -0.5}, ValueCase{"CUBRT(0)", 0}, ValueCase{"CUBIC(x1)", 8},
                      ValueCase{"THOM(4)", std::numbers::pi}, ValueCase{"DEG(PI)", 180},
                      ValueCase{"LG(1000)", 3}, ValueCase{"LD(8)", 3}, ValueCase{"SQR(x2)", 9},
                      ValueCase{"SQRT(16)", 4}, ValueCase{"ABS(-PI)", std::numbers::pi},
                      ValueCase{"SIN((x1))", std::sin(2.0)}, ValueCase{"POWER(x1+1,(2))", 9},
                      ValueCase{"0^0.5", 0}, ValueCase{"x4^0", 1}));

struct ErrorCase {
    const char *Text;
    const char *Message;
};

class ParserError : public ::testing::TestWithParam<ErrorCase> {};

// No OnParserError is set, so each text must throw rather than return false.
TEST_P(ParserError, RaisesItsMessage)
{
    TParser p;
    Vars v;
    v.Bind(p);
    try {
        p.ParseExpression(GetParam().Text);
        FAIL() << "no error for " << GetParam().Text;
    } catch (const EMathParserError &e) {
        EXPECT_EQ(std::string(e.what()), GetParam().Message) << GetParam().Text;
    }
    EXPECT_TRUE(p.HasError());
    EXPECT_TRUE(p.Operations().empty());
    EXPECT_EQ(p.GetValue(), 0.0);
}

// A refused text names the last split point considered, with the left and right parts after \r.
// For x1^2^3 that is x1^2 and 3, since '^' takes no power as an operand. With no split considered,
// the whole text follows, as for x9 or -x1-x2. Blanks inside a text are refused, and bracket
// counts are checked before the grammar.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParserError,
    ::testing::Values(ErrorCase{"x1^2^3", "Error parsing expression:\rx1^2\r3"},
                      ErrorCase{"x1*-x2", "Error parsing expression:\rx1\r-x2"},
                      ErrorCase{"x1+-x2", "Error parsing expression:\rx1+\rx2"},
                      ErrorCase{"-x1-x2", "Error parsing expression:\r-x1-x2"},
                      ErrorCase{"x1+", "Error parsing expression:\rx1+"},
                      ErrorCase{"x9", "Error parsing expression:\rx9"},
                      ErrorCase{"(x1+)", "Error parsing expression:\r(x1+)"},
                      ErrorCase{"1,5", "Error parsing expression:\r1,5"},
                      ErrorCase{"inf", "Error parsing expression:\rinf"},
                      ErrorCase{"nan", "Error parsing expression:\rnan"},
                      ErrorCase{"0x10", "Error parsing expression:\r0x10"},
                      ErrorCase{"x1div2", "Error parsing expression:\rx1div2"},
                      ErrorCase{"SIN (x1)", "Expression has blanks"},
                      ErrorCase{"x1 +x2", "Expression has blanks"},
                      ErrorCase{"(x1", "Missing brackets in expression"},
                      ErrorCase{"SIN(x1))", "Missing brackets in expression"}));

// A constant exponent chooses the operation at parse time. 2, 3 and 4, also in brackets, become
// square, cube and fourth power. Other whole constants, 0 and -1 included, become an integer
// power. Anything else, -PI included, becomes a real power. Each text compiles to exactly one
// operation.
TEST(Parser, PowerKinds)
{
    const struct {
        const char *Text;
        uint8_t Kind;
    } cases[] = {{"x1^2", tkSquare}, {"x1^3", tkCube},   {"x1^4", tkFourth},  {"x1^-1", tkIntPower},
                 {"x1^0", tkIntPower}, {"x1^5", tkIntPower}, {"x1^0.5", tkPower}, {"x1^x2", tkPower},
                 {"x1^(2)", tkSquare}, {"x1^-PI", tkPower}};
    for (const auto &c : cases) {
        TParser p;
        Vars v;
        v.Bind(p);
        ASSERT_TRUE(p.ParseExpression(c.Text));
        ASSERT_EQ(p.Operations().size(), 1u) << c.Text;
        EXPECT_EQ(p.Operations()[0].Kind, c.Kind) << c.Text;
    }
}

TEST(Parser, IntPowerUsesRepeatedSquaring)
{
    const double a = 1.1;
    const double sq = a * a;
    // The expected value fixes the order of products that repeated squaring uses for 5: a for the
    // odd bit, times the square of the square. EXPECT_EQ compares bit for bit.
    EXPECT_EQ(ParserIntPower(a, 5), (1.0 * a) * (sq * sq));
    EXPECT_EQ(ParserIntPower(a, -1), 1.0 / a);
    EXPECT_EQ(ParserIntPower(a, 0), 1.0);
    EXPECT_EQ(Eval("x1^5"), 32.0);
    // Non-whole exponents go through exp(b ln a).
    EXPECT_EQ(ParserPower(2.0, 0.5), std::exp(0.5 * std::log(2.0)));
    // A negative base with a non-whole exponent has no real logarithm, so the result is NaN rather
    // than a thrown error.
    EXPECT_TRUE(std::isnan(ParserPower(-8.0, 1.0 / 3.0)));
}

TEST(Parser, SinglePassThroughOperation)
{
    TParser p;
    Vars v;
    v.Bind(p);
    // Brackets alone compile to no operation of their own. The whole text is one tkVariable whose
    // R holds the variable's address.
    ASSERT_TRUE(p.ParseExpression("((x1))"));
    ASSERT_EQ(p.Operations().size(), 1u);
    EXPECT_EQ(p.Operations()[0].Kind, tkVariable);
    EXPECT_EQ(p.Operations()[0].R, &v.x1);
    // GetValue reads x1 through that address, so the 7 is seen without parsing again.
    v.x1 = 7;
    EXPECT_EQ(p.GetValue(), 7.0);

    // A leading minus on a number is part of the number, giving one tkNumber.
    ASSERT_TRUE(p.ParseExpression("-3.5"));
    ASSERT_EQ(p.Operations().size(), 1u);
    EXPECT_EQ(p.Operations()[0].Kind, tkNumber);
    EXPECT_EQ(p.GetValue(), -3.5);
}

TEST(Parser, OperationsComeDeepestLevelFirst)
{
    TParser p;
    Vars v;
    v.Bind(p);
    // Five operations result: the product, SIN, the difference, the square and the sum. With x1 =
    // 2 the value is sin(6) + (2 - 5)^2 = sin(6) + 9.
    ASSERT_TRUE(p.ParseExpression("SIN(x1*x2)+(x1-x3)^2"));
    const auto &ops = p.Operations();
    ASSERT_EQ(ops.size(), 5u);
    // Levels never rise along the list, so operands are ready before the operations that use them,
    // and the outermost sum comes last.
    for (size_t i = 1; i < ops.size(); ++i) EXPECT_GE(ops[i - 1].Level, ops[i].Level);
    EXPECT_EQ(ops.back().Kind, tkSum);
    EXPECT_DOUBLE_EQ(p.GetValue(), std::sin(6.0) + 9.0);
    // Variables are read through their addresses.
    v.x1 = 1;
    // With x1 = 1, the product is 3 and (1 - 5)^2 = 16.
    EXPECT_DOUBLE_EQ(p.GetValue(), std::sin(3.0) + 16.0);
}

TEST(Parser, EmptyTextIsAcceptedWithValueZero)
{
    TParser p;
    // Blank-only text counts as empty, unlike blanks between tokens, which are refused.
    EXPECT_TRUE(p.ParseExpression(""));
    EXPECT_TRUE(p.ParseExpression("   "));
    EXPECT_FALSE(p.HasError());
    EXPECT_EQ(p.GetValue(), 0.0);
}

TEST(Parser, ConstantNamesAndCase)
{
    TParser p;
    double pi = 10, e = 20;
    // With no variables defined, PI and -PI are the built-in constant and lower-case pi is
    // refused.
    EXPECT_TRUE(p.ParseExpression("PI"));
    EXPECT_DOUBLE_EQ(p.GetValue(), std::numbers::pi);
    EXPECT_TRUE(p.ParseExpression("-PI"));
    EXPECT_DOUBLE_EQ(p.GetValue(), -std::numbers::pi);
    // The lambda turns either form of refusal, a false return or an ESyntaxError, into false.
    EXPECT_FALSE([&] { try { return p.ParseExpression("pi"); } catch (const ESyntaxError &) { return false; } }());

    p.DefineVariable("pi", &pi);
    p.DefineVariable("e", &e);
    // A variable named pi is found under any spelling, because the lookup lowers the text, and it
    // takes the place of the constant. -PI still reads as the constant.
    for (const char *t : {"pi", "Pi", "PI"}) {
        ASSERT_TRUE(p.ParseExpression(t));
        EXPECT_EQ(p.GetValue(), 10.0) << t;
    }
    EXPECT_TRUE(p.ParseExpression("-PI"));
    EXPECT_DOUBLE_EQ(p.GetValue(), -std::numbers::pi);
    EXPECT_TRUE(p.ParseExpression("e"));
    EXPECT_EQ(p.GetValue(), 20.0);
    // E is refused even with e defined, so it is not lowered the way other names are.
    EXPECT_THROW(p.ParseExpression("E"), ESyntaxError);
}

TEST(Parser, DefineVariable)
{
    TParser p;
    double a = 1, b = 2;
    // A name must not start with a digit or contain '-'. The exception's text is the refused name.
    EXPECT_THROW(p.DefineVariable("1x", &a), EBadName);
    try {
        p.DefineVariable("x-1", &a);
    } catch (const EBadName &e) {
        EXPECT_STREQ(e.what(), "x-1");
    }
    p.DefineVariable("_a1", &a);
    p.DefineVariable("_a1", &b); // the old binding is replaced
    ASSERT_TRUE(p.ParseExpression("_a1"));
    EXPECT_EQ(p.GetValue(), 2.0);
    // Upper-case names cannot be reached, the lookup converts to lower case.
    p.DefineVariable("Y", &a);
    EXPECT_THROW(p.ParseExpression("Y"), ESyntaxError);
    // ClearVariables removes every binding, so earlier names are refused again.
    p.ClearVariables();
    EXPECT_THROW(p.ParseExpression("_a1"), ESyntaxError);
}

TEST(Parser, ErrorEventTakesTheException)
{
    TParser p;
    std::string message;
    // With a handler set, errors go to it instead of being thrown, and ParseExpression returns
    // false.
    p.OnParserError = [&](TCustomParser &, const std::exception &e) { message = e.what(); };
    EXPECT_FALSE(p.ParseExpression("x1^2^3"));
    EXPECT_EQ(message, "Error parsing expression:\rx1^2\r3");
    EXPECT_TRUE(p.HasError());
    EXPECT_EQ(p.GetValue(), 0.0);
    // A later successful parse clears the error state and the value.
    EXPECT_TRUE(p.ParseExpression("1+1"));
    EXPECT_FALSE(p.HasError());
    EXPECT_EQ(p.GetValue(), 2.0);
}

TEST(Parser, UserDecimalSeparator)
{
    TParser p;
    // With the free format and ',' as the separator, both ',' and '.' are read as decimal marks.
    p.FixedNumberformat = false;
    p.DecimalSeparator = ',';
    // In POWER, the first comma separates the arguments and a later one is decimal. POWER(1,5,2)
    // is 1^5.2 = 1 and POWER(2,5,2) is 2^5.2. SIN takes one argument, so SIN(1,5) is sin(1.5).
    const struct {
        const char *Text;
        double Value;
    } cases[] = {{"1,5", 1.5}, {"1.5", 1.5}, {"SIN(1,5)", std::sin(1.5)}, {"POWER(2,3)", 8},
                 {"POWER(1,5,2)", 1}, {"POWER(2,5,2)", std::exp(5.2 * std::log(2.0))}, {",5", 0.5}};
    for (const auto &c : cases) {
        ASSERT_TRUE(p.ParseExpression(c.Text)) << c.Text;
        EXPECT_DOUBLE_EQ(p.GetValue(), c.Value) << c.Text;
    }
    // The fixed format takes "." only, with or without digits on either side.
    TParser q;
    // The default fixed format refuses the comma.
    EXPECT_THROW(q.ParseExpression("1,5"), ESyntaxError);
    for (const char *t : {".5", "5.", "+5", "5E0", "50e-1"}) {
        ASSERT_TRUE(q.ParseExpression(t)) << t;
        EXPECT_DOUBLE_EQ(q.GetValue(), t[0] == '.' ? 0.5 : 5.0) << t;
    }
    // A number outside the double range is a syntax error, not infinity.
    EXPECT_THROW(q.ParseExpression("1E999"), ESyntaxError);
}

TEST(Parser, IntegerConversionsAreGuarded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each text comes with its x1 value. DIV and MOD refuse a divisor that truncates to 0, as 0.5
    // does, and refuse NaN, infinity, 1e300 or -1e19 as operands; INTPOWER refuses an exponent of
    // 1e10. The three texts handled separately do no integer conversion.
    const struct {
        const char *Text;
        double X1;
    } cases[] = {{"7DIVx1", 0},   {"7MODx1", 0.5},  {"7DIVx1", nan},     {"x1MOD2", inf},
                 {"x1DIV2", 1e300}, {"x1MOD2", -1e19}, {"x1^7", nan},       {"x1^-3", 3e9},
                 {"INTPOWER(2,x1)", 1e10}, {"2^x1", nan}};
    for (const auto &c : cases) {
        TParser p;
        double x1 = c.X1;
        p.DefineVariable("x1", &x1);
        ASSERT_TRUE(p.ParseExpression(c.Text)) << c.Text;
        if (std::string(c.Text) == "x1^7") {
            EXPECT_TRUE(std::isnan(p.GetValue())); // a real operand only, no conversion
            continue;
        }
        if (std::string(c.Text) == "x1^-3") {
            EXPECT_DOUBLE_EQ(p.GetValue(), 1.0 / (3e9 * 3e9 * 3e9));
            continue;
        }
        if (std::string(c.Text) == "2^x1") {
            EXPECT_TRUE(std::isnan(p.GetValue()));
            continue;
        }
        EXPECT_THROW(p.GetValue(), EFormulaNotComputable) << c.Text << " " << c.X1;
    }
    // A constant exponent beyond the 32-bit range.
    TParser p;
    double x1 = 1;
    p.DefineVariable("x1", &x1);
    // 1E10 is a whole constant, so it compiles as an integer power. The 32-bit range is checked
    // only when GetValue runs.
    ASSERT_TRUE(p.ParseExpression("x1^1E10"));
    EXPECT_EQ(p.Operations()[0].Kind, tkIntPower);
    EXPECT_THROW(p.GetValue(), EFormulaNotComputable);
    // The smallest 64-bit integer divided by -1 stays defined.
    x1 = -9223372036854775808.0;
    // -2^63 DIV -1 gives +2^63 as a double, and MOD -1 gives 0.
    ASSERT_TRUE(p.ParseExpression("x1DIV-1"));
    EXPECT_EQ(p.GetValue(), 9223372036854775808.0);
    ASSERT_TRUE(p.ParseExpression("x1MOD-1"));
    EXPECT_EQ(p.GetValue(), 0.0);
}

TEST(Parser, ZeroToNegativeNonWholePowerIsNotComputable)
{
    // Zero to a negative power gives infinity as a value, both through '^' and through POWER,
    // while zero to 0.5 gives 0.
    EXPECT_TRUE(std::isinf(Eval("0^-0.5")));
    EXPECT_TRUE(std::isinf(Eval("POWER(0,-0.5)")));
    EXPECT_TRUE(std::isinf(Eval("x4^-1")));
    EXPECT_EQ(Eval("POWER(0,0.5)"), 0.0);
}

TEST(Parser, NotANumberStaysNotComputable)
{
    // NaN passes through ZERO and SGN unchanged. ARTANH at 1 is infinite, and ARCOTH at -1 is a
    // value below -1e308; neither raises an error.
    EXPECT_TRUE(std::isnan(Eval("ZERO(SQRT(-1))")));
    EXPECT_TRUE(std::isnan(Eval("SGN(SQRT(-1))")));
    EXPECT_TRUE(std::isnan(Eval("ARCSIN(2)")));
    EXPECT_TRUE(std::isinf(Eval("ARTANH(1)")));
    EXPECT_LT(Eval("ARCOTH(-1)"), -1e308);
}

TEST(Parser, RandomUsesTheProgramGenerator)
{
    // The seed is saved and restored, so other tests find the generator as they left it.
    const uint32_t saved = ProgramRandomSeed();
    SetProgramRandomSeed(0);
    // Two separate parsers draw different values after one seeding, so the generator state is
    // shared rather than held per parser.
    EXPECT_DOUBLE_EQ(Eval("RANDOM(10.9)"), 10.0 / 4294967296.0);
    EXPECT_DOUBLE_EQ(Eval("RANDOM(1)"), 134775814.0 / 4294967296.0);
    SetProgramRandomSeed(saved);
}

// A balanced tree of products: level k holds 2^(k-1) operations.
std::string Tree(int depth)
{
    // Tree(d) multiplies 2^d copies of x1, so with x1 = 2 its value is 2^(2^d). Tree(6) is
    // therefore 2^64.
    if (depth == 0) return "x1";
    const std::string t = Tree(depth - 1);
    return "(" + t + "*" + t + ")";
}

TEST(Parser, OperationsPerLevelAreLimited)
{
    TParser p;
    Vars v;
    v.Bind(p);
    EXPECT_TRUE(p.ParseExpression(Tree(6))); // 32 on the deepest level
    EXPECT_DOUBLE_EQ(p.GetValue(), std::pow(2.0, 64));
    // Tree(7) puts 64 products on its deepest level, above the limit that 32 stays within.
    EXPECT_THROW(p.ParseExpression(Tree(7)), EExpressionTooComplex);
}

TEST(Parser, NestingLevelsAreLimited)
{
    TParser p;
    Vars v;
    v.Bind(p);
    std::string ok = "x1";
    // 5001 terms joined by '+', which groups to the right, so each sum sits one level deeper than
    // the one before it.
    for (int i = 0; i < 5000; ++i) ok += "+x1";
    ASSERT_TRUE(p.ParseExpression(ok)); // 5000 operations, 5000 levels
    EXPECT_DOUBLE_EQ(p.GetValue(), 2.0 * 5001);
    EXPECT_THROW(p.ParseExpression(ok + "+x1"), ETooManyNestings);

    // Brackets alone also count toward the nesting limit, here 100000 deep.
    std::string deep(100000, '(');
    deep += "x1" + std::string(100000, ')');
    EXPECT_THROW(p.ParseExpression(deep), ETooManyNestings);
}

// Deep calls are refused before they use up the stack, also on a thread with a small one (the
// count of nested calls alone would let them overflow it).
TEST(Parser, DeepTextIsRefusedBeforeTheStackEnds)
{
    std::string deep;
    // 13000 nested COS(1+ pieces, far beyond the nesting limit, in text small enough to build
    // quickly.
    for (int i = 0; i < 13000; ++i) deep += "COS(1+";
    deep += "x1" + std::string(13000, ')');
    // Carries the text into the thread function and the result back out, since the thread receives
    // a single void pointer.
    struct TLauf {
        const std::string *Text;
        bool Refused = false;
    } lauf{&deep};
    // Because it captures nothing, the lambda converts to the plain function pointer
    // pthread_create needs.
    const auto parse = [](void *arg) -> void * {
        auto *l = static_cast<TLauf *>(arg);
        TParser p;
        Vars v;
        v.Bind(p);
        try {
            p.ParseExpression(*l->Text);
        } catch (const ETooManyNestings &) {
            l->Refused = true;
        }
        return nullptr;
    };
    // A size of 0 keeps the default stack, and the second run sets 1 MiB.
    for (const size_t stack : {size_t(0), size_t(1) << 20}) {
        SCOPED_TRACE(stack);
        lauf.Refused = false;
        pthread_attr_t attr;
        ASSERT_EQ(::pthread_attr_init(&attr), 0);
        if (stack) {
            ASSERT_EQ(::pthread_attr_setstacksize(&attr, stack), 0);
        }
        pthread_t thread;
        ASSERT_EQ(::pthread_create(&thread, &attr, parse, &lauf), 0);
        ASSERT_EQ(::pthread_join(thread, nullptr), 0);
        ::pthread_attr_destroy(&attr);
        EXPECT_TRUE(lauf.Refused);
    }
}

TEST(Parser, LongLeftGroupingChain)
{
    TParser p;
    Vars v;
    v.Bind(p);
    std::string t = "x1";
    // 200 terms. Each '-' sits one level deeper on the left, so the first operation computed,
    // x1-x2, is on level 199.
    for (int i = 0; i < 199; ++i) t += "-x2";
    ASSERT_TRUE(p.ParseExpression(t));
    EXPECT_DOUBLE_EQ(p.GetValue(), 2.0 - 199 * 3.0);
    EXPECT_EQ(p.Operations().front().Level, 199);
}

} // namespace

namespace {

// Chains that group to the left build up to the nesting limit, one level per link, and one more
// link is refused for that limit alone. With x1 = 2, x2 = 3, x3 = 5 and x5 = 0.5: 2 - 5000 * 3;
// halving and doubling 2500 times leaves 5 exactly (grouped to the right the quotients would grow
// without end); the alternating chain x1-x2-x1-... of 1000 terms is 2 - (500 * 3 + 499 * 2); and
// 5 - 2*(-2) - 3 - 2*(-2) - 3 ... is 5 + 1 per pair, the last product one level below its difference.
// The recursion through the links stays short (the tests also run with AddressSanitizer, whose
// larger stack frames a recursion over every link would exhaust).
TEST(Parser, LeftGroupingChainsBuildUpToTheNestingLimit)
{
    const struct {
        const char *First;
        const char *Links[2];
        int Count; // links
        double Value;
        int Levels;
    } cases[] = {
        {"x1", {"-x2", "-x2"}, 5000, 2.0 - 5000 * 3.0, 5000},
        {"x3", {"/x1", "/x5"}, 5000, 5.0, 5000},
        {"x1", {"-x2", "-x1"}, 999, 2.0 - (500 * 3.0 + 499 * 2.0), 999},
        {"x3", {"-x1*-2", "-x2"}, 4998, 5.0 + 2499, 4999},
        // Signs after operators among the links: 5 + 2499 * (4 - 2^-1 / 0.5).
        {"x3", {"-x1*-2", "-x1^-1/x5"}, 4998, 5.0 + 2499 * 3.0, 4999},
    };
    for (const auto &c : cases) {
        TParser p;
        Vars v;
        v.Bind(p);
        double x5 = 0.5;
        p.DefineVariable("x5", &x5);
        std::string t = c.First;
        // The links alternate between the two entries, starting with the first.
        for (int i = 0; i < c.Count; ++i) t += c.Links[i % 2];
        ASSERT_TRUE(p.ParseExpression(t)) << c.Links[0];
        EXPECT_EQ(p.GetValue(), c.Value) << c.Links[0];
        // The first operation computed is on the deepest level.
        EXPECT_EQ(p.Operations().front().Level, c.Levels) << c.Links[0];
        // Only chains that already have ParserMaxLevels links are lengthened by one, to check the
        // refusal.
        if (c.Count == ParserMaxLevels) {
            EXPECT_THROW(p.ParseExpression(t + c.Links[0]), ETooManyNestings);
        }
    }
}

} // namespace

#include <algorithm>
#include <thread>

namespace {

TEST(Parser, RandomFromTwoThreadsKeepsTheSequence)
{
    const uint32_t saved = ProgramRandomSeed();
    constexpr int kEach = 20000;
    // The expected values: the sequence from seed 0, in any interleaving.
    std::vector<double> expected;
    SetProgramRandomSeed(0);
    // 2 * kEach values from seed 0: the full set the two threads must draw between them.
    for (int i = 0; i < 2 * kEach; ++i) expected.push_back(ProgramRandom());
    SetProgramRandomSeed(0);
    std::vector<double> got[2];
    auto run = [&](int t) {
        TParser p;
        // Each thread has its own parser, so only the generator is shared.
        p.ParseExpression("RANDOM(1)");
        for (int i = 0; i < kEach; ++i) got[t].push_back(p.GetValue());
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    SetProgramRandomSeed(saved);
    std::vector<double> all = got[0];
    all.insert(all.end(), got[1].begin(), got[1].end());
    // Sorting both sides compares the values as multisets, so no draw may be lost or repeated,
    // whatever the interleaving.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

} // namespace

#include <random>

namespace {

TEST(Parser, ArbitraryBytesGiveParserErrorsOnly)
{
    std::mt19937 rng(99);
    // Grammar tokens in pieces, plus blank and tab. Every third text uses arbitrary bytes instead.
    const std::string alphabet = "x1x2()+-*/^,.eE0123456789DIVMODSINPOWERpi \t";
    TParser p;
    double x1 = 1, x2 = 2;
    p.DefineVariable("x1", &x1);
    p.DefineVariable("x2", &x2);
    for (int i = 0; i < 5000; ++i) {
        // Lengths run from 0 to 23. One parser is reused, so state left by one text carries into
        // the next.
        std::string t(rng() % 24, ' ');
        for (char &c : t) c = (i % 3 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        try {
            // A not computable value is allowed. Any other exception than EMathParserError or
            // EFormulaNotComputable escapes and fails the test.
            if (p.ParseExpression(t)) {
                try {
                    p.GetValue();
                } catch (const EFormulaNotComputable &) {
                }
            }
        } catch (const EMathParserError &) {
            // A refused text leaves no operations behind, even after earlier successful parses.
            EXPECT_TRUE(p.Operations().empty());
        }
    }
}

} // namespace
