#include "vortan/engine/Parser.h"

#include "shared/FlEditCo.h"
#include "shared/TextCodec.h"
#include "vortan/engine/ProgramRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <pthread.h>
#include <limits>
#include <numbers>

namespace {

// Guards the recursion of the classification against stack exhaustion on absurd texts; far
// beyond anything that could pass the level limit.
constexpr int kMaxClassifyDepth = 12000;
// The count alone does not bound the stack: frames are larger in an instrumented build, and a
// thread may have a small stack. The recursion also stops this far above the end of the stack.
constexpr uintptr_t kStackReserve = 256 * 1024;

// The lowest stack address the recursion may reach on this thread; 0 where it cannot be told.
uintptr_t StackFloor()
{
    thread_local const uintptr_t Floor = [] {
        pthread_attr_t Attr;
        if (::pthread_getattr_np(::pthread_self(), &Attr) != 0) return uintptr_t(0);
        void *Low = nullptr;
        size_t Size = 0;
        const bool Known = ::pthread_attr_getstack(&Attr, &Low, &Size) == 0 && Size > kStackReserve;
        ::pthread_attr_destroy(&Attr);
        return Known ? reinterpret_cast<uintptr_t>(Low) + kStackReserve : uintptr_t(0);
    }();
    return Floor;
}

constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo31 = 2147483648.0;

[[noreturn]] void NotComputable()
{
    throw EFormulaNotComputable("Nicht berechenbar");
}

int64_t WholeToInt64(double v)
{
    const double t = std::trunc(v);
    if (!(t >= -kTwo63 && t < kTwo63)) NotComputable();
    return static_cast<int64_t>(t);
}

int32_t WholeToInt32(double v)
{
    const double t = std::trunc(v);
    if (!(t >= -kTwo31 && t < kTwo31)) NotComputable();
    return static_cast<int32_t>(t);
}

double DivWhole(double a, double b)
{
    const int64_t x = WholeToInt64(a);
    const int64_t y = WholeToInt64(b);
    if (y == 0) NotComputable();
    if (y == -1) return -static_cast<double>(x); // no overflow at the smallest integer
    return static_cast<double>(x / y);
}

double ModWhole(double a, double b)
{
    const int64_t x = WholeToInt64(a);
    const int64_t y = WholeToInt64(b);
    if (y == 0) NotComputable();
    if (y == -1) return 0.0;
    return static_cast<double>(x % y);
}

// One-argument functions.
double FnSqr(double x) { return x * x; }
double FnSqrt(double x) { return std::sqrt(x); }
double FnSin(double x) { return std::sin(x); }
double FnCos(double x) { return std::cos(x); }
double FnTan(double x) { return std::tan(x); }
double FnCot(double x) { return 1.0 / std::tan(x); }
double FnArcSin(double x) { return std::asin(x); }
double FnArcCos(double x) { return std::acos(x); }
double FnArcTan(double x) { return std::atan(x); }
double FnArcCot(double x)
{
    if (std::fabs(x) <= 1e-16) return std::numbers::pi / 2;
    return std::atan(1.0 / x);
}
double FnLn(double x) { return std::log(x); }
double FnLg(double x) { return std::log10(x); }
double FnLd(double x) { return std::log2(x); }
double FnSinh(double x) { return std::sinh(x); }
double FnCosh(double x) { return std::cosh(x); }
double FnTanh(double x) { return std::tanh(x); }
double FnCoth(double x) { return 1.0 / std::tanh(x); }
double FnArSinh(double x) { return std::asinh(x); }
double FnArCosh(double x) { return std::acosh(x); }
double FnArTanh(double x) { return std::atanh(x); }
double FnArCoth(double x) { return std::atanh(1.0 / x); }
double FnExp(double x) { return std::exp(x); }
double FnRound(double x) { return std::nearbyint(x); }
double FnCeil(double x)
{
    const double t = std::trunc(x);
    return x - t > 0 ? std::trunc(x + 1) : t;
}
double FnFloor(double x)
{
    const double t = std::trunc(x);
    return x - t >= 0 ? t : std::trunc(x - 1);
}
double FnAbs(double x) { return std::fabs(x); }
double FnSgn(double x)
{
    if (std::isnan(x)) return x;
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}
double FnZero(double x)
{
    if (std::isnan(x)) return x;
    return std::fabs(x) <= 1e-12 ? 0.0 : 1.0;
}
double FnRandom(double x) { return std::trunc(x) * ProgramRandom(); }
double FnTrunc(double x) { return std::trunc(x); }
double FnFrac(double x) { return x - std::trunc(x); }
double FnCubic(double x) { return ParserPower(x, 3.0); }
double FnCubrt(double x) { return ParserPower(x, 1.0 / 3.0); }
double FnDeg(double x) { return x * 57.29577951308232; }
double FnRad(double x) { return x * 0.017453292519943295; }
double FnThom(double x) { return 2 * std::numbers::pi / std::sqrt(x); }

// Two-argument functions.
double FnPower(double a, double b) { return ParserPower(a, b); }
double FnIntPower(double a, double b) { return ParserIntPower(a, WholeToInt32(b)); }
double FnLogN(double a, double b) { return std::log2(b) / std::log2(a); }

bool IsIdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// [sign] digits [Dec digits] [(e|E) [sign] digits], at least one mantissa digit.
bool NumberSyntax(std::string_view s, char dec)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
    if (i < s.size() && s[i] == dec) {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        int expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++expDigits; }
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

bool ReadNumberAs(std::string_view s, char dec, double &value)
{
    if (!NumberSyntax(s, dec)) return false;
    if (dec == '.') return StrToFlt(s, value);
    std::string copy(s);
    std::replace(copy.begin(), copy.end(), dec, '.');
    return StrToFlt(copy, value);
}

// Operand kinds as bits: 1 << term kind, and the bracketed operand.
constexpr uint32_t B(int k) { return 1u << k; }
constexpr uint32_t kBracketed = 1u << 16;
constexpr uint32_t kPow = B(9) | B(10) | B(11) | B(12) | B(13);
constexpr uint32_t kCall = B(14) | B(15);
constexpr uint32_t kBase = B(tkVariable) | B(tkNumber) | kBracketed;

struct TOperator {
    const char *Sign;
    uint8_t Kind;
    uint32_t Left;
    uint32_t Right;
};

// Tried in this order; the first admitted split wins.
const TOperator kOperators[] = {
    {"+", tkSum, kBase | B(tkNegation) | B(tkDifference) | B(tkProduct) | B(tkDiv) | B(tkMod) | B(tkQuotient) | kPow | kCall,
     kBase | B(tkSum) | B(tkDifference) | B(tkProduct) | B(tkDiv) | B(tkMod) | B(tkQuotient) | kPow | kCall},
    {"-", tkDifference, kBase | B(tkNegation) | B(tkDifference) | B(tkProduct) | B(tkDiv) | B(tkMod) | B(tkQuotient) | kPow | kCall,
     kBase | B(tkProduct) | B(tkDiv) | B(tkMod) | B(tkQuotient) | kPow | kCall},
    {"*", tkProduct, kBase | B(tkNegation) | B(tkDiv) | B(tkMod) | B(tkQuotient) | kPow | kCall,
     kBase | B(tkProduct) | B(tkDiv) | B(tkMod) | B(tkQuotient) | kPow | kCall},
    {"DIV", tkDiv, kBase | B(tkNegation) | B(tkDiv) | B(tkMod) | B(tkQuotient) | kPow | kCall, kBase | kPow | kCall},
    {"MOD", tkMod, kBase | B(tkNegation) | B(tkDiv) | B(tkMod) | B(tkQuotient) | kPow | kCall, kBase | kPow | kCall},
    {"/", tkQuotient, kBase | B(tkNegation) | B(tkDiv) | B(tkMod) | B(tkQuotient) | kPow | kCall, kBase | kPow | kCall},
    {"^", tkPower, kBase | kCall, kBase | kCall},
};
constexpr int kOperatorCount = 7;

} // namespace

