/*
 * Tests the pole file: number text via `PolZahlText`, parsing of a pole line via `PolZeileLesen`,
 * and import error texts. It also checks writing with `PolDateiSchreiben` and reading with
 * `PolDateiLesen`. A file holds three header lines (format, links, positions) and then, for each
 * position, its poles and a closing line. The tests cover round trips of hand-filled and analysed
 * tables, comment and blank lines, every import error code, and a table that stays unchanged after
 * any failed import. They also check that a file cut off anywhere is refused, and that directions
 * at infinity are normalized to the upper half plane.
 */
#include "selkan/engine/PolDatei.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <charconv>
#include <system_error>
#include <vector>

// Values are rounded to eight decimals, trailing zeros are dropped down to one, and the result is
// cut to 15 characters: "-1234567.123456" is 15 characters long, and 99.999999999 rounds to
// "100.0".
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

// A text read back and written again stays the same: the cut never lowers the last digit of a
// value that was itself read from such a text.
TEST(PolZahlText, TextReadBackGivesTheSameText)
{
    // "658735968.64104" is cut at 15 characters; read back, it must print identically and not drop
    // its last digit to 3.
    for (double v : {658735968.64104507, -658735968.64104507, 3333333.3333333335, 0.1, 2.0 / 3.0,
                     123456.987654321, -1e-9, 98765432109.87654}) {
        const std::string t = PolZahlText(v);
        double w = 0;
        ASSERT_EQ(std::from_chars(t.data(), t.data() + t.size(), w).ec, std::errc()) << t;
        EXPECT_EQ(PolZahlText(w), t) << v;
    }
    EXPECT_EQ(PolZahlText(658735968.64104507), "658735968.64104");
}

TEST(PolZeileLesen, AcceptsTheExactForm)
{
    // The form is "i:j x;y f": exactly one blank after the pair, one or more blanks before f, and
    // f nonzero meaning at infinity.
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

    // A pair with i equal to j, leading zeros included, marks a closing line.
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
    // Each line breaks the form once: an exponent, a bare point, a comma, a missing blank or
    // field, trailing text or a CR, a signed link number, a plus sign, a negative or non-digit f,
    // an empty i, or a doubled minus.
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
    // Code 0 has no text, codes 1 and 2 share one text, 3 to 7 each have their own, and any other
    // code is shown by number.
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

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/KinTestHilfe.h"
#include "shared/SafeFile.h"
#include "selkan/engine/SyntheseTestHilfe.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

using TempOrdner = TTempDir;

// Binary mode so that "\n" and "\r\n" reach the file unchanged.
void DateiSchreiben(const std::string &Pfad, const std::string &Inhalt)
{
    std::ofstream F(Pfad, std::ios::binary);
    F << Inhalt;
}

// A linkage with two groups (6 links) and 3 positions, its poles filled by hand.
std::unique_ptr<TGetriebeDaten> HandPole()
{
    // Two groups and three positions, giving six links; a pair given as 6:5 is stored as 5:6.
    auto D = SyntheseDokument(1, {1, 1}, 3);
    PolSetzen(D->Pole, 1, 1, 2, 0, 0);
    PolSetzen(D->Pole, 1, 2, 3, 12.345678912, -98765.4321);
    PolSetzen(D->Pole, 1, 6, 5, -0.000000004, 3);
    PolUnendlichSetzen(D->Pole, 1, 1, 3, 30);
    PolSetzen(D->Pole, 2, 4, 6, 1e7 / 3, -2e6 / 7);
    PolUnendlichSetzen(D->Pole, 2, 3, 4, -135);
    PolUnendlichSetzen(D->Pole, 2, 1, 6, 0);
    // Position 3 holds no pole at all.
    return D;
}

// Walks every position up to `MaxStellungen` and every pair; a defined entry past `Stellungen`
// fails the test.
void ErwartePoleGleich(const TGetriebeDaten &A, const TGetriebeDaten &B, int Stellungen, double Toleranz)
{
    for (int k = 1; k <= MaxStellungen; ++k)
        for (int a = 1; a < MaxGlieder; ++a)
            for (int b = a + 1; b <= MaxGlieder; ++b) {
                const TPolEintrag *P = PolTabelleEintrag(A.Pole, k, a, b);
                const TPolEintrag *Q = PolTabelleEintrag(B.Pole, k, a, b);
                ASSERT_TRUE(P && Q);
                ASSERT_EQ(P->Definiert, Q->Definiert) << k << " " << a << ":" << b;
                if (!P->Definiert)
                    continue;
                ASSERT_LE(k, Stellungen);
                EXPECT_EQ(P->Unendlich, Q->Unendlich) << k << " " << a << ":" << b;
                EXPECT_NEAR(P->x, Q->x, Toleranz) << k << " " << a << ":" << b;
                EXPECT_NEAR(P->y, Q->y, Toleranz) << k << " " << a << ":" << b;
                EXPECT_EQ(Q->Schritt, 0); // imported poles carry no construction data
                EXPECT_EQ(Q->Stufe, 0);
                EXPECT_EQ(Q->HilfsgliedG, 0);
            }
}

} // namespace

