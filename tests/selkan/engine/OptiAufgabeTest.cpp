/*
 * Tests the synthesis task: the requirement catalogue with its class changes, clamped position
 * count and per-class line layout, and the OptiDat section reader and writer with older notations
 * and cleanup after a failed read. They also cover operations on the task's variables (bounds,
 * binding, pruning after a structure change, the reference plane angle) and the actual values
 * taken from an analysis. Documents come from SyntheseDokument or a fixture file, section lines
 * are fed through TTextLeser, and output is collected in TTextSchreiber, whose optional size makes
 * writing fail once it is full. A failed section read is expected to leave the task cleared, while
 * a failed whole-file read leaves the earlier task as it was.
 */
#include "selkan/engine/OptiAufgabe.h"

#include "shared/FlEditCo.h"
#include "shared/SafeFile.h"
#include "selkan/engine/SyntheseTestHilfe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <numbers>

namespace {

// Reads a section given as lines after its tag line into the task of D.
bool Lesen(TGetriebeDaten &D, const std::vector<std::string> &Zeilen, size_t *Rest = nullptr)
{
    // The reader is handed only the section body; the ":OptiDat" tag line is never part of Zeilen.
    TTextLeser F(Zeilen);
    // The document's number of positions is passed because it limits the drive-table ids: with 2
    // positions, 8194 reads and 8195 fails.
    const bool Ok = OptiDatLesen(D.Aufgabe, F, D.Steuerung.Stellungen);
    // Counting what the reader left lets a test check that the section took exactly its own lines,
    // e.g. 1 left when ":GSTTextInfo" or ":Ende" follows.
    if (Rest) {
        size_t n = 0;
        std::string Z;
        while (F.ReadLine(Z))
            ++n;
        *Rest = n;
    }
    return Ok;
}

// Fills slot i the way a read would: the id, the short name the task's registry gives that id,
// then the bounds, so the registry must already know the id.
void VariableSetzen(TOptimierungsAufgabe &T, int i, uint16_t Id, double Untere, double Obere)
{
    OptVarIdSetzen(T.Variablen[i], Id);
    OptVarNameSetzen(T.Variablen[i], VarRegKurzname(T.Register, Id));
    OptVarGrenzenSetzen(T.Variablen[i], Untere, Obere);
}

// ASSERT_EQ inside the catalogue loop returns from this helper at the first differing cell, so a
// broken table reports one cell, not hundreds.
void ErwarteGleich(const TOptimierungsAufgabe &A, const TOptimierungsAufgabe &B)
{
    EXPECT_EQ(A.Klasse, B.Klasse);
    EXPECT_EQ(A.Anzahl, B.Anzahl);
    EXPECT_EQ(A.Definiert, B.Definiert);
    // Every slot up to MaxOptVariablen is compared, not just the first Anzahl, so values left over
    // from an earlier read also show up.
    for (int i = 1; i <= MaxOptVariablen; ++i) {
        EXPECT_EQ(A.Variablen[i].Id, B.Variablen[i].Id) << i;
        EXPECT_EQ(A.Variablen[i].Name, B.Variablen[i].Name) << i;
        EXPECT_EQ(A.Variablen[i].Untere, B.Variablen[i].Untere) << i;
        EXPECT_EQ(A.Variablen[i].Obere, B.Variablen[i].Obere) << i;
    }
    EXPECT_EQ(A.Katalog.Klasse, B.Katalog.Klasse);
    EXPECT_EQ(A.Katalog.Anzahl, B.Katalog.Anzahl);
    EXPECT_EQ(A.Katalog.HatDaten, B.Katalog.HatDaten);
    EXPECT_EQ(A.Katalog.MueMinSoll, B.Katalog.MueMinSoll);
    // All eight rows T0 to T7 are compared for every position up to MaxStellungen, including the
    // speed rows that only some classes use.
    for (int t = 0; t <= 7; ++t)
        for (int k = 1; k <= MaxStellungen; ++k)
            ASSERT_EQ(A.Katalog.T[t][k], B.Katalog.T[t][k]) << "T" << t << " position " << k;
}

} // namespace

// A class change keeps the catalogue when it stays within one kind and clears the transmission
// rows when it crosses between kinds.
TEST(Forderungskatalog, ClassChangeDiscardsValuesOnlyBetweenKinds)
{
    TForderungskatalog C;
    ForderungskatalogKlasseSetzen(C, 4);
    EXPECT_FALSE(C.Zurueckgesetzt); // no data yet
    ForderungskatalogAnzahlSetzen(C, 3);
    C.T[0][2] = 5;
    C.T[5][3] = 6;
    C.T[6][1] = 7;
    C.HatDaten = true;

    // Classes 4 and 8 are the same kind, so the values and the HatDaten flag survive and the reset
    // flag stays off.
    ForderungskatalogKlasseSetzen(C, 8);
    EXPECT_FALSE(C.Zurueckgesetzt);
    EXPECT_EQ(C.T[0][2], 5);
    EXPECT_EQ(C.Klasse, 8);

    // 128 is the other kind: rows T0 to T5 are zeroed, HatDaten drops and Zurueckgesetzt records
    // that data was lost.
    ForderungskatalogKlasseSetzen(C, 128);
    EXPECT_TRUE(C.Zurueckgesetzt);
    EXPECT_FALSE(C.HatDaten);
    EXPECT_EQ(C.T[0][2], 0);
    EXPECT_EQ(C.T[5][3], 0);
    EXPECT_EQ(C.T[6][1], 7); // the speed targets are no transmission values
    EXPECT_EQ(C.Klasse, 128);

    // The reset flag persists until this call clears it, so a caller can report the loss after the
    // class change.
    ForderungskatalogResetFlagClear(C);
    EXPECT_FALSE(C.Zurueckgesetzt);
}

// The position count is held in 1 to 181: 0 becomes 1, 500 becomes 181, and values inside the
// range are kept.
TEST(Forderungskatalog, NumberOfPositionsIsClamped)
{
    TForderungskatalog C;
    ForderungskatalogAnzahlSetzen(C, 0);
    EXPECT_EQ(ForderungskatalogAnzahl(C), 1);
    ForderungskatalogAnzahlSetzen(C, 500);
    EXPECT_EQ(ForderungskatalogAnzahl(C), 181);
    ForderungskatalogAnzahlSetzen(C, 17);
    EXPECT_EQ(ForderungskatalogAnzahl(C), 17);
}

