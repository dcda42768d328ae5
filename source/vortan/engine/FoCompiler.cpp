/*
 * Turns the user's formulas (the objective, the restrictions g and the auxiliary functions h) into
 * parser expressions and explains in German why one was refused. Preprocess rewrites the typed
 * text before TFormelCompiler compiles it against names bound to double addresses. TOpFoCompiler
 * keeps one compiler per formula over the live X, g and h values. TFoCompilers_1 only checks
 * formulas against a dummy value and records the first fault for FoFaultMessage.
 */
#include "vortan/engine/FoCompiler.h"

#include "shared/FlEditCo.h"

#include <charconv>
#include <cmath>
#include <numbers>

std::string FoValueToStr(const TFoValue &V)
{
    return V.Defined ? FltToStr(V.Value, 5) : std::string("[undefiniert]");
}

void ClearHValues(TFoValue *H)
{
    for (int i = 0; i < FoHCount; ++i) FoValueClear(H[i]);
}

void ClearGValues(TFoValue *G)
{
    for (int i = 0; i < FoGCount; ++i) FoValueClear(G[i]);
}

void ClearFParts(TFoValue *F)
{
    for (int i = 0; i < 4; ++i) FoValueClear(F[i]);
}

// ---------------------------------------------------------------------------------------------

namespace {

// "x" + 12 and the like.
std::string IndexName(const char *Prefix, int Index)
{
    // Sixteen characters hold any int with its sign, so to_chars never runs out of room here.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, Index);
    return Prefix + std::string(buf, r.ptr);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsXgh(char c) { return c == 'x' || c == 'g' || c == 'h' || c == 'X' || c == 'G' || c == 'H'; }

// Length of a number with a capital-E exponent at p ([+-]?[0-9]+\.?[0-9]*E[+-]?[0-9]+), 0 if none.
size_t ExponentNumberAt(const std::string &s, size_t p)
{
    // "1.5E-3" and "12.E5" match in full (6 and 5 characters). "1.5e3" gives 0 because only a
    // capital E counts, and ".5E3" gives 0 because a digit must come first.
    size_t i = p;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t d0 = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == d0) return 0;
    if (i < s.size() && s[i] == '.') ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i >= s.size() || s[i] != 'E') return 0;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t e0 = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == e0) return 0;
    return i - p;
}

// A sign belongs to the number only where it cannot be a binary operator: at the start, after
// "(", ",", an operator sign or the operator words DIV and MOD.
bool SignIsUnary(const std::string &s, size_t p)
{
    // In "2*-3E2" the sign follows "*" and is unary; in "x1-3E2" it follows a digit and subtracts;
    // in "7DIV-3E2" the word DIV makes it unary.
    if (p == 0) return true;
    const char c = s[p - 1];
    if (c == '(' || c == ',' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^') return true;
    if (p >= 3) {
        const std::string_view w(s.data() + p - 3, 3);
        if (w == "DIV" || w == "MOD") return true;
    }
    return false;
}

} // namespace

