// Copies of a document record: independent of their original and usable after it is gone.
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/PolAnalyse.h"
#include "selkan/engine/KinTestHilfe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The four-bar of 19 positions with a transmission task on r3 and r4 of its group, analysed
// with poles.
std::unique_ptr<TGetriebeDaten> ViergelenkMitAufgabe()
{
    auto D = kintest::Viergelenk(19);
    OptAufgabeRegisterAufbauen(*D);
    TOptimierungsAufgabe &T = D->Aufgabe;
    T.Klasse = 4;
    T.Anzahl = 2;
    OptVarIdSetzen(T.Variablen[1], 64 + 3);
    OptVarGrenzenSetzen(T.Variablen[1], 80, 100);
    OptVarIdSetzen(T.Variablen[2], 64 + 4);
    OptVarGrenzenSetzen(T.Variablen[2], 60, 85);
    for (int i = 1; i <= 2; ++i)
        OptVarNameSetzen(T.Variablen[i], VarRegKurzname(T.Register, T.Variablen[i].Id));
    ForderungskatalogKlasseSetzen(T.Katalog, 4);
    ForderungskatalogAnzahlSetzen(T.Katalog, 19);
    for (int k = 1; k <= 19; ++k) {
        T.Katalog.T[0][k] = 100 + k;
        T.Katalog.T[1][k] = 1;
    }
    T.Katalog.HatDaten = true;
    T.Definiert = true;
    AnalyseAusfuehren(*D, true);
    return D;
}

// The file text without the lines of the moment it was written.
std::vector<std::string> Datei(const TGetriebeDaten &D)
{
    TTextSchreiber W;
    EXPECT_TRUE(GetriebeDatenSchreiben(D, W));
    std::vector<std::string> Z;
    for (const std::string &z : W.Zeilen())
        if (z.rfind("Datum:", 0) != 0 && z.rfind("Zeit:", 0) != 0) Z.push_back(z);
    return Z;
}

// The rocker's angle at position 1 (crank A = (30, 0), B0 = (100, 0)): by the cosine rule in the
// triangle A, B0, D it lies 180° ∓ the angle at B0 from the x axis.
bool SchwingenWinkel(double Phi, double r3, double r4)
{
    const double Theta = std::acos((70.0 * 70.0 + r4 * r4 - r3 * r3) / (2 * 70.0 * r4)) * 180 / std::numbers::pi;
    const double p = std::fmod(Phi + 720, 360);
    return std::fabs(p - (180 - Theta)) < 1e-6 || std::fabs(p - (180 + Theta)) < 1e-6;
}

} // namespace

