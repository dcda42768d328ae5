/*
 * Tests the DatOrg lists and objects. They build drive and group lists over a record and compare
 * the item names in order, parse text into double and int fields of a record, and check the range
 * predicate, the range scan and the message and hint texts. Lists are addressed from 1 up to
 * Count(). They are rebuilt with Build() after Rec, Art, Flags, Typ, Nummer or Antrieb change.
 */
#include "selkan/engine/DatOrg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks indexes 1 through Count() so the names come out in list order.
std::vector<std::string> Namen(const TDatOrgList &L)
{
    std::vector<std::string> R;
    for (int i = 1; i <= L.Count(); ++i) R.push_back(L.Items(i)->Name());
    return R;
}

TEST(DatOrgTest, DriveListsByKindAndFlags)
{
    TAntriebAbm R;
    TDatOrgList_Antr L;
    L.Rec = &R;
    struct Fall {
        int Art, Flags;
        std::vector<std::string> Namen;
    } Faelle[] = {
        {1, 0, {"xA0", "yA0", "L2"}},
        {1, 3, {"xA0", "yA0", "L2", "x2H", "y2H", "xB0", "yB0", "L5"}},
        {2, 1, {"e2", "alpha", "x2H", "y2H"}},
        {5, 0, {"xA0", "yA0", "xH0", "yH0", "L2", "LH", "delta", "BB"}},
        {3, 0, {}},
    };
    // One list object is reused for every case, so each expectation also shows that Build()
    // replaces the earlier items instead of adding to them; Art 3 yields an empty list.
    for (const Fall &F : Faelle) {
        L.Art = F.Art;
        L.Flags = F.Flags;
        L.Build();
        EXPECT_EQ(Namen(L), F.Namen);
    }
    // With no record, Build() yields an empty list, and Items(0) returns nullptr.
    L.Rec = nullptr;
    L.Build();
    EXPECT_EQ(L.Count(), 0);
    EXPECT_EQ(L.Items(0), nullptr);
}

TEST(DatOrgTest, GroupListsNameTheirLinks)
{
    TDGBAbm R;
    TDatOrgList_DGB L;
    L.Rec = &R;
    L.Typ = 1;
    L.SetNummer(2);
    L.SetAntrieb(1);
    L.Build();
    EXPECT_EQ(Namen(L), (std::vector<std::string>{"xC0", "yC0", "L5", "L6", "BB2", "x5K", "y5K", "x6S", "y6S",
                                                  "beta5K", "beta6S"}));
    // Which names appear, and how many, depend on Nummer, Antrieb and Typ together.
    L.SetAntrieb(6);
    L.Typ = 6;
    L.Build();
    EXPECT_EQ(Namen(L), (std::vector<std::string>{"e7", "BB2", "x6K", "y6K", "x7S", "y7S", "beta6K", "beta7S"}));
    L.SetNummer(1);
    L.Typ = 2;
    L.Build();
    EXPECT_EQ(Namen(L)[0], "L3");
    EXPECT_EQ(Namen(L)[2], "gam4");
    // Items also carry a number and a unit text: the second item reads "mm", the third "Grad" and
    // the fourth has none.
    EXPECT_EQ(L.Items(1)->Nummer(), 3);
    EXPECT_EQ(L.Items(2)->EinheitText(), "mm");
    EXPECT_EQ(L.Items(3)->EinheitText(), "Grad");
    EXPECT_EQ(L.Items(4)->EinheitText(), "");
}

