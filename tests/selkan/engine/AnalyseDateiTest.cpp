// The analysis of linkages read from document files: the piston drive, the two-crank drive
// with groups coupled at two points, and forces that travel through the file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "selkan/engine/AeussereKraefte.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/KinTestHilfe.h"
#include "selkan/engine/PolAnalyse.h"

using namespace kintest;

namespace {

std::unique_ptr<TGetriebeDaten> Laden(const std::string &Name)
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    EXPECT_TRUE(GetriebeDatenLaden(*D, std::string(BVK_TEST_DATA) + "/skn/" + Name, true)) << Name;
    return D;
}

double Kreuz(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The three poles of any three links lie on one line; with Alle every pole must be defined.
void Kennedy(const TPolTabelle &T, int k, int n, bool Alle = true)
{
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b)
            for (int c = b + 1; c <= n; ++c) {
                const TPolEintrag *P[3] = {PolTabelleEintrag(T, k, a, b),
                                           PolTabelleEintrag(T, k, b, c),
                                           PolTabelleEintrag(T, k, a, c)};
                const bool definiert = P[0]->Definiert && P[1]->Definiert && P[2]->Definiert;
                if (Alle) {
                    ASSERT_TRUE(definiert) << a << b << c;
                }
                if (!definiert)
                    continue;
                const TPolEintrag *f[3], *u[3];
                int nf = 0, nu = 0;
                for (const TPolEintrag *p : P)
                    (p->Unendlich ? u[nu++] : f[nf++]) = p;
                if (nf == 3) {
                    const double dx1 = f[1]->x - f[0]->x, dy1 = f[1]->y - f[0]->y;
                    const double dx2 = f[2]->x - f[0]->x, dy2 = f[2]->y - f[0]->y;
                    EXPECT_NEAR(Kreuz(dx1, dy1, dx2, dy2), 0,
                                1e-7 * (1 + std::hypot(dx1, dy1) * std::hypot(dx2, dy2)));
                } else if (nf == 2) {
                    const double dx = f[1]->x - f[0]->x, dy = f[1]->y - f[0]->y;
                    EXPECT_NEAR(Kreuz(u[0]->x, u[0]->y, dx, dy), 0, 1e-7 * (1 + std::hypot(dx, dy)));
                } else if (nf == 1) {
                    EXPECT_NEAR(Kreuz(u[0]->x, u[0]->y, u[1]->x, u[1]->y), 0, 1e-7);
                }
            }
}

} // namespace

TEST(AnalyseDatei, PistonDriveHandComputed)
{
    auto D = Laden("kolben_tabellen.skn");
    AnalyseAusfuehren(*D, true);
    ASSERT_TRUE(D->AnalyseGueltig);
    EXPECT_TRUE(D->PoleVollstaendig);
    const TAntriebErgebnis &A = *D->Analyse.Antrieb[1];
    const double w[] = {80, 90};
    for (int k = 1; k <= 2; ++k) {
        // H on the circle of 40 about A0 at the distance w from H0 = (-60, -20); bb = -1 picks
        // the solution right of H0 -> A0.
        double hx = 0, hy = 0;
        KreisSchnitt(-60, -20, w[k - 1], 0, 0, 40, false, hx, hy);
        EXPECT_NEAR(A.H.x[k], hx, 1e-9);
        EXPECT_NEAR(A.H.y[k], hy, 1e-9);
        const double u = std::atan2(hy, hx);
        EXPECT_NEAR(A.A.x[k], 30 * std::cos(u + 45 * Rad), 1e-9);
        EXPECT_NEAR(A.A.y[k], 30 * std::sin(u + 45 * Rad), 1e-9);
        // The cylinder lengthens at 10 mm/s.
        EXPECT_NEAR((hx + 60) * A.H.vx[k] + (hy + 20) * A.H.vy[k], w[k - 1] * 10, 1e-9);
        // The group hangs on A and its pivot (70, 10).
        const TDGBErgebnis &G = *D->Analyse.DGB[1];
        EXPECT_NEAR(std::hypot(G.D.x[k] - A.A.x[k], G.D.y[k] - A.A.y[k]), 60, 1e-9);
        EXPECT_NEAR(std::hypot(G.D.x[k] - 70, G.D.y[k] - 10), 55, 1e-9);
        Kennedy(D->Pole, k, 4);
    }
    EXPECT_DOUBLE_EQ(A.ZylinderMin, 80);
    EXPECT_DOUBLE_EQ(A.ZylinderMax, 90);
    // The lever's pole with the frame is A0.
    EXPECT_EQ(PolTabelleEintrag(D->Pole, 1, 1, 2)->x, 0);
}

