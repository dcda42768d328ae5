/*
 * Tests the project record: its init defaults, the operations that set a start, report new bests
 * and count calls, the byte-exact save, and the loader for the versions 320 to 403. The load is
 * held to all or nothing, so each refused load is checked to leave the record's fields at their
 * init values. Fixtures are read from the vtw folder of the test data, and written files go to a
 * single temporary folder shared by all tests. Record pairs VortanDataInit with VortanDataDone so
 * each test starts from a freshly initialised record.
 */
#include "vortan/engine/VortanData.h"

#include "shared/SafeFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const std::string kData = std::string(BVK_TEST_DATA) + "/vtw/";

struct Record {
    TVortanData D;
    // Init runs on construction and Done at scope end, so a Record reused across loads, as in
    // several tests below, still keeps one init and one release.
    Record() { VortanDataInit(D); }
    ~Record() { VortanDataDone(D); }
};

std::string ReadBytes(const std::string &path)
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

std::string TempPath(const std::string &name)
{
    // Static, so every test shares one folder created on first use; equal names such as
    // "again.vtw" overwrite each other.
    static TTempDir dir;
    return dir.File(name);
}

// The problem of saved-403.vtw, built through the record's operations.
void BuildSample(TVortanData &D)
{
    // The four reports below leave three best values and a history of three vectors: the start, b1
    // and b2, with vector 2 being b1 as ExpectSample checks.
    D.N = 2;
    D.Formulas.F = "x1^2+x2^2";
    D.Formulas.H[0] = "x1^2";
    D.Formulas.H[1] = "0";
    D.Formulas.H[2] = "x2";
    D.Formulas.G[0] = "h1-4";
    D.XMin[0] = -1.5;
    D.XMin[1] = -2;
    D.XMax[0] = 2.5;
    D.XMax[1] = 3;
    TFxResult r;
    r.Value = 0.3125;
    const double x0[2] = {0.5, 0.25};
    // Setting the start also restarts the history with the start as its single vector.
    VortanDataSetStart(D, x0, r);
    const double b1[2] = {0.75, 0}, tiny[2] = {0.751, 0}, b2[2] = {1, -0.125};
    VortanDataNewBest(D, b1, 3, r);
    VortanDataNewBest(D, tiny, 2, r);   // only appended: X* stays, the filter drops nothing new
    VortanDataNewBest(D, tiny, 3, r);   // moved too little for the history
    VortanDataNewBest(D, b2, 3, r);
    // The 17 calls are saved as the counter line n4=17.
    for (int i = 0; i < 17; ++i) VortanDataCountFCall(D);
}

TEST(VortanData, ResetAndInit)
{
    Record r;
    EXPECT_EQ(r.D.N, 0);
    EXPECT_EQ(r.D.Formulas.F, "");
    // H and G default to "0" and every one of the 250 bounds to -1 ... 1, while F stays empty.
    EXPECT_EQ(r.D.Formulas.H[99], "0");
    EXPECT_EQ(r.D.Formulas.G[149], "0");
    EXPECT_EQ(r.D.XMin[249], -1.0);
    EXPECT_EQ(r.D.XMax[0], 1.0);
    EXPECT_TRUE(r.D.Minimize);
    EXPECT_FALSE(VortanDataHasResults(r.D));
    // An empty objective compiles to the value 0.
    r.D.N = 2;
    EXPECT_TRUE(VortanDataCheckFormulas(r.D));
    EXPECT_TRUE(VortanDataCheckBounds(r.D));
    // XMin[1] = 1 equals XMax[1], and a lower bound that is not below its upper bound fails the
    // check.
    r.D.XMin[1] = 1;
    EXPECT_FALSE(VortanDataCheckBounds(r.D));
    // With N = 0 no bound is checked at all, so only the first N entries matter.
    r.D.N = 0;
    EXPECT_TRUE(VortanDataCheckBounds(r.D));
}

