// The task input without windows: class choice sets, catalogue columns and checks, the variable
// vector rules, the bound checks and the wizard and part edits with scripted dialogs.
#include "selkan/engine/OptAufgabeEingabe.h"

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/SyntheseTestHilfe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>

namespace {

// ------------------------------------------------------------------ class dialog

TEST(SynthAufgabeAuswahl, ClassToChoiceSetAndBack)
{
    struct Fall {
        int Klasse;
        uint16_t Auswahl;
        int Zurueck;
    };
    const Fall Faelle[] = {
        {0, 64, 4},        // no class yet: transmission, common weight preselected
        {2, 64 + 2, 4},    // an old class comes back as 4 without any click
        {4, 64 + 6, 4},    {8, 64 + 14, 8},  // transformed
        {128, 1, 128},     {129, 1 + 16, 129}, {130, 1 + 32, 130},
        {132, 1 + 64, 132}, {135, 1 + 112, 135},
        {200, 64, 4},      // invalid classes count as 1
    };
    for (const Fall &F : Faelle) {
        // Bit 1 selects guidance, and the bits 16, 32 and 64 then add 1, 2 and 4 to 128, so 1 +
        // 112 gives 135. Without bit 1 a transmission task gets 64 plus bits 2, 4 and 8, and the
        // way back yields 8 when bit 8 is set and 4 otherwise.
        EXPECT_EQ(SynthAufgabeAuswahl(F.Klasse), F.Auswahl) << F.Klasse;
        // SynthAufgabeAuswahl(4) | 1 is 71. There bit 1 means guidance and bit 64 adds 4, so the
        // class becomes 132.
        EXPECT_EQ(SynthAufgabeKlasse(SynthAufgabeAuswahl(F.Klasse)), F.Zurueck) << F.Klasse;
    }
    // Switching a transmission task to guidance keeps the common weight: coupler point, point
    // positions, one weight.
    EXPECT_EQ(SynthAufgabeKlasse(SynthAufgabeAuswahl(4) | 1), 132);
}

// ------------------------------------------------------------------ catalogue

std::string Koepfe(int Klasse, bool NurGewichte = false)
{
    // Each column as header=Ttable, in the order FoKatSpalten gives; with NurGewichte only the
    // weight columns are listed.
    std::string S;
    for (const TFoKatSpalte &C : FoKatSpalten(Klasse))
        if (!NurGewichte || C.Gewicht)
            S += C.Kopf + "=T" + std::to_string(C.Tabelle) + " ";
    return S;
}

TEST(FoKatEingabe, ColumnsPerClass)
{
    // Classes 4 and 8 pair each value table (0, 2, 4) with its weight table (1, 3, 5). Classes 128
    // and 129 use tables 6 and 7 for v. Classes 132 to 135 show one common weight W, kept in table
    // 1.
    EXPECT_EQ(Koepfe(4), "Winkel/Weg=T0 W0=T1 Geschw.=T2 W1=T3 Beschl.=T4 W2=T5 ");
    EXPECT_EQ(Koepfe(8), Koepfe(4));
    EXPECT_EQ(Koepfe(128), "xK=T0 Wx=T1 yK=T2 Wy=T3 v=T6 Wv=T7 ");
    EXPECT_EQ(Koepfe(129), "xS=T0 Wx=T1 yS=T2 Wy=T3 v=T6 Wv=T7 ");
    EXPECT_EQ(Koepfe(130), "xK=T0 Wx=T1 yK=T2 Wy=T3 beta_K=T4 Wb=T5 ");
    EXPECT_EQ(Koepfe(131), "xS=T0 Wx=T1 yS=T2 Wy=T3 beta_S=T4 Wb=T5 ");
    EXPECT_EQ(Koepfe(132), "xK=T0 yK=T2 W=T1 v=T6 Wv=T7 ");
    EXPECT_EQ(Koepfe(133), "xS=T0 yS=T2 W=T1 v=T6 Wv=T7 ");
    EXPECT_EQ(Koepfe(134), "xK=T0 yK=T2 beta_K=T4 W=T1 ");
    EXPECT_EQ(Koepfe(135), "xS=T0 yS=T2 beta_S=T4 W=T1 ");
    // Class 134 has the single weight W in table 1; class 130 has three.
    EXPECT_EQ(Koepfe(134, true), "W=T1 ");
    EXPECT_EQ(Koepfe(130, true), "Wx=T1 Wy=T3 Wb=T5 ");
    // The drive column's header depends on whether the drive is linear.
    EXPECT_EQ(FoKatAntriebKopf(true), "Antr.-Weg");
    EXPECT_EQ(FoKatAntriebKopf(false), "Antr.-Winkel");
}

TEST(FoKatEingabe, DerivedTablesOnFillingAndTakingBack)
{
    struct Fall {
        int Klasse;
        double T3, T4, T5;  // after deriving from T1 = 2, T3 = 7, T4 = 8, T5 = 9
    };
    // Each case lists tables 3, 4 and 5 at row 2 after filling. Classes 134 and 135 copy the
    // common weight 2 into tables 3 and 5 and keep table 4. Classes 132 and 133 copy it into table
    // 3 and clear 4 and 5. Classes 128 and 129 clear 4 and 5. Classes 130 and 4 keep all three.
    const Fall Faelle[] = {{134, 2, 8, 2}, {135, 2, 8, 2}, {132, 2, 0, 0}, {133, 2, 0, 0},
                           {128, 7, 0, 0}, {129, 7, 0, 0}, {130, 7, 8, 9}, {4, 7, 8, 9}};
    for (const Fall &F : Faelle) {
        TForderungskatalog C;
        ForderungskatalogKlasseSetzen(C, F.Klasse);
        ForderungskatalogAnzahlSetzen(C, 3);
        C.HatDaten = true;
        C.T[1][2] = 2;
        C.T[3][2] = 7;
        C.T[4][2] = 8;
        C.T[5][2] = 9;
        TFoKatEingabe E;
        // No document is passed, so only the catalogue fills the input.
        FoKatEingabeFuellen(E, C, nullptr);
        EXPECT_EQ(E.T[3][2], F.T3) << F.Klasse;
        EXPECT_EQ(E.T[4][2], F.T4) << F.Klasse;
        EXPECT_EQ(E.T[5][2], F.T5) << F.Klasse;
        // Typed into the dialog afterwards: the derived tables follow again on taking back.
        E.T[1][3] = 5;
        // Taking back derives the copies again from table 1. Row 3's new weight 5 thus reaches
        // table 3 for classes 132 to 135, and table 5 for 134 and 135.
        FoKatEingabeUebernehmen(E, C);
        EXPECT_EQ(C.T[1][3], 5) << F.Klasse;
        if (F.Klasse >= 132 && F.Klasse <= 135) {
            EXPECT_EQ(C.T[3][3], 5) << F.Klasse;
        }
        if (F.Klasse >= 134) {
            EXPECT_EQ(C.T[5][3], 5) << F.Klasse;
        }
    }
}

TEST(FoKatEingabe, FillTakesDrivePositionsAndTheChangeRule)
{
    // With a first argument of 5 the catalogue input treats the drive as linear; the document
    // built below with 1 does not.
    auto D = SyntheseDokument(5, {1}, 3);
    for (int k = 1; k <= 3; ++k)
        D->Steuerung.Tabelle1.Lage[k] = 10.0 * k;
    TForderungskatalog C;
    ForderungskatalogKlasseSetzen(C, 4);
    ForderungskatalogAnzahlSetzen(C, 3);
    TFoKatEingabe E;
    FoKatEingabeFuellen(E, C, D.get());
    EXPECT_TRUE(E.Linear);  // a piston drive moves along a path
    // The drive column comes from the document's Tabelle1 positions.
    EXPECT_EQ(E.Antrieb[3], 30.0);
    EXPECT_EQ(E.Anzahl, 3);
    // A catalogue without data reports a change even when everything stays 0.
    FoKatEingabeUebernehmen(E, C);
    EXPECT_TRUE(C.HatDaten && C.Zurueckgesetzt);

    struct Fall {
        double Neu;
        bool Geaendert;
    };
    // Against the old 1.0, a difference of 5e-10 is no change, one of 2e-9 is, and so is a sign
    // flip.
    const Fall Faelle[] = {{1.0, false}, {1.0 + 5e-10, false}, {1.0 + 2e-9, true}, {-1.0, true}};
    for (const Fall &F : Faelle) {
        C.T[2][2] = 1.0;
        // Clearing the flag before each case makes Zurueckgesetzt report only this case's
        // take-back.
        ForderungskatalogResetFlagClear(C);
        // Refilling puts the catalogue's 1.0 back into the input before the edit.
        FoKatEingabeFuellen(E, C, D.get());
        E.T[2][2] = F.Neu;
        FoKatEingabeUebernehmen(E, C);
        EXPECT_EQ(C.Zurueckgesetzt, F.Geaendert) << F.Neu;
    }
    auto R = SyntheseDokument(1, {1}, 3);
    FoKatEingabeFuellen(E, C, R.get());
    EXPECT_FALSE(E.Linear);
}

TEST(FoKatEingabe, WeightChecks)
{
    TFoKatEingabe E;
    E.Anzahl = 9;
    E.Klasse = 130;
    // Class 130's weights sit in tables 1, 3 and 5. With all of them 0 up to the count, the check
    // fails.
    EXPECT_EQ(FoKatWichtungPruefen(E),
              "Mindestens ein Wichtungsfaktor muß einen Wert größer Null haben.\r\nBitte Wichtungsfaktoren überprüfen!");
    // One positive weight anywhere within the count is enough.
    E.T[5][9] = 0.5;
    EXPECT_EQ(FoKatWichtungPruefen(E), "");
    E.T[3][7] = -1;
    // The message names the column by its header and gives the row of the negative weight.
    EXPECT_EQ(FoKatWichtungPruefen(E), "Der Wichtungsfaktor \"Wy\" in der 7. Getriebestellung ist negativ.\r\n"
                                       "Negative Wichtungsfaktoren sind unzulässig!");
    // Rows beyond the count are not looked at; value columns may be negative.
    E.T[3][7] = 0;
    E.T[3][10] = -1;
    E.T[0][1] = -50;
    EXPECT_EQ(FoKatWichtungPruefen(E), "");
    E.T[1][1] = std::numeric_limits<double>::quiet_NaN();
    // A NaN weight fails the check; only the failure is asserted, not the text.
    EXPECT_NE(FoKatWichtungPruefen(E), "");
}

// ------------------------------------------------------------------ variable vector

TEST(VarVektor, SetKeepsBoundsAndReportsOrder)
{
    auto D = SyntheseDokument(1, {1}, 12);
    TOptimierungsAufgabe &T = D->Aufgabe;
    bool Changed = false;
    // 13 L2, 64+3 L3, 64+4 L4.
    VarVektorSetzen(T, {13, 67, 68}, Changed);
    // From an empty vector any new vector reports a change.
    EXPECT_TRUE(Changed);
    EXPECT_EQ(T.Anzahl, 3);
    EXPECT_EQ(T.Variablen[2].Name, "L3");
    OptVarGrenzenSetzen(T.Variablen[1], 1, 2);
    OptVarGrenzenSetzen(T.Variablen[2], 3, 4);
    OptVarGrenzenSetzen(T.Variablen[3], 5, 6);

    struct Fall {
        TVarVektor Neu;
        bool Geaendert;
        std::vector<double> Untere;
    };
    const Fall Faelle[] = {
        {{13, 67, 68}, false, {1, 3, 5}},
        {{67, 13, 68}, true, {3, 1, 5}},            // reordered only
        {{13, 67}, true, {1, 3}},                    // removed
        {{13, 67, 68, 8192}, true, {1, 3, 5, 0}},    // a new one gets 0
    };
    for (const Fall &F : Faelle) {
        // Each case works on a copy of T, so all cases start from the same three variables with
        // bounds 1–2, 3–4 and 5–6.
        auto K = std::make_unique<TOptimierungsAufgabe>(T);
        Changed = false;
        // Bounds follow their identifier, not their slot: moving 67 to the front moves its lower
        // bound 3 with it.
        VarVektorSetzen(*K, F.Neu, Changed);
        EXPECT_EQ(Changed, F.Geaendert);
        ASSERT_EQ(VarVektorIdsHolen(*K), F.Neu);
        for (size_t i = 0; i < F.Untere.size(); ++i)
            EXPECT_EQ(K->Variablen[int(i) + 1].Untere, F.Untere[i]);
        // A fourth slot holds Id 0 whenever the vector has three entries or fewer.
        EXPECT_EQ(K->Variablen[4].Id, F.Neu.size() > 3 ? F.Neu[3] : 0);
    }
    // Removed in a confirmed edit, added back later: the old bounds are gone.
    VarVektorSetzen(T, {13, 67}, Changed);
    // The removal was committed on T itself, so 68's bounds were dropped and it comes back with 0
    // and 0.
    VarVektorSetzen(T, {13, 67, 68}, Changed);
    EXPECT_EQ(T.Variablen[3].Untere, 0);
    EXPECT_EQ(T.Variablen[3].Obere, 0);
}

TEST(VarVektor, ButtonStates)
{
    struct Fall {
        int Anzahl, Aktuell;
        TVarVektorKnoepfe K;  // Liste, Hinzufuegen, Entfernen, AllesLoeschen, NachOben, NachUnten, Ok
    };
    // Per the cases: the list is enabled when not empty and adding stops at 250 variables.
    // Removing and clearing need one entry, and Ok needs at least two. Up needs a current line
    // below the first, and down one above the last.
    const Fall Faelle[] = {
        {0, -1, {false, true, false, false, false, false, false}},
        {1, 0, {true, true, true, true, false, false, false}},
        {2, 0, {true, true, true, true, false, true, true}},
        {2, 1, {true, true, true, true, true, false, true}},
        {5, 2, {true, true, true, true, true, true, true}},
        {249, 248, {true, true, true, true, true, false, true}},
        {250, 0, {true, false, true, true, false, true, true}},
    };
    for (const Fall &F : Faelle) {
        const TVarVektorKnoepfe K = VarVektorKnoepfe(F.Anzahl, F.Aktuell);
        EXPECT_EQ(K.Liste, F.K.Liste) << F.Anzahl;
        EXPECT_EQ(K.Hinzufuegen, F.K.Hinzufuegen) << F.Anzahl;
        EXPECT_EQ(K.Entfernen, F.K.Entfernen) << F.Anzahl;
        EXPECT_EQ(K.AllesLoeschen, F.K.AllesLoeschen) << F.Anzahl;
        EXPECT_EQ(K.NachOben, F.K.NachOben) << F.Anzahl << " " << F.Aktuell;
        EXPECT_EQ(K.NachUnten, F.K.NachUnten) << F.Anzahl << " " << F.Aktuell;
        EXPECT_EQ(K.Ok, F.K.Ok) << F.Anzahl;
    }
}

TEST(VarVektor, RemoveMoveAndAdd)
{
    TVarVektor V = {1, 2, 3};
    // Removing returns the new current line: the same index, now holding the next entry.
    EXPECT_EQ(VarVektorEntfernen(V, 1), 1);  // the next line becomes current
    EXPECT_EQ(V, (TVarVektor{1, 3}));
    // Removing the last entry makes the new last one current; emptying the vector gives −1.
    EXPECT_EQ(VarVektorEntfernen(V, 1), 0);  // the new last line
    EXPECT_EQ(VarVektorEntfernen(V, 0), -1);
    V = {1, 2, 3};
    // Moving by +1 swaps with the next entry and returns where the moved entry now is.
    EXPECT_EQ(VarVektorVerschieben(V, 0, 1), 1);
    EXPECT_EQ(V, (TVarVektor{2, 1, 3}));
    EXPECT_EQ(VarVektorVerschieben(V, 0, -1), 0);  // nothing above the first
    EXPECT_EQ(V, (TVarVektor{2, 1, 3}));

    V = {5, 6};
    // Identifiers already present are skipped, and the current line is the first one appended, at
    // index 2.
    const TVarHinzufuegen R = VarVektorHinzufuegen(V, {6, 7, 8});
    EXPECT_FALSE(R.ZuViele);
    EXPECT_EQ(R.Aktuell, 2);  // the first appended line; 6 is there already
    EXPECT_EQ(V, (TVarVektor{5, 6, 7, 8}));

    // 248 + 5: the information, and only the first two are taken.
    V.clear();
    for (uint16_t i = 1; i <= 248; ++i)
        V.push_back(i);
    // Only two of the five fit under the limit of 250; the rest are dropped, and ZuViele asks for
    // the information text.
    const TVarHinzufuegen Z = VarVektorHinzufuegen(V, {1000, 1001, 1002, 1003, 1004});
    EXPECT_TRUE(Z.ZuViele);
    EXPECT_EQ(V.size(), 250u);
    EXPECT_EQ(V[248], 1000);
    EXPECT_EQ(V[249], 1001);
    // The current line is again the first appended one, at index 248.
    EXPECT_EQ(Z.Aktuell, 248);
    EXPECT_EQ(std::string(VarVektorZuVieleText),
              "Es sind nur 250 Variablen zulässig.\r\nDie zuviel ausgewählten Komponenten werden entfernt.");
}

TEST(VarVektor, ListLines)
{
    auto D = SyntheseDokument(1, {1}, 4);
    const std::string Z = VarListenZeile(D->Aufgabe.Register, 67);
    // A list line holds the identifier, the registry name and the description, separated by '|'.
    EXPECT_EQ(Z, "67|L3|Länge Koppel (1. DGB)");
    EXPECT_EQ(VarListenFeld(Z, 1), "L3");
    EXPECT_EQ(VarListenFeld(Z, 2), "Länge Koppel (1. DGB)");
    // A field number past the last field gives an empty string.
    EXPECT_EQ(VarListenFeld(Z, 3), "");
    EXPECT_EQ(VarListenId(Z), 67);
    // A first field that is not a number gives 0.
    EXPECT_EQ(VarListenId("x|y"), 0);
    // An identifier the registry no longer offers still gives a line with its number.
    EXPECT_EQ(VarListenZeile(D->Aufgabe.Register, 4000), "4000|");
}

TEST(VarVektor, OffersExcludeStartValueAndSinglePositions)
{
    auto D = SyntheseDokument(1, {1}, 4);
    const TVariablenRegister &R = D->Aufgabe.Register;
    struct Fall {
        TVarVektor V;
        size_t Konstruktiv;
        TVarVektor Antrieb;
    };
    const size_t Alle = size_t(R.Anzahl);
    // The drive offers never mix the start value 8192 with the single positions from 8193 on. The
    // constructive offers lose only the identifiers already chosen, here 13.
    const Fall Faelle[] = {
        {{}, Alle, {8192, 8193, 8194, 8195, 8196}},
        {{13, 8192}, Alle - 1, {}},                 // start value chosen: no single positions
        {{8194}, Alle, {8193, 8195, 8196}},         // a single position hides the start value
    };
    for (const Fall &F : Faelle) {
        const TVarAngebot A = VarAngebot(R, F.V);
        EXPECT_EQ(A.Konstruktiv.size(), F.Konstruktiv);
        EXPECT_EQ(A.Antrieb, F.Antrieb);
    }
    // A polynomial drive offers no drive-table identifiers at all.
    auto P = SyntheseDokument(1, {1}, 4, false);
    EXPECT_TRUE(VarAngebot(P->Aufgabe.Register, {}).Antrieb.empty());
}

TEST(VarVektor, DriveSelectionRule)
{
    const std::vector<std::string> Z = {"8192|phi_anf|x", "8193|phi[1]|x", "8194|phi[2]|x"};
    struct Fall {
        std::vector<bool> Vorher;
        int Fokus;
        std::vector<bool> Nachher;
    };
    // When the first line is the start value and it is selected together with single positions,
    // the focus line decides. With the focus on the start value the single positions are
    // deselected; on a selected single position the start value is. A focus line that is not
    // selected leaves the selection as it is.
    const Fall Faelle[] = {
        {{true, true, true}, 0, {true, false, false}},    // a range ending on the start value
        {{true, true, true}, 2, {false, true, true}},     // a range ending on a single position
        {{true, false, false}, 0, {true, false, false}},
        {{false, true, false}, 1, {false, true, false}},
        {{true, true, false}, 2, {true, true, false}},    // the focus line is not selected
    };
    for (const Fall &F : Faelle) {
        std::vector<bool> S = F.Vorher;
        AntriebAuswahlRegel(Z, S, F.Fokus);
        EXPECT_EQ(S, F.Nachher) << F.Fokus;
    }
    // Without the start value in the first line nothing is excluded.
    std::vector<bool> S = {true, true};
    EXPECT_FALSE(AntriebAuswahlRegel({"8193|phi[1]|x", "8194|phi[2]|x"}, S, 1));
}

// ------------------------------------------------------------------ bounds

TEST(Schranken, Checks)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Fall {
        uint16_t Id;
        const char *Name;
        double U, O;
        std::string Text;
    };
    const std::string Ok;
    // The lower bound must stay below the upper: a gap of 1e-7 fails, while 2e-6 passes. The
    // lengths L2, L3, L5 and Lh need a positive lower bound, and the angle gam4 needs 0 ≤ lower
    // and upper < 180. A NaN lower bound fails the order check, but an infinite upper bound
    // passes.
    const Fall Faelle[] = {
        {5, "xK", 10, 10.0000001,
         "Die Bedingung X[2].min < X[2].max ist nicht erfüllt.\r\nÜberprüfen Sie die Werte für untere und obere "
         "Schranke!"},
        {5, "xK", 10, 10.000002, Ok},
        {5, "xK", -10, -5, Ok},
        {67, "L3", 0, 5, "Die Bedingung X[2] > 0 wurde nicht eingehalten.\rÜberprüfen Sie die Wert für untere Schranke!"},
        {67, "L3", 0.1, 5, Ok},
        {13, "L2", -1, 5, "Die Bedingung X[2] > 0 wurde nicht eingehalten.\rÜberprüfen Sie die Wert für untere Schranke!"},
        {18, "L5", 0, 5, "Die Bedingung X[2] > 0 wurde nicht eingehalten.\rÜberprüfen Sie die Wert für untere Schranke!"},
        {26, "Lh", 0, 5, "Die Bedingung X[2] > 0 wurde nicht eingehalten.\rÜberprüfen Sie die Wert für untere Schranke!"},
        {14, "e2", -3, 5, Ok},  // an eccentricity may be negative
        {148, "gam4", 0, 180,
         "Die Bedingung 0 <= X[2] < 180 wurde nicht eingehalten.\rÜberprüfen Sie die Werte für untere und obere "
         "Schranke!"},
        {148, "gam4", -1, 10,
         "Die Bedingung 0 <= X[2] < 180 wurde nicht eingehalten.\rÜberprüfen Sie die Werte für untere und obere "
         "Schranke!"},
        {148, "gam4", 0, 179.9, Ok},
        {5, "xK", NaN, 5, "Die Bedingung X[2].min < X[2].max ist nicht erfüllt.\r\nÜberprüfen Sie die Werte für untere "
                         "und obere Schranke!"},
        {67, "L3", 1, std::numeric_limits<double>::infinity(), Ok},
    };
    for (const Fall &F : Faelle) {
        auto S = std::make_unique<TSchrankenDaten>();
        S->Anzahl = 3;
        S->Id[1] = 6;
        S->Name[1] = "yK";
        S->Untere[1] = 0;
        S->Obere[1] = 1;
        S->Id[2] = F.Id;
        S->Name[2] = F.Name;
        S->Untere[2] = F.U;
        S->Obere[2] = F.O;
        // The third one fails too: only the first failure is reported.
        S->Id[3] = 67;
        S->Name[3] = "L3";
        S->Untere[3] = 0;
        S->Obere[3] = 1;
        // The result carries the 1-based index and the text of the first failing entry; entry 1,
        // yK from 0 to 1, passes in every case.
        const TSchrankenFehler E = SchrankenPruefen(*S);
        if (F.Text.empty()) {
            // When entry 2 passes, the third entry, L3 with lower bound 0, is the one reported.
            EXPECT_EQ(E.Index, 3) << F.Name << " " << F.U << " " << F.O;
        } else {
            EXPECT_EQ(E.Index, 2) << F.Name << " " << F.U << " " << F.O;
            EXPECT_EQ(E.Text, F.Text);
        }
    }
}

