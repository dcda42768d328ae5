// Point slots and flag bytes, point names and pole list texts of the schematic settings.
#include "selkan/shell/SchemaEinstellungen.h"

#include <gtest/gtest.h>

namespace {

TSlotMaske AlleDa()
{
    TSlotMaske m;
    m.fill(0);
    return m;
}

} // namespace

TEST(PoleListName, DigitsJoinedOrSlashed)
{
    struct {
        int i, j;
        const char *text;
    } const fall[] = {{1, 2, "12"}, {3, 12, "3/12"}, {9, 9, "99"}, {2, 10, "2/10"}, {10, 11, "10/11"}, {-1, 5, "05"}};
    for (const auto &f : fall) EXPECT_EQ(PoleListName(f.i, f.j), f.text) << f.i << "," << f.j;
}

TEST(ParsePoleListName, Table)
{
    struct {
        const char *text;
        int i, j;
    } const fall[] = {
        {"1/10 (Strukturpol)", 1, 10}, {"34 (Strukturpol)", 3, 4}, {"12", 1, 2}, {"3/12", 3, 12},
        {"1", 0, 0}, {"", 0, 0}, {"abc", 0, 0}, {"x/5", 0, 5}, {" 12", 0, 0},
        // Cut to 15 characters: the second number no longer fits 32 bits and reads as 0.
        {"1/23456789012345678", 1, 0},
    };
    for (const auto &f : fall) {
        int i = -7, j = -7;
        ParsePoleListName(f.text, i, j);
        EXPECT_EQ(i, f.i) << f.text;
        EXPECT_EQ(j, f.j) << f.text;
    }
}

TEST(SchemaEinstellungen, PoleListRoundTrip)
{
    TAnalyseOptionen o;
    o.PolAuswahl[PolPaarIndex(1, 3)] = 1;
    o.PolAuswahl[PolPaarIndex(2, 4)] = 1;
    const auto liste = PolListe(5, o, [](int i, int j) { return i == 1 && j == 2; });
    ASSERT_EQ(liste.size(), 10u);  // 5 links, 10 pairs
    EXPECT_EQ(liste[0], "12 (Strukturpol)");
    EXPECT_EQ(liste[1], "*13");
    EXPECT_EQ(liste[5], "*24");
    auto neu = liste;
    neu[1] = "13";                  // unchecked
    neu[0] = "*12 (Strukturpol)";   // checked
    TAnalyseOptionen p = o;
    p.PolAuswahl[PolPaarIndex(4, 5)] = 1;  // not in the list as selected: cleared
    PolAuswahlAusListe(p, neu);
    for (int k = 1; k <= MaxPolPaare; ++k) {
        const bool soll = k == PolPaarIndex(1, 2) || k == PolPaarIndex(2, 4);
        EXPECT_EQ(p.PolAuswahl[k] != 0, soll) << k;
    }
}

TEST(SchemaEinstellungen, SlotsFromAndToFlagBytes)
{
    TAnalyseOptionen o;
    o.Anzeige[1][1] = 0b011;  // path of K and S of group 1
    o.Anzeige[3][0] = 0b001;  // velocity vector of A(2)
    o.Anzeige[6][1] = 0b100;  // acceleration hodograph of B
    o.Anzeige[2][2] = 0b010;  // plane positions of S of group 2
    TSlotMaske m = AlleDa();
    m[8] = -1;
    const TSlotWerte s = SlotsAusAnzeige(o, m);
    TSlotWerte soll{};
    soll[3] = 1;
    soll[4] = 1;
    soll[0] = 4;
    soll[5] = 32;
    soll[7] = 2;
    EXPECT_EQ(s, soll);

    // OK rebuilds every byte: a kind switched off and an absent slot leave no bits behind.
    TSlotWerte neu = s;
    neu[4] = 0;          // path of S switched off
    neu[12] = 1 | 8;     // K of group 4: path and acceleration vector
    neu[8] = 63;         // absent slot: ignored
    o.Anzeige[5][6] = 0xFF;
    AnzeigeAusSlots(o, neu, m);
    EXPECT_EQ(o.Anzeige[1][1], 0b001);
    EXPECT_EQ(o.Anzeige[3][0], 0b001);
    EXPECT_EQ(o.Anzeige[6][1], 0b100);
    EXPECT_EQ(o.Anzeige[2][2], 0b010);
    EXPECT_EQ(o.Anzeige[1][4], 0b001);
    EXPECT_EQ(o.Anzeige[4][4], 0b001);
    EXPECT_EQ(o.Anzeige[5][6], 0);
    for (int t = 1; t <= 6; ++t) EXPECT_EQ(o.Anzeige[t][2] & 0b100, 0) << t;
}

TEST(SchemaEinstellungen, PointNames)
{
    struct {
        int slot;
        bool zweiter;
        const char *name;
    } const fall[] = {
        {0, false, "A(2) am Antrieb"}, {1, false, "H(2) am Antrieb"}, {2, true, "A(5) am Antrieb"},
        {3, false, "K(3) am 1. DGB"}, {4, false, "S(4) am 1. DGB"}, {5, false, "B am 1. DGB"},
        {3, true, "K(3) am 1. DGB"}, {6, false, "K(5) am 2. DGB"}, {6, true, "K(6) am 2. DGB"},
        {7, true, "S(7) am 2. DGB"}, {8, true, "C am 2. DGB"}, {18, false, "K(13) am 6. DGB"},
        {19, true, "S(15) am 6. DGB"}, {20, false, "G am 6. DGB"},
    };
    for (const auto &f : fall) EXPECT_EQ(SteuerpunktName(f.slot, f.zweiter), f.name) << f.slot;
    TSlotMaske m = AlleDa();
    EXPECT_EQ(SteuerpunktSlot("S(7) am 2. DGB", m, true), 7);
    EXPECT_EQ(SteuerpunktSlot("S(7) am 2. DGB", m, false), -1);
    m[7] = -1;
    EXPECT_EQ(SteuerpunktSlot("S(7) am 2. DGB", m, true), -1);
}

TEST(SchemaEinstellungen, FrameOfAStructure)
{
    TGetriebeStruktur s;
    GetrStrukturFromString(s, "RR_RRR_$");
    const TSchemaDialogRahmen r = SchemaDialogRahmen(s);
    EXPECT_EQ(r.Gruppen, 1);
    EXPECT_EQ(r.Glieder, 4);
    EXPECT_EQ(r.Vorwahl, 3);
    EXPECT_FALSE(r.ZweiterAntrieb);
    TGetriebeStruktur leer;
    const TSchemaDialogRahmen l = SchemaDialogRahmen(leer);
    EXPECT_EQ(l.Gruppen, 1);
    EXPECT_EQ(l.Abtrieb, 1);
    EXPECT_EQ(l.Vorwahl, 3);
    const std::vector<int> e = EbenenSlots(r.Maske);
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.front(), 3);
    EXPECT_EQ(e[1], 4);
}

TEST(SchemaEinstellungen, PlaneItemNames)
{
    EXPECT_EQ(PlaneLengthName(2, 1), "PlaneLength_2_1");
    EXPECT_EQ(PlaneShowNumbersName(1, 0), "PlaneShowNumbers_1_0");
}
