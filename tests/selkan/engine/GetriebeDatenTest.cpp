/*
 * Tests the life of a document record. GetriebeDatenNew allocates the result blocks and
 * GetriebeDatenDispose frees them. GetriebeDatenClear resets the document fields to their
 * defaults, leaves the contents of the result blocks alone, and can take its graphics options from
 * a program-wide set. AnalyseOptionenMaskieren reduces the display entries that a structure cannot
 * show, and GetriebeDatenInhaltCopy copies contents into an existing target. Tests that compare
 * against defaults call Clear straight after New.
 */
#include <gtest/gtest.h>

#include "selkan/engine/GetriebeDaten.h"

namespace {

TEST(GetriebeDaten, NewAllocatesBlocks)
{
    auto D = GetriebeDatenNew();
    ASSERT_TRUE(D);
    // The loops start at 1, so the ranges checked are Antrieb 1..2, DGB 1..6, Pole.Block 1..181
    // and GSTText 1..250; index 0 is not checked.
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(D->Analyse.Antrieb[i]);
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(D->Analyse.DGB[i]);
    for (int k = 1; k <= 181; ++k) ASSERT_TRUE(D->Pole.Block[k]);
    for (int k = 1; k <= 250; ++k) ASSERT_TRUE(D->Steuerung.GSTText[k].empty());
    GetriebeDatenDispose(D);
    // Dispose takes the pointer by reference and leaves it empty, so the second call below gets an
    // empty pointer.
    EXPECT_FALSE(D);
    GetriebeDatenDispose(D);  // nothing for none
    EXPECT_FALSE(D);
}

TEST(GetriebeDaten, ClearEmptiesAFilledRecord)
{
    auto D = GetriebeDatenNew();
    ASSERT_TRUE(D);
    // Clearing first gives the record the defaults that the later expectations compare against.
    GetriebeDatenClear(*D);
    GetrStrukturFromString(D->Struktur, "RR_RRR_$");
    D->DateiName = "/tmp/x.skn";
    D->DateiInfo.Bearbeiter = "Ich";
    D->DateiInfo.Vermerk[5] = "fünf";
    D->DatenGueltig = D->Geaendert = D->AnalyseGueltig = D->PoleVollstaendig = true;
    D->Steuerung.Stellungen = 9;
    D->Steuerung.GSTText[1] = "Text";
    D->Steuerung.GSTText[250] = "letzter";
    D->Abmessungen.DGB[1].r3 = 4;
    D->Kraefte.Definiert = true;
    D->Kraefte.Punkte = 1;
    D->Aufgabe.Definiert = true;
    D->Aufgabe.Anzahl = 3;
    D->Aufgabe.Klasse = 4;
    D->Analyse.Fertig = true;
    D->Analyse.Stellungen = 9;
    D->Analyse.Marke[3] = 1;
    D->Analyse.Fehlercode[2] = 6;
    D->Analyse.DGB[1]->Lage[1] = 42;  // results keep their contents
    D->Optionen.Anzeige[2][1] = 7;
    D->Optionen.Faktor = 3;

    // Not every default is zero or empty: Steuerung.Stellungen comes back as 1, Optionen.Faktor as
    // 20 and GeschwMassstab as 1, while the flags, texts, dimensions, task and analysis
    // bookkeeping are emptied.
    GetriebeDatenClear(*D);
    EXPECT_FALSE(D->DatenGueltig);
    EXPECT_FALSE(D->Geaendert);
    EXPECT_FALSE(D->AnalyseGueltig);
    EXPECT_FALSE(D->PoleVollstaendig);
    EXPECT_EQ(D->DateiName, "");
    EXPECT_EQ(GetrStrukturToString(D->Struktur), "");
    EXPECT_EQ(D->DateiInfo.Bearbeiter, "");
    EXPECT_EQ(D->DateiInfo.Vermerk[5], "");
    EXPECT_EQ(D->Steuerung.Stellungen, 1);
    EXPECT_EQ(D->Steuerung.GSTText[1], "");
    EXPECT_EQ(D->Steuerung.GSTText[250], "");
    EXPECT_EQ(D->Abmessungen.DGB[1].r3, 0);
    EXPECT_FALSE(D->Kraefte.Definiert);
    EXPECT_FALSE(D->Aufgabe.Definiert);
    EXPECT_EQ(D->Aufgabe.Anzahl, 0);
    EXPECT_EQ(D->Aufgabe.Klasse, 0);
    EXPECT_FALSE(D->Analyse.Fertig);
    EXPECT_EQ(D->Analyse.Stellungen, 0);
    EXPECT_EQ(D->Analyse.Marke[3], 0);
    EXPECT_EQ(D->Analyse.Fehlercode[2], 0);
    EXPECT_EQ(D->Analyse.DGB[1]->Lage[1], 42);
    EXPECT_EQ(D->Optionen.Anzeige[2][1], 0);
    EXPECT_EQ(D->Optionen.Faktor, 20.0);
    EXPECT_EQ(D->Optionen.GeschwMassstab, 1.0);
}

TEST(GetriebeDaten, ClearCopiesTheProgramWideGraphicsOptions)
{
    auto D = GetriebeDatenNew();
    ASSERT_TRUE(D);
    GetriebeDatenClear(*D);
    TGrafikOptionen Vorgabe;
    GrafikOptionenDefault(Vorgabe);
    // Without a second argument, Clear takes the options GrafikOptionenDefault gives, in which
    // option 1 is on and option 4 off.
    EXPECT_EQ(D->Optionen.GrafikOptionen, Vorgabe.Option);
    EXPECT_TRUE(D->Optionen.GrafikOptionen[1]);
    EXPECT_FALSE(D->Optionen.GrafikOptionen[4]);

    TGrafikOptionen Programm;
    GrafikOptionenDefault(Programm);
    Programm.Option[4] = true;
    Programm.Option[1] = false;
    // Given a program-wide set, Clear copies its Option array; the expectations below show the
    // values are copied, not referenced.
    GetriebeDatenClear(*D, &Programm);
    EXPECT_TRUE(D->Optionen.GrafikOptionen[4]);
    EXPECT_FALSE(D->Optionen.GrafikOptionen[1]);
    Programm.Option[4] = false;  // a later change does not reach the document
    EXPECT_TRUE(D->Optionen.GrafikOptionen[4]);
}

TEST(GetriebeDaten, MaskingDisplayOptions)
{
    TAnalyseOptionen O;
    // Every entry for kinds 1..6 and elements 0..6 starts at 7, so the masked values show how much
    // of each entry the structure allows.
    for (int Art = 1; Art <= 6; ++Art)
        for (int e = 0; e <= 6; ++e) O.Anzeige[Art][e] = 7;
    TGetriebeStruktur S;
    GetrStrukturFromString(S, "RR_RRR_RPR_1*$");
    // Each kind ends the same way: element 0 drops from 7 to 1, element 2 drops to 3, element 1
    // keeps 7, and elements 3..6 become 0.
    AnalyseOptionenMaskieren(O, S);
    for (int Art = 1; Art <= 6; ++Art) {
        EXPECT_EQ(O.Anzeige[Art][0], 1);  // A(2) only: no H, no second crank
        EXPECT_EQ(O.Anzeige[Art][1], 7);
        EXPECT_EQ(O.Anzeige[Art][2], 3);  // RPR has no joint D
        for (int e = 3; e <= 6; ++e) EXPECT_EQ(O.Anzeige[Art][e], 0);
    }
}

TEST(GetriebeDaten, ContentCopyLinksToTheTarget)
{
    auto A = GetriebeDatenNew();
    auto B = GetriebeDatenNew();
    ASSERT_TRUE(A && B);
    GetriebeDatenClear(*A);
    GetriebeDatenClear(*B);
    GetrStrukturFromString(A->Struktur, "RR_RRR_$");
    A->Steuerung.GSTText[2] = "zwei";
    A->Abmessungen.DGB[1].r4 = 8;
    A->Aufgabe.Variablen[1].Id = 64 + 4;
    OptVarBindenEinzeln(A->Aufgabe.Variablen[1]);
    A->DatenGueltig = true;
    B->Analyse.DGB[1]->Lage[1] = 5;
    // The target comes first and the source second. Variable 1 of A was bound, with id 64 + 4, to
    // A's own r4 before the copy.
    GetriebeDatenInhaltCopy(*B, *A);
    EXPECT_EQ(GetrStrukturToString(B->Struktur), "RR_RRR_$");
    EXPECT_EQ(B->Steuerung.GSTText[2], "zwei");
    // After the copy the binding resolves into B's own dimensions, so a write through B's variable
    // changes B's r4 and not A's.
    EXPECT_EQ(OptVarWertRef(B->Aufgabe.Variablen[1], *B), &B->Abmessungen.DGB[1].r4);
    EXPECT_EQ(OptVarWert(B->Aufgabe.Variablen[1], *B), 8);
    EXPECT_TRUE(B->DatenGueltig);
    EXPECT_EQ(B->Analyse.DGB[1]->Lage[1], 5);  // results are not copied
}

} // namespace