TEST(Schranken, GatheredFromACopyWithTheDocumentsValues)
{
    auto D = SyntheseDokument(1, {1}, 4);
    D->Abmessungen.DGB[1].r3 = 90;
    D->Steuerung.Tabelle1.Lage[2] = 45;
    auto K = std::make_unique<TOptimierungsAufgabe>(D->Aufgabe);
    bool Changed = false;
    // The task copy chooses L3 and the drive's second position.
    VarVektorSetzen(*K, {67, 8194}, Changed);
    OptVarGrenzenSetzen(K->Variablen[1], 80, 100);
    auto S = std::make_unique<TSchrankenDaten>();
    // Names and bounds come from the task copy, current values from the document: r3 gives 90 for
    // L3, and Tabelle1 row 2 gives 45.
    SchrankenDatenSammeln(*K, *D, *S);
    EXPECT_EQ(S->Anzahl, 2);
    EXPECT_EQ(S->Name[1], "L3");
    EXPECT_EQ(S->Wert[1], 90);
    EXPECT_EQ(S->Wert[2], 45);
    EXPECT_EQ(S->Untere[1], 80);
    EXPECT_EQ(S->Obere[1], 100);
    EXPECT_EQ(D->Aufgabe.Anzahl, 0);  // the document's task is not touched
}

