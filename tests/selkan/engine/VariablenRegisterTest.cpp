/*
 * Checks the register of optimisation variables, how SyntheseDokument fills it from a drive type
 * and group types, and how a single variable binds to a value of the document. Entries go in
 * through Add as TVarRegEintrag, are found by identifier and are iterated with a cursor in the
 * order they were added. Building the register counts entries per drive type and per group, and
 * offers drive-table identifiers only for discrete control. A variable is bound from its
 * identifier alone; after that, OptVarWert and OptVarWertRef read and write the document field it
 * stands for.
 */
#include "selkan/engine/VariablenRegister.h"

#include <gtest/gtest.h>

namespace {

// Returns what VarRegAdd reports, so tests can check that duplicate and zero identifiers are
// refused.
bool Add(TVariablenRegister &R, uint16_t Id, const std::string &Kurz, const std::string &Lang)
{
    TVarRegEintrag E;
    E.Id = Id;
    E.Kurzname = Kurz;
    E.Langname = Lang;
    return VarRegAdd(R, E);
}

} // namespace

TEST(VarIdDecode, Ranges)
{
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
    // Code and Index start at -1, so a decode that leaves them unset fails every case.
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
    EXPECT_TRUE(Add(R, 9, "xA0", "Gestellpunkt A0"));
    EXPECT_TRUE(Add(R, 67, "L3", "Länge Koppel (1. DGB)"));
    // A duplicate identifier and 0 are both refused, and neither shifts the positions: 67 stays at
    // 2.
    EXPECT_FALSE(Add(R, 9, "x", "doppelt"));
    EXPECT_FALSE(Add(R, 0, "x", "null"));
    EXPECT_EQ(VarRegFind(R, 67), 2);
    EXPECT_EQ(VarRegFind(R, 68), 0);
    int Cursor = 0;
    EXPECT_EQ(VarRegFirst(R, Cursor), 9);
    EXPECT_EQ(VarRegNext(R, Cursor), 67);
    EXPECT_EQ(VarRegNext(R, Cursor), 0);
    EXPECT_EQ(VarRegName(R, 67), "L3|Länge Koppel (1. DGB)");
    EXPECT_EQ(VarRegKurzname(R, 67), "L3");
    // Adds 98 identifiers from 100 up, reaching 100 entries; after that even the unused 5000 is
    // refused.
    for (uint16_t Id = 100; VarRegFind(R, Id) == 0 && R.Anzahl < MaxVarRegEintraege; ++Id)
        ASSERT_TRUE(Add(R, Id, "v", "w"));
    EXPECT_EQ(R.Anzahl, 100);
    EXPECT_FALSE(Add(R, 5000, "v", "w"));
    VarRegClear(R);
    EXPECT_EQ(R.Anzahl, 0);
    // After VarRegClear, VarRegFirst returns 0 whatever the cursor held.
    EXPECT_EQ(VarRegFirst(R, Cursor), 0);
}

TEST(VarRegister, NamesAreCut)
{
    TVariablenRegister R;
    VarRegInit(R);
    // Both cuts count ä as one character: nine for the short name, 31 for the long one.
    ASSERT_TRUE(Add(R, 5, "äbcdefghijkl", "Länge einer sehr langen Bezeichnung ohne Ende"));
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

    // With ten positions, 8192 and 8193 to 8202 are valid, eleven identifiers in all. 9 is invalid
    // here although VarIdDecode gives it a code.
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
    // Names follow R.Antrieb: types 1 and 6 name the drive angle phi, type 5 the piston stroke w2
    // and type 2 the drive path s2.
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
    // An unbound variable reads 0, here from a default-constructed document.
    EXPECT_EQ(OptVarWert(V, *std::make_unique<TGetriebeDaten>()), 0);
    OptVarIdSetzen(V, 67);
    OptVarNameSetzen(V, "Koppellaenge");
    EXPECT_EQ(OptVarName(V), "Koppellae");
    OptVarGrenzenSetzen(V, -1e-6, 123.25);
    EXPECT_EQ(OptVarUntere(V), -1e-6);
    EXPECT_EQ(OptVarObere(V), 123.25);
    // Identifier and bounds are separated by spaces, with the lower bound in exponent form.
    EXPECT_EQ(OptVarText(V), "67 -1E-6 123.25");
}

#include "selkan/engine/SyntheseTestHilfe.h"

