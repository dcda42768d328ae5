/*
 * Adds the graphic objects of the mechanism scheme at position k to an OTGraphCollection: axes,
 * links, plane positions, paths, prescribed positions, velocity and acceleration vectors with
 * hodographs, forces and instantaneous poles. Each builder reads what to show from the document's
 * options. These are the numbered graphic options and, per display kind, a row of bit flags for
 * the drive (entry 0) and for each group. Points come from result tables counted from position 1.
 * Every builder except AddSchemeAxes returns at once when k is not a valid position. Plane and
 * path settings come from the GraphicOptions category of the preferences.
 */
#include "selkan/schema/GetriebeSchema.h"

#include "selkan/engine/PolTabelle.h"
#include "shared/XMLPrefs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr const char *Kategorie = "GraphicOptions";
constexpr double Grad = std::numbers::pi / 180.0;

// Display kinds of the analysis options.
constexpr int ArtBahn = 1, ArtEbene = 2, ArtVVektor = 3, ArtAVektor = 4, ArtVHodograph = 5, ArtAHodograph = 6;

bool Option(const TGetriebeDaten &Doc, int i)
{
    return Doc.Optionen.GrafikOptionen[i];
}

QPointF Punkt(const TPunktTabelle &T, int k)
{
    return {T.x[k], T.y[k]};
}

const TAntriebErgebnis *Antrieb(const TGetriebeDaten &Doc, int i)
{
    return Doc.Analyse.Antrieb[i].get();
}

const TDGBErgebnis *Gruppe(const TGetriebeDaten &Doc, int i)
{
    return Doc.Analyse.DGB[i].get();
}

// Group counts and position counts are clamped to the table sizes, so loops over them stay inside
// the arrays.
int Gruppen(const TGetriebeDaten &Doc)
{
    return std::clamp(Doc.Struktur.DGBAnzahl, 0, MaxDGB);
}

int Stellungen(const TGetriebeDaten &Doc)
{
    return std::clamp(Doc.Steuerung.Stellungen, 0, MaxStellungen);
}

// This also requires the first drive result, so builders may dereference it after this check.
bool PositionGueltig(const TGetriebeDaten &Doc, int k)
{
    return k >= 1 && k <= Stellungen(Doc) && Antrieb(Doc, 1);
}

// The point of an input at position k: a linked table, else the group's own fixed pivot.
QPointF Eingang(const TDGBErgebnis &G, const TDGBEingang &E, int k)
{
    if (E.Tabelle) return Punkt(*E.Tabelle, k);
    return {G.Abm.xB0, G.Abm.yB0};
}

// The points of the drive (A, H, A(5)) and of the groups (K, S, middle joint) whose flag of the
// given display kind is set.
std::vector<const TPunktTabelle *> Markierte(const TGetriebeDaten &Doc, int Art)
{
    std::vector<const TPunktTabelle *> r;
    const auto &zeile = Doc.Optionen.Anzeige[Art];
    if (const TAntriebErgebnis *a = Antrieb(Doc, 1)) {
        const int f = zeile[0];
        if (f & 1) r.push_back(&a->A);
        if (f & 2) r.push_back(&a->H);
        if ((f & 4) && Doc.Struktur.Antrieb == 6 && Antrieb(Doc, 2)) r.push_back(&Antrieb(Doc, 2)->A);
    }
    for (int i = 1; i <= Gruppen(Doc); ++i) {
        const TDGBErgebnis *g = Gruppe(Doc, i);
        if (!g) continue;
        const int f = zeile[i];
        if (f & 1) r.push_back(&g->K);
        if (f & 2) r.push_back(&g->S);
        if (f & 4) r.push_back(&g->D);
    }
    return r;
}

