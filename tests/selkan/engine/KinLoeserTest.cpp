#include "selkan/engine/KinLoeser.h"
#include "support/KreisSchnitt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Rad = Pi / 180.0;

double Winkeldifferenz(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

} // namespace

TEST(KinLoeser, RichtungHalfAngle)
{
    EXPECT_NEAR(Richtung(1, 0), 0.0, 1e-12);
    EXPECT_NEAR(Richtung(0, 1), 90.0, 1e-12);
    EXPECT_NEAR(Richtung(-1, 1), 135.0, 1e-12);
    EXPECT_NEAR(Richtung(1, -1), -45.0, 1e-12);
    EXPECT_EQ(Richtung(-1, 0), 180.0);
    EXPECT_EQ(Richtung(0, 0), 180.0);
    // Just below the negative x axis the denominator vanishes and 180 is returned.
    EXPECT_EQ(Richtung(-1, -1e-6), 180.0);
    EXPECT_NEAR(RichtungRad(0, -2), -Pi / 2, 1e-12);
    double b = 0, w = 0;
    PolarForm(3, 4, b, w);
    EXPECT_DOUBLE_EQ(b, 5.0);
    EXPECT_NEAR(w, std::atan2(4.0, 3.0) / Rad, 1e-12);
    PolarForm(0, 0, b, w);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(w, 180.0); // a point at rest
    EXPECT_NEAR(Uebertragungswinkel(1.0), 45.0, 1e-12);
    EXPECT_NEAR(Uebertragungswinkel(-1.0), 45.0, 1e-12);
}

TEST(KinLoeser, CrankPinAndAuxiliaryPoint)
{
    TKinPunkt A, H;
    ASSERT_EQ(KurbelLoesen(10, 5, 30, 0, 0, false, 90, 10, 2, A, H), 0);
    EXPECT_NEAR(A.x, 10.0, 1e-12);
    EXPECT_NEAR(A.y, 35.0, 1e-12);
    EXPECT_NEAR(A.vx, -300.0, 1e-12); // r w along -x at 90 degrees
    EXPECT_NEAR(A.vy, 0.0, 1e-12);
    EXPECT_NEAR(A.ax, -60.0, 1e-12); // tangential r alpha
    EXPECT_NEAR(A.ay, -3000.0, 1e-12); // centripetal r w^2 towards A0
    EXPECT_EQ(H.x, A.x);
    EXPECT_EQ(H.vy, A.vy);

    // H at (30, 30) in the crank frame: radius 30 sqrt 2, 45 degrees ahead of the crank.
    ASSERT_EQ(KurbelLoesen(0, 0, 30, 30, 30, true, 0, 1, 0, A, H), 0);
    EXPECT_NEAR(H.x, 30.0, 1e-12);
    EXPECT_NEAR(H.y, 30.0, 1e-12);
    EXPECT_NEAR(H.vx, -30.0, 1e-12);
    EXPECT_NEAR(H.vy, 30.0, 1e-12);

    // A negative length works like the positive one turned by 180 degrees.
    TKinPunkt B, HB;
    ASSERT_EQ(KurbelLoesen(0, 0, -20, 0, 0, false, 30, 3, 1, A, H), 0);
    ASSERT_EQ(KurbelLoesen(0, 0, 20, 0, 0, false, 210, 3, 1, B, HB), 0);
    EXPECT_NEAR(A.x, B.x, 1e-12);
    EXPECT_NEAR(A.y, B.y, 1e-12);
    EXPECT_NEAR(A.ax, B.ax, 1e-9);
    EXPECT_EQ(KurbelLoesen(0, 0, 0, 0, 0, false, 30, 3, 1, A, H), 4);
}