TEST(PolDatei, WritesTheLineFormat)
{
    TempOrdner T;
    auto D = HandPole();
    const std::string Pfad = T.File("hand.pol");
    ASSERT_TRUE(PolDateiSchreiben(D.get(), Pfad));
    std::string Bytes;
    ASSERT_TRUE(ReadFileBytes(Pfad, Bytes));
    const std::string s30 = PolZahlText(std::cos(30 * std::numbers::pi / 180));
    // Every line ends with CRLF, and poles are written in pair-index order; 30° becomes (cos 30°,
    // 0.5), -135° becomes (0.707, 0.707), and 1e7/3 is cut to the 15 characters "3333333.3333333".
    const std::string Erwartet = "1\r\n6\r\n3\r\n"
                                 "# Es folgt GST 1\r\n"
                                 "1:2 0.0;0.0 0\r\n"
                                 "1:3 " + s30 + ";0.5 1\r\n"
                                 "2:3 12.34567891;-98765.4321 0\r\n"
                                 "5:6 -0.0;3.0 0\r\n"
                                 "0:0 0.0;0.0 0\r\n"
                                 "# Es folgt GST 2\r\n"
                                 "1:6 1.0;0.0 1\r\n"
                                 "3:4 0.70710678;0.70710678 1\r\n"
                                 "4:6 3333333.3333333;-285714.2857142 0\r\n"
                                 "0:0 0.0;0.0 0\r\n"
                                 "# Es folgt GST 3\r\n"
                                 "0:0 0.0;0.0 0\r\n";
    EXPECT_EQ(Bytes, Erwartet);
    EXPECT_EQ(s30, "0.8660254");
}

TEST(PolDatei, HandFilledTableRoundTrip)
{
    TempOrdner T;
    auto D = HandPole();
    const std::string Pfad = T.File("hand.pol");
    ASSERT_TRUE(PolDateiSchreiben(D.get(), Pfad));
    auto E = SyntheseDokument(1, {1, 1}, 3);
    // Import clears every position first, including those the file leaves empty and those beyond
    // its count.
    PolSetzen(E->Pole, 3, 1, 2, 5, 5);     // replaced: position 3 holds no pole in the file
    PolSetzen(E->Pole, 100, 1, 2, 5, 5);   // beyond the positions: cleared as well
    ASSERT_EQ(PolDateiLesen(E.get(), Pfad), 0);
    // Eight decimals within 15 characters: 3333333.3333333 keeps seven of them.
    ErwartePoleGleich(*D, *E, 3, 1e-6);
    // 12.345678912 was written rounded to eight decimals.
    EXPECT_NEAR(PolTabelleEintrag(E->Pole, 1, 2, 3)->x, 12.34567891, 1e-12);
}

TEST(PolDatei, AnalysedLinkageRoundTrip)
{
    TempOrdner T;
    auto D = kintest::Sechsgliedrig(37);
    // An analysed six-bar with 37 positions must read back within 1e-7.
    AnalyseAusfuehren(*D, true);
    ASSERT_TRUE(D->AnalyseGueltig);
    ASSERT_TRUE(D->PoleVollstaendig);
    ASSERT_EQ(PolAnzahl(D->Pole, 5, true), 15);
    const std::string Pfad = T.File("sechsgliedrig.pol");
    ASSERT_TRUE(PolDateiSchreiben(D.get(), Pfad));

    auto E = kintest::Sechsgliedrig(37);
    ASSERT_EQ(PolDateiLesen(E.get(), Pfad), 0);
    ErwartePoleGleich(*D, *E, 37, 1e-7);
}

