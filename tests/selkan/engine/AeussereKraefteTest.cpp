#include "selkan/engine/AeussereKraefte.h"

#include <gtest/gtest.h>

#include <cmath>

#include "selkan/engine/AnalyseDaten.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/KinLoeser.h"
#include "selkan/engine/KinTestHilfe.h"
#include "shared/TextDatei.h"

using namespace kintest;

namespace {

TAeussereKraefte Kraefte(int Gruppen, int Stellungen)
{
    TAeussereKraefte F;
    F.Definiert = true;
    F.DGBAnzahl = Gruppen;
    F.Stellungen = Stellungen;
    return F;
}

void Setzen(TAeussereKraefte &F, int Gruppe, int Punkt, bool Tangential)
{
    TKraftAngriff &P = F.Angriff[Gruppe][Punkt];
    P.Gesetzt = true;
    P.Tangential = Tangential;
    ++F.Punkte;
}

} // namespace

TEST(AeussereKraefte, Winkel0bis360)
{
    EXPECT_DOUBLE_EQ(Winkel0bis360(0), 0);
    EXPECT_DOUBLE_EQ(Winkel0bis360(360), 0);
    EXPECT_DOUBLE_EQ(Winkel0bis360(-90), 270);
    EXPECT_DOUBLE_EQ(Winkel0bis360(725), 5);
    EXPECT_DOUBLE_EQ(Winkel0bis360(-720), 0);
    const double w = Winkel0bis360(-1e-17);
    EXPECT_GE(w, 0);
    EXPECT_LT(w, 360);
}

TEST(AeussereKraefte, PowerOfPoints)
{
    TPunktTabelle T;
    T.vx[1] = 0;
    T.vy[1] = -2;
    PolarForm(T.vx[1], T.vy[1], T.v[1], T.vRichtung[1]);
    TKraftAngriff P;
    EXPECT_EQ(KraftLeistung(P, T, 1), 0); // no force set
    P.Gesetzt = true;
    P.Tangential = true;
    P.Betrag[1] = 10;
    EXPECT_DOUBLE_EQ(KraftLeistung(P, T, 1), -20);
    EXPECT_NEAR(P.Richtung[1], 90, 1e-12); // against the motion at -90 degrees
    P.Tangential = false;
    P.Richtung[1] = 0; // perpendicular to the motion
    EXPECT_NEAR(KraftLeistung(P, T, 1), 0, 1e-12);
    P.Richtung[1] = 270; // along the motion
    EXPECT_NEAR(KraftLeistung(P, T, 1), 20, 1e-12);
}