TEST(VortanData, Operations)
{
    Record r;
    BuildSample(r.D);
    EXPECT_EQ(r.D.BestValues, 3);
    EXPECT_EQ(r.D.XStar[0], 1.0);
    EXPECT_EQ(r.D.XStar[1], -0.125);
    EXPECT_TRUE(r.D.XStarValid);
    EXPECT_EQ(r.D.FCalls, 17);
    EXPECT_TRUE(r.D.HasCalls);
    EXPECT_TRUE(r.D.Modified);
    EXPECT_EQ(IterVerlaufCount(*r.D.History), 3);
    EXPECT_TRUE(VortanDataHasResults(r.D));

    // Setting a new start clears the results and restarts the history.
    TFxResult res;
    res.Valid = 1;
    const double x0[2] = {0, 0};
    VortanDataSetStart(r.D, x0, res);
    EXPECT_EQ(r.D.Start.Valid, 1);
    EXPECT_EQ(r.D.FCalls, 0);
    EXPECT_EQ(r.D.BestValues, 0);
    EXPECT_FALSE(VortanDataHasResults(r.D));
    EXPECT_EQ(r.D.XStar[0], 0.0);
    EXPECT_EQ(IterVerlaufCount(*r.D.History), 1);
    // A null point gives an invalid start even though res.Valid is 1.
    VortanDataSetStart(r.D, nullptr, res);
    EXPECT_EQ(r.D.Start.Valid, 0);

    // Both counters stop at 2147483647 instead of wrapping: two calls from 2147483646 end there,
    // and a further best at the maximum leaves it unchanged.
    r.D.FCalls = 2147483646;
    VortanDataCountFCall(r.D);
    VortanDataCountFCall(r.D);
    EXPECT_EQ(r.D.FCalls, 2147483647);
    r.D.BestValues = 2147483647;
    VortanDataNewBest(r.D, nullptr, 1, res);
    EXPECT_EQ(r.D.BestValues, 2147483647);

    r.D.XMin[0] = -3;
    r.D.XMax[0] = 1;
    // Example: (-3 + 1) / 2 = -1 becomes both X0[0] and XStar[0]; only the first N = 2 entries are
    // set.
    VortanDataStartAtMidpoints(r.D);
    EXPECT_EQ(r.D.X0[0], -1.0);
    EXPECT_EQ(r.D.XStar[0], -1.0);
    EXPECT_EQ(r.D.X0[2], 0.0); // beyond N untouched

    TFoFormulas f;
    r.D.Formulas.G[149] = "g";
    // The flat list puts F at 0, H[i] at 1 + i and G[j] at 101 + j, so f[3] is H[2] and f[250] is
    // G[149].
    VortanDataGetFormulas(r.D, f);
    EXPECT_EQ(f[0], "x1^2+x2^2");
    EXPECT_EQ(f[3], "x2");
    EXPECT_EQ(f[101], "h1-4");
    EXPECT_EQ(f[250], "g");
}

TEST(VortanData, SaveIsByteExact)
{
    Record r;
    BuildSample(r.D);
    VortanDataSetMinimize(r.D, false);
    const std::string path = TempPath("saved.vtw");
    ASSERT_TRUE(VortanDataSave(r.D, path));
    EXPECT_EQ(ReadBytes(path), ReadBytes(kData + "saved-403.vtw"));
    // A failed save leaves the record as it was.
    EXPECT_FALSE(VortanDataSave(r.D, TempPath("missing-folder/x/saved.vtw")));
    EXPECT_TRUE(r.D.Modified);
}

TEST(VortanData, SaveWithoutAuxiliaryFunctions)
{
    Record r;
    r.D.N = 2;
    r.D.Formulas.F = "x1";
    r.D.Formulas.H[4] = "";
    const auto lines = VortanDataSaveLines(r.D);
    EXPECT_EQ(lines[4], "n2=0");
    EXPECT_EQ(lines[6], "n3=0");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ";Hilfsfunktionen"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ";Iterationsverlauf"), 0);
    EXPECT_EQ(lines.back(), "n6=0");
}