TEST(KinLoeser, SliderOnInclinedGuide)
{
    TKinPunkt A, H;
    // Guide at 30 degrees, 10 mm off the origin; H 5 mm along the guide, 2 mm across it.
    SchieberLoesen(10, 30, 5, 2, true, 20, 4, -1, A, H);
    const double c = std::cos(30 * Rad), s = std::sin(30 * Rad);
    EXPECT_NEAR(A.x, 20 * c - 10 * s, 1e-12);
    EXPECT_NEAR(A.y, 20 * s + 10 * c, 1e-12);
    EXPECT_NEAR(A.vx, 4 * c, 1e-12);
    EXPECT_NEAR(A.ay, -s, 1e-12);
    EXPECT_NEAR(H.x, 25 * c - 12 * s, 1e-12);
    EXPECT_NEAR(H.y, 25 * s + 12 * c, 1e-12);
    EXPECT_EQ(H.vx, A.vx);
    EXPECT_EQ(H.ay, A.ay);
}

TEST(KinLoeser, PistonOnLeverHandComputed)
{
    // A0 = origin, H0 = (100, 0), lever 40, cylinder 100: H solves x^2 + y^2 = 1600,
    // (x - 100)^2 + y^2 = 10000, so x = 8, y = -sqrt(1536) for bb = +1 (u = c + arccos h).
    TKinPunkt A, H;
    ASSERT_EQ(KolbenLoesen(0, 0, 100, 0, 60, 40, 30, 1, 100, 5, 0.5, A, H), 0);
    EXPECT_NEAR(H.x, 8.0, 1e-9);
    EXPECT_NEAR(H.y, -std::sqrt(1536.0), 1e-9);
    const double u = std::atan2(H.y, H.x);
    EXPECT_NEAR(A.x, 60 * std::cos(u + 30 * Rad), 1e-9);
    EXPECT_NEAR(A.y, 60 * std::sin(u + 30 * Rad), 1e-9);
    // The cylinder lengthens at w' = 5: (H - H0) . vH = w w'.
    EXPECT_NEAR((H.x - 100) * H.vx + H.y * H.vy, 100 * 5, 1e-9);
    // A turns with the lever: vA is perpendicular to A and |vA| / |vH| = r2 / rh.
    EXPECT_NEAR(A.x * A.vx + A.y * A.vy, 0, 1e-9);
    EXPECT_NEAR(std::hypot(A.vx, A.vy) / std::hypot(H.vx, H.vy), 1.5, 1e-12);

    TKinPunkt A2, H2;
    ASSERT_EQ(KolbenLoesen(0, 0, 100, 0, 60, 40, 30, -1, 100, 5, 0.5, A2, H2), 0);
    EXPECT_NEAR(H2.y, std::sqrt(1536.0), 1e-9);

    EXPECT_EQ(KolbenLoesen(0, 0, 100, 0, 0, 40, 30, 1, 100, 5, 0.5, A, H), 4);
    EXPECT_EQ(KolbenLoesen(0, 0, 100, 0, 60, 0, 30, 1, 100, 5, 0.5, A, H), 4);
    EXPECT_EQ(KolbenLoesen(0, 0, 0, 0, 60, 40, 30, 1, 100, 5, 0.5, A, H), 1); // H0 = A0
    EXPECT_EQ(KolbenLoesen(0, 0, 100, 0, 60, 40, 30, 1, 150, 5, 0.5, A, H), 2); // too long
}

TEST(KinLoeser, PistonVelocityAndAccelerationByDifferences)
{
    auto w = [](double t) { return 100 + 5 * t + 0.25 * t * t; };
    const double t0 = 1.3, h = 1e-4;
    auto lage = [&](double t, TKinPunkt &A, TKinPunkt &H) {
        const double wt = w(t);
        return KolbenLoesen(3, -2, 95, 10, 60, 40, 30, 1, wt, 5 + 0.5 * t, 0.5, A, H);
    };
    TKinPunkt A, H, Am, Hm, Ap, Hp;
    ASSERT_EQ(lage(t0, A, H), 0);
    ASSERT_EQ(lage(t0 - h, Am, Hm), 0);
    ASSERT_EQ(lage(t0 + h, Ap, Hp), 0);
    EXPECT_NEAR(A.vx, (Ap.x - Am.x) / (2 * h), 1e-5);
    EXPECT_NEAR(A.vy, (Ap.y - Am.y) / (2 * h), 1e-5);
    EXPECT_NEAR(H.vx, (Hp.x - Hm.x) / (2 * h), 1e-5);
    EXPECT_NEAR(A.ax, (Ap.x - 2 * A.x + Am.x) / (h * h), 1e-3);
    EXPECT_NEAR(A.ay, (Ap.y - 2 * A.y + Am.y) / (h * h), 1e-3);
    EXPECT_NEAR(H.ay, (Hp.y - 2 * H.y + Hm.y) / (h * h), 1e-3);
}

