#pragma once
// The error of a synthesis task: how far the analysed actual values lie from the requirements
// catalogue (Gauss: sum of squares, Chebyshev: largest deviation, plus the penalty of a missed
// minimum transmission angle), and writing a variable vector into the document it belongs to.
#include "selkan/engine/OptiAufgabe.h"

#include <cstdint>

struct TGetriebeDaten;

// The error criterion of an optimisation.
enum TFehlerkrit : uint8_t { FKR_Gauss = 0, FKR_Tschebyschev = 1 };

// |b - a| with b - a brought into -180 ... 180 by steps of 360 (degrees).
double WinkelAbstand(double a, double b);

// Writes x into the document through the bound variable V. A drive-table variable of position k
// moves the positions of its block with it (k = 0: the whole table); one whose position lies
// beyond the document's positions writes nothing.
void OptVarWertSetzen(const TOptVariable &V, double x, TGetriebeDaten &D);
// X[0 ... N-1] through the bound variables 1 ... N of the document's task.
void OptVarWerteSetzen(TGetriebeDaten &D, const double *X, int N);

// The error of the actual values I against the catalogue K: sets I.FehlerBerechnet and I.Fehler
// when the actual values are valid. MueMinSoll in degrees, 0 for none. Ergebnis is the result
// block the values came from (IstWerteErgebnis), which gives the guided point's speed.
void FehlerkriteriumBerechnen(TIstWerte &I, const TForderungskatalog &K, TFehlerkrit Kriterium, double MueMinSoll,
                              const TDGBErgebnis *Ergebnis = nullptr);