void Hodographen(OTGraphCollection &Coll, const TGetriebeDaten &Doc, int k, bool Geschw, QRgb FarbeH, QRgb FarbeV,
                 const TSchemaEinstellungen &E)
{
    if (!PositionGueltig(Doc, k)) return;
    // The scale turns a speed or acceleration magnitude into a drawing length.
    const double m = Geschw ? Doc.Optionen.GeschwMassstab : Doc.Optionen.BeschlMassstab;
    const int n = Stellungen(Doc);
    for (const TPunktTabelle *t : Markierte(Doc, Geschw ? ArtVHodograph : ArtAHodograph)) {
        QPointF p[MaxStellungen];
        // Each hodograph point is the position moved by scale times magnitude along the stored
        // direction in degrees. Example: magnitude 2, scale 10 and 90 degrees put it 20 above the
        // point. All positions are used, whatever SchemaStellungen would give.
        for (int i = 1; i <= n; ++i) {
            const double b = m * (Geschw ? t->v[i] : t->a[i]);
            const double w = (Geschw ? t->vRichtung[i] : t->aRichtung[i]) * Grad;
            p[i - 1] = {t->x[i] + b * std::cos(w), t->y[i] + b * std::sin(w)};
        }
        // A hodograph needs at least two positions.
        if (n >= 2)
            Coll.Add(new OTPolyLine(p, n, FarbeH, E.ShowCouplePathNumbers, false, false, false, Option(Doc, 4)));
    }
    for (const TPunktTabelle *t : Markierte(Doc, Geschw ? ArtVVektor : ArtAVektor)) {
        const double b = m * (Geschw ? t->v[k] : t->a[k]);
        // The arrow gets the direction in degrees as stored, without conversion; velocity arrows
        // get a filled head.
        const double w = Geschw ? t->vRichtung[k] : t->aRichtung[k];
        Coll.Add(new OTVektorpfeil(FarbeV, Punkt(*t, k), b, w,
                                   static_cast<uint8_t>(Geschw ? OTVektorpfeil::FilledHead : 0)));
    }
}

} // namespace

QRgb SchemaFarbe(const TGrafikFarben &Colours, int Index)
{
    // Colours are stored as BGR integers and converted here.
    return ColorFromBGR(static_cast<uint32_t>(Colours.Farbe[Index]));
}

double TSchemaEinstellungen::PlaneLength(int d, int e) const
{
    // There is one key per group d and side e (0 for K, 1 for S, as the callers pass it). A
    // missing store or key gives DefaultPlaneLength.
    const std::string name = "PlaneLength_" + IntText(d) + "_" + IntText(e);
    if (!Prefs || !Prefs->FindItem(Kategorie, name)) return DefaultPlaneLength;
    return Prefs->GetDouble(Kategorie, name, DefaultPlaneLength);
}

bool TSchemaEinstellungen::PlaneShowNumbers(int d, int e) const
{
    const std::string name = "PlaneShowNumbers_" + IntText(d) + "_" + IntText(e);
    if (!Prefs || !Prefs->FindItem(Kategorie, name)) return false;
    return Prefs->GetBoolean(Kategorie, name, false);
}

TSchemaEinstellungen SchemaEinstellungenLesen(const TCustomXMLPreferences &Prefs)
{
    const TCustomXMLPreferences &p = Prefs;
    TSchemaEinstellungen e;
    // The result points at the store, so it must not outlive Prefs.
    e.Prefs = &p;
    // A key the store does not know keeps the registered default.
    auto bit = [&](const char *Name, bool Vorgabe) {
        return p.FindItem(Kategorie, Name) ? p.GetBoolean(Kategorie, Name, Vorgabe) : Vorgabe;
    };
    e.ShowCouplePathNumbers = bit("ShowCouplePathNumbers", false);
    e.HideLinesBetweenPoints = bit("HideLinesBetweenPoints", false);
    e.ShowSollIstFehler = bit("ShowSollIstFehler", true);
    // Without the key, DefaultPlaneLength keeps the struct's own default.
    if (p.FindItem(Kategorie, "DefaultPlaneLength")) e.DefaultPlaneLength = p.GetDouble(Kategorie, "DefaultPlaneLength", 20);
    return e;
}

int SchemaStellungen(const TGetriebeDaten &Doc, int k)
{
    // With option 8 only positions up to k are drawn, with k clamped to 0..Stellungen; otherwise
    // all positions are drawn.
    return Option(Doc, 8) ? std::clamp(k, 0, Stellungen(Doc)) : Stellungen(Doc);
}

