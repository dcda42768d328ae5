#include "selkan/engine/GetrAnalyse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "selkan/engine/AeussereKraefte.h"
#include "selkan/engine/KinLoeser.h"
#include "selkan/engine/KinTestHilfe.h"
#include "selkan/engine/PolAnalyse.h"

using namespace kintest;

namespace {

void Laufen(TGetriebeDaten &D, bool Pole = false)
{
    AnalyseVorbereiten(D);
    int schritte = 0;
    while (!D.Analyse.Fertig && schritte < 100000) {
        AnalyseSchritt(D, Pole);
        ++schritte;
    }
}

double WinkelAbstand(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return std::fabs(d);
}

} // namespace

TEST(GetrAnalyse, FourBarWholeRunMatchesHandComputation)
{
    auto D = Viergelenk();
    Laufen(*D);
    const TAnalyseDaten &R = D->Analyse;
    ASSERT_TRUE(R.Fertig);
    EXPECT_TRUE(D->AnalyseGueltig);
    EXPECT_TRUE(R.ExtremaGueltig);
    EXPECT_EQ(R.Fehlerzahl, 0);
    for (int k = 1; k <= 181; ++k)
        ASSERT_EQ(R.Marke[k], 1) << k; // marked without poles too
    const TDGBErgebnis &G = *R.DGB[1];
    double mueMin = 90;
    for (int k = 1; k <= 181; k += 15) {
        const double phi = (k - 1) * 2.0 * Rad;
        const double ax = 30 * std::cos(phi), ay = 30 * std::sin(phi);
        double dx = 0, dy = 0;
        KreisSchnitt(ax, ay, 90, 100, 0, 70, true, dx, dy);
        EXPECT_NEAR(G.D.x[k], dx, 1e-9) << k;
        EXPECT_NEAR(G.D.y[k], dy, 1e-9) << k;
        EXPECT_NEAR(R.Antrieb[1]->A.x[k], ax, 1e-12);
        EXPECT_NEAR(R.Antrieb[1]->A.v[k], 300, 1e-9);
        EXPECT_NEAR(WinkelAbstand(R.Antrieb[1]->A.vRichtung[k], (k - 1) * 2.0 + 90), 0, 1e-9);
        EXPECT_NEAR(WinkelAbstand(G.Lage[k], std::atan2(dy, dx - 100) / Rad), 0, 1e-9);
    }
    for (int k = 1; k <= 181; ++k) {
        const double phi = (k - 1) * 2.0 * Rad;
        const double g = std::pow(30 * std::cos(phi) - 100, 2) + std::pow(30 * std::sin(phi), 2);
        double mu = std::acos((90.0 * 90 + 70.0 * 70 - g) / (2 * 90 * 70)) / Rad;
        if (mu > 90)
            mu = 180 - mu;
        mueMin = std::min(mueMin, mu);
        EXPECT_NEAR(G.Mue[k], mu, 1e-9);
    }
    EXPECT_NEAR(G.MueMin, mueMin, 1e-9);
    EXPECT_NEAR(R.MueMin, mueMin, 1e-9);
    // Continuous tables: first value in [0, 360), no jump of 180 or more.
    EXPECT_GE(G.Lage[1], 0.0);
    EXPECT_LT(G.Lage[1], 360.0);
    for (int k = 2; k <= 181; ++k) {
        EXPECT_LT(std::fabs(G.Lage[k] - G.Lage[k - 1]), 180.0);
        EXPECT_LT(std::fabs(G.K.vRichtung[k] - G.K.vRichtung[k - 1]), 180.0);
        EXPECT_LT(std::fabs(R.Antrieb[1]->A.vRichtung[k] - R.Antrieb[1]->A.vRichtung[k - 1]),
                  180.0);
    }
    // The crank pin's velocity direction turns once around.
    EXPECT_NEAR(R.Antrieb[1]->A.vRichtung[181] - R.Antrieb[1]->A.vRichtung[1], 360.0, 1e-9);
    // Maxima.
    double vMax = 0;
    for (int k = 1; k <= 181; ++k)
        vMax = std::max(vMax, std::hypot(G.K.vx[k], G.K.vy[k]));
    EXPECT_DOUBLE_EQ(G.K.vMax, vMax);
    EXPECT_NEAR(R.Antrieb[1]->A.aMax, 3000, 1e-9);
}

