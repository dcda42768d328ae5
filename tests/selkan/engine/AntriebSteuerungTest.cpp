/*
 * Checks the drive-control record and its tables: initial values, the law chosen by the mode,
 * tables computed from start values by a polynomial or a ratio, the time step between positions,
 * the fill functions per law, copying and change detection. Positions of rotary drives are held in
 * degrees and velocities taken per second in radians; Grad converts between the two. Linear drives
 * work in millimetres. Each test sets fields by hand and compares them with values worked out from
 * the formulas.
 */
#include <gtest/gtest.h>

#include "selkan/engine/AntriebSteuerung.h"

namespace {

// Degrees per radian, 180 / π.
constexpr double Grad = 57.29577951308232;

TEST(AntriebSteuerung, InitValues)
{
    TAntriebSteuerung C;
    C.Stellungen = 7;
    C.Modus = 4;
    C.Gesetzt = true;
    C.GSTText[3] = "bleibt";
    C.blkdef[5] = 2;
    C.Tabelle1.Geschw[9] = 0;
    // Init resets the count, mode, flags, blocks and every table row, here up to index 181, but
    // leaves the texts.
    AntriebSteuerungInit(C);
    EXPECT_EQ(C.Stellungen, 1);
    EXPECT_EQ(C.Modus, 3);
    EXPECT_TRUE(C.KonstanteUebersetzung);
    EXPECT_FALSE(C.Gesetzt);
    EXPECT_EQ(C.blkdef[5], 0);
    EXPECT_EQ(C.Tabelle1.Geschw[9], 1.0);
    EXPECT_EQ(C.Tabelle2.Lage[181], 0.0);
    EXPECT_EQ(C.GSTText[3], "bleibt");  // texts are not touched
}

TEST(AntriebSteuerung, LawOfModus)
{
    TAntriebSteuerung C;
    const int Erwartet[] = {0, 0, 1, 2, 3, 0};
    // Only modes 2, 3 and 4 map to laws 1, 2 and 3; modes 0, 1 and 5 give law 0.
    for (int m = 0; m <= 5; ++m) {
        C.Modus = uint8_t(m);
        EXPECT_EQ(AntriebSteuerungGesetz(C), Erwartet[m]) << m;
    }
}

TEST(AntriebSteuerung, PolynomialFromHandValues)
{
    TAntriebTabelle T;
    AntriebTabelleInit(T);
    T.Lage[1] = 10;
    T.Geschw[1] = 2;
    T.Beschl[1] = 0;
    // Three positions of a rotary drive (kind 1) every 0.5 s. Moving at 2 rad/s for 0.5 s is 1
    // rad, so each step adds Grad degrees.
    AntriebTabelleBerechnen(T, 3, 1, 0.5);
    EXPECT_DOUBLE_EQ(T.Lage[2], 10 + Grad);
    EXPECT_DOUBLE_EQ(T.Lage[3], 10 + 2 * Grad);
    EXPECT_DOUBLE_EQ(T.Geschw[3], 2);
    EXPECT_EQ(T.Lage[4], 0);  // beyond n untouched

    // Linear drive with acceleration: s = s1 + v1 t + a t²/2 in mm.
    AntriebTabelleInit(T);
    T.Lage[1] = -20;
    T.Geschw[1] = 100;
    T.Beschl[1] = -50;
    // Kind 2 is linear; row 4 lies 3 · 0.1 = 0.3 s after row 1.
    AntriebTabelleBerechnen(T, 4, 2, 0.1);
    EXPECT_DOUBLE_EQ(T.Lage[4], -20 + 100 * 0.3 - 50 * 0.09 / 2);  // 7.75
    EXPECT_DOUBLE_EQ(T.Geschw[4], 100 - 50 * 0.3);
    EXPECT_DOUBLE_EQ(T.Beschl[4], -50);
}

TEST(AntriebSteuerung, RatioTable)
{
    TAntriebTabelle A, B;
    AntriebTabelleInit(A);
    AntriebTabelleInit(B);
    for (int k = 1; k <= 3; ++k) {
        A.Lage[k] = 30.0 * (k - 1);
        A.Geschw[k] = 2;
        A.Beschl[k] = 1;
    }
    B.Lage[1] = 90;
    // B keeps its start 90 and follows A's steps divided by the ratio −2. A step of 30° becomes
    // −15°, velocity 2 becomes −1 and acceleration 1 becomes −0.5.
    AntriebTabelleUebersetzen(B, A, 3, -2);
    EXPECT_DOUBLE_EQ(B.Lage[1], 90);
    EXPECT_DOUBLE_EQ(B.Lage[2], 75);
    EXPECT_DOUBLE_EQ(B.Lage[3], 60);
    EXPECT_DOUBLE_EQ(B.Geschw[2], -1);
    EXPECT_DOUBLE_EQ(B.Beschl[3], -0.5);
    // A ratio of 0 counts as 1.
    AntriebTabelleUebersetzen(B, A, 3, 0);
    // Taken as ratio 1: 90 + 60.
    EXPECT_DOUBLE_EQ(B.Lage[3], 150);
    EXPECT_DOUBLE_EQ(B.Geschw[3], 2);
}

TEST(AntriebSteuerung, TimeStep)
{
    TAntriebTabelle T;
    AntriebTabelleInit(T);
    T.Geschw[1] = 0;
    T.Beschl[1] = 0;
    // Zero velocity and acceleration, or a single position, give a step of 1.
    EXPECT_EQ(AntriebZeitschritt(T, 5, 1), 1.0);
    EXPECT_EQ(AntriebZeitschritt(T, 1, 1), 1.0);
    T.Geschw[1] = 2;
    T.Geschw[2] = 3;
    T.Beschl[1] = 4;
    // With acceleration the step is the velocity change over the acceleration: (3 − 2) / 4 = 0.25.
    EXPECT_DOUBLE_EQ(AntriebZeitschritt(T, 5, 1), 0.25);
    T.Beschl[1] = 0;
    T.Lage[1] = 0;
    T.Lage[2] = Grad;  // one radian
    // Without acceleration it is distance over velocity: 1 rad / 2 = 0.5. For a linear drive it is
    // 10 mm / 2 = 5.
    EXPECT_DOUBLE_EQ(AntriebZeitschritt(T, 5, 1), 0.5);
    T.Lage[2] = 10;  // mm for a slider
    EXPECT_DOUBLE_EQ(AntriebZeitschritt(T, 5, 2), 5);
}

TEST(AntriebSteuerung, FillLaws)
{
    TAntriebSteuerung C;
    AntriebSteuerungInit(C);
    TAntriebsgesetz G;
    G.Antrieb = 1;
    G.Stellungen = 5;
    G.Flags = 0;  // law 0
    C.Tabelle1.Lage[1] = 0;
    C.Tabelle1.Lage[5] = 100;
    C.Tabelle1.Geschw[1] = 3;
    C.Tabelle1.Beschl[1] = 0.5;
    // Law 0 spaces the positions evenly between row 1 and the last row, 0 to 100 in steps of 25,
    // and copies row 1's velocity and acceleration down.
    AntriebsgesetzFuellen(G, C.Tabelle1, 1.0);
    const double Lagen[] = {0, 25, 50, 75, 100};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_DOUBLE_EQ(C.Tabelle1.Lage[k], Lagen[k - 1]);
        EXPECT_EQ(C.Tabelle1.Geschw[k], 3);
        EXPECT_EQ(C.Tabelle1.Beschl[k], 0.5);
    }