int SchemaGliedNummer(const TGetriebeDaten &Doc, int i)
{
    // Example: group 1 gives 3 and group 2 gives 5, or 6 when the drive kind is 6.
    return 2 * i + 1 + (i > 1 && Doc.Struktur.Antrieb == 6 ? 1 : 0);
}

// ------------------------------------------------------------------ builders

void AddSchemeAxes(OTGraphCollection &Coll, const TGrafikFarben &Colours, int Mode)
{
    static constexpr int Stil[4] = {0, 27, 19, 23};
    // Only modes 1 to 3 draw axes; each mode picks its style from the table.
    if (Mode < 1 || Mode > 3) return;
    Coll.Add(new OTAchsenXY(SchemaFarbe(Colours, sfAchsen), Stil[Mode]));
}

void AddMechanism(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k)
{
    if (!PositionGueltig(Doc, k)) return;
    TGearFlags f;
    f.ShowNumbers = Option(Doc, 6);
    f.ShowLabels = Option(Doc, 10);
    const QRgb gestell = SchemaFarbe(Colours, sfGestellpunkte), antrieb = SchemaFarbe(Colours, sfAntriebsglied);
    const QRgb koppel = SchemaFarbe(Colours, sfKoppel), schwinge = SchemaFarbe(Colours, sfSchwinge);
    // PositionGueltig has already checked that the first drive result exists.
    const TAntriebErgebnis &a = *Antrieb(Doc, 1);
    const bool zeigeH = Doc.Struktur.PunktH;
    switch (Doc.Struktur.Antrieb) {
    case 1:
    case 6:
        Coll.Add(new OTAntrieb_RR(gestell, antrieb, {a.Abm.xA0, a.Abm.yA0}, Punkt(a.A, k), Punkt(a.H, k), 2, f, zeigeH));
        if (Doc.Struktur.Antrieb == 6 && Antrieb(Doc, 2)) {
            const TAntriebErgebnis &b = *Antrieb(Doc, 2);
            auto *zweite = new OTAntrieb_RR(gestell, antrieb, {b.Abm.xA0, b.Abm.yA0}, Punkt(b.A, k), Punkt(b.H, k),
                                            5, f, false);
            // A second drive whose pivot coincides with the first one's gets label placement 2.
            if (PointsCoincide(zweite->Pivot, {a.Abm.xA0, a.Abm.yA0})) zweite->PivotLabelPlacement = 2;
            Coll.Add(zweite);
        }
        break;
    case 2:
        Coll.Add(new OTAntrieb_PR(gestell, antrieb, Punkt(a.A, k), Punkt(a.H, k), 2, f, zeigeH, a.HubX, a.HubY,
                                  a.HubRichtung, a.HubLaenge));
        break;
    case 5:
        Coll.Add(new OTAntrieb_TRR(gestell, antrieb, SchemaFarbe(Colours, sfKolben), {a.Abm.xA0, a.Abm.yA0},
                                   {a.Abm.xH0, a.Abm.yH0}, Punkt(a.A, k), Punkt(a.H, k), a.ZylinderMin,
                                   a.ZylinderMax, 2, f));
        break;
    // Other drive kinds draw no drive.
    default:
        break;
    }
    // Groups without results are skipped; group numbers run from 1 to Gruppen.
    for (int i = 1; i <= Gruppen(Doc); ++i) {
        const TDGBErgebnis *g = Gruppe(Doc, i);
        if (!g) continue;
        const int n = SchemaGliedNummer(Doc, i);
        const QPointF A = Eingang(*g, g->Eingang1, k), B = Eingang(*g, g->Eingang2, k);
        const QPointF K = Punkt(g->K, k), S = Punkt(g->S, k), M = Punkt(g->D, k);
        // Types 1 and 5 share one figure, told apart by the flag, and so do 3 and 6. Unknown types
        // draw nothing.
        switch (g->Typ) {
        case 1:
        case 5:
            Coll.Add(new OTDGB_RRR(gestell, koppel, schwinge, A, K, M, S, B, n, f, g->Typ == 1));
            break;
        case 2:
            Coll.Add(new OTDGB_RRP(gestell, koppel, schwinge, A, K, M, S, n, f, g->HubX, g->HubY, g->HubRichtung,
                                   g->HubLaenge));
            break;
        case 3:
        case 6:
            // The slider figure gets the group's position angle at k plus 90.
            Coll.Add(new OTDGB_RPR(gestell, koppel, schwinge, A, K, M, S, B, n, f, g->Typ == 3, g->Lage[k] + 90,
                                   g->SchieberMin, g->SchieberMax));
            break;
        case 4:
            Coll.Add(new OTDGB_RPP(gestell, koppel, schwinge, A, K, M, S, n, f, g->HubX, g->HubY, g->HubRichtung,
                                   g->HubLaenge, g->SchieberMin, g->SchieberMax));
            break;
        default:
            break;
        }
    }
}

