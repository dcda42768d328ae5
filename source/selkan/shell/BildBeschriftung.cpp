/*
 * Measures how far a label box is from each drawn shape and uses those distances to place the
 * labels. Three helpers measure a box against a point, a segment or a convex polygon. BildAbstand
 * picks the helper for each shape kind and subtracts its ink width. BeschriftungenPlatzieren first
 * keeps every label whose wished place is free and near what it names. It then moves each
 * remaining label, in order, to the first fitting offset in a disc of whole-pixel shifts. Every
 * label counts as placed after its turn, so later labels keep clear of it.
 */
#include "selkan/shell/BildBeschriftung.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

double PunktAbstand(const TBildPunkt &P, const TBildRechteck &R)
{
    // Each axis gives how far the point lies outside the box, or 0 inside it. Box x 0..10 with
    // point x 13 gives dx 3; with y inside, the distance is 3.
    const double dx = std::max({R.Links - P.x, 0.0, P.x - R.Rechts});
    const double dy = std::max({R.Oben - P.y, 0.0, P.y - R.Unten});
    return std::hypot(dx, dy);
}

double PunktStrecke(const TBildPunkt &P, const TBildPunkt &A, const TBildPunkt &B)
{
    const double vx = B.x - A.x, vy = B.y - A.y, L2 = vx * vx + vy * vy;
    // t is the projection of P onto the line, clamped to the segment. A degenerate segment uses A.
    // A(0,0), B(10,0), P(15,4): t = 150/100 = 1.5, clamped to 1, so the nearest point is B and the
    // distance is hypot(5,4) ≈ 6.4.
    const double t = L2 > 0 ? std::clamp(((P.x - A.x) * vx + (P.y - A.y) * vy) / L2, 0.0, 1.0) : 0.0;
    return std::hypot(P.x - (A.x + t * vx), P.y - (A.y + t * vy));
}

