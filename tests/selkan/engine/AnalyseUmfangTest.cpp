// A run for an objective leaves the magnitudes and directions of velocities and accelerations
// out; everything else it computes must be the full run's bit for bit, and completing it must
// give the full run's tables exactly. The full run's magnitudes and directions are checked
// against the plain vector formulas. Over the test documents and the fuzz corpus of documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetrStruktur.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/OptiAufgabe.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Dokumente()
{
    std::vector<std::string> Namen;
    const fs::path Daten(BVK_TEST_DATA);
    for (const fs::path &Ordner : {Daten, Daten / ".." / ".." / "fuzz" / "corpus" / "skn"}) {
        if (!fs::exists(Ordner))
            continue;
        for (const auto &E : fs::recursive_directory_iterator(Ordner))
            if (E.is_regular_file() && E.path().extension() == ".skn")
                Namen.push_back(E.path().string());
    }
    std::sort(Namen.begin(), Namen.end());
    return Namen;
}

bool Bitgleich(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

void TabelleGleich(const TGstDoubles &A, const TGstDoubles &B, const std::string &Was)
{
    for (int k = 1; k <= MaxStellungen; ++k)
        ASSERT_TRUE(Bitgleich(A[k], B[k])) << Was << " at " << k << ": " << A[k] << " vs " << B[k];
}

// The cartesian tables, which the objective's run computes, and the polar ones, which it leaves out.
struct TTabellenName {
    TGstDoubles TPunktTabelle::*Tabelle;
    const char *Name;
};
constexpr TTabellenName Kartesische[] = {{&TPunktTabelle::x, ".x"},   {&TPunktTabelle::y, ".y"},
                                         {&TPunktTabelle::vx, ".vx"}, {&TPunktTabelle::vy, ".vy"},
                                         {&TPunktTabelle::ax, ".ax"}, {&TPunktTabelle::ay, ".ay"},
                                         {&TPunktTabelle::beta, ".beta"}};
constexpr TTabellenName Polare[] = {{&TPunktTabelle::v, ".v"},
                                    {&TPunktTabelle::vRichtung, ".vRichtung"},
                                    {&TPunktTabelle::a, ".a"},
                                    {&TPunktTabelle::aRichtung, ".aRichtung"}};

// Kartesisch: only what the objective's run computes; otherwise every field.
void PunktGleich(const TPunktTabelle &A, const TPunktTabelle &B, bool Kartesisch, const std::string &Was)
{
    for (const TTabellenName &T : Kartesische)
        TabelleGleich(A.*T.Tabelle, B.*T.Tabelle, Was + T.Name);
    EXPECT_EQ(A.Benutzt, B.Benutzt) << Was;
    if (Kartesisch)
        return;
    for (const TTabellenName &T : Polare)
        TabelleGleich(A.*T.Tabelle, B.*T.Tabelle, Was + T.Name);
    EXPECT_TRUE(Bitgleich(A.vMax, B.vMax)) << Was;
    EXPECT_TRUE(Bitgleich(A.aMax, B.aMax)) << Was;
}

void ErgebnisGleich(const TGetriebeDaten &A, const TGetriebeDaten &B, bool Kartesisch, const std::string &Name)
{
    const TAnalyseDaten &R = A.Analyse, &S = B.Analyse;
    ASSERT_EQ(R.Fertig, S.Fertig) << Name;
    EXPECT_EQ(A.AnalyseGueltig, B.AnalyseGueltig) << Name;
    EXPECT_EQ(R.Fehlerzahl, S.Fehlerzahl) << Name;
    EXPECT_TRUE(Bitgleich(R.MueMin, S.MueMin)) << Name;
    for (int k = 1; k <= MaxStellungen; ++k)
        ASSERT_EQ(R.Marke[k], S.Marke[k]) << Name << " " << k;
    for (int i = 0; i <= MaxDGB; ++i)
        EXPECT_EQ(R.Fehlercode[i], S.Fehlercode[i]) << Name << " " << i;
    for (int j = 1; j <= 2; ++j) {
        const TAntriebErgebnis &P = *R.Antrieb[j], &Q = *S.Antrieb[j];
        const std::string W = Name + " drive " + std::to_string(j);
        PunktGleich(P.A, Q.A, Kartesisch, W + " A");
        PunktGleich(P.H, Q.H, Kartesisch, W + " H");
        EXPECT_TRUE(Bitgleich(P.HubLaenge, Q.HubLaenge)) << W;
        EXPECT_TRUE(Bitgleich(P.ZylinderMax, Q.ZylinderMax)) << W;
    }
    for (int i = 1; i <= MaxDGB; ++i) {
        const TDGBErgebnis &P = *R.DGB[i], &Q = *S.DGB[i];
        const std::string W = Name + " group " + std::to_string(i);
        PunktGleich(P.D, Q.D, Kartesisch, W + " D");
        PunktGleich(P.K, Q.K, Kartesisch, W + " K");
        PunktGleich(P.S, Q.S, Kartesisch, W + " S");
        TabelleGleich(P.Lage, Q.Lage, W + " Lage");
        TabelleGleich(P.Geschw, Q.Geschw, W + " Geschw");
        TabelleGleich(P.Beschl, Q.Beschl, W + " Beschl");
        // The objective's run takes only the smallest transmission angle; the table follows with
        // the completion.
        if (!Kartesisch)
            TabelleGleich(P.Mue, Q.Mue, W + " Mue");
        TabelleGleich(P.Schieberweg, Q.Schieberweg, W + " Schieberweg");
        EXPECT_TRUE(Bitgleich(P.MueMin, Q.MueMin)) << W;
        EXPECT_TRUE(Bitgleich(P.HubLaenge, Q.HubLaenge)) << W;
    }
    TabelleGleich(A.Kraefte.Antriebskraft, B.Kraefte.Antriebskraft, Name + " Antriebskraft");
    TabelleGleich(A.Kraefte.AntriebskraftRichtung, B.Kraefte.AntriebskraftRichtung, Name + " Richtung");
    const TIstWerte &I = A.Aufgabe.IstWerte, &J = B.Aufgabe.IstWerte;
    EXPECT_EQ(I.Gueltig, J.Gueltig) << Name;
    for (int t = 1; t <= 3; ++t)
        TabelleGleich(I.Tabelle[t], J.Tabelle[t], Name + " IstWerte");
}

// The magnitude and direction of a vector, and the largest magnitude, from the plain formulas.
void PolarWieGerechnet(const TGstDoubles &X, const TGstDoubles &Y, const TGstDoubles &Betrag,
                       const TGstDoubles &Richtung, double Max, const TAnalyseDaten &R, const std::string &Was)
{
    constexpr double Rad = std::numbers::pi / 180.0;
    double groesster = 0;
    for (int k = 1; k <= R.Stellungen; ++k) {
        if (R.Marke[k] != 1)
            continue;
        const double b = std::hypot(X[k], Y[k]);
        ASSERT_NEAR(Betrag[k], b, 1e-12 * (1 + b)) << Was << " " << k;
        groesster = std::max(groesster, Betrag[k]);
        if (b > 1e-6 * (1 + std::fabs(X[k]))) {
            EXPECT_NEAR(std::cos(Richtung[k] * Rad), X[k] / b, 1e-9) << Was << " " << k;
            EXPECT_NEAR(std::sin(Richtung[k] * Rad), Y[k] / b, 1e-9) << Was << " " << k;
        }
    }
    if (R.Fehlerzahl == 0) {
        EXPECT_EQ(Max, groesster) << Was;
    }
}

void PunktWieGerechnet(const TPunktTabelle &P, const TAnalyseDaten &R, const std::string &Was)
{
    PolarWieGerechnet(P.vx, P.vy, P.v, P.vRichtung, P.vMax, R, Was + " v");
    PolarWieGerechnet(P.ax, P.ay, P.a, P.aRichtung, P.aMax, R, Was + " a");
}

} // namespace

