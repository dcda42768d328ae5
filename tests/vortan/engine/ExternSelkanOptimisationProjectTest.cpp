/*
 * Checks the error measures and the optimisation project built on a linkage document.
 * WinkelAbstand and FehlerkriteriumBerechnen get hand-made actual values and catalogues through
 * TFehlerFall. OptVarWertSetzen is driven on a cleared document. TExternSelkanOptimisationProject
 * loads the four-variable fixture, evaluates it, is optimised by Nelder-Mead through
 * TStrategyProbe and is saved back. Tests that save work on a copy from FixtureCopy, and a project
 * whose load failed must give no valid evaluation and refuse to save.
 */
#include "support/AllocationCounter.h"
#include "vortan/engine/ExternSelkanOptimisationProject.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "vortan/engine/OptStrategy.h"
#include "shared/SafeFile.h"
#include "StrategyProbe.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Tests that only read use this path directly; any test that saves uses FixtureCopy instead.
const std::string Fixture = std::string(BVK_TEST_DATA) + "/objective/viergelenk_bahn.skn";

// A copy of the fixture in a fresh folder, so the test may save over it.
std::string FixtureCopy(const std::string &Name)
{
    // Each Name gets its own folder under the test temp directory, and overwrite_existing lets a
    // rerun replace the old copy.
    const std::filesystem::path Dir = std::filesystem::path(testing::TempDir()) / ("extern_" + Name);
    std::filesystem::create_directories(Dir);
    const std::filesystem::path Copy = Dir / "dokument.skn";
    std::filesystem::copy_file(Fixture, Copy, std::filesystem::copy_options::overwrite_existing);
    return Copy.string();
}

// Hand-made actual values of P positions for the error measure.
struct TFehlerFall {
    TIstWerte I;
    TForderungskatalog K;
    // Held so that Fehler can pass a result object; the guidance tests fill its point velocities.
    std::unique_ptr<TDGBErgebnis> Ergebnis = std::make_unique<TDGBErgebnis>();

    TFehlerFall(int Klasse, int P, bool Schieber = false)
    {
        I.Klasse = uint16_t(Klasse);
        I.Stellungen = P;
        I.Gueltig = true;
        I.SchieberAbtrieb = Schieber;
        // 90 lies above the transmission-angle targets 0 and 40 used here, so no case meets the
        // penalty unless it lowers MueMin.
        I.MueMin = 90;
        K.Klasse = int16_t(Klasse);
        K.Anzahl = int16_t(P);
    }
    double Fehler(int Kriterium, double MueMinSoll = 0)
    {
        FehlerkriteriumBerechnen(I, K, Kriterium, MueMinSoll, Ergebnis.get());
        EXPECT_TRUE(I.FehlerBerechnet);
        return I.Fehler;
    }
};

} // namespace

TEST(WinkelAbstand, TakesTheShortWayRound)
{
    struct Case {
        double a, b, Expected;
    };
    // Rotary angles take the shorter way: 0 against -190 is 170, and 0 against 1e6 is 1e6 -
    // 2777*360 = 280, so 80.
    for (const Case &C : {Case{350, 10, 20}, Case{10, 350, 20}, Case{0, 180, 180}, Case{0, -180, 180},
                          Case{0, 540, 180}, Case{0, -190, 170}, Case{0, 720.5, 0.5}, Case{-725, 0, 5},
                          Case{30, 30, 0}, Case{0, 1e6, 80}})
        EXPECT_NEAR(WinkelAbstand(C.a, C.b), C.Expected, 1e-9) << C.a << " " << C.b;
}