std::string TFormelCompiler::Preprocess(const std::string &Text)
{
    // Any exception while rewriting returns the text as typed, which Compile then hands to the
    // parser unchanged.
    try {
        // 1. Line breaks and blanks (also a lone LF or CR and tabs of a multi-line editor).
        std::string s;
        s.reserve(Text.size());
        for (char c : Text)
            if (c != '\r' && c != '\n' && c != ' ' && c != '\t') s.push_back(c);

        std::string r;
        r.reserve(s.size() * 2 + 8);
        // Rule 1: every lower-case e becomes (e).
        for (char c : s) {
            // This makes the constant a factor of its own for the later rules: "2e" becomes
            // "2(e)", and rule 7 then gives "2*(e)".
            if (c == 'e') r += "(e)";
            else r.push_back(c);
        }
        s.swap(r);
        r.clear();
        // Rule 2: numbers with a capital-E exponent are bracketed.
        for (size_t i = 0; i < s.size();) {
            // Only a capital E is left as an exponent, since rule 1 replaced every lower-case e.
            // For example, "2.5E-3x1" becomes "(2.5E-3)x1", and rule 5 later gives "(2.5E-3)*x1".
            const size_t len = ExponentNumberAt(s, i);
            if (len == 0) {
                r.push_back(s[i++]);
                continue;
            }
            size_t b = i;
            // A sign that subtracts stays outside the bracket, so "x1-2E3" becomes "x1-(2E3)". A
            // unary sign moves inside, so "(-2E3)" gives "((-2E3))".
            if ((s[i] == '+' || s[i] == '-') && !SignIsUnary(s, i)) {
                r.push_back(s[i]);
                b = i + 1;
            }
            r.push_back('(');
            r.append(s, b, i + len - b);
            r.push_back(')');
            i += len;
        }
        s.swap(r);
        r.clear();
        // Puts Insertion between two neighbours that match Left and Right; the right one is taken
        // with the match, as a regular-expression replacement does.
        const auto insertBetween = [&s, &r](auto left, auto right, const char *insertion) {
            r.clear();
            for (size_t i = 0; i < s.size(); ++i) {
                r.push_back(s[i]);
                if (left(s[i]) && i + 1 < s.size() && right(s[i + 1])) {
                    r += insertion;
                    r.push_back(s[++i]);
                }
            }
            s.swap(r);
        };
        const auto is = [](char c) { return [c](char x) { return x == c; }; };
        const auto digit = [](char c) { return IsDigit(c); };
        const auto xgh = [](char c) { return IsXgh(c); };
        // Rules 3 to 5: ")(" , ")" digit, ")" x/g/h get a "*".
        insertBetween(is(')'), is('('), "*");
        insertBetween(is(')'), digit, "*");
        insertBetween(is(')'), xgh, "*");
        // Rule 6: a digit followed by x, g or h. Rule 7: a digit followed by "(".
        insertBetween(digit, xgh, "*");
        insertBetween(digit, is('('), "*");
        // Rule 8: a leading -( becomes -1*(.
        if (s.size() >= 2 && s[0] == '-' && s[1] == '(') s.replace(0, 2, "-1*(");
        // Rule 9: (- becomes (0-.
        insertBetween(is('('), is('-'), "0");
        // Rule 10: a leading - becomes 0-.
        if (!s.empty() && s[0] == '-') s.insert(0, "0");
        // "-(x1+1)" becomes "-1*(x1+1)" and then "0-1*(x1+1)". Separately, "x1*(-x2)" becomes
        // "x1*(0-x2)".
        return s;
    } catch (...) {
        return Text;
    }
}

TFormelCompiler::TFormelCompiler(char DecimalSeparator)
{
    FPi = std::numbers::pi;
    FE = 2.7182818284;
    FLn2 = std::log(2.0);
    FLn10 = std::log(10.0);
    FSqrt2 = std::sqrt(2.0);
    FSqrt3 = std::sqrt(3.0);
    FParser = std::make_unique<TParser>();
    FParser->FixedNumberformat = false;
    FParser->DecimalSeparator = DecimalSeparator;
    // This must follow the creation of the parser. The parser gets the addresses of these members
    // under the names pi, e, ln2, ln10, sqrt2 and sqrt3.
    DefineConstants();
}

TFormelCompiler::~TFormelCompiler() = default;

void TFormelCompiler::DefineConstants()
{
    FParser->DefineVariable("pi", &FPi);
    FParser->DefineVariable("e", &FE);
    FParser->DefineVariable("ln2", &FLn2);
    FParser->DefineVariable("ln10", &FLn10);
    FParser->DefineVariable("sqrt2", &FSqrt2);
    FParser->DefineVariable("sqrt3", &FSqrt3);
}

void TFormelCompiler::ResetVariables()
{
    // ClearVariables removes the constants as well, so they are bound again here; every routine
    // that rebinds names starts with this call.
    if (!FParser) return;
    FParser->ClearVariables();
    DefineConstants();
}

bool TFormelCompiler::DefineVariable(const std::string &Name, double *Address)
{
    // Without a parser, or on any exception from it, the name stays unbound and false is returned.
    if (!FParser) return false;
    try {
        FParser->DefineVariable(Name, Address);
        return true;
    } catch (...) {
        return false;
    }
}