namespace {

std::vector<std::string> Namen(const TVariablenRegister &R)
{
    std::vector<std::string> N;
    int Cursor = 0;
    // One string per entry, "Id=short|long", in the register's own order.
    for (uint16_t Id = VarRegFirst(R, Cursor); Id != 0; Id = VarRegNext(R, Cursor))
        N.push_back(std::to_string(Id) + "=" + VarRegName(R, Id));
    return N;
}

} // namespace

TEST(VarRegAufbauen, CrankWithPointHAndSixGroups)
{
    // Drive type 1 with point H gives 5 entries and each group of type 1 gives 8, 53 in all. The
    // 20 positions are kept in Stellungen and not counted in Anzahl.
    auto D = SyntheseDokument(1, {1, 1, 1, 1, 1, 1}, 20, true, true);
    const TVariablenRegister &R = D->Aufgabe.Register;
    EXPECT_EQ(R.Anzahl, 5 + 6 * 8);
    EXPECT_EQ(R.Antrieb, 1);
    EXPECT_EQ(R.Stellungen, 20);
    const std::vector<std::string> N = Namen(R);
    // Group g uses identifiers 64 * g + 1 to 64 * g + 8, and its link numbers move up by two per
    // group: 3 and 4 in group 1, 5 and 6 in group 2.
    const std::vector<std::string> Anfang = {
        "9=xA0|Gestellpunkt A0",
        "10=yA0|Gestellpunkt A0",
        "13=L2|Länge Kurbel",
        "27=x2H|Koord. Hilfspunkt H(2)",
        "28=y2H|Koord. Hilfspunkt H(2)",
        "65=xB0|Gestellpunkt B0 (1. DGB)",
        "66=yB0|Gestellpunkt B0 (1. DGB)",
        "67=L3|Länge Koppel (1. DGB)",
        "68=L4|Länge Schwinge (1. DGB)",
        "69=x3K|Koord. Koppelpunkt (1. DGB)",
        "70=y3K|Koord. Koppelpunkt (1. DGB)",
        "71=x4S|Koord. Schwingenpkt. (1. DGB)",
        "72=y4S|Koord. Schwingenpkt. (1. DGB)",
        "129=xC0|Gestellpunkt C0 (2. DGB)",
        "130=yC0|Gestellpunkt C0 (2. DGB)",
        "131=L5|Länge Koppel (2. DGB)",
        "132=L6|Länge Schwinge (2. DGB)",
        "133=x5K|Koord. Koppelpunkt (2. DGB)",
        "134=y5K|Koord. Koppelpunkt (2. DGB)",
        "135=x6S|Koord. Schwingenpkt. (2. DGB)",
        "136=y6S|Koord. Schwingenpkt. (2. DGB)",
    };
    ASSERT_GE(N.size(), Anfang.size());
    for (size_t i = 0; i < Anfang.size(); ++i)
        EXPECT_EQ(N[i], Anfang[i]);
    // Group 6 ends at 64 * 6 + 8 = 392 with links 13 and 14, and its first entry, 385, is named
    // xG0.
    EXPECT_EQ(N.back(), "392=y14S|Koord. Schwingenpkt. (6. DGB)");
    EXPECT_EQ(VarRegKurzname(R, 6 * 64 + 1), "xG0");
}