TEST(GetriebeDatenKopie, OutlivesItsOriginal)
{
    auto Original = ViergelenkMitAufgabe();
    ASSERT_TRUE(Original->AnalyseGueltig);
    ASSERT_TRUE(IstWerteGueltig(Original->Aufgabe.IstWerte));
    const std::vector<std::string> OriginalDatei = Datei(*Original);
    const double IstAlt = Original->Aufgabe.IstWerte.Tabelle[1][1];
    ASSERT_TRUE(SchwingenWinkel(IstAlt, 90, 70)) << IstAlt;

    auto Kopie = std::make_unique<TGetriebeDaten>(*Original);
    // Blocks of its own, the group's inputs linked into them.
    EXPECT_NE(Kopie->Analyse.DGB[1].get(), Original->Analyse.DGB[1].get());
    EXPECT_NE(Kopie->Pole.Block[1].get(), Original->Pole.Block[1].get());
    EXPECT_EQ(Kopie->Analyse.DGB[1]->Eingang1.Tabelle, &Kopie->Analyse.Antrieb[1]->A);
    EXPECT_EQ(Kopie->Analyse.DGB[1]->Lage[7], Original->Analyse.DGB[1]->Lage[7]);
    EXPECT_EQ(Datei(*Kopie), OriginalDatei);

    // A variable (its bounds and its document value) and an actual value changed through the copy.
    TOptimierungsAufgabe &T = Kopie->Aufgabe;
    OptVarBinden(T);
    OptVarGrenzenSetzen(T.Variablen[2], 65, 90);
    *OptVarWertRef(T.Variablen[2], *Kopie) = 80;
    T.IstWerte.Tabelle[1][1] = -1;
    EXPECT_EQ(Kopie->Abmessungen.DGB[1].r4, 80);

    // The original reads as before.
    EXPECT_EQ(Original->Abmessungen.DGB[1].r4, 70);
    EXPECT_EQ(Original->Aufgabe.Variablen[2].Untere, 60);
    EXPECT_EQ(Original->Aufgabe.Variablen[2].Obere, 85);
    EXPECT_EQ(Original->Aufgabe.Variablen[2].Bindung, OptVarUngebunden);
    EXPECT_EQ(Original->Aufgabe.IstWerte.Tabelle[1][1], IstAlt);
    EXPECT_EQ(Datei(*Original), OriginalDatei);

    GetriebeDatenDispose(Original);

    // Poles from the copy's own results: the pole of crank and coupler is A = (30, 0).
    PoleBerechnen(*Kopie, 1);
    const TPolEintrag *P = PolTabelleEintrag(std::as_const(Kopie->Pole), 1, 2, 3);
    ASSERT_TRUE(P && P->Definiert);
    EXPECT_NEAR(P->x, 30, 1e-9);
    EXPECT_NEAR(P->y, 0, 1e-9);

    // Analysed again, with r4 = 80 now.
    AnalyseAusfuehren(*Kopie);
    ASSERT_TRUE(Kopie->AnalyseGueltig);
    const TIstWerte &I = Kopie->Aufgabe.IstWerte;
    ASSERT_TRUE(IstWerteGueltig(I));
    EXPECT_EQ(IstWerteAnzahl(I), 19);
    EXPECT_TRUE(SchwingenWinkel(I.Tabelle[1][1], 90, 80)) << I.Tabelle[1][1];
    EXPECT_EQ(IstWerteErgebnis(I, *Kopie), Kopie->Analyse.DGB[1].get());
    TOptVarDoubles X{};
    OptVarWerte(T, *Kopie, X);
    EXPECT_EQ(X[1], 90);
    EXPECT_EQ(X[2], 80);

    // Written and read back: the changed dimension and bounds.
    TTextSchreiber W;
    ASSERT_TRUE(GetriebeDatenSchreiben(*Kopie, W));
    auto Gelesen = GetriebeDatenNew();
    ASSERT_TRUE(Gelesen);
    TTextLeser L(W.Zeilen());
    ASSERT_TRUE(GetriebeDatenLesen(*Gelesen, L, true));
    EXPECT_EQ(Gelesen->Abmessungen.DGB[1].r4, 80);
    EXPECT_EQ(Gelesen->Aufgabe.Anzahl, 2);
    EXPECT_EQ(Gelesen->Aufgabe.Variablen[2].Untere, 65);
    EXPECT_EQ(Gelesen->Aufgabe.Variablen[2].Obere, 90);
    EXPECT_EQ(Gelesen->Aufgabe.Variablen[2].Name, "L4");
    EXPECT_EQ(Gelesen->Aufgabe.Katalog.T[0][19], 119);
}

TEST(GetriebeDatenKopie, AssignmentOverAnAnalysedRecord)
{
    auto A = ViergelenkMitAufgabe();
    auto B = GetriebeDatenNew();
    ASSERT_TRUE(B);
    GetriebeDatenClear(*B);
    TDGBErgebnis *BlockB = B->Analyse.DGB[1].get();

    *B = *A;
    // The target keeps its blocks and takes the contents.
    EXPECT_EQ(B->Analyse.DGB[1].get(), BlockB);
    EXPECT_EQ(B->Analyse.DGB[1]->Eingang1.Tabelle, &B->Analyse.Antrieb[1]->A);
    EXPECT_EQ(B->Analyse.DGB[1]->Mue[5], A->Analyse.DGB[1]->Mue[5]);
    EXPECT_EQ(Datei(*B), Datei(*A));

    const TGetriebeDaten &Selbst = *B;
    *B = Selbst;  // nothing to do
    EXPECT_EQ(B->Analyse.DGB[1]->Eingang1.Tabelle, &B->Analyse.Antrieb[1]->A);

    // Changes to either side stay there.
    A->Aufgabe.Variablen[1].Obere = 99;
    B->Steuerung.GSTText[3] = "nur B";
    EXPECT_EQ(B->Aufgabe.Variablen[1].Obere, 100);
    EXPECT_EQ(A->Steuerung.GSTText[3], "");

    // A record without blocks copies as one without blocks.
    const auto Leer = std::make_unique<TGetriebeDaten>();
    *B = *Leer;
    EXPECT_FALSE(B->Analyse.DGB[1]);
    EXPECT_FALSE(B->Pole.Block[1]);
    A.reset();
    GetriebeDatenDispose(B);
}
