/*
 * Measures how far the analysed actual values of a synthesis task lie from its requirements
 * catalogue, and writes optimisation vectors into the document. OptVarWerteSetzen hands each entry
 * of the vector to OptVarWertSetzen. That function either writes a dimension through OptVarWertRef
 * or shifts drive-table positions together with their block. FehlerkriteriumBerechnen combines the
 * actual-value tables with the catalogue's prescribed values and weights, position by position,
 * and adds a penalty when the minimum transmission angle falls short. Its result counts only once
 * FehlerBerechnet has been set at the end of a complete pass.
 */
#include "selkan/engine/OptiFehler.h"

#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/VariablenRegister.h"

#include <algorithm>
#include <cmath>

double WinkelAbstand(double a, double b)
{
    // fmod keeps the sign of b - a, so d lies in -360 … 360 and one step folds it. Example: a =
    // 350, b = 10 gives fmod(-340) = -340, then 20.
    double d = std::fmod(b - a, 360.0); // same as stepping by 360, also for huge differences
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return std::fabs(d);
}

void OptVarWertSetzen(const TOptVariable &V, double x, TGetriebeDaten &D)
{
    if (V.Bindung == OptVarAbmessung) {
        if (double *Wert = OptVarWertRef(V, D))
            *Wert = x;
        return;
    }
    if (V.Bindung != OptVarAntriebstabelle)
        return;
    TGstDoubles &s = D.Steuerung.Tabelle1.Lage;
    const TGstInts &Block = D.Steuerung.blkdef;
    const int P = std::min<int>(D.Steuerung.Stellungen, MaxStellungen);
    // k is the position the variable stands for; k <= 0 addresses the whole table.
    const int k = int(V.Id) - int(VarIdAntrieb);
    if (P < 1 || k > P)
        return;
    // The whole table moves by one delta, so its spacing is kept. Example: s = 10, 20, 30 and x =
    // 15 give 15, 25, 35.
    if (k <= 0) {
        const double Delta = x - s[1];
        for (int j = 2; j <= P; ++j)
            s[j] += Delta;
        s[1] = x;
        return;
    }
    const double Delta = x - s[k];
    // Block 0 means an unblocked position: only s[k] changes. Otherwise every position with the
    // same block number moves by the same delta.
    if (Block[k] != 0)
        for (int j = 1; j <= P; ++j)
            if (j != k && Block[j] == Block[k])
                s[j] += Delta;
    s[k] = x;
}

void OptVarWerteSetzen(TGetriebeDaten &D, const double *X, int N)
{
    TOptimierungsAufgabe &T = D.Aufgabe;
    // X is indexed from 0 and the variables from 1; the loop stops at the smaller of N and Anzahl.
    for (int i = 1; i <= N && i <= T.Anzahl; ++i)
        OptVarWertSetzen(T.Variablen[i], X[i - 1], D);
}

void FehlerkriteriumBerechnen(TIstWerte &I, const TForderungskatalog &K, TFehlerkrit Kriterium, double MueMinSoll,
                              const TDGBErgebnis *Ergebnis)
{
    // Cleared first, so invalid actual values leave the flag false and any old Fehler is not taken
    // as current.
    I.FehlerBerechnet = false;
    if (!I.Gueltig)
        return;
    const bool Gauss = Kriterium == FKR_Gauss;
    const int P = std::min<int>(I.Stellungen, MaxStellungen);
    const int Klasse = I.Klasse;
    const TGstDoubles &A1 = I.Tabelle[1], &A2 = I.Tabelle[2], &A3 = I.Tabelle[3];
    const TGstDoubles &T0 = K.T[0], &T1 = K.T[1], &T2 = K.T[2], &T3 = K.T[3];
    const TGstDoubles &T4 = K.T[4], &T5 = K.T[5], &T6 = K.T[6], &T7 = K.T[7];

    // The guided point's speed: K for 128 and 132, S for 129 and 133, none for plane tasks. Taken
    // from the velocity itself, since the objective's analysis leaves the magnitudes out.
    const TPunktTabelle *Speed = nullptr;
    if (KlasseFuehrung(Klasse) && Ergebnis != nullptr) {
        if (Klasse == 128 || Klasse == 132)
            Speed = &Ergebnis->K;
        else if (Klasse == 129 || Klasse == 133)
            Speed = &Ergebnis->S;
    }

    double Fehler = 0.0;
    for (int i = 1; i <= P; ++i) {
        double Term = 0.0;
        if (KlasseUebertragung(Klasse)) {
            // A path output is compared as a plain distance, and a rotary output as an angle
            // folded by WinkelAbstand.
            const double e = I.SchieberAbtrieb ? std::fabs(A1[i] - T0[i]) : WinkelAbstand(T0[i], A1[i]);
            if (Gauss) {
                const double a = T1[i] * e, b = T3[i] * (A2[i] - T2[i]), c = T5[i] * (A3[i] - T4[i]);
                Term = a * a + b * b + c * c;
            } else {
                Term = T1[i] * e + T3[i] * std::fabs(A2[i] - T2[i]) + T5[i] * std::fabs(A3[i] - T4[i]);
            }
        } else if (KlasseFuehrung(Klasse)) {
            const double a = T1[i] * (A1[i] - T0[i]), b = T3[i] * (A2[i] - T2[i]);
            // A term weighted 0 is that 0 (with the weight's sign) whenever its difference is
            // finite; the angle's remainder and the speed are then not needed.
            const double c = T5[i] == 0.0 && std::isfinite(A3[i] - T4[i]) ? T5[i] : T5[i] * WinkelAbstand(T4[i], A3[i]);
            double d;
            // Same shortcut for the speed term. The 1e150 bound keeps vx * vx from overflowing to
            // infinity, which times a weight of 0 would give NaN.
            if (T7[i] == 0.0 && std::isfinite(T6[i]) &&
                (Speed == nullptr || (std::fabs(Speed->vx[i]) < 1e150 && std::fabs(Speed->vy[i]) < 1e150))) {
                d = T7[i];
            } else {
                const double v = Speed != nullptr ? std::sqrt(Speed->vx[i] * Speed->vx[i] + Speed->vy[i] * Speed->vy[i]) : 0.0;
                d = T7[i] * std::fabs(v - T6[i]);
            }
            // Under Chebyshev, the two position deviations count as one distance, and the angle
            // and speed terms are added to it.
            Term = Gauss ? a * a + b * b + c * c + d * d : std::sqrt(a * a + b * b) + c + d;
        }
        // Gauss sums the terms; Chebyshev keeps the largest. Fehler starts at 0, so a negative
        // term never wins.
        if (Gauss)
            Fehler += Term;
        else if (Term > Fehler)
            Fehler = Term;
    }
    if (I.MueMin < MueMinSoll) {
        // 30 per degree short. Example: MueMin 35 and MueMinSoll 40 give p = 150, which Gauss adds
        // as 22500.
        const double p = 30.0 * (MueMinSoll - I.MueMin);
        Fehler += Gauss ? p * p : p;
    }
    I.Fehler = Fehler;
    I.FehlerBerechnet = true;
}
