/*
 * Tests the project that takes its optimisation task from a linkage document. It loads the
 * document's variables, bounds and start vector, evaluates the error of the coupler path for a
 * vector under the chosen criterion, and saves a vector and bounds back into the file. The shared
 * fixture is only read; tests that save work on their own copy in a temp folder. Allocation
 * counters check that evaluation allocates nothing once warmed up, and that a huge non-document is
 * refused at about the cost of a one-line file. The last tests reach the same project through
 * ExternSelkanLaden and a TVortanProject.
 */
#include "support/AllocationCounter.h"
#include "vortan/selkan/ExternSelkanOptimisationProject.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "vortan/engine/VortanProject.h"
#include "vortan/engine/OptStrategy.h"
#include "shared/SafeFile.h"
#include "vortan/engine/StrategyProbe.h"
#include "selkan/engine/GroessterEntwurf.h"
#include "support/HugeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The read-only fixture shared by the tests; nothing here writes to it.
const std::string Fixture = std::string(BVK_TEST_DATA) + "/objective/viergelenk_bahn.skn";

// A copy of the fixture in a fresh folder, so the test may save over it.
std::string FixtureCopy(const std::string &Name)
{
    // A folder per Name keeps tests with different names apart; overwrite_existing lets a rerun
    // replace an earlier copy.
    const std::filesystem::path Dir = std::filesystem::path(testing::TempDir()) / ("extern_" + Name);
    std::filesystem::create_directories(Dir);
    const std::filesystem::path Copy = Dir / "dokument.skn";
    std::filesystem::copy_file(Fixture, Copy, std::filesystem::copy_options::overwrite_existing);
    return Copy.string();
}

} // namespace

TEST(ExternProject, LoadsTheTaskOfTheDocument)
{
    TExternSelkanOptimisationProject P;
    EXPECT_FALSE(P.Loaded());
    ASSERT_EQ(P.LoadFromFile(Fixture), TExternLaden::Ok);
    EXPECT_TRUE(P.Loaded());
    ASSERT_EQ(P.N(), 4);
    const double Lo[4] = {80, 60, 35, 10}, Hi[4] = {100, 80, 55, 30}, X0[4] = {90, 70, 45, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(P.XMin()[i], Lo[i]);
        EXPECT_EQ(P.XMax()[i], Hi[i]);
        EXPECT_EQ(P.X0()[i], X0[i]);
        EXPECT_EQ(P.Current()[i], X0[i]);
        EXPECT_FALSE(P.Name(i).empty());
    }
    // The slot just past the four variables reads 0.
    EXPECT_EQ(P.XMin()[4], 0.0);
    // The defaults after a load are the Gauss criterion, MueMinSoll 0 and its restriction off; the
    // setter is then checked to take effect.
    EXPECT_EQ(P.Criterion, FKR_Gauss);
    EXPECT_EQ(P.GetMueMinSoll(), 0.0);
    EXPECT_FALSE(P.GetMueMinSollRestriktEnabled());
    P.SetMueMinSollRestriktEnabled(true);
    EXPECT_TRUE(P.GetMueMinSollRestriktEnabled());
}

