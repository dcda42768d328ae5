/*
 * Covers the structure text format and its lookup tables. The format, as these strings show, is a
 * three-character drive code, then a four-character code per group, the two-character coupling
 * codes of each later group (two for a two-point group), and a closing "$". Parse cases sit in a
 * table of inputs with their expected validity. Other tests check the stored fields, an exact
 * write-and-read round trip, the change comparison and copying. Further tests check the
 * code-to-text tables with their out-of-range results, point names and link numbers, element flags
 * with the display mask, and the placeholder replacement.
 */
#include <gtest/gtest.h>

#include "selkan/engine/GetrStruktur.h"

namespace {

// One parse case. PunktH and AktDGB are checked only when Gueltig is expected, so rejected rows
// carry false and 0 without checking them.
struct StrukturFall {
    const char *Text;
    bool Gueltig;
    bool PunktH;
    int AktDGB;
};

TEST(GetrStruktur, ParsesStructureStrings)
{
    const StrukturFall Faelle[] = {
        {"RR_RRR_$", true, false, 1},
        {"RR_RRR_RRR_0H$", true, true, 2},
        {"RR_RRR_RRR_0HRRR_0H$", false, false, 0},  // H(2) used twice
        {"RR_RRR_RRR_3*$", false, false, 0},        // group 2 reaches only codes 1 … 4
        {"RR_RRR_RRR_1*RRP_2*$", true, false, 3},
        {"RR_RRR_RRR_1*RRP_3*$", false, false, 0},  // group 3 cannot use its own K
        {"RR_RRR_RRR_0ARRR_0A$", false, false, 0},  // A(2) carries one later group only
        {"ZRRZRRR$", true, false, 1},
        {"ZRRRRR_$", false, false, 0},               // one-point group behind two cranks
        {"RR_ZRRR$", false, false, 0},               // two-point group behind one crank
        {"RR_RRR_ZRRR0A0H$", false, false, 0},       // both points of the drive link
        {"RR_RRR_ZRRR0A1*$", true, false, 2},
        {"RR_RRR_ZRRR1*0H$", true, true, 2},         // H as the second point sets PunktH
        {"RR_RRR_ZRRR1*1*$", false, false, 0},       // same point twice within one group
        {"RR_RRR_RRR_0ARRR_0HRRR_1*RRR_1+RRR_2*$", true, true, 6},
        {"RR_RRR_RRR_0ARRR_0HRRR_1*RRR_1+RRR_2*RRR_2+$", false, false, 0},  // seventh group
        {"RR_RRR_RRR_0H", false, false, 0},          // ends before "$"
        {"RR_RRR_RRR_0", false, false, 0},
        {"RR_RRR_RR", false, false, 0},
        {"RR_RRR_", false, false, 0},                // fewer than 8 characters
        {"RR_RRR_$tail", true, false, 1},            // text after "$" is ignored
        {"PR_RRP_$", true, false, 1},
        {"TRRRPP_$", true, false, 1},
        {"RP_PRR_$", true, false, 1},                // accepted, though not analysable
        {"RP_RRR_$", false, false, 0},
        {"PP_PPR_PRP_1*$", true, false, 2},          // 0A and 0H are taken for drives 3 and 4
        {"PP_PPR_PRP_0A$", false, false, 0},
        {"XX_RRR_$", false, false, 0},
        {"RR_XXXX$", false, false, 0},
        {"rr_RRR_$", false, false, 0},
        {"RR_RRR_RRR_0h$", false, false, 0},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Text);
        TGetriebeStruktur S;
        GetrStrukturFromString(S, F.Text);
        EXPECT_EQ(S.Gueltig, F.Gueltig);
        if (F.Gueltig) {
            EXPECT_EQ(S.PunktH, F.PunktH);
            EXPECT_EQ(S.AktDGB, F.AktDGB);
            EXPECT_EQ(S.DGBAnzahl, F.AktDGB);
        }
    }
}

