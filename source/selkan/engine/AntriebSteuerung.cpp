/*
 * Keeps the drive control record: its defaults, copying and change test over the used positions,
 * the mapping of mode to motion law, and the filling of the position tables of one or two drives.
 * Each table holds position, velocity and acceleration per position, indexed from 1 to the
 * position count. Single-value laws store row 1 (and, for law 0, also the last position), and this
 * code spreads them over the rows. The second table either follows the first through a constant
 * ratio or is spread from its own single values.
 */
#include "selkan/engine/AntriebSteuerung.h"

#include <algorithm>
#include <cmath>

namespace {

// Degrees per radian: rotary drives keep positions in degrees, while velocity and acceleration
// enter the position formula per radian.
constexpr double GradProRad = 57.29577951308232;

// Position counts outside 1 … MaxStellungen are clamped so that every loop over the tables stays
// inside their index range.
int Begrenzt(int n)
{
    return std::clamp(n, 1, MaxStellungen);
}

// Drive types 1, 3 and 6 get the degree factor; every other type uses the factor 1.
bool Drehantrieb(int Antrieb)
{
    return Antrieb == 1 || Antrieb == 3 || Antrieb == 6;
}

// Absolute tolerance of 1e-6, so rounding noise left by editing does not count as a change.
bool Abweichung(double a, double b)
{
    return std::fabs(a - b) > 1e-6;
}

// Laws 0 and 1 store single values: spread them over the positions.
void EinzelwerteVerteilen(int Gesetz, int n, TGstDoubles &s, TGstDoubles &v, TGstDoubles &a)
{
    // Law 0 interpolates rows 2 … n−1 linearly between the first and last position: n = 5, s1 = 0,
    // s5 = 40 gives 10, 20, 30.
    if (Gesetz == 0 && n > 2)
        for (int k = 2; k <= n - 1; ++k) s[k] = s[1] + (k - 1) * (s[n] - s[1]) / (n - 1);
    // Both laws copy the velocity and acceleration of row 1 to every row; law 3 and any other law
    // are left as they are.
    if (Gesetz == 0 || Gesetz == 1)
        for (int k = 2; k <= n; ++k) {
            v[k] = v[1];
            a[k] = a[1];
        }
}

} // namespace

void AntriebTabelleInit(TAntriebTabelle &T)
{
    // Defaults per row: position 0, velocity 1.0, acceleration 0.
    T.Lage.Fill(0.0);
    T.Geschw.Fill(1.0);
    T.Beschl.Fill(0.0);
}

void AntriebSteuerungInit(TAntriebSteuerung &C)
{
    C.Stellungen = 1;
    C.Uebersetzung = 1.0;
    C.Intervall = 1.0;
    AntriebTabelleInit(C.Tabelle1);
    AntriebTabelleInit(C.Tabelle2);
    C.blkdef.Fill(0);
    // Mode 3 maps to law 2 in AntriebSteuerungGesetz.
    C.Modus = 3;
    C.KonstanteUebersetzung = true;
    C.Gesetzt = false;
}

void AntriebSteuerungCopy(TAntriebSteuerung &Dest, const TAntriebSteuerung *Src)
{
    // A null source leaves Dest untouched.
    if (!Src) return;
    Dest.Stellungen = Src->Stellungen;
    Dest.Uebersetzung = Src->Uebersetzung;
    Dest.Intervall = Src->Intervall;
    // Only the first n rows are copied; rows beyond the source count are reset to the defaults, so
    // Dest keeps none of its own old values there.
    const int n = Begrenzt(Src->Stellungen);
    AntriebTabelleInit(Dest.Tabelle1);
    AntriebTabelleInit(Dest.Tabelle2);
    Dest.blkdef.Fill(0);
    for (int k = 1; k <= n; ++k) {
        Dest.Tabelle1.Lage[k] = Src->Tabelle1.Lage[k];
        Dest.Tabelle1.Geschw[k] = Src->Tabelle1.Geschw[k];
        Dest.Tabelle1.Beschl[k] = Src->Tabelle1.Beschl[k];
        Dest.Tabelle2.Lage[k] = Src->Tabelle2.Lage[k];
        Dest.Tabelle2.Geschw[k] = Src->Tabelle2.Geschw[k];
        Dest.Tabelle2.Beschl[k] = Src->Tabelle2.Beschl[k];
        Dest.blkdef[k] = Src->blkdef[k];
    }
    Dest.Modus = Src->Modus;
    Dest.KonstanteUebersetzung = Src->KonstanteUebersetzung;
    Dest.Gesetzt = Src->Gesetzt;
}

bool AntriebSteuerungChanged(const TAntriebSteuerung &A, const TAntriebSteuerung *B)
{
    // Without a set comparison record there is nothing to differ from, so the answer is false; an
    // unset A against a set B is always a change.
    if (!B || !B->Gesetzt) return false;
    if (!A.Gesetzt) return true;
    if (A.Stellungen != B->Stellungen) return true;
    if (Abweichung(A.Uebersetzung, B->Uebersetzung) || Abweichung(A.Intervall, B->Intervall)) return true;
    // The counts are already equal here, so n is their common count, clamped.
    const int n = Begrenzt(std::min(A.Stellungen, B->Stellungen));
    for (int k = 1; k <= n; ++k) {
        for (int t = 1; t <= 2; ++t) {
            const TAntriebTabelle &Ta = t == 1 ? A.Tabelle1 : A.Tabelle2;
            const TAntriebTabelle &Tb = t == 1 ? B->Tabelle1 : B->Tabelle2;
            if (Abweichung(Ta.Lage[k], Tb.Lage[k]) || Abweichung(Ta.Geschw[k], Tb.Geschw[k]) ||
                Abweichung(Ta.Beschl[k], Tb.Beschl[k]))
                return true;
        }
        if (A.blkdef[k] != B->blkdef[k]) return true;
    }
    // Texts are compared over A's positions only.
    for (int k = 1; k <= Begrenzt(A.Stellungen); ++k)
        if (A.GSTText[k] != B->GSTText[k]) return true;
    return A.Modus != B->Modus || A.KonstanteUebersetzung != B->KonstanteUebersetzung;
}

