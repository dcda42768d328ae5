#pragma once
// Two-circle intersection the textbook way, the independent reference of the linkage solver
// tests.
#include <cmath>

// The point at r1 from P1 and r2 from P2 that lies left of P1->P2 (Left) or right of it.
inline void KreisSchnitt(double x1, double y1, double r1, double x2, double y2, double r2, bool Left, double &x,
                         double &y)
{
    const double d = std::hypot(x2 - x1, y2 - y1);
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(r1 * r1 - a * a);
    const double ux = (x2 - x1) / d, uy = (y2 - y1) / d;
    const double s = Left ? 1.0 : -1.0;
    x = x1 + a * ux - s * h * uy;
    y = y1 + a * uy + s * h * ux;
}