TEST(KinLoeser, FourBarHandComputed)
{
    // Crank 30 about the origin at 90 degrees, coupler 90, rocker 70 about (100, 0).
    TKinPunkt Q1, Q2, H;
    ASSERT_EQ(KurbelLoesen(0, 0, 30, 0, 0, false, 90, 10, 0, Q1, H), 0);
    Q2.x = 100;
    TDGBAbm M;
    M.xB0 = 100;
    M.r3 = 90;
    M.r4 = 70;
    M.x3K = 45;
    M.y3K = 20;
    M.x4D = 10;
    M.y4D = -5;
    TEbenenBezug erste;
    for (int bb : {1, -1}) {
        M.bb = bb;
        TDGBLoesung L;
        ASSERT_EQ(RRRLoesen(M, Q1, Q2, erste, L), 0);
        double x = 0, y = 0;
        KreisSchnitt(0, 30, 90, 100, 0, 70, bb == 1, x, y);
        EXPECT_NEAR(L.D.x, x, 1e-9);
        EXPECT_NEAR(L.D.y, y, 1e-9);
        EXPECT_NEAR(Winkeldifferenz(L.Ab, std::atan2(y, x - 100) / Rad), 0.0, 1e-9);
        // K on the coupler: 45 along A->D, 20 to its left.
        const double ux = (x - 0) / 90, uy = (y - 30) / 90;
        EXPECT_NEAR(L.K.x, 45 * ux - 20 * uy, 1e-9);
        EXPECT_NEAR(L.K.y, 30 + 45 * uy + 20 * ux, 1e-9);
        // Transmission angle from the law of cosines, folded into 0 ... 90.
        const double cmu = (90.0 * 90 + 70.0 * 70 - (100.0 * 100 + 30.0 * 30)) / (2 * 90 * 70);
        double mu = std::acos(cmu) / Rad;
        if (mu > 90)
            mu = 180 - mu;
        EXPECT_NEAR(L.Mue, mu, 1e-9);
        // Rigid links: the velocity of D relative to A and to B0 is perpendicular to each link.
        EXPECT_NEAR((L.D.vx - Q1.vx) * (x - 0) + (L.D.vy - Q1.vy) * (y - 30), 0, 1e-7);
        EXPECT_NEAR(L.D.vx * (x - 100) + L.D.vy * y, 0, 1e-7);
        EXPECT_EQ(L.BetaK, M.w3K);
    }
}

TEST(KinLoeser, FourBarErrorsInOrder)
{
    TKinPunkt Q1, Q2;
    Q1.x = 0;
    Q2.x = 100;
    TDGBAbm M;
    M.r3 = 0;
    M.r4 = 70;
    TDGBLoesung L;
    TEbenenBezug b;
    EXPECT_EQ(RRRLoesen(M, Q1, Q2, b, L), 4);
    M.r3 = 20; // 20 + 70 < 100: cannot be assembled
    M.r4 = 70;
    EXPECT_EQ(RRRLoesen(M, Q1, Q2, b, L), 2);
    M.r3 = 30; // stretched exactly: L = 0 gives det = 0
    EXPECT_EQ(RRRLoesen(M, Q1, Q2, b, L), 1);
    Q2.x = 0; // coinciding inputs with equal lengths: f = 0
    M.r3 = 70;
    EXPECT_EQ(RRRLoesen(M, Q1, Q2, b, L), 1);
    M.r3 = -1; // the dimension check comes first
    EXPECT_EQ(RRRLoesen(M, Q1, Q2, b, L), 4);
}

