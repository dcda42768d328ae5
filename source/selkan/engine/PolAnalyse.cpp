/*
 * Computes the instantaneous poles between the links of a mechanism for one position and stores
 * them in D.Pole. PoleBerechnen clears the position's block when it was written, then enters the
 * poles that follow directly from the structure: the drive, each group's joints and guides, links
 * hinged at a coinciding inner joint, links sharing the crank pin, and coinciding fixed pivots.
 * PoleVervollstaendigen then fills the missing pairs one at a time. Each new pole (i, j) is the
 * intersection of the line through poles (i, g) and (j, g) with the line through (i, h) and (j,
 * h). Poles at infinity are stored as unit directions. PoleVollstaendigPruefen then flags the
 * document from the per-position pole counts.
 */
#include "selkan/engine/PolAnalyse.h"

#include <algorithm>
#include <cmath>

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/KinLoeser.h"

namespace {

// PolEps bounds degenerate directions and parallel lines. Intersections farther than PolFern from
// the origin count as infinite. Points closer than GelenkEps coincide.
constexpr double PolEps = 1e-5;
constexpr double PolFern = 100000.0;
constexpr double GelenkEps = 1e-10;

struct TPunkt2 {
    double x = 0, y = 0;
};

// Normalises to unit length and flips so y is never negative, so a direction and its opposite give
// one pole; (0, -2) becomes (0, 1). A zero or NaN length fails the test !(l > 0) and gives no
// pole.
TPolSchnitt Unendlich(double x, double y, int Regel)
{
    TPolSchnitt S;
    const double l = std::hypot(x, y);
    if (!(l > 0)) return S;
    x /= l;
    y /= l;
    if (y < 0) {
        x = -x;
        y = -y;
    }
    S.Gefunden = true;
    S.Unendlich = true;
    S.x = x;
    S.y = y;
    S.Regel = Regel;
    return S;
}

// Intersection of the line through P1, P2 with the line through P3, P4.
TPolSchnitt Schneiden(TPunkt2 P1, TPunkt2 P2, TPunkt2 P3, TPunkt2 P4, int Regel)
{
    TPolSchnitt S;
    const double d1x = P2.x - P1.x, d1y = P2.y - P1.y;
    const double d2x = P3.x - P4.x, d2y = P3.y - P4.y;
    if ((std::fabs(d1x) < PolEps && std::fabs(d1y) < PolEps) ||
        (std::fabs(d2x) < PolEps && std::fabs(d2y) < PolEps))
        return S;
    // Example: P1 = (0, 0), P2 = (1, 0), P3 = (2, 1), P4 = (2, -1) give m = -2 and t = -2, so x =
    // 2, y = 0.
    const double m = d1y * d2x - d1x * d2y;
    // Parallel lines. Horizontal ones are compared by y, others by their x at y = 0. Coinciding
    // lines give no point; distinct parallels meet at infinity along the first line.
    if (std::fabs(m) < PolEps) {
        bool gleich;
        if (std::fabs(d1y) < PolEps || std::fabs(d2y) < PolEps)
            gleich = std::fabs(P1.y - P3.y) < PolEps;
        else
            gleich = std::fabs((P1.x - P1.y * d1x / d1y) - (P3.x - P3.y * d2x / d2y)) < PolEps;
        if (gleich) return S;
        return Unendlich(d1x, d1y, Regel);
    }
    const double t = (d2x * (P1.y - P3.y) - d2y * (P1.x - P3.x)) / m;
    const double x = P1.x - t * d1x, y = P1.y - t * d1y;
    // A very distant intersection becomes the direction from the origin to it.
    if (std::hypot(x, y) > PolFern) return Unendlich(x, y, Regel);
    S.Gefunden = true;
    S.x = x;
    S.y = y;
    S.Regel = Regel;
    return S;
}

TPunkt2 Punkt(const TPolEintrag &P)
{
    return {P.x, P.y};
}

// An infinite pole stands for the point one unit from its partner in its direction.
TPunkt2 Ersatz(const TPolEintrag &Unendl, const TPolEintrag &Partner)
{
    return {Partner.x + Unendl.x, Partner.y + Unendl.y};
}

// Groups whose input has no table use the given fixed point.
TPunkt2 TabellenPunkt(const TPunktTabelle *T, int k, double x0, double y0)
{
    if (!T) return {x0, y0};
    return {T->x[k], T->y[k]};
}

} // namespace