TEST(MueMin, Range)
{
    // The range is 0 to 90 inclusive; 90.5, negative values and NaN are rejected.
    EXPECT_TRUE(MueMinGueltig(0));
    EXPECT_TRUE(MueMinGueltig(90));
    EXPECT_FALSE(MueMinGueltig(90.5));
    EXPECT_FALSE(MueMinGueltig(-1));
    EXPECT_FALSE(MueMinGueltig(std::numeric_limits<double>::quiet_NaN()));
}

// ------------------------------------------------------------------ sequences

// Answers each dialog from a queue of scripted steps; a dialog without a step cancels.
class TSkript : public TAufgabeDialoge {
public:
    // One queue of scripted answers per dialog. Each call takes the front answer and logs the
    // dialog's name in Protokoll, so a test sees the order of dialogs, including those that
    // cancelled for want of a step.
    std::deque<std::function<bool(int &)>> Klasse;
    std::deque<std::function<bool(TFoKatEingabe &)>> Katalog;
    std::deque<std::function<TModalErgebnis(TVarVektor &)>> Vektor;
    std::deque<std::function<TModalErgebnis(TSchrankenDaten &)>> Schranke;
    std::deque<std::function<TModalErgebnis(bool &, double &)>> Mue;
    std::deque<bool> Fragen;
    std::vector<std::string> Protokoll;

