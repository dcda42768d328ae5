/*
 * Holds one optimisation problem's record and converts it to and from the line-based project file.
 * Loading resets the record, and a TReader then walks the lines. Each section reader expects its
 * keys in a fixed order. The first data line decides which sections are read, and older layouts
 * fill in the counters and vectors they lack. Formulas are checked by compiling them and bounds by
 * XMin < XMax, and any failure resets the record again. While an optimisation runs, SetStart,
 * NewBest and CountFCall update the record, keeping the counters from overflowing and the history
 * in step with X*.
 */
#include "vortan/engine/VortanData.h"

#include "shared/FlEditCo.h"
#include "shared/SafeFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Counters stop here instead of wrapping, and the loader accepts n4 to n6 only up to this value.
constexpr int32_t kCounterMax = std::numeric_limits<int32_t>::max();

// Twenty-four characters hold any long long: at most 19 digits plus a sign.
std::string IntText(long long v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Every saved number goes through this text, so a reloaded value is the value of its 15-digit
// text, not necessarily the exact double that was saved.
std::string Num(double v)
{
    return FltToStr(v, 15);
}

// The file trims blanks and tab characters only.
std::string_view TrimBlankTab(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Trailing formulas that are empty or "0" are dropped when saving, and n2 and n3 count only up to
// the last used one.
bool IsUnused(const std::string &f)
{
    return f.empty() || f == "0";
}

// Decimal digits with an optional sign.
bool ParseInt(std::string_view s, long long &v)
{
    // An empty string or a lone sign fails. At most 12 digits are allowed after the sign, so x
    // cannot overflow a long long. Example: "-007" gives -7.
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i == s.size() || s.size() - i > 12) return false;
    long long x = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        x = x * 10 + (s[i] - '0');
    }
    v = neg ? -x : x;
    return true;
}

// The fixed number syntax with "." as decimal point.
bool ParseFloat(std::string_view s, double &v)
{
    // A comma is refused whatever the user's decimal separator is, so "1,5" never loads as a
    // number.
    if (s.empty() || s.find(',') != std::string_view::npos || s.front() == ' ' || s.back() == ' ') return false;
    return StrToFlt(s, v);
}

// A forward-only cursor over the lines. Value consumes the next data line even when its key does
// not match, so a key out of order fails the whole load instead of being searched for.
class TReader {
public:
    explicit TReader(const std::vector<std::string> &lines) : FLines(lines) {}

    // The next line that is neither empty nor a comment, trimmed.
    bool NextData(std::string_view &line)
    {
        while (FPos < FLines.size()) {
            const std::string_view t = TrimBlankTab(FLines[FPos++]);
            if (t.empty() || t.front() == ';') continue;
            line = t;
            return true;
        }
        return false;
    }

    // The next line as it comes, trimmed (legacy layout).
    bool NextRaw(std::string_view &line)
    {
        if (FPos >= FLines.size()) return false;
        line = TrimBlankTab(FLines[FPos++]);
        return true;
    }

    // The key is the trimmed text before the first '='. A line without '=' gives an empty key,
    // which matches no requested key. Keys compare exactly and are case-sensitive.
    bool Value(const std::string &key, std::string &value)
    {
        std::string_view line;
        if (!NextData(line)) return false;
        const size_t eq = line.find('=');
        const std::string_view k = eq == std::string_view::npos ? std::string_view() : TrimBlankTab(line.substr(0, eq));
        if (k != key) return false;
        value = std::string(TrimBlankTab(line.substr(eq + 1)));
        return true;
    }

    // The range is checked in long long before narrowing, so the cast never loses digits.
    bool Int(const std::string &key, long long lo, long long hi, int32_t &v)
    {
        std::string text;
        long long x = 0;
        if (!Value(key, text) || !ParseInt(text, x) || x < lo || x > hi) return false;
        v = static_cast<int32_t>(x);
        return true;
    }

    bool Float(const std::string &key, double &v)
    {
        std::string text;
        return Value(key, text) && ParseFloat(text, v);
    }

