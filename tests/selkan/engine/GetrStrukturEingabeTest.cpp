/*
 * Checks the interactive entry of a mechanism structure. It covers which coupling points a group
 * may use and which one is proposed, and the dialog chain run by GetrStrukturEingeben, driven by
 * TSkript, which replays queued answers and records what each dialog was offered. It also covers
 * the text rows of the structure thumbnail. Each chain test queues answers in dialog order, then
 * checks the resulting structure string, that it reads back unchanged, and the defaults and taken
 * lists the script saw. The thumbnail calls must run in sequence, since the marker and grey rows
 * depend on the structure stored by the previous call.
 */
#include "selkan/engine/GetrStrukturEingabe.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Builds a taken list by appending the codes in order, so a TBelegtePunkte can be written inline
// inside an aggregate initializer.
TBelegtePunkte Belegt(std::initializer_list<int> Codes)
{
    TBelegtePunkte B;
    for (int c : Codes) B.Anhaengen(c);
    return B;
}

// Rules the table fixes: group 2 may use codes 1 to 4, group 3 reaches 6 but not 7, and group 6
// reaches 12. Codes 0 and 13 are refused in every group, a code already in the taken list is
// refused, and group 9 behaves like group 2.
TEST(KopplungTest, AvailabilityFollowsGroupAndTakenList)
{
    struct Fall {
        int Punkt, Gruppe;
        std::vector<int> Belegt;
        bool Erwartet;
    } Faelle[] = {
        {1, 2, {}, true},     {4, 2, {}, true},      {5, 2, {}, false},  // group 2: drive and group 1
        {6, 3, {}, true},     {7, 3, {}, false},     {12, 6, {}, true},
        {1, 3, {1}, false},   {3, 3, {1}, true},     {0, 3, {}, false},  {13, 6, {}, false},
        {4, 9, {}, true},     {5, 9, {}, false},     // outside 2 … 6 counts as 2
    };
    for (const Fall &F : Faelle) {
        TBelegtePunkte B;
        for (int c : F.Belegt) B.Anhaengen(c);
        EXPECT_EQ(KopplungVerfuegbar(F.Punkt, F.Gruppe, B), F.Erwartet) << F.Punkt << " in " << F.Gruppe;
    }
}

// Traced cases: with current 0 and nothing taken, group 2 gets 3; with 3 taken it gets 4. A
// current 5 is out of reach for group 2 and is replaced by 3, and with 1 to 4 all taken the result
// is 0.
TEST(KopplungTest, DefaultKeepsCurrentElseHighestPair)
{
    struct Fall {
        int Aktuell, Gruppe;
        TBelegtePunkte Belegt;
        int Erwartet;
    } Faelle[] = {
        {2, 2, {}, 2},                          // current available
        {0, 2, {}, 3},                          // K(3) of the top pair
        {0, 2, Belegt({3}), 4},                 // its S when K is taken
        {0, 4, Belegt({7}), 8},                 // group 4: pair 3 (codes 7, 8)
        {5, 2, {}, 3},                          // current not reachable
        {0, 2, Belegt({1, 2, 3, 4}), 0},        // nothing left
    };
    for (const Fall &F : Faelle) EXPECT_EQ(KopplungVorgabe(F.Aktuell, F.Gruppe, F.Belegt), F.Erwartet);
}

// Answers the chain from a script; each answer may also look at what it was offered.
struct TSkript : TStrukturDialoge {
    // Consumed front first, one value per dialog in call order; an empty queue answers like
    // Cancel.
    std::deque<int> Werte;       // the next value of every dialog; -1 = Cancel
    std::deque<bool> Korrekt;    // answers to the closing question
    // Copied at each coupling dialog, so a test can see which points were taken at that moment.
    std::vector<TBelegtePunkte> Angeboten;  // taken lists the coupling dialogs saw
    // The value V held on entry to each dialog, recorded before the answer overwrites it, so it
    // shows what was proposed.
    std::vector<int> Vorgaben;   // defaults the dialogs offered
    // One pair per StrukturAnzeigen call: its second argument and the drive code of the structure
    // shown.
    std::vector<std::pair<int, int>> Bilder;

    // Records the proposal first, then returns false for Cancel or an empty queue, leaving V as
    // proposed. Otherwise it returns true, and V changes only for a positive answer.
    bool Nimm(int &V)
    {
        Vorgaben.push_back(V);
        if (Werte.empty()) return false;
        const int W = Werte.front();
        Werte.pop_front();
        if (W < 0) return false;
        if (W > 0) V = W;  // 0 takes the default
        return true;
    }
    bool Antriebsmoeglichkeiten(int &A) override { return Nimm(A); }
    bool ErsterDGB(int &T, int) override { return Nimm(T); }
    bool WeitereDGB(int &N) override { return Nimm(N); }
    bool WeitererDGB(int &T, int, int) override { return Nimm(T); }
    bool Kopplungswahl(int &P, TKopplungArt, int, const TBelegtePunkte &B, int) override
    {
        Angeboten.push_back(B);
        return Nimm(P);
    }
    bool StrukturKorrekt() override
    {
        // With no scripted answer the structure is confirmed, so most tests never queue this
        // question.
        if (Korrekt.empty()) return true;
        const bool K = Korrekt.front();
        Korrekt.pop_front();
        return K;
    }
    void StrukturAnzeigen(const TGetriebeStruktur &S, int E) override { Bilder.emplace_back(E, S.Antrieb); }
};

