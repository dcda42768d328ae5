#include "PolDatei.h"

#include <gtest/gtest.h>

TEST(PolZahlText, FixedPointCutTo15Characters)
{
    const struct {
        double Value;
        const char *Text;
    } Cases[] = {
        {12.5, "12.5"},
        {3.0, "3.0"},
        {-0.12345678, "-0.12345678"},
        {12345678.25, "12345678.25"},
        {-1234567.123456789, "-1234567.123456"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1e-9, "0.0"},
        {0.123456785, "0.12345678"},   // 0.123456785 lies just below the tie in binary
        {99.999999999, "100.0"},
        {-7.000000004, "-7.0"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(PolZahlText(C.Value), C.Text) << C.Value;
}

TEST(PolZahlText, LargeValuesKeepIntegerDigitsAndPoint)
{
    // A plain cut to 15 characters would give "100000000000000" and then lose zeros.
    EXPECT_EQ(PolZahlText(1e14), "100000000000000.0");
    EXPECT_EQ(PolZahlText(-1e14), "-100000000000000.0");
    EXPECT_EQ(PolZahlText(12345678901234.5), "12345678901234.5");
    EXPECT_EQ(PolZahlText(123456789012345678.0), "123456789012345680.0");
    EXPECT_EQ(PolZahlText(1e6 + 0.5), "1000000.5");
}

TEST(PolZeileLesen, AcceptsTheExactForm)
{
    TPolZeile Z{};
    ASSERT_TRUE(PolZeileLesen("2:3 1.5;-0.25 0", Z));
    EXPECT_EQ(Z.i, 2);
    EXPECT_EQ(Z.j, 3);
    EXPECT_FALSE(Z.Schluss);
    EXPECT_DOUBLE_EQ(Z.x, 1.5);
    EXPECT_DOUBLE_EQ(Z.y, -0.25);
    EXPECT_FALSE(Z.Unendlich);

    ASSERT_TRUE(PolZeileLesen("12:14   -3;7    1", Z));
    EXPECT_EQ(Z.i, 12);
    EXPECT_EQ(Z.j, 14);
    EXPECT_TRUE(Z.Unendlich);

    ASSERT_TRUE(PolZeileLesen("0:0 0.0;0.0 0", Z));
    EXPECT_TRUE(Z.Schluss);
    ASSERT_TRUE(PolZeileLesen("5:5 0;0 0", Z));
    EXPECT_TRUE(Z.Schluss);
    ASSERT_TRUE(PolZeileLesen("005:5 0;0 2", Z));
    EXPECT_TRUE(Z.Schluss);
    EXPECT_TRUE(Z.Unendlich);
}

TEST(PolZeileLesen, RefusesEverythingElse)
{
    const char *Bad[] = {
        "2:3 1e5;0 0",  // no exponent
        "2:3 .5;0 0",   // no leading point
        "2:3 5.;0 0",   // no trailing point
        "2:3 1,5;0 0",  // no comma
        "2:31.5;0 0",   // blank after the pair
        "2:3 1.5;0",    // f missing
        "2:3 1.5;0 0 ", // nothing after f
        "2:3 1.5;0 0\r",
        "2:3 1.5 0 0",
        "2 3 1.5;0 0",
        "-2:3 1.5;0 0",
        "2:3 +1.5;0 0",
        "2:3 1.5;0 -1",
        "2:3 1.5;0 x",
        ":3 1.5;0 0",
        "",
        "2:3 1.5;--0 0",
    };
    TPolZeile Z{};
    for (const char *Line : Bad)
        EXPECT_FALSE(PolZeileLesen(Line, Z)) << Line;
}

TEST(PolImpFehlerText, CodesAndTexts)
{
    EXPECT_EQ(PolImpFehlerText(0), "");
    EXPECT_EQ(PolImpFehlerText(1), "Aufrufparameter sind fehlerhaft.");
    EXPECT_EQ(PolImpFehlerText(2), "Aufrufparameter sind fehlerhaft.");
    EXPECT_EQ(PolImpFehlerText(3), "Poldatei konnte nicht geöffnet werden.");
    EXPECT_EQ(PolImpFehlerText(4), "Lesefehler in der ersten Zeile.");
    EXPECT_EQ(PolImpFehlerText(5), "Anzahl der Getriebeglieder stimmt nicht.");
    EXPECT_EQ(PolImpFehlerText(6), "Anzahl der Getriebestellungen stimmt nicht.");
    EXPECT_EQ(PolImpFehlerText(7), "Lesefehler innerhalb der Poldatensätze.");
    EXPECT_EQ(PolImpFehlerText(8), "Fehlerkode: 8");
    EXPECT_EQ(PolImpFehlerText(123), "Fehlerkode: 123");
}
