/*
 * Tests the pole table of instant centres: how link pairs are indexed and named, how entries are
 * set, and the line-intersection construction `PolKonstruieren` in each of its five rules. It then
 * runs full analyses of a four-bar, a six-bar, a slider-crank and a slider drive. `Laufen` runs an
 * analysis by calling `AnalyseVorbereiten` first and then `AnalyseSchritt` until `Fertig` is set.
 * After a run, `KennedyPruefen` checks at one position that every triple of defined poles is
 * collinear, with poles at infinity treated as directions.
 */
#include "selkan/engine/PolAnalyse.h"

#include <gtest/gtest.h>

#include <cmath>

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/KinTestHilfe.h"

using namespace kintest;

namespace {

// Builds a defined, finite pole at (x, y); all other fields keep their default values.
TPolEintrag Endlich(double x, double y)
{
    TPolEintrag P;
    P.Definiert = true;
    P.x = x;
    P.y = y;
    return P;
}

// Same as `Endlich` but flagged as lying at infinity, so (x, y) is read as a direction; the tests
// pass unit vectors.
TPolEintrag Fern(double x, double y)
{
    TPolEintrag P = Endlich(x, y);
    P.Unendlich = true;
    return P;
}

// Z component of the 2D cross product; it is zero exactly when the two vectors are parallel, e.g.
// (1, 0) and (2, 0) give 0.
double Kreuz(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// Three poles of three links lie on one line; a pole at infinity stands for its direction.
void KennedyPruefen(const TPolTabelle &T, int k, int n, int &Geprueft)
{
    // Visits every triple a < b < c of links 1..n, which is 4 triples for n = 4 and 20 for n = 6;
    // the tests compare `Geprueft` against these counts.
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b)
            for (int c = b + 1; c <= n; ++c) {
                const TPolEintrag *P[3] = {PolTabelleEintrag(T, k, a, b),
                                           PolTabelleEintrag(T, k, b, c),
                                           PolTabelleEintrag(T, k, a, c)};
                // A triple with any undefined pole is skipped and is not counted.
                if (!P[0]->Definiert || !P[1]->Definiert || !P[2]->Definiert)
                    continue;
                ++Geprueft;
                const TPolEintrag *f[3], *u[3];
                int nf = 0, nu = 0;
                // Splits the three poles into finite ones (f) and directions (u), so nf + nu is
                // always 3.
                for (const TPolEintrag *p : P)
                    (p->Unendlich ? u[nu++] : f[nf++]) = p;
                const std::string name = std::to_string(a) + std::to_string(b) +
                                         std::to_string(c) + " k=" + std::to_string(k);
                // With three finite poles, the vectors from f[0] to the other two must be
                // parallel; the tolerance grows with the product of their lengths so that distant
                // poles are not held to an absolute bound.
                if (nf == 3) {
                    const double dx1 = f[1]->x - f[0]->x, dy1 = f[1]->y - f[0]->y;
                    const double dx2 = f[2]->x - f[0]->x, dy2 = f[2]->y - f[0]->y;
                    EXPECT_NEAR(Kreuz(dx1, dy1, dx2, dy2), 0,
                                1e-7 * (1 + std::hypot(dx1, dy1) * std::hypot(dx2, dy2)))
                        << name;
                } else if (nf == 2) {
                    // With two finite poles and one direction, the direction must be parallel to
                    // the line through the finite poles.
                    const double dx = f[1]->x - f[0]->x, dy = f[1]->y - f[0]->y;
                    EXPECT_NEAR(Kreuz(u[0]->x, u[0]->y, dx, dy), 0, 1e-7 * (1 + std::hypot(dx, dy)))
                        << name;
                } else if (nf == 1) {
                    // With one finite pole, the two directions must be parallel; a triple of three
                    // directions is counted but not checked.
                    EXPECT_NEAR(Kreuz(u[0]->x, u[0]->y, u[1]->x, u[1]->y), 0, 1e-7) << name;
                }
            }
}

// Runs the analysis to completion; the loop only ends once `AnalyseSchritt` sets `Fertig`.
void Laufen(TGetriebeDaten &D)
{
    AnalyseVorbereiten(D);
    while (!D.Analyse.Fertig)
        AnalyseSchritt(D, true);
}

} // namespace