    // The bool dialogs cancel with false, the modal ones with TModalErgebnis::Cancel.
    bool SynthAufgabe(int &K) override { return Nimm(Klasse, "Klasse", false, K); }
    bool Forderungskatalog(TFoKatEingabe &E, const TGetriebeDaten &) override
    {
        return Nimm(Katalog, "Katalog", false, E);
    }
    TModalErgebnis Variablenvektor(const TVariablenRegister &, TVarVektor &V) override
    {
        return Nimm(Vektor, "Vektor", TModalErgebnis::Cancel, V);
    }
    TModalErgebnis Schranken(TSchrankenDaten &S) override { return Nimm(Schranke, "Schranken", TModalErgebnis::Cancel, S); }
    // Logged before the queue is looked at, like the other dialogs.
    TModalErgebnis MueMin(bool &R, double &M) override
    {
        Protokoll.push_back("MueMin");
        if (Mue.empty())
            return TModalErgebnis::Cancel;
        auto F = Mue.front();
        Mue.pop_front();
        return F(R, M);
    }
    bool AbbruchBestaetigen() override
    {
        Protokoll.push_back("Frage");
        // Without a scripted answer the question counts as confirmed.
        if (Fragen.empty())
            return true;
        const bool B = Fragen.front();
        Fragen.pop_front();
        return B;
    }

private:
    template <class Q, class R, class A>
    R Nimm(Q &Queue, const char *Name, R Sonst, A &Arg)
    {
        // The name is logged before the queue is checked, so a call on an empty queue still shows
        // in the log.
        Protokoll.push_back(Name);
        if (Queue.empty())
            return Sonst;
        auto F = Queue.front();
        Queue.pop_front();
        return F(Arg);
    }
};