TEST(AeussereKraefte, DriveForceOfACrank)
{
    TAnalyseDaten R;
    ASSERT_TRUE(AnalyseDatenNew(R));
    R.DGBAnzahl = 1;
    TAntriebErgebnis &A = *R.Antrieb[1];
    A.Typ = 1;
    A.Abm.r2 = 50;
    A.Lage[3] = 30;
    A.Geschw[3] = 2;
    // One vector force of 100 N along x on K, which moves at vx = 10: power 1000... negated.
    TDGBErgebnis &G = *R.DGB[1];
    G.K.vx[3] = -10;
    TAeussereKraefte F = Kraefte(1, 5);
    Setzen(F, 1, KraftK, false);
    F.Angriff[1][KraftK].Betrag[3] = 100;
    int code = -1;
    AntriebskraftBerechnen(F, R, 3, code);
    EXPECT_EQ(code, 0);
    // P = -1000, v = 2 * 50 = 100 mm/s: the drive pushes with 10 N at 120 degrees.
    EXPECT_NEAR(F.Antriebskraft[3], 10, 1e-12);
    EXPECT_DOUBLE_EQ(F.AntriebskraftRichtung[3], 120);

    A.Geschw[3] = 0;
    AntriebskraftBerechnen(F, R, 3, code);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(F.Antriebskraft[3], 0);
    EXPECT_DOUBLE_EQ(F.AntriebskraftRichtung[3], 120);

    // Slider: direction of the guide, velocity as it stands.
    A.Typ = 2;
    A.Abm.gamma2 = 15;
    A.Geschw[3] = -4;
    AntriebskraftBerechnen(F, R, 3, code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(F.Antriebskraft[3], -250, 1e-12);
    EXPECT_EQ(F.AntriebskraftRichtung[3], 15);

    // Piston: along the cylinder from H0 to H.
    A.Typ = 5;
    A.Abm.xH0 = 10;
    A.Abm.yH0 = 10;
    A.H.x[3] = 10;
    A.H.y[3] = 30;
    AntriebskraftBerechnen(F, R, 3, code);
    EXPECT_NEAR(F.AntriebskraftRichtung[3], 90, 1e-12);

    // Without forces: zero and the record forgets its counts.
    F.Definiert = false;
    AntriebskraftBerechnen(F, R, 3, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(F.Antriebskraft[3], 0);
    EXPECT_EQ(F.AntriebskraftRichtung[3], 0);
    EXPECT_EQ(F.Stellungen, 0);
    EXPECT_EQ(F.DGBAnzahl, 0);
}

TEST(AeussereKraefte, DriveForceBalancesVirtualPowerOfAFourBar)
{
    // A 50 N weight on K of the four-bar (pointing down) and a tangential 5 N on S: the drive's
    // power F * r2 * w must cancel the power of both at every position.
    auto D = Viergelenk(37);
    for (int k = 1; k <= 37; ++k)
        D->Steuerung.Tabelle1.Lage[k] = (k - 1) * 10;
    TAeussereKraefte &F = D->Kraefte;
    F = Kraefte(1, 37);
    Setzen(F, 1, KraftK, false);
    Setzen(F, 1, KraftS, true);
    F.Angriff[1][KraftK].Betrag.Fill(50);
    F.Angriff[1][KraftK].Richtung.Fill(270);
    F.Angriff[1][KraftS].Betrag.Fill(5);
    D->Abmessungen.DGB[1].x4D = 30;
    AnalyseAusfuehren(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    const TDGBErgebnis &G = *D->Analyse.DGB[1];
    const TAntriebErgebnis &A = *D->Analyse.Antrieb[1];
    for (int k = 1; k <= 37; ++k) {
        const double leistung = -50 * G.K.vy[k] - 5 * std::hypot(G.S.vx[k], G.S.vy[k]);
        // Power of the drive force at the crank pin.
        const double r = (F.AntriebskraftRichtung[k]) * Rad;
        const double pAntrieb = F.Antriebskraft[k] * (std::cos(r) * A.A.vx[k] + std::sin(r) * A.A.vy[k]);
        EXPECT_NEAR(pAntrieb + leistung, 0, 1e-7 * (1 + std::fabs(leistung))) << k;
        // The tangential force's direction opposes the motion of S.
        EXPECT_NEAR(std::cos(F.Angriff[1][KraftS].Richtung[k] * Rad) * G.S.vx[k] +
                        std::sin(F.Angriff[1][KraftS].Richtung[k] * Rad) * G.S.vy[k],
                    -G.S.v[k], 1e-9 * (1 + G.S.v[k]));
    }
}

TEST(AeussereKraefte, DriveForceOfAWeightOnTheCouplerPointByHand)
{
    // The four-bar of the schematic tests (crank 20 at A0 = (0, 0), coupler 50, rocker 40 at
    // B0 = (50, 0), K at 25 along and 10 left of AB, upper assembly), a 100 N weight on K, drive
    // speed 1 and no acceleration. Worked out by hand at crank angle 90 degrees:
    //   A = (0, 20); B from |AB| = 50, |B0B| = 40: 100 xB - 40 yB = 3000, 1.16 yB^2 - 16 yB - 1200 = 0,
    //   upper root yB = 39.79101, xB = 45.91640; K = A + 25 e3 + 10 n3 = (19.00000, 39.07878).
    //   Instant centre I of the coupler: lines A0A (x = 0) and B0B meet at I = (0, 487.2055).
    //   vA = 20 along -x, so w3 = -20 / (yI - yA) = -0.0428077 and vK,y = w3 (xK - xI) = -0.813347.
    //   Virtual work: M w2 + F . vK = 0 with F = (0, -100): M = -81.3347 Nmm (lever arm 0.813347 mm,
    //   the weight drives here), the force at the crank pin M / r2 = -4.06673 N along 90 + 90 degrees.
    // And at 0 degrees: A = (20, 0), B = (50, 40), K = (27, 26), I = (50, 0), w3 = -2/3,
    //   vK,y = -2/3 (27 - 50) = 15.3333, M = 1533.33 Nmm, force at the pin 76.6667 N along 90 degrees.
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    ASSERT_TRUE(GetriebeDatenLaden(*D, BVK_TEST_DATA "/schematic/viergelenk.skn", true));
    ASSERT_EQ(D->Steuerung.Stellungen, 12);
    TAeussereKraefte &F = D->Kraefte;
    F = Kraefte(1, 12);
    Setzen(F, 1, KraftK, false);
    F.Angriff[1][KraftK].Betrag.Fill(100);
    F.Angriff[1][KraftK].Richtung.Fill(270);
    AnalyseAusfuehren(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    const int k = 4;  // crank at 90 degrees
    ASSERT_DOUBLE_EQ(D->Analyse.Antrieb[1]->Lage[k], 90);
    EXPECT_NEAR(D->Analyse.DGB[1]->K.x[k], 19.0, 1e-4);
    EXPECT_NEAR(D->Analyse.DGB[1]->K.y[k], 39.07878, 1e-4);
    EXPECT_NEAR(F.Antriebskraft[k], -4.06673, 1e-4);
    EXPECT_NEAR(F.Antriebskraft[k] * 20, -81.3347, 1e-3);
    EXPECT_NEAR(F.AntriebskraftRichtung[k], 180, 1e-9);
    EXPECT_NEAR(F.Antriebskraft[1], 76.6667, 1e-4);
    EXPECT_NEAR(F.AntriebskraftRichtung[1], 90, 1e-9);
}

TEST(AeussereKraefte, AdaptToStructure)
{
    TAeussereKraefte F = Kraefte(3, 10);
    Setzen(F, 1, KraftK, false);
    Setzen(F, 2, KraftS, true);
    Setzen(F, 3, KraftK, false);
    F.Antriebskraft[2] = 7;
    AeussereKraefteAnpassen(F, 2, 10);
    EXPECT_TRUE(F.Angriff[1][KraftK].Gesetzt);
    EXPECT_TRUE(F.Angriff[2][KraftS].Gesetzt);
    EXPECT_FALSE(F.Angriff[3][KraftK].Gesetzt);
    EXPECT_EQ(F.Punkte, 2);
    EXPECT_EQ(F.DGBAnzahl, 2);
    EXPECT_EQ(F.Antriebskraft[2], 0);
    EXPECT_TRUE(F.Definiert);

    // An added group starts without forces; the others stay.
    F.Angriff[3][KraftS].Gesetzt = true; // a stale entry of a group that did not exist
    AeussereKraefteAnpassen(F, 3, 10);
    EXPECT_FALSE(F.Angriff[3][KraftS].Gesetzt);
    EXPECT_EQ(F.Punkte, 2);
    EXPECT_EQ(F.DGBAnzahl, 3);

    // Removing the groups that carry forces removes the definition.
    TAeussereKraefte G = Kraefte(2, 10);
    Setzen(G, 2, KraftK, true);
    AeussereKraefteAnpassen(G, 1, 10);
    EXPECT_FALSE(G.Definiert);
    EXPECT_EQ(G.DGBAnzahl, 0);
    EXPECT_EQ(G.Stellungen, 0);

    // Other positions: all forces go.
    TAeussereKraefte H = Kraefte(2, 10);
    Setzen(H, 1, KraftK, true);
    AeussereKraefteAnpassen(H, 2, 11);
    EXPECT_FALSE(H.Definiert);
    EXPECT_FALSE(H.Angriff[1][KraftK].Gesetzt);

    // Nothing happens to forces that are not defined.
    TAeussereKraefte U;
    U.Stellungen = 4;
    AeussereKraefteAnpassen(U, 1, 9);
    EXPECT_EQ(U.Stellungen, 4);
}

TEST(AeussereKraefte, KinSectionRoundTrip)
{
    TAeussereKraefte F = Kraefte(2, 3);
    Setzen(F, 1, KraftK, true);
    Setzen(F, 2, KraftS, false);
    for (int k = 1; k <= 3; ++k) {
        F.Angriff[1][KraftK].Betrag[k] = 10 * k;
        F.Angriff[2][KraftS].Betrag[k] = 0.5 + k;
        F.Angriff[2][KraftS].Richtung[k] = -45.25 * k;
    }
    F.Angriff[2][KraftS].Betrag[3] = 1e-6;
    TTextSchreiber W;
    ASSERT_TRUE(KinSchreiben(F, W));
    const std::vector<std::string> erwartet = {":Kin", "1*T2+V$", "10", "20", "30", "1.5",
                                               "-45.25", "2.5", "-90.5", "1E-6", "-135.75"};
    EXPECT_EQ(W.Zeilen(), erwartet);

    std::vector<std::string> z(W.Zeilen().begin() + 1, W.Zeilen().end());
    z.push_back(":Ende");
    TTextLeser L(z);
    TAeussereKraefte G;
    ASSERT_TRUE(KinLesen(G, 2, 3, L));
    EXPECT_TRUE(G.Definiert);
    EXPECT_EQ(G.Punkte, 2);
    EXPECT_EQ(G.Stellungen, 3);
    EXPECT_EQ(G.DGBAnzahl, 2);
    EXPECT_TRUE(G.Angriff[1][KraftK].Tangential);
    EXPECT_FALSE(G.Angriff[2][KraftS].Tangential);
    EXPECT_EQ(G.Angriff[1][KraftK].Betrag, F.Angriff[1][KraftK].Betrag);
    EXPECT_EQ(G.Angriff[2][KraftS].Betrag, F.Angriff[2][KraftS].Betrag);
    EXPECT_EQ(G.Angriff[2][KraftS].Richtung, F.Angriff[2][KraftS].Richtung);
    std::string rest;
    ASSERT_TRUE(L.ReadLine(rest));
    EXPECT_EQ(rest, ":Ende"); // exactly its own lines were read
}

TEST(AeussereKraefte, KinSectionWritesNothingWithoutForces)
{
    TAeussereKraefte F = Kraefte(2, 3);
    TTextSchreiber W;
    ASSERT_TRUE(KinSchreiben(F, W)); // defined, but no point set
    F.Definiert = false;
    Setzen(F, 1, KraftK, true);
    ASSERT_TRUE(KinSchreiben(F, W));
    EXPECT_TRUE(W.Zeilen().empty());
    F.Definiert = true;
    TTextSchreiber Voll(3);
    EXPECT_FALSE(KinSchreiben(F, Voll)); // the file refuses the fourth line
}

TEST(AeussereKraefte, KinSectionReadErrors)
{
    struct Fall {
        std::vector<std::string> Zeilen;
        bool Ok;
        int Punkte;
    };
    const Fall faelle[] = {
        {{"1*T1*V$"}, false, 0},           // K of group 1 twice
        {{"1*X$"}, false, 0},              // neither T nor V
        {{"7*T$"}, false, 0},              // no such point
        {{"$"}, true, 0},                  // nothing defined
        {{"1*T$", "1", "2"}, true, 1},     // one tangential point, 2 positions
        {{"1*T$", "1"}, false, 0},         // a value missing at the end
        {{"1*T$", "1", "x"}, false, 0},    // not a number
        {{"1*V$", "1", "2", "3", "4"}, true, 1},
        {{"1*V$", "1", "2", "3"}, false, 0},
        {{"1*T3+V$", "1", "2"}, true, 2},  // group 3 is set but has no values
        {{"1*T", "1", "2"}, true, 1},      // no "$": the descriptor ends with the line
        {{"1*T1", "1", "2"}, true, 1},     // a rest shorter than three characters is ignored
        {{"1*T$\r", "1\r", "2\r"}, true, 1},
        {{"1*T$", " 1.5 ", "2,5"}, true, 1},
    };
    for (const Fall &f : faelle) {
        TTextLeser L(f.Zeilen);
        TAeussereKraefte F;
        EXPECT_EQ(KinLesen(F, 2, 2, L), f.Ok) << f.Zeilen[0];
        if (f.Ok) {
            EXPECT_EQ(F.Punkte, f.Punkte) << f.Zeilen[0];
            EXPECT_EQ(F.Definiert, f.Punkte > 0);
        }
    }
    TTextLeser L({"1*T$", " 1.5 ", "2,5"});
    TAeussereKraefte F;
    ASSERT_TRUE(KinLesen(F, 1, 2, L));
    EXPECT_EQ(F.Angriff[1][KraftK].Betrag[1], 1.5);
    EXPECT_EQ(F.Angriff[1][KraftK].Betrag[2], 2.5);
    TTextLeser Leer(std::vector<std::string>{});
    EXPECT_FALSE(KinLesen(F, 1, 2, Leer));
}