TEST(AnalyseUmfang, KinematikRunEqualsFullRunAndCompletesToIt)
{
    const std::vector<std::string> Namen = Dokumente();
    ASSERT_GE(Namen.size(), 20u);
    int analysiert = 0;
    for (const std::string &Name : Namen) {
        auto Voll = GetriebeDatenNew();
        GetriebeDatenClear(*Voll);
        if (!GetriebeDatenLaden(*Voll, Name, true) || !Voll->DatenGueltig)
            continue;
        // Both start from the same stale tables of an earlier run with other dimensions, so
        // that a table the second run leaves untouched compares equal only when the runs agree.
        Voll->Abmessungen.DGB[1].r3 *= 1.01;
        AnalyseAusfuehren(*Voll, true);
        Voll->Abmessungen.DGB[1].r3 /= 1.01;
        auto KinematikKopie = std::make_unique<TGetriebeDaten>(*Voll);
    TGetriebeDaten &Kinematik = *KinematikKopie;
        AnalyseAusfuehren(*Voll, true);
        AnalyseAusfuehren(Kinematik, true, TAnalyseUmfang::Kinematik);
        ++analysiert;
        SCOPED_TRACE(Name);
        ErgebnisGleich(*Voll, Kinematik, true, Name);
        AnalyseBetraegeBerechnen(Kinematik);
        ErgebnisGleich(*Voll, Kinematik, false, Name);

        const TAnalyseDaten &R = Voll->Analyse;
        PunktWieGerechnet(R.Antrieb[1]->A, R, Name + " A");
        PunktWieGerechnet(R.Antrieb[1]->H, R, Name + " H");
        for (int i = 1; i <= R.DGBAnzahl; ++i) {
            PunktWieGerechnet(R.DGB[i]->K, R, Name + " K" + std::to_string(i));
            PunktWieGerechnet(R.DGB[i]->S, R, Name + " S" + std::to_string(i));
        }
    }
    EXPECT_GE(analysiert, 10);
}