TPolSchnitt PolKonstruieren(const TPolEintrag &P1, const TPolEintrag &P2, const TPolEintrag &P3,
                            const TPolEintrag &P4)
{
    const bool u1 = P1.Unendlich, u2 = P2.Unendlich, u3 = P3.Unendlich, u4 = P4.Unendlich;
    // The number of infinite poles selects the construction; Regel 1 … 5 records which case
    // produced the pole.
    const int n = int(u1) + int(u2) + int(u3) + int(u4);
    switch (n) {
    case 0:
        return Schneiden(Punkt(P1), Punkt(P2), Punkt(P3), Punkt(P4), 1);
    case 1:
        return Schneiden(u1 ? Ersatz(P1, P2) : Punkt(P1), u2 ? Ersatz(P2, P1) : Punkt(P2),
                         u3 ? Ersatz(P3, P4) : Punkt(P3), u4 ? Ersatz(P4, P3) : Punkt(P4), 2);
    case 2: {
        if ((u1 && u2) || (u3 && u4)) {
            // One line is the line at infinity: the pole lies at infinity along the other.
            const TPolEintrag &A = u1 ? P3 : P1;
            const TPolEintrag &B = u1 ? P4 : P2;
            const double dx = B.x - A.x, dy = B.y - A.y;
            if (std::hypot(dx, dy) <= PolEps) return {};
            return Unendlich(dx, dy, 4);
        }
        return Schneiden(u1 ? Ersatz(P1, P2) : Punkt(P1), u2 ? Ersatz(P2, P1) : Punkt(P2),
                         u3 ? Ersatz(P3, P4) : Punkt(P3), u4 ? Ersatz(P4, P3) : Punkt(P4), 3);
    }
    case 3: {
        // The line that keeps a finite pole meets the line at infinity in its own direction.
        const TPolEintrag &R = (!u1 || !u2) ? (u1 ? P1 : P2) : (u3 ? P3 : P4);
        return Unendlich(R.x, R.y, 5);
    }
    default:
        // All four poles are infinite, so nothing is found.
        return {};
    }
}