TEST(GetrAnalyse, VelocitiesMatchDifferencesOfStoredPositions)
{
    // Fine steps of 0.01 degree at 10 rad/s: dt = 0.01 deg / (10 rad/s).
    auto D = Sechsgliedrig(5);
    for (int k = 1; k <= 5; ++k) {
        D->Steuerung.Tabelle1.Lage[k] = 40 + (k - 1) * 0.01;
        D->Steuerung.Tabelle1.Beschl[k] = 0;
    }
    Laufen(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    const double dt = 0.01 * Rad / 10;
    for (int g = 1; g <= 2; ++g) {
        const TDGBErgebnis &G = *D->Analyse.DGB[g];
        for (const TPunktTabelle *P : {&G.D, &G.K, &G.S}) {
            EXPECT_NEAR(P->vx[3], (P->x[4] - P->x[2]) / (2 * dt), 1e-3 * (1 + P->v[3]));
            EXPECT_NEAR(P->vy[3], (P->y[4] - P->y[2]) / (2 * dt), 1e-3 * (1 + P->v[3]));
            EXPECT_NEAR(P->ax[3], (P->x[4] - 2 * P->x[3] + P->x[2]) / (dt * dt),
                        1e-2 * (1 + P->a[3]));
        }
        EXPECT_NEAR(G.Geschw[3], (G.Lage[4] - G.Lage[2]) * Rad / (2 * dt), 1e-4);
    }
}

TEST(GetrAnalyse, SixBarAssemblesEverywhere)
{
    auto D = Sechsgliedrig();
    Laufen(*D);
    EXPECT_TRUE(D->AnalyseGueltig);
    EXPECT_EQ(D->Analyse.Fehlerzahl, 0);
    const TDGBErgebnis &G2 = *D->Analyse.DGB[2];
    // Group 2 hangs on K of group 1: its first input is that point in every position.
    for (int k = 1; k <= 181; k += 30) {
        EXPECT_EQ(G2.Eingang1.Code, 3);
        EXPECT_NEAR(std::hypot(G2.D.x[k] - D->Analyse.DGB[1]->K.x[k],
                               G2.D.y[k] - D->Analyse.DGB[1]->K.y[k]),
                    100, 1e-9);
        EXPECT_NEAR(std::hypot(G2.D.x[k] - 150, G2.D.y[k] - 60), 80, 1e-9);
    }
    EXPECT_EQ(D->Analyse.DGB[1]->K.Benutzt, 1);
    // The second group's smallest transmission angle is about 59 degrees, the four-bar's 50
    // (law of cosines at the crank angle 0: cos mu = (90^2 + 70^2 - 70^2) / (2 90 70)).
    EXPECT_NEAR(G2.MueMin, 59.0, 0.5);
    EXPECT_NEAR(D->Analyse.MueMin, std::acos(8100.0 / 12600.0) / Rad, 1e-9);
}

TEST(GetrAnalyse, OnePositionOneGroupTakesTwoSteps)
{
    auto D = Viergelenk(1);
    AnalyseVorbereiten(*D);
    AnalyseSchritt(*D);
    EXPECT_FALSE(D->Analyse.StellungFertig);
    EXPECT_FALSE(D->Analyse.Fertig);
    AnalyseSchritt(*D, true);
    EXPECT_TRUE(D->Analyse.StellungFertig);
    EXPECT_TRUE(D->Analyse.Fertig);
    EXPECT_EQ(D->Analyse.Marke[1], 1);
    EXPECT_EQ(PolAnzahl(D->Pole, 1, true), 6); // the poles came with the second step
    EXPECT_FLOAT_EQ(D->Analyse.Fortschritt, 100.0f);
    AnalyseSchritt(*D); // nothing more
    EXPECT_FALSE(D->Analyse.StellungFertig);
}

TEST(GetrAnalyse, ProgressAndAnalysedPositions)
{
    auto D = Viergelenk(90);
    AnalyseVorbereiten(*D);
    while (D->Analyse.Stellung <= 45)
        AnalyseSchritt(*D);
    EXPECT_FLOAT_EQ(D->Analyse.Fortschritt, 50.0f);
    EXPECT_FALSE(StellungAnalysiert(*D, 1)); // not finished yet
    while (!D->Analyse.Fertig)
        AnalyseSchritt(*D);
    EXPECT_TRUE(StellungAnalysiert(*D, 1));
    EXPECT_TRUE(StellungAnalysiert(*D, 90));
    EXPECT_FALSE(StellungAnalysiert(*D, 0));
    EXPECT_FALSE(StellungAnalysiert(*D, 91));
}

TEST(GetrAnalyse, ErrorTexts)
{
    EXPECT_EQ(AnalyseFehlerText(0), "");
    EXPECT_EQ(AnalyseFehlerText(1), "Analysefehler");
    EXPECT_EQ(AnalyseFehlerText(2), "Analysefehler");
    EXPECT_EQ(AnalyseFehlerText(3), "Routine nicht implementiert");
    EXPECT_EQ(AnalyseFehlerText(4), "Abmessungen nicht korrekt");
    EXPECT_EQ(AnalyseFehlerText(5), "Antriebsgeschwindigkeit");
    EXPECT_EQ(AnalyseFehlerText(6), "Folgefehler");
    EXPECT_EQ(AnalyseFehlerText(7), "Fehlerursache unbekannt");
    EXPECT_EQ(AnalyseFehlerText(-1), "");
}

namespace {

// Four-bar as group 1; group 2 an RRP with a 20 mm coupler on the crank pin A (fails when
// |Ay| > 20); group 3 an RRP on K = D of group 2 with a vertical guide through the origin and a
// 45 mm coupler (fails when |Dx of group 2| > 45). The crank angle of each position is given.
std::unique_ptr<TGetriebeDaten> DreiGruppen(std::initializer_list<double> Winkel)
{
    auto D = Viergelenk(int(Winkel.size()));
    GetrStrukturFromString(D->Struktur, "RR_RRR_RRP_0ARRP_2*$");
    int k = 1;
    for (double w : Winkel)
        D->Steuerung.Tabelle1.Lage[k++] = w;
    TDGBAbm &G2 = D->Abmessungen.DGB[2];
    G2.r3 = 20;
    G2.x3K = 20;
    TDGBAbm &G3 = D->Abmessungen.DGB[3];
    G3.r3 = 45;
    G3.gamma4 = 90;
    return D;
}

} // namespace

TEST(GetrAnalyse, FailedGroupMarksLaterGroupsAndSkipsThem)
{
    auto D = DreiGruppen({180, 180, 180, 180, 180, 180, 90, 180, 180});
    ASSERT_TRUE(D->Struktur.Gueltig);
    AnalyseVorbereiten(*D);
    TDGBErgebnis &G3 = *D->Analyse.DGB[3];
    G3.D.x[7] = 12345; // must survive: group 3 is not analysed in position 7
    while (!D->Analyse.Fertig)
        AnalyseSchritt(*D);
    const TAnalyseDaten &R = D->Analyse;
    EXPECT_EQ(R.Marke[7], 2);
    EXPECT_EQ(R.Marke[6], 1);
    EXPECT_EQ(R.Marke[8], 1);
    EXPECT_EQ(R.Fehlercode[0], 0);
    EXPECT_EQ(R.Fehlercode[1], 0);
    EXPECT_EQ(R.Fehlercode[2], 2);
    EXPECT_EQ(R.Fehlercode[3], 6);
    EXPECT_EQ(R.Fehlercode[4], -1);
    EXPECT_EQ(R.Fehlerzahl, 1);
    EXPECT_EQ(G3.D.x[7], 12345);
    EXPECT_FALSE(D->AnalyseGueltig);
    EXPECT_FALSE(R.ExtremaGueltig);
    EXPECT_EQ(R.MueMin, 0);
    EXPECT_FALSE(StellungAnalysiert(*D, 7));
    EXPECT_TRUE(StellungAnalysiert(*D, 8));
}

TEST(GetrAnalyse, OwnErrorReplacesConsequentialMark)
{
    // Position 3: group 2 fails (group 3 marked 6); position 5: group 3 fails on its own;
    // position 6: group 2 fails again, group 3 keeps its own code.
    auto D = DreiGruppen({180, 180, 90, 180, 0, 90, 180});
    Laufen(*D);
    const TAnalyseDaten &R = D->Analyse;
    EXPECT_EQ(R.Fehlercode[2], 2);
    EXPECT_EQ(R.Fehlercode[3], 2);
    EXPECT_EQ(R.Fehlerzahl, 3);
    const int marke[] = {1, 1, 2, 1, 2, 2, 1};
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(R.Marke[k], marke[k - 1]) << k;
}

TEST(GetrAnalyse, StandingDriveWithForcesGivesCode5)
{
    auto D = Viergelenk(4);
    for (int k = 1; k <= 4; ++k)
        D->Steuerung.Tabelle1.Geschw[k] = 0;
    Laufen(*D);
    EXPECT_TRUE(D->AnalyseGueltig); // without forces no error

    D->Kraefte.Definiert = true;
    D->Kraefte.Punkte = 1;
    D->Kraefte.Stellungen = 4;
    D->Kraefte.DGBAnzahl = 1;
    D->Kraefte.Angriff[1][KraftK].Gesetzt = true;
    D->Kraefte.Angriff[1][KraftK].Betrag.Fill(10);
    Laufen(*D, true);
    const TAnalyseDaten &R = D->Analyse;
    EXPECT_FALSE(D->AnalyseGueltig);
    EXPECT_EQ(R.Fehlercode[0], 5);
    EXPECT_EQ(R.Fehlercode[1], 6);
    EXPECT_EQ(R.Fehlerzahl, 4);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(R.Marke[k], 2);
        EXPECT_EQ(PolAnzahl(D->Pole, k, true), 0); // no poles for a failed position
    }
}