    // A formula refused for one of the parser's limits.
    TFoLimitFault Fault;

private:
    const std::vector<std::string> &FLines;
    size_t FPos = 0;
};

// Example: XKey(3, "min") gives "x3min".
std::string XKey(int i, const char *suffix)
{
    return "x" + IntText(i) + suffix;
}

// Makes X0 the history's first vector. A record that was never initialised has no history, and
// this does nothing.
void RestartHistory(TVortanData &D)
{
    if (D.History) IterVerlaufStart(*D.History, D.N, D.X0.data());
}

// N must be set before the check, because the formulas are compiled for D.N variables.
// FormulasValid is set even when the bounds then fail.
bool FinishBasic(TReader &r, TVortanData &D, int n1, char sep)
{
    D.N = n1;
    const bool formulas = VortanDataCheckFormulas(D, sep, &r.Fault);
    if (formulas) D.FormulasValid = true;
    return formulas && VortanDataCheckBounds(D);
}

// Key order: n1 (2 to VortanMaxN), n2, n3, f, h1…hn2, g1…gn3, then every xImin, then every xImax.
// The ranges of n2 and n3 keep the indexes inside the H and G arrays. An empty formula becomes
// "0".
bool ReadBasic(TReader &r, TVortanData &D, char sep)
{
    int32_t n1 = 0, n2 = 0, n3 = 0;
    if (!r.Int("n1", 2, VortanMaxN, n1) || !r.Int("n2", 0, FoHCount, n2) || !r.Int("n3", 0, FoGCount, n3)) return false;
    if (!r.Value("f", D.Formulas.F)) return false;
    if (D.Formulas.F.empty()) D.Formulas.F = "0";
    for (int k = 1; k <= n2; ++k) {
        std::string &h = D.Formulas.H[static_cast<size_t>(k - 1)];
        if (!r.Value("h" + IntText(k), h)) return false;
        if (h.empty()) h = "0";
    }
    for (int k = 1; k <= n3; ++k) {
        std::string &g = D.Formulas.G[static_cast<size_t>(k - 1)];
        if (!r.Value("g" + IntText(k), g)) return false;
        if (g.empty()) g = "0";
    }
    for (int i = 1; i <= n1; ++i)
        if (!r.Float(XKey(i, "min"), D.XMin[static_cast<size_t>(i - 1)])) return false;
    for (int i = 1; i <= n1; ++i)
        if (!r.Float(XKey(i, "max"), D.XMax[static_cast<size_t>(i - 1)])) return false;
    return FinishBasic(r, D, n1, sep);
}

// Needs D.N from ReadBasic. The history is restarted at the new X0.
bool ReadStart(TReader &r, TVortanData &D)
{
    for (int i = 1; i <= D.N; ++i)
        if (!r.Float(XKey(i, "st"), D.X0[static_cast<size_t>(i - 1)])) return false;
    RestartHistory(D);
    return true;
}

// X* counts as a result only if some component differs from X0 by at least 1e-12. Otherwise X* is
// set to exactly X0.
bool ReadOptimum(TReader &r, TVortanData &D)
{
    for (int i = 1; i <= D.N; ++i)
        if (!r.Float(XKey(i, "opt"), D.XStar[static_cast<size_t>(i - 1)])) return false;
    D.XStarValid = false;
    for (int i = 0; i < D.N; ++i)
        if (std::fabs(D.X0[static_cast<size_t>(i)] - D.XStar[static_cast<size_t>(i)]) >= 1e-12) D.XStarValid = true;
    if (!D.XStarValid) D.XStar = D.X0;
    return true;
}