double ParserIntPower(double a, int32_t k)
{
    uint32_t y = k < 0 ? 0u - static_cast<uint32_t>(k) : static_cast<uint32_t>(k);
    double base = a;
    double result = 1.0;
    while (y > 0) {
        while ((y & 1u) == 0) {
            y >>= 1;
            base = base * base;
        }
        --y;
        result = result * base;
    }
    return k < 0 ? 1.0 / result : result;
}

double ParserPower(double a, double b)
{
    if (std::isnan(b)) return b;
    if (b == std::trunc(b) && std::fabs(b) <= 2147483647.0) return ParserIntPower(a, static_cast<int32_t>(b));
    if (a == 0) return b > 0 ? 0.0 : std::numeric_limits<double>::infinity();
    return std::exp(b * std::log(a));
}

// ---------------------------------------------------------------------------------------------
// Classification of the term texts. Every term is a range [s, e) of the trimmed expression; the
// result of each range is kept, so a text is classified only once however often it is tried.

struct TCustomParser::Builder {
    struct Info {
        int8_t Kind = -1;       // kind by the term rules, -1 when none applies
        bool Bracketed = false; // "(" valid term ")" when no rule applies
        int32_t A0 = 0, A1 = 0, B0 = 0, B1 = 0; // operand ranges
        union {
            double Number = 0;
            double *Variable;
            TParserFunction1 F1;
            TParserFunction2 F2;
        };
    };

    struct Node {
        uint8_t Kind;
        int Level;
        // Operand: >= 0 index of a node, -1 a variable, -2 a constant, -3 none.
        int ARef, BRef;
        double *AVar, *BVar;
        double AConst, BConst;
        TParserFunction1 F1;
        TParserFunction2 F2;
    };

    TCustomParser &P;
    std::string_view T;
    int N;
    std::vector<int32_t> Depth;           // "(" minus ")" before each position
    std::vector<int32_t> Positions[kOperatorCount];
    std::vector<int32_t> Commas;
    std::deque<Info> Infos; // references stay valid while it grows
    // Open addressing: key (s << 32 | e) + 1, 0 free.
    struct TSlot {
        uint64_t Key;
        int32_t Index;
    };
    std::vector<TSlot> Slots;
    int ClassifyDepth = 0;
    const uintptr_t Floor = StackFloor();
    size_t MaxVarLen = 0;
    std::vector<Node> Nodes;

    // Per operator and term end e: for each occurrence of the operator in the bracket group of e,
    // from the last one down, whether its right part up to e is an admitted operand. Terms that
    // share their end share this, so a long chain that groups to the left is not searched again for
    // every start. Occurrences in another group have an unbalanced right part and are passed over;
    // those below Floor cannot have an admitted right part (see FloorOf) and are not looked at, so
    // a chain that groups to the left finds its split at once instead of after all the others.
    struct TEndScan {
        int32_t Next;  // the next occurrence to look at, going down through the group; -1 none
        int32_t Floor; // occurrences below it have no admitted right part
        // (occurrence, first occurrence at or after it with an admitted right part or -1), the
        // occurrences falling.
        std::vector<std::pair<int32_t, int32_t>> Filled;

        // Next occurrence at or after Idx with an admitted right part, -1 none; the occurrences of
        // the group from Idx (or Floor) up must be filled.
        int32_t NextYes(int Idx) const
        {
            const auto it = std::partition_point(Filled.begin(), Filled.end(),
                                                 [Idx](const std::pair<int32_t, int32_t> &f) { return f.first >= Idx; });
            return it == Filled.begin() ? -1 : std::prev(it)->second;
        }
    };
    std::deque<TEndScan> Scans;     // references stay valid while it grows
    std::vector<int32_t> ScanIndex; // per (end, operator): index into Scans + 1, 0 none yet

    // Per operator: for each occurrence the one before and the one after it in the same bracket
    // group, -1 none; for each position the last occurrence before it and the first at or after it
    // in the group around it.
    std::vector<int32_t> GroupPrev[kOperatorCount];
    std::vector<int32_t> GroupNext[kOperatorCount];
    std::vector<int32_t> GroupLast[kOperatorCount];
    std::vector<int32_t> GroupFirst[kOperatorCount];
    // Per (start, operator): the first occurrence of the start's group whose left part is not known
    // to be refused; -2 not yet looked at.
    std::vector<int32_t> LeftFrom;
    // For each position, in the group around it, the last position before it of: a "+" or "-"
    // that can only be a binary operator (LastSign), a "*", "/", DIV or MOD (LastMulDiv), a "^"
    // (LastPow).
    std::vector<int32_t> LastSign, LastMulDiv, LastPow;
    // For each position, in the group around it, the first position after it of: a binary "+"
    // (NextPlus), a binary "+" or "-" (NextSign), a "*" (NextMul), a "/", "^", DIV or MOD (NextOther).
    std::vector<int32_t> NextPlus, NextSign, NextMul, NextOther;

