#pragma once
// Expression language of the formula projects: a text is classified once into a flat list of
// operations over double cells; evaluating the list reads the bound variables through their
// addresses, so the caller only changes the doubles between evaluations.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EMathParserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class ESyntaxError : public EMathParserError {
public:
    using EMathParserError::EMathParserError;
};
class EExpressionHasBlanks : public EMathParserError {
public:
    using EMathParserError::EMathParserError;
};
class EExpressionTooComplex : public EMathParserError {
public:
    using EMathParserError::EMathParserError;
};
// How the levels of a formula nested too deep come about: the step that most levels on the way
// down to the deepest operation take. Into a bracket or into a call's argument, or on along a
// chain of one operator: a sum (a+b+c groups to the right), a difference (a-b-c to the left), a
// product, or a division (a/b/c, DIV and MOD group to the left).
enum class TParserNesting : uint8_t { Brackets, Calls, Sum, Difference, Product, Quotient };

class ETooManyNestings : public EMathParserError {
public:
    ETooManyNestings(const std::string &Message, TParserNesting Nesting)
        : EMathParserError(Message), FNesting(Nesting)
    {
    }
    TParserNesting Nesting() const { return FNesting; }

private:
    TParserNesting FNesting;
};
class EMissMatchingBracket : public EMathParserError {
public:
    using EMathParserError::EMathParserError;
};
class EBadName : public EMathParserError {
public:
    using EMathParserError::EMathParserError;
};
class EParserInternalError : public EMathParserError {
public:
    using EMathParserError::EMathParserError;
};

// Raised while evaluating: DIV or MOD by a divisor whose whole part is 0, or a value that has to
// become an integer (DIV, MOD, integer powers) is not a number, infinite or out of range.
class EFormulaNotComputable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits of a built expression: nesting levels of its operations (the outermost operation is on
// level 1) and operations on one level.
constexpr int ParserMaxLevels = 5000;
constexpr int ParserMaxOpsPerLevel = 50;

using TParserFunction1 = double (*)(double);
using TParserFunction2 = double (*)(double, double);

// Term kinds as stored in the operations.
enum TTermKind : uint8_t {
    tkVariable = 0,
    tkNumber = 1,
    tkNegation = 2,
    tkSum = 3,
    tkDifference = 4,
    tkProduct = 5,
    tkQuotient = 6,
    tkMod = 7,
    tkDiv = 8,
    tkIntPower = 9,
    tkPower = 10,
    tkSquare = 11,
    tkCube = 12,
    tkFourth = 13,
    tkFunction1 = 14,
    tkFunction2 = 15,
};

struct TParserOperation {
    const double *A = nullptr;
    const double *B = nullptr;
    double *R = nullptr;
    TParserFunction1 F1 = nullptr;
    TParserFunction2 F2 = nullptr;
    uint8_t Kind = 0;
    int Level = 0;
};

class TCustomParser;
using TParserExceptionEvent = std::function<void(TCustomParser &Sender, const std::exception &E)>;

class TCustomParser {
public:
    TCustomParser();
    virtual ~TCustomParser();
    TCustomParser(const TCustomParser &) = delete;
    TCustomParser &operator=(const TCustomParser &) = delete;

    const std::string &Expression() const { return FExpression; }
    void SetExpression(const std::string &Text) { ParseExpression(Text); }
    bool ParseExpression(const std::string &Text);
    double GetValue() const;
    double Value() const { return GetValue(); }

    bool FixedNumberformat = true;
    // The user's decimal separator, used when FixedNumberformat is false.
    char DecimalSeparator = '.';
    TParserExceptionEvent OnParserError;

    void DefineVariable(const std::string &Name, double *Address);
    void ClearVariables();
    void FreeExpression();
    bool HasError() const { return FError; }

    // Function tables; names are compared without regard to case, a duplicate raises EBadName.
    void AddFunction1(const std::string &Name, TParserFunction1 F);
    void AddFunction2(const std::string &Name, TParserFunction2 F);

    // The operation list in evaluation order.
    const std::vector<TParserOperation> &Operations() const { return FOps; }

private:
    struct Builder;
    friend struct Builder;

    std::string FExpression;
    bool FError = false;
    std::map<std::string, double *> FVariables;
    std::map<std::string, TParserFunction1> FFunctions1; // keys upper case
    std::map<std::string, TParserFunction2> FFunctions2;
    std::vector<TParserOperation> FOps;
    std::vector<double> FCells; // constant and result cells of the operations

    void BuildExpression(const std::string &Text);
};

class TParser : public TCustomParser {
public:
    TParser();
};

// Shared arithmetic of the language (also used by the compilers' callers).
double ParserIntPower(double A, int32_t K);
double ParserPower(double A, double B);