// True when the segment A–B runs through the box (clipped to it, something is left).
bool StreckeSchneidet(const TBildPunkt &A, const TBildPunkt &B, const TBildRechteck &R)
{
    double t0 = 0, t1 = 1;
    const double dx = B.x - A.x, dy = B.y - A.y;
    const double p[4] = {-dx, dx, -dy, dy};
    // Parametric clipping against the four box sides. p is the direction component toward each
    // side and q is the margin from A to it. Sides with p < 0 are entered and raise t0; the others
    // are left and lower t1.
    const double q[4] = {A.x - R.Links, R.Rechts - A.x, A.y - R.Oben, R.Unten - A.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to a side lies wholly outside when A is beyond that side.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

double StreckeAbstand(const TBildPunkt &A, const TBildPunkt &B, const TBildRechteck &R)
{
    if (StreckeSchneidet(A, B, R)) return 0;
    // A segment and a box that do not meet are closest either at a segment end or at a box corner,
    // so these eight distances cover every case.
    double d = std::min(PunktAbstand(A, R), PunktAbstand(B, R));
    for (const TBildPunkt &E : {TBildPunkt{R.Links, R.Oben}, TBildPunkt{R.Rechts, R.Oben}, TBildPunkt{R.Rechts, R.Unten},
                                TBildPunkt{R.Links, R.Unten}})
        d = std::min(d, PunktStrecke(E, A, B));
    return d;
}

// Separating axes of a convex polygon and a box: true when no axis separates them.
bool FlaecheUeberlappt(std::span<const TBildPunkt> P, const TBildRechteck &R)
{
    const TBildPunkt Ecken[4] = {{R.Links, R.Oben}, {R.Rechts, R.Oben}, {R.Rechts, R.Unten}, {R.Links, R.Unten}};
    auto Getrennt = [&](double ax, double ay) {
        double a0 = std::numeric_limits<double>::max(), a1 = -a0, b0 = a0, b1 = -a0;
        for (const TBildPunkt &E : Ecken) {
            a0 = std::min(a0, E.x * ax + E.y * ay);
            a1 = std::max(a1, E.x * ax + E.y * ay);
        }
        for (const TBildPunkt &E : P) {
            b0 = std::min(b0, E.x * ax + E.y * ay);
            b1 = std::max(b1, E.x * ax + E.y * ay);
        }
        // The two projections on this axis do not overlap, so this axis separates the shapes.
        return a1 < b0 || b1 < a0;
    };
    if (Getrennt(1, 0) || Getrennt(0, 1)) return false;
    for (size_t i = 0; i < P.size(); ++i) {
        const TBildPunkt &A = P[i], &B = P[(i + 1) % P.size()];
        // (dy, -dx) is the normal of the edge. It is not normalised and its sign does not matter,
        // because only the overlap of the projected intervals is tested.
        if (Getrennt(B.y - A.y, A.x - B.x)) return false;
    }
    return true;
}

// True when the box lies inside the convex polygon, off the ink of its outline.
bool KastenInFlaeche(const TBildForm &F, const TBildRechteck &R)
{
    const size_t n = F.Punkte.size();
    // Fewer than three corners enclose no area, so no box fits inside.
    if (n < 3) return false;
    TBildPunkt M;
    // The mean of the corners lies inside a convex polygon and serves as the side that counts as
    // inward for every edge.
    for (const TBildPunkt &E : F.Punkte) {
        M.x += E.x / double(n);
        M.y += E.y / double(n);
    }
    const TBildPunkt Ecken[4] = {{R.Links, R.Oben}, {R.Rechts, R.Oben}, {R.Rechts, R.Unten}, {R.Links, R.Unten}};
    for (size_t i = 0; i < n; ++i) {
        const TBildPunkt &A = F.Punkte[i], &B = F.Punkte[(i + 1) % n];
        const double L = std::hypot(B.x - A.x, B.y - A.y);
        // Zero-length edges from repeated corners have no normal and are skipped.
        if (L == 0) continue;
        double nx = (A.y - B.y) / L, ny = (B.x - A.x) / L;
        // The unit normal is flipped to point toward M. Then a positive value is the distance of a
        // point inside the edge.
        if (nx * (M.x - A.x) + ny * (M.y - A.y) < 0) {
            nx = -nx;
            ny = -ny;
        }
        for (const TBildPunkt &E : Ecken)
            if (nx * (E.x - A.x) + ny * (E.y - A.y) < F.Mass) return false;
    }
    return true;
}

double KastenAbstand(const TBildRechteck &A, const TBildRechteck &B)
{
    const double dx = std::max({A.Links - B.Rechts, 0.0, B.Links - A.Rechts});
    const double dy = std::max({A.Oben - B.Unten, 0.0, B.Oben - A.Unten});
    return std::hypot(dx, dy);
}

}  // namespace

double BildAbstand(const TBildForm &F, const TBildRechteck &R)
{
    // A shape without points counts as infinitely far away, so it never blocks a label.
    if (F.Punkte.empty()) return std::numeric_limits<double>::max();
    switch (F.Art) {
    case TBildForm::Strich:
        // Only the first and last points are used. A segment 4 px from the box with Mass 1.5 gives
        // 2.5; one closer than 1.5 gives 0.
        return std::max(0.0, StreckeAbstand(F.Punkte.front(), F.Punkte.back(), R) - F.Mass);
    case TBildForm::Kreis:
        return std::max(0.0, PunktAbstand(F.Punkte.front(), R) - F.Mass);
    case TBildForm::Flaeche: {
        // Overlap gives 0 whatever Mass is. Otherwise the nearest edge, less half the outline
        // width, is the distance.
        if (FlaecheUeberlappt(F.Punkte, R)) return 0;
        double d = std::numeric_limits<double>::max();
        for (size_t i = 0; i < F.Punkte.size(); ++i)
            d = std::min(d, StreckeAbstand(F.Punkte[i], F.Punkte[(i + 1) % F.Punkte.size()], R));
        return std::max(0.0, d - F.Mass);
    }
    }
    return 0;
}

std::vector<TBildRechteck> BeschriftungenPlatzieren(std::span<const TBeschriftung> Texte,
                                                    std::span<const TBildForm> Formen, const TBildRechteck &Rahmen,
                                                    const TPlatzRegeln &Regeln)
{
    std::vector<TBildRechteck> Platz(Texte.size());
    std::vector<bool> Gesetzt(Texte.size(), false);
    auto Frei = [&](size_t i, const TBildRechteck &R) {
        // The box must lie inside the frame, keep Abstand from every shape, and keep Luecke from
        // every placed label. A label on its shapes (AufBezug) may still cover the shapes it
        // names. The tests are strict, so a distance of exactly Abstand passes.
        if (R.Links < Rahmen.Links || R.Oben < Rahmen.Oben || R.Rechts > Rahmen.Rechts || R.Unten > Rahmen.Unten)
            return false;
        const TBeschriftung &T = Texte[i];
        auto Benannt = [&T](size_t f) { return std::find(T.Bezug.begin(), T.Bezug.end(), int(f)) != T.Bezug.end(); };
        for (size_t f = 0; f < Formen.size(); ++f)
            if (!(T.AufBezug && Benannt(f)) && BildAbstand(Formen[f], R) < Regeln.Abstand) return false;
        for (size_t j = 0; j < Texte.size(); ++j)
            if (Gesetzt[j] && KastenAbstand(Platz[j], R) < Regeln.Luecke) return false;
        return true;
    };
    // Set only during the second search pass. It affects only labels that stand on a block.
    bool Daneben = false;
    auto Nahe = [&](size_t i, const TBildRechteck &R) {
        const TBeschriftung &T = Texte[i];
        auto Form = [&](int f) -> const TBildForm * {
            return f >= 0 && size_t(f) < Formen.size() ? &Formen[f] : nullptr;
        };
        if (T.AufBezug) {
            const TBildForm *F = T.Bezug.empty() ? nullptr : Form(T.Bezug.front());
            // Without a valid first shape, every place counts as near.
            if (!F) return true;
            const double x = (R.Links + R.Rechts) / 2, y = (R.Oben + R.Unten) / 2;
            // Half on a block and half off it, a number reads as standing on its outline: it stands
            // inside, or where the block has no room for it, close beside it.
            if (F->Art == TBildForm::Flaeche) {
                if (!Daneben) return KastenInFlaeche(*F, R);
                const double d = BildAbstand(*F, R);
                return d >= Regeln.Abstand && d <= Regeln.Naehe;
            }
            // On a stroke, the box centre, as a zero-size box, must touch the inked width. On a
            // circle, the whole box must touch it.
            return BildAbstand(*F, F->Art == TBildForm::Strich ? TBildRechteck{x, y, x, y} : R) == 0;
        }
        bool Irgendein = false;
        for (int f : T.Bezug)
            if (const TBildForm *F = Form(f)) {
                // A label beside its shapes is near when it is within Naehe of any valid named
                // shape. If none is valid, any place counts as near.
                if (BildAbstand(*F, R) <= Regeln.Naehe) return true;
                Irgendein = true;
            }
        return !Irgendein;
    };
    // Kept labels are marked in the given order. Each one therefore only has to clear earlier kept
    // labels, while moved labels later have to clear all of them.
    for (size_t i = 0; i < Texte.size(); ++i)
        if (Frei(i, Texte[i].Wunsch) && Nahe(i, Texte[i].Wunsch)) {
            Platz[i] = Texte[i].Wunsch;
            Gesetzt[i] = true;
        }
    // Shifts by distance, then upwards before downwards, then left before right.
    const int r = Regeln.Reichweite;
    std::vector<std::tuple<int, int, int>> Schritte;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r) Schritte.emplace_back(dx * dx + dy * dy, dy, dx);
    std::sort(Schritte.begin(), Schritte.end());
    for (size_t i = 0; i < Texte.size(); ++i) {
        if (Gesetzt[i]) continue;
        // If no shift fits in either pass, the label stays at its wish.
        Platz[i] = Texte[i].Wunsch;
        bool Gefunden = false;
        // The first pass requires a block label to stand inside its block. The second pass runs
        // only when the first found nothing, and then lets the label stand close beside the block.
        for (const bool Zweitens : {false, true}) {
            Daneben = Zweitens;
            for (const auto &[d2, dy, dx] : Schritte) {
                const TBildRechteck R = Texte[i].Wunsch.Verschoben(dx, dy);
                if (Frei(i, R) && Nahe(i, R)) {
                    Platz[i] = R;
                    Gefunden = true;
                    break;
                }
            }
            if (Gefunden) break;
        }
        Daneben = false;
        // The label is marked even when nothing fitted, so later labels keep Luecke from where it
        // stands.
        Gesetzt[i] = true;
    }
    return Platz;
}