    // The first occurrence of operator k below limit, in the group of s after s, whose left part
    // from s is balanced and admitted; -1 none.
    int FirstAdmittedLeft(int k, int s, int limit)
    {
        const size_t slot = static_cast<size_t>(s) * kOperatorCount + static_cast<size_t>(k);
        if (LeftFrom[slot] == -2) {
            int32_t idx = GroupFirst[k][static_cast<size_t>(s)];
            if (idx >= 0 && Positions[k][static_cast<size_t>(idx)] == s) idx = GroupNext[k][static_cast<size_t>(idx)];
            LeftFrom[slot] = idx;
        }
        const uint32_t admitted = kOperators[k].Left;
        for (;;) {
            // Read anew on every round: the classification below may pass over the same occurrences.
            const int32_t idx = LeftFrom[slot];
            if (idx < 0 || idx >= limit) return -1;
            const int p = Positions[k][static_cast<size_t>(idx)];
            if (Balanced(s, p)) {
                WarmLeftParts(k, s, idx);
                if (OperandBits(s, p) & admitted) return idx;
            }
            if (LeftFrom[slot] == idx) LeftFrom[slot] = GroupNext[k][static_cast<size_t>(idx)];
        }
    }

    // A "+" or "-" that follows an operand: it is neither a sign after an operator, nor the sign of
    // an exponent. Only such a sign can stand between two operands of a sum or a difference.
    bool BinarySign(int q) const
    {
        if (q < 1) return false;
        const char c = T[static_cast<size_t>(q - 1)];
        if (c == '*' || c == '/' || c == '^' || c == '+' || c == '-') return false;
        if ((c == 'e' || c == 'E') && q >= 2) {
            const char m = T[static_cast<size_t>(q - 2)];
            if ((m >= '0' && m <= '9') || m == '.' || m == P.DecimalSeparator) return false;
        }
        if (q >= 3 && (T.substr(static_cast<size_t>(q - 3), 3) == "DIV" || T.substr(static_cast<size_t>(q - 3), 3) == "MOD"))
            return false;
        return true;
    }

    // Whether a variable or function name holds the word, so that it may stand inside an operand.
    bool NameHolds(std::string_view Word) const
    {
        std::string lower(Word);
        for (char &c : lower) c = static_cast<char>(c - 'A' + 'a');
        for (const auto &v : P.FVariables) {
            std::string name = v.first;
            for (char &c : name)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (name.find(lower) != std::string::npos) return true;
        }
        for (const auto &f : P.FFunctions1)
            if (f.first.find(Word) != std::string::npos) return true;
        for (const auto &f : P.FFunctions2)
            if (f.first.find(Word) != std::string::npos) return true;
        return false;
    }

    // A pass over the text from the left and one from the right, each with a frame per open bracket,
    // fill the group tables above.
    void IndexGroups()
    {
        struct TFrame {
            int32_t Last[kOperatorCount];
            int32_t Sign, MulDiv, Pow;
        };
        const TFrame fresh{{-1, -1, -1, -1, -1, -1, -1}, -1, -1, -1};
        std::vector<TFrame> frames{fresh};
        const bool divName = NameHolds("DIV"), modName = NameHolds("MOD");
        size_t next[kOperatorCount] = {};
        for (int k = 0; k < kOperatorCount; ++k) {
            GroupPrev[k].assign(Positions[k].size(), -1);
            GroupNext[k].assign(Positions[k].size(), -1);
            GroupLast[k].assign(static_cast<size_t>(N) + 1, -1);
            GroupFirst[k].assign(static_cast<size_t>(N) + 1, -1);
        }
        LeftFrom.assign((static_cast<size_t>(N) + 1) * kOperatorCount, -2);
        LastSign.assign(static_cast<size_t>(N) + 1, -1);
        LastMulDiv.assign(static_cast<size_t>(N) + 1, -1);
        LastPow.assign(static_cast<size_t>(N) + 1, -1);
        for (int i = 0; i <= N; ++i) {
            TFrame &f = frames.back();
            // A DIV or MOD counts once its last letter is passed.
            if (i >= 3) {
                const std::string_view w = T.substr(static_cast<size_t>(i - 3), 3);
                if ((w == "DIV" && !divName) || (w == "MOD" && !modName)) f.MulDiv = i - 3;
            }
            for (int k = 0; k < kOperatorCount; ++k) GroupLast[k][static_cast<size_t>(i)] = f.Last[k];
            LastSign[static_cast<size_t>(i)] = f.Sign;
            LastMulDiv[static_cast<size_t>(i)] = f.MulDiv;
            LastPow[static_cast<size_t>(i)] = f.Pow;
            if (i == N) break;
            const char c = T[static_cast<size_t>(i)];
            for (int k = 0; k < kOperatorCount; ++k) {
                const auto &pos = Positions[k];
                if (next[k] < pos.size() && pos[next[k]] == i) {
                    GroupPrev[k][next[k]] = f.Last[k];
                    f.Last[k] = static_cast<int32_t>(next[k]);
                    ++next[k];
                }
            }
            if (c == '(') {
                frames.push_back(fresh);
            } else if (c == ')') {
                // More ")" than "(" so far: what follows is a group of its own.
                if (frames.size() > 1) frames.pop_back();
                else frames.back() = fresh;
            } else if ((c == '+' || c == '-') && BinarySign(i)) {
                f.Sign = i;
            } else if (c == '*' || c == '/') {
                f.MulDiv = i;
            } else if (c == '^') {
                f.Pow = i;
            }
        }
        for (int k = 0; k < kOperatorCount; ++k)
            for (size_t idx = 0; idx < GroupPrev[k].size(); ++idx)
                if (GroupPrev[k][idx] >= 0) GroupNext[k][static_cast<size_t>(GroupPrev[k][idx])] = static_cast<int32_t>(idx);
        // From the right: a ")" opens a group, a "(" closes it.
        struct TAhead {
            int32_t First[kOperatorCount];
            int32_t Plus, Sign, Mul, Other;
        };
        const TAhead none{{-1, -1, -1, -1, -1, -1, -1}, -1, -1, -1, -1};
        std::vector<TAhead> ahead{none};
        size_t back[kOperatorCount];
        for (int k = 0; k < kOperatorCount; ++k) back[k] = Positions[k].size();
        NextPlus.assign(static_cast<size_t>(N) + 1, -1);
        NextSign.assign(static_cast<size_t>(N) + 1, -1);
        NextMul.assign(static_cast<size_t>(N) + 1, -1);
        NextOther.assign(static_cast<size_t>(N) + 1, -1);
        for (int i = N - 1; i >= 0; --i) {
            const char c = T[static_cast<size_t>(i)];
            if (c == ')') {
                ahead.push_back(none);
            } else if (c == '(') {
                if (ahead.size() > 1) ahead.pop_back();
                else ahead.back() = none;
            }
            TAhead &f = ahead.back();
            NextPlus[static_cast<size_t>(i)] = f.Plus;
            NextSign[static_cast<size_t>(i)] = f.Sign;
            NextMul[static_cast<size_t>(i)] = f.Mul;
            NextOther[static_cast<size_t>(i)] = f.Other;
            for (int k = 0; k < kOperatorCount; ++k) {
                if (back[k] > 0 && Positions[k][back[k] - 1] == i) f.First[k] = static_cast<int32_t>(--back[k]);
                GroupFirst[k][static_cast<size_t>(i)] = f.First[k];
            }
            if ((c == '+' || c == '-') && BinarySign(i)) {
                f.Sign = i;
                if (c == '+') f.Plus = i;
            } else if (c == '*') {
                f.Mul = i;
            } else if (c == '/' || c == '^') {
                f.Other = i;
            } else if (i + 3 <= N) {
                const std::string_view w = T.substr(static_cast<size_t>(i), 3);
                if ((w == "DIV" && !divName) || (w == "MOD" && !modName)) f.Other = i;
            }
        }
    }