TEST(AnalyseDatei, TwoCranksWithTwoPointGroups)
{
    auto D = Laden("zweikurbel_tabellen.skn");
    ASSERT_EQ(D->Struktur.Antrieb, 6);
    AnalyseAusfuehren(*D, true);
    ASSERT_TRUE(D->AnalyseGueltig);
    EXPECT_TRUE(D->PoleVollstaendig);
    const TAnalyseDaten &R = *&D->Analyse;
    const TAntriebErgebnis &A1 = *R.Antrieb[1], &A2 = *R.Antrieb[2];
    EXPECT_EQ(A2.Typ, 1);
    const TDGBErgebnis &G1 = *R.DGB[1], &G2 = *R.DGB[2];
    EXPECT_EQ(G1.Eingang2.Code, -1);
    for (int k = 1; k <= 2; ++k) {
        const double p2 = (k == 1 ? 180.0 : 200.0) * Rad;
        EXPECT_NEAR(A2.A.x[k], 100 + 25 * std::cos(p2), 1e-12);
        EXPECT_NEAR(A2.A.vy[k], 25 * 0.5 * std::cos(p2), 1e-12);
        double dx = 0, dy = 0;
        KreisSchnitt(A1.A.x[k], A1.A.y[k], 70, A2.A.x[k], A2.A.y[k], 65, true, dx, dy);
        EXPECT_NEAR(G1.D.x[k], dx, 1e-9);
        EXPECT_NEAR(G1.D.y[k], dy, 1e-9);
        // The RPR group between K and S of group 1: its slide line passes Q1 at 10 from Q2.
        const double q1x = G1.K.x[k], q1y = G1.K.y[k], q2x = G1.S.x[k], q2y = G1.S.y[k];
        EXPECT_NEAR(std::hypot(G2.D.x[k] - q2x, G2.D.y[k] - q2y), 10, 1e-9);
        EXPECT_NEAR((q1x - G2.D.x[k]) * (G2.D.x[k] - q2x) + (q1y - G2.D.y[k]) * (G2.D.y[k] - q2y),
                    0, 1e-9);
        // The pole of the two cranks: w1 = 1, w2 = 0.5 gives (-100, 0).
        const TPolEintrag &P25 = *PolTabelleEintrag(D->Pole, k, 2, 5);
        EXPECT_NEAR(P25.x, -100, 1e-9);
        EXPECT_NEAR(P25.y, 0, 1e-9);
        EXPECT_EQ(PolTabelleEintrag(D->Pole, k, 1, 5)->x, 100);
        // Group 2's coupler 6 on K (link 3), its rocker 7 on S (link 4).
        EXPECT_NEAR(PolTabelleEintrag(D->Pole, k, 3, 6)->x, q1x, 1e-12);
        EXPECT_NEAR(PolTabelleEintrag(D->Pole, k, 4, 7)->x, q2x, 1e-12);
        EXPECT_TRUE(PolTabelleEintrag(D->Pole, k, 6, 7)->Unendlich);
        // In position 1 both crank pins lie on the line of the pivots, so every line that
        // could give P(1,3) is that same line: those poles stay undefined.
        Kennedy(D->Pole, k, 7, k == 2);
    }
    // Slider travel of the RPR group.
    EXPECT_LE(G2.SchieberMin, G2.SchieberMax);
    EXPECT_TRUE(G2.SchieberMin == G2.Schieberweg[1] || G2.SchieberMin == G2.Schieberweg[2]);
}