TEST(ExternProject, EvaluatesTheErrorOfTheCouplerPath)
{
    TExternSelkanOptimisationProject P;
    ASSERT_EQ(P.LoadFromFile(Fixture), TExternLaden::Ok);
    // The prescribed path is the coupler curve of r3 = 92, r4 = 68, K = (47, 18).
    const double Truth[4] = {92, 68, 47, 18};
    TFxResult R;
    P.Evaluate(Truth, R);
    ASSERT_TRUE(R.Valid);
    // At the exact solution the error is 0 within 1e-12, while RawValue stays in (0, 90].
    EXPECT_NEAR(R.Value, 0.0, 1e-12);
    EXPECT_GT(R.RawValue, 0.0);
    EXPECT_LE(R.RawValue, 90.0);

    TFxResult Gauss, Again, Chebyshev;
    P.Evaluate(P.X0(), Gauss);
    P.Evaluate(P.X0(), Again);
    ASSERT_TRUE(Gauss.Valid);
    // Evaluating the same vector twice gives a bit-identical value.
    EXPECT_EQ(Again.Value, Gauss.Value);
    P.Criterion = FKR_Tschebyschev;
    P.Evaluate(P.X0(), Chebyshev);
    ASSERT_TRUE(Chebyshev.Valid);
    // The largest deviation and the sum of 36 squared deviations.
    EXPECT_GT(Chebyshev.Value, 0.0);
    // If m is the largest deviation and S the sum of the 36 squares, then m² ≤ S ≤ 36·m²; for
    // example, m = 2 puts S between 4 and 144.
    EXPECT_GE(Gauss.Value, Chebyshev.Value * Chebyshev.Value);
    EXPECT_LE(Gauss.Value, 36 * Chebyshev.Value * Chebyshev.Value);
    // The document keeps the last evaluated vector.
    EXPECT_EQ(P.Dokument()->Abmessungen.DGB[1].r3, 90);

    // A linkage that cannot be assembled: not valid, value 0.
    const double Broken[4] = {10, 10, 45, 20};
    TFxResult B;
    // Value is preset to 5, so the check below proves a failed evaluation writes 0 rather than
    // leaving the old value.
    B.Value = 5;
    P.Evaluate(Broken, B);
    EXPECT_FALSE(B.Valid);
    EXPECT_EQ(B.Value, 0.0);
    EXPECT_EQ(B.RawValue, 0.0);
}

TEST(ExternProject, SynthesisImprovesTheErrorAndWritesBackAReadableDocument)
{
    const std::string File = FixtureCopy("synthese");
    TExternSelkanOptimisationProject P;
    ASSERT_EQ(P.LoadFromFile(File), TExternLaden::Ok);
    const int N = P.N();
    std::vector<double> Lo(P.XMin(), P.XMin() + N), Hi(P.XMax(), P.XMax() + N), X0(P.X0(), P.X0() + N);
    TFxResult Start;
    P.Evaluate(X0.data(), Start);
    ASSERT_TRUE(Start.Valid);

    // An invalid evaluation is handed to the strategy as no value, not as a number.
    TStrategyProbe Probe(Lo, Hi, [&P](const std::vector<double> &X) -> std::optional<double> {
        TFxResult R;
        P.Evaluate(X.data(), R);
        if (!R.Valid)
            return std::nullopt;
        return R.Value;
    });
    EXPECT_EQ(Probe.Run(stNelderMead, X0), orFinished);
    ASSERT_EQ(Probe.Best.size(), size_t(N));
    // The best error found must fall below one millionth of the starting error.
    EXPECT_LT(Probe.BestF, Start.Value * 1e-6);
    const double Truth[4] = {92, 68, 47, 18};
    for (int i = 0; i < N; ++i)
        EXPECT_NEAR(Probe.Best[i], Truth[i], 1e-3) << i;

    // Back into the document: X*, then narrower bounds, saved over the file.
    P.SetVector(Probe.Best.data());
    std::vector<double> NewLo = Lo, NewHi = Hi;
    // Only the first lower bound and the fourth upper bound change; the document counts variables
    // from 1, so they appear below as Variablen[1] and Variablen[4].
    NewLo[0] = 85.25;
    NewHi[3] = 25.5;
    P.SetLowerBounds(NewLo.data());
    P.SetUpperBounds(NewHi.data());
    ASSERT_TRUE(P.SaveToFile());

    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    ASSERT_TRUE(GetriebeDatenLaden(*D, File, true));
    EXPECT_NEAR(D->Abmessungen.DGB[1].r3, Probe.Best[0], 1e-9);
    EXPECT_NEAR(D->Abmessungen.DGB[1].r4, Probe.Best[1], 1e-9);
    EXPECT_NEAR(D->Abmessungen.DGB[1].x3K, Probe.Best[2], 1e-9);
    EXPECT_NEAR(D->Abmessungen.DGB[1].y3K, Probe.Best[3], 1e-9);
    EXPECT_EQ(D->Aufgabe.Variablen[1].Untere, 85.25);
    EXPECT_EQ(D->Aufgabe.Variablen[4].Obere, 25.5);
    // An untouched bound keeps its loaded value of 60.
    EXPECT_EQ(D->Aufgabe.Variablen[2].Untere, 60);
    AnalyseAusfuehren(*D);
    EXPECT_TRUE(D->AnalyseGueltig);

    // Loaded again, the saved document starts where the run ended.
    TExternSelkanOptimisationProject Again;
    ASSERT_EQ(Again.LoadFromFile(File), TExternLaden::Ok);
    TFxResult R;
    // The saved vector has become the start vector of the reloaded document.
    Again.Evaluate(Again.X0(), R);
    ASSERT_TRUE(R.Valid);
    EXPECT_LT(R.Value, Start.Value * 1e-6);
}

