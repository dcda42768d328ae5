/*
 * Solves position, velocity and acceleration of planar linkage points: the drive solvers (crank,
 * slider, piston) place A and H from the drive value and its two time derivatives, and the dyad
 * solvers (RRR, RRP, RPR, RPP) take the solved points Q1, Q2 and fill D, K, S, the output Ab with
 * its rates, the transmission angle and the plane angles BetaK, BetaS. Codes: 0 success, 4 a zero
 * or negative length, 2 no assembly, 1 a divisor below 1e-12. Overloads taking degrees build the
 * guide, polar or crank-angle record per call; the others reuse a precomputed one.
 */
#include "selkan/engine/KinLoeser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Grad = 180.0 / std::numbers::pi;
constexpr double Rad = std::numbers::pi / 180.0;

// A point on a link that turns about P with the angle u (rad; c, s its cosine and sine), at the
// distance r.
void Drehpunkt(double Px, double Py, double r, double c, double s, double w, double alpha,
               TKinPunkt &P)
{
    // Position P + r e(u), velocity r w e(u + 90°), acceleration r (alpha e(u + 90°) - w² e(u));
    // e.g. r = 2, u = 0, w = 3, alpha = 0 gives v = (0, 6), a = (-18, 0).
    P.x = Px + r * c;
    P.y = Py + r * s;
    P.vx = -r * w * s;
    P.vy = r * w * c;
    P.ax = r * (-alpha * s - w * w * c);
    P.ay = r * (alpha * c - w * w * s);
}

void Drehpunkt(double Px, double Py, double r, double u, double w, double alpha, TKinPunkt &P)
{
    Drehpunkt(Px, Py, r, std::cos(u), std::sin(u), w, alpha, P);
}

// Point fixed on a link with the angular rate w and acceleration alpha: v = v0 + w x r,
// a = a0 + alpha x r - w^2 r, r = P - P0.
inline void Mitfuehren(const TKinPunkt &P0, double w, double alpha, TKinPunkt &P)
{
    // P's position must already be set; only its rates are written.
    const double rx = P.x - P0.x, ry = P.y - P0.y;
    P.vx = P0.vx - w * ry;
    P.vy = P0.vy + w * rx;
    P.ax = P0.ax - alpha * ry - w * w * rx;
    P.ay = P0.ay + alpha * rx - w * w * ry;
}

} // namespace

double Richtung(double x, double y)
{
    // Half-angle form, result in (-180, 180]; e.g. (0, 1) gives n = 1 and 90. On the negative x
    // axis and at the origin n vanishes and 180 is returned.
    const double n = x + std::sqrt(x * x + y * y);
    if (n <= 1e-10)
        return 180.0;
    return 2.0 * std::atan(y / n) * Grad;
}

double RichtungRad(double x, double y)
{
    const double n = x + std::sqrt(x * x + y * y);
    if (n <= 1e-10)
        return std::numbers::pi;
    return 2.0 * std::atan(y / n);
}

void PolarForm(double x, double y, double &Betrag, double &Winkel)
{
    Betrag = std::sqrt(x * x + y * y);
    const double n = x + Betrag;
    Winkel = n <= 1e-10 ? 180.0 : 2.0 * std::atan(y / n) * Grad;
}

double Uebertragungswinkel(double t)
{
    // An obtuse angle is folded to its supplement: tan 120° gives 60.
    return std::fabs(std::atan(t)) * Grad;
}

TFuehrung FuehrungBerechnen(double Grad)
{
    TFuehrung G;
    G.Gesetzt = true;
    G.Grad = Grad;
    G.c = std::cos(Grad * Rad);
    G.s = std::sin(Grad * Rad);
    // cos 2γ > 0 exactly when |cos γ| > |sin γ|, e.g. true for 30°; RPPLoesen uses it to divide by
    // the larger component.
    G.Cos2Positiv = std::cos(2.0 * Grad * Rad) > 0.0;
    return G;
}

