/*
 * Tests the force input. A working copy of the stored external forces is built from them and the
 * analysis results, edited, and copied back, and the copy-back returns whether anything changed.
 * The fixture's analysis data for two groups supplies the velocity directions of K and S, from
 * which tangential force directions follow. Further tests check the point names and the force
 * table navigation by row, column and scroll position.
 */
#include "selkan/engine/KraftEingabe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Analysis results of two groups over n positions; K of group 1 moves in direction 30°.
struct TFixture {
    // R owns analysis data that the destructor hands back through AnalyseDatenDispose.
    std::unique_ptr<TAnalyseDaten> R = std::make_unique<TAnalyseDaten>();
    std::unique_ptr<TAeussereKraefte> F = std::make_unique<TAeussereKraefte>();
    std::unique_ptr<TKraftArbeitskopie> W = std::make_unique<TKraftArbeitskopie>();
    explicit TFixture(int n, int Antrieb = 1)
    {
        // The Antrieb and DGB entries are reached through pointers, so AnalyseDatenNew has to run
        // before they are written.
        AnalyseDatenNew(*R);
        R->DGBAnzahl = 2;
        R->Stellungen = n;
        R->Antrieb[1]->Typ = Antrieb;
        for (int k = 1; k <= n; ++k) {
            // Velocity directions 30 and 270 give the expected tangents 210 and 90 in the tests
            // below.
            R->DGB[1]->K.vRichtung[k] = 30;
            R->DGB[1]->S.vRichtung[k] = 270;
        }
        AeussereKraefteClear(*F);
    }
    ~TFixture() { AnalyseDatenDispose(*R); }
};

TEST(KraftEingabeTest, WorkingCopyAndTangentialDirection)
{
    TFixture X(3);
    X.F->Definiert = true;
    X.F->Angriff[1][KraftK].Gesetzt = true;
    X.F->Angriff[1][KraftK].Tangential = true;
    X.F->Angriff[1][KraftK].Betrag[2] = 50;
    X.F->Angriff[1][KraftK].Richtung[2] = 123;
    X.F->Angriff[1][KraftS].Betrag[2] = 7;  // not set: not taken
    // Only two groups are analysed, so K of group 3 (Punkt[5], since Punkt[2g-1] is K and
    // Punkt[2g] is S) stays unset.
    X.F->Angriff[3][KraftK].Gesetzt = true;  // group beyond the analysis
    KraftArbeitskopieAufbauen(*X.W, *X.F, *X.R);
    EXPECT_EQ(X.W->Gruppen, 2);
    EXPECT_EQ(X.W->Stellungen, 3);
    const TKraftPunkt &K = X.W->Punkt[1];
    EXPECT_TRUE(K.Gesetzt && K.Tangential);
    EXPECT_EQ(K.Betrag[2], 50);
    EXPECT_EQ(K.Richtung[2], 0) << "a tangential point shows angle 0";
    EXPECT_EQ(K.Tangente[2], 210) << "velocity direction + 180";
    // 270 + 180 = 450, minus 360 gives 90.
    EXPECT_EQ(X.W->Punkt[2].Tangente[1], 90) << "270 + 180 brought into 0 … 360";
    EXPECT_EQ(X.W->Punkt[2].Betrag[2], 0);
    EXPECT_FALSE(X.W->Punkt[5].Gesetzt);
}

TEST(KraftEingabeTest, CopyBackDetectsChanges)
{
    TFixture X(3);
    KraftArbeitskopieAufbauen(*X.W, *X.F, *X.R);
    EXPECT_FALSE(KraftArbeitskopieZurueck(*X.W, *X.F)) << "untouched";

    // A point switched on with all forces 0 still counts as set.
    X.W->Punkt[2].Gesetzt = true;
    EXPECT_TRUE(KraftArbeitskopieZurueck(*X.W, *X.F));
    EXPECT_TRUE(X.F->Definiert);
    // Punkte counts the set points, here only S of group 1.
    EXPECT_EQ(X.F->Punkte, 1);
    EXPECT_FALSE(KraftArbeitskopieZurueck(*X.W, *X.F)) << "same again";

    // Tangential: the angle becomes the direction, not counted as a change of the value.
    X.W->Punkt[1].Gesetzt = true;
    X.W->Punkt[1].Tangential = true;
    EXPECT_TRUE(KraftArbeitskopieZurueck(*X.W, *X.F));
    EXPECT_EQ(X.F->Angriff[1][KraftK].Richtung[1], 210);
    EXPECT_FALSE(KraftArbeitskopieZurueck(*X.W, *X.F));

    // A difference of 1e-7 from the stored 0 is not reported as a change.
    X.W->Punkt[2].Richtung[3] = 1e-7;  // within the tolerance
    EXPECT_FALSE(KraftArbeitskopieZurueck(*X.W, *X.F));
    X.W->Punkt[2].Betrag[3] = 5;
    EXPECT_TRUE(KraftArbeitskopieZurueck(*X.W, *X.F));

    // With no point set, copying back clears Definiert, resets Punkte to 0 and zeroes the values.
    KraftAngriffClear(X.W->Punkt[1]);
    KraftAngriffClear(X.W->Punkt[2]);
    EXPECT_TRUE(KraftArbeitskopieZurueck(*X.W, *X.F));
    EXPECT_FALSE(X.F->Definiert);
    EXPECT_EQ(X.F->Punkte, 0);
    EXPECT_EQ(X.F->Angriff[1][KraftS].Betrag[3], 0);
}