TEST(PolDatei, CommentsBlanksAndClosingLines)
{
    TempOrdner T;
    auto D = SyntheseDokument(1, {1}, 2);
    const std::string Pfad = T.File("frei.pol");
    // Header lines take their leading integer and ignore trailing text ("1 Format", "2xyz"). Lines
    // starting with '#' after blanks, blank lines, and both LF and CRLF endings are accepted. The
    // "5:5" line closes position 1, and nothing after the last closing line is read.
    DateiSchreiben(Pfad, "# Pole\r\n  1 Format\r\n\r\n4\n   # Stellungen\n2xyz\n"
                         "   1:2 -3.25;4 0\n# zwischen\n  \n2:3 0;-2 7\n"
                         "9:16 1;1 0\n"          // no such pair: ignored
                         "2:6 7;7 0\n5:1 7;7 1\n" // links 5 and 6 are not in a four-link linkage: ignored
                         "5:5 0;0 0\r\n"
                         "3:4 10;20 0\n0:0 0.0;0.0 0\n"
                         "trailing text is never read\n");
    ASSERT_EQ(PolDateiLesen(D.get(), Pfad), 0);
    const TPolEintrag *P = PolTabelleEintrag(D->Pole, 1, 1, 2);
    EXPECT_TRUE(P->Definiert);
    EXPECT_FALSE(P->Unendlich);
    EXPECT_EQ(P->x, -3.25);
    EXPECT_EQ(P->y, 4);
    P = PolTabelleEintrag(D->Pole, 1, 2, 3);
    EXPECT_TRUE(P->Unendlich); // any f other than 0
    EXPECT_NEAR(P->x, 0, 1e-12); // (0, -2) turned into the upper half plane
    EXPECT_NEAR(P->y, 1, 1e-12);
    EXPECT_EQ(PolAnzahl(D->Pole, 1, true), 2);
    EXPECT_FALSE(PolTabelleEintrag(D->Pole, 1, 2, 6)->Definiert);
    EXPECT_FALSE(PolTabelleEintrag(D->Pole, 1, 1, 5)->Definiert);
    EXPECT_EQ(PolAnzahl(D->Pole, 2, true), 1);
    EXPECT_EQ(PolTabelleEintrag(D->Pole, 2, 3, 4)->y, 20);
}

TEST(PolDatei, ImportCodes)
{
    TempOrdner T;
    // A valid file for four links and two positions.
    const std::string Vier = "1\n4\n2\n1:2 0;0 0\n0:0 0.0;0.0 0\n2:3 1;1 0\n0:0 0.0;0.0 0\n";
    const struct {
        const char *Inhalt;
        int Code;
    } Faelle[] = {
        {"", 4},
        {"# nur Kommentar\n", 4},
        {"2\n4\n2\n", 4},
        {"x1\n4\n2\n", 4},
        {"1\n", 5},
        {"1\n6\n2\n", 5},
        {"1\nvier\n2\n", 5},
        {"1\n4\n", 6},
        {"1\n4\n3\n", 6},
        {"1\n4\n2", 7},
        {"1\n4\n2\n1:2 1e5;0 0\n0:0 0.0;0.0 0\n0:0 0.0;0.0 0\n", 7},
        {"1\n4\n2\n2:3 .5;0 0\n0:0 0.0;0.0 0\n0:0 0.0;0.0 0\n", 7},
        {"1\n4\n2\n2:3 0.5;0 0\n0:0 0.0;0.0 0\n2:3 0.5;0 0\n", 7}, // cut off before the last closing line
        {"1\n4\n2\n2:3 0.5;0 0 x\n0:0 0.0;0.0 0\n0:0 0.0;0.0 0\n", 7},
        {"1\n4\n2\n0:0 0.0;0.0 0\n0:0 0.0;0.0 0\n", 0},
        {"0001\n4 Glieder\n02\n0:0 0.0;0.0 0\n0:0 0.0;0.0 0\n", 0},
    };
    for (const auto &F : Faelle) {
        auto D = SyntheseDokument(1, {1}, 2);
        const std::string Pfad = T.File("f.pol");
        DateiSchreiben(Pfad, F.Inhalt);
        EXPECT_EQ(PolDateiLesen(D.get(), Pfad), F.Code) << F.Inhalt;
    }

    auto D = SyntheseDokument(1, {1}, 2);
    const std::string Pfad = T.File("vier.pol");
    DateiSchreiben(Pfad, Vier);
    // A null document gives 1, an empty path gives 2 and a missing file gives 3.
    EXPECT_EQ(PolDateiLesen(nullptr, Pfad), 1);
    EXPECT_EQ(PolDateiLesen(D.get(), ""), 2);
    EXPECT_EQ(PolDateiLesen(D.get(), T.File("fehlt.pol")), 3);
    EXPECT_EQ(PolDateiLesen(D.get(), Pfad), 0);

    // A file of a linkage with one group does not fit one with two groups.
    auto Zwei = SyntheseDokument(1, {1, 1}, 2);
    EXPECT_EQ(PolDateiLesen(Zwei.get(), Pfad), 5);
    // Drive type 6 has one link more, so the four-link file fails on the link count.
    auto Sechs = SyntheseDokument(6, {5}, 2); // drive type 6 has one link more
    EXPECT_EQ(PolDateiLesen(Sechs.get(), Pfad), 4 + 1);
}