TEST(Forderungskatalog, LinesPerClass)
{
    // One case: the class, its single catalogue line and the expected rows T0 to T7 after reading
    // it.
    struct Fall {
        int Klasse;
        const char *Zeile;
        double T[8];
    };
    // T6 and T7 start at 9 to show which classes read them.
    const Fall Faelle[] = {
        {1, "10 2", {10, 2, 0, 0, 0, 0, 9, 9}},
        {5, "10 2 rest of the line", {10, 2, 0, 0, 0, 0, 9, 9}},
        {2, "1 2 3", {1, 2, 0, 3, 0, 0, 9, 9}},
        {3, "1 2 3 4 5", {1, 3, 2, 4, 0, 5, 9, 9}},
        {8, "1 2 3 4 5 6", {1, 4, 2, 5, 3, 6, 9, 9}},
        {130, "1 2 3 4 5 6", {1, 4, 2, 5, 3, 6, 9, 9}},
        {128, "1 2 3 4 5 6", {1, 3, 2, 4, 0, 0, 5, 6}},
        {129, "1 2 3", {1, 3, 2, 0, 0, 0, 0, 0}},
        {132, "1 2 3 4 5", {1, 3, 2, 3, 0, 0, 4, 5}},
        {133, "  1  2 3 4 5  ", {1, 2, 0, 2, 0, 0, 3, 4}}, // the double blank is an empty field
        {134, "1 2 3 4", {1, 4, 2, 4, 3, 4, 9, 9}},
        {135, "-1.5E2 2e-3 3.5 4", {-150, 4, 0.002, 4, 3.5, 4, 9, 9}},
    };
    // Each case reads one position; presetting every row to 9 shows which rows the class leaves
    // alone (still 9) and which it zeroes, e.g. class 128 "1 2 3 4 5 6" gives T0=1, T2=2, T1=3,
    // T3=4, T6=5, T7=6 and zeroes T4, T5.
    for (const Fall &F : Faelle) {
        TForderungskatalog C;
        ForderungskatalogKlasseSetzen(C, F.Klasse);
        ForderungskatalogAnzahlSetzen(C, 1);
        for (int t = 0; t <= 7; ++t)
            C.T[t][1] = 9;
        // A second line follows so the test can prove that reading one position takes exactly one
        // line.
        TTextLeser L({F.Zeile, "nicht gelesen"});
        ASSERT_TRUE(ForderungskatalogLesen(C, L)) << F.Klasse;
        EXPECT_TRUE(C.HatDaten);
        for (int t = 0; t <= 7; ++t)
            EXPECT_EQ(C.T[t][1], F.T[t]) << "class " << F.Klasse << " T" << t;
        // The untouched second line must still be next in the reader.
        std::string Rest;
        EXPECT_TRUE(L.ReadLine(Rest));
        EXPECT_EQ(Rest, "nicht gelesen");
    }
}

// Each case has two positions; the first line is valid and the second is not, or is missing, so
// the whole read must fail.
TEST(Forderungskatalog, LinesThatAreNotNumbersFail)
{
    const struct {
        int Klasse;
        std::vector<std::string> Zeilen;
    } Faelle[] = {
        {4, {"1 2 3 4 5 6", "1 2 x 4 5 6"}},
        {4, {"1 2 3 4 5 6", "1 2 3 4 5"}},     // short line: never taken from the next one
        {4, {"1 2 3 4 5 6", ""}},
        {4, {"1 2 3 4 5 6"}},                  // short catalogue at the end of the file
        {1, {"1 2", ":GSTTextInfo", "{"}},     // short catalogue before the next section
        {128, {"1 2 3 4 5 6", "1 2 zwei"}},
        {132, {"1 2 3 4 5", ":Ende"}},
        {130, {"1 2 3 4 5 6", "1 2 3 4 5 inf"}},
        {134, {"1 2 3 4", "1 2 3 nan"}},
        {134, {"1 2 3 4", "1 2 3,5 4"}},      // the file has no decimal comma
    };
    for (const auto &F : Faelle) {
        TForderungskatalog C;
        ForderungskatalogKlasseSetzen(C, F.Klasse);
        // Two positions force a second line to be read, where each case puts its fault.
        ForderungskatalogAnzahlSetzen(C, 2);
        TTextLeser L(F.Zeilen);
        EXPECT_FALSE(ForderungskatalogLesen(C, L)) << F.Klasse << " " << F.Zeilen.back();
    }
}

// Class 132 writes its columns in the order T0, T2, T1, T6, T7, leaving out T3, which it copies
// from T1 on reading.
TEST(Forderungskatalog, WrittenInTheClassOrder)
{
    TForderungskatalog C;
    ForderungskatalogKlasseSetzen(C, 132);
    ForderungskatalogAnzahlSetzen(C, 2);
    for (int t = 0; t <= 7; ++t) {
        C.T[t][1] = t;
        C.T[t][2] = 0.1 * t;
    }
    TTextSchreiber W;
    ASSERT_TRUE(ForderungskatalogSchreiben(C, W));
    ASSERT_EQ(W.Zeilen().size(), 2u);
    // Position 2 holds 0.1 * t, so row 2 is written as 0.2 and row 6 as 0.6; the integer values of
    // position 1 are written without a decimal point.
    EXPECT_EQ(W.Zeilen()[0], "0 2 1 6 7");
    EXPECT_EQ(W.Zeilen()[1], "0 0.2 0.1 0.6 0.7");
    // A writer sized for one line refuses the second catalogue line, and the failure must reach
    // the caller.
    TTextSchreiber Voll(1);
    EXPECT_FALSE(ForderungskatalogSchreiben(C, Voll));
}