    // The last occurrence of operator k, in the group of s, whose left part from s may be an
    // admitted operand, as a bound on the occurrence index (exclusive). A left operand of "+" or
    // "-" is no sum, and a term with an outermost binary "+" is one; those of "*", DIV, MOD and
    // "/" hold no outermost binary sign and no "*"; those of "^" no outermost operator at all.
    int CeilingOf(int k, int s) const
    {
        const size_t at = static_cast<size_t>(s);
        int32_t c = NextPlus[at];
        const uint8_t kind = kOperators[k].Kind;
        auto lower = [&c](int32_t q) {
            if (q >= 0 && (c < 0 || q < c)) c = q;
        };
        if (kind != tkSum && kind != tkDifference) {
            lower(NextSign[at]);
            lower(NextMul[at]);
        }
        if (kind == tkPower) lower(NextOther[at]);
        const auto &pos = Positions[k];
        if (c < 0) return static_cast<int>(pos.size());
        return static_cast<int>(std::upper_bound(pos.begin(), pos.end(), c) - pos.begin());
    }

    // The first occurrence of operator k whose right part up to e may be an admitted operand. Every
    // admitted right operand except that of "+" is a term whose outermost "+" and "-" are signs (of
    // a number, of an exponent, or after an operator): a binary sign in the right part rules the
    // occurrence out. The right operands of DIV, MOD and "/" are moreover variables, numbers,
    // bracketed terms, powers or calls, which hold no outermost "*", "/", DIV or MOD, and those of
    // "^" no outermost "^" either.
    int32_t FloorOf(int k, int e) const
    {
        if (kOperators[k].Kind == tkSum) return 0;
        const int len = kOperators[k].Sign[1] ? 3 : 1;
        const auto &pos = Positions[k];
        // Occurrences whose right part starts before q are out (for "*", "/", DIV, MOD, "^" also at q).
        auto first = [&](int q, bool atToo) {
            if (q < 0) return 0;
            const int from = q - len + (atToo ? 1 : 0);
            return static_cast<int>(std::lower_bound(pos.begin(), pos.end(), from) - pos.begin());
        };
        int floor = first(LastSign[static_cast<size_t>(e)], false);
        const uint8_t kind = kOperators[k].Kind;
        if (kind == tkDiv || kind == tkMod || kind == tkQuotient || kind == tkPower)
            floor = std::max(floor, first(LastMulDiv[static_cast<size_t>(e)], true));
        if (kind == tkPower) floor = std::max(floor, first(LastPow[static_cast<size_t>(e)], true));
        return floor;
    }

    // Number of occurrences of operator k that can split a term ending at e.
    int OccurrenceLimit(int k, int e) const
    {
        const bool word = kOperators[k].Sign[1] != 0;
        const int bound = word ? e - 2 : e - 1; // a word fits; a sign is not the last character
        const auto &pos = Positions[k];
        return static_cast<int>(std::lower_bound(pos.begin(), pos.end(), bound) - pos.begin());
    }

    TEndScan &Scan(int k, int e, int limit)
    {
        int32_t &index = ScanIndex[static_cast<size_t>(e) * kOperatorCount + static_cast<size_t>(k)];
        if (index == 0) {
            int32_t last = GroupLast[k][static_cast<size_t>(e)];
            while (last >= limit) last = GroupPrev[k][static_cast<size_t>(last)];
            Scans.push_back(TEndScan{last, FloorOf(k, e), {}});
            index = static_cast<int32_t>(Scans.size());
        }
        return Scans[static_cast<size_t>(index - 1)];
    }

    void Fill(TEndScan &scan, int k, int e, int from)
    {
        const TOperator &op = kOperators[k];
        const int len = op.Sign[1] ? 3 : 1;
        const int stop = std::max(from, scan.Floor);
        while (scan.Next >= stop) {
            const int idx = scan.Next;
            const int p = Positions[k][static_cast<size_t>(idx)];
            // The right part holds only later occurrences, which are filled already.
            const bool yes = Balanced(p + len, e) && (OperandBits(p + len, e) & op.Right);
            const int32_t after = scan.Filled.empty() ? -1 : scan.Filled.back().second;
            scan.Filled.emplace_back(idx, yes ? idx : after);
            scan.Next = GroupPrev[k][static_cast<size_t>(idx)];
        }
    }