std::string Verlauf(const TSkript &S)
{
    // The log's names, each followed by a space, as the expected strings are written.
    std::string R;
    for (const std::string &P : S.Protokoll)
        R += P + " ";
    return R;
}

// A complete wizard run for a coupler-point task of class 132 with two variables.
void GanzerAssistent(TSkript &S, double Mue = 20)
{
    // Class 132 is a coupler-point task with one common weight.
    S.Klasse.push_back([](int &K) {
        K = 132;
        return true;
    });
    S.Katalog.push_back([](TFoKatEingabe &E) {
        // Column 0 gets the row number, and the common weight in table 1 is 1 on every row.
        for (int k = 1; k <= E.Anzahl; ++k) {
            E.T[0][k] = k;
            E.T[1][k] = 1;
        }
        return true;
    });
    S.Vektor.push_back([](TVarVektor &V) {
        V = {67, 68};
        return TModalErgebnis::Ok;
    });
    S.Schranke.push_back([](TSchrankenDaten &B) {
        B.Untere[1] = 50;
        B.Obere[1] = 150;
        B.Untere[2] = 20;
        B.Obere[2] = 80;
        return TModalErgebnis::Ok;
    });
    S.Mue.push_back([Mue](bool &R, double &M) {
        // A new task offers µ_min 0 with its restriction switched off.
        EXPECT_EQ(M, 0);
        EXPECT_FALSE(R);
        M = Mue;
        R = true;
        return TModalErgebnis::Ok;
    });
}