// Reads n6 vectors v1x1…vn6xN and appends each one behind the start vector. A file with n4 = 0
// forces n5 to 0, and a zero n5 drops X* and restarts the history. This discards the vectors just
// read and overrides what ReadOptimum decided. Example: n4=0, n5=3 gives no result.
bool ReadCounters(TReader &r, TVortanData &D)
{
    int32_t n4 = 0, n5 = 0, n6 = 0;
    if (!r.Int("n4", 0, kCounterMax, n4)) return false;
    D.FCalls = n4;
    D.HasCalls = n4 > 0;
    if (!r.Int("n5", 0, kCounterMax, n5)) return false;
    D.BestValues = n5;
    if (!r.Int("n6", 0, kCounterMax, n6)) return false;
    std::array<double, VortanMaxN> v{};
    for (int k = 1; k <= n6; ++k) {
        const std::string prefix = "v" + IntText(k);
        for (int i = 1; i <= D.N; ++i)
            if (!r.Float(prefix + "x" + IntText(i), v[static_cast<size_t>(i - 1)])) return false;
        if (D.History) IterVerlaufAppend(*D.History, D.N, v.data());
    }
    if (D.FCalls == 0) D.BestValues = 0;
    if (D.BestValues == 0) {
        D.XStarValid = false;
        D.XStar = D.X0;
        RestartHistory(D);
    }
    return true;
}

// Used for layouts without a start vector: start and X* become the midpoints, and all results are
// cleared.
void StartFromMidpoints(TVortanData &D)
{
    VortanDataStartAtMidpoints(D);
    D.XStarValid = D.HasCalls = false;
    D.FCalls = D.BestValues = 0;
    RestartHistory(D);
}

// A legacy number line: empty stands for 0; limited to -999.99 ... 999.99 and replaced by the
// value of its own 15-digit text.
bool LegacyNumber(TReader &r, double &v)
{
    // NextRaw is used here, so blank lines keep their place in the fixed positional layout.
    // Example: 1234.5 is clamped to 999.99.
    std::string_view line;
    if (!r.NextRaw(line)) return false;
    if (line.empty()) line = "0";
    if (!ParseFloat(line, v)) return false;
    v = std::clamp(v, -999.99, 999.99);
    return StrToFlt(Num(v), v);
}

// A blank line reads as 0, and the value must lie within lo…hi.
bool LegacyInt(TReader &r, long long lo, long long hi, long long &v)
{
    std::string_view line;
    if (!r.NextRaw(line)) return false;
    if (line.empty()) line = "0";
    return ParseInt(line, v) && v >= lo && v <= hi;
}

bool LegacySkip(TReader &r, int count)
{
    std::string_view line;
    for (int i = 0; i < count; ++i)
        if (!r.NextRaw(line)) return false;
    return true;
}

// Builds a signed term for a coefficient. Text "1" gives "+x1" and "-1" gives "-x1". For other
// values: 2.5 gives "+2.5*x1" and -3 gives "-3*x1".
std::string LegacyTerm(double a, const char *var)
{
    const std::string t = Num(a);
    if (t == "1") return std::string("+") + var;
    if (t == "-1") return std::string("-") + var;
    return (t.front() == '-' ? t : "+" + t) + "*" + var;
}

// A positional layout with two variables. After the header come F, one skipped line, then x1min,
// x1max, x2min, x2max, then 17 skipped lines. Next come m (0 to 10) linear restrictions, each
// written as a, b, 8 skipped lines, c, and stored as c+a*x1+b*x2. Example: a=2, b=-1, c=3 gives
// "3+2*x1-x2". After one more skipped line come t (0 to 10) restriction formulas, stored as given.
bool ReadLegacy(TReader &r, TVortanData &D, char sep)
{
    std::string_view line;
    if (!r.NextRaw(line)) return false;
    D.Formulas.F = line.empty() ? "0" : std::string(line);
    if (!LegacySkip(r, 1)) return false;
    for (int i = 0; i < 2; ++i)
        if (!LegacyNumber(r, D.XMin[static_cast<size_t>(i)]) || !LegacyNumber(r, D.XMax[static_cast<size_t>(i)]))
            return false;
    if (!LegacySkip(r, 17)) return false;
    long long m = 0, t = 0;
    if (!LegacyInt(r, 0, 10, m)) return false;
    size_t g = 0;
    for (long long k = 0; k < m; ++k) {
        double a = 0, b = 0, c = 0;
        if (!LegacyNumber(r, a) || !LegacyNumber(r, b) || !LegacySkip(r, 8) || !LegacyNumber(r, c)) return false;
        D.Formulas.G[g++] = Num(c) + LegacyTerm(a, "x1") + LegacyTerm(b, "x2");
    }
    if (!LegacySkip(r, 1) || !LegacyInt(r, 0, 10, t)) return false;
    for (long long k = 0; k < t; ++k) {
        if (!r.NextRaw(line)) return false;
        D.Formulas.G[g++] = line.empty() ? "0" : std::string(line);
    }
    return FinishBasic(r, D, 2, sep);
}

} // namespace