    // The last split that the classification of [s, e) tried: operator candidates with balanced
    // parts, then the commas of a two-argument call. False when none was tried.
    bool LastSplit(int s, int e, int &left, int &right)
    {
        bool found = false;
        for (int k = 0; k < kOperatorCount; ++k) {
            const int len = kOperators[k].Sign[1] ? 3 : 1;
            if (len == 1 && T[static_cast<size_t>(s)] == kOperators[k].Sign[0]) continue;
            const auto &pos = Positions[k];
            const int limit = OccurrenceLimit(k, e);
            for (int idx = static_cast<int>(std::lower_bound(pos.begin(), pos.end(), s + 1) - pos.begin()); idx < limit; ++idx) {
                const int p = pos[static_cast<size_t>(idx)];
                if (Balanced(s, p) && Balanced(p + len, e)) {
                    left = p;
                    right = p + len;
                    found = true;
                }
            }
        }
        const std::string_view t = Text(s, e);
        const size_t paren = t.find('(');
        if (paren == std::string_view::npos || paren == 0 || t.back() != ')') return found;
        if (!LookupFunction(P.FFunctions2, t.substr(0, paren))) return found;
        const int i0 = s + static_cast<int>(paren) + 1, i1 = e - 1;
        for (auto it = std::lower_bound(Commas.begin(), Commas.end(), i0); it != Commas.end() && *it < i1; ++it) {
            if (*it == i0 || *it == i1 - 1) continue;
            left = *it;
            right = *it + 1;
            found = true;
        }
        return found;
    }

    Builder(TCustomParser &parser, std::string_view text) : P(parser), T(text), N(static_cast<int>(text.size()))
    {
        Depth.resize(static_cast<size_t>(N) + 1);
        int d = 0;
        for (int i = 0; i < N; ++i) {
            Depth[static_cast<size_t>(i)] = d;
            if (T[static_cast<size_t>(i)] == '(') ++d;
            else if (T[static_cast<size_t>(i)] == ')') --d;
        }
        Depth[static_cast<size_t>(N)] = d;
        for (int k = 0; k < kOperatorCount; ++k) {
            const std::string_view sign = kOperators[k].Sign;
            for (size_t p = T.find(sign); p != std::string_view::npos; p = T.find(sign, p + 1))
                Positions[k].push_back(static_cast<int32_t>(p));
        }
        for (int i = 0; i < N; ++i)
            if (T[static_cast<size_t>(i)] == ',') Commas.push_back(i);
        ScanIndex.assign((static_cast<size_t>(N) + 1) * kOperatorCount, 0);
        IndexGroups();
        for (const auto &v : P.FVariables) MaxVarLen = std::max(MaxVarLen, v.first.size());
        size_t cap = 64;
        while (cap < static_cast<size_t>(N)) cap <<= 1;
        Slots.assign(cap, TSlot{0, 0});
    }

    static size_t Hash(uint64_t k)
    {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return static_cast<size_t>(k);
    }

    void Grow()
    {
        std::vector<TSlot> old(Slots.size() * 2, TSlot{0, 0});
        old.swap(Slots);
        const size_t mask = Slots.size() - 1;
        for (const TSlot &slot : old) {
            if (!slot.Key) continue;
            size_t h = Hash(slot.Key) & mask;
            while (Slots[h].Key) h = (h + 1) & mask;
            Slots[h] = slot;
        }
    }

    // The table's key of the range s ... e (never 0, which marks a free slot).
    static uint64_t KeyOf(int s, int e) { return ((static_cast<uint64_t>(s) << 32) | static_cast<uint32_t>(e)) + 1; }

    // The classification of a range classified before, nullptr for a new one.
    const Info *Find(uint64_t key) const
    {
        const size_t mask = Slots.size() - 1;
        for (size_t h = Hash(key) & mask; Slots[h].Key; h = (h + 1) & mask)
            if (Slots[h].Key == key) return &Infos[static_cast<size_t>(Slots[h].Index)];
        return nullptr;
    }

    bool Known(int s, int e) const { return Find(KeyOf(s, e)) != nullptr; }

    // A left part of a long chain that groups to the left holds the chain's earlier links, each
    // the left part of the next: classifying some of them first, from the left, keeps the recursion
    // through them short however long the chain is. A sign after an operator ends no link.
    void WarmLeftParts(int k, int s, int idx)
    {
        if (Known(s, Positions[k][static_cast<size_t>(idx)])) return;
        constexpr int kStep = 32;
        const bool sign = kOperators[k].Kind == tkSum || kOperators[k].Kind == tkDifference;
        std::vector<int32_t> links;
        for (int32_t j = GroupPrev[k][static_cast<size_t>(idx)]; j >= 0; j = GroupPrev[k][static_cast<size_t>(j)]) {
            const int32_t p = Positions[k][static_cast<size_t>(j)];
            if (p <= s || Known(s, p)) break;
            if (!sign || BinarySign(p)) links.push_back(p);
        }
        if (links.size() < 2 * kStep) return;
        for (size_t i = links.size(); i-- > 0;)
            if (i % kStep == 0) Get(s, links[i]);
    }

    const Info &Get(int s, int e)
    {
        const uint64_t key = KeyOf(s, e);
        if (const Info *known = Find(key)) return *known;
        const Info info = Classify(s, e);
        if ((Infos.size() + 1) * 10 > Slots.size() * 7) Grow();
        const size_t mask = Slots.size() - 1;
        size_t h = Hash(key) & mask;
        while (Slots[h].Key) h = (h + 1) & mask;
        Slots[h] = TSlot{key, static_cast<int32_t>(Infos.size())};
        Infos.push_back(info);
        return Infos.back();
    }

    bool Valid(int s, int e)
    {
        const Info &i = Get(s, e);
        return i.Kind >= 0 || i.Bracketed;
    }

    // The operand kind bit of a range, 0 when it is no valid term.
    uint32_t OperandBits(int s, int e)
    {
        const Info &i = Get(s, e);
        if (i.Kind >= 0) return B(i.Kind);
        return i.Bracketed ? kBracketed : 0;
    }