TEST(GetrStruktur, StoresFields)
{
    TGetriebeStruktur S;
    // Traced split: ZRR | ZRRR | ZRPR 1*1+ | RRP_ 2+ | $. This gives drive 6, types 5, 6 and 2,
    // couplings 3 and 4 for the two-point group 2, and 6 and 0 for the one-point group 3.
    GetrStrukturFromString(S, "ZRRZRRRZRPR1*1+RRP_2+$");
    ASSERT_TRUE(S.Gueltig);
    EXPECT_EQ(S.Antrieb, 6);
    EXPECT_EQ(S.DGBAnzahl, 3);
    EXPECT_EQ(S.DGBTyp[1], 5);
    EXPECT_EQ(S.DGBTyp[2], 6);
    EXPECT_EQ(S.DGBTyp[3], 2);
    EXPECT_EQ(S.Anschluss1[2], 3);
    EXPECT_EQ(S.Anschluss2[2], 4);
    EXPECT_EQ(S.Anschluss1[3], 6);
    EXPECT_EQ(S.Anschluss2[3], 0);
}

// The writer must reproduce each text exactly, and re-reading it must compare unchanged in both
// directions. A default-constructed structure writes an empty string.
TEST(GetrStruktur, WriterRoundTrip)
{
    // Records whose output group is the last group.
    for (const char *Text : {"RR_RRR_$", "RR_RRR_RRP_1*$", "ZRRZRRRZRPR1*1+RRP_2+$", "TRRRPR_RPP_0A$",
                             "PR_RRR_ZRRR0H1+RRR_2*RPR_2+$", "RR_RRR_RRR_0ARRR_0HRRR_1*RRR_1+RRR_2*$"}) {
        SCOPED_TRACE(Text);
        TGetriebeStruktur A, B;
        GetrStrukturFromString(A, Text);
        ASSERT_TRUE(A.Gueltig);
        EXPECT_EQ(GetrStrukturToString(A), Text);
        GetrStrukturFromString(B, GetrStrukturToString(A));
        EXPECT_FALSE(GetrStrukturChanged(A, &B));
        EXPECT_FALSE(GetrStrukturChanged(B, &A));
    }
    TGetriebeStruktur Leer;
    EXPECT_EQ(GetrStrukturToString(Leer), "");
}

// Traced rules of GetrStrukturChanged(A, &B): a null or invalid B counts as no change, while an
// invalid A against a valid B counts as a change. A different AktDGB or first coupling counts too.
TEST(GetrStruktur, ChangedRules)
{
    TGetriebeStruktur A, B, Ungueltig;
    GetrStrukturFromString(A, "RR_RRR_ZRRR0A1*$");
    GetrStrukturFromString(B, "RR_RRR_ZRRR0A1+$");
    EXPECT_TRUE(GetrStrukturChanged(A, &B));  // second code of a two-point group
    EXPECT_FALSE(GetrStrukturChanged(A, nullptr));
    EXPECT_FALSE(GetrStrukturChanged(A, &Ungueltig));
    EXPECT_TRUE(GetrStrukturChanged(Ungueltig, &A));
    B = A;
    B.AktDGB = 1;
    EXPECT_TRUE(GetrStrukturChanged(A, &B));
    B = A;
    B.Anschluss1[2] = 2;
    EXPECT_TRUE(GetrStrukturChanged(A, &B));
    // A second code of a group that is not a two-point group does not count.
    GetrStrukturFromString(A, "RR_RRR_RRR_0A$");
    B = A;
    B.Anschluss2[2] = 4;
    EXPECT_FALSE(GetrStrukturChanged(A, &B));

    TGetriebeStruktur C;
    GetrStrukturCopy(C, &A);
    EXPECT_EQ(GetrStrukturToString(C), "RR_RRR_RRR_0A$");
    // Copying from null leaves C valid, with the contents of the earlier copy.
    GetrStrukturCopy(C, nullptr);
    EXPECT_TRUE(C.Gueltig);
}