// Each class is written, read back into a fresh document and written again; both the task values
// and the text must match.
TEST(OptiDat, TaskAndCatalogueRoundTrip)
{
    for (int Klasse : {4, 8, 128, 129, 130, 131, 132, 133, 134, 135}) {
        // Seven positions let the drive-table ids go up to 8199 (phi[7]).
        auto D = SyntheseDokument(1, {1, 2}, 7, true, true);
        TOptimierungsAufgabe &T = D->Aufgabe;
        T.Klasse = static_cast<uint16_t>(Klasse);
        T.Anzahl = 4;
        VariableSetzen(T, 1, 13, 10, 40.5);
        VariableSetzen(T, 2, 64 * 2 + 20, -1e-7, 1.0 / 3);
        VariableSetzen(T, 3, 8192, -180, 180);
        // The bounds are stored as given, even with the lower above the upper, and must come back
        // equal after the round trip.
        VariableSetzen(T, 4, 8199, 1e20, -2.5e-300);
        ForderungskatalogKlasseSetzen(T.Katalog, Klasse);
        ForderungskatalogAnzahlSetzen(T.Katalog, 7);
        int Spalten[8];
        // ForderungskatalogSpalten gives the rows a class reads, in file order, and their count m;
        // each row and position gets a distinct value.
        const int m = ForderungskatalogSpalten(Klasse, Spalten);
        for (int k = 1; k <= 7; ++k)
            for (int s = 0; s < m; ++s)
                T.Katalog.T[Spalten[s]][k] = std::sqrt(2.0) * k - s * 1000.125 + 1e-9 * Klasse;
        if (Klasse >= 132) // the classes with one common weight copy it on reading
            for (int k = 1; k <= 7; ++k) {
                T.Katalog.T[3][k] = T.Katalog.T[1][k];
                if (Klasse >= 134)
                    T.Katalog.T[5][k] = T.Katalog.T[1][k];
            }
        T.Katalog.HatDaten = true;
        // Class 4 with no angle target writes no angle line; every other case here has one, as the
        // expected line count shows.
        T.Katalog.MueMinSoll = Klasse == 4 ? 0 : 35.25;
        T.Definiert = true;

        TTextSchreiber W;
        ASSERT_TRUE(OptiDatSchreiben(T, W, D->Steuerung.Stellungen));
        const std::vector<std::string> &Z = W.Zeilen();
        // For example, class 128 gives 1 tag + count + class + 4 variables + 7 catalogue lines + 1
        // angle line = 15 lines.
        ASSERT_EQ(Z.size(), 1u + 2 + 4 + 7 + (Klasse == 4 ? 0 : 1)) << Klasse;
        EXPECT_EQ(Z[0], ":OptiDat");
        EXPECT_EQ(Z[1], "4");
        // A class is written 8 higher when an angle line follows, e.g. 128 as 136; the readers
        // elsewhere map 136 back to 128 and 14 back to class 8.
        EXPECT_EQ(Z[2], std::to_string(Klasse + (Klasse == 4 ? 0 : 8)));
        EXPECT_EQ(Z[3], "13 10 40.5");
        // 1/3 is written with 15 significant digits, and -1e-7 in exponent form with a capital E.
        EXPECT_EQ(Z[4], "148 -1E-7 0.333333333333333");

        auto E = SyntheseDokument(1, {1, 2}, 7, true, true);
        // The tag line is dropped because Lesen expects only the section body.
        ASSERT_TRUE(Lesen(*E, std::vector<std::string>(Z.begin() + 1, Z.end()))) << Klasse;
        // The file holds 15 digits: what was written is what is read back.
        TOptimierungsAufgabe Erwartet = T;
        // The expected values are passed through the same 15-digit formatting and parsing as the
        // file, so the comparison can be exact.
        for (int i = 1; i <= 4; ++i) {
            double v;
            ASSERT_TRUE(StrToFlt(FltToStr(T.Variablen[i].Untere, 15), v));
            Erwartet.Variablen[i].Untere = v;
            ASSERT_TRUE(StrToFlt(FltToStr(T.Variablen[i].Obere, 15), v));
            Erwartet.Variablen[i].Obere = v;
        }
        for (int t = 0; t <= 7; ++t)
            for (int k = 1; k <= 7; ++k) {
                double v;
                ASSERT_TRUE(StrToFlt(FltToStr(T.Katalog.T[t][k], 15), v));
                Erwartet.Katalog.T[t][k] = v;
            }
        ErwarteGleich(E->Aufgabe, Erwartet);
        // Names are not stored in the file; they come from the registry of the reading document,
        // by id.
        EXPECT_EQ(E->Aufgabe.Variablen[3].Name, "phi_anf");
        EXPECT_EQ(E->Aufgabe.Variablen[4].Name, "phi[7]");

        // Written again, the read task gives the same lines.
        TTextSchreiber W2;
        ASSERT_TRUE(OptiDatSchreiben(E->Aufgabe, W2, E->Steuerung.Stellungen));
        // A second write of the values read back gives the same text, so one rounding to 15 digits
        // is stable.
        EXPECT_EQ(W2.Zeilen(), Z);
    }
}

// Older class numbers are mapped to the current ones on reading.
TEST(OptiDat, OlderClassesBecomeFourAndEight)
{
    auto D = SyntheseDokument(1, {1}, 2);
    // Class 1 has two numbers per catalogue line, which go into T0 and T1. It reads as class 4
    // with the other rows zero, and with no angle line the target stays 0.
    ASSERT_TRUE(Lesen(*D, {"2", "1", "67 1 2", "68 3 4", "10 2", "11 3"}));
    EXPECT_EQ(D->Aufgabe.Klasse, 4);
    EXPECT_EQ(D->Aufgabe.Katalog.Klasse, 4);
    EXPECT_EQ(D->Aufgabe.Katalog.T[0][1], 10);
    EXPECT_EQ(D->Aufgabe.Katalog.T[1][1], 2);
    for (int t = 2; t <= 5; ++t)
        EXPECT_EQ(D->Aufgabe.Katalog.T[t][1], 0);
    EXPECT_EQ(D->Aufgabe.Katalog.T[0][2], 11);
    EXPECT_EQ(D->Aufgabe.Katalog.MueMinSoll, 0);
    EXPECT_TRUE(D->Aufgabe.Definiert);

    // Class 14 is 6 plus the angle flag 8; it reads as class 8 with its six-column lines, followed
    // by the angle line "45".
    ASSERT_TRUE(Lesen(*D, {"2", "14", "67 1 2", "68 3 4", "1 2 3 4 5", "1 2 3 4 5", "45"}));
    EXPECT_EQ(D->Aufgabe.Klasse, 8); // 14 = 6 with the angle announced
    EXPECT_EQ(D->Aufgabe.Katalog.T[3][2], 3);
    EXPECT_EQ(D->Aufgabe.Katalog.MueMinSoll, 45);
}

// The old notation has three header lines: a marker, a number and a free text. "F" selects the
// guidance classes and "*" announces an angle line.
TEST(OptiDat, OlderNotation)
{
    const struct {
        std::vector<std::string> Kopf;
        int Klasse;
        double Mue;
    } Faelle[] = {
        {{"U", "1", "Uebertragungsaufgabe"}, 4, 0},
        {{"", "4", ""}, 8, 0},
        {{"*", "7", "x"}, 4, 30},
        {{"F", "1", "-"}, 128, 0},
        {{"F", "2", "-"}, 132, 0},
        {{"*F", "3", "-"}, 134, 30},
        {{"F", "4", "-"}, 135, 0},
        {{"*F", "5", "-"}, 129, 30},
        {{"F", "6", "-"}, 133, 0},
        {{"F", "7", "-"}, 130, 0},
        {{"F", "8", "-"}, 131, 0},
    };
    for (const auto &F : Faelle) {
        auto D = SyntheseDokument(1, {1}, 1);
        std::vector<std::string> Z = {"2"};
        Z.insert(Z.end(), F.Kopf.begin(), F.Kopf.end());
        // With one position, 8193 is the only valid drive-table id.
        Z.insert(Z.end(), {"67 1 2", "8193 3 4", "1 2 3 4 5 6 7 8"});
        // Only the cases whose marker carries "*" get the angle line.
        if (F.Mue > 0)
            Z.push_back("30");
        Z.push_back(":GSTTextInfo");
        size_t Rest = 0;
        ASSERT_TRUE(Lesen(*D, Z, &Rest)) << F.Kopf[0] << F.Kopf[1];
        EXPECT_EQ(D->Aufgabe.Klasse, F.Klasse) << F.Kopf[0] << F.Kopf[1];
        EXPECT_EQ(D->Aufgabe.Katalog.MueMinSoll, F.Mue);
        EXPECT_EQ(Rest, 1u); // exactly the section's lines were read
    }
}

