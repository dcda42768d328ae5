/*
 * Checks the drive input helpers that need no window: the block-code rule, reading and spreading
 * the values of the range dialog, loading a drive table into the drive-variables grid and writing
 * it back, and AntriebSteuerungBearbeiten. That function asks a TAntriebDialoge for the control
 * mode, then for the polynomial, ratio or grid dialogs, and writes the answers into a
 * TAntriebSteuerung. TSkript stands in for the dialogs with fixed answers and records what it was
 * asked. The tests can therefore check both the order of the dialogs and the record that results.
 */
#include "selkan/engine/AntriebEingabe.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

TEST(BlockCodesTest, GapFreeBlocksOfAtLeastTwo)
{
    // Per the cases, 0 means no block. Other codes must be positive and numbered from 1 without a
    // gap. Each code used must occur at least twice, though not side by side, as {1, 0, 1} shows.
    struct Fall {
        std::vector<int> Codes;
        bool Gueltig;
    } Faelle[] = {
        {{1, 1, 2, 2}, true},  {{1, 2, 2}, false}, {{2, 2}, false}, {{0, 0, 0}, true},
        {{1, 0, 1}, true},     {{1, 1, -1}, false}, {{1, 1, 3, 3}, false}, {{}, true},
    };
    for (const Fall &F : Faelle) {
        TGstInts B{};
        // Codes are stored from index 1; index 0 stays 0.
        for (size_t k = 0; k < F.Codes.size(); ++k) B[int(k) + 1] = F.Codes[k];
        EXPECT_EQ(BlockCodesGueltig(B, int(F.Codes.size())), F.Gueltig) << ::testing::PrintToString(F.Codes);
    }
    // Codes beyond the count do not matter.
    TGstInts B{};
    // With a count of 2 only B[1] and B[2], both 0, are read, so the stray 7 in B[3] leaves the
    // codes valid.
    B[3] = 7;
    EXPECT_TRUE(BlockCodesGueltig(B, 2));
}

TEST(VerteilungTest, RowsAndValuesOfTheRangeDialog)
{
    struct Fall {
        const char *VonZ, *VonW, *BisZ, *BisW;
        bool Ok;
        int Von, Bis;
        double A, B;
    } Faelle[] = {
        {"3", "10", "10", "80", true, 3, 10, 10, 80},
        {"0", "1,5", "99", "2", true, 1, 20, 1.5, 2},  // rows clamped into 1 … n
        {"x", "1", "5", "2", false, 0, 0, 0, 0},       // row number no integer
        {"1", "abc", "5", "2", false, 0, 0, 0, 0},     // value that does not parse cancels
        {"1", "inf", "5", "2", false, 0, 0, 0, 0},
        {"1", "1", "5", "1e999", false, 0, 0, 0, 0},
        {"2.5", "1", "5", "2", false, 0, 0, 0, 0},
    };
    for (const Fall &F : Faelle) {
        TVerteilung V;
        // 20 is the row count the row numbers are clamped into, and a comma is taken as decimal
        // point ("1,5" gives 1.5). A row that is not an integer, text, "inf" or a value
        // overflowing to infinity makes the read fail.
        ASSERT_EQ(VerteilungLesen(F.VonZ, F.VonW, F.BisZ, F.BisW, 20, V), F.Ok) << F.VonZ << F.VonW;
        if (!F.Ok) continue;
        EXPECT_EQ(V.VonZeile, F.Von);
        EXPECT_EQ(V.BisZeile, F.Bis);
        EXPECT_DOUBLE_EQ(V.VonWert, F.A);
        EXPECT_DOUBLE_EQ(V.BisWert, F.B);
    }
}

TEST(VerteilungTest, EvenStepsInEitherOrder)
{
    // 3 → 10 with 10 … 80: step 10 per row.
    const auto Auf = VerteilungWerte({3, 10, 10.0, 80.0});
    // Rows 3 to 10 are 8 rows, so the step is (80 − 10) / 7 = 10. The descending call gives the
    // same pairs, so the result runs by ascending row whichever end is given first.
    const auto Ab = VerteilungWerte({10, 3, 80.0, 10.0});
    ASSERT_EQ(Auf.size(), 8u);
    EXPECT_EQ(Auf, Ab);
    for (size_t i = 0; i < Auf.size(); ++i) {
        EXPECT_EQ(Auf[i].first, int(i) + 3);
        EXPECT_NEAR(Auf[i].second, 10.0 * double(i + 1), 1e-12);
    }
    // Start and end on the same row give no pairs at all.
    EXPECT_TRUE(VerteilungWerte({4, 4, 1.0, 2.0}).empty());
}