std::unique_ptr<TGetriebeDaten> Viergelenk()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    // The path is the test data directory joined by string-literal concatenation.
    EXPECT_TRUE(GetriebeDatenLaden(*D, BVK_TEST_DATA "/schematic/viergelenk.skn", true));
    return D;
}

TEST(OptAufgabeNeu, CompleteRun)
{
    auto D = Viergelenk();
    TSkript S;
    GanzerAssistent(S);
    bool Changed = false;
    OptAufgabeBearbeiten(*D, 0, Changed, S);
    // The wizard shows each of the five dialogs once, in this order.
    EXPECT_EQ(Verlauf(S), "Klasse Katalog Vektor Schranken MueMin ");
    EXPECT_TRUE(Changed);
    const TOptimierungsAufgabe &T = D->Aufgabe;
    EXPECT_TRUE(T.Definiert && D->Geaendert);
    EXPECT_EQ(T.Klasse, 132);
    // For this document the catalogue has 12 rows, the last with value 12 in column 0.
    EXPECT_EQ(T.Katalog.Anzahl, 12);
    EXPECT_EQ(T.Katalog.T[0][12], 12);
    // Class 132 copies the common weight from table 1 into table 3.
    EXPECT_EQ(T.Katalog.T[3][5], 1);  // the common weight
    EXPECT_EQ(T.Anzahl, 2);
    EXPECT_EQ(T.Variablen[2].Name, "L4");
    EXPECT_EQ(T.Variablen[2].Obere, 80);
    EXPECT_EQ(T.Katalog.MueMinSoll, 20);
    EXPECT_TRUE(T.MueMinSollRestriktEnabled);
}

TEST(OptAufgabeNeu, AbortLoop)
{
    struct Fall {
        int Schritt;         // 0 vector, 1 bounds, 2 µ_min answers Abort once
        bool Ja;             // the answer to the question
        std::string Verlauf;
        bool Definiert;
    };
    // After an Abort the wizard asks whether to quit. No shows the same dialog again; Yes ends the
    // wizard and discards the whole task.
    const Fall Faelle[] = {
        {1, false, "Klasse Katalog Vektor Schranken Frage Schranken MueMin ", true},
        {1, true, "Klasse Katalog Vektor Schranken Frage ", false},
        {0, false, "Klasse Katalog Vektor Frage Vektor Schranken MueMin ", true},
        {2, true, "Klasse Katalog Vektor Schranken MueMin Frage ", false},
    };
    for (const Fall &F : Faelle) {
        auto D = Viergelenk();
        TSkript S;
        GanzerAssistent(S);
        // A generic lambda that answers Abort whatever the dialog's arguments.
        auto Abbruch = [](auto &...) { return TModalErgebnis::Abort; };
        if (F.Schritt == 0)
            S.Vektor.push_front([Abbruch](TVarVektor &V) { return Abbruch(V); });
        if (F.Schritt == 1)
            S.Schranke.push_front([Abbruch](TSchrankenDaten &B) { return Abbruch(B); });
        if (F.Schritt == 2)
            S.Mue.push_front([Abbruch](bool &R, double &M) { return Abbruch(R, M); });
        // The answer to the one question scripted; any further question would find the queue empty
        // and be confirmed.
        S.Fragen.push_back(F.Ja);
        bool Changed = false;
        OptAufgabeBearbeiten(*D, 0, Changed, S);
        EXPECT_EQ(Verlauf(S), F.Verlauf);
        EXPECT_EQ(Changed, F.Definiert);
        EXPECT_EQ(D->Aufgabe.Definiert, F.Definiert);
        EXPECT_EQ(D->Geaendert, F.Definiert);
        if (!F.Definiert) {
            // Everything entered before is gone.
            EXPECT_EQ(D->Aufgabe.Klasse, 0);
            EXPECT_EQ(D->Aufgabe.Anzahl, 0);
            EXPECT_FALSE(D->Aufgabe.Katalog.HatDaten);
        }
    }
}