// Position 1 gives 20 (350 against 10, wrapped). Position 2 gives 5 for position, 2*|4-1| = 6 for
// velocity and 0.5*|3-(-1)| = 2 for acceleration. Gauss squares every term, while Chebyshev takes
// the largest per-position sum, max(20, 13).
TEST(Fehlerkriterium, RotaryOutputWrapsTheAngleSlidingOutputDoesNot)
{
    TFehlerFall F(4, 2);
    F.K.T[0][1] = 350;
    F.I.Tabelle[1][1] = 10; // 20 degrees apart
    F.K.T[0][2] = 0;
    F.I.Tabelle[1][2] = 5;
    F.K.T[1][1] = F.K.T[1][2] = 1;
    // Velocity and acceleration: weights 2 and 0.5 on deviations 3 and 4 at position 2.
    F.K.T[2][2] = 1;
    F.I.Tabelle[2][2] = 4;
    F.K.T[3][2] = 2;
    F.K.T[4][2] = -1;
    F.I.Tabelle[3][2] = 3;
    F.K.T[5][2] = 0.5;
    EXPECT_DOUBLE_EQ(F.Fehler(FehlerNachGauss), 20.0 * 20 + (5 * 5 + 6 * 6 + 2 * 2));
    EXPECT_DOUBLE_EQ(F.Fehler(FehlerNachTschebyscheff), std::max(20.0, 5 + 6 + 2.0));

    TFehlerFall S(4, 1, true);
    S.K.T[0][1] = 350;
    S.I.Tabelle[1][1] = 10;
    S.K.T[1][1] = 1;
    // A sliding output subtracts plainly, so 350 against 10 gives 340.
    EXPECT_DOUBLE_EQ(S.Fehler(FehlerNachTschebyscheff), 340);
}

// Weights of -1 make every term negative, so the Chebyshev maximum stays at its start 0 while
// Gauss squares them: 100 + 400 + 900.
TEST(Fehlerkriterium, ChebyshevStartsFromZero)
{
    TFehlerFall F(8, 3);
    for (int i = 1; i <= 3; ++i) {
        F.K.T[0][i] = 0;
        F.I.Tabelle[1][i] = 10.0 * i;
        F.K.T[1][i] = -1; // negative weights: every term below 0
    }
    EXPECT_DOUBLE_EQ(F.Fehler(FehlerNachTschebyscheff), 0);
    EXPECT_DOUBLE_EQ(F.Fehler(FehlerNachGauss), 100 + 400 + 900);
}

TEST(Fehlerkriterium, GuidanceTermsWithThePointSpeed)
{
    // Point K: x off by 3, y off by 4, plane angle 350 against 20 (30 apart) with weight 0.5,
    // speed 12 against 10 with weight 2.
    struct Case {
        int Klasse;
        double Speed; // the speed the error sees
    };
    // Classes 128 and 132 see the K velocity (0, -12), 129 and 133 the S velocity (7, 0), 130 and
    // 135 none. For 129, d = 2*|7-10| = 6, so Gauss is 9+16+225+36 = 286 and Chebyshev is 5+15+6 =
    // 26.
    for (const Case &C : {Case{128, 12}, Case{132, 12}, Case{129, 7}, Case{133, 7}, Case{130, 0}, Case{135, 0}}) {
        TFehlerFall F(C.Klasse, 1);
        F.I.Tabelle[1][1] = 3;
        F.I.Tabelle[2][1] = 4;
        F.I.Tabelle[3][1] = 20;
        F.K.T[4][1] = 350;
        F.K.T[1][1] = F.K.T[3][1] = 1;
        F.K.T[5][1] = 0.5;
        F.K.T[6][1] = 10;
        F.K.T[7][1] = 2;
        // The speed is the magnitude of the point's velocity.
        F.Ergebnis->K.vx[1] = 0;
        F.Ergebnis->K.vy[1] = -12;
        F.Ergebnis->S.vx[1] = 7;
        F.Ergebnis->S.vy[1] = 0;
        const double d = 2 * std::fabs(C.Speed - 10);
        EXPECT_DOUBLE_EQ(F.Fehler(FehlerNachGauss), 9 + 16 + 225 + d * d) << C.Klasse;
        EXPECT_DOUBLE_EQ(F.Fehler(FehlerNachTschebyscheff), 5 + 15 + d) << C.Klasse;
    }
}