TPolarFest PolarFestBerechnen(double x, double y)
{
    TPolarFest P;
    P.Gesetzt = true;
    P.x = x;
    P.y = y;
    P.Betrag = std::sqrt(x * x + y * y);
    P.Rad = RichtungRad(x, y);
    P.c = std::cos(P.Rad);
    P.s = std::sin(P.Rad);
    return P;
}

TKurbelWinkel KurbelWinkelBerechnen(double PhiGrad)
{
    const double phi = PhiGrad * Rad;
    return TKurbelWinkel{PhiGrad, std::cos(phi), std::sin(phi)};
}

int KurbelLoesen(double xA0, double yA0, double r2, double x2H, double y2H, bool HBenutzt,
                 double PhiGrad, double Omega, double Alpha, TKinPunkt &A, TKinPunkt &H)
{
    const TPolarFest h = HBenutzt ? PolarFestBerechnen(x2H, y2H) : TPolarFest{};
    return KurbelLoesen(xA0, yA0, r2, HBenutzt ? &h : nullptr, KurbelWinkelBerechnen(PhiGrad),
                        Omega, Alpha, A, H);
}

int KurbelLoesen(double xA0, double yA0, double r2, const TPolarFest *HFest,
                 const TKurbelWinkel &Phi, double Omega, double Alpha, TKinPunkt &A, TKinPunkt &H)
{
    if (r2 == 0.0)
        return 4;
    const double phi = Phi.Grad * Rad;
    Drehpunkt(xA0, yA0, r2, Phi.c, Phi.s, Omega, Alpha, A);
    if (!HFest) {
        H = A;
        return 0;
    }
    // H is fixed on the crank at the polar offset HFest, so it turns about A0 at that distance, at
    // the crank angle plus the offset's direction, with the same Omega and Alpha.
    Drehpunkt(xA0, yA0, HFest->Betrag, phi + HFest->Rad, Omega, Alpha, H);
    return 0;
}

void SchieberLoesen(double e2, double Gamma2, double x2H, double y2H, bool HBenutzt, double s,
                    double v, double a, TKinPunkt &A, TKinPunkt &H)
{
    SchieberLoesen(e2, FuehrungBerechnen(Gamma2), x2H, y2H, HBenutzt, s, v, a, A, H);
}

void SchieberLoesen(double e2, const TFuehrung &G, double x2H, double y2H, bool HBenutzt,
                    double s, double v, double a, TKinPunkt &A, TKinPunkt &H)
{
    const double c = G.c, sn = G.s;
    // A lies at travel s along (c, sn) and e2 across it, e.g. guide 0°, s = 10, e2 = 5 gives (10,
    // 5); the slider only translates.
    A.x = s * c - e2 * sn;
    A.y = s * sn + e2 * c;
    A.vx = v * c;
    A.vy = v * sn;
    A.ax = a * c;
    A.ay = a * sn;
    // A translating slider gives every point A's velocity and acceleration; only H's position is
    // offset.
    H = A;
    if (HBenutzt) {
        H.x = A.x + x2H * c - y2H * sn;
        H.y = A.y + x2H * sn + y2H * c;
    }
}

int KolbenLoesen(double xA0, double yA0, double xH0, double yH0, double r2, double rh,
                 double Delta, int bb, double w, double wp, double wpp, TKinPunkt &A,
                 TKinPunkt &H)
{
    return KolbenLoesen(xA0, yA0, PolarFestBerechnen(xA0 - xH0, yA0 - yH0), r2, rh, Delta, bb, w,
                        wp, wpp, A, H);
}