    // Law 0 with 2 positions interpolates nothing.
    AntriebSteuerungInit(C);
    G.Stellungen = 2;
    C.Tabelle1.Lage[1] = 5;
    C.Tabelle1.Lage[2] = 7;
    AntriebsgesetzFuellen(G, C.Tabelle1, 1.0);
    EXPECT_EQ(C.Tabelle1.Lage[2], 7);

    // Law 3 for a piston only spreads the start values.
    AntriebSteuerungInit(C);
    G.Antrieb = 5;
    G.Stellungen = 3;
    G.Flags = 3;
    C.Tabelle1.Lage[1] = 80;
    C.Tabelle1.Geschw[1] = 4;
    C.Tabelle1.Beschl[1] = 2;
    AntriebsgesetzFuellen(G, C.Tabelle1, 0.5);
    // Row 3's position keeps its initial 0; row 1's 80 is not spread.
    EXPECT_EQ(C.Tabelle1.Lage[3], 0);
    EXPECT_EQ(C.Tabelle1.Geschw[3], 4);
    EXPECT_EQ(C.Tabelle1.Beschl[3], 2);

    // Second crank without a constant ratio: law 0 on table 2.
    AntriebSteuerungInit(C);
    G.Antrieb = 6;
    G.Stellungen = 3;
    G.Flags = 0;
    C.Tabelle2.Lage[1] = 10;
    C.Tabelle2.Lage[3] = 30;
    C.Tabelle2.Geschw[1] = -1;
    // The second table is filled from its own first and last rows, 10 and 30, not from table 1.
    AntriebsgesetzZweitenFuellen(G, C.Tabelle1, C.Tabelle2);
    EXPECT_EQ(C.Tabelle2.Lage[2], 20);
    EXPECT_EQ(C.Tabelle2.Geschw[3], -1);
}