TEST(Fehlerkriterium, MissedMinimumTransmissionAnglePenalty)
{
    struct Case {
        double Actual;
        double Gauss, Chebyshev;
    };
    // Actual 35 below the target 40 gives 150 by Chebyshev and its square by Gauss; at or above
    // the target, or with target 0, nothing.
    for (const Case &C : {Case{35, 22500, 150}, Case{40, 0, 0}, Case{45, 0, 0}}) {
        TFehlerFall F(4, 1);
        F.I.MueMin = C.Actual;
        EXPECT_DOUBLE_EQ(F.Fehler(FehlerNachGauss, 40), C.Gauss) << C.Actual;
        EXPECT_DOUBLE_EQ(F.Fehler(FehlerNachTschebyscheff, 40), C.Chebyshev) << C.Actual;
        EXPECT_DOUBLE_EQ(F.Fehler(FehlerNachGauss, 0), 0);
    }
}

TEST(Fehlerkriterium, InvalidActualValuesGiveNoError)
{
    TFehlerFall F(4, 1);
    F.I.Gueltig = false;
    // Preset to true so that the test sees the invalid values clear it; the call passes no result
    // object.
    F.I.FehlerBerechnet = true;
    FehlerkriteriumBerechnen(F.I, F.K, FehlerNachGauss, 0);
    EXPECT_FALSE(F.I.FehlerBerechnet);
}

// Ids from 8192 address the drive table: 8192 shifts every position, and 8192+k shifts every
// position in the block of position k. With id 8192+2 and x = 25, position 2 moves from 10 by 15,
// so block 1 gives 25, 35 and 65.
TEST(OptVarWertSetzen, DriveTableVariablesMoveTheirBlock)
{
    auto D = GetriebeDatenNew();
    ASSERT_TRUE(D);
    GetriebeDatenClear(*D);
    D->Steuerung.Stellungen = 6;
    const int Blocks[6] = {0, 1, 1, 2, 0, 1};
    for (int k = 1; k <= 6; ++k) {
        D->Steuerung.Tabelle1.Lage[k] = 10.0 * (k - 1);
        D->Steuerung.blkdef[k] = Blocks[k - 1];
    }
    // Position 7 lies past Stellungen and must keep 777 in every case.
    D->Steuerung.Tabelle1.Lage[7] = 777; // beyond the positions
    struct Case {
        uint16_t Id;
        double x;
        std::vector<double> Expected;
    };
    const Case Cases[] = {
        {8192, 5, {5, 15, 25, 35, 45, 55}},       // the whole table
        {8192 + 2, 25, {0, 25, 35, 30, 40, 65}},  // block 1: positions 2, 3, 6 move by 15
        {8192 + 4, 33, {0, 10, 20, 33, 40, 50}},  // block 2 holds position 4 only
        {8192 + 5, -1, {0, 10, 20, 30, -1, 50}},  // block 0 moves alone
        {8192 + 1, 7, {7, 10, 20, 30, 40, 50}},   // block 0
        {8192 + 6, 60, {0, 20, 30, 30, 40, 60}},  // block 1 from position 6
        {8192 + 7, 99, {0, 10, 20, 30, 40, 50}},  // beyond the 6 positions: nothing
        {8192 + 181, 99, {0, 10, 20, 30, 40, 50}},
    };
    for (const Case &C : Cases) {
        // Reset before each case so that shifts from earlier cases do not pile up.
        for (int k = 1; k <= 6; ++k)
            D->Steuerung.Tabelle1.Lage[k] = 10.0 * (k - 1);
        TOptVariable V;
        OptVarInit(V);
        OptVarIdSetzen(V, C.Id);
        OptVarBindenEinzeln(V);
        ASSERT_EQ(V.Bindung, OptVarAntriebstabelle) << C.Id;
        OptVarWertSetzen(V, C.x, *D);
        for (int k = 1; k <= 6; ++k)
            EXPECT_DOUBLE_EQ(D->Steuerung.Tabelle1.Lage[k], C.Expected[k - 1]) << C.Id << " k " << k;
        EXPECT_EQ(D->Steuerung.Tabelle1.Lage[7], 777);
    }

    // A dimension variable writes its value; an unbound one nothing.
    TOptVariable R3;
    OptVarInit(R3);
    // Id 64+3 binds r3 of DGB[1]; once the binding is dropped, writing 1.0 leaves 91.5 in place.
    OptVarIdSetzen(R3, 64 + 3);
    OptVarBindenEinzeln(R3);
    OptVarWertSetzen(R3, 91.5, *D);
    EXPECT_EQ(D->Abmessungen.DGB[1].r3, 91.5);
    OptVarBindungLoesen(R3);
    OptVarWertSetzen(R3, 1.0, *D);
    EXPECT_EQ(D->Abmessungen.DGB[1].r3, 91.5);
}