bool TFormelCompiler::Compile(const std::string &Text)
{
    FText = Text;
    // Reset first, so a plain syntax error (false from ParseExpression or another exception)
    // leaves None. Only the two limit exceptions set FLimit, and FNesting changes only with a
    // nesting fault.
    FLimit = TFoLimit::None;
    try {
        FPreprocessed = Preprocess(Text);
        return FParser && FParser->ParseExpression(FPreprocessed);
    } catch (const ETooManyNestings &E) {
        FLimit = TFoLimit::Nesting;
        FNesting = E.Nesting();
    } catch (const EExpressionTooComplex &) {
        FLimit = TFoLimit::PerLevel;
    } catch (...) {
    }
    return false;
}

bool TFormelCompiler::Evaluate()
{
    // Value is assigned only when GetValue returns, so after an exception it still holds the
    // previous result.
    try {
        Value = FParser->GetValue();
        return true;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------

TOpFoCompiler::TOpFoCompiler(char DecimalSeparator)
{
    for (auto &c : FCompilers) c = std::make_unique<TFormelCompiler>(DecimalSeparator);
}

TOpFoCompiler::~TOpFoCompiler()
{
    for (int i = FoFormulaCount - 1; i >= 0; --i) FCompilers[static_cast<size_t>(i)].reset();
}

void TOpFoCompiler::DefineVariables(int N, double *X, TFoValue *GValues, TFoValue *HValues)
{
    // Formula 0, the objective, sees x, all h and all g. Formulas 1 … FoHCount, the auxiliaries,
    // see only x; higher indices see x and h. Names point at the Value fields, so an evaluation
    // reads the current contents of X, h and g.
    for (int c = 0; c < FoFormulaCount; ++c) {
        TFormelCompiler &comp = *FCompilers[static_cast<size_t>(c)];
        comp.ResetVariables();
        for (int i = 1; i <= N; ++i) comp.DefineVariable(IndexName("x", i), &X[i - 1]);
        if (c == 0 || c > FoHCount)
            for (int k = 1; k <= FoHCount; ++k) comp.DefineVariable(IndexName("h", k), &HValues[k - 1].Value);
        if (c == 0)
            for (int k = 1; k <= FoGCount; ++k) comp.DefineVariable(IndexName("g", k), &GValues[k - 1].Value);
    }
}

void TOpFoCompiler::Compile(const TFoFormulas &Formulas)
{
    for (int c = 0; c < FoFormulaCount; ++c) FCompilers[static_cast<size_t>(c)]->Compile(Formulas[static_cast<size_t>(c)]);
}

// ---------------------------------------------------------------------------------------------

TFoCompiler_1::TFoCompiler_1(int N, char DecimalSeparator) : TFormelCompiler(DecimalSeparator), FN(N) {}

bool TFoCompiler_1::DefineNames(const char *Prefix, int Count)
{
    // Every name points at the same FDummy: a check needs the names to exist, not their values.
    for (int i = 1; i <= Count; ++i)
        if (!DefineVariable(IndexName(Prefix, i), &FDummy)) return false;
    return true;
}

bool TFoCompiler_1::DefineXVariables()
{
    ResetVariables();
    return DefineNames("x", FN);
}

bool TFoCompiler_1::DefineXHVariables()
{
    ResetVariables();
    return DefineNames("x", FN) && DefineNames("h", FHCount);
}

bool TFoCompiler_1::DefineXHGVariables()
{
    ResetVariables();
    return DefineNames("x", FN) && DefineNames("h", FHCount) && DefineNames("g", FGCount);
}

TFoCompilers_1::TFoCompilers_1(int N, char DecimalSeparator)
    : FH(N, DecimalSeparator), FG(N, DecimalSeparator), FF(N, DecimalSeparator)
{
    // This is the same visibility TOpFoCompiler gives. An h formula may use only x, a g formula x
    // and h, and the objective x, h and g.
    FH.DefineXVariables();
    FG.DefineXHVariables();
    FF.DefineXHGVariables();
}

int TFoCompilers_1::Failed(int Formula, const TFormelCompiler &Compiler)
{
    FFault = {Formula, Compiler.LimitHit(), Compiler.NestingHit()};
    return Formula;
}

int TFoCompilers_1::Check(const TFoFormulas &Formulas)
{
    // Clearing first leaves Formula 0 after a clean check, which FoFaultMessage answers with an
    // empty text.
    FFault = {};
    // The order is h1 …, then g1 …, then the objective; the first failure ends the check. The
    // objective is reported as FoFormulaCount, so 0 keeps meaning success. If FoHCount were 3, a
    // failing g2 would give 5.
    for (int k = 1; k <= FoHCount; ++k)
        if (!FH.Compile(Formulas[static_cast<size_t>(k)])) return Failed(k, FH);
    for (int j = 1; j <= FoGCount; ++j)
        if (!FG.Compile(Formulas[static_cast<size_t>(FoHCount + j)])) return Failed(FoHCount + j, FG);
    if (!FF.Compile(Formulas[0])) return Failed(FoFormulaCount, FF);
    return 0;
}

namespace {

std::string FoFormulaName(int Formula)
{
    // The numbering follows Check's. If FoHCount were 3, 2 would give h2, 5 would give g2, and
    // FoFormulaCount the objective.
    if (Formula >= 1 && Formula <= FoHCount) return "Die Hilfsfunktion " + IndexName("h", Formula);
    if (Formula > FoHCount && Formula < FoFormulaCount) return "Die Restriktion " + IndexName("g", Formula - FoHCount);
    return "Die Zielfunktion";
}

// Why the formula nests too deep and what to change, after its name.
std::string FoNestingText(const TFoLimitFault &Fault)
{
    const std::string Text =
        " ist zu tief geschachtelt: erlaubt sind höchstens " + IndexName("", ParserMaxLevels) + " Ebenen, und ";
    // A chain is made flatter by bracketing a few long pieces of it, in any formula.
    switch (Fault.Nesting) {
    case TParserNesting::Sum:
        return Text + "in einer Summe kommt mit jedem weiteren Glied eine Ebene hinzu. Abhilfe: die Glieder zu wenigen "
                      "geklammerten Teilsummen zusammenfassen, etwa (a+b+c)+(d+e+f) statt a+b+c+d+e+f.";
    case TParserNesting::Difference:
        return Text + "in einer Differenz wie a-b-c-d kommt mit jedem weiteren Glied eine Ebene hinzu. Abhilfe: die "
                      "abgezogenen Glieder zu wenigen geklammerten Summen zusammenfassen, etwa a-(b+c+d)-(e+f+g) statt "
                      "a-b-c-d-e-f-g.";
    case TParserNesting::Product:
        return Text + "in einem Produkt kommt mit jedem weiteren Faktor eine Ebene hinzu. Abhilfe: die Faktoren zu "
                      "wenigen geklammerten Teilprodukten zusammenfassen, etwa (a*b*c)*(d*e*f) statt a*b*c*d*e*f.";
    case TParserNesting::Quotient:
        return Text + "in einer Folge von Divisionen wie a/b/c/d kommt mit jedem weiteren Divisor eine Ebene hinzu. "
                      "Abhilfe: die Divisoren zu wenigen geklammerten Produkten zusammenfassen, etwa a/(b*c*d)/(e*f*g) "
                      "statt a/b/c/d/e/f/g.";
    case TParserNesting::Brackets:
    case TParserNesting::Calls: break;
    }
    // Brackets and calls: the inner part goes into an auxiliary function. An auxiliary function
    // sees no other one, so there the outer part moves to where it is used.
    const bool Calls = Fault.Nesting == TParserNesting::Calls;
    const std::string Why = Calls ? "das Argument einer Funktion liegt eine Ebene tiefer als ihr Aufruf. "
                                  : "was in einer Klammer steht, liegt eine Ebene tiefer als die Rechenoperation, zu "
                                    "der die Klammer gehört. ";
    const std::string Inner =
        Calls ? "das Argument eines der inneren Aufrufe" : "den Inhalt einer der inneren Klammern";
    if (Fault.Formula >= 1 && Fault.Formula <= FoHCount) {
        const std::string H = IndexName("h", Fault.Formula);
        return Text + Why + "Abhilfe: in " + H + " nur " + Inner + " belassen und " +
               (Calls ? "die äußeren Aufrufe" : "den übrigen Teil der Formel") + " dort schreiben, wo " + H +
               " verwendet wird, mit " + H + (Calls ? " als Argument." : " an der Stelle dieser Klammer.");
    }
    return Text + Why + "Abhilfe: " + Inner + " als Hilfsfunktion, etwa h1, eingeben und hier an seiner Stelle h1 "
                                               "schreiben.";
}

} // namespace

std::string FoLimitMessage(const TFoLimitFault &Fault)
{
    const std::string Name = FoFormulaName(Fault.Formula);
    switch (Fault.Limit) {
    case TFoLimit::None: return {};
    case TFoLimit::Nesting: return Name + FoNestingText(Fault);
    case TFoLimit::PerLevel: {
        std::string Text = Name + " ist zu komplex: erlaubt sind höchstens " + IndexName("", ParserMaxOpsPerLevel) +
                           " Rechenoperationen auf einer Ebene, und Teilausdrücke, die nebeneinander stehen (etwa "
                           "mehrere geklammerte Summen), füllen dieselben Ebenen. ";
        // An auxiliary function sees no other one; the objective and the restrictions see them all.
        if (Fault.Formula >= 1 && Fault.Formula <= FoHCount)
            return Text + "Abhilfe: die Formel auf mehrere Hilfsfunktionen aufteilen und diese dort zusammensetzen, "
                          "wo " + IndexName("h", Fault.Formula) + " verwendet wird.";
        return Text + "Abhilfe: Teile der Formel als Hilfsfunktionen h1, h2, … eingeben und hier mit ihrem Namen "
                      "einsetzen, etwa h1+h2+h3.";
    }
    }
    return {};
}

std::string FoFaultMessage(const TFoLimitFault &Fault)
{
    if (Fault.Formula == 0) return {};
    if (Fault.Limit != TFoLimit::None) return FoLimitMessage(Fault);
    return FoFormulaName(Fault.Formula) + " ist fehlerhaft (Schreibweise, Klammern oder ein unbekannter Name).";
}

// ---------------------------------------------------------------------------------------------

std::string FloatToStrDot(const std::string &Pattern, double Value)
{
    if (!std::isfinite(Value)) return FltToStr(Value, 15);
    const size_t dot = Pattern.find('.');
    const std::string intPart = Pattern.substr(0, dot);
    const std::string fracPart = dot == std::string::npos ? std::string() : Pattern.substr(dot + 1);
    // A '0' before the point is a required integer digit. After the point, each '0' or '#' allows
    // one more digit, and minFrac reaches up to the last '0'. So "0.0#" gives 1, 1, 2 and "#.#0"
    // gives 0, 2, 2.
    int minInt = 0, minFrac = 0, maxFrac = 0;
    for (char c : intPart) minInt += c == '0';
    for (char c : fracPart) {
        if (c == '0') minFrac = ++maxFrac;
        else if (c == '#') ++maxFrac;
    }
    // Exact enough decimal digits, then rounding half away from zero at maxFrac places.
    char buf[400];
    // Thirty extra digits show the stored binary value, so the digit after the last kept place
    // decides. 2.675 is stored slightly below itself and gives 2.67 at two places.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::fixed, maxFrac + 30);
    std::string digits(buf, res.ptr);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string frac = digits.substr(point + 1, static_cast<size_t>(maxFrac));
    // 9.5 with "0" rounds its 9 up to 0 with a carry, and a 1 is put in front, giving "10". 0.25
    // with "0.#" gives "0.3".
    if (digits[point + 1 + static_cast<size_t>(maxFrac)] >= '5') {
        std::string all = whole + frac;
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<size_t>(i)] == '9') all[static_cast<size_t>(i--)] = '0';
        if (i < 0) all.insert(all.begin(), '1');
        else all[static_cast<size_t>(i)]++;
        whole = all.substr(0, all.size() - frac.size());
        frac = all.substr(all.size() - frac.size());
    }
    while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();
    // Fractional zeros are trimmed down to minFrac. Then leading integer zeros go and the integer
    // part is padded to minInt, so 0.5 gives ".5" with "#.0" and "0.5" with "0.0".
    size_t nz = 0;
    while (nz < whole.size() && whole[nz] == '0') ++nz;
    whole.erase(0, nz);
    while (static_cast<int>(whole.size()) < minInt) whole.insert(whole.begin(), '0');
    std::string out = whole;
    if (!frac.empty()) out += "." + frac;
    // An empty result, as 0 with "#" gives, becomes "0".
    if (out.empty()) out = "0";
    // A value that rounds to zero loses its sign: -0.004 with "0.00" gives "0.00".
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (Value < 0 && !zero) ? "-" + out : out;
}
