#pragma once
// Small linkages for the analysis tests.
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>

#include "selkan/engine/GetriebeDaten.h"
#include "support/KreisSchnitt.h"

namespace kintest {

constexpr double Rad = std::numbers::pi / 180.0;

// An empty, cleared document with the structure S and n positions of a crank turning from
// Phi0 in equal steps of Schritt degrees at Omega rad/s.
inline std::unique_ptr<TGetriebeDaten> Dokument(std::string_view S, int n, double Phi0 = 0,
                                                double Schritt = 2, double Omega = 10)
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    GetrStrukturFromString(D->Struktur, S);
    D->Steuerung.Stellungen = n;
    for (int k = 1; k <= n; ++k) {
        D->Steuerung.Tabelle1.Lage[k] = Phi0 + (k - 1) * Schritt;
        D->Steuerung.Tabelle1.Geschw[k] = Omega;
        D->Steuerung.Tabelle1.Beschl[k] = 0;
    }
    D->Steuerung.Gesetzt = true;
    D->Abmessungen.Gueltig = true;
    D->DatenGueltig = true;
    return D;
}

// Crank 30 about the origin; an RRR group with B0 = (100, 0), r3 = 90, r4 = 70, K = (45, 20).
inline std::unique_ptr<TGetriebeDaten> Viergelenk(int n = 181)
{
    auto D = Dokument("RR_RRR_$", n);
    D->Abmessungen.Antrieb[1].r2 = 30;
    TDGBAbm &G = D->Abmessungen.DGB[1];
    G.xB0 = 100;
    G.r3 = 90;
    G.r4 = 70;
    G.x3K = 45;
    G.y3K = 20;
    return D;
}

// The four-bar with a second RRR group on its coupler point K and the fixed pivot (150, 60).
inline std::unique_ptr<TGetriebeDaten> Sechsgliedrig(int n = 181)
{
    auto D = Viergelenk(n);
    GetrStrukturFromString(D->Struktur, "RR_RRR_RRR_1*$");
    TDGBAbm &G = D->Abmessungen.DGB[2];
    G.xB0 = 150;
    G.yB0 = 60;
    G.r3 = 100;
    G.r4 = 80;
    G.x3K = 50;
    G.y3K = -10;
    return D;
}

// Crank 30 and an RRP group (slider on the x axis, coupler 90).
inline std::unique_ptr<TGetriebeDaten> Schubkurbel(int n = 181)
{
    auto D = Dokument("RR_RRP_$", n);
    D->Abmessungen.Antrieb[1].r2 = 30;
    D->Abmessungen.DGB[1].r3 = 90;
    return D;
}

} // namespace kintest