TEST(PolDatei, FailedImportKeepsThePoles)
{
    TempOrdner T;
    auto D = HandPole();
    auto Vorher = HandPole();
    const std::string Pfad = T.File("kaputt.pol");
    // Each text fails at a different stage: a bad number, a missing closing line, wrong position
    // counts, or a wrong first value.
    for (const char *Inhalt : {"1\n6\n3\n1:2 7;7 0\n0:0 0.0;0.0 0\n3:4 1e3;0 0\n",
                               "1\n6\n3\n1:2 7;7 0\n0:0 0.0;0.0 0\n",
                               "1\n6\n4\n", "1\n4\n3\n", "7\n"}) {
        DateiSchreiben(Pfad, Inhalt);
        EXPECT_NE(PolDateiLesen(D.get(), Pfad), 0);
        // Tolerance 0: a failed import must leave every entry bit for bit as before.
        ErwartePoleGleich(*Vorher, *D, 3, 0);
    }
    EXPECT_EQ(PolDateiLesen(D.get(), T.File("fehlt.pol")), 3);
    ErwartePoleGleich(*Vorher, *D, 3, 0);
}

TEST(PolDatei, WriteFailures)
{
    TempOrdner T;
    auto D = HandPole();
    EXPECT_FALSE(PolDateiSchreiben(D.get(), ""));
    EXPECT_FALSE(PolDateiSchreiben(nullptr, T.File("x.pol")));
    EXPECT_FALSE(PolDateiSchreiben(D.get(), T.File("fehlt/x.pol")));
    // A failed save keeps the previous file.
    const std::string Pfad = T.File("alt.pol");
    DateiSchreiben(Pfad, "alt");
    // Makes the directory read-only; the probe shows whether writes are really refused, since root
    // can bypass the permissions, and owner permissions are restored at the end.
    std::filesystem::permissions(T.Path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool Schreibgeschuetzt = !std::ofstream(T.File("probe")).good();
    if (Schreibgeschuetzt) { // root ignores the permissions
        EXPECT_FALSE(PolDateiSchreiben(D.get(), Pfad));
        std::string Bytes;
        ASSERT_TRUE(ReadFileBytes(Pfad, Bytes));
        EXPECT_EQ(Bytes, "alt");
    }
    std::filesystem::permissions(T.Path, std::filesystem::perms::owner_all);
}

TEST(PolDatei, EveryCutOffFileFails)
{
    TempOrdner T;
    auto D = HandPole();
    const std::string Pfad = T.File("voll.pol");
    ASSERT_TRUE(PolDateiSchreiben(D.get(), Pfad));
    std::string Bytes;
    ASSERT_TRUE(ReadFileBytes(Pfad, Bytes));
    auto E = HandPole();
    // Pole 2:5 at position 2 is not in the file, so it survives every failed read and disappears
    // only after a successful one.
    PolSetzen(E->Pole, 2, 2, 5, 8, 8); // marks the table, so that a replacement shows
    const std::string Teil = T.File("teil.pol");
    // Cut at every line's start, its second byte, its middle, before its line end and inside it.
    std::vector<size_t> Schnitte;
    // For each line, from its start to its CRLF, five cut points are tried; cuts that keep all but
    // the final CRLF or less are left out.
    for (size_t Anfang = 0; Anfang < Bytes.size();) {
        const size_t Ende = Bytes.find("\r\n", Anfang);
        for (size_t n : {Anfang, Anfang + 1, (Anfang + Ende) / 2, Ende, Ende + 1})
            if (n + 2 < Bytes.size()) Schnitte.push_back(n);
        Anfang = Ende + 2;
    }
    for (size_t n : Schnitte) {
        DateiSchreiben(Teil, Bytes.substr(0, n));
        const int Code = PolDateiLesen(E.get(), Teil);
        EXPECT_GE(Code, 4) << n;
        EXPECT_LE(Code, 7) << n;
        ASSERT_TRUE(PolDefiniert(E->Pole, 2, 2, 5)) << n;
    }
    // A last line without its line end is still accepted.
    DateiSchreiben(Teil, Bytes.substr(0, Bytes.size() - 2)); // without the last line end
    EXPECT_EQ(PolDateiLesen(E.get(), Teil), 0);
    EXPECT_FALSE(PolDefiniert(E->Pole, 2, 2, 5));
}

// A direction at infinity keeps the file's value, only scaled to length one and turned into the
// upper half plane: one within 8e-4 degrees of the x-axis is not snapped to 180 degrees, and
// huge or tiny coordinates neither overflow nor vanish.
TEST(PolDatei, DirectionAtInfinityKeepsTheFileValue)
{
    // 300 zeros make coordinates of about 1e300 and 1e-301, whose squares would overflow or
    // underflow if the length were computed naively.
    const std::string Tausend(300, '0');
    struct Fall {
        std::string Zeile;
        double x, y;
    };
    // The first direction is flipped to (-20944533, 294.2453259) and scaled by its length, which
    // gives (-1, q)/√(1+q²); the second line is already in the upper half plane and gives the same
    // result.
    const double q = 294.2453259 / 20944533.0; // y/x of the first line
    const Fall Faelle[] = {
        {"1:2 20944533;-294.2453259 7", -1.0 / std::sqrt(1 + q * q), q / std::sqrt(1 + q * q)},
        {"1:2 -20944533;294.2453259 1", -1.0 / std::sqrt(1 + q * q), q / std::sqrt(1 + q * q)},
        {"1:2 3;-4 1", -0.6, 0.8},
        {"1:2 -5;0 1", -1.0, 0.0},
        {"1:2 1" + Tausend + ";-1" + Tausend + " 1", -std::sqrt(0.5), std::sqrt(0.5)},
        {"1:2 0." + Tausend + "1;0." + Tausend + "1 1", std::sqrt(0.5), std::sqrt(0.5)},
    };
    TempOrdner T;
    const std::string Pfad = T.File("richtung.pol"), Wieder = T.File("wieder.pol");
    for (const Fall &F : Faelle) {
        auto D = SyntheseDokument(1, {1}, 1);
        DateiSchreiben(Pfad, "1\n4\n1\n" + F.Zeile + "\n0:0 0.0;0.0 0\n");
        ASSERT_EQ(PolDateiLesen(D.get(), Pfad), 0) << F.Zeile;
        const TPolEintrag *P = PolTabelleEintrag(D->Pole, 1, 1, 2);
        ASSERT_TRUE(P->Definiert && P->Unendlich) << F.Zeile;
        EXPECT_NEAR(P->x, F.x, 1e-15) << F.Zeile;
        EXPECT_NEAR(P->y, F.y, 1e-15) << F.Zeile;
        // (-5, 0) must come out as y = +0, not -0.
        EXPECT_FALSE(std::signbit(P->y)) << F.Zeile;
        // Written with eight decimals and read again: the same direction.
        ASSERT_TRUE(PolDateiSchreiben(D.get(), Wieder));
        ASSERT_EQ(PolDateiLesen(D.get(), Wieder), 0);
        EXPECT_NEAR(P->x, F.x, 1e-8) << F.Zeile;
        EXPECT_NEAR(P->y, F.y, 1e-8) << F.Zeile;
    }
}