// The record BuildSample produced, as read back from disk: no longer modified, formulas compiled,
// and the history vector 2 is b1.
void ExpectSample(const TVortanData &D)
{
    EXPECT_EQ(D.N, 2);
    EXPECT_EQ(D.Formulas.F, "x1^2+x2^2");
    EXPECT_EQ(D.Formulas.H[0], "x1^2");
    EXPECT_EQ(D.Formulas.H[1], "0");
    EXPECT_EQ(D.Formulas.H[2], "x2");
    EXPECT_EQ(D.Formulas.H[3], "0");
    EXPECT_EQ(D.Formulas.G[0], "h1-4");
    EXPECT_EQ(D.XMin[0], -1.5);
    EXPECT_EQ(D.XMax[1], 3.0);
    EXPECT_EQ(D.X0[1], 0.25);
    EXPECT_EQ(D.XStar[1], -0.125);
    EXPECT_TRUE(D.XStarValid);
    EXPECT_TRUE(D.FormulasValid);
    EXPECT_EQ(D.FCalls, 17);
    EXPECT_TRUE(D.HasCalls);
    EXPECT_EQ(D.BestValues, 3);
    EXPECT_FALSE(D.Modified);
    EXPECT_TRUE(D.Minimize);
    ASSERT_EQ(IterVerlaufCount(*D.History), 3);
    double v[2];
    IterVerlaufGetVector(*D.History, 2, v);
    EXPECT_EQ(v[0], 0.75);
}

TEST(VortanData, LoadsWhatItSaves)
{
    // loose-403.vtw loads to the same record and saves byte-identical to saved-403.vtw, so the
    // saver writes one fixed form whatever the form that was read.
    for (const char *name : {"saved-403.vtw", "loose-403.vtw"}) {
        Record r;
        int16_t version = 0;
        bool ok = false;
        VortanDataLoad(r.D, kData + name, version, ok);
        ASSERT_TRUE(ok) << name;
        EXPECT_EQ(version, 403);
        ExpectSample(r.D);
        const std::string path = TempPath("again.vtw");
        ASSERT_TRUE(VortanDataSave(r.D, path));
        EXPECT_EQ(ReadBytes(path), ReadBytes(kData + "saved-403.vtw")) << name;
    }
}