    bool Balanced(int s, int e) const
    {
        return Depth[static_cast<size_t>(s)] == Depth[static_cast<size_t>(e)];
    }

    std::string_view Text(int s, int e) const
    {
        return T.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
    }

    // Strips redundant brackets of an operand.
    void Strip(int &s, int &e)
    {
        for (;;) {
            const Info &i = Get(s, e);
            if (i.Kind >= 0 || !i.Bracketed) return;
            ++s;
            --e;
        }
    }

    bool LookupVariable(std::string_view t, double *&address) const
    {
        if (t.empty() || t.size() > MaxVarLen) return false;
        for (char c : t)
            if (!IsIdentChar(c)) return false;
        std::string key(t);
        if (key != "e" && key != "E")
            for (char &c : key)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const auto it = P.FVariables.find(key);
        if (it == P.FVariables.end()) return false;
        address = it->second;
        return true;
    }

    bool ReadNumber(std::string_view t, double &value) const
    {
        if (t.empty()) return false;
        const char c = t[0];
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == P.DecimalSeparator || c == 'P'))
            return false;
        if (t == "PI") { value = std::numbers::pi; return true; }
        if (t == "-PI") { value = -std::numbers::pi; return true; }
        if (P.FixedNumberformat || P.DecimalSeparator == '.') return ReadNumberAs(t, '.', value);
        return ReadNumberAs(t, P.DecimalSeparator, value) || ReadNumberAs(t, '.', value);
    }

    template <class Map>
    static const typename Map::mapped_type *LookupFunction(const Map &table, std::string_view name)
    {
        if (name.empty() || name.size() > 16) return nullptr;
        std::string key(name);
        for (char &c : key) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        const auto it = table.find(key);
        return it == table.end() ? nullptr : &it->second;
    }

    // Only brackets nest the classification this deep (chains are classified from their short
    // ends up): calls when most of those open at s are calls' brackets.
    TParserNesting BracketsOpenAt(int s) const
    {
        std::vector<bool> open; // per open bracket: a call's
        for (int i = 0; i < s; ++i) {
            const char c = T[static_cast<size_t>(i)];
            if (c == '(') open.push_back(i > 0 && IsIdentChar(T[static_cast<size_t>(i - 1)]));
            else if (c == ')' && !open.empty()) open.pop_back();
        }
        const auto calls = static_cast<size_t>(std::count(open.begin(), open.end(), true));
        return 2 * calls > open.size() ? TParserNesting::Calls : TParserNesting::Brackets;
    }

    Info Classify(int s, int e)
    {
        Info r;
        if (s >= e) return r;
        if (++ClassifyDepth > kMaxClassifyDepth || reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < Floor)
            throw ETooManyNestings("Expression contains too many nestings", BracketsOpenAt(s));
        struct Leave {
            int &d;
            ~Leave() { --d; }
        } leave{ClassifyDepth};
        ClassifyRules(s, e, r);
        if (r.Kind < 0 && e - s >= 2 && T[static_cast<size_t>(s)] == '(' && T[static_cast<size_t>(e - 1)] == ')')
            r.Bracketed = Valid(s + 1, e - 1);
        return r;
    }

    void ClassifyRules(int s, int e, Info &r)
    {
        const std::string_view t = Text(s, e);
        // 1. variable
        if (LookupVariable(t, r.Variable)) {
            r.Kind = tkVariable;
            return;
        }
        // 2. number
        if (ReadNumber(t, r.Number)) {
            r.Kind = tkNumber;
            return;
        }
        // 3. negation of a bracketed term, a variable, a power or a call
        if (t[0] == '-' && e - s > 1) {
            const uint32_t bits = OperandBits(s + 1, e);
            if (bits & (kBracketed | B(tkVariable) | kPow | kCall)) {
                r.Kind = tkNegation;
                r.A0 = s + 1;
                r.A1 = e;
                return;
            }
        }
        // 4. binary operators
        for (int k = 0; k < kOperatorCount; ++k) {
            const TOperator &op = kOperators[k];
            const int len = op.Sign[1] ? 3 : 1;
            if (len == 1 && T[static_cast<size_t>(s)] == op.Sign[0]) continue; // ends at the first character
            const auto &pos = Positions[k];
            const int idx0 = static_cast<int>(std::lower_bound(pos.begin(), pos.end(), s + 1) - pos.begin());
            const int limit = OccurrenceLimit(k, e);
            if (idx0 >= limit) continue;
            const int ceiling = std::min(limit, CeilingOf(k, s));
            // The occurrences from the first on whose left part is refused are passed over first:
            // left parts depend only on the start, so terms of one start and many ends (the left
            // parts of a long sum whose first term is faulty) pass over them once, not once each.
            const int first = FirstAdmittedLeft(k, s, ceiling);
            if (first < 0) continue;
            TEndScan &scan = Scan(k, e, limit);
            Fill(scan, k, e, first);
            // Candidates with an admitted right part, left to right; the first admitted left wins.
            for (int idx = scan.NextYes(first); idx >= 0 && idx < ceiling; idx = scan.NextYes(idx + 1)) {
                const int p = pos[static_cast<size_t>(idx)];
                if (!Balanced(s, p)) continue;
                WarmLeftParts(k, s, idx);
                if (!(OperandBits(s, p) & op.Left)) continue;
                r.Kind = static_cast<int8_t>(op.Kind);
                r.A0 = s;
                r.A1 = p;
                r.B0 = p + len;
                r.B1 = e;
                if (op.Kind == tkPower) {
                    int b0 = r.B0, b1 = r.B1;
                    Strip(b0, b1);
                    const Info &right = Get(b0, b1);
                    if (right.Kind == tkNumber) {
                        const double c = right.Number;
                        if (c == 2) r.Kind = tkSquare;
                        else if (c == 3) r.Kind = tkCube;
                        else if (c == 4) r.Kind = tkFourth;
                        else if (c == std::trunc(c)) r.Kind = tkIntPower;
                    }
                }
                return;
            }
        }
        // 5./6. function calls
        const size_t paren = t.find('(');
        if (paren == std::string_view::npos || paren == 0 || t.back() != ')') return;
        const int f = s + static_cast<int>(paren);
        const std::string_view name = t.substr(0, paren);
        if (const auto *fn = LookupFunction(P.FFunctions1, name)) {
            if (Valid(f + 1, e - 1)) {
                r.Kind = tkFunction1;
                r.F1 = *fn;
                r.A0 = f + 1;
                r.A1 = e - 1;
                return;
            }
        }
        if (const auto *fn = LookupFunction(P.FFunctions2, name)) {
            const int i0 = f + 1, i1 = e - 1;
            for (auto it = std::lower_bound(Commas.begin(), Commas.end(), i0); it != Commas.end() && *it < i1; ++it) {
                const int c = *it;
                if (c == i0 || c == i1 - 1) continue;
                if (Valid(i0, c) && Valid(c + 1, i1)) {
                    r.Kind = tkFunction2;
                    r.F2 = *fn;
                    r.A0 = i0;
                    r.A1 = c;
                    r.B0 = c + 1;
                    r.B1 = i1;
                    return;
                }
            }
        }
    }

    // The steps that the way from the outermost operation down to the one being built takes, by
    // kind (TParserNesting).
    std::array<int, 6> PathSteps{};

    // The step into an operand of an operation of kind Parent: an unbracketed operand goes on
    // along the operator's chain; negations and powers form no chain of their own (-1).
    static int StepInto(int Parent, bool Bracketed)
    {
        if (Parent == tkFunction1 || Parent == tkFunction2) return static_cast<int>(TParserNesting::Calls);
        if (Bracketed) return static_cast<int>(TParserNesting::Brackets);
        switch (Parent) {
        case tkSum: return static_cast<int>(TParserNesting::Sum);
        case tkDifference: return static_cast<int>(TParserNesting::Difference);
        case tkProduct: return static_cast<int>(TParserNesting::Product);
        case tkQuotient:
        case tkDiv:
        case tkMod: return static_cast<int>(TParserNesting::Quotient);
        default: return -1;
        }
    }

    // The kind of step that most levels of the way down take; on a tie brackets and calls before
    // the chains, which they interrupt (x*(1+x*(1+...)) nests by its brackets).
    TParserNesting DeepestNesting() const
    {
        size_t most = 0;
        for (size_t k = 1; k < PathSteps.size(); ++k)
            if (PathSteps[k] > PathSteps[most]) most = k;
        return static_cast<TParserNesting>(most);
    }

    // Builds the node of an operation term and of its operands, depth first; step is the way it
    // was reached from its parent (StepInto), -1 for the outermost one. A failed build is
    // abandoned, so the steps need no undoing on the way out of an exception.
    int BuildNode(int s, int e, int level, int step)
    {
        if (step >= 0) ++PathSteps[static_cast<size_t>(step)];
        if (level > ParserMaxLevels) throw ETooManyNestings("Expression contains too many nestings", DeepestNesting());
        const Info info = Get(s, e);
        if (info.Kind < tkNegation || info.Kind > tkFunction2) throw EParserInternalError("TParser internal error");
        const int index = static_cast<int>(Nodes.size());
        Nodes.push_back(Node{static_cast<uint8_t>(info.Kind), level, -3, -3, nullptr, nullptr, 0, 0, info.F1, info.F2});
        const bool twoOperands = !(info.Kind == tkNegation || info.Kind == tkSquare || info.Kind == tkCube ||
                                   info.Kind == tkFourth || info.Kind == tkFunction1);
        int ref = -3;
        double *var = nullptr;
        double num = 0;
        BuildOperand(info.A0, info.A1, level, info.Kind, ref, var, num);
        Nodes[static_cast<size_t>(index)].ARef = ref;
        Nodes[static_cast<size_t>(index)].AVar = var;
        Nodes[static_cast<size_t>(index)].AConst = num;
        // The exponent of a square, cube or fourth power is not needed for evaluating.
        if (twoOperands) {
            BuildOperand(info.B0, info.B1, level, info.Kind, ref, var, num);
            Nodes[static_cast<size_t>(index)].BRef = ref;
            Nodes[static_cast<size_t>(index)].BVar = var;
            Nodes[static_cast<size_t>(index)].BConst = num;
        }
        if (step >= 0) --PathSteps[static_cast<size_t>(step)];
        return index;
    }

    void BuildOperand(int s, int e, int level, int parent, int &ref, double *&var, double &num)
    {
        const int written = s;
        Strip(s, e);
        const Info &info = Get(s, e);
        if (info.Kind == tkVariable) {
            ref = -1;
            var = info.Variable;
        } else if (info.Kind == tkNumber) {
            ref = -2;
            num = info.Number;
        } else {
            ref = BuildNode(s, e, level + 1, StepInto(parent, s != written));
        }
    }

    [[noreturn]] void SyntaxError(int s, int e)
    {
        int left = 0, right = 0;
        if (LastSplit(s, e, left, right))
            throw ESyntaxError("Error parsing expression:\r" + std::string(Text(s, left)) + "\r" +
                               std::string(Text(right, e)));
        throw ESyntaxError("Error parsing expression:\r" + std::string(Text(s, e)));
    }

    void Run()
    {
        int s = 0, e = N;
        Strip(s, e);
        const Info top = Get(s, e);
        if (top.Kind < 0) SyntaxError(s, e);

        if (top.Kind == tkVariable || top.Kind == tkNumber) {
            P.FCells.assign(1, top.Number);
            TParserOperation op;
            op.Kind = static_cast<uint8_t>(top.Kind);
            op.Level = 1;
            op.R = top.Kind == tkVariable ? top.Variable : &P.FCells[0];
            P.FOps.push_back(op);
            return;
        }

        BuildNode(s, e, 1, -1);
        int maxLevel = 0;
        for (const Node &n : Nodes) maxLevel = std::max(maxLevel, n.Level);
        std::vector<int> perLevel(static_cast<size_t>(maxLevel) + 1, 0);
        size_t constants = 0;
        for (const Node &n : Nodes) {
            if (++perLevel[static_cast<size_t>(n.Level)] > ParserMaxOpsPerLevel)
                throw EExpressionTooComplex("Expression is too complex");
            constants += (n.ARef == -2) + (n.BRef == -2);
        }

        // Result cells first (node index), then the constant cells.
        P.FCells.assign(Nodes.size() + constants, 0.0);
        double *cells = P.FCells.data();
        size_t nextConst = Nodes.size();
        std::vector<size_t> order(Nodes.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return Nodes[a].Level > Nodes[b].Level; });
        P.FOps.reserve(Nodes.size());
        for (size_t i : order) {
            const Node &n = Nodes[i];
            TParserOperation op;
            op.Kind = n.Kind;
            op.Level = n.Level;
            op.F1 = n.F1;
            op.F2 = n.F2;
            op.R = cells + i;
            auto bind = [&](int ref, double *var, double num) -> const double * {
                if (ref >= 0) return cells + ref;
                if (ref == -1) return var;
                if (ref == -2) {
                    cells[nextConst] = num;
                    return cells + nextConst++;
                }
                return nullptr;
            };
            op.A = bind(n.ARef, n.AVar, n.AConst);
            op.B = bind(n.BRef, n.BVar, n.BConst);
            P.FOps.push_back(op);
        }
    }
};