// After loading, Current equals X0, entries past N read 0, the criterion is Gauss, and the
// MueMinSoll restriction is off until it is set.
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
    EXPECT_EQ(P.XMin()[4], 0.0);
    EXPECT_EQ(P.Criterion, FehlerNachGauss);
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
    EXPECT_NEAR(R.Value, 0.0, 1e-12);
    EXPECT_GT(R.RawValue, 0.0);
    EXPECT_LE(R.RawValue, 90.0);

    TFxResult Gauss, Again, Chebyshev;
    P.Evaluate(P.X0(), Gauss);
    P.Evaluate(P.X0(), Again);
    ASSERT_TRUE(Gauss.Valid);
    EXPECT_EQ(Again.Value, Gauss.Value);
    P.Criterion = FehlerNachTschebyscheff;
    P.Evaluate(P.X0(), Chebyshev);
    ASSERT_TRUE(Chebyshev.Valid);
    // The largest deviation and the sum of 36 squared deviations.
    EXPECT_GT(Chebyshev.Value, 0.0);
    // The Gauss sum of 36 squares lies between the square of the largest deviation and 36 times
    // that square.
    EXPECT_GE(Gauss.Value, Chebyshev.Value * Chebyshev.Value);
    EXPECT_LE(Gauss.Value, 36 * Chebyshev.Value * Chebyshev.Value);
    // The document keeps the last evaluated vector.
    EXPECT_EQ(P.Dokument()->Abmessungen.DGB[1].r3, 90);

    // A linkage that cannot be assembled: not valid, value 0.
    const double Broken[4] = {10, 10, 45, 20};
    TFxResult B;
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

    // Invalid evaluations reach the strategy as no value rather than as 0.
    TStrategyProbe Probe(Lo, Hi, [&P](const std::vector<double> &X) -> std::optional<double> {
        TFxResult R;
        P.Evaluate(X.data(), R);
        if (!R.Valid)
            return std::nullopt;
        return R.Value;
    });
    EXPECT_EQ(Probe.Run(stNelderMead, X0), orFinished);
    ASSERT_EQ(Probe.Best.size(), size_t(N));
    // Nelder-Mead from X0 must cut the error below a millionth of the start and land within 1e-3
    // of the true dimensions.
    EXPECT_LT(Probe.BestF, Start.Value * 1e-6);
    const double Truth[4] = {92, 68, 47, 18};
    for (int i = 0; i < N; ++i)
        EXPECT_NEAR(Probe.Best[i], Truth[i], 1e-3) << i;

    // Back into the document: X*, then narrower bounds, saved over the file.
    P.SetVector(Probe.Best.data());
    std::vector<double> NewLo = Lo, NewHi = Hi;
    // Only the lower bound of variable 1 and the upper bound of variable 4 change; Variablen
    // counts from 1 in the reloaded document, and variable 2 keeps 60.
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
    EXPECT_EQ(D->Aufgabe.Variablen[2].Untere, 60);
    // The saved dimensions must also give a valid full analysis.
    AnalyseAusfuehren(*D);
    EXPECT_TRUE(D->AnalyseGueltig);

    // Loaded again, the saved document starts where the run ended.
    TExternSelkanOptimisationProject Again;
    ASSERT_EQ(Again.LoadFromFile(File), TExternLaden::Ok);
    TFxResult R;
    // X0 of the reloaded project is the saved X*, so its error stays below the same millionth.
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
    // Keeps ":OptiDat" and the eleven lines after it, cutting the file inside the catalogue.
    Lines.erase(OptiDat + 12, Lines.end());
    ASSERT_TRUE(SaveTextLines(File, Lines));
    std::string Before;
    ASSERT_TRUE(ReadFileBytes(File, Before));

    TExternSelkanOptimisationProject P;
    // A content failure leaves N at 0, and saving is refused, so the file bytes stay as they were.
    EXPECT_EQ(P.LoadFromFile(File), TExternLaden::InhaltFehler);
    EXPECT_EQ(P.N(), 0);
    EXPECT_FALSE(P.SaveToFile());
    const double X[4] = {92, 68, 47, 18};
    TFxResult R;
    P.Evaluate(X, R);
    EXPECT_FALSE(R.Valid);
    std::string After;
    ASSERT_TRUE(ReadFileBytes(File, After));
    EXPECT_EQ(After, Before);

    TExternSelkanOptimisationProject Missing;
    // A missing file reports DateiFehler, and the failed save must not create it.
    EXPECT_EQ(Missing.LoadFromFile(File + ".fehlt"), TExternLaden::DateiFehler);
    EXPECT_EQ(Missing.N(), 0);
    EXPECT_FALSE(Missing.SaveToFile());
    EXPECT_FALSE(std::filesystem::exists(File + ".fehlt"));
}