// Binds the new history to this record's XMin and XMax arrays. Call it before any load or run.
void VortanDataInit(TVortanData &D)
{
    D.History = std::make_shared<TIterVerlauf>();
    IterVerlaufInit(*D.History, D.XMin.data(), D.XMax.data());
    VortanDataReset(D);
}

void VortanDataDone(TVortanData &D)
{
    D.History.reset();
}

// Leaves History, Best and Start untouched. F becomes empty while every h and g becomes "0", and
// the bounds become -1…1.
void VortanDataReset(TVortanData &D)
{
    D.N = 0;
    D.Formulas.F.clear();
    D.Formulas.H.fill("0");
    D.Formulas.G.fill("0");
    D.XMin.fill(-1);
    D.XMax.fill(1);
    D.X0.fill(0);
    D.XStar.fill(0);
    D.FCalls = D.BestValues = 0;
    D.XStarValid = D.HasCalls = D.FormulasValid = D.Modified = false;
    D.Minimize = true;
}

// Example: bounds -1 and 3 give a start of 1.
void VortanDataStartAtMidpoints(TVortanData &D)
{
    for (int i = 0; i < D.N && i < VortanMaxN; ++i) {
        const size_t k = static_cast<size_t>(i);
        D.X0[k] = D.XStar[k] = (D.XMin[k] + D.XMax[k]) / 2;
    }
}

bool VortanDataHasResults(const TVortanData &D)
{
    return D.XStarValid || D.HasCalls;
}

// Start.Valid is cleared first, so a null Vector leaves Start invalid and changes nothing else.
// Otherwise X0 takes the first N values, X* copies it, and all results and the history restart
// from it.
void VortanDataSetStart(TVortanData &D, const double *Vector, const TFxResult &Result)
{
    D.Start.Valid = 0;
    if (!Vector) return;
    std::copy(Vector, Vector + std::clamp(D.N, 0, VortanMaxN), D.X0.begin());
    D.XStar = D.X0;
    D.FCalls = D.BestValues = 0;
    D.XStarValid = D.HasCalls = false;
    RestartHistory(D);
    D.Start = Result;
    D.Modified = true;
}

// Example: Flags 3 copies Vector into X*, counts one more best value and appends X* to the
// history. Flags 2 appends only the current X*. Best is stored for any Flags.
void VortanDataNewBest(TVortanData &D, const double *Vector, uint8_t Flags, const TFxResult &Result)
{
    if (Flags & 1) {
        if (Vector) std::copy(Vector, Vector + std::clamp(D.N, 0, VortanMaxN), D.XStar.begin());
        D.XStarValid = true;
        if (D.BestValues < kCounterMax) ++D.BestValues;
    }
    if ((Flags & 2) && D.History) IterVerlaufAppend(*D.History, D.N, D.XStar.data());
    D.Best = Result;
    D.Modified = true;
}

void VortanDataCountFCall(TVortanData &D)
{
    if (D.FCalls < kCounterMax) ++D.FCalls;
    D.HasCalls = D.Modified = true;
}

