/*
 * Checks the identifier decoding, the register of optimisation variables and a single optimisation
 * variable. VarIdDecode splits a 16-bit identifier into a code and an index. The register takes
 * entries by identifier with a short and a long name, finds their position, iterates them with a
 * cursor and joins the two names with '|'. Drive-table identifiers are valid only when the
 * register has a drive type and a positive position count. The variable keeps an identifier, a
 * name cut to nine characters and two bounds, and prints them as one line.
 */
#include "VarRegister.h"

#include <gtest/gtest.h>

TEST(VarIdDecode, Ranges)
{
    // Below 8192 the table follows Id = 64 * Index + Code, e.g. 130 = 64 * 2 + 2 and 8191 = 64 *
    // 127 + 63. From 8192 on, the index is the offset into a block of 512, with code 16 or 35 at
    // offset 0 and 17 or 36 after it. From 9216 on, both are 0.
    const struct {
        uint16_t Id;
        int Code, Index;
    } Cases[] = {
        {130, 2, 2},      // yB0 of group 2
        {9, 9, 0},        // xA0 of the drive
        {64 * 6 + 20, 20, 6},
        {8191, 63, 127},
        {8192, 16, 0},
        {8193, 17, 1},
        {8200, 17, 8},
        {8703, 17, 511},
        {8704, 35, 0},
        {8705, 36, 1},
        {9215, 36, 511},
        {9216, 0, 0},
        {9300, 0, 0},
        {65535, 0, 0},
    };
    for (const auto &C : Cases) {
        int Code = -1, Index = -1;
        VarIdDecode(C.Id, Code, Index);
        EXPECT_EQ(Code, C.Code) << C.Id;
        EXPECT_EQ(Index, C.Index) << C.Id;
    }
}

TEST(VarRegister, AddFindAndIterate)
{
    TVariablenRegister R;
    VarRegInit(R);
    EXPECT_TRUE(VarRegAdd(R, 9, "xA0", "Gestellpunkt A0"));
    EXPECT_TRUE(VarRegAdd(R, 67, "L3", "Länge Koppel (1. DGB)"));
    EXPECT_FALSE(VarRegAdd(R, 9, "x", "doppelt"));
    EXPECT_FALSE(VarRegAdd(R, 0, "x", "null"));
    EXPECT_EQ(VarRegFind(R, 67), 2);
    EXPECT_EQ(VarRegFind(R, 68), 0);
    int Cursor = 0;
    EXPECT_EQ(VarRegFirst(R, Cursor), 9);
    EXPECT_EQ(VarRegNext(R, Cursor), 67);
    EXPECT_EQ(VarRegNext(R, Cursor), 0);
    EXPECT_EQ(VarRegName(R, 67), "L3|Länge Koppel (1. DGB)");
    EXPECT_EQ(VarRegKurzname(R, 67), "L3");
    // Fills with fresh identifiers up to the limit: two entries plus 98 give 100, after which even
    // an unused identifier is refused.
    for (uint16_t Id = 100; VarRegFind(R, Id) == 0 && R.Anzahl < VarRegMaxEintraege; ++Id)
        ASSERT_TRUE(VarRegAdd(R, Id, "v", "w"));
    EXPECT_EQ(R.Anzahl, 100);
    EXPECT_FALSE(VarRegAdd(R, 5000, "v", "w"));
    VarRegClear(R);
    EXPECT_EQ(R.Anzahl, 0);
    EXPECT_EQ(VarRegFirst(R, Cursor), 0);
}

TEST(VarRegister, NamesAreCut)
{
    TVariablenRegister R;
    VarRegInit(R);
    ASSERT_TRUE(VarRegAdd(R, 5, "äbcdefghijkl", "Länge einer sehr langen Bezeichnung ohne Ende"));
    EXPECT_EQ(VarRegKurzname(R, 5), "äbcdefghi");
    EXPECT_EQ(VarRegName(R, 5), "äbcdefghi|Länge einer sehr langen Bezeich"); // 31 characters
}

TEST(VarRegister, DriveTableIdentifiers)
{
    TVariablenRegister R;
    VarRegInit(R);
    R.Antrieb = 1;
    int Cursor = 0;
    EXPECT_EQ(AntrVarFirst(R, Cursor), 0); // no positions offered: polynomial drive
    EXPECT_FALSE(VarRegGueltig(R, 8192));
    EXPECT_EQ(VarRegName(R, 8192), "");

    // Ten positions offer 8192 for the start value and 8193 to 8202 for positions 1 to 10, eleven
    // identifiers. 8704 and 8705 stay invalid for this drive type.
    R.Stellungen = 10;
    EXPECT_TRUE(VarRegGueltig(R, 8192));
    EXPECT_TRUE(VarRegGueltig(R, 8202));
    EXPECT_FALSE(VarRegGueltig(R, 8203));
    EXPECT_FALSE(VarRegGueltig(R, 8704));
    EXPECT_FALSE(VarRegGueltig(R, 8705));
    EXPECT_FALSE(VarRegGueltig(R, 9));
    EXPECT_EQ(VarRegName(R, 8705), "");
    std::vector<uint16_t> Ids;
    for (uint16_t Id = AntrVarFirst(R, Cursor); Id != 0; Id = AntrVarNext(R, Cursor))
        Ids.push_back(Id);
    ASSERT_EQ(Ids.size(), 11u);
    EXPECT_EQ(Ids.front(), 8192);
    EXPECT_EQ(Ids.back(), 8202);

    EXPECT_EQ(VarRegName(R, 8192), "phi_anf|Antriebswinkel (Anfangswert)");
    EXPECT_EQ(VarRegName(R, 8195), "phi[3]|Antriebswinkel (GST 3)");
    EXPECT_EQ(VarRegKurzname(R, 8202), "phi[10]");
    R.Antrieb = 6;
    EXPECT_EQ(VarRegName(R, 8193), "phi[1]|Antriebswinkel (GST 1)");
    R.Antrieb = 5;
    EXPECT_EQ(VarRegName(R, 8192), "w2_anf|Kolbenhub (Anfangswert)");
    EXPECT_EQ(VarRegName(R, 8201), "w2[9]|Kolbenhub (GST 9)");
    R.Antrieb = 2;
    EXPECT_EQ(VarRegName(R, 8192), "s2_anf|Antriebsweg (Anfangswert)");
    EXPECT_EQ(VarRegName(R, 8194), "s2[2]|Antriebsweg (GST 2)");
}

TEST(OptVar, StateAndText)
{
    TOptVariable V;
    OptVarInit(V);
    EXPECT_EQ(OptVarId(V), 0);
    EXPECT_EQ(OptVarName(V), "");
    EXPECT_EQ(OptVarWert(V), 0);
    OptVarIdSetzen(V, 67);
    OptVarNameSetzen(V, "Koppellaenge");
    EXPECT_EQ(OptVarName(V), "Koppellae");
    OptVarGrenzenSetzen(V, -1e-6, 123.25);
    EXPECT_EQ(OptVarUntere(V), -1e-6);
    EXPECT_EQ(OptVarObere(V), 123.25);
    EXPECT_EQ(OptVarText(V), "67 -1E-6 123.25");
}