TEST(DatOrgTest, TextConversionBindsIntoTheRecord)
{
    TDGBAbm R;
    R.r3 = 7;
    // D writes straight into R.r3. The BereichPositiv flag is not applied by SetAsText, since
    // "-0.25" is accepted.
    TDatOrgObj_Double D(&R.r3, 3, "L3", DatOrgMM | BereichPositiv);
    TDatOrgObj_Int I(&R.bb, 63, "BB1", BereichEins);
    struct Fall {
        const char *Text;
        bool Ok;
        double Wert;
    } Faelle[] = {{"12.5", true, 12.5}, {"1e3", true, 1000}, {"12,5", false, 1000}, {"abc", false, 1000},
                  {"inf", false, 1000}, {"nan", false, 1000}, {"1e999", false, 1000}, {"-0.25", true, -0.25}};
    // Case order matters: each refused text leaves the 1000 stored by the accepted "1e3" in place.
    for (const Fall &F : Faelle) {
        EXPECT_EQ(D.SetAsText(F.Text), F.Ok) << F.Text;
        EXPECT_EQ(R.r3, F.Wert) << F.Text;
    }
    R.r3 = 12.5;
    EXPECT_EQ(D.AsText(), "12.5");
    EXPECT_TRUE(I.SetAsText("-1"));
    EXPECT_EQ(R.bb, -1);
    // The int object refuses fractional and empty text and keeps the -1 stored before.
    EXPECT_FALSE(I.SetAsText("1.5"));
    EXPECT_FALSE(I.SetAsText(""));
    EXPECT_EQ(I.AsText(), "-1");
}

TEST(DatOrgTest, RangeChecksAndHints)
{
    struct Fall {
        int Bereich;
        double v;
        bool Gruppe, Ok;
    } Faelle[] = {
        {BereichPositiv, 0, false, false}, {BereichPositiv, 1e-9, false, true}, {BereichEins, 0, true, false},
        {BereichEins, -1, true, true},     {Bereich360, 360, false, false},     {Bereich360, 0, false, true},
        {Bereich180, 180, true, false},    {Bereich180, 179.9, true, true},     {BereichNichtNeg, -1, true, false},
        {BereichNichtNeg, 0, true, true},  {BereichNichtNeg, -1, false, true},  {0, -1e300, true, true},
    };
    // In these cases, 0 accepts any value, Bereich360 is half-open (0 passes, 360 fails), and
    // BereichNichtNeg rejects -1 only when Gruppe is true.
    for (const Fall &F : Faelle) EXPECT_EQ(DatOrgImBereich(F.Bereich, F.v, F.Gruppe), F.Ok) << F.Bereich << " " << F.v;

    TAntriebAbm R;
    R.r2 = 0;
    TDatOrgList_Antr L;
    L.Rec = &R;
    L.Art = 1;
    L.Build();
    // The scan returns the 1-based index of the first item out of range, or 0 when all pass: with
    // Art 1, item 3 is L2, and R.r2 = 0 breaks its "> 0" rule.
    EXPECT_EQ(DatOrgBereichPruefen(L, false), 3);
    EXPECT_EQ(DatOrgBereichMeldung(*L.Items(3)), "Der Wertebereich für \"L2\" wurde nicht eingehalten.");
    EXPECT_EQ(DatOrgBereichHinweis(*L.Items(3), false), "L2 > 0");
    EXPECT_EQ(DatOrgBereichHinweis(*L.Items(1), false), "xA0 beliebig");
    R.r2 = 5;
    EXPECT_EQ(DatOrgBereichPruefen(L, false), 0);

    TDGBAbm G;
    TDatOrgList_DGB Lg;
    Lg.Rec = &G;
    Lg.Typ = 3;
    Lg.SetNummer(1);
    Lg.Build();
    EXPECT_EQ(DatOrgBereichHinweis(*Lg.Items(3), true), "e4 >= 0");
    EXPECT_EQ(DatOrgBereichHinweis(*Lg.Items(9), true), "0 <= beta3K < 360");
    // Only some items get a second hint; item 1 gets an empty string.
    EXPECT_EQ(DatOrgZweiterHinweis(*Lg.Items(4), Lg), "Bewegungsbereich");
    EXPECT_EQ(DatOrgZweiterHinweis(*Lg.Items(9), Lg), "Winkel der koppelpunktgesteuerten Lage");
    EXPECT_EQ(DatOrgZweiterHinweis(*Lg.Items(10), Lg), "Winkel der schwingenpunktgesteuerten Lage");
    EXPECT_EQ(DatOrgZweiterHinweis(*Lg.Items(1), Lg), "");
}

}  // namespace