void AddPlanePositions(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                       const TCustomXMLPreferences &Prefs)
{
    if (!PositionGueltig(Doc, k)) return;
    const TSchemaEinstellungen e = SchemaEinstellungenLesen(Prefs);
    const QRgb farbe = SchemaFarbe(Colours, sfEbenenlagen);
    const int n = SchemaStellungen(Doc, k);
    for (int d = 1; d <= Gruppen(Doc); ++d) {
        const TDGBErgebnis *g = Gruppe(Doc, d);
        if (!g) continue;
        const int flag = Doc.Optionen.Anzeige[ArtEbene][d];
        for (int seite = 0; seite <= 1; ++seite) {
            // Bit 1 of the group's plane flag draws the K side, bit 2 the S side.
            if (!(flag & (seite + 1))) continue;
            const TPunktTabelle &t = seite == 0 ? g->K : g->S;
            const double laenge = e.PlaneLength(d, seite);
            // With option 5 only the plane position at k is drawn; otherwise the first n, starting
            // at table entry 1.
            if (Option(Doc, 5)) {
                Coll.Add(new OTEbenenlage(farbe, Punkt(t, k), t.beta[k], laenge));
            } else {
                Coll.Add(new OTEbenenlagen(&t.x[1], &t.y[1], &t.beta[1], n, laenge, e.PlaneShowNumbers(d, seite),
                                           farbe));
            }
        }
    }
}

void AddCouplerPaths(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                     const TCustomXMLPreferences &Prefs)
{
    if (!PositionGueltig(Doc, k)) return;
    const int n = SchemaStellungen(Doc, k);
    // A path needs at least two points.
    if (n < 2) return;
    const TSchemaEinstellungen e = SchemaEinstellungenLesen(Prefs);
    const QRgb farbe = SchemaFarbe(Colours, sfBahnkurven);
    for (const TPunktTabelle *t : Markierte(Doc, ArtBahn)) {
        QPointF p[MaxStellungen];
        for (int i = 1; i <= n; ++i) p[i - 1] = Punkt(*t, i);
        Coll.Add(new OTPolyLine(p, n, farbe, e.ShowCouplePathNumbers, false, true, e.HideLinesBetweenPoints,
                                Option(Doc, 4)));
    }
}