// ---------------------------------------------------------------------------------------------

TCustomParser::TCustomParser() = default;

TCustomParser::~TCustomParser()
{
    FreeExpression();
}

void TCustomParser::DefineVariable(const std::string &Name, double *Address)
{
    auto it = FVariables.find(Name);
    if (it != FVariables.end()) {
        FVariables.erase(it);
    } else {
        bool ok = !Name.empty() && !(Name[0] >= '0' && Name[0] <= '9');
        for (char c : Name) ok = ok && IsIdentChar(c);
        if (!ok) throw EBadName(Name);
    }
    FVariables.emplace(Name, Address);
}

void TCustomParser::ClearVariables()
{
    FVariables.clear();
    FreeExpression();
    FExpression.clear();
}

void TCustomParser::FreeExpression()
{
    FOps.clear();
    FCells.clear();
}

void TCustomParser::AddFunction1(const std::string &Name, TParserFunction1 F)
{
    if (!FFunctions1.emplace(UpperAscii(Name), F).second) throw EBadName(Name);
}

void TCustomParser::AddFunction2(const std::string &Name, TParserFunction2 F)
{
    if (!FFunctions2.emplace(UpperAscii(Name), F).second) throw EBadName(Name);
}

bool TCustomParser::ParseExpression(const std::string &Text)
{
    FreeExpression();
    FExpression = Text;
    FError = false;
    try {
        BuildExpression(Text);
        return true;
    } catch (const std::exception &ex) {
        FreeExpression();
        FError = true;
        if (OnParserError) {
            OnParserError(*this, ex);
            return false;
        }
        throw;
    }
}