TEST(KinLoeser, FourBarMirrorsAtInputLine)
{
    TKinPunkt Q1, Q2;
    Q1.x = 10;
    Q1.y = 20;
    Q2.x = 80;
    Q2.y = -10;
    TDGBAbm M;
    M.r3 = 60;
    M.r4 = 50;
    TDGBLoesung L1, L2;
    TEbenenBezug b;
    M.bb = 1;
    ASSERT_EQ(RRRLoesen(M, Q1, Q2, b, L1), 0);
    M.bb = -1;
    ASSERT_EQ(RRRLoesen(M, Q1, Q2, b, L2), 0);
    // Reflect D1 at the line Q1Q2.
    const double ux = 70 / std::hypot(70.0, 30.0), uy = -30 / std::hypot(70.0, 30.0);
    const double px = L1.D.x - 10, py = L1.D.y - 20;
    const double t = px * ux + py * uy;
    EXPECT_NEAR(L2.D.x, 10 + 2 * t * ux - px, 1e-9);
    EXPECT_NEAR(L2.D.y, 20 + 2 * t * uy - py, 1e-9);
    // bb = +1 lies left of Q1->Q2.
    EXPECT_GT(70 * py - (-30) * px, 0);
}

TEST(KinLoeser, NearDeadCentreTransmissionAngleStaysFinite)
{
    // Folded position (|Q1Q2| = r4 - r3): the group still assembles, but the cosine of the
    // transmission angle rounds to 1.0000000000000002.
    TKinPunkt Q1, Q2;
    Q2.x = 6.44;
    TDGBAbm M;
    M.r3 = 30.6;
    M.r4 = 37.04;
    TDGBLoesung L;
    TEbenenBezug b;
    ASSERT_GT((M.r4 * M.r4 + M.r3 * M.r3 - Q2.x * Q2.x) / (2 * M.r3 * M.r4), 1.0);
    ASSERT_EQ(RRRLoesen(M, Q1, Q2, b, L), 0);
    EXPECT_FALSE(std::isnan(L.Mue));
    EXPECT_EQ(L.Mue, 0.0);
    Q2.x = 0.3 - 1e-9;
    M.r3 = 0.1;
    M.r4 = 0.2;
    ASSERT_EQ(RRRLoesen(M, Q1, Q2, b, L), 0);
    EXPECT_FALSE(std::isnan(L.Mue));
    EXPECT_NEAR(L.Mue, 0.0, 1e-2);
}

TEST(KinLoeser, SliderCrankHandComputed)
{
    // Crank 30 about the origin, coupler 90, slider on the x axis.
    TDGBAbm M;
    M.r3 = 90;
    M.x3K = 45;
    M.x4D = 5;
    M.y4D = 3;
    TEbenenBezug b;
    for (double phiDeg : {0.0, 30.0, 100.0, 250.0}) {
        const double phi = phiDeg * Rad, w = 10, al = 3;
        TKinPunkt A, H;
        ASSERT_EQ(KurbelLoesen(0, 0, 30, 0, 0, false, phiDeg, w, al, A, H), 0);
        TDGBLoesung L;
        ASSERT_EQ(RRPLoesen(M, A, b, L), 0);
        const double root = std::sqrt(8100 - 900 * std::sin(phi) * std::sin(phi));
        const double s = 30 * std::cos(phi) + root;
        const double sp =
            -30 * w * std::sin(phi) - 900 * std::sin(phi) * std::cos(phi) * w / root;
        EXPECT_NEAR(L.Ab, s, 1e-9);
        EXPECT_NEAR(L.D.x, s, 1e-9);
        EXPECT_NEAR(L.D.y, 0, 1e-12);
        EXPECT_NEAR(L.AbV, sp, 1e-8);
        EXPECT_NEAR(L.D.vx, sp, 1e-8);
        EXPECT_NEAR(L.S.x, s + 5, 1e-9);
        EXPECT_NEAR(L.S.y, 3, 1e-12);
        EXPECT_NEAR(L.K.x, (A.x + s) / 2, 1e-9);
        EXPECT_NEAR(L.K.y, A.y / 2, 1e-9);
        // Coupler against the guide normal: tan mu = sqrt(G) / |delta|.
        EXPECT_NEAR(L.Mue, std::atan2(root, std::fabs(A.y)) / Rad, 1e-9);
        EXPECT_EQ(L.BetaS, M.w4D);
    }
}

