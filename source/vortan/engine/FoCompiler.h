#pragma once
// Formula compilers: a parser with the named constants, the rewriting of the user's formula text
// into the parser's syntax, and the compiler sets of a project and of a formula check.
#include "vortan/engine/Parser.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

constexpr int FoHCount = 100;       // auxiliary functions h1 ... h100
constexpr int FoGCount = 150;       // restriction functions g1 ... g150
constexpr int FoFormulaCount = 251; // f, h1 ... h100, g1 ... g150

using TFoFormulas = std::array<std::string, FoFormulaCount>;

struct TFoValue {
    double Value = 0;
    int16_t Defined = 0; // -1 defined, 0 undefined
};

inline void FoValueClear(TFoValue &V)
{
    V.Value = 0;
    V.Defined = 0;
}
inline void FoValueSet(TFoValue &V, double Value)
{
    V.Value = Value;
    V.Defined = -1;
}
// The value with five digits, or "[undefiniert]".
std::string FoValueToStr(const TFoValue &V);
void ClearHValues(TFoValue *H);  // 100 values
void ClearGValues(TFoValue *G);  // 150 values
void ClearFParts(TFoValue *F);   // 4 values

// A formula refused for one of the parser's limits rather than for its syntax.
enum class TFoLimit : uint8_t { None, Nesting, PerLevel };

// Which formula (numbered as TFoCompilers_1::Check numbers it, 0 none) did not compile, and the
// limit it hit (None when its text is at fault).
struct TFoLimitFault {
    int Formula = 0;
    TFoLimit Limit = TFoLimit::None;
    TParserNesting Nesting = TParserNesting::Brackets; // how it nests, for the nesting limit
};

// The user's text naming the formula and the limit with what to change; empty when no limit was hit.
std::string FoLimitMessage(const TFoLimitFault &Fault);
// The same, and for a formula whose text is at fault the formula's name; empty when none failed.
std::string FoFaultMessage(const TFoLimitFault &Fault);

class TFormelCompiler {
public:
    // DecimalSeparator: the user's decimal separator; numbers are read with it first, then with ".".
    explicit TFormelCompiler(char DecimalSeparator = '.');
    virtual ~TFormelCompiler();
    TFormelCompiler(const TFormelCompiler &) = delete;
    TFormelCompiler &operator=(const TFormelCompiler &) = delete;

    void ResetVariables();
    bool DefineVariable(const std::string &Name, double *Address);
    bool Compile(const std::string &Text);
    bool Evaluate();
    static std::string Preprocess(const std::string &Text);

    // The limit the last Compile failed on, None after a success or another fault.
    TFoLimit LimitHit() const { return FLimit; }
    // How the formula nests, when the last Compile failed on the nesting limit.
    TParserNesting NestingHit() const { return FNesting; }
    const std::string &Text() const { return FText; }
    const std::string &PreprocessedText() const { return FPreprocessed; }
    double Value = 0;
    TParser *Parser() { return FParser.get(); }

private:
    double FPi, FE, FLn2, FLn10, FSqrt2, FSqrt3;
    std::unique_ptr<TParser> FParser;
    std::string FText;
    std::string FPreprocessed;
    TFoLimit FLimit = TFoLimit::None;
    TParserNesting FNesting = TParserNesting::Brackets;
    void DefineConstants();
};

// The working compilers of a project: 0 = f, 1 ... 100 = h1 ... h100, 101 ... 250 = g1 ... g150.
class TOpFoCompiler {
public:
    explicit TOpFoCompiler(char DecimalSeparator = '.');
    ~TOpFoCompiler();
    TOpFoCompiler(const TOpFoCompiler &) = delete;
    TOpFoCompiler &operator=(const TOpFoCompiler &) = delete;

    // X[0] is x1. f sees x, h and g; h_k sees x; g_l sees x and h.
    void DefineVariables(int N, double *X, TFoValue *GValues, TFoValue *HValues);
    void Compile(const TFoFormulas &Formulas);
    TFormelCompiler &operator[](int Index) { return *FCompilers[static_cast<size_t>(Index)]; }

private:
    std::array<std::unique_ptr<TFormelCompiler>, FoFormulaCount> FCompilers;
};

class TFoCompiler_1 : public TFormelCompiler {
public:
    explicit TFoCompiler_1(int N, char DecimalSeparator = '.');
    bool DefineXVariables();
    bool DefineXHVariables();
    bool DefineXHGVariables();

private:
    int FN;
    int FHCount = FoHCount;
    int FGCount = FoGCount;
    double FDummy = 0;
    bool DefineNames(const char *Prefix, int Count);
};

class TFoCompilers_1 {
public:
    explicit TFoCompilers_1(int N, char DecimalSeparator = '.');
    // 0 when every formula compiles, else k for h_k, 100 + j for g_j, 251 for f (the first failure
    // in the order h, g, f).
    int Check(const TFoFormulas &Formulas);
    // The formula the last Check failed on, with the limit when it hit one.
    const TFoLimitFault &LimitFault() const { return FFault; }

private:
    TFoCompiler_1 FH, FG, FF;
    TFoLimitFault FFault;
    int Failed(int Formula, const TFormelCompiler &Compiler);
};

// "0.0"-style patterns: digits "0" (always) and "#" (when needed) with an optional "." part; the
// decimal separator is always ".". Ties round away from zero.
std::string FloatToStrDot(const std::string &Pattern, double Value);
