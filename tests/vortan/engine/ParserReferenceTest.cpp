// The parser against a literal, unmemoised reading of the grammar on many generated texts: both
// must accept the same texts, group them the same way and name the same last split in errors.
#include "shared/FlEditCo.h"
#include "vortan/engine/Parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <regex>

namespace {

// Bit k marks term kind k as Classify numbers the kinds. BR marks a text that is one bracket pair
// around a valid text.
constexpr uint32_t B(int k) { return 1u << k; }
constexpr uint32_t BR = 1u << 16;
// POW spans kinds 9 to 13, though Classify gives only 10, for '^'. CALL covers the function kinds
// 14 and 15, and BASE covers variables, numbers and brackets.
constexpr uint32_t POW = B(9) | B(10) | B(11) | B(12) | B(13);
constexpr uint32_t CALL = B(14) | B(15);
constexpr uint32_t BASE = B(0) | B(1) | BR;

// One binary operator: its sign, the term kind it builds, and the masks L and R of the kinds its
// left and right operands may have.
struct Op {
    std::string Sign;
    int Kind;
    uint32_t L, R;
};

// Operators are tried in this order, and the first admitted split becomes the top of the tree. The
// masks fix the grouping. '-' and the division operators refuse a sum or difference on their
// right, so x1-x2-x3 splits at its last '-'. '+' and '*' admit their own kind only on the right,
// so they group to the right. '^' takes only plain operands and calls on either side.
const Op kOps[] = {
    {"+", 3, BASE | B(2) | B(4) | B(5) | B(7) | B(8) | B(6) | POW | CALL, BASE | B(3) | B(4) | B(5) | B(7) | B(8) | B(6) | POW | CALL},
    {"-", 4, BASE | B(2) | B(4) | B(5) | B(7) | B(8) | B(6) | POW | CALL, BASE | B(5) | B(7) | B(8) | B(6) | POW | CALL},
    {"*", 5, BASE | B(2) | B(7) | B(8) | B(6) | POW | CALL, BASE | B(5) | B(7) | B(8) | B(6) | POW | CALL},
    {"DIV", 8, BASE | B(2) | B(7) | B(8) | B(6) | POW | CALL, BASE | POW | CALL},
    {"MOD", 7, BASE | B(2) | B(7) | B(8) | B(6) | POW | CALL, BASE | POW | CALL},
    {"/", 6, BASE | B(2) | B(7) | B(8) | B(6) | POW | CALL, BASE | POW | CALL},
    {"^", 10, BASE | CALL, BASE | CALL},
};

// Kind -1 means the text is no term. A and B hold the operand texts, and Name holds the variable
// or function name.
struct Term {
    int Kind = -1;
    std::string A, B, Name;
    double Number = 0;
};

// Reads the grammar literally. Every classification retries all splits from scratch with nothing
// memoised, and only the last split tried at the top level is recorded, for the error text.
class Reference {
public:
    // These are the values ParserResult binds, so both sides compute with x1 = 1.5 and x2 = -2.
    double X1 = 1.5, X2 = -2;
    std::string LastLeft, LastRight;
    bool HasSplit = false;