void AntriebSteuerungBlkdefClear(TAntriebSteuerung &C)
{
    C.blkdef.Fill(0);
}

int AntriebSteuerungGesetz(const TAntriebSteuerung &C)
{
    // Modes 2, 3 and 4 give laws 1, 2 and 3; any other mode gives law 0.
    switch (C.Modus) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

void AntriebTabelleBerechnen(TAntriebTabelle &T, int n, int Antrieb, double dt)
{
    const double f = Drehantrieb(Antrieb) ? GradProRad : 1.0;
    const double s1 = T.Lage[1], v1 = T.Geschw[1], a1 = T.Beschl[1];
    n = std::min(n, MaxStellungen);
    for (int k = 2; k <= n; ++k) {
        // Uniform acceleration from the row 1 values at time (k−1)·dt. For a rotary drive with s1
        // = 0, v1 = 1, a1 = 0 and dt = 0.5, row 3 has t = 1 and position 57.2958.
        const double t = (k - 1) * dt;
        T.Beschl[k] = a1;
        T.Geschw[k] = v1 + a1 * t;
        T.Lage[k] = s1 + f * (v1 * t + a1 * t * t / 2);
    }
}

void AntriebTabelleUebersetzen(TAntriebTabelle &Dest, const TAntriebTabelle &Src, int n, double i)
{
    // A ratio near zero is taken as 1, so the division below never uses it.
    if (std::fabs(i) < 1e-6) i = 1.0;
    n = std::min(n, MaxStellungen);
    for (int k = 1; k <= n; ++k) {
        // Row 1 position of Dest is kept, and later rows add the source increments divided by i: i
        // = 2, source 0, 10, 30 and a Dest start of 5 give 5, 10, 20.
        if (k > 1) Dest.Lage[k] = Dest.Lage[k - 1] + (Src.Lage[k] - Src.Lage[k - 1]) / i;
        Dest.Geschw[k] = Src.Geschw[k] / i;
        Dest.Beschl[k] = Src.Beschl[k] / i;
    }
}

double AntriebZeitschritt(const TAntriebTabelle &T, int n, int Antrieb)
{
    // Inverts AntriebTabelleBerechnen from rows 1 and 2. With an acceleration, the velocity change
    // gives the step; otherwise the position change (back in radians for rotary drives) is divided
    // by the velocity. The result is 1.0 when neither can be used.
    if (n <= 1) return 1.0;
    if (std::fabs(T.Beschl[1]) > 1e-6) return (T.Geschw[2] - T.Geschw[1]) / T.Beschl[1];
    double d = T.Lage[2] - T.Lage[1];
    if (Drehantrieb(Antrieb)) d /= GradProRad;
    if (std::fabs(T.Geschw[1]) > 1e-6) return d / T.Geschw[1];
    return 1.0;
}

void AntriebsgesetzInit(TAntriebsgesetz &G)
{
    G = TAntriebsgesetz{};
}

void AntriebsgesetzFuellen(const TAntriebsgesetz &G, TAntriebTabelle &Tabelle1, double Intervall)
{
    const int n = Begrenzt(G.Stellungen);
    const int Gesetz = G.Gesetz();
    EinzelwerteVerteilen(Gesetz, n, Tabelle1.Lage, Tabelle1.Geschw, Tabelle1.Beschl);
    // Law 3 computes the table from row 1 and Intervall for drive types 1 … 4; other types only
    // copy velocity and acceleration and keep the entered positions.
    if (Gesetz == 3) {
        if (G.Antrieb >= 1 && G.Antrieb <= 4) {
            AntriebTabelleBerechnen(Tabelle1, n, G.Antrieb, Intervall);
        } else {
            for (int k = 2; k <= n; ++k) {
                Tabelle1.Geschw[k] = Tabelle1.Geschw[1];
                Tabelle1.Beschl[k] = Tabelle1.Beschl[1];
            }
        }
    }
}

void AntriebsgesetzZweitenFuellen(const TAntriebsgesetz &G, const TAntriebTabelle &Tabelle1,
                                  TAntriebTabelle &Tabelle2)
{
    const int n = Begrenzt(G.Stellungen);
    // With a constant ratio the second table is derived from the first; when no ratio is held, 1.0
    // is used.
    if (G.Flags & GesetzKonstanteUebersetzung) {
        AntriebTabelleUebersetzen(Tabelle2, Tabelle1, n, G.Uebersetzung ? *G.Uebersetzung : 1.0);
    } else {
        EinzelwerteVerteilen(G.Gesetz(), n, Tabelle2.Lage, Tabelle2.Geschw, Tabelle2.Beschl);
    }
}