TEST(AntriebSteuerung, CopyResetsEntriesBeyondTheCount)
{
    TAntriebSteuerung Src, Dest;
    AntriebSteuerungInit(Src);
    AntriebSteuerungInit(Dest);
    Src.Stellungen = 3;
    Src.Gesetzt = true;
    Src.Modus = 4;
    Src.KonstanteUebersetzung = false;
    Src.Intervall = 0.25;
    for (int k = 1; k <= 181; ++k) {
        Src.Tabelle1.Lage[k] = k;
        Src.Tabelle2.Geschw[k] = -k;
        Src.blkdef[k] = 1;
    }
    Src.GSTText[1] = "nicht kopiert";
    Dest.Stellungen = 10;
    for (int k = 1; k <= 181; ++k) Dest.Tabelle1.Lage[k] = 99;
    // Rows up to the count come from Src. Rows beyond it are reset to the initial values, neither
    // kept at 99 nor taken from Src.
    AntriebSteuerungCopy(Dest, &Src);
    EXPECT_EQ(Dest.Stellungen, 3);
    EXPECT_EQ(Dest.Tabelle1.Lage[3], 3);
    EXPECT_EQ(Dest.Tabelle2.Geschw[3], -3);
    EXPECT_EQ(Dest.blkdef[3], 1);
    for (int k = 4; k <= 181; ++k) {
        ASSERT_EQ(Dest.Tabelle1.Lage[k], 0);
        ASSERT_EQ(Dest.Tabelle1.Geschw[k], 1.0);
        ASSERT_EQ(Dest.Tabelle2.Geschw[k], 1.0);
        ASSERT_EQ(Dest.Tabelle1.Beschl[k], 0);
        ASSERT_EQ(Dest.blkdef[k], 0);
    }
    EXPECT_EQ(Dest.Modus, 4);
    EXPECT_FALSE(Dest.KonstanteUebersetzung);
    EXPECT_TRUE(Dest.Gesetzt);
    EXPECT_EQ(Dest.Intervall, 0.25);
    // Texts are not copied.
    EXPECT_EQ(Dest.GSTText[1], "");
    // A null source leaves Dest as it was.
    AntriebSteuerungCopy(Dest, nullptr);
    EXPECT_EQ(Dest.Stellungen, 3);
}

TEST(AntriebSteuerung, ChangedRules)
{
    TAntriebSteuerung A, B;
    AntriebSteuerungInit(A);
    AntriebSteuerungInit(B);
    A.Stellungen = B.Stellungen = 4;
    // An unset comparison record counts as no change, while a set one against an unset A counts as
    // a change.
    EXPECT_FALSE(AntriebSteuerungChanged(A, &B));  // B not set
    B.Gesetzt = true;
    EXPECT_TRUE(AntriebSteuerungChanged(A, &B));   // A not set
    A.Gesetzt = true;
    EXPECT_FALSE(AntriebSteuerungChanged(A, &B));
    EXPECT_FALSE(AntriebSteuerungChanged(A, nullptr));

    TAntriebSteuerung C = A;
    C.Tabelle2.Beschl[4] += 1e-7;
    // A difference of 1e-7 is within tolerance; one of about 1e-5 is not.
    EXPECT_FALSE(AntriebSteuerungChanged(C, &B));
    C.Tabelle2.Beschl[4] += 1e-5;
    EXPECT_TRUE(AntriebSteuerungChanged(C, &B));
    C = A;
    // Rows and texts beyond the count are not compared.
    C.Tabelle1.Lage[5] = 9;  // beyond the count
    EXPECT_FALSE(AntriebSteuerungChanged(C, &B));
    C = A;
    C.GSTText[4] = "x";
    EXPECT_TRUE(AntriebSteuerungChanged(C, &B));
    C = A;
    C.GSTText[5] = "x";
    EXPECT_FALSE(AntriebSteuerungChanged(C, &B));
    C = A;
    C.blkdef[2] = 1;
    EXPECT_TRUE(AntriebSteuerungChanged(C, &B));
    C = A;
    C.Uebersetzung = 1 + 2e-6;
    // A ratio off by 2e-6 already counts as a change.
    EXPECT_TRUE(AntriebSteuerungChanged(C, &B));
    C = A;
    C.Modus = 4;
    EXPECT_TRUE(AntriebSteuerungChanged(C, &B));
    C = A;
    C.KonstanteUebersetzung = false;
    EXPECT_TRUE(AntriebSteuerungChanged(C, &B));
    C = A;
    C.Stellungen = 5;
    EXPECT_TRUE(AntriebSteuerungChanged(C, &B));
}

} // namespace