TEST(ExternProject, HalfReadOrMissingFileIsNeverOptimisedNorWrittenBack)
{
    // The file cut off inside the catalogue.
    std::vector<std::string> Lines;
    ASSERT_TRUE(ReadTextLines(Fixture, Lines));
    const std::string File = FixtureCopy("halb");
    const auto OptiDat = std::find(Lines.begin(), Lines.end(), ":OptiDat");
    ASSERT_NE(OptiDat, Lines.end());
    // Keeps the :OptiDat marker and the 11 lines after it, cutting the catalogue short.
    Lines.erase(OptiDat + 12, Lines.end());
    ASSERT_TRUE(SaveTextLines(File, Lines));
    std::string Before;
    // The bytes before the refused load, to show that nothing is written afterwards.
    ASSERT_TRUE(ReadFileBytes(File, Before));

    TExternSelkanOptimisationProject P;
    EXPECT_EQ(P.LoadFromFile(File), TExternLaden::InhaltFehler);
    EXPECT_EQ(P.N(), 0);
    // A refused load leaves N at 0; saving is refused and evaluation is invalid.
    EXPECT_FALSE(P.SaveToFile());
    const double X[4] = {92, 68, 47, 18};
    TFxResult R;
    P.Evaluate(X, R);
    EXPECT_FALSE(R.Valid);
    std::string After;
    ASSERT_TRUE(ReadFileBytes(File, After));
    EXPECT_EQ(After, Before);

    TExternSelkanOptimisationProject Missing;
    // A missing file gives its own result, DateiFehler, and no file is created by the attempt.
    EXPECT_EQ(Missing.LoadFromFile(File + ".fehlt"), TExternLaden::DateiFehler);
    EXPECT_EQ(Missing.N(), 0);
    EXPECT_FALSE(Missing.SaveToFile());
    EXPECT_FALSE(std::filesystem::exists(File + ".fehlt"));
}