TEST(VortanData, OlderVersions)
{
    // One record takes all three loads, so each load must replace everything the previous one
    // left, e.g. the v401 load shows no results after v402 had them.
    Record r;
    int16_t version = 0;
    bool ok = false;
    VortanDataLoad(r.D, kData + "v402.vtw", version, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(version, 402);
    EXPECT_TRUE(r.D.XStarValid);
    EXPECT_TRUE(r.D.HasCalls);
    EXPECT_EQ(r.D.FCalls, 1);
    EXPECT_EQ(r.D.BestValues, 1);
    EXPECT_EQ(r.D.XStar[0], 1.0);

    VortanDataLoad(r.D, kData + "v401.vtw", version, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(version, 401);
    EXPECT_EQ(r.D.X0[0], 0.25);
    EXPECT_EQ(r.D.XStar[0], 0.25);
    EXPECT_EQ(r.D.XStar[1], 0.5);
    EXPECT_FALSE(VortanDataHasResults(r.D));

    VortanDataLoad(r.D, kData + "v400.vtw", version, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(version, 400);
    EXPECT_EQ(r.D.N, 3);
    EXPECT_EQ(r.D.Formulas.F, "0");
    EXPECT_EQ(r.D.X0[0], 1.0);
    EXPECT_EQ(r.D.XStar[1], 0.5);
    EXPECT_EQ(r.D.X0[2], 15.0);
    EXPECT_EQ(IterVerlaufCount(*r.D.History), 1);
    EXPECT_FALSE(VortanDataHasResults(r.D));
}

TEST(VortanData, LegacyLayout)
{
    Record r;
    int16_t version = 0;
    bool ok = false;
    VortanDataLoad(r.D, kData + "legacy.vtw", version, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(version, 320);
    EXPECT_EQ(r.D.N, 2);
    EXPECT_EQ(r.D.Formulas.F, "x1^2+x2^2");
    EXPECT_EQ(r.D.XMin[0], -999.99);
    EXPECT_EQ(r.D.XMax[0], 5.0);
    EXPECT_EQ(r.D.XMin[1], -2.0);
    EXPECT_EQ(r.D.Formulas.G[0], "3+x1-2.5*x2");
    EXPECT_EQ(r.D.Formulas.G[1], "x1+x2-10");
    EXPECT_EQ(r.D.Formulas.G[2], "0");
    // X0 is taken as the midpoint of the bounds, (-999.99 + 5) / 2.
    EXPECT_EQ(r.D.X0[0], (-999.99 + 5) / 2);
    EXPECT_EQ(r.D.XStar[1], 0.5);
    EXPECT_TRUE(r.D.FormulasValid);

    // A comment line shifts the fixed layout.
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(kData + "legacy.vtw", lines));
    lines.insert(lines.begin() + 3, ";comment");
    VortanDataLoad(r.D, lines, version, ok);
    // The failed load clears the record even though the previous load into it succeeded.
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.D.N, 0);
}

std::vector<std::string> SampleLines()
{
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadTextLines(kData + "saved-403.vtw", lines));
    return lines;
}

TEST(VortanData, StrictReader)
{
    const struct {
        const char *Key;  // the line starting with this is replaced
        const char *Line; // nullptr: removed
        const char *Why;
    } cases[] = {
        {"n1=", "n1=251", "too many variables"},
        {"n1=", "n1=1", "too few variables"},
        {"n1=", "N1=2", "key case"},
        {"n1=", "n1=0x2", "hex"},
        {"n1=", "n1=2.0", "not an integer"},
        {"n1=", "n1=2a", "trailing text"},
        {"h1=", "h2=x1^2", "h lines out of order"},
        {"f=", "f=x1^^2", "objective does not compile"},
        {"f=", "f=x3", "unknown variable"},
        {"h3=", "h3=h1", "h sees h"},
        {"x1min=", "x1min=2.5", "lower bound not below upper"},
        {"x1min=", "x1min=1,5", "decimal comma"},
        {"x1min=", "x1min=", "empty number"},
        {"x1min=", "x1min=inf", "infinity"},
        {"x2st=", nullptr, "missing line"},
        {"n4=", "n4=-1", "negative counter"},
        {"v2x2=", nullptr, "history vector cut short"},
        {"v1x1=", "v1x2=0.75", "history key"},
        {"[VORTAN-4.03]", "[VORTAN-4.04]", "unknown version"},
        {"[VORTAN-4.03]", "[vortan-4.03]", "version case"},
        {"x2max=", "x2max 3", "no ="},
    };
    // Each case changes or removes one line of saved-403.vtw and must be refused. Minimize is set
    // to false first, so finding it true afterwards shows the record was reset to init.
    for (const auto &c : cases) {
        std::vector<std::string> lines = SampleLines();
        bool found = false;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            // rfind at position 0 is a prefix test; only the first line with the key is changed.
            if (it->rfind(c.Key, 0) != 0) continue;
            found = true;
            if (c.Line) *it = c.Line;
            else lines.erase(it);
            break;
        }
        ASSERT_TRUE(found) << c.Key;
        Record r;
        r.D.Minimize = false;
        int16_t version = -1;
        bool ok = true;
        VortanDataLoad(r.D, lines, version, ok);
        EXPECT_FALSE(ok) << c.Why;
        EXPECT_EQ(r.D.N, 0) << c.Why;
        EXPECT_EQ(r.D.Formulas.F, "") << c.Why;
        EXPECT_EQ(r.D.XMin[0], -1.0) << c.Why;
        EXPECT_TRUE(r.D.Minimize) << c.Why;
        // Only the cases that break the header line leave the version at 0; every other case has
        // already read 403 before failing.
        if (std::string(c.Why).find("version") != std::string::npos) {
            EXPECT_EQ(version, 0);
        } else {
            EXPECT_EQ(version, 403) << c.Why;
        }
    }
    Record r;
    int16_t version = -1;
    bool ok = true;
    // An empty line list has no header, so the version comes back as 0.
    VortanDataLoad(r.D, std::vector<std::string>{}, version, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(version, 0);
    VortanDataLoad(r.D, kData + "does-not-exist.vtw", version, ok);
    EXPECT_FALSE(ok);
}

TEST(VortanData, CountersConsistentAfterLoad)
{
    std::vector<std::string> lines = SampleLines();
    for (auto &l : lines) {
        // No calls but seven bests: the loader sets the best count to 0, moves X* back to the
        // start and keeps only the start in the history.
        if (l == "n4=17") l = "n4=0";
        if (l == "n5=3") l = "n5=7";
    }
    Record r;
    int16_t version = 0;
    bool ok = false;
    VortanDataLoad(r.D, lines, version, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r.D.BestValues, 0);
    EXPECT_FALSE(r.D.HasCalls);
    EXPECT_FALSE(r.D.XStarValid);
    EXPECT_EQ(r.D.XStar[0], r.D.X0[0]);
    EXPECT_EQ(r.D.XStar[1], r.D.X0[1]);
    EXPECT_EQ(IterVerlaufCount(*r.D.History), 1);

    // A 4.02 file whose optimum equals the start within 1e-12.
    std::vector<std::string> old;
    ASSERT_TRUE(ReadTextLines(kData + "v402.vtw", old));
    for (auto &l : old) {
        if (l == "x1opt=1") l = "x1opt=0.0000000000001";
        if (l == "x2opt=0") l = "x2opt=0.5";
    }
    // An optimum within 1e-12 of the start counts as no result, so both counters are cleared and
    // X* takes the start's values.
    VortanDataLoad(r.D, old, version, ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(r.D.XStarValid);
    EXPECT_EQ(r.D.FCalls, 0);
    EXPECT_EQ(r.D.BestValues, 0);
    EXPECT_EQ(r.D.XStar[0], 0.0);
}

TEST(VortanData, CommaProjectNeedsACommaUser)
{
    std::vector<std::string> lines = SampleLines();
    for (auto &l : lines)
        if (l == "f=x1^2+x2^2") l = "f=1,5x1";
    Record r;
    int16_t version = 0;
    bool ok = true;
    // The default separator '.' refuses "1,5x1"; with ',' the same lines load and the formula text
    // is kept as written.
    VortanDataLoad(r.D, lines, version, ok);
    EXPECT_FALSE(ok);
    VortanDataLoad(r.D, lines, version, ok, ',');
    EXPECT_TRUE(ok);
    EXPECT_EQ(r.D.Formulas.F, "1,5x1");
}

} // namespace

#include <random>

namespace {

TEST(VortanData, DamagedFilesLoadWholeOrNotAtAll)
{
    const std::vector<std::string> sample = SampleLines();
    // A fixed seed makes the 1500 damaged files the same on every run, so a failure can be
    // replayed.
    std::mt19937 rng(4711);
    int loaded = 0;
    Record r;
    for (int i = 0; i < 1500; ++i) {
        std::vector<std::string> lines = sample;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < edits && !lines.empty(); ++k) {
            const size_t at = rng() % lines.size();
            // The edits remove a line, insert a copy of a random line, overwrite one byte with any
            // value from 0 to 255, or cut a line to a prefix, possibly empty.
            switch (rng() % 4) {
            case 0: lines.erase(lines.begin() + static_cast<long>(at)); break;
            case 1: lines.insert(lines.begin() + static_cast<long>(at), lines[rng() % lines.size()]); break;
            case 2:
                if (!lines[at].empty()) lines[at][rng() % lines[at].size()] = static_cast<char>(rng() % 256);
                break;
            default: lines[at].resize(rng() % (lines[at].size() + 1)); break;
            }
        }
        int16_t version = 0;
        bool ok = false;
        VortanDataLoad(r.D, lines, version, ok);
        // A load either passes every check a good project passes or leaves the record at init;
        // with r reused, every refused load must also clear an earlier successful one.
        if (ok) {
            ++loaded;
            EXPECT_GE(r.D.N, 2);
            EXPECT_TRUE(VortanDataCheckBounds(r.D));
            EXPECT_TRUE(r.D.FormulasValid);
        } else {
            EXPECT_EQ(r.D.N, 0);
            EXPECT_EQ(r.D.Formulas.F, "");
            EXPECT_EQ(r.D.FCalls, 0);
        }
    }
    // At least some damaged files must still load, otherwise a loader that refuses everything
    // would pass the checks above.
    EXPECT_GT(loaded, 0);
}

// A 4.01 project of two variables on -1 ... 1 whose objective is the given text.
std::string WriteObjective(const std::string &name, const std::string &f)
{
    const std::string path = TempPath(name);
    // Binary mode keeps the CRLF line ends exactly as written on every platform.
    std::ofstream out(path, std::ios::binary);
    for (const std::string &line : {std::string("[VORTAN-4.01]"), std::string("n1=2"), std::string("n2=0"),
                                    std::string("n3=0"), "f=" + f, std::string("x1min=-1"), std::string("x2min=-1"),
                                    std::string("x1max=1"), std::string("x2max=1"), std::string("x1st=0"),
                                    std::string("x2st=0")})
        out << line << "\r\n";
    return path;
}

// SIN(k*x1)*x2 for k = First ... Last, as a sum.
std::string SineTerms(int first, int last)
{
    std::string t;
    // Example: SineTerms(1, 2) gives "SIN(1*x1)*x2+SIN(2*x1)*x2".
    for (int k = first; k <= last; ++k) t += (k > first ? "+SIN(" : "SIN(") + std::to_string(k) + "*x1)*x2";
    return t;
}

// An objective of 10,000 terms is read whole. In ten bracketed sums of 1,000 it stays within the
// nesting the parser allows (a sum is one level deeper per term) and evaluates to
// x2 * (sin a + ... + sin 10000a) = x2 * sin(5000a) sin(5000.5a) / sin(a/2); as one sum it is
// refused, and the reason names the limit.
TEST(VortanData, LongObjectiveReadsWhole)
{
    std::string grouped;
    for (int g = 0; g < 10; ++g) grouped += (g ? "+(" : "(") + SineTerms(1000 * g + 1, 1000 * g + 1000) + ")";
    ASSERT_GT(grouped.size(), 150000u);
    Record r;
    int16_t version = 0;
    bool ok = false;
    // fault starts with values the loader must overwrite, so seeing None afterwards shows the load
    // reported no limit.
    TFoLimitFault fault{1, TFoLimit::PerLevel};
    VortanDataLoad(r.D, WriteObjective("lang.vtw", grouped), version, ok, '.', &fault);
    ASSERT_TRUE(ok);
    EXPECT_EQ(version, 401);
    EXPECT_EQ(fault.Limit, TFoLimit::None);
    EXPECT_EQ(r.D.Formulas.F, grouped);
    EXPECT_TRUE(r.D.FormulasValid);

    double x[2] = {0.3, 0.5};
    TFormelCompiler c;
    c.DefineVariable("x1", &x[0]);
    c.DefineVariable("x2", &x[1]);
    ASSERT_TRUE(c.Compile(r.D.Formulas.F));
    ASSERT_TRUE(c.Evaluate());
    EXPECT_NEAR(c.Value, 0.5 * std::sin(5000 * 0.3) * std::sin(5000.5 * 0.3) / std::sin(0.15), 1e-9);

    // The same 10,000 terms as one flat sum exceed the nesting limit; fault names both the formula
    // and the limit, and the record is left at init.
    VortanDataLoad(r.D, WriteObjective("flach.vtw", SineTerms(1, 10000)), version, ok, '.', &fault);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.D.N, 0);
    EXPECT_EQ(fault.Formula, FoFormulaCount);
    EXPECT_EQ(fault.Limit, TFoLimit::Nesting);
}

} // namespace