TEST(OptAufgabeNeu, CancelRepeatsAndAStepNotShownEnds)
{
    auto D = Viergelenk();
    TSkript S;
    GanzerAssistent(S);
    // The close box of the bounds dialog shows it again without a question.
    S.Schranke.push_front([](TSchrankenDaten &) { return TModalErgebnis::Cancel; });
    bool Changed = false;
    OptAufgabeBearbeiten(*D, 0, Changed, S);
    // Cancel shows the bounds dialog again without a question, and the run still completes.
    EXPECT_EQ(Verlauf(S), "Klasse Katalog Vektor Schranken Schranken MueMin ");
    EXPECT_TRUE(Changed);

    // A step that shows nothing ends the wizard instead of repeating for ever.
    auto E = Viergelenk();
    TSkript N;
    GanzerAssistent(N);
    N.Schranke.push_front([](TSchrankenDaten &) { return TModalErgebnis::Keins; });
    OptAufgabeBearbeiten(*E, 0, Changed, N);
    // The run stops after the bounds dialog, leaving the task undefined and Changed false.
    EXPECT_EQ(Verlauf(N), "Klasse Katalog Vektor Schranken ");
    EXPECT_FALSE(Changed);
    EXPECT_FALSE(E->Aufgabe.Definiert);

    // A cancelled catalogue ends the wizard at once.
    auto F = Viergelenk();
    TSkript K;
    K.Klasse.push_back([](int &Klasse) {
        Klasse = 4;
        return true;
    });
    // Only the class is scripted, so the catalogue cancels and the wizard stops there.
    OptAufgabeBearbeiten(*F, 0, Changed, K);
    EXPECT_EQ(Verlauf(K), "Klasse Katalog ");
    EXPECT_FALSE(F->Aufgabe.Definiert);
}

std::unique_ptr<TGetriebeDaten> MitAufgabe()
{
    auto D = Viergelenk();
    TSkript S;
    GanzerAssistent(S);
    bool Changed = false;
    OptAufgabeBearbeiten(*D, 0, Changed, S);
    // Cleared so that each test sees only the flag its own edit sets.
    D->Geaendert = false;
    return D;
}

TEST(OptAufgabeBearbeiten, DeleteOnlyForMinusOne)
{
    // Part −1 deletes the task; the other part numbers tried here do nothing and show no dialog.
    for (int Part : {-2, 6, 100, -1}) {
        auto D = MitAufgabe();
        TSkript S;
        bool Changed = false;
        OptAufgabeBearbeiten(*D, Part, Changed, S);
        // Deleting counts as a change to the document.
        EXPECT_EQ(Changed, Part == -1) << Part;
        EXPECT_EQ(D->Aufgabe.Definiert, Part != -1) << Part;
        EXPECT_EQ(D->Geaendert, Part == -1) << Part;
        EXPECT_TRUE(S.Protokoll.empty());
    }
}

TEST(OptAufgabeBearbeiten, CancelledOrUnchangedPartsCommitNothing)
{
    struct Fall {
        int Part;
        std::function<void(TSkript &)> Skript;
        std::string Verlauf;
    };
    // Parts 1 to 5 are class, catalogue, vector, bounds and µ_min. Each case either cancels or
    // aborts along the chain, or confirms without altering anything; an unchanged class or vector
    // does not chain the next dialog. In no case may the task change.
    const Fall Faelle[] = {
        // The class changed, the catalogue then cancelled: the copy is dropped.
        {1, [](TSkript &S) { S.Klasse.push_back([](int &K) { K = 4; return true; }); }, "Klasse Katalog "},
        {1, [](TSkript &S) { S.Klasse.push_back([](int &K) { K = 132; return true; }); }, "Klasse "},
        {2, [](TSkript &S) { S.Katalog.push_back([](TFoKatEingabe &E) { E.T[0][1] = 99; return false; }); },
         "Katalog "},
        {2, [](TSkript &S) { S.Katalog.push_back([](TFoKatEingabe &) { return true; }); }, "Katalog "},
        // The vector changed, the bounds then cancelled.
        {3,
         [](TSkript &S) {
             S.Vektor.push_back([](TVarVektor &V) { V = {68, 67}; return TModalErgebnis::Ok; });
             S.Schranke.push_back([](TSchrankenDaten &) { return TModalErgebnis::Cancel; });
         },
         "Vektor Schranken "},
        {3, [](TSkript &S) { S.Vektor.push_back([](TVarVektor &) { return TModalErgebnis::Ok; }); }, "Vektor "},
        {4,
         [](TSkript &S) {
             S.Schranke.push_back([](TSchrankenDaten &B) { B.Untere[1] = 1; return TModalErgebnis::Abort; });
         },
         "Schranken "},
        {5, [](TSkript &S) { S.Mue.push_back([](bool &, double &) { return TModalErgebnis::Ok; }); }, "MueMin "},
        {5, [](TSkript &S) { S.Mue.push_back([](bool &R, double &M) { R = false; M = 5; return TModalErgebnis::Abort; }); },
         "MueMin "},
    };
    for (const Fall &F : Faelle) {
        auto D = MitAufgabe();
        const auto Vorher = std::make_unique<TOptimierungsAufgabe>(D->Aufgabe);
        TSkript S;
        F.Skript(S);
        // Changed starts true so the test sees the edit set it back to false.
        bool Changed = true;
        OptAufgabeBearbeiten(*D, F.Part, Changed, S);
        EXPECT_EQ(Verlauf(S), F.Verlauf) << F.Part;
        EXPECT_FALSE(Changed) << F.Part;
        EXPECT_FALSE(D->Geaendert) << F.Part;
        const TOptimierungsAufgabe &T = D->Aufgabe;
        // The task's fields are compared with the copy taken before the edit.
        EXPECT_EQ(T.Klasse, Vorher->Klasse);
        EXPECT_EQ(VarVektorIdsHolen(T), VarVektorIdsHolen(*Vorher));
        EXPECT_EQ(T.Variablen[1].Untere, Vorher->Variablen[1].Untere);
        EXPECT_EQ(T.Katalog.T[0][1], Vorher->Katalog.T[0][1]);
        EXPECT_EQ(T.Katalog.MueMinSoll, Vorher->Katalog.MueMinSoll);
        EXPECT_EQ(T.MueMinSollRestriktEnabled, Vorher->MueMinSollRestriktEnabled);
        EXPECT_TRUE(T.Definiert);
    }
}