// The main program's largest document is taken whole; a huge file that is no document is refused
// as no readable document, at no more cost than a file of one line, and is never written.
TEST(ExternProject, LargestDocumentLoadsAndAHugeFileIsRefusedWithoutBeingRead)
{
    const std::string Largest = FixtureCopy("gross");
    // The largest design is saved over the copy, and its 250 variables must all be loaded.
    auto D = GroessterEntwurf();
    ASSERT_TRUE(D);
    ASSERT_TRUE(GetriebeDatenSpeichern(*D, Largest));
    TExternSelkanOptimisationProject P;
    ASSERT_EQ(P.LoadFromFile(Largest), TExternLaden::Ok);
    EXPECT_EQ(P.N(), 250);

    const std::string Short = Largest + ".kurz", Huge = Largest + ".riesig";
    // A one-line file that is no document, the baseline cost for the comparison below.
    std::ofstream(Short, std::ios::binary) << "Kein Getriebe\r\n";
    // Cost returns the bytes allocated by one refused load, and checks that the refusal leaves
    // nothing to save.
    const auto Cost = [](const std::string &File) {
        TExternSelkanOptimisationProject Q;
        const uint64_t Before = AllocatedBytes();
        EXPECT_EQ(Q.LoadFromFile(File), TExternLaden::InhaltFehler);
        const uint64_t Bytes = AllocatedBytes() - Before;
        EXPECT_EQ(Q.N(), 0);
        EXPECT_FALSE(Q.SaveToFile());
        return Bytes;
    };
    for (const off_t Size : HugeFileSizes) {
        SCOPED_TRACE(Size);
        ASSERT_TRUE(MakeHugeFile(Huge, Size));
        // Cost(Short) is measured afresh on each pass, so the huge file may cost at most one
        // short-file load plus the allowance.
        EXPECT_LE(Cost(Huge), Cost(Short) + HugeFileAllowance);
        // The file keeps its size, so the refused load never wrote to it.
        EXPECT_EQ(std::filesystem::file_size(Huge), static_cast<uintmax_t>(Size));
        TVortanProject V;
        // The project path refuses the same file and leaves the project not extern.
        EXPECT_EQ(ExternSelkanLaden(V, Huge, FKR_Gauss, false), TExternLoadResult::LoadFailed);
        EXPECT_FALSE(V.IsExtern());
    }
}

TEST(ExternProject, EvaluationAllocatesNothing)
{
    TExternSelkanOptimisationProject P;
    ASSERT_EQ(P.LoadFromFile(Fixture), TExternLaden::Ok);
    TFxResult R;
    // Warm-up run, so the count below excludes any first-time sizing.
    P.Evaluate(P.X0(), R); // first run may size what it needs
    const double X[4] = {91, 69, 46, 19};
    // Counts allocations, not bytes, across two evaluations, one of them with a vector not used
    // before.
    const uint64_t Before = AllocationCount();
    P.Evaluate(X, R);
    P.Evaluate(P.X0(), R);
    const uint64_t Made = AllocationCount() - Before;
    EXPECT_EQ(Made, 0u);
    EXPECT_TRUE(R.Valid);
}

TEST(VortanProject, ExternLoadRefusesMissingFile)
{
    TVortanProject P;
    // A path that cannot exist is refused before the project becomes extern.
    EXPECT_EQ(ExternSelkanLaden(P, "/nonexistent/dokument.skn", FKR_Gauss, false), TExternLoadResult::LoadFailed);
    EXPECT_FALSE(P.IsExtern());
}

TEST(VortanProject, ExternProjectTakesTheTask)
{
    TVortanProject P;
    ASSERT_EQ(ExternSelkanLaden(P, std::string(BVK_TEST_DATA) + "/objective/viergelenk_bahn.skn", FKR_Tschebyschev, false),
              TExternLoadResult::Ok);
    const TVortanData &D = P.Data();
    EXPECT_GE(D.N, 2);
    // The loaded task carries F as "0" and is marked as holding valid formulas.
    EXPECT_EQ(D.Formulas.F, "0");
    EXPECT_TRUE(D.FormulasValid);
    // The criterion passed to ExternSelkanLaden reaches the extern project unchanged.
    EXPECT_EQ(dynamic_cast<TExternSelkanOptimisationProject &>(*P.Extern()).Criterion, FKR_Tschebyschev);
    EXPECT_EQ(P.StateBits() & psExtern, psExtern);
    // Prepare runs before EvaluateFX, and afterwards every one of the FoHCount H values is
    // defined.
    P.Prepare();
    TFxResult R;
    P.EvaluateFX(D.X0.data(), R);
    EXPECT_TRUE(R.Valid);
    EXPECT_EQ(R.Flags & fxMinAngleMissed, 0);
    for (int k = 0; k < FoHCount; ++k) ASSERT_TRUE(P.HValues()[k].Defined);
}
