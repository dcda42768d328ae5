#pragma once
// Closed-form kinematics of one element (a drive or a two-link group) in one position.
// The functions here work on plain values only; the analysis binds them to the result blocks.
// Every solver returns 0 on success or the analysis error code (1 singular, 2 not assemblable,
// 4 impossible dimension); on an error the output is incomplete and must not be stored.

#include "selkan/engine/Abmessungen.h"

#include <limits>

// Position, velocity and acceleration of one point.
struct TKinPunkt
{
    double x = 0, y = 0, vx = 0, vy = 0, ax = 0, ay = 0;
};

// Direction of (x, y) by the half-angle formula, degrees in (-180, 180]; 180 for the zero vector
// and whenever x + |(x, y)| <= 1e-10.
double Richtung(double x, double y);
// The same in radians.
double RichtungRad(double x, double y);
// Magnitude and half-angle direction (degrees) of a vector.
void PolarForm(double x, double y, double &Betrag, double &Winkel);
// |atan(t)| in degrees, 0 ... 90; exactly 90 for an infinite t.
double Uebertragungswinkel(double t);
// The tangent of a right transmission angle.
constexpr double MueRecht = std::numeric_limits<double>::infinity();

// Fixed geometry of an element, the same in every position of a run. The analysis keeps it in
// the result block and computes it again only when the dimension it comes from changes; the
// solvers that take the plain dimensions compute it per call.
// Cosine and sine of a guide direction (degrees) and whether cos 2 gamma > 0.
struct TFuehrung
{
    bool Gesetzt = false;
    double Grad = 0;
    double c = 1, s = 0;
    bool Cos2Positiv = true;
};
TFuehrung FuehrungBerechnen(double Grad);
// A fixed vector: magnitude, half-angle direction (radians) and its cosine and sine.
struct TPolarFest
{
    bool Gesetzt = false;
    double x = 0, y = 0;
    double Betrag = 0, Rad = 0, c = 1, s = 0;
};
TPolarFest PolarFestBerechnen(double x, double y);
// A crank angle (degrees) with the cosine and sine of it in radians. The analysis keeps one per
// position: an optimisation analyses the same drive angles again and again, so only an angle
// that changed (bit for bit) is taken again. The default is the angle 0.
struct TKurbelWinkel
{
    double Grad = 0;
    double c = 1, s = 0;
};
TKurbelWinkel KurbelWinkelBerechnen(double PhiGrad);

// Crank turning about A0 with the pin A at r2 and the auxiliary point H at (x2H, y2H) in the crank
// frame. Phi in degrees, Omega rad/s, Alpha rad/s^2. H equals A when it is not used.
int KurbelLoesen(double xA0, double yA0, double r2, double x2H, double y2H, bool HBenutzt,
                 double PhiGrad, double Omega, double Alpha, TKinPunkt &A, TKinPunkt &H);
// The same with H in the crank frame given as fixed vector (nullptr when H is not used) and the
// angle taken beforehand.
int KurbelLoesen(double xA0, double yA0, double r2, const TPolarFest *HFest,
                 const TKurbelWinkel &Phi, double Omega, double Alpha, TKinPunkt &A, TKinPunkt &H);

// Slider on a guide of direction Gamma2 (degrees) at the distance e2 from the origin;
// s in mm, v mm/s, a mm/s^2.
void SchieberLoesen(double e2, double Gamma2, double x2H, double y2H, bool HBenutzt, double s,
                    double v, double a, TKinPunkt &A, TKinPunkt &H);
void SchieberLoesen(double e2, const TFuehrung &G, double x2H, double y2H, bool HBenutzt,
                    double s, double v, double a, TKinPunkt &A, TKinPunkt &H);

// Cylinder from H0 to the lever point H; the lever turns about A0 and carries H at rh and the
// crank point A at r2, turned by Delta (degrees). w is the cylinder length.
int KolbenLoesen(double xA0, double yA0, double xH0, double yH0, double r2, double rh,
                 double Delta, int bb, double w, double wp, double wpp, TKinPunkt &A,
                 TKinPunkt &H);
// The same with A0 - H0 given as fixed vector.
int KolbenLoesen(double xA0, double yA0, const TPolarFest &A0H0, double r2, double rh,
                 double Delta, int bb, double w, double wp, double wpp, TKinPunkt &A,
                 TKinPunkt &H);

// What the plane angles refer to: the reference position of the same run (position 1 when
// the group could be solved there).
struct TEbenenBezug
{
    bool Erste = true;          // this is the reference position
    double RichtungK0 = 0;      // direction of D - Q1 there (degrees)
    double RichtungS0 = 0;      // direction of D - Q2 there (degrees)
    double Phi1 = 0;            // output angle there (degrees)
};

// The results of one group in one position.
struct TDGBLoesung
{
    TKinPunkt D, K, S;
    double Ab = 0, AbV = 0, AbA = 0; // output: angle (deg, rad/s, rad/s^2) or path (mm ...)
    double Mue = 90;                 // transmission angle, degrees; left as it is without MitMue
    // The tangent the transmission angle comes from (infinite at 90 degrees):
    // Mue = Uebertragungswinkel(MueTan). Without MitMue the solver leaves the atan to its caller,
    // who needs only the smallest angle of a run and takes it from the smallest |MueTan|.
    double MueTan = 0;
    bool MitMue = true;
    double Weg = 0;                  // slider travel (RPR, RPP)
    double BetaK = 0, BetaS = 0;     // plane angles of K and S, degrees
    double RichtungK = 0, RichtungS = 0; // directions of D - Q1 and D - Q2 (RRR, RRP)
};

// Group types 1 and 5, 2, 3 and 6, 4.
int RRRLoesen(const TDGBAbm &M, const TKinPunkt &Q1, const TKinPunkt &Q2,
              const TEbenenBezug &Bezug, TDGBLoesung &L);
int RRPLoesen(const TDGBAbm &M, const TKinPunkt &Q1, const TEbenenBezug &Bezug,
              TDGBLoesung &L);
int RPRLoesen(const TDGBAbm &M, const TKinPunkt &Q1, const TKinPunkt &Q2,
              const TEbenenBezug &Bezug, TDGBLoesung &L);
int RPPLoesen(const TDGBAbm &M, const TKinPunkt &Q1, TDGBLoesung &L);
// Types 2 and 4 with the guide of gamma4 given.
int RRPLoesen(const TDGBAbm &M, const TFuehrung &F, const TKinPunkt &Q1,
              const TEbenenBezug &Bezug, TDGBLoesung &L);
int RPPLoesen(const TDGBAbm &M, const TFuehrung &F, const TKinPunkt &Q1, TDGBLoesung &L);