void PoleBerechnen(TGetriebeDaten &D, int k)
{
    TAnalyseDaten &R = D.Analyse;
    const TGetriebeStruktur &S = D.Struktur;
    TPolTabelle &T = D.Pole;
    // k is clamped to 1 … min(Stellungen, MaxStellungen), and to 1 when there are no positions.
    k = std::clamp(k, 1, std::max(1, std::min(R.Stellungen, MaxStellungen)));
    // The table notes every write, so a position nothing wrote to since the last clearing (the
    // run's start clears them all) is clean already; clearing it again doubled the pole pass.
    if (T.Belegt[k])
        PolTabelleClear(T, k);
    const int antrieb = S.Antrieb;
    const TAntriebErgebnis &A1 = *R.Antrieb[1];
    const TAntriebErgebnis &A2 = *R.Antrieb[2];

    // 1. The drive.
    const bool drehend = antrieb == 1 || antrieb == 3 || antrieb == 5 || antrieb == 6;
    if (drehend) PolSetzen(T, k, 1, 2, A1.Abm.xA0, A1.Abm.yA0);
    if (antrieb == 6) {
        // Pole 2-5 lies on the line through both pivots. Example: A0 = (0, 0), B = (10, 0), w1 =
        // 1, w2 = 2 give q = 0.5 and the pole (20, 0). When w2 is near 0 or the pivots coincide,
        // the first pivot is used.
        const double ax = A1.Abm.xA0, ay = A1.Abm.yA0, bx = A2.Abm.xA0, by = A2.Abm.yA0;
        PolSetzen(T, k, 1, 5, bx, by);
        const double w1 = A1.Geschw[k], w2 = A2.Geschw[k];
        if (std::fabs(w2) <= PolEps || std::hypot(bx - ax, by - ay) <= PolEps) {
            PolSetzen(T, k, 2, 5, ax, ay);
        } else {
            const double q = w1 / w2;
            if (std::fabs(1.0 - q) <= PolEps)
                PolUnendlichSetzen(T, k, 2, 5, Richtung(bx - ax, by - ay));
            else
                PolSetzen(T, k, 2, 5, bx + (bx - ax) * q / (1.0 - q), by + (by - ay) * q / (1.0 - q));
        }
    }
    if (antrieb == 2 || antrieb == 4) PolUnendlichSetzen(T, k, 1, 2, A1.Abm.gamma2 + 90.0);

    // 2. The joints and guides of every group.
    const int n = std::min(R.DGBAnzahl, MaxDGB);
    for (int i = 1; i <= n; ++i) {
        const TDGBErgebnis &G = *R.DGB[i];
        const int typ = S.DGBTyp[i];
        if (typ < 1 || typ > 6) continue;
        // b and c = b + 1 are the group's two links. r is the link its first input sits on; t is
        // the link of the second input, or 1 when the group has none.
        const int b = DGBKoppelGlied(antrieb, i), c = b + 1;
        const int r = i == 1 ? 2 : AnschlussGlied(antrieb, S.Anschluss1[i]);
        int t = 1;
        if (DGBZweiPunkte(typ)) t = i == 1 ? 5 : AnschlussGlied(antrieb, S.Anschluss2[i]);
        const TPunkt2 q1 = TabellenPunkt(G.Eingang1.Tabelle, k, G.Abm.xB0, G.Abm.yB0);
        const TPunkt2 q2 = TabellenPunkt(G.Eingang2.Tabelle, k, G.Abm.xB0, G.Abm.yB0);
        const TPunkt2 d{G.D.x[k], G.D.y[k]};
        PolSetzen(T, k, r, b, q1.x, q1.y);
        // Types 1, 2 and 5 join b and c at D. Type 4 slides along gamma4. Types 3 and 6 slide
        // perpendicular to the line from the input to D.
        if (typ == 1 || typ == 2 || typ == 5)
            PolSetzen(T, k, b, c, d.x, d.y);
        else if (typ == 4)
            PolUnendlichSetzen(T, k, b, c, G.Abm.gamma4);
        else
            PolUnendlichSetzen(T, k, b, c, Richtung(d.x - q1.x, d.y - q1.y) + 90.0);
        if (typ == 5 || typ == 6)
            PolSetzen(T, k, c, t, q2.x, q2.y);
        else if (typ == 1 || typ == 3)
            PolSetzen(T, k, c, t, G.Abm.xB0, G.Abm.yB0);
        else
            PolUnendlichSetzen(T, k, c, t, G.Abm.gamma4 + 90.0);
    }

    // 3. Links hinged at a point K or S that coincides with the inner joint D of its group.
    RangeArray<int, 1, MaxDGB> erster{};
    for (int j = 2; j <= n; ++j) {
        const int typJ = S.DGBTyp[j];
        if (typJ < 1 || typJ > 6) continue;
        for (int e = 1; e <= (DGBZweiPunkte(typJ) ? 2 : 1); ++e) {
            const int code = e == 1 ? S.Anschluss1[j] : S.Anschluss2[j];
            if (code < 3) continue;
            // An odd code names point K of group g, an even one S. Code 5 gives K of group 2, code
            // 4 gives S of group 1. Only earlier groups with a revolute inner joint qualify.
            const int g = (code - 1) / 2;
            if (g < 1 || g >= j) continue;
            const int typG = S.DGBTyp[g];
            if (typG != 1 && typG != 2 && typG != 5) continue;
            const TDGBErgebnis &G = *R.DGB[g];
            const TPunktTabelle &P = code % 2 == 1 ? G.K : G.S;
            const double px = P.x[k], py = P.y[k], dx = G.D.x[k], dy = G.D.y[k];
            if (std::fabs(px - dx) > GelenkEps || std::fabs(py - dy) > GelenkEps) continue;
            const int glied = e == 1 ? DGBKoppelGlied(antrieb, j) : DGBSchwingeGlied(antrieb, j);
            const int anderes =
                code % 2 == 1 ? DGBSchwingeGlied(antrieb, g) : DGBKoppelGlied(antrieb, g);
            PolSetzen(T, k, glied, anderes, px, py);
            // The first link hinged at D is remembered, so each later one also gets its pole with
            // it at D.
            if (erster[g] == 0)
                erster[g] = glied;
            else
                PolSetzen(T, k, glied, erster[g], dx, dy);
        }
    }

    // 4. Links hinged at the crank pin A(2).
    {
        RangeArray<int, 1, 2 * MaxDGB> an{};
        int m = 0;
        // The first group's coupler always sits on the crank pin; later groups join when their
        // connection code is 1. Every pair of these links gets the pin's position as its pole.
        if (n >= 1) an[++m] = DGBKoppelGlied(antrieb, 1);
        for (int j = 2; j <= n; ++j) {
            const int typJ = S.DGBTyp[j];
            if (typJ < 1 || typJ > 6) continue;
            if (S.Anschluss1[j] == 1) an[++m] = DGBKoppelGlied(antrieb, j);
            if (DGBZweiPunkte(typJ) && S.Anschluss2[j] == 1) an[++m] = DGBSchwingeGlied(antrieb, j);
        }
        const double ax = A1.A.x[k], ay = A1.A.y[k];
        for (int p = 1; p < m; ++p)
            for (int q = p + 1; q <= m; ++q) PolSetzen(T, k, an[p], an[q], ax, ay);
    }

    // 5. Links turning about coinciding fixed pivots.
    {
        struct TDrehung {
            int Glied;
            double x, y;
        };
        RangeArray<TDrehung, 1, MaxDGB + 2> dreh{};
        int m = 0;
        if (drehend) dreh[++m] = {2, A1.Abm.xA0, A1.Abm.yA0};
        if (antrieb == 6) dreh[++m] = {5, A2.Abm.xA0, A2.Abm.yA0};
        // Rockers of types 1 and 3 turn about B0. Each pair with coinciding pivots gets the
        // midpoint as its pole.
        for (int i = 1; i <= n; ++i)
            if (S.DGBTyp[i] == 1 || S.DGBTyp[i] == 3)
                dreh[++m] = {DGBSchwingeGlied(antrieb, i), R.DGB[i]->Abm.xB0, R.DGB[i]->Abm.yB0};
        for (int p = 1; p < m; ++p)
            for (int q = p + 1; q <= m; ++q) {
                const TDrehung &a = dreh[p], &b = dreh[q];
                if (std::fabs(a.x - b.x) <= GelenkEps && std::fabs(a.y - b.y) <= GelenkEps)
                    PolSetzen(T, k, a.Glied, b.Glied, (a.x + b.x) / 2, (a.y + b.y) / 2);
            }
    }
}