TEST(GetrAnalyse, DimensionErrorsAndMissingSolvers)
{
    auto K = Viergelenk(2);
    K->Struktur.Antrieb = 3; // a drive without solver
    Laufen(*K);
    EXPECT_EQ(K->Analyse.Fehlercode[0], 3);
    EXPECT_EQ(K->Analyse.Fehlercode[1], 6);

    auto D = Viergelenk(3);
    D->Abmessungen.Antrieb[1].r2 = 0;
    Laufen(*D);
    EXPECT_EQ(D->Analyse.Fehlercode[0], 4);
    EXPECT_EQ(D->Analyse.Fehlercode[1], 6);
    EXPECT_EQ(D->Analyse.Fehlerzahl, 3);

    auto E = Viergelenk(2);
    E->Struktur.DGBTyp[1] = 7; // no solver
    Laufen(*E);
    EXPECT_EQ(E->Analyse.Fehlercode[0], 0);
    EXPECT_EQ(E->Analyse.Fehlercode[1], 3);
}

TEST(GetrAnalyse, SliderCrankStrokeIgnoresStaleAndFailedPositions)
{
    auto D = Schubkurbel();
    Laufen(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    const TDGBErgebnis &G = *D->Analyse.DGB[1];
    // s runs from r3 - r2 = 60 to r3 + r2 = 120.
    EXPECT_NEAR(G.HubLaenge, 60, 1e-9);
    EXPECT_NEAR(G.HubX, 60, 1e-9);
    EXPECT_NEAR(G.HubY, 0, 1e-12);
    EXPECT_EQ(G.HubRichtung, 0);

    // Now a coupler of 20 on the same crank: only positions with |Ay| <= 20 assemble; the old
    // values 60 ... 120 at the failed positions must not count.
    D->Abmessungen.DGB[1].r3 = 20;
    Laufen(*D);
    ASSERT_FALSE(D->AnalyseGueltig);
    double sMin = 1e9, sMax = -1e9;
    int erste = 0;
    for (int k = 1; k <= 181; ++k) {
        const double phi = (k - 1) * 2.0 * Rad;
        const double ay = 30 * std::sin(phi);
        if (std::fabs(ay) > 20)
            continue;
        const double s = 30 * std::cos(phi) + std::sqrt(400 - ay * ay);
        if (erste == 0)
            erste = k;
        sMin = std::min(sMin, s);
        sMax = std::max(sMax, s);
    }
    EXPECT_NEAR(G.HubLaenge, sMax - sMin, 1e-9);
    EXPECT_NEAR(G.HubX, sMin, 1e-9);
}

TEST(GetrAnalyse, PlaneAnglesReferToFirstSolvedPositionOfThisRun)
{
    // Group 2 (20 mm coupler on A) cannot be assembled in position 1 (crank at 90 degrees).
    auto D = DreiGruppen({90, 180, 200, 160});
    D->Abmessungen.DGB[2].w3K = 7;
    Laufen(*D);
    const TDGBErgebnis &G = *D->Analyse.DGB[2];
    EXPECT_EQ(D->Analyse.Marke[1], 2);
    EXPECT_EQ(G.K.beta[2], 7);
    // Coupler direction now minus at position 2, both from this run's values.
    for (int k = 3; k <= 4; ++k) {
        const double ax = 30 * std::cos(D->Steuerung.Tabelle1.Lage[k] * Rad);
        const double ay = 30 * std::sin(D->Steuerung.Tabelle1.Lage[k] * Rad);
        const double s = ax + std::sqrt(400 - ay * ay);
        const double s2 = -30 + 20;
        const double erwartet = 7 + (std::atan2(-ay, s - ax) - std::atan2(0.0, s2 + 30)) / Rad;
        EXPECT_NEAR(WinkelAbstand(G.K.beta[k], erwartet), 0, 1e-9) << k;
    }
}

TEST(GetrAnalyse, PolesClearedByNextRunWithoutPoles)
{
    auto D = Viergelenk(5);
    Laufen(*D, true);
    PoleVollstaendigPruefen(*D);
    EXPECT_TRUE(D->PoleVollstaendig);
    EXPECT_EQ(PolAnzahl(D->Pole, 3, true), 6);
    Laufen(*D, false);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(PolAnzahl(D->Pole, k, true), 0);
    EXPECT_FALSE(D->PoleVollstaendig);
    AnalyseAusfuehren(*D); // without poles the document is analysed but not complete in poles
    EXPECT_TRUE(D->AnalyseGueltig);
    EXPECT_FALSE(D->PoleVollstaendig);
    AnalyseAusfuehren(*D, true);
    EXPECT_TRUE(D->PoleVollstaendig);
}

TEST(GetrAnalyse, RunNeedsValidData)
{
    auto D = Viergelenk(3);
    D->DatenGueltig = false;
    AnalyseAusfuehren(*D);
    EXPECT_FALSE(D->Analyse.Fertig);
    EXPECT_FALSE(D->AnalyseGueltig);
}

TEST(GetrAnalyse, ContinuousAngleTable)
{
    TGstDoubles w{};
    w[1] = -30;
    w[2] = 170;
    w[3] = -175;
    w[4] = 178;
    WinkelStetig(w, 4);
    EXPECT_DOUBLE_EQ(w[1], 330);
    EXPECT_DOUBLE_EQ(w[2], 170); // 170 - 330 = -160
    EXPECT_DOUBLE_EQ(w[3], 185);
    EXPECT_DOUBLE_EQ(w[4], 178);
}

// After a wrap the turns added to one value carry over to the next; a difference of exactly
// -180 stays, +180 does not, and the number of turns changes again where the carried one no
// longer fits.
TEST(GetrAnalyse, ContinuousAngleTableCarriesTurnsExactlyAtTheBoundaries)
{
    struct Fall {
        double Roh, Stetig;
    };
    const Fall f[] = {
        {10, 10},          {-170, -170},       // -180: kept
        {20, -340},        {-160, -520},       // 190 and +180: a turn each
        {30, -690},        {29.95, -690.05},   {-150, -870},
        {50, -1030},       {-179.95, -899.95}, // three turns, then back to two
        {180, -900},       {-180, -900},       {179.95, -900.05},
        {-0.0, -1080},     {0, -1080},
    };
    const int n = int(std::size(f));
    TGstDoubles w{};
    for (int k = 1; k <= n; ++k)
        w[k] = f[k - 1].Roh;
    WinkelStetig(w, n);
    for (int k = 1; k <= n; ++k)
        EXPECT_NEAR(w[k], f[k - 1].Stetig, 1e-9) << k;

    // A value that is not finite stays; the next one starts afresh from its raw value.
    TGstDoubles u{};
    const double roh[] = {350, -5, std::nan(""), 40, -175, 178};
    const double stetig[] = {350, 355, 0, 40, 185, 178};
    for (int k = 1; k <= 6; ++k)
        u[k] = roh[k - 1];
    WinkelStetig(u, 6);
    for (int k = 1; k <= 6; ++k) {
        if (k == 3)
            EXPECT_TRUE(std::isnan(u[k]));
        else
            EXPECT_DOUBLE_EQ(u[k], stetig[k - 1]) << k;
    }
}

// The guide and piston geometry is taken once per run: a second run after a changed dimension
// must use the new one.
TEST(GetrAnalyse, FixedGeometryFollowsChangedDimensions)
{
    auto D = Dokument("RR_RRP_$", 37, 0, 10);
    D->Abmessungen.Antrieb[1].r2 = 30;
    D->Abmessungen.DGB[1].r3 = 90;
    Laufen(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    D->Abmessungen.DGB[1].gamma4 = 90; // the guide is now the y axis
    Laufen(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    const TDGBErgebnis &G = *D->Analyse.DGB[1];
    const TAntriebErgebnis &A = *D->Analyse.Antrieb[1];
    for (int k = 1; k <= 37; ++k) {
        EXPECT_NEAR(G.D.x[k], 0, 1e-9) << k;
        EXPECT_NEAR(std::hypot(G.D.x[k] - A.A.x[k], G.D.y[k] - A.A.y[k]), 90, 1e-9) << k;
    }

    // Piston: the lever point H lies rh from A0 and the cylinder length w from H0.
    auto P = Dokument("TRRRRR_$", 21, 50, 1);
    TAntriebAbm &M = P->Abmessungen.Antrieb[1];
    M.r2 = 30;
    M.rh = 40;
    M.delta = 45;
    M.xH0 = -60;
    M.yH0 = -20;
    Laufen(*P);
    M.xH0 = -50;
    Laufen(*P);
    const TAntriebErgebnis &B = *P->Analyse.Antrieb[1];
    for (int k = 1; k <= 21; ++k) {
        ASSERT_EQ(P->Analyse.Fehlercode[0], 0);
        EXPECT_NEAR(std::hypot(B.H.x[k], B.H.y[k]), 40, 1e-9) << k;
        EXPECT_NEAR(std::hypot(B.H.x[k] + 50, B.H.y[k] + 20), 50 + (k - 1), 1e-9) << k;
    }
}

TEST(GetrAnalyse, SliderDriveAndDoubleSliderStrokes)
{
    const double s[] = {5, 15, 25, 45, 35};
    for (double gamma : {30.0, 120.0, 180.0}) {
        auto D = Dokument("PR_RPP_$", 5);
        for (int k = 1; k <= 5; ++k)
            D->Steuerung.Tabelle1.Lage[k] = s[k - 1];
        D->Abmessungen.Antrieb[1].gamma2 = gamma;
        D->Abmessungen.Antrieb[1].e2 = 10;
        D->Abmessungen.DGB[1].gamma4 = 90; // a vertical guide through the origin
        Laufen(*D);
        ASSERT_TRUE(D->AnalyseGueltig) << gamma;
        const TAntriebErgebnis &A = *D->Analyse.Antrieb[1];
        const double c = std::cos(gamma * Rad), sn = std::sin(gamma * Rad);
        // The slider runs from s = 5 to s = 45.
        EXPECT_NEAR(A.HubLaenge, 40, 1e-9) << gamma;
        EXPECT_NEAR(A.HubX, 5 * c - 10 * sn, 1e-9) << gamma;
        EXPECT_NEAR(A.HubY, 5 * sn + 10 * c, 1e-9) << gamma;
        EXPECT_EQ(A.HubRichtung, gamma);
        // D follows the height of A on the vertical guide.
        double yMin = 1e9, yMax = -1e9;
        for (double si : s) {
            yMin = std::min(yMin, si * sn + 10 * c);
            yMax = std::max(yMax, si * sn + 10 * c);
        }
        const TDGBErgebnis &G = *D->Analyse.DGB[1];
        EXPECT_NEAR(G.HubLaenge, yMax - yMin, 1e-9) << gamma;
        EXPECT_NEAR(G.HubY, yMin, 1e-9) << gamma;
        EXPECT_NEAR(G.HubX, 0, 1e-9) << gamma;
        EXPECT_EQ(G.Mue[3], 90);
        // Travel of the slider on link 4: -(x1 - Dx) / sin 90.
        EXPECT_NEAR(G.Schieberweg[2], -(15 * c - 10 * sn), 1e-9);
        EXPECT_LE(G.SchieberMin, G.SchieberMax);
    }
}