#include "support/AllocationCounter.h"
#include "support/HugeFile.h"

#include <functional>

namespace {

// The widest formula the parser takes: 50 sums of 4995 terms each, multiplied together in pairs,
// fill 50 operations on each of the 5000 levels (one term more, or one sum more, is refused).
std::string WidestFormula()
{
    std::string Sum = "x250";
    // Each sum is 4 + 4994 * 5 = 24,974 characters, so the 50 sums alone give 1,248,700 characters
    // before brackets and stars.
    for (int i = 1; i < 4995; ++i) Sum += "+x250";
    std::vector<std::string> Parts(50, Sum);
    // Pairing halves the list each round (50, 25, 13, 7, 4, 2, 1), and an odd count carries its
    // last part unchanged into the next round.
    while (Parts.size() > 1) {
        std::vector<std::string> Next;
        for (size_t i = 0; i + 1 < Parts.size(); i += 2) Next.push_back("(" + Parts[i] + ")*(" + Parts[i + 1] + ")");
        if (Parts.size() % 2) Next.push_back(Parts.back());
        Parts = std::move(Next);
    }
    return Parts[0];
}

} // namespace

// The largest project loads: 250 variables, the widest formula the parser takes as objective and
// a full iteration history of 4999 stored vectors, every value in the longest written form.
TEST(VortanData, LargestProjectLoads)
{
    const std::string F = WidestFormula();
    ASSERT_GT(F.size(), 1200000u);
    const std::string Value = "-1.23456789012345E-300";
    std::string Text = "[VORTAN-4.03]\r\nn1=250\r\nn2=0\r\nn3=0\r\nf=" + F + "\r\n";
    // Keys ending in '=' take Value, so the bounds are the plain -1 and 1 while the start and the
    // optimum use the longest number form.
    for (const char *Key : {"min=-1", "max=1", "st=", "opt="})
        for (int i = 1; i <= 250; ++i)
            Text += "x" + std::to_string(i) + Key + (std::string(Key).back() == '=' ? Value : std::string()) + "\r\n";
    // 9999 calls, 4999 best values and 4999 stored history vectors of 250 values each.
    Text += "n4=9999\r\nn5=4999\r\nn6=4999\r\n";
    for (int k = 1; k <= 4999; ++k)
        for (int i = 1; i <= 250; ++i) Text += "v" + std::to_string(k) + "x" + std::to_string(i) + "=" + Value + "\r\n";
    ASSERT_GT(Text.size(), size_t(40) << 20);
    const std::string Path = TempPath("gross.vtw");
    std::ofstream(Path, std::ios::binary) << Text;
    Text.clear();

    Record r;
    int16_t version = 0;
    bool ok = false;
    VortanDataLoad(r.D, Path, version, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(version, 403);
    EXPECT_EQ(r.D.N, 250);
    EXPECT_EQ(r.D.Formulas.F, F);
    EXPECT_TRUE(r.D.FormulasValid);
    EXPECT_EQ(r.D.FCalls, 9999);
    EXPECT_EQ(r.D.BestValues, 4999);
}

// A huge file that is no project costs the load no more than a file of one line.
TEST(VortanData, HugeFileIsRefusedWithoutBeingRead)
{
    const std::string Short = TempPath("kurz.vtw"), Huge = TempPath("riesig.vtw");
    std::ofstream(Short, std::ios::binary) << "kein Projekt\r\n";
    // Counts the bytes allocated during one load; version and ok start at values the refused load
    // must reset.
    const auto Cost = [](const std::string &Path) {
        Record r;
        int16_t version = 1;
        bool ok = true;
        const uint64_t before = AllocatedBytes();
        VortanDataLoad(r.D, Path, version, ok);
        const uint64_t bytes = AllocatedBytes() - before;
        EXPECT_FALSE(ok);
        EXPECT_EQ(version, 0);
        EXPECT_EQ(r.D.N, 0);
        return bytes;
    };
    for (const off_t Size : HugeFileSizes) {
        SCOPED_TRACE(Size);
        ASSERT_TRUE(MakeHugeFile(Huge, Size));
        // For each size the huge file may cost no more than the one-line file plus the fixed
        // allowance, so the load cost does not grow with file size.
        EXPECT_LE(Cost(Huge), Cost(Short) + HugeFileAllowance);
    }
}