void PoleVervollstaendigen(TGetriebeDaten &D, int k)
{
    TPolTabelle &T = D.Pole;
    // Marking Belegt makes PoleBerechnen clear this block on its next call.
    if (!T.Block.Contains(k) || !T.Block[k]) return;
    T.Belegt[k] = true;
    TPolBlock &B = *T.Block[k];
    const int n = std::min(GetriebeGliedAnzahl(D.Struktur), MaxGlieder);
    auto pol = [&B](int a, int b) -> TPolEintrag & { return B[PolPaarIndex(a, b)]; };
    int schritt = 0;
    bool gefunden = true;
    // After each new pole the search restarts from the first pair, so that pole can help later
    // constructions. The loop ends after a pass that finds nothing.
    while (gefunden) {
        gefunden = false;
        for (int i = 1; i < n && !gefunden; ++i)
            for (int j = i + 1; j <= n && !gefunden; ++j) {
                if (pol(i, j).Definiert) continue;
                for (int g = 1; g < n && !gefunden; ++g) {
                    if (g == i || g == j) continue;
                    for (int h = g + 1; h <= n && !gefunden; ++h) {
                        if (h == i || h == j) continue;
                        const TPolEintrag &P1 = pol(i, g), &P2 = pol(j, g);
                        const TPolEintrag &P3 = pol(i, h), &P4 = pol(j, h);
                        if (!P1.Definiert || !P2.Definiert || !P3.Definiert || !P4.Definiert)
                            continue;
                        const TPolSchnitt s = PolKonstruieren(P1, P2, P3, P4);
                        if (!s.Gefunden) continue;
                        TPolEintrag &P = pol(i, j);
                        P.Definiert = true;
                        P.Unendlich = s.Unendlich;
                        P.x = s.x;
                        P.y = s.y;
                        P.HilfsgliedG = g;
                        P.HilfsgliedK = h;
                        P.Schritt = ++schritt;
                        // Schritt counts the order of construction. Stufe is one more than the
                        // deepest of the four poles used.
                        P.Stufe = 1 + std::max({P1.Stufe, P2.Stufe, P3.Stufe, P4.Stufe});
                        P.Regel = s.Regel;
                        gefunden = true;
                    }
                }
            }
    }
}

void PoleVollstaendigPruefen(TGetriebeDaten &D)
{
    bool ok = D.DatenGueltig && D.AnalyseGueltig;
    const int n = std::min(D.Steuerung.Stellungen, MaxStellungen);
    // Checks the positions in order and stops at the first one whose count is not positive.
    for (int k = 1; ok && k <= n; ++k) ok = PolAnzahl(D.Pole, k, true) > 0;
    D.PoleVollstaendig = ok;
}