TEST(PolTabelle, PairIndexAndNames)
{
    // Pairs are numbered row by row: (1,2)=1 through (1,15)=14, then (2,3)=15, up to (14,15)=105 =
    // 15·14/2; argument order is irrelevant, and equal links, link 0 or link 16 give 0.
    EXPECT_EQ(PolPaarIndex(1, 2), 1);
    EXPECT_EQ(PolPaarIndex(1, 15), 14);
    EXPECT_EQ(PolPaarIndex(2, 3), 15);
    EXPECT_EQ(PolPaarIndex(3, 2), 15);
    EXPECT_EQ(PolPaarIndex(15, 14), 105);
    EXPECT_EQ(PolPaarIndex(3, 3), 0);
    EXPECT_EQ(PolPaarIndex(0, 3), 0);
    EXPECT_EQ(PolPaarIndex(1, 16), 0);
    // Every pair has its own index in order.
    int erwartet = 0;
    // Confirms the numbering has no gaps: each pair in row order gets the next integer.
    for (int a = 1; a < 15; ++a)
        for (int b = a + 1; b <= 15; ++b)
            EXPECT_EQ(PolPaarIndex(a, b), ++erwartet);

    // Names put the smaller link first, add a slash when a number has two digits and a star for a
    // pole at infinity; invalid pairs give an empty name.
    EXPECT_EQ(PolName(3, 12, true), "3/12*");
    EXPECT_EQ(PolName(2, 3, false), "23");
    EXPECT_EQ(PolName(3, 2, true), "23*");
    EXPECT_EQ(PolName(4, 4, false), "");
    EXPECT_EQ(PolName(0, 4, false), "");
    const auto g = PolGeradenBilden(4, 1, 3, 2);
    EXPECT_EQ(g[0], std::make_pair(3, 4));
    EXPECT_EQ(g[1], std::make_pair(1, 3));
    EXPECT_EQ(g[2], std::make_pair(2, 4));
    EXPECT_EQ(g[3], std::make_pair(1, 2));
}