TGetriebeStruktur Leer()
{
    TGetriebeStruktur S;
    GetrStrukturInit(S);
    return S;
}

TGetriebeStruktur AusText(const char *T)
{
    TGetriebeStruktur S;
    GetrStrukturFromString(S, T);
    return S;
}

// Traced answer order: drive, first group type, group count, then type and coupling points for
// each later group. The first group is never asked for a coupling, and a two-point group type 5
// takes two codes, as in the last case (3, 4).
TEST(GetrStrukturEingebenTest, ChainsBuildTheStructureString)
{
    struct Fall {
        std::deque<int> Werte;
        const char *Erwartet;
        bool PunktH;
    } Faelle[] = {
        {{1, 1, 1}, "RR_RRR_$", false},                  // four-bar: one group, no coupling asked
        {{2, 2, 1}, "PR_RRP_$", false},                  // slider-crank
        {{1, 1, 2, 1, 3}, "RR_RRR_RRR_1*$", false},      // six-link on K(3)
        {{1, 1, 2, 2, 2}, "RR_RRR_RRP_0H$", true},       // coupled at H(2)
        {{6, 5, 2, 5, 3, 4}, "ZRRZRRRZRRR1*1+$", false},     // two cranks, two-point group on K, S
    };
    for (const Fall &F : Faelle) {
        TGetriebeStruktur S = Leer();
        TSkript D;
        D.Werte = F.Werte;
        bool Changed = false;
        ASSERT_TRUE(GetrStrukturEingeben(S, D, Changed)) << F.Erwartet;
        EXPECT_TRUE(Changed);
        const std::string Text = GetrStrukturToString(S);
        EXPECT_EQ(Text, F.Erwartet);
        EXPECT_EQ(Text, GetrStrukturToString(AusText(Text.c_str()))) << "reads back";
        EXPECT_EQ(S.PunktH, F.PunktH) << Text;
        EXPECT_EQ(S.AktDGB, S.DGBAnzahl);
    }
}

TEST(GetrStrukturEingebenTest, TakenPointsAreNotOfferedAgain)
{
    // Group 2 at A(2); group 3 then sees A(2) taken, while the first group's A(2) does not count.
    TGetriebeStruktur S = Leer();
    TSkript D;
    D.Werte = {1, 1, 3, 1, 1, 1, 3};
    bool Changed = false;
    ASSERT_TRUE(GetrStrukturEingeben(S, D, Changed));
    // One coupling dialog per group after the first: groups 2 and 3.
    ASSERT_EQ(D.Angeboten.size(), 2u);
    EXPECT_FALSE(D.Angeboten[0].Enthaelt(1));
    EXPECT_TRUE(D.Angeboten[1].Enthaelt(1));
    EXPECT_EQ(D.Vorgaben.back(), 5) << "group 3 defaults to K(5)";
}

TEST(GetrStrukturEingebenTest, TwoPointGroupOnH2IsOfferedNeitherDrivePoint)
{
    TGetriebeStruktur S = Leer();
    TSkript D;
    // Group 2 is two-point (type 5), with H(2) as its first point and K(3) as its second. When the
    // second point is asked for, both drive codes 1 and 2 are shown taken, and the string keeps
    // the chosen order 0H before 1*.
    D.Werte = {1, 1, 2, 5, 2, 3};
    bool Changed = false;
    ASSERT_TRUE(GetrStrukturEingeben(S, D, Changed));
    ASSERT_EQ(D.Angeboten.size(), 2u);
    EXPECT_TRUE(D.Angeboten[1].Enthaelt(1));
    EXPECT_TRUE(D.Angeboten[1].Enthaelt(2));
    EXPECT_EQ(GetrStrukturToString(S), "RR_RRR_ZRRR0H1*$");
}

TEST(GetrStrukturEingebenTest, TwoPointGroupOffDriveTakesBothItsPoints)
{
    // Group 2 two-point on K(3), S(4): group 3 may use neither of them.
    TGetriebeStruktur S = Leer();
    TSkript D;
    // The trailing 0 accepts group 3's default coupling. With 3 and 4 taken by group 2, it becomes
    // 5, as Anschluss1[3] shows.
    D.Werte = {1, 1, 3, 5, 3, 4, 1, 0};
    bool Changed = false;
    ASSERT_TRUE(GetrStrukturEingeben(S, D, Changed));
    ASSERT_EQ(D.Angeboten.size(), 3u);
    EXPECT_TRUE(D.Angeboten[2].Enthaelt(3));
    EXPECT_TRUE(D.Angeboten[2].Enthaelt(4));
    EXPECT_EQ(S.Anschluss1[3], 5);
    const std::string Text = GetrStrukturToString(S);
    EXPECT_EQ(Text, GetrStrukturToString(AusText(Text.c_str())));
}