TEST(KinLoeser, SliderErrors)
{
    TDGBAbm M;
    M.r3 = 0;
    TKinPunkt Q1;
    Q1.y = 50;
    TDGBLoesung L;
    TEbenenBezug b;
    EXPECT_EQ(RRPLoesen(M, Q1, b, L), 4);
    M.r3 = 40; // too short to reach the guide
    EXPECT_EQ(RRPLoesen(M, Q1, b, L), 2);
    M.r3 = 50; // coupler perpendicular to the guide
    EXPECT_EQ(RRPLoesen(M, Q1, b, L), 1);
    // s - xi1 ~ 1e-7: the velocity check passes, the stricter acceleration check does not.
    Q1.y = 1e-3;
    M.r3 = 1e-3 + 5e-12;
    EXPECT_EQ(RRPLoesen(M, Q1, b, L), 1);
    M.r3 = 1e-3 + 5e-9; // s - xi1 ~ 3e-6
    EXPECT_EQ(RRPLoesen(M, Q1, b, L), 0);
    Q1.y = 50;
    M.r3 = 50.001;
    EXPECT_EQ(RRPLoesen(M, Q1, b, L), 0);
}

TEST(KinLoeser, InvertedSliderCrankHandComputed)
{
    // Crank 30 about the origin; the slider on A slides along a rocker line through (100, 0).
    TDGBAbm M;
    M.xB0 = 100;
    M.x3K = 10;
    M.y3K = 4;
    TEbenenBezug b;
    TKinPunkt B0;
    B0.x = 100;
    for (double phiDeg : {20.0, 135.0, 300.0}) {
        TKinPunkt A, H;
        ASSERT_EQ(KurbelLoesen(0, 0, 30, 0, 0, false, phiDeg, 10, 0, A, H), 0);
        TDGBLoesung L;
        ASSERT_EQ(RPRLoesen(M, A, B0, b, L), 0);
        const double dx = A.x - 100, dy = A.y;
        const double theta = std::atan2(dy, dx) / Rad;
        // bb = +1: the rocker angle is the normal of the slide line, 90 degrees ahead of it.
        EXPECT_NEAR(Winkeldifferenz(L.Ab, theta + 90), 0, 1e-9);
        const double thetap = (dx * A.vy - dy * A.vx) / (dx * dx + dy * dy);
        EXPECT_NEAR(L.AbV, thetap, 1e-9);
        EXPECT_NEAR(L.D.x, 100, 1e-12);
        EXPECT_NEAR(L.Mue, 90, 1e-12); // e4 = 0
        EXPECT_NEAR(L.Weg, -std::hypot(dx, dy), 1e-9);
        // K moves with the slider, which turns with the rocker.
        const double ph = L.Ab * Rad;
        EXPECT_NEAR(L.K.x, A.x + 10 * std::cos(ph) - 4 * std::sin(ph), 1e-9);
        EXPECT_NEAR(L.K.y, A.y + 10 * std::sin(ph) + 4 * std::cos(ph), 1e-9);
    }
}