// A run with a failing group in some positions: the groups before it keep their values there,
// and completing the kinematic run fills exactly those.
TEST(AnalyseUmfang, PartialPositionsCompleteLikeTheFullRun)
{
    auto Voll = GetriebeDatenNew();
    GetriebeDatenClear(*Voll);
    GetrStrukturFromString(Voll->Struktur, "RR_RRR_RRR_1*$");
    Voll->Steuerung.Stellungen = 36;
    for (int k = 1; k <= 36; ++k) {
        Voll->Steuerung.Tabelle1.Lage[k] = (k - 1) * 10.0;
        Voll->Steuerung.Tabelle1.Geschw[k] = 10;
        Voll->Steuerung.Tabelle1.Beschl[k] = 1;
    }
    Voll->Abmessungen.Antrieb[1].r2 = 30;
    TDGBAbm &G1 = Voll->Abmessungen.DGB[1];
    G1.xB0 = 100;
    G1.r3 = 90;
    G1.r4 = 70;
    G1.x3K = 45;
    G1.y3K = 20;
    // The second group reaches K of the first only in part of the turn.
    TDGBAbm &G2 = Voll->Abmessungen.DGB[2];
    G2.xB0 = 150;
    G2.yB0 = 110;
    G2.r3 = 80;
    G2.r4 = 60;
    Voll->Abmessungen.Gueltig = true;
    Voll->DatenGueltig = true;
    auto KinematikKopie = std::make_unique<TGetriebeDaten>(*Voll);
    TGetriebeDaten &Kinematik = *KinematikKopie;
    AnalyseAusfuehren(*Voll);
    AnalyseAusfuehren(Kinematik, false, TAnalyseUmfang::Kinematik);
    ASSERT_GT(Voll->Analyse.Fehlerzahl, 0);
    ASSERT_LT(Voll->Analyse.Fehlerzahl, 36);
    AnalyseBetraegeBerechnen(Kinematik);
    ErgebnisGleich(*Voll, Kinematik, false, "partial");
}

// The crank angles' cosines and sines are kept from one run to the next: a document that ran
// with other drive angles before (as in a synthesis over the drive table) must analyse its
// present angles exactly as a freshly loaded one.
TEST(AnalyseUmfang, RunAfterOtherDriveAnglesEqualsFreshRun)
{
    int analysiert = 0;
    for (const std::string &Name : Dokumente()) {
        auto Frisch = GetriebeDatenNew();
        GetriebeDatenClear(*Frisch);
        if (!GetriebeDatenLaden(*Frisch, Name, true) || !Frisch->DatenGueltig)
            continue;
        auto Vorher = std::make_unique<TGetriebeDaten>(*Frisch);
        TAntriebSteuerung &C = Vorher->Steuerung;
        for (int k = 1; k <= MaxStellungen; ++k) {
            C.Tabelle1.Lage[k] += 7.5;
            C.Tabelle2.Lage[k] -= 4.25;
        }
        AnalyseAusfuehren(*Vorher, false, TAnalyseUmfang::Kinematik);
        C = Frisch->Steuerung;
        AnalyseAusfuehren(*Frisch);
        AnalyseAusfuehren(*Vorher);
        ++analysiert;
        SCOPED_TRACE(Name);
        ErgebnisGleich(*Frisch, *Vorher, false, Name);
    }
    EXPECT_GE(analysiert, 10);
}
