#pragma once
// Instantaneous poles of an analysed position: the primary poles known from the structure,
// then the rest by the three-pole theorem.
#include "selkan/engine/PolTabelle.h"

struct TGetriebeDaten;

// Result of intersecting two pole lines.
struct TPolSchnitt {
    bool Gefunden = false;
    bool Unendlich = false;
    double x = 0, y = 0; // point, or unit direction with y >= 0
    int Regel = 0;       // construction case 1 … 5
};

// P(i, j) from P(i, g), P(j, g) (line 1) and P(i, h), P(j, h) (line 2); all four defined.
TPolSchnitt PolKonstruieren(const TPolEintrag &P1, const TPolEintrag &P2, const TPolEintrag &P3,
                            const TPolEintrag &P4);

void PoleBerechnen(TGetriebeDaten &D, int k);
void PoleVervollstaendigen(TGetriebeDaten &D, int k);
void PoleVollstaendigPruefen(TGetriebeDaten &D);