TEST(ExternProject, EvaluationAllocatesNothing)
{
    TExternSelkanOptimisationProject P;
    ASSERT_EQ(P.LoadFromFile(Fixture), TExternLaden::Ok);
    TFxResult R;
    // Counting starts only after this first run, so two more evaluations with other vectors must
    // allocate nothing.
    P.Evaluate(P.X0(), R); // first run may size what it needs
    const double X[4] = {91, 69, 46, 19};
    const uint64_t Before = AllocationCount();
    P.Evaluate(X, R);
    P.Evaluate(P.X0(), R);
    const uint64_t Made = AllocationCount() - Before;
    EXPECT_EQ(Made, 0u);
    EXPECT_TRUE(R.Valid);
}

// The objective's run leaves the magnitudes out of the tables; the speed term must still be the
// one of the full analysis: with a speed target the error is the one without it plus the speed
// terms from the full analysis's magnitude of the guided point's velocity.
TEST(ExternProject, SpeedTermOfAGuidanceTaskAsWithTheFullAnalysis)
{
    TExternSelkanOptimisationProject P;
    ASSERT_EQ(P.LoadFromFile(Fixture), TExternLaden::Ok);
    TGetriebeDaten &D = *P.Dokument();
    const int Klasse = D.Aufgabe.Katalog.Klasse;
    ASSERT_TRUE(KlasseFuehrung(Klasse)) << Klasse;
    TFxResult Ohne;
    P.Evaluate(P.X0(), Ohne);
    ASSERT_TRUE(Ohne.Valid);

    TForderungskatalog &K = D.Aufgabe.Katalog;
    for (int i = 1; i <= MaxStellungen; ++i) {
        // Speed targets 100+i with weights 0.01*(1 + i%3), so position 1 gets target 101 and
        // weight 0.02, and position 3 gets weight 0.01.
        K.T[6][i] = 100 + i;
        K.T[7][i] = 0.01 * (1 + i % 3);
    }
    TFxResult Mit;
    P.Evaluate(P.X0(), Mit);
    ASSERT_TRUE(Mit.Valid);

    // Copied after the targets were set, so the full analysis sees the same catalogue as the
    // objective.
    auto Voll = std::make_unique<TGetriebeDaten>(D);
    AnalyseAusfuehren(*Voll);
    ASSERT_TRUE(Voll->AnalyseGueltig);
    const TDGBErgebnis &E = *Voll->Analyse.DGB[Voll->Struktur.AktDGB];
    // Classes 129 and 133 guide the S point and the others the K point, matching the guidance test
    // above.
    const TPunktTabelle &Punkt = (Klasse == 129 || Klasse == 133) ? E.S : E.K;
    double Summe = 0;
    for (int i = 1; i <= Voll->Aufgabe.IstWerte.Stellungen; ++i) {
        const double d = K.T[7][i] * std::fabs(Punkt.v[i] - K.T[6][i]);
        Summe += d * d;
    }
    // Above 1, the speed terms are large enough for the comparison to mean something; the
    // tolerance scales with the expected total.
    ASSERT_GT(Summe, 1.0);
    EXPECT_NEAR(Mit.Value, Ohne.Value + Summe, 1e-9 * (Ohne.Value + Summe));
}
