// The error measure of a synthesis task against hand-computed values, and writing a variable
// vector into its document.
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/OptiFehler.h"
#include "selkan/engine/VariablenRegister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Hand-made actual values of P positions for the error measure.
struct TFehlerFall {
    // Actual values for the error: class, count, validity, slider flag, MueMin and the tables the
    // test fills in.
    TIstWerte I;
    TForderungskatalog K;
    // The group result supplies the point velocities that the speed terms of the guidance classes
    // use.
    std::unique_ptr<TDGBErgebnis> Ergebnis = std::make_unique<TDGBErgebnis>();

    // MueMin starts at 90, so the angle penalty stays off unless a test lowers it below the
    // target.
    TFehlerFall(int Klasse, int P, bool Schieber = false)
    {
        I.Klasse = uint16_t(Klasse);
        I.Stellungen = P;
        I.Gueltig = true;
        I.SchieberAbtrieb = Schieber;
        I.MueMin = 90;
        K.Klasse = int16_t(Klasse);
        K.Anzahl = int16_t(P);
    }
    // A target of 0 for MueMin turns the angle penalty off.
    double Fehler(TFehlerkrit Kriterium, double MueMinSoll = 0)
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
    // Distances are folded into 0 to 180; for example 0 and 1e6 differ by 280 modulo 360, which is
    // 80 the short way.
    for (const Case &C : {Case{350, 10, 20}, Case{10, 350, 20}, Case{0, 180, 180}, Case{0, -180, 180},
                          Case{0, 540, 180}, Case{0, -190, 170}, Case{0, 720.5, 0.5}, Case{-725, 0, 5},
                          Case{30, 30, 0}, Case{0, 1e6, 80}})
        EXPECT_NEAR(WinkelAbstand(C.a, C.b), C.Expected, 1e-9) << C.a << " " << C.b;
}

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
    // Position 1 wraps 350 against 10 to 20. Position 2 has 5 in position, 2 * |1-4| = 6 in
    // velocity and 0.5 * |-1-3| = 2 in acceleration. Gauss sums the squares, while Chebyshev takes
    // the largest per-position sum, 20 against 13.
    EXPECT_DOUBLE_EQ(F.Fehler(FKR_Gauss), 20.0 * 20 + (5 * 5 + 6 * 6 + 2 * 2));
    EXPECT_DOUBLE_EQ(F.Fehler(FKR_Tschebyschev), std::max(20.0, 5 + 6 + 2.0));

    // With a sliding output, 350 against 10 is a plain difference of 340.
    TFehlerFall S(4, 1, true);
    S.K.T[0][1] = 350;
    S.I.Tabelle[1][1] = 10;
    S.K.T[1][1] = 1;
    EXPECT_DOUBLE_EQ(S.Fehler(FKR_Tschebyschev), 340);
}

TEST(Fehlerkriterium, ChebyshevStartsFromZero)
{
    TFehlerFall F(8, 3);
    for (int i = 1; i <= 3; ++i) {
        F.K.T[0][i] = 0;
        F.I.Tabelle[1][i] = 10.0 * i;
        F.K.T[1][i] = -1; // negative weights: every term below 0
    }
    // The maximum starts at 0, so all-negative sums give 0, while Gauss squares them into 10² +
    // 20² + 30².
    EXPECT_DOUBLE_EQ(F.Fehler(FKR_Tschebyschev), 0);
    EXPECT_DOUBLE_EQ(F.Fehler(FKR_Gauss), 100 + 400 + 900);
}

TEST(Fehlerkriterium, GuidanceTermsWithThePointSpeed)
{
    // Point K: x off by 3, y off by 4, plane angle 350 against 20 (30 apart) with weight 0.5,
    // speed 12 against 10 with weight 2.
    struct Case {
        int Klasse;
        double Speed; // the speed the error sees
    };
    // Classes 128 and 132 use point K's speed of 12, 129 and 133 point S's speed of 7, and 130 and
    // 135 see 0.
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
        // The point is off by 5 (sqrt(9 + 16)) and the angle term is 0.5 * 30 = 15, so Gauss gives
        // 25 + 225 + d² and Chebyshev gives 5 + 15 + d.
        EXPECT_DOUBLE_EQ(F.Fehler(FKR_Gauss), 9 + 16 + 225 + d * d) << C.Klasse;
        EXPECT_DOUBLE_EQ(F.Fehler(FKR_Tschebyschev), 5 + 15 + d) << C.Klasse;
    }
}