// The end rows hold the values entered, not a step summed up: 50 → 0 over 12 rows ends in 0.
TEST(VerteilungTest, EndRowsHoldTheValuesEntered)
{
    const auto W = VerteilungWerte({1, 12, 50.0, 0.0});
    ASSERT_EQ(W.size(), 12u);
    EXPECT_EQ(W.front().second, 50.0);
    EXPECT_EQ(W.back().second, 0.0);
    // W[5] is row 6, five steps of 50 / 11 below the start, about 27.27.
    EXPECT_NEAR(W[5].second, 50.0 - 50.0 * 5 / 11, 1e-12);
    // 0.1 to 0.7 in 7 steps of about 0.0857 is not exact in binary, so exact equality at both ends
    // shows the entered values are stored there.
    const auto X = VerteilungWerte({2, 9, 0.1, 0.7});
    EXPECT_EQ(X.front().second, 0.1);
    EXPECT_EQ(X.back().second, 0.7);
}

TEST(AntriebsgroessenTest, CopyKeepsCountAndDefaultsBeyond)
{
    auto E = std::make_unique<TAntriebsgroessenEingabe>();
    AntriebsgroessenEingabeInit(*E);
    TAntriebTabelle T;
    TGstInts B{};
    TGstTexte X;
    for (int k = 1; k <= MaxStellungen; ++k) {
        T.Lage[k] = k;
        T.Geschw[k] = 2 * k;
        T.Beschl[k] = 3 * k;
        B[k] = 9;
        X[k] = "t" + std::to_string(k);
    }
    // Count 4 and drive 2; with the last argument 5 the grid is marked Linear. Rows beyond the
    // count get the defaults, not the table's values.
    AntriebsgroessenLaden(*E, T, B, X, 4, 2, 5);
    EXPECT_EQ(E->Anzahl, 4);
    EXPECT_EQ(E->Antrieb, 2);
    EXPECT_TRUE(E->Linear);
    EXPECT_EQ(E->Lage[4], 4);
    EXPECT_EQ(E->Lage[5], 0);
    EXPECT_EQ(E->Geschw[5], 1.0);
    EXPECT_EQ(E->Block[5], 0);
    EXPECT_EQ(E->Text[5], "");
    E->Text[2] = "neu";
    // Writing back copies the defaults of rows beyond the count into the table and the blocks, but
    // texts are written only up to the count.
    AntriebsgroessenZurueck(*E, T, B, X);
    EXPECT_EQ(T.Lage[5], 0);
    EXPECT_EQ(T.Geschw[5], 1.0);
    EXPECT_EQ(B[5], 0);
    EXPECT_EQ(X[2], "neu");
    EXPECT_EQ(X[5], "t5") << "texts beyond the count stay";
}

// Scripted answers to the drive dialogs: every dialog succeeds unless Abbruch is set, and the
// overrides record what they were given.
struct TSkript : TAntriebDialoge {
    int Stellungen = 5;
    uint8_t Modus = 3;
    bool Konst = true;
    bool Abbruch = false;
    // The interval the polynomial dialog was offered; it stays −1 until that dialog is shown.
    double dtVorgabe = -1;
    std::vector<int> Gitter;  // drive numbers of the value grids shown
    std::string Text;         // typed into row 1 of the grid
    bool Antriebssteuerung(uint8_t &M, int, bool &K, TAntriebSteuerung &C) override
    {
        M = Modus;
        K = Konst;
        C.Stellungen = Stellungen;
        return true;
    }
    // Keeps the proposed dt and answers start 0, velocity 2 and acceleration 0, so positions grow
    // by 2·dt radians per step.
    bool Antriebspolynom(double &dt, double &s, double &v, double &a, int) override
    {
        dtVorgabe = dt;
        s = 0;
        v = 2;
        a = 0;
        return !Abbruch;
    }
    bool KonstanteUebersetzung(double &Start, double &i) override
    {
        Start = 10;
        i = 2;
        return !Abbruch;
    }
    // Positions 10, 20, … and block 1 on every row up to the grid's count.
    bool Antriebsgroessen(TAntriebsgroessenEingabe &E) override
    {
        Gitter.push_back(E.Antrieb);
        for (int k = 1; k <= E.Anzahl; ++k) {
            E.Lage[k] = 10.0 * k;
            E.Block[k] = 1;
        }
        if (!Text.empty()) E.Text[1] = Text;
        return !Abbruch;
    }
};