TEST(KinLoeser, InvertedSliderOffsetAndErrors)
{
    TDGBAbm M;
    M.e4 = 20;
    TKinPunkt Q1, Q2;
    Q1.x = 50;
    TDGBLoesung L;
    TEbenenBezug b;
    ASSERT_EQ(RPRLoesen(M, Q1, Q2, b, L), 0);
    // The foot D lies 20 from Q2, and Q1 lies on the perpendicular line through D.
    EXPECT_NEAR(std::hypot(L.D.x, L.D.y), 20, 1e-12);
    EXPECT_NEAR(L.D.x * (Q1.x - L.D.x) + L.D.y * (Q1.y - L.D.y), 0, 1e-9);
    EXPECT_NEAR(L.Mue, std::atan(std::sqrt(2500.0 - 400.0) / 20) / Rad, 1e-9);
    M.e4 = 60; // Q1 inside the circle of radius e4
    EXPECT_EQ(RPRLoesen(M, Q1, Q2, b, L), 2);
    M.e4 = 0;
    Q1.x = 0; // Q1 on Q2
    EXPECT_EQ(RPRLoesen(M, Q1, Q2, b, L), 1);
    M.e4 = 50;
    Q1.x = 50; // Q1 is the foot itself: l = 0
    EXPECT_EQ(RPRLoesen(M, Q1, Q2, b, L), 1);
}

TEST(KinLoeser, DoubleSliderFollowsInput)
{
    TDGBAbm M;
    M.gamma4 = 90; // guide along y, 7 off the origin (at x = -7)
    M.e4 = 7;
    M.x3K = 1;
    M.y3K = 2;
    TKinPunkt Q1;
    Q1.x = 3;
    Q1.y = 11;
    Q1.vx = 4;
    Q1.vy = 5;
    Q1.ax = -1;
    Q1.ay = 2;
    TDGBLoesung L;
    ASSERT_EQ(RPPLoesen(M, Q1, L), 0);
    EXPECT_NEAR(L.Ab, 11, 1e-12);
    EXPECT_NEAR(L.D.x, -7, 1e-12);
    EXPECT_NEAR(L.D.y, 11, 1e-12);
    EXPECT_NEAR(L.K.x, 3 - 2, 1e-12);
    EXPECT_NEAR(L.K.y, 12, 1e-12);
    EXPECT_NEAR(L.AbV, 5, 1e-12);
    EXPECT_NEAR(L.D.vx, 0, 1e-12);
    EXPECT_NEAR(L.D.ay, 2, 1e-12);
    EXPECT_EQ(L.K.vx, 4);
    EXPECT_EQ(L.Mue, 90);
    EXPECT_NEAR(L.Weg, -(3 - -7), 1e-12); // cos 180 < 0: -(x1 - Dx) / sin 90
}

// Velocities and accelerations of every group type against differences of its own positions,
// with both inputs moving along smooth paths.
struct GruppenFall
{
    const char *Name;
    int Typ; // 1 RRR, 2 RRP, 3 RPR, 4 RPP
    bool Winkel;
};

class GruppenDifferenzen : public ::testing::TestWithParam<GruppenFall>
{
};