void TCustomParser::BuildExpression(const std::string &Text)
{
    size_t b = 0, e = Text.size();
    while (b < e && IsBlank(Text[b])) ++b;
    while (e > b && IsBlank(Text[e - 1])) --e;
    const std::string_view t(Text.data() + b, e - b);
    for (char c : t)
        if (IsBlank(c)) throw EExpressionHasBlanks("Expression has blanks");
    if (std::count(t.begin(), t.end(), '(') != std::count(t.begin(), t.end(), ')'))
        throw EMissMatchingBracket("Missing brackets in expression");
    if (t.empty()) return; // nothing to compute: the value is 0
    Builder builder(*this, t);
    builder.Run();
}

double TCustomParser::GetValue() const
{
    if (FOps.empty()) return 0.0;
    for (const TParserOperation &op : FOps) {
        switch (op.Kind) {
        case tkNegation: *op.R = -*op.A; break;
        case tkSum: *op.R = *op.A + *op.B; break;
        case tkDifference: *op.R = *op.A - *op.B; break;
        case tkProduct: *op.R = *op.A * *op.B; break;
        case tkQuotient: *op.R = *op.A / *op.B; break;
        case tkMod: *op.R = ModWhole(*op.A, *op.B); break;
        case tkDiv: *op.R = DivWhole(*op.A, *op.B); break;
        case tkIntPower: *op.R = ParserIntPower(*op.A, WholeToInt32(*op.B)); break;
        case tkPower: *op.R = ParserPower(*op.A, *op.B); break;
        case tkSquare: { const double a = *op.A; *op.R = a * a; break; }
        case tkCube: { const double a = *op.A; *op.R = a * (a * a); break; }
        case tkFourth: { const double a = *op.A; const double q = a * a; *op.R = q * q; break; }
        case tkFunction1: *op.R = op.F1(*op.A); break;
        case tkFunction2: *op.R = op.F2(*op.A, *op.B); break;
        default: break; // pass-through
        }
    }
    return *FOps.back().R;
}

TParser::TParser()
{
    const struct {
        const char *Name;
        TParserFunction1 F;
    } one[] = {
        {"SQR", FnSqr},       {"SQRT", FnSqrt},     {"SIN", FnSin},       {"COS", FnCos},
        {"TAN", FnTan},       {"COT", FnCot},       {"ARCSIN", FnArcSin}, {"ARCCOS", FnArcCos},
        {"ARCTAN", FnArcTan}, {"ARCCOT", FnArcCot}, {"LN", FnLn},         {"LG", FnLg},
        {"LOG10", FnLg},      {"LD", FnLd},         {"LOG2", FnLd},       {"SINH", FnSinh},
        {"COSH", FnCosh},     {"TANH", FnTanh},     {"COTH", FnCoth},     {"ARSINH", FnArSinh},
        {"ARCOSH", FnArCosh}, {"ARTANH", FnArTanh}, {"ARCOTH", FnArCoth}, {"EXP", FnExp},
        {"ROUND", FnRound},   {"CEIL", FnCeil},     {"FLOOR", FnFloor},   {"ABS", FnAbs},
        {"SGN", FnSgn},       {"SIGN", FnSgn},      {"ZERO", FnZero},     {"RANDOM", FnRandom},
        {"TRUNC", FnTrunc},   {"INT", FnTrunc},     {"FRAC", FnFrac},     {"CUBIC", FnCubic},
        {"CUBRT", FnCubrt},   {"DEG", FnDeg},       {"RAD", FnRad},       {"THOM", FnThom},
    };
    for (const auto &f : one) AddFunction1(f.Name, f.F);
    AddFunction2("POWER", FnPower);
    AddFunction2("BICO", FnPower);
    AddFunction2("INTPOWER", FnIntPower);
    AddFunction2("LOGN", FnLogN);
}