TEST(PolTabelle, SetEntriesAndLineNames)
{
    TPolTabelle T;
    // The table must be created before any entry is set.
    ASSERT_TRUE(PolTabelleNew(T));
    PolSetzen(T, 4, 3, 1, 5, 6);
    // The angle is in degrees; -45° gives (0.707, -0.707), which is turned into the upper half
    // plane as (-0.707, 0.707).
    PolUnendlichSetzen(T, 4, 2, 12, -45);
    // Position 0 and the pair (2,2) are invalid and leave the table unchanged, so position 4 still
    // counts two poles.
    PolSetzen(T, 0, 1, 2, 1, 1);   // ignored
    PolSetzen(T, 4, 2, 2, 1, 1);   // ignored
    EXPECT_TRUE(PolDefiniert(T, 4, 1, 3));
    const TPolEintrag *P = PolTabelleEintrag(T, 4, 12, 2);
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(P->Unendlich);
    EXPECT_NEAR(P->x, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(P->y, std::sqrt(0.5), 1e-12);
    EXPECT_EQ(PolAnzahl(T, 4, true), 2);
    // With false the count is 0 for hand-set entries; after the four-bar analysis it is 2,
    // matching the two constructed poles there.
    EXPECT_EQ(PolAnzahl(T, 4, false), 0);
    // Joins the names of two poles with a dash; an invalid second pair gives an empty name.
    EXPECT_EQ(PolGeradeName(T, 4, 1, 3, 2, 12), "13-2/12*");
    EXPECT_EQ(PolGeradeName(T, 4, 1, 3, 2, 2), "");
    // `PolPrimaer` looks only at position 1, so the pole 1:3 set at position 4 does not make it
    // true.
    EXPECT_FALSE(PolPrimaer(T, 1, 3)); // only position 1 counts
    PolSetzen(T, 1, 1, 3, 0, 0);
    EXPECT_TRUE(PolPrimaer(T, 1, 3));
    // Clears every position; position 182 lies outside the table, so the lookup returns null.
    PoleLoeschen(T);
    EXPECT_EQ(PolAnzahl(T, 4, true), 0);
    EXPECT_EQ(PolAnzahl(T, 1, true), 0);
    EXPECT_EQ(PolTabelleEintrag(T, 182, 1, 2), nullptr);
}

// Intersects the line P1P2 with the line P3P4; `Regel` records which case applied, depending on
// which inputs lie at infinity.
TEST(PolKonstruktion, Cases)
{
    // Case 1: the x axis and the line x = 2.
    TPolSchnitt s = PolKonstruieren(Endlich(0, 0), Endlich(1, 0), Endlich(2, 5), Endlich(2, 1));
    ASSERT_TRUE(s.Gefunden);
    EXPECT_FALSE(s.Unendlich);
    EXPECT_NEAR(s.x, 2, 1e-12);
    EXPECT_NEAR(s.y, 0, 1e-12);
    EXPECT_EQ(s.Regel, 1);
    // Parallel lines meet at infinity in the direction of line 1, y not negative.
    s = PolKonstruieren(Endlich(0, 0), Endlich(-1, -1), Endlich(0, 1), Endlich(1, 2));
    ASSERT_TRUE(s.Gefunden);
    EXPECT_TRUE(s.Unendlich);
    EXPECT_NEAR(s.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(s.y, std::sqrt(0.5), 1e-12);
    // Coinciding lines give nothing, horizontal and slanted.
    EXPECT_FALSE(PolKonstruieren(Endlich(0, 1), Endlich(1, 1), Endlich(5, 1), Endlich(7, 1)).Gefunden);
    EXPECT_FALSE(PolKonstruieren(Endlich(0, 0), Endlich(1, 1), Endlich(3, 3), Endlich(5, 5)).Gefunden);
    // Two coinciding poles of one line give nothing.
    EXPECT_FALSE(PolKonstruieren(Endlich(1, 1), Endlich(1, 1), Endlich(0, 0), Endlich(1, 0)).Gefunden);
    // Far away: stored at infinity in the direction seen from the origin.
    s = PolKonstruieren(Endlich(0, 0), Endlich(1, 0), Endlich(0, 1), Endlich(1, 1 + 1e-5 * 0.5));
    ASSERT_TRUE(s.Gefunden); // m = 5e-6 < 1e-5 counts as parallel
    EXPECT_TRUE(s.Unendlich);
    // Meeting at x = 200000, beyond 100000 from the origin.
    s = PolKonstruieren(Endlich(0, 0), Endlich(10, 0), Endlich(0, -1), Endlich(1, -1 + 5e-6));
    ASSERT_TRUE(s.Gefunden);
    EXPECT_TRUE(s.Unendlich);
    EXPECT_NEAR(s.x, 1, 1e-9);
    EXPECT_NEAR(s.y, 0, 1e-9);
    EXPECT_EQ(s.Regel, 1);
    // With slope 2e-5 the meeting point is at x = 50000, inside the limit, so it stays finite.
    s = PolKonstruieren(Endlich(0, 0), Endlich(10, 0), Endlich(0, -1), Endlich(1, -1 + 2e-5));
    ASSERT_TRUE(s.Gefunden);
    EXPECT_FALSE(s.Unendlich); // 50000: still finite
    EXPECT_NEAR(s.x, 50000, 1e-6);
    // Case 2: x = 3 (vertical direction through (3, 0)) with y = 1.
    s = PolKonstruieren(Fern(0, 1), Endlich(3, 0), Endlich(0, 1), Endlich(1, 1));
    ASSERT_TRUE(s.Gefunden);
    EXPECT_NEAR(s.x, 3, 1e-12);
    EXPECT_NEAR(s.y, 1, 1e-12);
    EXPECT_EQ(s.Regel, 2);
    // Case 3: one pole at infinity on each line.
    s = PolKonstruieren(Fern(0, 1), Endlich(3, 0), Endlich(0, 1), Fern(1, 0));
    ASSERT_TRUE(s.Gefunden);
    EXPECT_NEAR(s.x, 3, 1e-12);
    EXPECT_NEAR(s.y, 1, 1e-12);
    EXPECT_EQ(s.Regel, 3);
    // Case 4: line 1 is the line at infinity; the result follows line 2 from P3 to P4.
    s = PolKonstruieren(Fern(1, 0), Fern(0, 1), Endlich(0, 0), Endlich(-2, -2));
    ASSERT_TRUE(s.Gefunden);
    EXPECT_TRUE(s.Unendlich);
    EXPECT_NEAR(s.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(s.y, std::sqrt(0.5), 1e-12);
    EXPECT_EQ(s.Regel, 4);
    // P3 and P4 only 1e-6 apart define no usable direction, so nothing is found.
    EXPECT_FALSE(PolKonstruieren(Fern(1, 0), Fern(0, 1), Endlich(1, 1), Endlich(1, 1 + 1e-6)).Gefunden);
    // Case 5: three at infinity.
    s = PolKonstruieren(Fern(1, 0), Fern(0, 1), Fern(0.6, 0.8), Endlich(4, 4));
    ASSERT_TRUE(s.Gefunden);
    EXPECT_NEAR(s.x, 0.6, 1e-12);
    EXPECT_NEAR(s.y, 0.8, 1e-12);
    EXPECT_EQ(s.Regel, 5);
    EXPECT_FALSE(PolKonstruieren(Fern(1, 0), Fern(0, 1), Fern(0.6, 0.8), Fern(1, 0)).Gefunden);
}

TEST(PolAnalyse, FourBarPolesByHand)
{
    auto D = Viergelenk(19);
    // 19 crank angles: 5°, 25°, ..., 365°.
    for (int k = 1; k <= 19; ++k)
        D->Steuerung.Tabelle1.Lage[k] = 5 + (k - 1) * 20;
    Laufen(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    const TPolTabelle &T = D->Pole;
    const TDGBErgebnis &G = *D->Analyse.DGB[1];
    for (int k = 1; k <= 19; ++k) {
        const double phi = D->Steuerung.Tabelle1.Lage[k] * Rad;
        // The crank pin A lies at radius 30 around the origin, and the crank–coupler pole P23 must
        // coincide with it.
        const double ax = 30 * std::cos(phi), ay = 30 * std::sin(phi);
        const double dx = G.D.x[k], dy = G.D.y[k];
        EXPECT_EQ(PolAnzahl(T, k, true), 6);
        const TPolEintrag &P12 = *PolTabelleEintrag(T, k, 1, 2);
        const TPolEintrag &P23 = *PolTabelleEintrag(T, k, 2, 3);
        const TPolEintrag &P34 = *PolTabelleEintrag(T, k, 3, 4);
        const TPolEintrag &P14 = *PolTabelleEintrag(T, k, 1, 4);
        EXPECT_EQ(P12.x, 0);
        EXPECT_EQ(P12.y, 0);
        EXPECT_NEAR(P23.x, ax, 1e-12);
        EXPECT_NEAR(P23.y, ay, 1e-12);
        EXPECT_EQ(P34.x, dx);
        EXPECT_EQ(P14.x, 100);
        // The four primary poles are taken straight from the joints, so none carries a
        // construction step.
        EXPECT_EQ(P12.Schritt + P23.Schritt + P34.Schritt + P14.Schritt, 0);
        // P13: the coupler's instant centre. Its velocity field gives vA and vD.
        const TPolEintrag &P13 = *PolTabelleEintrag(T, k, 1, 3);
        ASSERT_TRUE(P13.Definiert);
        if (!P13.Unendlich) {
            // For rotation about P13, v = w × r, so w = (r⊥ · v)/|r|² with r⊥ = (-ry, rx) and r =
            // D - P13; this w3 must then predict the velocities of A and K.
            const double w3 = (G.D.vx[k] * -(dy - P13.y) + G.D.vy[k] * (dx - P13.x)) /
                              (std::pow(dx - P13.x, 2) + std::pow(dy - P13.y, 2));
            const TPunktTabelle &A = D->Analyse.Antrieb[1]->A;
            EXPECT_NEAR(A.vx[k], -w3 * (ay - P13.y), 1e-6 * (1 + A.v[k]));
            EXPECT_NEAR(A.vy[k], w3 * (ax - P13.x), 1e-6 * (1 + A.v[k]));
            EXPECT_NEAR(G.K.vx[k], -w3 * (G.K.y[k] - P13.y), 1e-6 * (1 + G.K.v[k]));
        }
        // P13 is built in the first step, at stage 1, by rule 1, using auxiliary links 2 and 4.
        EXPECT_EQ(P13.Schritt, 1);
        EXPECT_EQ(P13.Stufe, 1);
        EXPECT_EQ(P13.Regel, 1);
        EXPECT_EQ(P13.HilfsgliedG, 2);
        EXPECT_EQ(P13.HilfsgliedK, 4);
        // P24: the common point of crank and rocker with equal velocity.
        const TPolEintrag &P24 = *PolTabelleEintrag(T, k, 2, 4);
        ASSERT_TRUE(P24.Definiert);
        EXPECT_EQ(P24.Schritt, 2);
        EXPECT_EQ(P24.HilfsgliedG, 1);
        EXPECT_EQ(P24.HilfsgliedK, 3);
        if (!P24.Unendlich) {
            // The crank turns at 10 and the rocker at `Geschw`; at P24 both give the same
            // velocity, about pivots (0,0) and (100,0) respectively.
            const double w2 = 10, w4 = G.Geschw[k];
            EXPECT_NEAR(w2 * P24.y, w4 * P24.y, 1e-6 * (1 + std::fabs(w2 * P24.y)));
            EXPECT_NEAR(w2 * P24.x, w4 * (P24.x - 100), 1e-6 * (1 + std::fabs(w2 * P24.x)));
        }
        int n = 0;
        KennedyPruefen(T, k, 4, n);
        // All four triples of a four-bar are defined, so every one is checked.
        EXPECT_EQ(n, 4);
    }
    // At position 1 the pair 1:2 counts as primary and 1:3 does not; the false count gives the two
    // constructed poles.
    EXPECT_TRUE(PolPrimaer(T, 1, 2));
    EXPECT_FALSE(PolPrimaer(T, 1, 3));
    EXPECT_EQ(PolAnzahl(T, 1, false), 2);
}

TEST(PolAnalyse, SixBarAllPolesOnKennedyLines)
{
    auto D = Sechsgliedrig(37);
    // 37 crank angles from 3° in steps of 10°.
    for (int k = 1; k <= 37; ++k)
        D->Steuerung.Tabelle1.Lage[k] = 3 + (k - 1) * 10;
    Laufen(*D);
    // Sets `PoleVollstaendig`; six links have 6·5/2 = 15 poles at each position.
    PoleVollstaendigPruefen(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    EXPECT_TRUE(D->PoleVollstaendig);
    int geprueft = 0;
    for (int k = 1; k <= 37; ++k) {
        EXPECT_EQ(PolAnzahl(D->Pole, k, true), 15) << k;
        KennedyPruefen(D->Pole, k, 6, geprueft);
        // Group 2's coupler 5 is hinged at K of link 3: P(3,5) = K.
        const TPolEintrag &P35 = *PolTabelleEintrag(D->Pole, k, 3, 5);
        EXPECT_NEAR(P35.x, D->Analyse.DGB[1]->K.x[k], 1e-12);
        const TPolEintrag &P16 = *PolTabelleEintrag(D->Pole, k, 1, 6);
        // P16 stays at (150, 60) in every position.
        EXPECT_EQ(P16.x, 150);
        EXPECT_EQ(P16.y, 60);
    }
    // Every one of the 20 triples is defined at every one of the 37 positions.
    EXPECT_EQ(geprueft, 37 * 20);
}

TEST(PolAnalyse, SliderCrankAndSliderDrive)
{
    auto D = Schubkurbel(7);
    // 7 crank angles: 10°, 60°, ..., 310°.
    for (int k = 1; k <= 7; ++k)
        D->Steuerung.Tabelle1.Lage[k] = 10 + 50 * (k - 1);
    Laufen(*D);
    int geprueft = 0;
    for (int k = 1; k <= 7; ++k) {
        const TPolEintrag &P14 = *PolTabelleEintrag(D->Pole, k, 1, 4);
        // The slider's pole with the frame is the direction (0, 1) at every position.
        EXPECT_TRUE(P14.Unendlich);
        EXPECT_NEAR(P14.x, 0, 1e-12);
        EXPECT_NEAR(P14.y, 1, 1e-12);
        // P13 on the crank line and on the normal of the guide through D.
        const TPolEintrag &P13 = *PolTabelleEintrag(D->Pole, k, 1, 3);
        ASSERT_TRUE(P13.Definiert);
        if (!P13.Unendlich) {
            EXPECT_NEAR(P13.x, D->Analyse.DGB[1]->D.x[k], 1e-7);
            const double phi = D->Steuerung.Tabelle1.Lage[k] * Rad;
            // P13 lies on the crank line through the origin at angle phi, so its cross product
            // with (cos phi, sin phi) vanishes.
            EXPECT_NEAR(Kreuz(std::cos(phi), std::sin(phi), P13.x, P13.y), 0, 1e-7 * (1 + std::hypot(P13.x, P13.y)));
        }
        // P24 lies on the normal of the guide through A0.
        const TPolEintrag &P24 = *PolTabelleEintrag(D->Pole, k, 2, 4);
        ASSERT_TRUE(P24.Definiert);
        if (!P24.Unendlich) {
            EXPECT_NEAR(P24.x, 0, 1e-7);
        }
        KennedyPruefen(D->Pole, k, 4, geprueft);
    }
    // Only a lower bound is required here, not the full 7·4 = 28 triples.
    EXPECT_GT(geprueft, 20);

    // A slider drive: P(1,2) at infinity across its guide.
    auto S = Dokument("PR_RRR_$", 3, 0, 5, 2);
    // The guide is at 30°, so P12 is its normal direction at 120°, (-0.5, 0.866).
    S->Abmessungen.Antrieb[1].gamma2 = 30;
    TDGBAbm &G = S->Abmessungen.DGB[1];
    G.xB0 = 40;
    G.yB0 = 60;
    G.r3 = 60;
    G.r4 = 50;
    Laufen(*S);
    ASSERT_TRUE(S->AnalyseGueltig);
    const TPolEintrag &P12 = *PolTabelleEintrag(S->Pole, 2, 1, 2);
    EXPECT_TRUE(P12.Unendlich);
    EXPECT_NEAR(P12.x, -0.5, 1e-12);
    EXPECT_NEAR(P12.y, std::sqrt(0.75), 1e-12);
    int n = 0;
    KennedyPruefen(S->Pole, 2, 4, n);
    EXPECT_EQ(n, 4);
}

TEST(PolAnalyse, ParallelCrankCouplerPoleAtInfinity)
{
    // A single position at 60° with r3 = 100 and r4 = 30; the next assertion confirms that D - A
    // is 100 along x, so the coupler moves in translation.
    auto D = Viergelenk(1);
    D->Steuerung.Tabelle1.Lage[1] = 60;
    TDGBAbm &G = D->Abmessungen.DGB[1];
    G.r3 = 100;
    G.r4 = 30;
    Laufen(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    ASSERT_NEAR(D->Analyse.DGB[1]->D.x[1] - D->Analyse.Antrieb[1]->A.x[1], 100, 1e-9);
    const TPolEintrag &P13 = *PolTabelleEintrag(D->Pole, 1, 1, 3);
    ASSERT_TRUE(P13.Definiert);
    EXPECT_TRUE(P13.Unendlich);
    // P13 is the direction at 60°, (0.5, 0.866).
    EXPECT_NEAR(P13.x, 0.5, 1e-9);
    EXPECT_NEAR(P13.y, std::sqrt(0.75), 1e-9);
}

TEST(PolAnalyse, RockersOnOnePivotAndLinksOnTheCrankPin)
{
    // Group 2 is an RRR on the crank pin A(2) whose own pivot coincides with group 1's.
    auto D = Viergelenk(3);
    // Re-parses the structure so that group 2 is attached at the crank pin, with its pivot on
    // group 1's.
    GetrStrukturFromString(D->Struktur, "RR_RRR_RRR_0A$");
    ASSERT_TRUE(D->Struktur.Gueltig);
    TDGBAbm &G = D->Abmessungen.DGB[2];
    G.xB0 = 100;
    G.r3 = 80;
    G.r4 = 60;
    Laufen(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    for (int k = 1; k <= 3; ++k) {
        const TPolEintrag &P35 = *PolTabelleEintrag(D->Pole, k, 3, 5);
        // P35 coincides with the pin A and P46 with the shared pivot (100, 0); both are primary,
        // with no construction step.
        EXPECT_EQ(P35.Schritt, 0);
        EXPECT_NEAR(P35.x, D->Analyse.Antrieb[1]->A.x[k], 1e-12);
        const TPolEintrag &P46 = *PolTabelleEintrag(D->Pole, k, 4, 6);
        EXPECT_EQ(P46.Schritt, 0);
        EXPECT_EQ(P46.x, 100);
        EXPECT_EQ(P46.y, 0);
        int n = 0;
        KennedyPruefen(D->Pole, k, 6, n);
        // All 20 triples of six links are defined.
        EXPECT_EQ(n, 20);
    }
}