// Layout of Formulas: index 0 is F, the next FoHCount entries are H, and then G.
void VortanDataGetFormulas(const TVortanData &D, TFoFormulas &Formulas)
{
    Formulas[0] = D.Formulas.F;
    for (size_t k = 0; k < FoHCount; ++k) Formulas[1 + k] = D.Formulas.H[k];
    for (size_t k = 0; k < FoGCount; ++k) Formulas[1 + FoHCount + k] = D.Formulas.G[k];
}

// Copies all VortanMaxN entries, not just N, so Lower and Upper need room for VortanMaxN values.
void VortanDataGetBounds(const TVortanData &D, double *Lower, double *Upper)
{
    std::copy(D.XMin.begin(), D.XMin.end(), Lower);
    std::copy(D.XMax.begin(), D.XMax.end(), Upper);
}

// The formulas compile correctly when Check returns 0. Fault is overwritten whenever it is given,
// including on success.
bool VortanDataCheckFormulas(const TVortanData &D, char DecimalSeparator, TFoLimitFault *Fault)
{
    TFoFormulas f;
    VortanDataGetFormulas(D, f);
    TFoCompilers_1 check(D.N, DecimalSeparator);
    const bool ok = check.Check(f) == 0;
    if (Fault) *Fault = check.LimitFault();
    return ok;
}

// Equal bounds fail, and so does a NaN bound, because every comparison with NaN is false.
bool VortanDataCheckBounds(const TVortanData &D)
{
    for (int i = 0; i < D.N && i < VortanMaxN; ++i)
        if (!(D.XMin[static_cast<size_t>(i)] < D.XMax[static_cast<size_t>(i)])) return false;
    return true;
}

void VortanDataSetMinimize(TVortanData &D, bool Minimize)
{
    D.Minimize = Minimize;
}

// The file does not store whether the problem is minimised or maximised; a loaded problem minimises.
std::vector<std::string> VortanDataSaveLines(const TVortanData &D)
{
    // n2 and n3 are the highest indexes of used formulas. Example: H = "x1", "0", "x2*2", then
    // only "0" gives n2 = 3, and h2 is written as "0".
    int n2 = 0, n3 = 0;
    for (int k = FoHCount; k >= 1 && n2 == 0; --k)
        if (!IsUnused(D.Formulas.H[static_cast<size_t>(k - 1)])) n2 = k;
    for (int k = FoGCount; k >= 1 && n3 == 0; --k)
        if (!IsUnused(D.Formulas.G[static_cast<size_t>(k - 1)])) n3 = k;
    // History entry 0 is the start vector, which a load rebuilds from the xIst lines. Only entries
    // 1…count-1 are saved, and only when X* is valid.
    const int count = D.History ? D.History->Count : 0;
    const int n6 = D.XStarValid ? std::max(0, count - 1) : 0;
    const int n = std::clamp(D.N, 0, VortanMaxN);

    std::vector<std::string> L;
    L.push_back("[VORTAN-4.03]");
    L.push_back(";Anzahl der Variablen");
    L.push_back("n1=" + IntText(D.N));
    L.push_back(";Anzahl der Hilfsfunktionen");
    L.push_back("n2=" + IntText(n2));
    L.push_back(";Anzahl der Restriktionsfunktionen");
    L.push_back("n3=" + IntText(n3));
    L.push_back(";Zielfunktion");
    L.push_back("f=" + D.Formulas.F);
    if (n2 > 0) {
        L.push_back(";Hilfsfunktionen");
        for (int k = 1; k <= n2; ++k) L.push_back("h" + IntText(k) + "=" + D.Formulas.H[static_cast<size_t>(k - 1)]);
    }
    if (n3 > 0) {
        L.push_back(";Restriktionsfunktionen");
        for (int k = 1; k <= n3; ++k) L.push_back("g" + IntText(k) + "=" + D.Formulas.G[static_cast<size_t>(k - 1)]);
    }
    // The four vector blocks are written only when n > 0, while n1 keeps D.N as it is.
    if (n > 0) {
        const struct {
            const char *Comment;
            const char *Suffix;
            const std::array<double, VortanMaxN> &V;
        } blocks[] = {{";Untere Schranken", "min", D.XMin},
                      {";Obere Schranken", "max", D.XMax},
                      {";Startvektor", "st", D.X0},
                      {";Ergebnisvektor", "opt", D.XStar}};
        for (const auto &b : blocks) {
            L.push_back(b.Comment);
            for (int i = 1; i <= n; ++i) L.push_back(XKey(i, b.Suffix) + "=" + Num(b.V[static_cast<size_t>(i - 1)]));
        }
    }
    L.push_back(";Anzahl der ZF-Aufrufe");
    L.push_back("n4=" + IntText(D.FCalls));
    L.push_back(";Anzahl der ZF-Bestwerte");
    L.push_back("n5=" + IntText(D.BestValues));
    L.push_back(";Anzahl gespeicherter Vektoren");
    L.push_back("n6=" + IntText(n6));
    if (n > 0 && n6 > 0) {
        L.push_back(";Iterationsverlauf");
        for (int k = 1; k <= n6; ++k) {
            const double *v = D.History->Vectors[k];
            for (int i = 1; i <= n; ++i)
                L.push_back("v" + IntText(k) + "x" + IntText(i) + "=" + Num(v[i - 1]));
        }
    }
    return L;
}