TEST(AnalyseDatei, LinksHingedAtOneInnerJoint)
{
    // K and S of group 1 both lie on its inner joint D; group 2 hangs on K, group 3 on S. So
    // links 3, 4, 5 and 7 meet at D and all their six poles lie there.
    auto D = Viergelenk(3);
    GetrStrukturFromString(D->Struktur, "RR_RRR_RRR_1*RRR_1+$");
    ASSERT_TRUE(D->Struktur.Gueltig);
    TDGBAbm &G1 = D->Abmessungen.DGB[1];
    G1.x3K = 90;
    G1.y3K = 0;
    G1.x4D = 70;
    G1.y4D = 0;
    for (int i : {2, 3}) {
        TDGBAbm &G = D->Abmessungen.DGB[i];
        G.xB0 = i == 2 ? 150 : 40;
        G.yB0 = 80;
        G.r3 = 70;
        G.r4 = 60;
    }
    AnalyseAusfuehren(*D, true);
    ASSERT_TRUE(D->AnalyseGueltig);
    for (int k = 1; k <= 3; ++k) {
        const double dx = D->Analyse.DGB[1]->D.x[k], dy = D->Analyse.DGB[1]->D.y[k];
        const int glieder[] = {3, 4, 5, 7};
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                const TPolEintrag &P = *PolTabelleEintrag(D->Pole, k, glieder[a], glieder[b]);
                EXPECT_TRUE(P.Definiert);
                EXPECT_EQ(P.Schritt, 0) << glieder[a] << glieder[b];
                EXPECT_NEAR(P.x, dx, 1e-9);
                EXPECT_NEAR(P.y, dy, 1e-9);
            }
        Kennedy(D->Pole, k, 8);
    }
}

TEST(AnalyseDatei, ForcesTravelThroughTheFile)
{
    auto D = Laden("kurbel_tabellen.skn");
    TAeussereKraefte &F = D->Kraefte;
    F.Definiert = true;
    F.Stellungen = D->Steuerung.Stellungen;
    F.DGBAnzahl = D->Struktur.DGBAnzahl;
    F.Punkte = 1;
    TKraftAngriff &P = F.Angriff[1][KraftS];
    P.Gesetzt = true;
    for (int k = 1; k <= F.Stellungen; ++k) {
        P.Betrag[k] = 12.5 * k;
        P.Richtung[k] = 33.25 * k;
    }
    TTextSchreiber W;
    ASSERT_TRUE(GetriebeDatenSchreiben(*D, W));
    bool kin = false;
    for (const std::string &z : W.Zeilen())
        kin = kin || z == ":Kin";
    EXPECT_TRUE(kin);
    TTextLeser L(W.Zeilen());
    auto E = GetriebeDatenNew();
    ASSERT_TRUE(GetriebeDatenLesen(*E, L, true));
    EXPECT_TRUE(E->Kraefte.Definiert);
    EXPECT_EQ(E->Kraefte.Punkte, 1);
    EXPECT_FALSE(E->Kraefte.Angriff[1][KraftS].Tangential);
    EXPECT_EQ(E->Kraefte.Angriff[1][KraftS].Betrag, P.Betrag);
    EXPECT_EQ(E->Kraefte.Angriff[1][KraftS].Richtung, P.Richtung);
    AnalyseAusfuehren(*E);
    EXPECT_TRUE(E->AnalyseGueltig);
    // Group 2 hangs on H, which sits at (10, -5) in the crank's frame.
    const TAntriebErgebnis &A = *E->Analyse.Antrieb[1];
    EXPECT_EQ(A.H.Benutzt, 1);
    for (int k = 1; k <= E->Steuerung.Stellungen; ++k) {
        const double phi = E->Steuerung.Tabelle1.Lage[k] * Rad;
        EXPECT_NEAR(A.H.x[k], 10 * std::cos(phi) + 5 * std::sin(phi), 1e-12);
        EXPECT_NEAR(A.H.y[k], 10 * std::sin(phi) - 5 * std::cos(phi), 1e-12);
    }
    // The drive force balances the power of the force on S.
    const TDGBErgebnis &G = *E->Analyse.DGB[1];
    for (int k = 1; k <= E->Steuerung.Stellungen; ++k) {
        const double b = P.Richtung[k] * Rad;
        const double leistung = P.Betrag[k] * (std::cos(b) * G.S.vx[k] + std::sin(b) * G.S.vy[k]);
        EXPECT_NEAR(E->Kraefte.Antriebskraft[k] * 20 * E->Steuerung.Tabelle1.Geschw[k], -leistung,
                    1e-9 * (1 + std::fabs(leistung)));
    }
}