TEST(OptAufgabeBearbeiten, ChainsAndCommits)
{
    // A new vector chains the bounds; the old variable keeps its bounds.
    auto D = MitAufgabe();
    TSkript S;
    S.Vektor.push_back([](TVarVektor &V) {
        V = {68, 67, 13};
        return TModalErgebnis::Ok;
    });
    S.Schranke.push_back([](TSchrankenDaten &B) {
        // The bounds dialog gets bounds by identifier: 68's lower bound 20 now sits first, and the
        // new 13 starts at 0.
        EXPECT_EQ(B.Untere[1], 20);
        EXPECT_EQ(B.Untere[3], 0);
        B.Untere[3] = 10;
        B.Obere[3] = 30;
        return TModalErgebnis::Ok;
    });
    bool Changed = false;
    OptAufgabeBearbeiten(*D, 3, Changed, S);
    EXPECT_TRUE(Changed && D->Geaendert);
    // 13 is L2, third in the new order.
    EXPECT_EQ(D->Aufgabe.Variablen[3].Name, "L2");
    EXPECT_EQ(D->Aufgabe.Variablen[3].Obere, 30);

    // A new class chains the catalogue, which starts over for another kind of task.
    TSkript K;
    K.Klasse.push_back([](int &Klasse) {
        // The dialog opens with the task's present class.
        EXPECT_EQ(Klasse, 132);
        Klasse = 8;
        return true;
    });
    K.Katalog.push_back([](TFoKatEingabe &E) {
        // The new class starts an empty catalogue, so row 3 of column 0 holds 0 rather than the
        // wizard's 3.
        EXPECT_EQ(E.T[0][3], 0);
        E.T[1][1] = 1;
        return true;
    });
    OptAufgabeBearbeiten(*D, 1, Changed, K);
    EXPECT_TRUE(Changed);
    EXPECT_EQ(D->Aufgabe.Klasse, 8);
    EXPECT_EQ(D->Aufgabe.Katalog.Klasse, 8);

    // µ_min and its switch.
    TSkript M;
    M.Mue.push_back([](bool &R, double &W) {
        // The dialog shows the wizard's 20 with the restriction switched on.
        EXPECT_EQ(W, 20);
        EXPECT_TRUE(R);
        R = false;
        return TModalErgebnis::Ok;
    });
    OptAufgabeBearbeiten(*D, 5, Changed, M);
    EXPECT_TRUE(Changed);
    // Switching the restriction off is change enough on its own.
    EXPECT_FALSE(D->Aufgabe.MueMinSollRestriktEnabled);
}

TEST(OptAufgabeBearbeiten, PlaneAngleSetsTheOutputAngleAndInvalidatesActualValues)
{
    auto D = MitAufgabe();
    // The document is analysed first so that the later edit can be seen to invalidate the result.
    AnalyseAusfuehren(*D);
    ASSERT_TRUE(D->AnalyseGueltig);
    // Make it a class-134 task with a valid catalogue first.
    TSkript S;
    S.Klasse.push_back([](int &K) {
        K = 134;
        return true;
    });
    S.Katalog.push_back([](TFoKatEingabe &E) {
        // The beta_K column of class 134 starts from the document's w3K.
        EXPECT_EQ(E.T[4][1], 0);  // w3K of the fixture
        E.T[1][1] = 1;
        return true;
    });
    bool Changed = false;
    OptAufgabeBearbeiten(*D, 1, Changed, S);
    ASSERT_TRUE(Changed);
    // The class change on its own leaves the actual values valid.
    EXPECT_TRUE(IstWerteGueltig(D->Aufgabe.IstWerte));
    EXPECT_EQ(D->Abmessungen.DGB[1].w3K, 0);

    TSkript K;
    K.Katalog.push_back([](TFoKatEingabe &E) {
        E.T[4][1] = 30;
        return true;
    });
    // Editing the angle in the catalogue writes it into the dimensions as w3K. The analysis and
    // the actual values, computed with the old angle, thereby become invalid.
    OptAufgabeBearbeiten(*D, 2, Changed, K);
    EXPECT_TRUE(Changed);
    EXPECT_EQ(D->Abmessungen.DGB[1].w3K, 30);
    EXPECT_EQ(D->Aufgabe.Katalog.T[4][1], 30);
    // Values of the old dimensions are not shown as current.
    EXPECT_FALSE(D->AnalyseGueltig);
    EXPECT_FALSE(IstWerteGueltig(D->Aufgabe.IstWerte));
}

} // namespace