// Reads an older-notation section from a fixture file with three positions.
TEST(OptiDat, OlderNotationFixture)
{
    std::vector<std::string> Zeilen;
    ASSERT_TRUE(ReadTextLines(BVK_TEST_DATA "/synthesis/alte_notation.txt", Zeilen));
    auto D = SyntheseDokument(1, {1}, 3);
    ASSERT_TRUE(Lesen(*D, Zeilen));
    const TOptimierungsAufgabe &T = D->Aufgabe;
    // The fixture's class is 134, which shares one weight: T1, T3 and T5 all hold 2.
    EXPECT_EQ(T.Klasse, 134);
    EXPECT_EQ(T.Anzahl, 3);
    EXPECT_EQ(T.Variablen[1].Name, "L3");
    EXPECT_EQ(T.Variablen[2].Name, "x3K");
    EXPECT_EQ(T.Variablen[3].Name, "phi[2]");
    EXPECT_EQ(T.Variablen[3].Untere, -12.5);
    EXPECT_EQ(T.Katalog.T[0][3], 70);
    EXPECT_EQ(T.Katalog.T[2][3], 80.5);
    EXPECT_EQ(T.Katalog.T[4][3], 90);
    EXPECT_EQ(T.Katalog.T[1][3], 2);
    EXPECT_EQ(T.Katalog.T[3][3], 2);
    EXPECT_EQ(T.Katalog.T[5][3], 2);
    EXPECT_EQ(T.Katalog.MueMinSoll, 40);
}