int KolbenLoesen(double xA0, double yA0, const TPolarFest &A0H0, double r2, double rh,
                 double Delta, int bb, double w, double wp, double wpp, TKinPunkt &A,
                 TKinPunkt &H)
{
    if (r2 == 0.0 || rh == 0.0)
        return 4;
    const double d = A0H0.Betrag;
    const double b = d * rh;
    if (b < 1e-12)
        return 1;
    const double c = A0H0.Rad;
    const double cc = A0H0.c, sc = A0H0.s;
    // H turns about A0 at rh and must lie at distance w from H0; the law of cosines gives h =
    // cos(u - c), e.g. d = 3, rh = 4, w = 5 gives h = 0.
    const double h = (w * w - d * d - rh * rh) / (2.0 * b);
    // |h| > 1: no triangle with sides d, rh, w exists.
    if (1.0 - h * h < 0.0)
        return 2;
    // q = sin(u - c) with its sign from bb; the vector below is (cos c, sin c) turned by u - c.
    const double q = bb * std::sqrt(1.0 - h * h);
    const double u = RichtungRad(h * cc - q * sc, h * sc + q * cc);
    const double sigma = cc * std::sin(u) - sc * std::cos(u);
    // sigma = sin(u - c) vanishes when A0, H0 and H are in line, where the rates cannot be found.
    if (std::fabs(sigma) < 1e-12)
        return 1;
    // From differentiating w² = d² + rh² + 2 b cos(u - c) once and twice.
    const double omega = -w * wp / (b * sigma);
    const double alpha = (-(wp * wp + w * wpp) / b - std::cos(u - c) * omega * omega) / sigma;
    Drehpunkt(xA0, yA0, r2, u + Delta * Rad, omega, alpha, A);
    Drehpunkt(xA0, yA0, rh, u, omega, alpha, H);
    return 0;
}

int RRRLoesen(const TDGBAbm &M, const TKinPunkt &Q1Ref, const TKinPunkt &Q2Ref,
              const TEbenenBezug &Bezug, TDGBLoesung &L)
{
    // The kinematics first and stored at once, the angles (library calls, after which no
    // floating register survives) last, when few values are still needed.
    const double r3 = M.r3, r4 = M.r4;
    if (r3 <= 0.0 || r4 <= 0.0)
        return 4;
    const TKinPunkt Q1 = Q1Ref, Q2 = Q2Ref;
    const double dx = Q2.x - Q1.x, dy = Q2.y - Q1.y;
    const double g = dx * dx + dy * dy;
    const double d = 2.0 * r4 * dx, e = 2.0 * r4 * dy;
    const double f = d * d + e * e;
    // |D - Q1| = r3 becomes d cp + e sp = -h, a line cut with the unit circle; Lq is its
    // discriminant.
    const double h = g + r4 * r4 - r3 * r3;
    const double Lq = f - h * h;
    if (Lq < 0.0)
        return 2;
    if (std::fabs(f) < 1e-12)
        return 1;
    // E.g. Q1 = (0, 0), Q2 = (4, 0), r3 = 3, r4 = 5: d = 40, h = 32, Lq = 576, cp = -0.8, sp = 0.6
    // bb, D = (0, 3 bb).
    const double l = M.bb * std::sqrt(Lq);
    const double cp = (-d * h - e * l) / f;
    const double sp = (-e * h + d * l) / f;
    // det works out equal to l, so it vanishes only at the stretched or folded position.
    const double det = d * sp - e * cp;
    if (std::fabs(det) < 1e-12)
        return 1;

    TKinPunkt D, K, S;
    D.x = Q2.x + r4 * cp;
    D.y = Q2.y + r4 * sp;
    // (C, S3) is link 3's unit direction; K and S are their offsets turned into the directions of
    // links 3 and 4.
    const double C = (D.x - Q1.x) / r3, S3 = (D.y - Q1.y) / r3;
    K.x = Q1.x + M.x3K * C - M.y3K * S3;
    K.y = Q1.y + M.x3K * S3 + M.y3K * C;
    S.x = Q2.x + M.x4D * cp - M.y4D * sp;
    S.y = Q2.y + M.x4D * sp + M.y4D * cp;

    // Velocities.
    const double dvx = Q2.vx - Q1.vx, dvy = Q2.vy - Q1.vy;
    const double E = 2.0 * r4 * dvx, F = 2.0 * r4 * dvy;
    const double w4 = (cp * E + sp * F + 2.0 * (dx * dvx + dy * dvy)) / det;
    D.vx = Q2.vx - r4 * w4 * sp;
    D.vy = Q2.vy + r4 * w4 * cp;
    // D - Q1 = r3 e3, so w3 is the velocity difference across link 3 divided by r3.
    const double w3 = (S3 * (Q1.vx - D.vx) - C * (Q1.vy - D.vy)) / r3;

    // Accelerations.
    const double Mx = Q2.ax - Q1.ax, Ny = Q2.ay - Q1.ay;
    const double a4 = (cp * 2.0 * r4 * Mx + sp * 2.0 * r4 * Ny +
                       2.0 * (dvx * dvx + dx * Mx + dy * Ny + dvy * dvy) +
                       2.0 * w4 * (cp * F - sp * E) - (d * cp + e * sp) * w4 * w4) /
                      det;
    D.ax = Q2.ax + r4 * (-a4 * sp - w4 * w4 * cp);
    D.ay = Q2.ay + r4 * (a4 * cp - w4 * w4 * sp);
    const double a3 = (S3 * (Q1.ax - D.ax) - C * (Q1.ay - D.ay)) / r3;
    Mitfuehren(Q1, w3, a3, K);
    Mitfuehren(Q2, w4, a4, S);
    L.D = D;
    L.K = K;
    L.S = S;
    L.AbV = w4;
    L.AbA = a4;
    L.Weg = 0.0;

    // Near a dead centre rounding can push the cosine just past 1.
    double c = (r4 * r4 + r3 * r3 - g) / (2.0 * r3 * r4);
    c = std::clamp(c, -1.0, 1.0);
    const double kx = D.x - Q1.x, ky = D.y - Q1.y;
    // c is the cosine of the angle at D between the links, 0.6 in the example; a cosine near 0 is
    // a right angle.
    L.MueTan = std::fabs(c) < 1e-12 ? MueRecht : std::sqrt(1.0 - c * c) / c;
    if (L.MitMue)
        L.Mue = Uebertragungswinkel(L.MueTan);
    const double Ab = Richtung(cp, sp);
    const double RichtungK = Richtung(kx, ky);
    L.Ab = Ab;
    L.RichtungK = RichtungK;
    L.RichtungS = Ab; // D - Q2 = r4 e(psi)
    // At the reference position the plane angles are the stored offsets; later they add how far
    // links 3 and 4 have turned.
    if (Bezug.Erste) {
        L.BetaK = M.w3K;
        L.BetaS = M.w4D;
    } else {
        L.BetaK = RichtungK - Bezug.RichtungK0 + M.w3K;
        L.BetaS = Ab - Bezug.RichtungS0 + M.w4D;
    }
    return 0;
}