// All tables are 1-based; codes outside the range give an empty text, and unknown texts give 0.
TEST(GetrStruktur, CodeTables)
{
    const char *Antriebe[] = {"RR_", "PR_", "RP_", "PP_", "TRR", "ZRR"};
    for (int t = 1; t <= 6; ++t) {
        EXPECT_EQ(AntriebCodeText(t), Antriebe[t - 1]);
        EXPECT_EQ(AntriebCodeWert(Antriebe[t - 1]), t);
    }
    EXPECT_EQ(AntriebCodeText(0), "");
    EXPECT_EQ(AntriebCodeText(7), "");
    EXPECT_EQ(AntriebCodeWert("RR_RRR_$"), 1);  // compares 3 characters only
    EXPECT_EQ(AntriebCodeWert("RR"), 0);
    EXPECT_EQ(AntriebKurzname(6), "RR RR");
    EXPECT_EQ(AntriebKurzname(5), "TR");
    EXPECT_EQ(AntriebName(2), "Gleitstein");
    EXPECT_EQ(AntriebName(6), "Kurbel/Kurbel");
    EXPECT_EQ(AntriebName(0), "");

    const char *Gruppen[] = {"RRR_", "RRP_", "RPR_", "RPP_", "ZRRR", "ZRPR", "PRR_", "PRP_", "PPR_"};
    const char *Kurz[] = {"RRR", "RRP", "RPR", "RPP", "RRR", "RPR", "PRR", "PRP", "PPR"};
    for (int t = 1; t <= 9; ++t) {
        EXPECT_EQ(DGBCodeText(t), Gruppen[t - 1]);
        EXPECT_EQ(DGBCodeWert(Gruppen[t - 1]), t);
        EXPECT_EQ(DGBKurzname(t), Kurz[t - 1]);
    }
    EXPECT_EQ(DGBCodeText(10), "");
    EXPECT_EQ(DGBCodeWert("RRR"), 0);

    // The expected coupling codes follow a pattern: 1 and 2 are the drive points, and from 3 on,
    // odd codes are "n*" and even codes "n+" with n = (c - 1) / 2. For example, 12 gives (12 - 1)
    // / 2 = 5 and is even, so "5+"; "6*" is out of range.
    EXPECT_EQ(AnschlussCodeText(1), "0A");
    EXPECT_EQ(AnschlussCodeText(2), "0H");
    EXPECT_EQ(AnschlussCodeText(3), "1*");
    EXPECT_EQ(AnschlussCodeText(12), "5+");
    EXPECT_EQ(AnschlussCodeText(13), "");
    EXPECT_EQ(AnschlussCodeWert("5+"), 12);
    EXPECT_EQ(AnschlussCodeWert("6*"), 0);
    for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(KraftPunktCodeWert(KraftPunktCodeText(c)), c);
        EXPECT_EQ(AnschlussCodeWert(AnschlussCodeText(c)), c);
    }
    // Force point codes start at 1: odd c gives "n*" and even c gives "n+" with n = (c + 1) / 2.
    // For example, 11 gives "6*".
    EXPECT_EQ(KraftPunktCodeText(1), "1*");
    EXPECT_EQ(KraftPunktCodeText(2), "1+");
    EXPECT_EQ(KraftPunktCodeText(11), "6*");
    EXPECT_EQ(KraftPunktCodeText(12), "6+");
    EXPECT_EQ(KraftPunktCodeText(0), "");

    EXPECT_EQ(DGBNummerName(1), "Erster Dreigelenkbogen");
    EXPECT_EQ(DGBNummerName(5), "Fünfter Dreigelenkbogen");
    EXPECT_EQ(DGBNummerName(6), "Sechster Dreigelenkbogen");
    EXPECT_EQ(DGBNummerName(7), "");
}