void AddPrescribedPositions(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                            const TCustomXMLPreferences &Prefs)
{
    if (!PositionGueltig(Doc, k)) return;
    const TOptimierungsAufgabe &a = Doc.Aufgabe;
    const int klasse = a.Katalog.Klasse;
    // Only task classes that KlasseFuehrung accepts, and only with a valid active group that has
    // results, get prescribed positions.
    if (!KlasseFuehrung(klasse)) return;
    const int d = Doc.Struktur.AktDGB;
    if (d < 1 || d > Gruppen(Doc) || !Gruppe(Doc, d)) return;
    const TDGBErgebnis &g = *Gruppe(Doc, d);
    const TSchemaEinstellungen e = SchemaEinstellungenLesen(Prefs);
    const int n = SchemaStellungen(Doc, k);
    const int stellungen = Stellungen(Doc);
    const auto &T = a.Katalog.T;
    const QRgb fehler = SchemaFarbe(Colours, sfIstSollFehler);
    // Joins the actual point at position i to its prescribed point (T[0], T[2]).
    auto fehlerLinie = [&](const TPunktTabelle &t, int i) {
        Coll.Add(new OTLine(fehler, t.x[i], t.y[i], T[0][i], T[2][i], 1));
    };

    // Prescribed plane positions.
    if (klasse == 130 || klasse == 131 || klasse == 134 || klasse == 135) {
        const int flag = Doc.Optionen.Anzeige[ArtEbene][d];
        const bool istK = (klasse == 130 || klasse == 134) && (flag & 1);
        const bool istS = (klasse == 131 || klasse == 135) && (flag & 2);
        if (istK || istS) {
            // The two class sets are disjoint, so at most one side is chosen. Example: class 131
            // with flag bit 2 gives side 1, the S side.
            const int seite = istS && !istK ? 1 : 0;
            Coll.Add(new OTEbenenlagen(&T[0][1], &T[2][1], &T[4][1], &T[5][1], stellungen, e.PlaneLength(d, seite),
                                       e.PlaneShowNumbers(d, seite), SchemaFarbe(Colours, sfSollebenenlagen), true));
            if (e.ShowSollIstFehler) {
                const TPunktTabelle &t = istK ? g.K : g.S;
                if (Option(Doc, 5)) {
                    fehlerLinie(t, k);
                } else {
                    // Without option 5, error lines go only to positions up to n whose T[5] entry
                    // is positive.
                    for (int i = 1; i <= n; ++i)
                        if (T[5][i] > 0) fehlerLinie(t, i);
                }
            }
        }
    }

    // Prescribed path.
    const int flag = Doc.Optionen.Anzeige[ArtBahn][d];
    // Odd classes prescribe the S point's path and need flag bit 2; even classes prescribe the K
    // point's path and need bit 1.
    const bool istS = klasse % 2 == 1;
    if (!(istS ? (flag & 2) : (flag & 1))) return;
    QPointF p[MaxStellungen];
    int nummer[MaxStellungen];
    int m = 0;
    for (int i = 1; i <= stellungen; ++i) {
        // Positions with both T[1] and T[3] zero are skipped. nummer keeps each kept point's
        // original position number and is passed along with the points.
        if (T[1][i] == 0 && T[3][i] == 0) continue;
        p[m] = {T[0][i], T[2][i]};
        nummer[m++] = i;
    }
    if (m > 0)
        Coll.Add(new OTPolyLine(p, nummer, m, SchemaFarbe(Colours, sfSollkurve), e.ShowCouplePathNumbers, true, true,
                                e.HideLinesBetweenPoints, Option(Doc, 4)));
    if (e.ShowSollIstFehler) {
        // After the check above, this is K for even classes and S for odd ones.
        const TPunktTabelle &t = !istS && (flag & 1) ? g.K : g.S;
        // Error lines go only to positions within the drawn range n.
        for (int j = 0; j < m; ++j)
            if (nummer[j] <= n) fehlerLinie(t, nummer[j]);
    }
}

void AddVelocityVectors(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                        const TCustomXMLPreferences &Prefs)
{
    Hodographen(Coll, Doc, k, true, SchemaFarbe(Colours, sfGeschwHodograph), SchemaFarbe(Colours, sfGeschwVektor),
                SchemaEinstellungenLesen(Prefs));
}

void AddAccelerationVectors(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                            const TCustomXMLPreferences &Prefs)
{
    Hodographen(Coll, Doc, k, false, SchemaFarbe(Colours, sfBeschlHodograph), SchemaFarbe(Colours, sfBeschlVektor),
                SchemaEinstellungenLesen(Prefs));
}