int RRPLoesen(const TDGBAbm &M, const TKinPunkt &Q1, const TEbenenBezug &Bezug,
              TDGBLoesung &L)
{
    return RRPLoesen(M, FuehrungBerechnen(M.gamma4), Q1, Bezug, L);
}

int RRPLoesen(const TDGBAbm &M, const TFuehrung &F, const TKinPunkt &Q1,
              const TEbenenBezug &Bezug, TDGBLoesung &L)
{
    const double r3 = M.r3;
    if (r3 <= 0.0)
        return 4;
    const double cg = F.c, sg = F.s;
    // Q1 in guide coordinates, xi along gamma4 and eta across; D sits at (s, e4).
    const double xi1 = Q1.x * cg + Q1.y * sg;
    const double eta1 = -Q1.x * sg + Q1.y * cg;
    const double delta = eta1 - M.e4;
    const double G = r3 * r3 - delta * delta;
    if (G < 0.0)
        return 2;
    // E.g. guide 0°, e4 = 0, Q1 = (0, 3), r3 = 5: delta = 3, G = 16, s = 4 bb.
    const double s = xi1 + M.bb * std::sqrt(G);
    TKinPunkt &D = L.D;
    D.x = s * cg - M.e4 * sg;
    D.y = s * sg + M.e4 * cg;
    const double px = D.x - Q1.x, py = D.y - Q1.y;
    // K - Q1 is linear in p = D - Q1, so its rates below use the same formula with the rates of p.
    L.K.x = Q1.x + (M.x3K * px - M.y3K * py) / r3;
    L.K.y = Q1.y + (M.x3K * py + M.y3K * px) / r3;
    L.S.x = (s + M.x4D) * cg - (M.e4 + M.y4D) * sg;
    L.S.y = (s + M.x4D) * sg + (M.e4 + M.y4D) * cg;
    L.Ab = s;

    const double u = s - xi1;
    // u is zero when link 3 stands across the guide; on this return the positions are already in
    // L.
    if (std::fabs(2.0 * u) < 1e-12)
        return 1;
    const double vxi = Q1.vx * cg + Q1.vy * sg;
    const double veta = -Q1.vx * sg + Q1.vy * cg;
    // From differentiating u² + delta² = r3²: u (s' - xi') + delta eta' = 0.
    const double sp = vxi - delta * veta / u;
    D.vx = sp * cg;
    D.vy = sp * sg;
    {
        const double qx = D.vx - Q1.vx, qy = D.vy - Q1.vy;
        L.K.vx = Q1.vx + (M.x3K * qx - M.y3K * qy) / r3;
        L.K.vy = Q1.vy + (M.x3K * qy + M.y3K * qx) / r3;
    }

    if (4.0 * u * u < 1e-12)
        return 1;
    const double axi = Q1.ax * cg + Q1.ay * sg;
    const double aeta = -Q1.ax * sg + Q1.ay * cg;
    const double spp = axi - ((sp - vxi) * (sp - vxi) + veta * veta + delta * aeta) / u;
    D.ax = spp * cg;
    D.ay = spp * sg;
    {
        const double qx = D.ax - Q1.ax, qy = D.ay - Q1.ay;
        L.K.ax = Q1.ax + (M.x3K * qx - M.y3K * qy) / r3;
        L.K.ay = Q1.ay + (M.x3K * qy + M.y3K * qx) / r3;
    }
    L.S.vx = D.vx;
    L.S.vy = D.vy;
    L.S.ax = D.ax;
    L.S.ay = D.ay;
    L.AbV = sp;
    L.AbA = spp;

    L.MueTan = std::fabs(delta) < 1e-12 ? MueRecht : std::sqrt(G) / delta;
    if (L.MitMue)
        L.Mue = Uebertragungswinkel(L.MueTan);
    L.Weg = 0.0;
    L.RichtungK = Richtung(px, py);
    L.BetaK = Bezug.Erste ? M.w3K : L.RichtungK - Bezug.RichtungK0 + M.w3K;
    // The slider does not turn, so BetaS stays its offset.
    L.BetaS = M.w4D;
    return 0;
}