TEST(VarRegAufbauen, DriveTypesAndGroupTypes)
{
    struct Fall {
        int Antrieb;
        std::initializer_list<int> Gruppen;
        bool PunktH;
        std::vector<std::string> Erwartet;
    };
    // The expected lists fix the order, which is the order of adding, not of identifier: 79 comes
    // before 69, and 18 after 23 and 24. Drive type 2 with H has no A0 entries, drive type 6
    // labels its points by drive, and a group of type 7 adds nothing.
    const Fall Faelle[] = {
        {2, {2}, true,
         {"14=e2|Exzentrizität Antriebsglied", "19=alpha|Neigungswinkel Alpha", "27=x2H|Koord. Hilfspunkt H(2)",
          "28=y2H|Koord. Hilfspunkt H(2)", "67=L3|Länge Koppel (1. DGB)", "79=e4|Exzentrizität (1. DGB)",
          "84=gam4|Neigungswinkel Gamma (1. DGB)", "69=x3K|Koord. Koppelpunkt (1. DGB)",
          "70=y3K|Koord. Koppelpunkt (1. DGB)", "71=x4S|Koord. Schwingenpkt. (1. DGB)",
          "72=y4S|Koord. Schwingenpkt. (1. DGB)"}},
        {5, {3}, false,
         {"9=xA0|Gestellpunkt A0", "10=yA0|Gestellpunkt A0", "11=xH0|Gestellpunkt H0 (Kolben)",
          "12=yH0|Gestellpunkt H0 (Kolben)", "13=L2|Länge Kurbel", "25=delta|Winkel Delta (Kolben)",
          "26=Lh|Länge Wange (Kolben)", "65=xB0|Gestellpunkt B0 (1. DGB)", "66=yB0|Gestellpunkt B0 (1. DGB)",
          "79=e4|Exzentrizität (1. DGB)", "69=x3K|Koord. Koppelpunkt (1. DGB)",
          "70=y3K|Koord. Koppelpunkt (1. DGB)", "71=x4S|Koord. Schwingenpkt. (1. DGB)",
          "72=y4S|Koord. Schwingenpkt. (1. DGB)"}},
        // Drive type 6: the second crank is link 5; group 1 keeps the links 3 and 4, group 2 has 6 and 7.
        {6, {6, 4}, false,
         {"9=xA0|Gestellpunkt A0 (1. Antrieb)", "10=yA0|Gestellpunkt A0 (1. Antrieb)",
          "13=L2|Länge Kurbel (1. Antrieb)", "23=xB0|Gestellpunkt B0 (2. Antrieb)",
          "24=yB0|Gestellpunkt B0 (2. Antrieb)", "18=L5|Länge Kurbel (2. Antrieb)",
          "79=e4|Exzentrizität (1. DGB)", "69=x3K|Koord. Koppelpunkt (1. DGB)",
          "70=y3K|Koord. Koppelpunkt (1. DGB)", "71=x4S|Koord. Schwingenpkt. (1. DGB)",
          "72=y4S|Koord. Schwingenpkt. (1. DGB)", "143=e7|Exzentrizität (2. DGB)",
          "148=gam7|Neigungswinkel Gamma (2. DGB)", "133=x6K|Koord. Koppelpunkt (2. DGB)",
          "134=y6K|Koord. Koppelpunkt (2. DGB)", "135=x7S|Koord. Schwingenpkt. (2. DGB)",
          "136=y7S|Koord. Schwingenpkt. (2. DGB)"}},
        {1, {5, 7}, false,
         {"9=xA0|Gestellpunkt A0", "10=yA0|Gestellpunkt A0", "13=L2|Länge Kurbel", "67=L3|Länge Koppel (1. DGB)",
          "68=L4|Länge Schwinge (1. DGB)", "69=x3K|Koord. Koppelpunkt (1. DGB)",
          "70=y3K|Koord. Koppelpunkt (1. DGB)", "71=x4S|Koord. Schwingenpkt. (1. DGB)",
          "72=y4S|Koord. Schwingenpkt. (1. DGB)"}},
    };
    for (const Fall &F : Faelle) {
        // Five discrete positions. Namen lists register entries only, so no drive-table
        // identifiers appear.
        auto D = SyntheseDokument(F.Antrieb, F.Gruppen, 5, true, F.PunktH);
        EXPECT_EQ(Namen(D->Aufgabe.Register), F.Erwartet) << "drive type " << F.Antrieb;
    }
}

TEST(VarRegAufbauen, PolynomialDriveOffersNoDriveTable)
{
    auto D = SyntheseDokument(1, {1}, 30, false);
    // Continuous control (Diskret false) leaves Stellungen at 0 although the document has 30
    // positions, so no drive-table identifier is valid.
    EXPECT_EQ(D->Aufgabe.Register.Stellungen, 0);
    EXPECT_FALSE(VarRegGueltig(D->Aufgabe.Register, 8192));
    EXPECT_TRUE(VarRegGueltig(D->Aufgabe.Register, 67));
    EXPECT_FALSE(VarRegGueltig(D->Aufgabe.Register, 64 + 15)); // e4 belongs to other group types
    int Cursor = 0;
    EXPECT_EQ(AntrVarFirst(D->Aufgabe.Register, Cursor), 0);
}