bool VortanDataSave(const TVortanData &D, const std::string &Path)
{
    return SaveTextLines(Path, VortanDataSaveLines(D));
}

void VortanDataLoad(TVortanData &D, const std::vector<std::string> &Lines, int16_t &Version, bool &Success,
                    char DecimalSeparator, TFoLimitFault *Fault)
{
    // The first data line picks the reader. Version 4.02 has no counters, so a valid X* counts as
    // one call and one best value. Version 4.01 has no X*, so X* becomes X0. Version 4.00 and the
    // legacy layout start from the midpoints. Any other first line leaves Version 0.
    VortanDataReset(D);
    Version = 0;
    Success = false;
    TReader r(Lines);
    std::string_view first;
    if (r.NextData(first)) {
        if (first == "[VORTAN-4.03]") {
            Version = VtwVersion403;
            Success = ReadBasic(r, D, DecimalSeparator) && ReadStart(r, D) && ReadOptimum(r, D) && ReadCounters(r, D);
        } else if (first == "[VORTAN-4.02]") {
            Version = VtwVersion402;
            Success = ReadBasic(r, D, DecimalSeparator) && ReadStart(r, D) && ReadOptimum(r, D);
            if (Success) {
                D.HasCalls = D.XStarValid;
                D.FCalls = D.BestValues = D.XStarValid ? 1 : 0;
            }
        } else if (first == "[VORTAN-4.01]") {
            Version = VtwVersion401;
            Success = ReadBasic(r, D, DecimalSeparator) && ReadStart(r, D);
            if (Success) {
                D.XStar = D.X0;
                D.XStarValid = D.HasCalls = false;
                D.FCalls = D.BestValues = 0;
            }
        } else if (first == "[VORTAN-4.00]") {
            Version = VtwVersion400;
            Success = ReadBasic(r, D, DecimalSeparator);
            if (Success) StartFromMidpoints(D);
        } else if (first == "Zielfunktion:") {
            Version = VtwVersionLegacy;
            Success = ReadLegacy(r, D, DecimalSeparator);
            if (Success) StartFromMidpoints(D);
        }
    }
    // The record is reset again, so a partly read file leaves no values behind.
    if (!Success) VortanDataReset(D);
    if (Fault) *Fault = Success ? TFoLimitFault{} : r.Fault;
}

void VortanDataLoad(TVortanData &D, const std::string &Path, int16_t &Version, bool &Success, char DecimalSeparator,
                    TFoLimitFault *Fault)
{
    std::vector<std::string> lines;
    // A file that cannot be read is treated as empty, which gives Version 0 and Success false.
    if (!ReadTextLines(Path, lines, VortanFileBounds)) lines.clear();
    VortanDataLoad(D, lines, Version, Success, DecimalSeparator, Fault);
}