int RPRLoesen(const TDGBAbm &M, const TKinPunkt &Q1, const TKinPunkt &Q2,
              const TEbenenBezug &Bezug, TDGBLoesung &L)
{
    // D = Q2 + e4 (cp, sp); Q1 lies on the slide line through D across (cp, sp), so (Q1 - Q2)·(cp,
    // sp) = e4.
    const double dx = Q1.x - Q2.x, dy = Q1.y - Q2.y;
    const double b = dx * dx + dy * dy;
    const double D2 = b - M.e4 * M.e4;
    if (D2 < 0.0)
        return 2;
    if (std::fabs(b) < 1e-12)
        return 1;
    const double q = M.bb * std::sqrt(D2);
    // E.g. Q2 = (0, 0), Q1 = (3, 4), e4 = 3, bb = 1: q = 4, sp = 24/25, cp = -7/25, D = (-0.84,
    // 2.88), |Q1 - D| = 4.
    const double sp = (dy * M.e4 + dx * q) / b;
    const double cp = (dx * M.e4 - dy * q) / b;
    // l equals q, so it vanishes only when Q1 reaches D.
    const double l = dx * sp - dy * cp;
    if (std::fabs(l) < 1e-12)
        return 1;

    L.Ab = Richtung(cp, sp);
    TKinPunkt &D = L.D;
    D.x = Q2.x + M.e4 * cp;
    D.y = Q2.y + M.e4 * sp;
    L.K.x = Q1.x + M.x3K * cp - M.y3K * sp;
    L.K.y = Q1.y + M.x3K * sp + M.y3K * cp;
    L.S.x = Q2.x + M.x4D * cp - M.y4D * sp;
    L.S.y = Q2.y + M.x4D * sp + M.y4D * cp;

    const double rvx = Q1.vx - Q2.vx, rvy = Q1.vy - Q2.vy;
    const double w = (cp * rvx + sp * rvy) / l;
    const double a = (cp * (Q1.ax - Q2.ax) + sp * (Q1.ay - Q2.ay) +
                      2.0 * w * (cp * rvy - sp * rvx) - (dx * cp + dy * sp) * w * w) /
                     l;
    D.vx = Q2.vx - M.e4 * w * sp;
    D.vy = Q2.vy + M.e4 * w * cp;
    D.ax = Q2.ax + M.e4 * (-a * sp - w * w * cp);
    D.ay = Q2.ay + M.e4 * (a * cp - w * w * sp);
    // Link 3 cannot turn against link 4, so K and S share w and a.
    Mitfuehren(Q1, w, a, L.K);
    Mitfuehren(Q2, w, a, L.S);
    L.AbV = w;
    L.AbA = a;

    L.MueTan = std::fabs(M.e4) < 1e-12 ? MueRecht : std::hypot(Q1.x - D.x, Q1.y - D.y) / M.e4;
    if (L.MitMue)
        L.Mue = Uebertragungswinkel(L.MueTan);
    // Travel along the slide line, whose direction is phi + 90 degrees.
    const double cpsi = -sp, spsi = cp;
    // Divides by the larger direction component; phi = 0 gives cpsi = 0 and uses the y difference.
    if (cpsi * cpsi - spsi * spsi > 0.0)
        L.Weg = (Q1.x - D.x) / cpsi;
    else
        L.Weg = (Q1.y - D.y) / spsi;
    const double dphi = Bezug.Erste ? 0.0 : L.Ab - Bezug.Phi1;
    L.BetaK = M.w3K + dphi;
    L.BetaS = M.w4D + dphi;
    return 0;
}