TEST(OptVarBindenEinzeln, DimensionsAndDriveTable)
{
    // Drive type 6 with groups of types 5 and 1 and ten positions. Each field set below gets its
    // own value, so a case shows which field an identifier reads.
    auto D = SyntheseDokument(6, {5, 1}, 10);
    D->Abmessungen.Antrieb[1].r2 = 11;
    D->Abmessungen.Antrieb[2].yA0 = 12;
    D->Abmessungen.DGB[2].gamma4 = 13;
    D->Abmessungen.DGB[1].y4D = 14;
    D->Steuerung.Tabelle1.Lage[1] = 15;
    D->Steuerung.Tabelle1.Lage[7] = 16;
    D->Steuerung.Tabelle1.Lage[181] = 17;
    const struct {
        uint16_t Id;
        int Bindung;
        double Wert;
    } Faelle[] = {
        {13, 1, 11},  {24, 1, 12},  {128 + 20, 1, 13}, {64 + 8, 1, 14}, {8192, 2, 15},
        {8199, 2, 16}, {8192 + 181, 2, 17}, {8192 + 182, 0, 0}, {21, 0, 0}, {64 + 9, 0, 0},
        {64 * 7 + 1, 0, 0}, {8704, 0, 0}, {8705, 0, 0}, {0, 0, 0},
    };
    for (const auto &F : Faelle) {
        TOptVariable V;
        OptVarIdSetzen(V, F.Id);
        OptVarBindenEinzeln(V);
        EXPECT_EQ(V.Bindung, F.Bindung) << F.Id;
        EXPECT_EQ(OptVarWert(V, *D), F.Wert) << F.Id;
        // Once the binding is released, the same variable reads 0 again.
        OptVarBindungLoesen(V);
        EXPECT_EQ(OptVarWert(V, *D), 0);
    }
    TOptVariable V;
    OptVarIdSetzen(V, 8199);
    OptVarBindenEinzeln(V);
    *OptVarWertRef(V, *D) = 99;
    EXPECT_EQ(D->Steuerung.Tabelle1.Lage[7], 99);
}

TEST(VarRegAufbauen, EveryDriveAndGroupType)
{
    // Entries per drive type (without point H / with it) and per group type 1 … 9.
    const int Antrieb[7][2] = {{0, 0}, {3, 5}, {2, 4}, {3, 3}, {2, 2}, {7, 7}, {6, 8}};
    // Antrieb[a][H] is the entry count of drive type a without and with point H, and Gruppe[g]
    // that of one group of type g; types 7 to 9 add none. For example, drive 2 with H and six
    // groups of type 2 gives 4 + 6 * 7 = 46.
    const int Gruppe[10] = {0, 8, 7, 7, 6, 6, 5, 0, 0, 0};
    for (int a = 1; a <= 6; ++a)
        for (int g = 1; g <= 9; ++g)
            for (bool H : {false, true}) {
                auto D = SyntheseDokument(a, {g, g, g, g, g, g}, 181, true, H);
                TVariablenRegister &R = D->Aufgabe.Register;
                // Builds a second time on the register that SyntheseDokument already filled; the
                // count must still equal that of one build.
                ASSERT_TRUE(VarRegAufbauen(R, D->Struktur, D->Steuerung));
                EXPECT_EQ(R.Anzahl, Antrieb[a][H] + 6 * Gruppe[g]) << a << " " << g << " " << H;
                int Cursor = 0;
                for (uint16_t Id = VarRegFirst(R, Cursor); Id != 0; Id = VarRegNext(R, Cursor)) {
                    const std::string Name = VarRegName(R, Id);
                    const size_t Strich = Name.find('|');
                    ASSERT_NE(Strich, std::string::npos);
                    // Strich is the byte offset of '|', so short names take at most nine bytes.
                    EXPECT_LE(Strich, 9u) << Name;
                    EXPECT_TRUE(VarRegGueltig(R, Id));
                    int Code = 0, Index = 0;
                    VarIdDecode(Id, Code, Index);
                    // No entry goes past group 6.
                    EXPECT_LE(Index, 6);
                    // Every offered identifier stands for a value of the document.
                    TOptVariable V;
                    OptVarIdSetzen(V, Id);
                    OptVarBindenEinzeln(V);
                    // Every listed identifier binds as a dimension, since the drive-table
                    // identifiers are not among them.
                    EXPECT_EQ(V.Bindung, OptVarAbmessung) << Id;
                }
                // With 181 positions, the last position's identifier, 8192 + 181, is valid.
                EXPECT_TRUE(VarRegGueltig(R, 8192 + 181));
            }
}