// Covers an empty task, then a good section followed by many broken ones, each of which must clear
// the task again.
TEST(OptiDat, EmptyTaskAndBadSections)
{
    auto D = SyntheseDokument(1, {1}, 2, true, false);
    size_t Rest = 0;
    // A count of 0 defines no task but still consumes the section, leaving only ":Ende".
    ASSERT_TRUE(Lesen(*D, {"0", ":Ende"}, &Rest));
    EXPECT_FALSE(D->Aufgabe.Definiert);
    EXPECT_EQ(Rest, 1u);

    // A valid reference: 2 variables, class 4, and two six-column lines for the two positions.
    const std::vector<std::string> Gut = {"2", "4", "67 1 2", "8194 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"};
    ASSERT_TRUE(Lesen(*D, Gut));

    // The faults cover counts that do not match the variables, an invalid count or class, lines
    // cut off, ids beyond the positions, ids unknown to the registry or over 16 bits, bad id
    // lines, a missing catalogue line, angles outside the accepted range or not numeric, bad
    // old-notation numbers, and a leading blank.
    const std::vector<std::vector<std::string>> Schlecht = {
        {},
        {"1", "4", "67 1 2", "1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"251"},
        {"-2"},
        {"zwei"},
        {"2"},
        {"2", "0"},
        {"2", "9"},          // angle announced for class 1 … but then cut off
        {"2", "17"},
        {"2", "127"},
        {"2", "136"},        // 128 with the angle, then cut off
        {"2", "144"},
        {"2", "4", "67 1 2"},
        {"2", "4", "67 1 2", "8195 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"},  // position 3 of 2
        {"2", "4", "67 1 2", "27 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"},    // no point H
        {"2", "4", "67 1 2", "8704 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"2", "4", "67 1 2", "0 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"2", "4", "67 1 2", "65603 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"}, // 67 + 65536
        {"2", "4", "67 1 2", "68 3", "1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"2", "4", "67 1 2", "68 3 x", "1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"2", "4", "67 1 2", "68.0 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"2", "4", "67 1 2", "68 3 4", "1 2 3 4 5 6"},
        {"2", "4", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6 x"}, // fine so far …
        {"2", "12", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"},  // … angle missing
        {"2", "12", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6", "90.5"},
        {"2", "12", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6", "-1"},
        {"2", "12", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6", "Winkel"},
        {"2", "F", "9", "x", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"2", "F", "0", "x", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"2", "F"},
        {"2", " 4", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"},  // old notation: index 67
    };
    // Case 22 has an extra word after the numbers, which the reader accepts, so its success is
    // checked instead.
    for (size_t f = 0; f < Schlecht.size(); ++f) {
        if (f == 22) { // the extra word after the numbers of a line is skipped
            ASSERT_TRUE(Lesen(*D, Schlecht[f]));
            continue;
        }
        // Reloading the good section before each bad one makes sure the failed read has to clear a
        // defined task, not just leave an empty one.
        ASSERT_TRUE(Lesen(*D, Gut));
        EXPECT_FALSE(Lesen(*D, Schlecht[f])) << "case " << f;
        // Nothing half-read remains.
        EXPECT_FALSE(D->Aufgabe.Definiert) << f;
        // Count, class, first id and first catalogue cell are all back at 0.
        EXPECT_EQ(D->Aufgabe.Anzahl, 0) << f;
        EXPECT_EQ(D->Aufgabe.Klasse, 0) << f;
        EXPECT_EQ(D->Aufgabe.Variablen[1].Id, 0) << f;
        EXPECT_EQ(D->Aufgabe.Katalog.T[0][1], 0) << f;
    }
}

// An undefined task writes nothing and still succeeds; a defined one fails if the writer runs out
// of room at any line.
TEST(OptiDat, NothingWrittenForATaskThatIsNotDefined)
{
    auto D = SyntheseDokument(1, {1}, 2);
    TTextSchreiber W;
    ASSERT_TRUE(OptiDatSchreiben(D->Aufgabe, W, D->Steuerung.Stellungen));
    EXPECT_TRUE(W.Zeilen().empty());
    ASSERT_TRUE(Lesen(*D, {"2", "4", "67 1 2", "8194 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"}));
    // The defined task needs 7 lines (tag, count, class, two variables, two catalogue lines), so
    // every size from 0 to 6 must fail.
    for (size_t n = 0; n < 7; ++n) {
        TTextSchreiber Voll(n);
        EXPECT_FALSE(OptiDatSchreiben(D->Aufgabe, Voll, D->Steuerung.Stellungen)) << n;
    }
}

// OptAufgabeClear zeroes all catalogue rows including the speed rows T6 and T7, but keeps the
// MueMinSoll switch and the registry.
TEST(OptAufgabe, ClearEmptiesEveryCatalogueColumn)
{
    auto D = SyntheseDokument(1, {1}, 2);
    // Class 128 puts the last two numbers of each line into T6 and T7, which the clear must then
    // remove.
    ASSERT_TRUE(Lesen(*D, {"2", "128", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"}));
    EXPECT_EQ(D->Aufgabe.Katalog.T[6][1], 5);
    EXPECT_EQ(D->Aufgabe.Katalog.T[7][2], 6);
    D->Aufgabe.MueMinSollRestriktEnabled = true;
    OptAufgabeClear(D->Aufgabe);
    for (int t = 0; t <= 7; ++t)
        for (int k = 1; k <= MaxStellungen; ++k)
            ASSERT_EQ(D->Aufgabe.Katalog.T[t][k], 0) << t << " " << k;
    EXPECT_FALSE(D->Aufgabe.Definiert);
    EXPECT_EQ(D->Aufgabe.Klasse, 0);
    EXPECT_EQ(OptVarAnzahl(D->Aufgabe), 0);
    EXPECT_TRUE(D->Aufgabe.MueMinSollRestriktEnabled); // untouched by clearing
    EXPECT_EQ(D->Aufgabe.Register.Anzahl, 11);         // so is the registry

    // A guidance task read after it starts without the earlier speed targets.
    ASSERT_TRUE(Lesen(*D, {"2", "130", "67 1 2", "68 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"}));
    // Had T6 survived the clear, the class 130 read would have kept the earlier 5, since that
    // class does not write T6.
    EXPECT_EQ(D->Aufgabe.Katalog.T[6][1], 0);
}

// A copied task shares no state with its source: changing or clearing the copy's variables,
// catalogue and registry leaves the original alone.
TEST(OptAufgabe, CopyIsIndependent)
{
    auto D = SyntheseDokument(1, {1}, 2);
    ASSERT_TRUE(Lesen(*D, {"2", "4", "67 1 2", "8194 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"}));
    TOptimierungsAufgabe Kopie = D->Aufgabe;

    Kopie.Variablen[1].Untere = 100;
    OptVarNameSetzen(Kopie.Variablen[2], "anders");
    Kopie.Katalog.T[0][1] = 77;
    VarRegClear(Kopie.Register);
    OptAufgabeClear(Kopie);
    EXPECT_EQ(D->Aufgabe.Variablen[1].Untere, 1);
    EXPECT_EQ(D->Aufgabe.Variablen[2].Name, "phi[2]");
    EXPECT_EQ(D->Aufgabe.Katalog.T[0][1], 1);
    EXPECT_EQ(D->Aufgabe.Register.Anzahl, 11);
    EXPECT_TRUE(D->Aufgabe.Definiert);

    TOptimierungsAufgabe Zweite;
    // Copy assignment into an existing task behaves like copy construction.
    Zweite = D->Aufgabe;
    EXPECT_TRUE(Zweite.Definiert);
}

// Setting bounds from arrays ignores changes within a small tolerance: 1e-10 is not taken, 2e-9
// is, and only the latter reports a change.
TEST(OptAufgabe, BoundsChangeOnlyBeyondTheTolerance)
{
    auto D = SyntheseDokument(1, {1}, 2);
    ASSERT_TRUE(Lesen(*D, {"2", "4", "67 1 2", "8194 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"}));
    TOptVarDoubles U{}, O{};
    // The arrays are filled per slot; slots past Anzahl read 0.
    OptVarUntereSchranken(D->Aufgabe, U);
    OptVarObereSchranken(D->Aufgabe, O);
    EXPECT_EQ(U[1], 1);
    EXPECT_EQ(O[2], 4);
    EXPECT_EQ(U[3], 0);
    U[1] += 1e-10;
    O[2] -= 1e-10;
    U[3] = 5; // beyond Anzahl: set to 0, no change reported
    bool Changed = false;
    // Changed is written by the call, not only ever set, because it is reused below after being
    // false.
    OptVarSchrankenSetzen(D->Aufgabe, U, O, Changed);
    EXPECT_FALSE(Changed);
    EXPECT_EQ(D->Aufgabe.Variablen[1].Untere, 1);
    EXPECT_EQ(D->Aufgabe.Variablen[3].Untere, 0);
    // A shift of 2e-9 is beyond the tolerance, so it is stored exactly and reported.
    O[2] = 4 + 2e-9;
    OptVarSchrankenSetzen(D->Aufgabe, U, O, Changed);
    EXPECT_TRUE(Changed);
    EXPECT_EQ(D->Aufgabe.Variablen[2].Obere, 4 + 2e-9);
}

// Variable values are read from the document only while the variables are bound; unbound ones give
// 0.
TEST(OptAufgabe, VariableArraysAndBinding)
{
    auto D = SyntheseDokument(1, {1}, 2);
    ASSERT_TRUE(Lesen(*D, {"2", "4", "67 1 2", "8194 3 4", "1 2 3 4 5 6", "1 2 3 4 5 6"}));
    // Id 67 (L3) refers to r3 of group 1 and id 8194 to drive-table position 2, so these two
    // fields become the bound values.
    D->Abmessungen.DGB[1].r3 = 42;
    D->Steuerung.Tabelle1.Lage[2] = 33;
    TOptVarDoubles X{};
    OptVarWerte(D->Aufgabe, *D, X);
    EXPECT_EQ(X[1], 0); // not bound yet
    OptVarBinden(D->Aufgabe);
    OptVarWerte(D->Aufgabe, *D, X);
    EXPECT_EQ(X[1], 42);
    EXPECT_EQ(X[2], 33);
    EXPECT_EQ(X[3], 0);
    OptVarLoesen(D->Aufgabe);
    OptVarWerte(D->Aufgabe, *D, X);
    EXPECT_EQ(X[1], 0);

    RangeArray<std::string, 1, MaxOptVariablen> Namen;
    RangeArray<uint16_t, 1, MaxOptVariablen> Ids{};
    // Names and ids are copied per slot, and slots past the count give an empty name.
    OptVarNamenUndIds(D->Aufgabe, Namen, Ids);
    EXPECT_EQ(Namen[1], "L3");
    EXPECT_EQ(Ids[2], 8194);
    EXPECT_EQ(Namen[3], "");
    EXPECT_EQ(OptVarAnzahl(D->Aufgabe), 2);
    EXPECT_EQ(OptAufgabeStellungen(*D), 2);
    EXPECT_EQ(OptAufgabeKlasse(D->Aufgabe), 4);
    EXPECT_FALSE(D->Geaendert);
    // OptAufgabeSetModified marks the document changed, which it was not after reading.
    OptAufgabeSetModified(*D);
    EXPECT_TRUE(D->Geaendert);
}

// When the structure shrinks from 3 groups to 2, variables of group 3 (ids 3 * 64 + n) are dropped
// and the rest move up in order.
TEST(OptAufgabe, VariablesAfterAStructureChange)
{
    auto D = SyntheseDokument(1, {1, 1, 1}, 5);
    TOptimierungsAufgabe &T = D->Aufgabe;
    T.Anzahl = 5;
    VariableSetzen(T, 1, 3 * 64 + 3, 1, 2);   // group 3
    VariableSetzen(T, 2, 64 + 4, 3, 4);       // group 1
    VariableSetzen(T, 3, 3 * 64 + 7, 5, 6);   // group 3
    VariableSetzen(T, 4, 8197, 7, 8);
    VariableSetzen(T, 5, 2 * 64 + 1, 9, 10);  // group 2
    T.Variablen[5].Name = "alt";
    T.Definiert = true;

    // The registry is rebuilt first, since pruning checks each id against it and renames the kept
    // variables from it.
    D->Struktur.DGBAnzahl = 2;
    D->Struktur.DGBTyp[3] = 0;
    ASSERT_TRUE(OptAufgabeRegisterAufbauen(*D));
    // The return value is the number of variables removed: 2 of the 5.
    EXPECT_EQ(OptVarNachStrukturAendern(T), 2);
    ASSERT_EQ(T.Anzahl, 3);
    EXPECT_EQ(T.Variablen[1].Id, 64 + 4);
    EXPECT_EQ(T.Variablen[1].Untere, 3);
    EXPECT_EQ(T.Variablen[2].Id, 8197);
    EXPECT_EQ(T.Variablen[2].Obere, 8);
    EXPECT_EQ(T.Variablen[3].Id, 2 * 64 + 1);
    // The kept variable loses its old name "alt" and gets the registry's short name for its id.
    EXPECT_EQ(T.Variablen[3].Name, "xC0"); // the registry's short name
    // The slots freed at the end are emptied to id 0.
    EXPECT_EQ(T.Variablen[4].Id, 0);
    EXPECT_EQ(T.Variablen[5].Id, 0);
}

// ForderungskatalogBezugSetzen writes the output group's angle into T4 of position 1: w3K for
// classes 130 and 134, w4D for 131 and 135; other classes keep their value.
TEST(OptAufgabe, ReferencePlaneAngle)
{
    auto D = SyntheseDokument(1, {1, 1}, 3);
    D->Abmessungen.DGB[2].w3K = 12.5;
    D->Abmessungen.DGB[2].w4D = -40;
    TOptimierungsAufgabe &T = D->Aufgabe;
    T.Definiert = true;
    const struct {
        int Klasse;
        double T4;
    } Faelle[] = {{130, 12.5}, {131, -40}, {134, 12.5}, {135, -40}, {128, 7}, {133, 7}, {4, 7}};
    for (const auto &F : Faelle) {
        T.Klasse = static_cast<uint16_t>(F.Klasse);
        // T4 is reset to 7 each round, so a class that does not set it shows 7.
        T.Katalog.T[4][1] = 7;
        ForderungskatalogBezugSetzen(T, *D);
        EXPECT_EQ(T.Katalog.T[4][1], F.T4) << F.Klasse;
        // Only position 1 is set; position 2 stays 0.
        EXPECT_EQ(T.Katalog.T[4][2], 0);
    }
    T.Definiert = false;
    T.Klasse = 130;
    T.Katalog.T[4][1] = 7;
    // With an undefined task nothing is written, even for class 130.
    ForderungskatalogBezugSetzen(T, *D);
    EXPECT_EQ(T.Katalog.T[4][1], 7);
}

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/KinTestHilfe.h"

namespace {

// Group 2 (an RRP) is the output group; its results over 4 positions are filled by hand.
std::unique_ptr<TGetriebeDaten> HandErgebnisse(int Klasse)
{
    // Group 2 is of type 2 over 4 positions; the positions of differing sign make visible whether
    // point K or S was taken.
    auto D = SyntheseDokument(1, {1, 2}, 4);
    D->Aufgabe.Klasse = static_cast<uint16_t>(Klasse);
    D->Aufgabe.Definiert = true;
    D->AnalyseGueltig = true;
    D->Analyse.Stellungen = 4;
    D->Analyse.AktDGB = 2;
    D->Analyse.MueMin = 33.5;
    TDGBErgebnis &E = *D->Analyse.DGB[2];
    E.Typ = 2;
    // The smallest value, 3, is at position 2, so class 8 gives 5-3, 0, 7-3, 4-3 = 2, 0, 4, 1.
    const double Lage[] = {5, 3, 7, 4};
    for (int k = 1; k <= 4; ++k) {
        E.Lage[k] = Lage[k - 1];
        E.Geschw[k] = 10 + k;
        E.Beschl[k] = 20 + k;
        E.K.x[k] = 100 + k;
        E.K.y[k] = 200 + k;
        E.K.beta[k] = 300 + k;
        E.S.x[k] = -100 - k;
        E.S.y[k] = -200 - k;
        E.S.beta[k] = -300 - k;
    }
    return D;
}

} // namespace

// Each class takes its three tables from a different part of the output group's result.
TEST(IstWerte, TablesPerClass)
{
    const struct {
        int Klasse;
        double T1[4], T2[4], T3[4];
    } Faelle[] = {
        {4, {5, 3, 7, 4}, {11, 12, 13, 14}, {21, 22, 23, 24}},
        {8, {2, 0, 4, 1}, {11, 12, 13, 14}, {21, 22, 23, 24}}, // from the smallest output value
        {128, {101, 102, 103, 104}, {201, 202, 203, 204}, {301, 302, 303, 304}},
        {134, {101, 102, 103, 104}, {201, 202, 203, 204}, {301, 302, 303, 304}},
        {129, {-101, -102, -103, -104}, {-201, -202, -203, -204}, {-301, -302, -303, -304}},
        {135, {-101, -102, -103, -104}, {-201, -202, -203, -204}, {-301, -302, -303, -304}},
    };
    for (const auto &F : Faelle) {
        auto D = HandErgebnisse(F.Klasse);
        TIstWerte &I = D->Aufgabe.IstWerte;
        // Class 4 takes position, velocity and acceleration; 128 and 134 take point K's x, y and
        // angle; 129 and 135 take point S's.
        IstWerteBerechnen(*D);
        ASSERT_TRUE(IstWerteGueltig(I)) << F.Klasse;
        EXPECT_EQ(IstWerteAnzahl(I), 4);
        EXPECT_TRUE(IstWerteSchieberAbtrieb(I));
        EXPECT_EQ(I.Klasse, F.Klasse);
        EXPECT_EQ(I.AktDGB, 2);
        EXPECT_EQ(I.DGBTyp, 2);
        EXPECT_EQ(I.MueMin, 33.5);
        EXPECT_EQ(IstWerteErgebnis(I, *D), D->Analyse.DGB[2].get());
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(IstWerteTabelle1(I)[k], F.T1[k - 1]) << F.Klasse << " " << k;
            EXPECT_EQ(IstWerteTabelle2(I)[k], F.T2[k - 1]) << F.Klasse << " " << k;
            EXPECT_EQ(IstWerteTabelle3(I)[k], F.T3[k - 1]) << F.Klasse << " " << k;
        }
        // The slot after the last position stays 0.
        EXPECT_EQ(IstWerteTabelle1(I)[5], 0);

        // IstwerteUebernehmen copies the three tables into catalogue rows T0, T2 and T4 and leaves
        // the weight rows at 0.
        IstwerteUebernehmen(D->Aufgabe);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(D->Aufgabe.Katalog.T[0][k], F.T1[k - 1]);
            EXPECT_EQ(D->Aufgabe.Katalog.T[2][k], F.T2[k - 1]);
            EXPECT_EQ(D->Aufgabe.Katalog.T[4][k], F.T3[k - 1]);
            EXPECT_EQ(D->Aufgabe.Katalog.T[1][k], 0);
        }
        EXPECT_EQ(D->Aufgabe.Katalog.T[0][5], 0);
    }
}

TEST(IstWerte, OnlyForAMatchingValidAnalysis)
{
    // Each disturbance breaks one condition that the actual values need: a valid class, a valid
    // analysis, matching positions, a matching output group, a result of the group's type, and a
    // result at all.
    const std::function<void(TGetriebeDaten &)> Stoerungen[] = {
        [](TGetriebeDaten &D) { D.Aufgabe.Klasse = 0; },
        [](TGetriebeDaten &D) { D.Aufgabe.Klasse = 9; },
        [](TGetriebeDaten &D) { D.Aufgabe.Klasse = 136; },
        [](TGetriebeDaten &D) { D.AnalyseGueltig = false; },
        [](TGetriebeDaten &D) { D.Analyse.Stellungen = 5; },
        [](TGetriebeDaten &D) { D.Analyse.AktDGB = 1; },
        [](TGetriebeDaten &D) { D.Struktur.AktDGB = 1; },
        [](TGetriebeDaten &D) { D.Analyse.DGB[2]->Typ = 1; },
        [](TGetriebeDaten &D) { D.Analyse.DGB[2].reset(); },
    };
    for (size_t f = 0; f < std::size(Stoerungen); ++f) {
        auto D = HandErgebnisse(4);
        IstWerteBerechnen(*D);
        ASSERT_TRUE(IstWerteGueltig(D->Aufgabe.IstWerte));
        // Setting an error in advance shows that a failed computation also clears the error
        // fields.
        D->Aufgabe.IstWerte.FehlerBerechnet = true;
        D->Aufgabe.IstWerte.Fehler = 3;
        Stoerungen[f](*D);
        IstWerteBerechnen(*D);
        EXPECT_FALSE(IstWerteGueltig(D->Aufgabe.IstWerte)) << f;
        EXPECT_EQ(IstWerteAnzahl(D->Aufgabe.IstWerte), 0) << f;
        EXPECT_EQ(IstWerteTabelle1(D->Aufgabe.IstWerte)[1], 0) << f;
        EXPECT_FALSE(D->Aufgabe.IstWerte.FehlerBerechnet) << f;
        EXPECT_EQ(D->Aufgabe.IstWerte.Fehler, 0) << f;
        EXPECT_EQ(IstWerteErgebnis(D->Aufgabe.IstWerte, *D), nullptr) << f;
    }
}

TEST(IstWerte, ComputedByTheAnalysisRun)
{
    auto D = kintest::Viergelenk(19);
    // The registry is built before the analysis, as in the other runs of this file.
    OptAufgabeRegisterAufbauen(*D);
    D->Aufgabe.Klasse = 4;
    D->Aufgabe.Definiert = true;
    // The analysis run computes the actual values itself when a task is defined.
    AnalyseAusfuehren(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    const TIstWerte &I = D->Aufgabe.IstWerte;
    ASSERT_TRUE(IstWerteGueltig(I));
    EXPECT_EQ(IstWerteAnzahl(I), 19);
    EXPECT_FALSE(IstWerteSchieberAbtrieb(I));
    EXPECT_EQ(I.MueMin, D->Analyse.MueMin);
    // Position 1: A = (30, 0), B0 = (100, 0); the triangle A, B0, D with the sides 70, 70, 90
    // has the angle arccos(1700 / 9800) at B0, so the rocker points 180° ∓ 80.01° from B0.
    const double Theta = std::acos(1700.0 / 9800.0) * 180 / std::numbers::pi;
    // Adding 720 keeps fmod's argument positive for angles down to -720, so Phi lands in 0 to 360.
    const double Phi = std::fmod(IstWerteTabelle1(I)[1] + 720, 360);
    EXPECT_TRUE(std::fabs(Phi - (180 - Theta)) < 1e-6 || std::fabs(Phi - (180 + Theta)) < 1e-6) << Phi;
    EXPECT_EQ(IstWerteTabelle2(I)[19], D->Analyse.DGB[1]->Geschw[19]);

    // Class 8 measures from the smallest output value.
    D->Aufgabe.Klasse = 8;
    AnalyseAusfuehren(*D);
    // The minimum over all 19 positions must be exactly 0 for class 8.
    double Min = 1e300;
    for (int k = 1; k <= 19; ++k)
        Min = std::min(Min, IstWerteTabelle1(I)[k]);
    EXPECT_EQ(Min, 0);
    // Measured from the minimum, the table still has the same differences as the raw positions.
    for (int k = 2; k <= 19; ++k)
        EXPECT_NEAR(IstWerteTabelle1(I)[k] - IstWerteTabelle1(I)[1],
                    D->Analyse.DGB[1]->Lage[k] - D->Analyse.DGB[1]->Lage[1], 1e-9);

    // A new run clears them first; one that fails leaves them cleared.
    D->Abmessungen.DGB[1].r4 = 1000; // cannot be assembled
    AnalyseAusfuehren(*D);
    EXPECT_FALSE(D->AnalyseGueltig);
    EXPECT_FALSE(IstWerteGueltig(I));
}

// Writes a whole document with a task and reads it into a fresh one, then checks that a broken
// task section rejects the file.
TEST(OptiDat, DocumentFileRoundTrip)
{
    auto D = GetriebeDatenNew();
    // The fixture has 3 positions, which the drive-table id 8195 below needs.
    ASSERT_TRUE(GetriebeDatenLaden(*D, BVK_TEST_DATA "/skn/kurbel_tabellen.skn", true));
    ASSERT_EQ(D->Steuerung.Stellungen, 3);
    ASSERT_TRUE(VarRegGueltig(D->Aufgabe.Register, 27)); // the file's structure has point H
    TOptimierungsAufgabe &T = D->Aufgabe;
    T.Klasse = 131;
    T.Anzahl = 3;
    // Id 27 is named x2H and 2 * 64 + 8 is named y6S by the registry of this structure.
    VariableSetzen(T, 1, 27, -5, 5);
    VariableSetzen(T, 2, 2 * 64 + 8, 0.125, 1e-5);
    VariableSetzen(T, 3, 8195, -1234.5, 98765.4321);
    ForderungskatalogKlasseSetzen(T.Katalog, 131);
    ForderungskatalogAnzahlSetzen(T.Katalog, 3);
    for (int k = 1; k <= 3; ++k)
        for (int t = 0; t <= 5; ++t)
            T.Katalog.T[t][k] = 10 * k + t + 0.5;
    T.Katalog.HatDaten = true;
    T.Katalog.MueMinSoll = 42;
    T.Definiert = true;

    TTextSchreiber W;
    ASSERT_TRUE(GetriebeDatenSchreiben(*D, W));
    TTextLeser L(W.Zeilen());
    auto E = GetriebeDatenNew();
    // The target is cleared before reading so nothing from construction can mask a missing value.
    GetriebeDatenClear(*E);
    ASSERT_TRUE(GetriebeDatenLesen(*E, L, true));
    ErwarteGleich(E->Aufgabe, T);
    EXPECT_EQ(E->Aufgabe.Variablen[1].Name, "x2H");
    EXPECT_EQ(E->Aufgabe.Variablen[2].Name, "y6S");

    // A broken task section fails the whole file and leaves the document as it was.
    std::vector<std::string> Zeilen = W.Zeilen();
    for (std::string &Z : Zeilen)
        if (Z == "8195 -1234.5 98765.4321")
            Z = "8196 -1234.5 98765.4321"; // position 4 of 3
    TTextLeser Kaputt(Zeilen);
    EXPECT_FALSE(GetriebeDatenLesen(*E, Kaputt, true));
    // The failed read must keep the task from the successful one, unlike a failed section read on
    // its own.
    ErwarteGleich(E->Aufgabe, T);
}

// Every shorter version of a valid section fails, and cutting two characters off the last kept
// line fails unless what remains is still valid.
TEST(OptiDat, EveryCutOffSectionFails)
{
    // Class 136 is 128 with the angle flag, so the last line "25.5" is the angle target.
    const std::vector<std::string> Gut = {"3",         "136",          "67 1 2",       "8193 3 4",
                                          "69 -1 1",   "1 2 3 4 5 6",  "1 2 3 4 5 6",  "1 2 3 4 5 6",
                                          "25.5"};
    auto D = SyntheseDokument(1, {1}, 3);
    ASSERT_TRUE(Lesen(*D, Gut));
    EXPECT_EQ(D->Aufgabe.Klasse, 128);
    EXPECT_EQ(D->Aufgabe.Katalog.MueMinSoll, 25.5);
    // Each prefix of n lines is read, from the empty one up to one line short.
    for (size_t n = 0; n < Gut.size(); ++n) {
        const std::vector<std::string> Teil(Gut.begin(), Gut.begin() + n);
        EXPECT_FALSE(Lesen(*D, Teil)) << n;
        EXPECT_FALSE(D->Aufgabe.Definiert) << n;
        // Cut inside the last line kept.
        if (n > 0 && Gut[n - 1].size() > 2) {
            std::vector<std::string> Kurz = Teil;
            Kurz.back().resize(Kurz.back().size() - 2);
            Kurz.insert(Kurz.end(), Gut.begin() + n, Gut.end());
            // "1" of the class line and "25." of the angle still read; class 128 lines may be
            // short (the missing numbers count as 0).
            if (n != 2 && n < 6) {
                EXPECT_FALSE(Lesen(*D, Kurz)) << "cut in line " << n;
            } else {
                EXPECT_TRUE(Lesen(*D, Kurz)) << "cut in line " << n;
            }
        }
    }
    // Carriage returns left in the lines do not matter.
    std::vector<std::string> Cr = Gut;
    for (std::string &Z : Cr)
        Z += "\r";
    // A trailing carriage return on every line still gives a full read.
    EXPECT_TRUE(Lesen(*D, Cr));
    EXPECT_EQ(D->Aufgabe.Anzahl, 3);
}

// The catalogue is written for the document's 3 positions, whatever the catalogue's own count
// says.
TEST(OptiDat, CatalogueWrittenForThePositionsOfTheDocument)
{
    auto D = SyntheseDokument(1, {1}, 3);
    // Class 1 is read as class 4, so position 3 holds T0 = 5 and T1 = 6.
    ASSERT_TRUE(Lesen(*D, {"2", "1", "67 1 2", "68 3 4", "1 2", "3 4", "5 6"}));
    for (int n : {2, 5}) {
        ForderungskatalogAnzahlSetzen(D->Aufgabe.Katalog, n);
        TTextSchreiber W;
        ASSERT_TRUE(OptiDatSchreiben(D->Aufgabe, W, D->Steuerung.Stellungen));
        ASSERT_EQ(W.Zeilen().size(), 1u + 2 + 2 + 3) << n;
        // Class 4 writes T0, T2, T4, T1, T3, T5, so position 3's 5 and 6 land in columns 1 and 4
        // even when the count is 2.
        EXPECT_EQ(W.Zeilen()[7], "5 0 0 6 0 0");
        auto E = SyntheseDokument(1, {1}, 3);
        ASSERT_TRUE(Lesen(*E, std::vector<std::string>(W.Zeilen().begin() + 1, W.Zeilen().end())));
        EXPECT_EQ(E->Aufgabe.Katalog.T[0][3], 5);
    }
}