TEST(GetrStruktur, PointNamesAndLinks)
{
    // With 6 as first argument, codes 5 and 6 name points one number higher than with 1 (K(6)
    // against K(5)). Codes 3 and 4 are the same for both, and negative codes name A(5) and H(5).
    EXPECT_EQ(AnschlussPunktName(6, 5), "K(6)");
    EXPECT_EQ(AnschlussPunktName(6, 6), "S(7)");
    EXPECT_EQ(AnschlussPunktName(1, 5), "K(5)");
    EXPECT_EQ(AnschlussPunktName(1, 6), "S(6)");
    EXPECT_EQ(AnschlussPunktName(6, 3), "K(3)");
    EXPECT_EQ(AnschlussPunktName(6, 4), "S(4)");
    EXPECT_EQ(AnschlussPunktName(1, 1), "A(2)");
    EXPECT_EQ(AnschlussPunktName(1, 2), "H(2)");
    EXPECT_EQ(AnschlussPunktName(6, -1), "A(5)");
    EXPECT_EQ(AnschlussPunktName(6, -2), "H(5)");
    EXPECT_EQ(AnschlussPunktName(1, 0), "");
    EXPECT_EQ(AnschlussPunktName(1, 13), "");

    // With 1, the coupler of group g is link 2g + 1 and the rocker 2g + 2. With 6, groups from 2
    // on are shifted by one, so rocker 6 is 2 * 6 + 3 = 15.
    EXPECT_EQ(DGBKoppelGlied(1, 1), 3);
    EXPECT_EQ(DGBSchwingeGlied(1, 1), 4);
    EXPECT_EQ(DGBKoppelGlied(1, 2), 5);
    EXPECT_EQ(DGBSchwingeGlied(1, 6), 14);
    EXPECT_EQ(DGBKoppelGlied(6, 1), 3);
    EXPECT_EQ(DGBKoppelGlied(6, 2), 6);
    EXPECT_EQ(DGBSchwingeGlied(6, 6), 15);
    TGetriebeStruktur S;
    GetrStrukturFromString(S, "ZRRZRRRZRPR1*1+$");
    EXPECT_EQ(GetriebeGliedAnzahl(S), 7);
    GetrStrukturFromString(S, "RR_RRR_$");
    EXPECT_EQ(GetriebeGliedAnzahl(S), 4);
}

// The flags are indexed from 1, and the mask has 21 entries that are 0 or -1 for this structure.
TEST(GetrStruktur, ElementFlagsAndMask)
{
    TGetriebeStruktur S;
    GetrStrukturFromString(S, "RR_RRR_RPR_0H$");
    auto E = GetrStrukturElemente(S);
    EXPECT_TRUE(E[1]);
    EXPECT_TRUE(E[2]);
    EXPECT_FALSE(E[3]);
    EXPECT_TRUE(E[4]);   // RRR: D is a joint
    EXPECT_FALSE(E[5]);  // RPR: D is not
    EXPECT_FALSE(E[6]);
    auto M = GetrStrukturAnzeigeMaske(S);
    const std::array<int, 21> Erwartet = {0, 0, -1, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(M, Erwartet);

    GetrStrukturFromString(S, "TRRRRP_$");
    E = GetrStrukturElemente(S);
    EXPECT_TRUE(E[2]);  // the piston's lever point
    EXPECT_TRUE(E[4]);  // RRP

    GetrStrukturFromString(S, "ZRRZRRR$");
    E = GetrStrukturElemente(S);
    EXPECT_TRUE(E[1]);
    EXPECT_FALSE(E[2]);
    EXPECT_TRUE(E[3]);
    EXPECT_TRUE(E[4]);

    GetrStrukturFromString(S, "PP_PPR_$");
    E = GetrStrukturElemente(S);
    EXPECT_FALSE(E[1]);
    EXPECT_FALSE(E[4]);
}

TEST(GetrStruktur, ReplacePlaceholder)
{
    EXPECT_EQ(ReplacePlaceholder("Punkt ??? an Glied", "K(3)"), "Punkt K(3) an Glied");
    EXPECT_EQ(ReplacePlaceholder("? und ?", "A"), "A und ?");
    EXPECT_EQ(ReplacePlaceholder("ohne", "A"), "ohne");
    EXPECT_EQ(ReplacePlaceholder("??", ""), "");
}

} // namespace