void AddForceArrows(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k)
{
    // Nothing is drawn unless external forces are defined.
    if (!PositionGueltig(Doc, k) || !Doc.Kraefte.Definiert) return;
    const TAeussereKraefte &F = Doc.Kraefte;
    const double mf = Doc.Optionen.KraftMassstab;
    if (Option(Doc, 3)) {
        const TAntriebErgebnis &a = *Antrieb(Doc, 1);
        // The drive force acts at H for drive kind 5, otherwise at A.
        const QPointF p = Doc.Struktur.Antrieb == 5 ? Punkt(a.H, k) : Punkt(a.A, k);
        // Arrow length is the force scale times the magnitude at k.
        Coll.Add(new OTVektorpfeil(SchemaFarbe(Colours, sfAntriebskraft), p, mf * F.Antriebskraft[k],
                                   F.AntriebskraftRichtung[k], true));
    }
    if (Option(Doc, 9)) {
        const QRgb farbe = SchemaFarbe(Colours, sfAbtriebskraft);
        for (int i = 1; i <= Gruppen(Doc); ++i) {
            const TDGBErgebnis *g = Gruppe(Doc, i);
            if (!g) continue;
            // Attack point KraftK draws at K, and any other up to KraftS draws at S. Only points
            // that are set get an arrow.
            for (int j = KraftK; j <= KraftS; ++j) {
                const TKraftAngriff &P = F.Angriff[i][j];
                if (!P.Gesetzt) continue;
                const TPunktTabelle &t = j == KraftK ? g->K : g->S;
                Coll.Add(new OTVektorpfeil(farbe, Punkt(t, k), mf * P.Betrag[k], P.Richtung[k], true));
            }
        }
    }
}

void AddPoles(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
              const TCustomXMLPreferences &Prefs)
{
    if (!PositionGueltig(Doc, k)) return;
    const TSchemaEinstellungen e = SchemaEinstellungenLesen(Prefs);
    const QRgb farbe = SchemaFarbe(Colours, sfMomentanpole);
    // Example: two groups give 6 links and 15 link pairs, and drive kind 6 adds one more link.
    const int glieder = 2 * Gruppen(Doc) + 2 + (Doc.Struktur.Antrieb == 6 ? 1 : 0);
    const int n = SchemaStellungen(Doc, k);
    // A pair counts when its pair index is at least 1 and it is selected in PolAuswahl.
    auto gewaehlt = [&](int i, int j) {
        const int p = PolPaarIndex(i, j);
        return p >= 1 && Doc.Optionen.PolAuswahl[p] != 0;
    };
    // With option 7 and at least two drawn positions, each chosen pair also gets its pole path.
    if (Option(Doc, 7) && n >= 2) {
        for (int i = 1; i < glieder; ++i)
            for (int j = i + 1; j <= glieder; ++j) {
                if (!gewaehlt(i, j)) continue;
                double x[MaxStellungen], y[MaxStellungen];
                bool gueltig[MaxStellungen];
                for (int s = 1; s <= n; ++s) {
                    const TPolEintrag *p = PolTabelleEintrag(Doc.Pole, s, i, j);
                    // Undefined or infinite poles are marked invalid, and a missing entry gives
                    // coordinates 0.
                    gueltig[s - 1] = p && p->Definiert && !p->Unendlich;
                    x[s - 1] = p ? p->x : 0;
                    y[s - 1] = p ? p->y : 0;
                }
                Coll.Add(new OTPolBahn(farbe, x, y, gueltig, n, MaxStellungen, Option(Doc, 4),
                                       e.ShowCouplePathNumbers));
            }
    }
    // Infinite poles at k get running slot numbers 1, 2, … in pair order; finite ones are drawn at
    // their point.
    int slot = 0;
    for (int i = 1; i < glieder; ++i)
        for (int j = i + 1; j <= glieder; ++j) {
            if (!gewaehlt(i, j)) continue;
            const TPolEintrag *p = PolTabelleEintrag(Doc.Pole, k, i, j);
            // Pairs without a defined pole at k are skipped.
            if (!p || !p->Definiert) continue;
            if (p->Unendlich)
                Coll.Add(new OTMomentanpol_P(farbe, i, j, p->x, p->y, ++slot));
            else
                Coll.Add(new OTMomentanpol_R(farbe, i, j, {p->x, p->y}));
        }
}
