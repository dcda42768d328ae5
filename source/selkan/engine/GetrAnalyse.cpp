/*
 * Runs the kinematic analysis of a linkage position by position. AnalyseVorbereiten loads drive
 * and group data from the document and links each group's inputs to the point tables of earlier
 * elements. Each AnalyseSchritt then solves one element for the current position: element 0 is the
 * drive (or both cranks), followed by the groups in order. A failed element skips the rest of its
 * position and marks later groups as consequential errors; after each error-free position the
 * drive force and, if wanted, the poles are computed. After the last position, strokes, extremes,
 * continuous angles and the smallest transmission angle are derived. A reduced run skips polar
 * forms and transmission angles, which AnalyseBetraegeBerechnen can supply afterwards from the
 * same results.
 */
#include "selkan/engine/GetrAnalyse.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "selkan/engine/AeussereKraefte.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/KinLoeser.h"
#include "selkan/engine/PolAnalyse.h"

namespace {

constexpr double Rad = std::numbers::pi / 180.0;

// The fixed geometry kept in a block is taken again only when its dimension changed (compared
// bit for bit, so that -0 and NaN count as changes too).
bool Gleich(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

const TFuehrung &Fuehrung(TFuehrung &F, double Grad)
{
    // The guide geometry is recomputed only when unset or when the angle changed; otherwise the
    // cached block is returned.
    if (!F.Gesetzt || !Gleich(F.Grad, Grad))
        F = FuehrungBerechnen(Grad);
    return F;
}

const TPolarFest &PolarFest(TPolarFest &P, double x, double y)
{
    if (!P.Gesetzt || !Gleich(P.x, x) || !Gleich(P.y, y))
        P = PolarFestBerechnen(x, y);
    return P;
}

const TKurbelWinkel &KurbelWinkel(TKurbelWinkel &W, double Grad)
{
    // There is no set flag here: the cached crank angle data is reused whenever the angle matches
    // bit for bit.
    if (!Gleich(W.Grad, Grad))
        W = KurbelWinkelBerechnen(Grad);
    return W;
}

void PunktBetraege(TPunktTabelle &T, int k)
{
    // Magnitude and direction of velocity and acceleration, needed only in a complete run.
    PolarForm(T.vx[k], T.vy[k], T.v[k], T.vRichtung[k]);
    PolarForm(T.ax[k], T.ay[k], T.a[k], T.aRichtung[k]);
}

void PunktSpeichern(TPunktTabelle &T, int k, const TKinPunkt &P, bool Betraege)
{
    T.x[k] = P.x;
    T.y[k] = P.y;
    T.vx[k] = P.vx;
    T.vy[k] = P.vy;
    T.ax[k] = P.ax;
    T.ay[k] = P.ay;
    // Without Betraege, the polar tables of position k keep whatever they held.
    if (Betraege)
        PunktBetraege(T, k);
}

TKinPunkt Eingang(const TDGBEingang &E)
{
    TKinPunkt P;
    P.x = E.x;
    P.y = E.y;
    P.vx = E.vx;
    P.vy = E.vy;
    P.ax = E.ax;
    P.ay = E.ay;
    return P;
}

void PunktTabelleReset(TPunktTabelle &T)
{
    // Benutzt counts the group inputs reading this table and is rebuilt by EingangVerbinden.
    T.Benutzt = 0;
    T.vMax = 0;
    T.aMax = 0;
}

void EingangVerbinden(TAnalyseDaten &R, TDGBEingang &E, int Code)
{
    E.Code = Code;
    // Each reader raises the count, and AntriebAnalyse solves point H only when some group reads
    // it. A code with no table is set to 0, which DGBEingangLaden treats as the frame point.
    E.Tabelle = PunktTabelle(R, Code);
    if (E.Tabelle)
        ++E.Tabelle->Benutzt;
    else
        E.Code = 0;
}

// A position counts for extremes and strokes only when it was analysed without error in this
// run, so that neither values of failed positions nor those of an earlier run leak in.
bool Markiert(const TAnalyseDaten &R, int k)
{
    return R.Marke[k] == 1;
}

void MinMaxMarkiert(const TAnalyseDaten &R, const TGstDoubles &W, double &Min, double &Max)
{
    // Both stay 0 when no position is marked.
    Min = 0;
    Max = 0;
    bool erste = true;
    for (int k = 1; k <= R.Stellungen; ++k) {
        if (!Markiert(R, k))
            continue;
        if (erste) {
            Min = Max = W[k];
            erste = false;
        } else {
            Min = std::min(Min, W[k]);
            Max = std::max(Max, W[k]);
        }
    }
}

// Stroke of a point along a guide of direction Gamma (degrees), measured from its first
// analysed position.
void Hub(const TAnalyseDaten &R, const TPunktTabelle &P, double Gamma, double &HubX, double &HubY,
         double &HubRichtung, double &HubLaenge)
{
    HubX = HubY = HubLaenge = 0;
    HubRichtung = Gamma;
    const double c = std::cos(Gamma * Rad), s = std::sin(Gamma * Rad);
    // The coordinate that changes most along the guide is used: x when cos 2γ > 0, that is when
    // the guide lies within 45° of the x axis, otherwise y.
    const bool nachX = std::cos(2.0 * Gamma * Rad) > 0.0;
    const TGstDoubles &W = nachX ? P.x : P.y;
    int erste = 0;
    double wMin = 0, wMax = 0;
    for (int k = 1; k <= R.Stellungen; ++k) {
        if (!Markiert(R, k))
            continue;
        if (erste == 0) {
            erste = k;
            wMin = wMax = W[k];
        } else {
            wMin = std::min(wMin, W[k]);
            wMax = std::max(wMax, W[k]);
        }
    }
    if (erste == 0)
        return;
    const double teiler = nachX ? c : s;
    // Dividing by cos or sin turns the coordinate change into a path along the guide: γ = 30° with
    // x going from 10 to 20 gives 11.547.
    double sMin = (wMin - W[erste]) / teiler, sMax = (wMax - W[erste]) / teiler;
    // A negative divisor reverses the order. For γ = 180° with x first 0 and then 5, the paths are
    // 0 and −5, swapped to −5 and 0, so the stroke starts at x = 5 with length 5.
    if (teiler < 0)
        std::swap(sMin, sMax);
    HubX = P.x[erste] + sMin * c;
    HubY = P.y[erste] + sMin * s;
    HubLaenge = sMax - sMin;
}

void Maxima(TPunktTabelle &P, int n)
{
    // Magnitudes are non-negative, so 0 is the start; all n rows enter, which suits the error-free
    // runs that call this.
    P.vMax = 0;
    P.aMax = 0;
    for (int k = 1; k <= n; ++k) {
        P.vMax = std::max(P.vMax, P.v[k]);
        P.aMax = std::max(P.aMax, P.a[k]);
    }
}

void PunktStetig(TPunktTabelle &P, int n)
{
    WinkelStetig(P.vRichtung, n);
    WinkelStetig(P.aRichtung, n);
}

// Takes the code of a failed element: its own error replaces a consequential mark, and the
// later elements that have no code of their own yet become consequential errors.
void FehlerEintragen(TAnalyseDaten &R, int Element, int Code)
{
    // Code 6 marks a consequential error. With three groups, group 1 failing with code 4 gives 4,
    // 6, 6; a later failure of group 2 with code 2 then replaces its 6.
    if (R.Fehlercode[Element] == 0 || R.Fehlercode[Element] == 6) {
        R.Fehlercode[Element] = Code;
        for (int j = Element + 1; j <= R.DGBAnzahl; ++j)
            if (R.Fehlercode[j] == 0)
                R.Fehlercode[j] = 6;
    }
}

// The direction tables made continuous and the maxima of the magnitudes, after a run without
// errors.
void BetraegeAbschliessen(TAnalyseDaten &R)
{
    const int n = R.Stellungen;
    // Only drive type 6 has a second crank to finish.
    const int antriebe = R.Antrieb[1]->Typ == 6 ? 2 : 1;
    for (int j = 1; j <= antriebe; ++j) {
        TAntriebErgebnis &A = *R.Antrieb[j];
        PunktStetig(A.A, n);
        PunktStetig(A.H, n);
        Maxima(A.A, n);
        Maxima(A.H, n);
    }
    for (int i = 1; i <= R.DGBAnzahl; ++i) {
        TDGBErgebnis &G = *R.DGB[i];
        PunktStetig(G.K, n);
        PunktStetig(G.S, n);
        Maxima(G.K, n);
        Maxima(G.S, n);
        Maxima(G.D, n);
    }
}

void AnalyseAbschliessen(TGetriebeDaten &D)
{
    TAnalyseDaten &R = D.Analyse;
    const int n = R.Stellungen;
    TAntriebErgebnis &A1 = *R.Antrieb[1];
    // Strokes and min/max ranges are derived even after errors, from the marked positions;
    // everything below the error check needs an error-free run.
    if (A1.Typ == 2)
        Hub(R, A1.A, A1.Abm.gamma2, A1.HubX, A1.HubY, A1.HubRichtung, A1.HubLaenge);
    if (A1.Typ == 5)
        MinMaxMarkiert(R, A1.Lage, A1.ZylinderMin, A1.ZylinderMax);
    for (int i = 1; i <= R.DGBAnzahl; ++i) {
        TDGBErgebnis &G = *R.DGB[i];
        if (G.Typ == 3 || G.Typ == 4 || G.Typ == 6)
            MinMaxMarkiert(R, G.Schieberweg, G.SchieberMin, G.SchieberMax);
        if (G.Typ == 2 || G.Typ == 4)
            Hub(R, G.D, G.Abm.gamma4, G.HubX, G.HubY, G.HubRichtung, G.HubLaenge);
    }
    if (R.Fehlerzahl != 0)
        return;

    if (R.Umfang == TAnalyseUmfang::Vollstaendig)
        BetraegeAbschliessen(R);
    // 90° is the largest transmission angle, so it starts every minimum.
    R.MueMin = 90.0;
    for (int i = 1; i <= R.DGBAnzahl; ++i) {
        TDGBErgebnis &G = *R.DGB[i];
        WinkelStetig(G.K.beta, n);
        WinkelStetig(G.S.beta, n);
        // Group types 2, 4 and 8 leave their Lage table as it is.
        if (G.Typ != 2 && G.Typ != 4 && G.Typ != 8)
            WinkelStetig(G.Lage, n);
        G.MueMin = 90.0;
        if (R.Umfang == TAnalyseUmfang::Vollstaendig) {
            for (int k = 1; k <= n; ++k)
                G.MueMin = std::min(G.MueMin, G.Mue[k]);
        } else {
            // The angle grows with |tangent|: one atan for the smallest instead of one a position.
            double t = MueRecht;
            for (int k = 1; k <= n; ++k)
                t = std::min(t, std::fabs(G.MueTan[k]));
            G.MueMin = std::min(G.MueMin, Uebertragungswinkel(t));
        }
        R.MueMin = std::min(R.MueMin, G.MueMin);
    }
    // Set only here, so a run with errors keeps the invalid flags set by AnalyseVorbereiten.
    R.ExtremaGueltig = true;
    D.AnalyseGueltig = true;
}

} // namespace

TPunktTabelle *PunktTabelle(TAnalyseDaten &R, int Code)
{
    switch (Code) {
    case 1:
        return R.Antrieb[1] ? &R.Antrieb[1]->A : nullptr;
    case 2:
        return R.Antrieb[1] ? &R.Antrieb[1]->H : nullptr;
    case -1:
        return R.Antrieb[2] ? &R.Antrieb[2]->A : nullptr;
    case -2:
        return R.Antrieb[2] ? &R.Antrieb[2]->H : nullptr;
    default:
        break;
    }
    // Group codes come in pairs from 3: codes 3 and 4 are group 1's K and S, codes 5 and 6 are
    // group 2's. Code 0 and codes below −2 fall below 3 and give nullptr.
    const int g = (Code - 1) / 2;
    if (Code < 3 || g > MaxDGB || !R.DGB[g])
        return nullptr;
    return Code % 2 == 1 ? &R.DGB[g]->K : &R.DGB[g]->S;
}

void AntriebAnalyse(TAntriebErgebnis &B, int k, int &Code, bool Betraege)
{
    TKinPunkt A, H;
    const TAntriebAbm &M = B.Abm;
    switch (B.Typ) {
    case 1:
    case 6:
        // Point H is solved only when a group reads it, and the crank angle block is cached per
        // position.
        Code = KurbelLoesen(M.xA0, M.yA0, M.r2,
                            B.H.Benutzt > 0 ? &PolarFest(B.Fest, M.x2H, M.y2H) : nullptr,
                            KurbelWinkel(B.Winkel[k], B.Lage[k]), B.Geschw[k], B.Beschl[k], A, H);
        break;
    case 2:
        SchieberLoesen(M.e2, Fuehrung(B.Fuehrung, M.gamma2), M.x2H, M.y2H, B.H.Benutzt > 0,
                       B.Lage[k], B.Geschw[k], B.Beschl[k], A, H);
        // The slider solver reports no code, so this type never fails here.
        Code = 0;
        break;
    case 5:
        Code = KolbenLoesen(M.xA0, M.yA0, PolarFest(B.Fest, M.xA0 - M.xH0, M.yA0 - M.yH0), M.r2,
                            M.rh, M.delta, M.bb, B.Lage[k], B.Geschw[k], B.Beschl[k], A, H);
        break;
    default:
        // Code 3 reads as "Routine nicht implementiert" in AnalyseFehlerText.
        Code = 3;
        break;
    }
    // A failed position leaves the tables of row k as they were.
    if (Code != 0)
        return;
    PunktSpeichern(B.A, k, A, Betraege);
    // An unused H mirrors A, so any reader of H still finds the drive point.
    if (B.Typ == 5 || B.H.Benutzt > 0) {
        PunktSpeichern(B.H, k, H, Betraege);
    } else if (!Betraege) {
        PunktSpeichern(B.H, k, A, false);
    } else {
        // H is A: its polar forms need not be computed twice.
        TPunktTabelle &P = B.H;
        P.x[k] = A.x;
        P.y[k] = A.y;
        P.vx[k] = A.vx;
        P.vy[k] = A.vy;
        P.ax[k] = A.ax;
        P.ay[k] = A.ay;
        P.v[k] = B.A.v[k];
        P.vRichtung[k] = B.A.vRichtung[k];
        P.a[k] = B.A.a[k];
        P.aRichtung[k] = B.A.aRichtung[k];
    }
}

void DGBEingangLaden(TDGBErgebnis &B, int k)
{
    // Until a reference position exists, the position itself serves as reference.
    const int bezug = B.Bezug > 0 ? B.Bezug : k;
    for (TDGBEingang *E : {&B.Eingang1, &B.Eingang2}) {
        if (const TPunktTabelle *T = E->Tabelle) {
            E->x = T->x[k];
            E->y = T->y[k];
            E->x1 = T->x[bezug];
            E->y1 = T->y[bezug];
            E->vx = T->vx[k];
            E->vy = T->vy[k];
            E->ax = T->ax[k];
            E->ay = T->ay[k];
        } else {
            // An unlinked input is the frame point B0 at rest.
            E->x = E->x1 = B.Abm.xB0;
            E->y = E->y1 = B.Abm.yB0;
            E->vx = E->vy = E->ax = E->ay = 0;
        }
    }
}

void DGBAnalyse(TDGBErgebnis &B, int k, int &Code, bool Betraege)
{
    DGBEingangLaden(B, k);
    const TKinPunkt Q1 = Eingang(B.Eingang1), Q2 = Eingang(B.Eingang2);
    TEbenenBezug Bezug;
    // Positions other than the reference are solved relative to the directions and the Lage stored
    // at the reference.
    if (B.Bezug > 0 && B.Bezug != k) {
        Bezug.Erste = false;
        Bezug.RichtungK0 = B.BezugRichtungK;
        Bezug.RichtungS0 = B.BezugRichtungS;
        Bezug.Phi1 = B.Lage[B.Bezug];
    }
    TDGBLoesung L;
    // The transmission angle itself is computed only in a complete run; its tangent is always
    // stored.
    L.MitMue = Betraege;
    switch (B.Typ) {
    case 1:
    case 5:
        Code = RRRLoesen(B.Abm, Q1, Q2, Bezug, L);
        break;
    case 2:
        Code = RRPLoesen(B.Abm, Fuehrung(B.Fuehrung, B.Abm.gamma4), Q1, Bezug, L);
        break;
    case 3:
    case 6:
        Code = RPRLoesen(B.Abm, Q1, Q2, Bezug, L);
        break;
    case 4:
        Code = RPPLoesen(B.Abm, Fuehrung(B.Fuehrung, B.Abm.gamma4), Q1, L);
        break;
    default:
        Code = 3;
        break;
    }
    if (Code != 0)
        return;
    PunktSpeichern(B.D, k, L.D, Betraege);
    PunktSpeichern(B.K, k, L.K, Betraege);
    PunktSpeichern(B.S, k, L.S, Betraege);
    B.Lage[k] = L.Ab;
    B.Geschw[k] = L.AbV;
    B.Beschl[k] = L.AbA;
    B.MueTan[k] = L.MueTan;
    if (Betraege)
        B.Mue[k] = L.Mue;
    if (B.Typ == 3 || B.Typ == 4 || B.Typ == 6)
        B.Schieberweg[k] = L.Weg;
    B.K.beta[k] = L.BetaK;
    B.S.beta[k] = L.BetaS;
    // The first solved position becomes the reference for all later ones.
    if (B.Bezug == 0) {
        B.Bezug = k;
        B.BezugRichtungK = L.RichtungK;
        B.BezugRichtungS = L.RichtungS;
    }
}

void AnalyseVorbereiten(TGetriebeDaten &D, TAnalyseUmfang Umfang)
{
    TAnalyseDaten &R = D.Analyse;
    R.Umfang = Umfang;
    // Geloest records per position how far the solution got; AnalyseBetraegeBerechnen relies on
    // it.
    R.Geloest.Fill(0);
    const TGetriebeStruktur &S = D.Struktur;
    const TAntriebSteuerung &C = D.Steuerung;
    R.Element = 0;
    R.Stellung = 1;
    R.DGBAnzahl = std::clamp(S.DGBAnzahl, 0, MaxDGB);
    R.AktDGB = S.AktDGB;
    R.Stellungen = std::clamp(C.Stellungen, 0, MaxStellungen);
    R.Fortschritt = 0;
    R.Fehlerzahl = 0;
    R.Marke.Fill(0);
    for (int i = 0; i <= MaxDGB; ++i)
        R.Fehlercode[i] = i > R.DGBAnzahl ? -1 : 0;
    R.Fertig = false;
    R.StellungFertig = false;
    R.ExtremaGueltig = false;
    R.MueMin = 0;

    // All groups and both drives are reset, not only those in use, so nothing from a larger
    // earlier structure survives.
    for (int i = 1; i <= MaxDGB; ++i) {
        TDGBErgebnis &G = *R.DGB[i];
        G.Typ = 0;
        G.Eingang1 = TDGBEingang{};
        G.Eingang2 = TDGBEingang{};
        PunktTabelleReset(G.K);
        PunktTabelleReset(G.S);
        PunktTabelleReset(G.D);
        G.MueMin = 0;
        G.SchieberMin = G.SchieberMax = 0;
        G.HubX = G.HubY = G.HubRichtung = G.HubLaenge = 0;
        G.Bezug = 0;
        G.BezugRichtungK = G.BezugRichtungS = 0;
    }
    for (int j = 1; j <= 2; ++j) {
        TAntriebErgebnis &A = *R.Antrieb[j];
        A.Typ = 0;
        PunktTabelleReset(A.A);
        PunktTabelleReset(A.H);
        A.HubX = A.HubY = A.HubRichtung = A.HubLaenge = 0;
        A.ZylinderMin = A.ZylinderMax = 0;
    }

    const int n = R.Stellungen;
    auto antriebLaden = [n](TAntriebErgebnis &A, int Typ, const TAntriebAbm &M,
                            const TAntriebTabelle &T) {
        A.Typ = Typ;
        A.Abm = M;
        for (int k = 1; k <= n; ++k) {
            A.Lage[k] = T.Lage[k];
            A.Geschw[k] = T.Geschw[k];
            A.Beschl[k] = T.Beschl[k];
        }
    };
    antriebLaden(*R.Antrieb[1], S.Antrieb, D.Abmessungen.Antrieb[1], C.Tabelle1);
    // The second crank of drive type 6 is loaded as a type 1 crank with table 2.
    if (S.Antrieb == 6)
        antriebLaden(*R.Antrieb[2], 1, D.Abmessungen.Antrieb[2], C.Tabelle2);

    for (int i = 1; i <= R.DGBAnzahl; ++i) {
        TDGBErgebnis &G = *R.DGB[i];
        G.Typ = S.DGBTyp[i];
        G.Abm = D.Abmessungen.DGB[i];
        const bool zwei = DGBZweiPunkte(G.Typ);
        // Group 1 reads drive point A and, for a two-point group, the second crank's A (code −1);
        // later groups read the codes of their connections.
        if (i == 1) {
            EingangVerbinden(R, G.Eingang1, 1);
            EingangVerbinden(R, G.Eingang2, zwei ? -1 : 0);
        } else {
            EingangVerbinden(R, G.Eingang1, S.Anschluss1[i]);
            EingangVerbinden(R, G.Eingang2, zwei ? S.Anschluss2[i] : 0);
        }
    }

    // Poles and actual values of an earlier run are cleared, and the results stay invalid until
    // AnalyseAbschliessen.
    PoleLoeschen(D.Pole);
    D.AnalyseGueltig = false;
    D.PoleVollstaendig = false;
    IstWerteClear(D.Aufgabe.IstWerte);
}

void AnalyseSchritt(TGetriebeDaten &D, bool PolAnalyse)
{
    TAnalyseDaten &R = D.Analyse;
    R.StellungFertig = false;
    // Does nothing once finished; each call solves one element of position Stellung.
    if (R.Fertig || R.Stellung > R.Stellungen)
        return;
    const int k = R.Stellung;

    if (R.Element <= R.DGBAnzahl) {
        int code = 0;
        const bool betraege = R.Umfang == TAnalyseUmfang::Vollstaendig;
        if (R.Element == 0) {
            AntriebAnalyse(*R.Antrieb[1], k, code, betraege);
            if (code == 0 && R.Antrieb[1]->Typ == 6) {
                // The first crank is recorded as solved before the second one is tried.
                R.Geloest[k] = GeloestErsteKurbel;
                AntriebAnalyse(*R.Antrieb[2], k, code, betraege);
            }
        } else {
            DGBAnalyse(*R.DGB[R.Element], k, code, betraege);
        }
        if (code == 0)
            R.Geloest[k] = uint8_t(GeloestAntrieb + R.Element);
        if (code != 0) {
            ++R.Fehlerzahl;
            R.Marke[k] = 2;
            FehlerEintragen(R, R.Element, code);
            // Jumping to the last element makes the increment below end this position.
            R.Element = R.DGBAnzahl;
        }
        ++R.Element;
    }
    if (R.Element <= R.DGBAnzahl)
        return;

    R.Element = 0;
    // Progress in percent: position 3 of 12 gives 25.
    R.Fortschritt = float(double(k) / double(R.Stellungen) * 100.0);
    ++R.Stellung;
    R.StellungFertig = true;
    // Marke 0 means no element failed in this position; 2 marks a failure and 1 a fully analysed
    // position.
    if (R.Marke[k] == 0) {
        int code = 0;
        AntriebskraftBerechnen(D.Kraefte, R, k, code);
        // Code 5 from the force computation is entered as an error of the drive, element 0.
        if (code == 5) {
            ++R.Fehlerzahl;
            R.Marke[k] = 2;
            FehlerEintragen(R, 0, 5);
        } else {
            if (PolAnalyse) {
                PoleBerechnen(D, k);
                PoleVervollstaendigen(D, k);
            }
            // Marked whether or not poles are wanted: a run without poles is analysed too.
            R.Marke[k] = 1;
        }
    }
    if (R.Stellung <= R.Stellungen)
        return;

    AnalyseAbschliessen(D);
    R.Fertig = true;
}

void AnalyseBetraegeBerechnen(TGetriebeDaten &D)
{
    TAnalyseDaten &R = D.Analyse;
    // Only a finished reduced run is completed; afterwards the scope is complete, so a second call
    // does nothing.
    if (!R.Fertig || R.Umfang == TAnalyseUmfang::Vollstaendig)
        return;
    const bool zweiKurbeln = R.Antrieb[1]->Typ == 6;
    for (int k = 1; k <= R.Stellungen; ++k) {
        const int g = R.Geloest[k];
        // Polar forms are added only for the elements Geloest shows as solved at this position, so
        // rows of elements that were not solved are not touched.
        if (g >= GeloestErsteKurbel) {
            PunktBetraege(R.Antrieb[1]->A, k);
            PunktBetraege(R.Antrieb[1]->H, k);
        }
        if (zweiKurbeln && g >= GeloestAntrieb) {
            PunktBetraege(R.Antrieb[2]->A, k);
            PunktBetraege(R.Antrieb[2]->H, k);
        }
        for (int i = 1; i <= R.DGBAnzahl && g >= GeloestAntrieb + i; ++i) {
            TDGBErgebnis &G = *R.DGB[i];
            PunktBetraege(G.D, k);
            PunktBetraege(G.K, k);
            PunktBetraege(G.S, k);
            G.Mue[k] = Uebertragungswinkel(G.MueTan[k]);
        }
    }
    if (R.Fehlerzahl == 0)
        BetraegeAbschliessen(R);
    R.Umfang = TAnalyseUmfang::Vollstaendig;
}

void AnalyseSchritte(TGetriebeDaten &D, bool PolAnalyse, const TAnalyseWeiter &Weiter)
{
    while (!D.Analyse.Fertig && D.Analyse.Stellung <= D.Analyse.Stellungen) {
        AnalyseSchritt(D, PolAnalyse);
        // When Weiter returns false the run pauses; the state is kept, so calling AnalyseSchritte
        // again resumes it.
        if (Weiter && !Weiter(D))
            break;
    }
}

void AnalyseAusfuehren(TGetriebeDaten &D, bool PolAnalyse, TAnalyseUmfang Umfang, const TAnalyseWeiter &Weiter)
{
    // Without valid data the previous results are left untouched.
    if (!D.DatenGueltig)
        return;
    AnalyseVorbereiten(D, Umfang);
    AnalyseSchritte(D, PolAnalyse, Weiter);
    PoleVollstaendigPruefen(D);
    IstWerteBerechnen(D);
}

bool StellungAnalysiert(const TGetriebeDaten &D, int k)
{
    // Only positions of a finished run that passed all elements and the force computation count.
    return k >= 1 && k <= D.Steuerung.Stellungen && k <= MaxStellungen && D.Analyse.Fertig &&
           D.Analyse.Marke[k] == 1;
}

std::string AnalyseFehlerText(int Code)
{
    switch (Code) {
    case 0:
        return "";
    case 1:
    case 2:
        return "Analysefehler";
    case 3:
        return "Routine nicht implementiert";
    case 4:
        return "Abmessungen nicht korrekt";
    case 5:
        return "Antriebsgeschwindigkeit";
    case 6:
        return "Folgefehler";
    default:
        // Negative codes, used for groups beyond the count, give empty text.
        return Code < 0 ? "" : "Fehlerursache unbekannt";
    }
}

void WinkelStetig(TGstDoubles &W, int n)
{
    if (n < 1)
        return;
    double a = W[1];
    // A non-finite first value is kept as it is; a finite one is brought into 0 ≤ a < 360, and the
    // second test catches a small negative remainder that rounds to 360 when 360 is added.
    if (std::isfinite(a)) {
        a = std::fmod(a, 360.0);
        if (a < 0)
            a += 360.0;
        if (a >= 360.0)
            a -= 360.0;
    }
    W[1] = a;
    // Once a table has wrapped, every later raw value lies whole turns off its continued
    // predecessor; dividing for each of them put a division and a floor into the chain from one
    // value to the next. The turns added last are carried instead, and only a value that moves
    // by nearly half a turn (or is huge or not finite) takes the division. Within the margin of
    // 0.1 degree and below 1e6 that division would choose the same turns, and w + (-360 m)
    // equals w - 360 m bit for bit; -0.0 (no turns) leaves every w as it is, -0.0 included.
    double vorher = a;
    double versatz = -0.0;
    for (int k = 2; k <= n; ++k) {
        const double w = W[k];
        const double t = w + versatz;
        if (std::fabs(t - vorher) <= 179.9 && std::fabs(w) <= 1e6 && std::fabs(t) <= 1e6) {
            W[k] = t;
            vorher = t;
            continue;
        }
        const double d = w - vorher;
        versatz = -0.0;
        if (!(d >= -180.0 && d < 180.0) && std::isfinite(d)) {
            // Adds the whole turns that bring the step into −180 … 180. With a previous value of
            // 350 and a raw 10, d = −340 and floor(−0.444) = −1, giving an offset of 360 and the
            // value 370. A raw 20 next then takes the fast path as 380.
            versatz = -(360.0 * std::floor((d + 180.0) / 360.0));
            W[k] = w + versatz;
        }
        vorher = W[k];
    }
}