// The stored forces hold 4 positions but the analysis only 2: position 3 comes out as 0, and
// copying back shrinks Stellungen to 2.
TEST(KraftEingabeTest, FewerPositionsKeepOnlyTheFirst)
{
    TFixture X(2);
    X.F->Definiert = true;
    X.F->Stellungen = 4;
    X.F->Punkte = 1;
    X.F->Angriff[2][KraftS].Gesetzt = true;
    for (int k = 1; k <= 4; ++k) X.F->Angriff[2][KraftS].Betrag[k] = k;
    KraftArbeitskopieAufbauen(*X.W, *X.F, *X.R);
    EXPECT_EQ(X.W->Punkt[4].Betrag[2], 2);
    EXPECT_EQ(X.W->Punkt[4].Betrag[3], 0);
    KraftArbeitskopieZurueck(*X.W, *X.F);
    EXPECT_EQ(X.F->Angriff[2][KraftS].Betrag[2], 2);
    EXPECT_EQ(X.F->Angriff[2][KraftS].Betrag[3], 0);
    EXPECT_EQ(X.F->Stellungen, 2);
}

TEST(KraftEingabeTest, PointNames)
{
    // With 1 the number is the index plus 2, with 6 the index plus 3; odd indices name K, even
    // ones S.
    EXPECT_EQ(KraftPunktName(1, 1), "K(3)");
    EXPECT_EQ(KraftPunktName(2, 1), "S(4)");
    EXPECT_EQ(KraftPunktName(3, 1), "K(5)");
    EXPECT_EQ(KraftPunktName(12, 1), "S(14)");
    EXPECT_EQ(KraftPunktName(3, 6), "K(6)");
    EXPECT_EQ(KraftPunktName(4, 6), "S(7)");
    EXPECT_EQ(KraftPunktName(12, 6), "S(15)");
}

TEST(KraftTabelleNavTest, ScrollsWithThreeRowsLookAhead)
{
    TKraftTabelleNav N;
    // With 181 rows, 10 are visible and ScrollMax is 181 - 10 = 171.
    N.Setzen(181, 2);
    for (int i = 0; i < 9; ++i) N.Runter();
    EXPECT_EQ(N.Zeile(), 10);
    EXPECT_EQ(N.Oben(), 1);
    N.Runter();
    EXPECT_EQ(N.Zeile(), 11);
    EXPECT_EQ(N.Oben(), 5) << "rows 5 … 14 visible";
    // Row 180 would want top 177, but the top is capped so that rows 172 to 181 fill the view.
    N.Gehe(1, 180);
    EXPECT_EQ(N.Oben(), 172) << "fewer rows left at the end";
    N.Gehe(1, 171);
    EXPECT_EQ(N.Oben(), 168) << "three rows above";
    // Enter on the last cell of the last row: row 1 at the top.
    N.Gehe(2, 181);
    N.Enter();
    EXPECT_EQ(N.Zeile(), 1);
    EXPECT_EQ(N.Spalte(), 1);
    EXPECT_EQ(N.Oben(), 1);
    EXPECT_EQ(N.ScrollMax(), 171);
}

TEST(KraftTabelleNavTest, EnterLeftRightAndColumns)
{
    TKraftTabelleNav N;
    N.Setzen(3, 2);
    // Enter moves through the columns of a row and then to column 1 of the next row.
    N.Enter();
    EXPECT_EQ(N.Spalte(), 2);
    N.Enter();
    EXPECT_EQ(N.Zeile(), 2);
    EXPECT_EQ(N.Spalte(), 1);
    // Links from column 1 wraps back to the last column of the previous row.
    N.Links();
    EXPECT_EQ(N.Zeile(), 1);
    EXPECT_EQ(N.Spalte(), 2);
    N.Rechts();
    EXPECT_EQ(N.Zeile(), 2);
    // Reducing to one column pulls the current column back to 1.
    N.SetSpalten(1);  // tangential: only the force column
    N.Gehe(2, 2);
    EXPECT_EQ(N.Spalte(), 1);
    N.Enter();
    EXPECT_EQ(N.Zeile(), 3);
    N.Gehe(1, 1);
    EXPECT_FALSE(N.Links());
    // Three rows fit into the view, so no scrolling is needed.
    EXPECT_FALSE(N.ScrollAktiv());
}

TEST(KraftTabelleNavTest, ScrollBarKeepsCurrentVisible)
{
    TKraftTabelleNav N;
    N.Setzen(40, 2);
    N.Gehe(1, 3);
    // The scroll value counts from 0: 20 puts row 21 on top and pulls the current row there.
    EXPECT_TRUE(N.Scrollen(20));
    EXPECT_EQ(N.Oben(), 21);
    EXPECT_EQ(N.Zeile(), 21);
    N.Gehe(1, 25);
    // Scrolling back to the top moves row 25 to row 10, the last visible one.
    EXPECT_TRUE(N.Scrollen(0));
    EXPECT_EQ(N.Zeile(), 10);
    EXPECT_FALSE(N.Scrollen(5));
}

}  // namespace