TEST(GetrStrukturEingebenTest, NeinRepeatsWithPreviousAnswers)
{
    TGetriebeStruktur S = Leer();
    TSkript D;
    // The first pass answers drive 1, type 2 and count 1, and the closing question is refused. The
    // second pass accepts every default, so the six recorded proposals are three per pass.
    D.Werte = {1, 2, 1, 0, 0, 0};
    D.Korrekt = {false, true};
    bool Changed = false;
    ASSERT_TRUE(GetrStrukturEingeben(S, D, Changed));
    // Second pass: the defaults were the first answers.
    ASSERT_EQ(D.Vorgaben.size(), 6u);
    EXPECT_EQ(D.Vorgaben[3], 1);
    EXPECT_EQ(D.Vorgaben[4], 2);
    EXPECT_EQ(GetrStrukturToString(S), "RR_RRP_$");
}

TEST(GetrStrukturEingebenTest, UnchangedConfirmNeitherChangesNorCopies)
{
    TGetriebeStruktur S = AusText("RR_RRR_RRR_1*$");
    TSkript D;
    // Accepting every default on a loaded structure asks five dialogs: drive, first type, count,
    // group 2 type and its coupling.
    D.Werte = {0, 0, 0, 0, 0};
    bool Changed = false;
    EXPECT_TRUE(GetrStrukturEingeben(S, D, Changed));
    EXPECT_FALSE(Changed);
    EXPECT_EQ(D.Vorgaben[2], 2) << "count of the structure handed in";
}

TEST(GetrStrukturEingebenTest, CancelLeavesStructureUntouched)
{
    TGetriebeStruktur S = AusText("RR_RRR_RRR_1*$");
    TSkript D;
    // The first two answers would change the drive and the first group. Cancel on the third dialog
    // discards both, and the call returns false.
    D.Werte = {2, 2, -1};
    bool Changed = false;
    EXPECT_FALSE(GetrStrukturEingeben(S, D, Changed));
    EXPECT_FALSE(Changed);
    EXPECT_EQ(GetrStrukturToString(S), "RR_RRR_RRR_1*$");
    ASSERT_FALSE(D.Bilder.empty());
    EXPECT_EQ(D.Bilder.back(), std::make_pair(99, 1)) << "thumbnail shows the unchanged structure";
}

TEST(GetrStrukturEingebenTest, OnePointGroupDropsStaleSecondCoupling)
{
    TGetriebeStruktur S = AusText("RR_RRR_ZRRR1*1+$");
    TSkript D;
    // Changing group 2 from a two-point to a one-point type (1) resets its second coupling to 0.
    D.Werte = {0, 0, 0, 1, 0};
    bool Changed = false;
    ASSERT_TRUE(GetrStrukturEingeben(S, D, Changed));
    EXPECT_EQ(S.DGBTyp[2], 1);
    EXPECT_EQ(S.Anschluss2[2], 0);
}

// Rows traced: row 0 is the drive short name, each later row a group short name with its coupling
// point names, and rows past the last group are empty. For StrukturBildAktualisieren, argument -1
// gives marker 0, 1 gives 2 and 99 gives -1, and an invalid structure empties the stored rows.
TEST(StrukturBildTest, RowsAndMarker)
{
    const TGetriebeStruktur S = AusText("ZRRZRRRZRRR1*1+$");
    struct Fall {
        int Zeile;
        const char *Text;
    } Faelle[] = {{0, "RR RR"}, {1, "RRR A(2),A(5)"}, {2, "RRR K(3),S(4)"}, {3, ""}};
    for (const Fall &F : Faelle) EXPECT_EQ(StrukturBildZeile(S, F.Zeile), F.Text);
    EXPECT_EQ(StrukturBildZeile(AusText("RR_RRR_RRP_0H$"), 2), "RRP H(2)");

    TStrukturBild B;
    StrukturBildAktualisieren(B, AusText("RR_RRR_RRP_0H$"), -1);
    EXPECT_EQ(B.Marke, 0);
    EXPECT_EQ(B.Vorher[2], "RRP H(2)");
    StrukturBildAktualisieren(B, S, 1);
    EXPECT_EQ(B.Marke, 2);
    EXPECT_EQ(StrukturBildText(B, 1), "RRR A(2),A(5)");  // above the marker: new
    EXPECT_EQ(StrukturBildText(B, 2), "RRP H(2)");       // at the marker: old, grey
    EXPECT_TRUE(StrukturBildZeileGrau(B, 2));
    StrukturBildAktualisieren(B, S, 99);
    EXPECT_EQ(B.Marke, -1);
    EXPECT_FALSE(StrukturBildZeileGrau(B, 6));
    EXPECT_EQ(StrukturBildText(B, 2), "RRR K(3),S(4)");

    TGetriebeStruktur Ungueltig = S;
    Ungueltig.Gueltig = false;
    StrukturBildAktualisieren(B, Ungueltig, -1);
    EXPECT_EQ(B.Vorher[0], "");
}

}  // namespace