int RPPLoesen(const TDGBAbm &M, const TKinPunkt &Q1, TDGBLoesung &L)
{
    return RPPLoesen(M, FuehrungBerechnen(M.gamma4), Q1, L);
}

int RPPLoesen(const TDGBAbm &M, const TFuehrung &F, const TKinPunkt &Q1, TDGBLoesung &L)
{
    const double cg = F.c, sg = F.s;
    // s projects Q1 on the guide; link 3 translates with Q1, so K keeps Q1's rates and D, S only
    // their guide components.
    const double s = Q1.x * cg + Q1.y * sg;
    const double eta1 = -Q1.x * sg + Q1.y * cg;
    L.D.x = s * cg - M.e4 * sg;
    L.D.y = s * sg + M.e4 * cg;
    L.K.x = (s + M.x3K) * cg - (eta1 + M.y3K) * sg;
    L.K.y = (s + M.x3K) * sg + (eta1 + M.y3K) * cg;
    L.S.x = (s + M.x4D) * cg - (M.e4 + M.y4D) * sg;
    L.S.y = (s + M.x4D) * sg + (M.e4 + M.y4D) * cg;
    const double sp = Q1.vx * cg + Q1.vy * sg;
    const double spp = Q1.ax * cg + Q1.ay * sg;
    L.D.vx = sp * cg;
    L.D.vy = sp * sg;
    L.D.ax = spp * cg;
    L.D.ay = spp * sg;
    L.K.vx = Q1.vx;
    L.K.vy = Q1.vy;
    L.K.ax = Q1.ax;
    L.K.ay = Q1.ay;
    L.S.vx = L.D.vx;
    L.S.vy = L.D.vy;
    L.S.ax = L.D.ax;
    L.S.ay = L.D.ay;
    L.Ab = s;
    L.AbV = sp;
    L.AbA = spp;
    // Always a right angle, set even without MitMue; this solver never fails.
    L.MueTan = MueRecht;
    L.Mue = 90.0;
    // Weg is eta1 - e4, found through the larger of cg and sg.
    if (F.Cos2Positiv)
        L.Weg = (Q1.y - L.D.y) / cg;
    else
        L.Weg = -(Q1.x - L.D.x) / sg;
    L.BetaK = M.w3K;
    L.BetaS = M.w4D;
    return 0;
}