TEST_P(GruppenDifferenzen, MatchPositions)
{
    const GruppenFall f = GetParam();
    TDGBAbm M;
    M.r3 = 90;
    M.r4 = 70;
    M.e4 = f.Typ == 3 ? 15 : 12;
    M.gamma4 = 25;
    M.x3K = 30;
    M.y3K = -12;
    M.x4D = 20;
    M.y4D = 8;
    auto eingang = [](double t, double cx, double cy, double r, double w, double a) {
        TKinPunkt P;
        const double ph = w * t + 0.5 * a * t * t, pw = w + a * t;
        P.x = cx + r * std::cos(ph);
        P.y = cy + r * std::sin(ph);
        P.vx = -r * pw * std::sin(ph);
        P.vy = r * pw * std::cos(ph);
        P.ax = -r * a * std::sin(ph) - r * pw * pw * std::cos(ph);
        P.ay = r * a * std::cos(ph) - r * pw * pw * std::sin(ph);
        return P;
    };
    TEbenenBezug b;
    auto loesen = [&](double t, TDGBLoesung &L) {
        const TKinPunkt Q1 = eingang(t, 0, 0, 30, 2, 0.7);
        const TKinPunkt Q2 = eingang(t, 100, 10, 8, -1.5, 0.3);
        switch (f.Typ) {
        case 1:
            return RRRLoesen(M, Q1, Q2, b, L);
        case 2:
            return RRPLoesen(M, Q1, b, L);
        case 3:
            return RPRLoesen(M, Q1, Q2, b, L);
        default:
            return RPPLoesen(M, Q1, L);
        }
    };
    for (double t0 : {0.2, 1.1, 2.5}) {
        const double h = 1e-4;
        TDGBLoesung L, Lm, Lp;
        ASSERT_EQ(loesen(t0, L), 0);
        ASSERT_EQ(loesen(t0 - h, Lm), 0);
        ASSERT_EQ(loesen(t0 + h, Lp), 0);
        for (auto pt : {&TDGBLoesung::D, &TDGBLoesung::K, &TDGBLoesung::S}) {
            const TKinPunkt &P = L.*pt, &Pm = Lm.*pt, &Pp = Lp.*pt;
            EXPECT_NEAR(P.vx, (Pp.x - Pm.x) / (2 * h), 1e-4) << f.Name << " t=" << t0;
            EXPECT_NEAR(P.vy, (Pp.y - Pm.y) / (2 * h), 1e-4) << f.Name << " t=" << t0;
            EXPECT_NEAR(P.ax, (Pp.x - 2 * P.x + Pm.x) / (h * h), 2e-2) << f.Name;
            EXPECT_NEAR(P.ay, (Pp.y - 2 * P.y + Pm.y) / (h * h), 2e-2) << f.Name;
        }
        const double k = f.Winkel ? Rad : 1.0;
        const double dm = f.Winkel ? Winkeldifferenz(L.Ab, Lm.Ab) : L.Ab - Lm.Ab;
        const double dp = f.Winkel ? Winkeldifferenz(Lp.Ab, L.Ab) : Lp.Ab - L.Ab;
        EXPECT_NEAR(L.AbV, (dp + dm) * k / (2 * h), 1e-5) << f.Name;
        EXPECT_NEAR(L.AbA, (dp - dm) * k / (h * h), 2e-3) << f.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(KinLoeser, GruppenDifferenzen,
                         ::testing::Values(GruppenFall{"RRR", 1, true},
                                           GruppenFall{"RRP", 2, false},
                                           GruppenFall{"RPR", 3, true},
                                           GruppenFall{"RPP", 4, false}),
                         [](const auto &i) { return std::string(i.param.Name); });

TEST(KinLoeser, PlaneAnglesReferToPositionOne)
{
    TDGBAbm M;
    M.r3 = 90;
    M.r4 = 70;
    M.w3K = 12;
    M.w4D = -40;
    TKinPunkt Q1, Q2;
    Q2.x = 100;
    TEbenenBezug b;
    TDGBLoesung L1;
    ASSERT_EQ(RRRLoesen(M, Q1, Q2, b, L1), 0);
    EXPECT_EQ(L1.BetaK, 12);
    EXPECT_EQ(L1.BetaS, -40);
    b.Erste = false;
    b.RichtungK0 = L1.RichtungK;
    b.RichtungS0 = L1.RichtungS;
    EXPECT_NEAR(L1.RichtungK, std::atan2(L1.D.y, L1.D.x) / Rad, 1e-9);
    Q1.y = 10; // the coupler turns, the rocker turns
    TDGBLoesung L2;
    ASSERT_EQ(RRRLoesen(M, Q1, Q2, b, L2), 0);
    const double dK = std::atan2(L2.D.y - 10, L2.D.x) - std::atan2(L1.D.y, L1.D.x);
    const double dS = std::atan2(L2.D.y, L2.D.x - 100) - std::atan2(L1.D.y, L1.D.x - 100);
    EXPECT_NEAR(L2.BetaK, 12 + dK / Rad, 1e-9);
    EXPECT_NEAR(L2.BetaS, -40 + dS / Rad, 1e-9);

    // RPR: both planes turn with the rocker.
    TEbenenBezug r;
    r.Erste = false;
    r.Phi1 = 30;
    TDGBLoesung L3;
    ASSERT_EQ(RPRLoesen(M, Q1, Q2, r, L3), 0);
    EXPECT_NEAR(L3.BetaK, 12 + L3.Ab - 30, 1e-12);
    EXPECT_NEAR(L3.BetaS, -40 + L3.Ab - 30, 1e-12);
}