std::unique_ptr<TAntriebSteuerung> Neu()
{
    auto C = std::make_unique<TAntriebSteuerung>();
    AntriebSteuerungInit(*C);
    return C;
}

TEST(AntriebSteuerungBearbeitenTest, DiscreteTableAndTextsToTheDocument)
{
    auto C = Neu();
    auto Dok = std::make_unique<TGstTexte>();
    TSkript D;
    D.Text = "Start";
    ASSERT_TRUE(AntriebSteuerungBearbeiten(*C, 1, D, Dok.get()));
    EXPECT_TRUE(C->Gesetzt);
    EXPECT_EQ(C->Stellungen, 5);
    // Five positions from the grid: row 5 holds 50.
    EXPECT_EQ(C->Tabelle1.Lage[5], 50);
    EXPECT_EQ(C->blkdef[5], 1);
    // The text typed into grid row 1 reaches both the document's texts and the record's GSTText.
    EXPECT_EQ((*Dok)[1], "Start");
    EXPECT_EQ(C->GSTText[1], "Start");
    EXPECT_EQ(D.Gitter, std::vector<int>{1});
}

TEST(AntriebSteuerungBearbeitenTest, PolynomialProposesIntervalAndClearsBlocks)
{
    auto C = Neu();
    TSkript D;
    ASSERT_TRUE(AntriebSteuerungBearbeiten(*C, 1, D, nullptr));  // discrete, blocks 1
    // Positions 10, 20, … at velocity 1 rad/s: dt = 10° in rad / 1.
    for (int k = 1; k <= 5; ++k) C->Tabelle1.Geschw[k] = 1.0;
    D.Modus = 4;
    ASSERT_TRUE(AntriebSteuerungBearbeiten(*C, 1, D, nullptr));
    EXPECT_NEAR(D.dtVorgabe, 10.0 * 3.14159265358979 / 180.0, 1e-6);
    EXPECT_EQ(C->Modus, 4);
    // Switching to the polynomial clears the block codes the discrete table had set.
    EXPECT_EQ(C->blkdef[1], 0);
    // Already a polynomial: the stored interval is proposed.
    C->Intervall = 0.25;
    ASSERT_TRUE(AntriebSteuerungBearbeiten(*C, 1, D, nullptr));
    EXPECT_EQ(D.dtVorgabe, 0.25);
    // 2 rad/s for 0.25 s per step: 28.6479° per position.
    EXPECT_NEAR(C->Tabelle1.Lage[2], 0.5 * 180.0 / 3.14159265358979, 1e-9);
}

TEST(AntriebSteuerungBearbeitenTest, TwoCranksRatioOrSecondGrid)
{
    auto C = Neu();
    TSkript D;
    ASSERT_TRUE(AntriebSteuerungBearbeiten(*C, 6, D, nullptr));
    // Second crank at ratio 2 from 10°: half the steps of the first.
    EXPECT_EQ(C->Tabelle2.Lage[1], 10);
    // Row 3 of the first crank is 30, which is 20 past its start, so the second crank moves 20 / 2
    // = 10 from its start of 10.
    EXPECT_NEAR(C->Tabelle2.Lage[3], 20, 1e-12);
    EXPECT_EQ(C->Uebersetzung, 2);
    D.Konst = false;
    D.Gitter.clear();
    ASSERT_TRUE(AntriebSteuerungBearbeiten(*C, 6, D, nullptr));
    // Without a constant ratio both grids are shown, drive 1 first.
    EXPECT_EQ(D.Gitter, (std::vector<int>{1, 2}));
}

TEST(AntriebSteuerungBearbeitenTest, CancelLeavesRecordUnchanged)
{
    auto C = Neu();
    TSkript D;
    ASSERT_TRUE(AntriebSteuerungBearbeiten(*C, 1, D, nullptr));
    D.Stellungen = 9;
    D.Abbruch = true;
    // Cancelling the grid returns false, and the count 9 from the mode dialog is not kept.
    EXPECT_FALSE(AntriebSteuerungBearbeiten(*C, 1, D, nullptr));
    EXPECT_EQ(C->Stellungen, 5);
}

}  // namespace