TEST(Fehlerkriterium, MissedMinimumTransmissionAnglePenalty)
{
    struct Case {
        double Actual;
        double Gauss, Chebyshev;
    };
    // With a target of 40, an actual 35 adds 150 (30 per degree short) to Chebyshev and 150² to
    // Gauss; at or above the target it adds nothing.
    for (const Case &C : {Case{35, 22500, 150}, Case{40, 0, 0}, Case{45, 0, 0}}) {
        TFehlerFall F(4, 1);
        F.I.MueMin = C.Actual;
        EXPECT_DOUBLE_EQ(F.Fehler(FKR_Gauss, 40), C.Gauss) << C.Actual;
        EXPECT_DOUBLE_EQ(F.Fehler(FKR_Tschebyschev, 40), C.Chebyshev) << C.Actual;
        EXPECT_DOUBLE_EQ(F.Fehler(FKR_Gauss, 0), 0);
    }
}

TEST(Fehlerkriterium, InvalidActualValuesGiveNoError)
{
    TFehlerFall F(4, 1);
    F.I.Gueltig = false;
    F.I.FehlerBerechnet = true;
    // Invalid actual values clear FehlerBerechnet rather than leave an earlier result marked as
    // computed.
    FehlerkriteriumBerechnen(F.I, F.K, FKR_Gauss, 0);
    EXPECT_FALSE(F.I.FehlerBerechnet);
}

TEST(OptVarWertSetzen, DriveTableVariablesMoveTheirBlock)
{
    auto D = GetriebeDatenNew();
    ASSERT_TRUE(D);
    GetriebeDatenClear(*D);
    D->Steuerung.Stellungen = 6;
    // Each position's block; a drive-table variable moves the whole block of its position by the
    // same amount.
    const int Blocks[6] = {0, 1, 1, 2, 0, 1};
    for (int k = 1; k <= 6; ++k) {
        D->Steuerung.Tabelle1.Lage[k] = 10.0 * (k - 1);
        D->Steuerung.blkdef[k] = Blocks[k - 1];
    }
    D->Steuerung.Tabelle1.Lage[7] = 777; // beyond the positions
    struct Case {
        uint16_t Id;
        double x;
        std::vector<double> Expected;
    };
    // For example, 8194 sets position 2 from 10 to 25, a shift of 15, so positions 3 and 6 of
    // block 1 go from 20 and 50 to 35 and 65.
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
        for (int k = 1; k <= 6; ++k)
            D->Steuerung.Tabelle1.Lage[k] = 10.0 * (k - 1);
        TOptVariable V;
        OptVarInit(V);
        OptVarIdSetzen(V, C.Id);
        OptVarBindenEinzeln(V);
        // Binding maps every id from 8192 upward, even past the positions, to the drive table.
        ASSERT_EQ(V.Bindung, OptVarAntriebstabelle) << C.Id;
        OptVarWertSetzen(V, C.x, *D);
        for (int k = 1; k <= 6; ++k)
            EXPECT_DOUBLE_EQ(D->Steuerung.Tabelle1.Lage[k], C.Expected[k - 1]) << C.Id << " k " << k;
        // Position 7 lies beyond the 6 positions and is never touched.
        EXPECT_EQ(D->Steuerung.Tabelle1.Lage[7], 777);
    }

    // A dimension variable writes its value; an unbound one nothing.
    TOptVariable R3;
    OptVarInit(R3);
    OptVarIdSetzen(R3, 64 + 3);
    OptVarBindenEinzeln(R3);
    // Id 64 + 3 is bound to r3 of group 1; once the binding is removed, setting a value writes
    // nothing.
    OptVarWertSetzen(R3, 91.5, *D);
    EXPECT_EQ(D->Abmessungen.DGB[1].r3, 91.5);
    OptVarBindungLoesen(R3);
    OptVarWertSetzen(R3, 1.0, *D);
    EXPECT_EQ(D->Abmessungen.DGB[1].r3, 91.5);
}