    // Returns the term a text forms, trying in turn: variable, the PI constant, number, negation,
    // the binary operators, then SIN, ABS and POWER calls. top is true only for the outermost
    // call, and only that call records the splits it tries.
    Term Classify(const std::string &t, bool top = false)
    {
        Term r;
        if (t.empty()) return r;
        std::string lower = t;
        if (t != "e" && t != "E")
            for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "x1" || lower == "x2") {
            r.Kind = 0;
            r.Name = lower;
            return r;
        }
        // PI is recognised only in upper case, and -PI is one constant rather than a negation.
        if (t == "PI" || t == "-PI") {
            r.Kind = 1;
            r.Number = t == "PI" ? std::numbers::pi : -std::numbers::pi;
            return r;
        }
        static const std::regex number(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
        // A number must match the decimal pattern (sign and exponent allowed) and also be accepted
        // by StrToFlt, so texts such as inf or 0x10 are not numbers.
        if (std::regex_match(t, number) && StrToFlt(t, r.Number)) {
            r.Kind = 1;
            return r;
        }
        // A leading '-' negates only a bracket, a variable, a power or a call, so -x1^2 is the
        // negation of the power. Numbers carry their own sign, and sums fall through to the
        // operator splits.
        if (t[0] == '-' && (Bits(t.substr(1)) & (BR | B(0) | POW | CALL))) {
            r.Kind = 2;
            r.A = t.substr(1);
            return r;
        }
        for (const Op &op : kOps) {
            for (size_t i = t.find(op.Sign); i != std::string::npos; i = t.find(op.Sign, i + 1)) {
                // A one-character sign at either end stops the search for that operator
                // altogether. For -x1-x2, the '-' at position 0 ends the '-' scan, so the text
                // forms no term and no split is recorded.
                if (op.Sign.size() == 1 && (i == 0 || i == t.size() - 1)) break;
                // DIV or MOD at the start is passed over, and the next occurrence is tried.
                if (op.Sign.size() == 3 && i == 0) continue;
                const std::string l = t.substr(0, i), rr = t.substr(i + op.Sign.size());
                // Only splits with equal counts of '(' and ')' on both sides are considered.
                if (!BalancedText(l) || !BalancedText(rr)) continue;
                // Every considered top-level split overwrites the record, whether admitted or not.
                // For x1^2^3 the last one is x1^2 and 3, since both '^' splits are refused.
                if (top) {
                    LastLeft = l;
                    LastRight = rr;
                    HasSplit = true;
                }
                if ((Bits(l) & op.L) && (Bits(rr) & op.R)) {
                    r.Kind = op.Kind;
                    r.A = l;
                    r.B = rr;
                    return r;
                }
            }
        }
        // A call needs a name before its first '('. The name is compared in upper case, so sin and
        // Sin are accepted as well.
        const size_t paren = t.find('(');
        if (paren == std::string::npos || paren == 0) return r;
        std::string name = t.substr(0, paren);
        for (char &c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // SIN and ABS need one bracket pair around a valid argument.
        if ((name == "SIN" || name == "ABS") && Bracketed(t.substr(paren))) {
            r.Kind = 14;
            r.Name = name;
            r.A = t.substr(paren + 1, t.size() - paren - 2);
            return r;
        }
        if (name == "POWER" && t.back() == ')') {
            const std::string inner = t.substr(paren + 1, t.size() - paren - 2);
            // POWER's inner text is split at each comma not at its ends, and the first comma with
            // two valid sides wins. A recorded split keeps the name and '(' on the left and ')' on
            // the right, as in POWER(a and b).
            for (size_t c = inner.find(','); c != std::string::npos; c = inner.find(',', c + 1)) {
                if (c == 0 || c == inner.size() - 1) continue;
                if (top) {
                    LastLeft = t.substr(0, paren + 1 + c);
                    LastRight = t.substr(paren + 2 + c);
                    HasSplit = true;
                }
                if (Valid(inner.substr(0, c)) && Valid(inner.substr(c + 1))) {
                    r.Kind = 15;
                    r.A = inner.substr(0, c);
                    r.B = inner.substr(c + 1);
                    return r;
                }
            }
        }
        return r;
    }

    // Compares counts only, not nesting, so )( counts as balanced.
    static bool BalancedText(const std::string &t)
    {
        return std::count(t.begin(), t.end(), '(') == std::count(t.begin(), t.end(), ')');
    }

    bool Bracketed(const std::string &t)
    {
        return t.size() >= 2 && t.front() == '(' && t.back() == ')' && Valid(t.substr(1, t.size() - 2));
    }

    // A text is valid if it is a term, or one bracket pair around a valid text.
    bool Valid(const std::string &t) { return Classify(t).Kind >= 0 || Bracketed(t); }

    // Returns the kind bit of a text, BR for a bracketed valid text, and 0 when it is neither.
    uint32_t Bits(const std::string &t)
    {
        const Term k = Classify(t);
        if (k.Kind >= 0) return B(k.Kind == 10 ? 10 : k.Kind);
        return Bracketed(t) ? BR : 0;
    }

    // Removes outer brackets only while the text is not a term itself. (x1)+(x2) starts and ends
    // with brackets of different pairs, but it classifies as a sum and is kept whole.
    std::string Strip(std::string t)
    {
        while (Classify(t).Kind < 0 && Bracketed(t)) t = t.substr(1, t.size() - 2);
        return t;
    }

    // Truncates toward zero. NaN and values outside [lo, hi) are refused as not computable.
    static double Whole(double v, double lo, double hi)
    {
        const double t = std::trunc(v);
        if (!(t >= lo && t < hi)) throw EFormulaNotComputable("");
        return t;
    }

    // Computes a text the way the grammar groups it, recursing on the operand texts and
    // classifying again at every call.
    double Eval(const std::string &text)
    {
        const std::string t = Strip(text);
        const Term k = Classify(t);
        switch (k.Kind) {
        case 0: return k.Name == "x1" ? X1 : X2;
        case 1: return k.Number;
        case 2: return -Eval(k.A);
        case 3: return Eval(k.A) + Eval(k.B);
        case 4: return Eval(k.A) - Eval(k.B);
        case 5: return Eval(k.A) * Eval(k.B);
        case 6: return Eval(k.A) / Eval(k.B);
        case 7:
        // DIV and MOD work on the truncated operands as 64-bit integers with C++ truncating
        // division, so 7 DIV -2 is -3 and -7 MOD 2 is -1. A divisor that is zero after truncation
        // is not computable.
        case 8: {
            const double a = Whole(Eval(k.A), -9.3e18, 9.3e18), b = Whole(Eval(k.B), -9.3e18, 9.3e18);
            if (b == 0) throw EFormulaNotComputable("");
            const auto x = static_cast<int64_t>(a), y = static_cast<int64_t>(b);
            return static_cast<double>(k.Kind == 8 ? x / y : x % y);
        }
        // A constant exponent, with its brackets stripped, picks the product forms for 2, 3 and 4.
        // Other whole values use ParserIntPower and are refused outside the 32-bit range; anything
        // else uses ParserPower. So x1^(2) is a square and x1^-PI a real power.
        case 10: {
            const double a = Eval(k.A);
            const std::string e = Strip(k.B);
            const Term ek = Classify(e);
            if (ek.Kind == 1) {
                const double c = ek.Number;
                if (c == 2) return a * a;
                if (c == 3) return a * (a * a);
                if (c == 4) return (a * a) * (a * a);
                if (c == std::trunc(c)) return ParserIntPower(a, static_cast<int32_t>(Whole(c, -2147483648.0, 2147483648.0)));
            }
            return ParserPower(a, Eval(k.B));
        }
        case 14: return k.Name == "SIN" ? std::sin(Eval(k.A)) : std::fabs(Eval(k.A));
        case 15: return ParserPower(Eval(k.A), Eval(k.B));
        }
        throw std::logic_error("invalid");
    }
};

// Results as text, for comparing: the value's bits, "throws", or the error message.
std::string ParserResult(const std::string &text)
{
    // Each text gets a fresh parser with the reference's variable values. A parse error gives
    // "error" and its message, a value gives its FltToStr text with 17, and a throw during
    // evaluation gives "not computable".
    TParser p;
    double x1 = 1.5, x2 = -2;
    p.DefineVariable("x1", &x1);
    p.DefineVariable("x2", &x2);
    try {
        p.ParseExpression(text);
    } catch (const EMathParserError &e) {
        return std::string("error ") + e.what();
    }
    try {
        return FltToStr(p.GetValue(), 17);
    } catch (const EFormulaNotComputable &) {
        return "not computable";
    }
}

// Follows the parser's order of checks: unbalanced bracket counts first, then empty text as 0,
// then the stripped text classified at the top level.
std::string ReferenceResult(const std::string &text)
{
    Reference r;
    if (!Reference::BalancedText(text)) return "error Missing brackets in expression";
    if (text.empty()) return "0";
    const std::string t = r.Strip(text);
    if (r.Classify(t, true).Kind < 0) {
        // If a split was tried, the message shows the last one as left and right parts after \r.
        // Otherwise it shows the stripped text.
        if (r.HasSplit) return "error Error parsing expression:\r" + r.LastLeft + "\r" + r.LastRight;
        return "error Error parsing expression:\r" + t;
    }
    try {
        return FltToStr(r.Eval(t), 17);
    } catch (const EFormulaNotComputable &) {
        return "not computable";
    }
}

// Pieces for random concatenation. '-' appears three times, so it is drawn three times as often as
// each other piece; SIN( and POWER( open brackets that may stay unclosed.
const char *const kTokens[] = {"x1", "x2", "2", "3", "0.5", "PI", "+", "-", "*", "/", "^", "DIV",
                               "MOD", "(", ")", "SIN(", "POWER(", ",", "-", "-"};

// Builds a grammatical text to the given depth. At depth 0 or below only leaves are picked.
// Otherwise the choice is a leaf with chance 3 in 10; a bracket, negation, SIN or POWER with 1 in
// 10 each; or a binary operator with 3 in 10.
std::string Grammar(std::mt19937 &rng, int depth)
{
    std::uniform_int_distribution<int> pick(0, depth <= 0 ? 2 : 9);
    static const char *const leaves[] = {"x1", "x2", "2", "3", "0.5", "-1", "PI", "-PI"};
    static const char *const ops[] = {"+", "-", "*", "/", "^", "DIV", "MOD"};
    switch (pick(rng)) {
    case 0:
    case 1:
    case 2: return leaves[rng() % 8];
    case 3: return "(" + Grammar(rng, depth - 1) + ")";
    case 4: return "-" + Grammar(rng, depth - 1);
    case 5: return "SIN(" + Grammar(rng, depth - 1) + ")";
    case 6: return "POWER(" + Grammar(rng, depth - 1) + "," + Grammar(rng, depth - 1) + ")";
    default: return Grammar(rng, depth - 1) + ops[rng() % 7] + Grammar(rng, depth - 1);
    }
}

TEST(ParserReference, GeneratedTextsAgree)
{
    // A fixed seed keeps the texts the same from run to run.
    std::mt19937 rng(20261214);
    int compared = 0, accepted = 0;
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        // Even rounds join 1 to 8 random pieces, mostly ungrammatical. Odd rounds use the grammar
        // and skip texts longer than 40 characters.
        if (i % 2 == 0) {
            const int n = 1 + static_cast<int>(rng() % 8);
            for (int k = 0; k < n; ++k) text += kTokens[rng() % (sizeof kTokens / sizeof *kTokens)];
        } else {
            text = Grammar(rng, 3);
            if (text.size() > 40) continue;
        }
        const std::string expected = ReferenceResult(text);
        ASSERT_EQ(ParserResult(text), expected) << text;
        ++compared;
        // Counts the results that do not begin with "error".
        accepted += expected.rfind("error", 0) != 0;
    }
    // These bounds ensure that few grammar texts were skipped, and that enough texts were valid
    // for values to be compared, not only errors.
    EXPECT_GT(compared, 4000);
    EXPECT_GT(accepted, 1000);
}

// Chains of operands and operators, with signs after operators and in exponents, where the parser
// passes over split points that cannot be admitted and left parts that are refused: the grouping
// and the errors stay those of the literal reading.
TEST(ParserReference, ChainsAgree)
{
    // The operands include bracketed and call terms and numbers with signed exponents. The
    // operators include pairs such as *- and -- that put a sign right after an operator, and - and
    // / are listed twice so they are drawn more often.
    static const char *const operands[] = {"x1", "x2", "2", "0.5", "3", "PI", "(x1-x2)", "SIN(x1)", "1E-1", "2.5E+1"};
    static const char *const operators[] = {"-", "-", "/", "/", "+", "*", "DIV", "MOD", "^", "*-", "/-", "^-", "--", "+-"};
    std::mt19937 rng(20261216);
    int accepted = 0;
    for (int i = 0; i < 2000; ++i) {
        // One text in five starts with a minus.
        std::string text = i % 5 == 0 ? "-" : "";
        text += operands[rng() % std::size(operands)];
        // The length bound is drawn anew at each check, from 14 to 25, so texts stop at varying
        // lengths.
        while (text.size() < 14 + rng() % 12) {
            text += operators[rng() % std::size(operators)];
            text += operands[rng() % std::size(operands)];
        }
        const std::string expected = ReferenceResult(text);
        ASSERT_EQ(ParserResult(text), expected) << text;
        accepted += expected.rfind("error", 0) != 0;
    }
    EXPECT_GT(accepted, 400);
}

} // namespace
