// Schematic builders on analysed fixtures: which elements they add and where, checked against
// coordinates worked out by hand, and what the elements then draw on a recording canvas.
#include "selkan/schema/GetriebeSchema.h"
#include "selkan/engine/PolTabelle.h"
#include "selkan/schema/SchemaTestHilfe.h"
#include "shared/graphics/GraBoxWC.h"
#include "shared/XMLPrefs.h"

#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <vector>

using namespace schematest;

namespace {

template <class T> std::vector<T *> Elemente(const OTGraphCollection &C)
{
    std::vector<T *> r;
    for (OTGraphic *g = C.First(); g; g = g->Next)
        if (auto *t = dynamic_cast<T *>(g)) r.push_back(t);
    return r;
}

bool Nahe(const QPointF &P, double x, double y, double tol = 1e-9)
{
    return std::fabs(P.x() - x) <= tol && std::fabs(P.y() - y) <= tol;
}

TGrafikFarben Farben()
{
    TGrafikFarben F;
    GrafikFarbenDefault(F);
    return F;
}

// Every option off: each test switches on what it looks at.
void OptionenAus(TGetriebeDaten &D)
{
    for (int i = 1; i <= 10; ++i) D.Optionen.GrafikOptionen[i] = false;
    for (int a = 1; a <= 6; ++a)
        for (int e = 0; e <= MaxDGB; ++e) D.Optionen.Anzeige[a][e] = 0;
    for (int p = 1; p <= MaxPolPaare; ++p) D.Optionen.PolAuswahl[p] = 0;
}

} // namespace

class TestGetriebeSchema : public QObject {
    Q_OBJECT
private slots:
    void colourFromSettings()
    {
        // $00BBGGRR: "Koppel" $FF0000 is blue, "Schwinge" $0000FF red.
        const TGrafikFarben F = Farben();
        QCOMPARE(F.Farbe[sfKoppel], 0xFF0000);
        QCOMPARE(SchemaFarbe(F, sfKoppel), qRgb(0, 0, 255));
        QCOMPARE(SchemaFarbe(F, sfSchwinge), qRgb(255, 0, 0));
    }

    void fourBarElements()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D && D->AnalyseGueltig);
        OptionenAus(*D);
        OTGraphCollection C;
        AddMechanism(C, Farben(), *D, 1);
        QCOMPARE(C.Count(), 2);
        auto kurbel = Elemente<OTAntrieb_RR>(C);
        auto dgb = Elemente<OTDGB_RRR>(C);
        QCOMPARE(kurbel.size(), size_t(1));
        QCOMPARE(dgb.size(), size_t(1));
        // Crank 20 at 0 degrees about (0, 0).
        QVERIFY(Nahe(kurbel[0]->Pivot, 0, 0));
        QVERIFY(Nahe(kurbel[0]->A, 20, 0));
        QCOMPARE(kurbel[0]->Number, 2);
        QVERIFY(!kurbel[0]->ShowH);
        // |D - A| = 50 and |D - B0| = 40 give D = (50, 40); K = A + 25 u + 10 n with
        // u = (0.6, 0.8); S = B0 + 20 (0, 1) + 10 (-1, 0).
        const OTDGB_RRR &g = *dgb[0];
        QVERIFY(Nahe(g.A, 20, 0));
        QVERIFY(Nahe(g.M, 50, 40, 1e-9));
        QVERIFY(Nahe(g.K, 27, 26, 1e-9));
        QVERIFY(Nahe(g.S, 40, 20, 1e-9));
        QVERIFY(Nahe(g.B, 50, 0));
        QCOMPARE(g.N, 3);
        QVERIFY(g.OuterOnFrame);
        QVERIFY(!g.KEqualsA);
        QVERIFY(!g.SEqualsB);
        // Position 4 (90 degrees): the crank pin at (0, 20).
        OTGraphCollection C4;
        AddMechanism(C4, Farben(), *D, 4);
        QVERIFY(Nahe(Elemente<OTAntrieb_RR>(C4)[0]->A, 0, 20, 1e-12));
        QVERIFY(Nahe(Elemente<OTDGB_RRR>(C4)[0]->A, 0, 20, 1e-12));
    }

    void fourBarDrawn()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        OptionenAus(*D);
        D->Optionen.GrafikOptionen[6] = true;
        D->Optionen.GrafikOptionen[10] = true;
        OTGraphCollection C;
        const TGrafikFarben F = Farben();
        AddMechanism(C, F, *D, 1);
        // One pixel per millimetre: device x = x + 20, device y = 70 - y.
        Aufnahme A(101, 101, {-20, 70, 80, -30});
        C.Draw(A.Canvas);
        const TDrawCall *kurbel = A.LineCall(20, 70, 40, 70);
        QVERIFY(kurbel);
        QCOMPARE(kurbel->PenColor, SchemaFarbe(F, sfAntriebsglied));
        QCOMPARE(kurbel->PenWidth, 2);
        // Coupler triangle A-K-M in blue, rocker triangle M-S-B in red, both width 2.
        for (auto l : {std::array<int, 4>{40, 70, 47, 44}, {47, 44, 70, 30}, {70, 30, 40, 70}}) {
            const TDrawCall *c = A.LineCall(l[0], l[1], l[2], l[3]);
            QVERIFY(c);
            QCOMPARE(c->PenColor, qRgb(0, 0, 255));
            QCOMPARE(c->PenWidth, 2);
        }
        for (auto l : {std::array<int, 4>{70, 30, 60, 50}, {60, 50, 70, 70}, {70, 70, 70, 30}}) {
            const TDrawCall *c = A.LineCall(l[0], l[1], l[2], l[3]);
            QVERIFY(c);
            QCOMPARE(c->PenColor, qRgb(255, 0, 0));
        }
        // The frame pivot of the rocker: base line 5 px below B from x - 10 to x + 10.
        QVERIFY(A.LineCall(60, 75, 80, 75));
        // Labels: K(3) right-aligned 7 px left of K, its bottom on K's row.
        const TDrawCall *k = A.TextCall("K(3)");
        QVERIFY(k);
        const TTextExtent ek = A.Rec.TextExtent("K(3)");
        QCOMPARE(k->Args[0] + ek.Width, 47 - 7);
        QCOMPARE(k->Args[1] + ek.Height, 44);
        QCOMPARE(k->Font.Color, qRgb(0, 0, 255));
        for (const char *t : {"Ao", "A", "Bo", "B", "S(4)", "1", "2", "3", "4"}) QVERIFY2(A.TextCall(t), t);
        QCOMPARE(A.TextCall("Bo")->Font.Color, SchemaFarbe(F, sfGestellpunkte));
        // Link number 3 centred 8 px right of the middle of A-M: (35, 20) + 8 (0.8, -0.6).
        const TDrawCall *n3 = A.TextCall("3");
        const TTextExtent e3 = A.Rec.TextExtent("3");
        QVERIFY(std::abs(n3->Args[0] + e3.Width / 2 - 61) <= 1);
        QVERIFY(std::abs(n3->Args[1] + e3.Height / 2 - 55) <= 1);
    }

    void sliderCrankElements()
    {
        auto D = Analysiert("schubkurbel.skn");
        QVERIFY(D && D->AnalyseGueltig);
        OptionenAus(*D);
        OTGraphCollection C;
        AddMechanism(C, Farben(), *D, 1);
        auto rrp = Elemente<OTDGB_RRP>(C);
        QCOMPARE(rrp.size(), size_t(1));
        // Coupler 25 on the guide y = 0: s = 20 + 25; K = A + (10 (25, 0) + 5 (0, 25)) / 25;
        // S = (45 + 10, -5). The slider runs from 5 (crank at 180 degrees) to 45.
        const OTDGB_RRP &g = *rrp[0];
        QVERIFY(Nahe(g.M, 45, 0, 1e-9));
        QVERIFY(Nahe(g.K, 30, 5, 1e-9));
        QVERIFY(Nahe(g.S, 55, -5, 1e-9));
        QVERIFY(Nahe(g.Guide.Start, 5, 0, 1e-9));
        QVERIFY(Nahe(g.Guide.End, 45, 0, 1e-9));
        QVERIFY(Nahe({g.Guide.Cos, g.Guide.Sin}, 1, 0));
        // Crank at 90 degrees: A = (0, 20), s = sqrt(25^2 - 20^2) = 15, K = (10, 15), S = (25, -5).
        OTGraphCollection C4;
        AddMechanism(C4, Farben(), *D, 4);
        const OTDGB_RRP &h = *Elemente<OTDGB_RRP>(C4)[0];
        QVERIFY(Nahe(h.A, 0, 20, 1e-12));
        QVERIFY(Nahe(h.M, 15, 0, 1e-9));
        QVERIFY(Nahe(h.K, 10, 15, 1e-9));
        QVERIFY(Nahe(h.S, 25, -5, 1e-9));

        // Drawn at one pixel per millimetre: device x = x + 40, device y = 70 - y.
        Aufnahme A(131, 101, {-40, 70, 90, -30});
        C.Draw(A.Canvas);
        // Guide from 36 px before its start to 36 px beyond its end.
        QVERIFY(A.LineCall(9, 70, 121, 70));
        // Hatch stroke 18 px beyond the end, 6 px back along (cos 45, sin 45).
        QVERIFY(A.LineCall(103, 70, 99, 74));
        // Slider block 24 x 10 around M = (45, 0).
        bool block = false;
        for (const TDrawCall *c : A.Rec.CallsOf("Polyline"))
            if (c->Args == std::vector<int>{97, 65, 73, 65, 73, 75, 97, 75, 97, 65}) block = true;
        QVERIFY(block);
    }

    void pathsFollowTheAnimation()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        OptionenAus(*D);
        D->Optionen.Anzeige[1][1] = 1; // path of K
        TCustomXMLPreferences P;
        OTGraphCollection C;
        AddCouplerPaths(C, Farben(), *D, 3, P);
        auto pfad = Elemente<OTPolyLine>(C);
        QCOMPARE(pfad.size(), size_t(1));
        QCOMPARE(pfad[0]->PointCount(), 12);
        QVERIFY(pfad[0]->FirstNumberOnly);
        QCOMPARE(pfad[0]->Color, qRgb(0, 0, 128)); // "Bahnkurven" $800000
        D->Optionen.GrafikOptionen[8] = true;
        OTGraphCollection C1, C5;
        AddCouplerPaths(C1, Farben(), *D, 1, P);
        QCOMPARE(C1.Count(), 0); // one position is no path
        AddCouplerPaths(C5, Farben(), *D, 5, P);
        QCOMPARE(Elemente<OTPolyLine>(C5)[0]->PointCount(), 5);
        OTGraphCollection CP;
        D->Optionen.GrafikOptionen[7] = true;
        D->Optionen.PolAuswahl[PolPaarIndex(1, 3)] = 1;
        AddPoles(CP, Farben(), *D, 1, P);
        QCOMPARE(Elemente<OTPolBahn>(CP).size(), size_t(0));
    }

    void velocityVector()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        OptionenAus(*D);
        D->Optionen.Anzeige[3][0] = 1; // velocity vector of A
        D->Optionen.GeschwMassstab = 0.5;
        TCustomXMLPreferences P;
        OTGraphCollection C;
        AddVelocityVectors(C, Farben(), *D, 1, P);
        auto v = Elemente<OTVektorpfeil>(C);
        QCOMPARE(v.size(), size_t(1));
        // vA = r2 omega n(0) = (0, 20) mm/s; 0.5 s turns it into 10 mm from A upwards.
        QVERIFY(Nahe(v[0]->P, 20, 0, 1e-12));
        QVERIFY(Nahe(v[0]->End, 20, 10, 1e-9));
        QCOMPARE(int(v[0]->Style), int(OTVektorpfeil::FilledHead));
        // Acceleration of A at 90 degrees: omega^2 r2 = 20 mm/s^2 towards A0.
        D->Optionen.Anzeige[4][0] = 1;
        D->Optionen.BeschlMassstab = 1;
        OTGraphCollection A4;
        AddAccelerationVectors(A4, Farben(), *D, 4, P);
        auto a = Elemente<OTVektorpfeil>(A4);
        QCOMPARE(a.size(), size_t(1));
        QVERIFY(Nahe(a[0]->End, 0, 0, 1e-9));
        QCOMPARE(int(a[0]->Style), 0);
        // Hodograph over all positions.
        D->Optionen.Anzeige[5][0] = 1;
        OTGraphCollection H;
        AddVelocityVectors(H, Farben(), *D, 1, P);
        QCOMPARE(Elemente<OTPolyLine>(H)[0]->PointCount(), 12);
    }

    void forcesOnlyWhenDefined()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        OptionenAus(*D);
        D->Optionen.GrafikOptionen[3] = true;
        D->Optionen.GrafikOptionen[9] = true;
        OTGraphCollection C;
        AddForceArrows(C, Farben(), *D, 1);
        QCOMPARE(C.Count(), 0);
        TAeussereKraefte &F = D->Kraefte;
        F.Definiert = true;
        F.Stellungen = 12;
        F.DGBAnzahl = 1;
        F.Punkte = 1;
        F.Angriff[1][KraftK].Gesetzt = true;
        for (int k = 1; k <= 12; ++k) {
            F.Angriff[1][KraftK].Betrag[k] = 10;
            F.Angriff[1][KraftK].Richtung[k] = 270;
        }
        AnalyseAusfuehren(*D, false);
        D->Optionen.KraftMassstab = 2;
        OTGraphCollection C2;
        AddForceArrows(C2, Farben(), *D, 1);
        auto f = Elemente<OTVektorpfeil>(C2);
        QCOMPARE(f.size(), size_t(2));
        // The drive force ends at A, the 10 N downwards ends at K = (27, 26) and starts 20 mm above.
        QVERIFY(Nahe(f[0]->P, 20, 0, 1e-9));
        QVERIFY(f[0]->Style & OTVektorpfeil::EndsAtPoint);
        QVERIFY(Nahe(f[1]->P, 27, 26, 1e-9));
        QVERIFY(Nahe(f[1]->End, 27, 46, 1e-9));
        QCOMPARE(f[1]->Color, SchemaFarbe(Farben(), sfAbtriebskraft));
    }

    void poles()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        OptionenAus(*D);
        D->Optionen.PolAuswahl[PolPaarIndex(1, 2)] = 1;
        D->Optionen.PolAuswahl[PolPaarIndex(1, 3)] = 1;
        TCustomXMLPreferences P;
        OTGraphCollection C;
        AddPoles(C, Farben(), *D, 1, P);
        auto r = Elemente<OTMomentanpol_R>(C);
        QCOMPARE(r.size(), size_t(2));
        // Pole 12 at A0; pole 13 where A0-A (y = 0) meets B0-D (x = 50).
        QVERIFY(Nahe(r[0]->Pole, 0, 0, 1e-9));
        QVERIFY(Nahe(r[1]->Pole, 50, 0, 1e-9));
        QCOMPARE(PolPaarName(r[1]->I, r[1]->J), std::string("13"));
        D->Optionen.GrafikOptionen[7] = true;
        OTGraphCollection B;
        AddPoles(B, Farben(), *D, 1, P);
        QCOMPARE(Elemente<OTPolBahn>(B).size(), size_t(2));
        QCOMPARE(Elemente<OTPolBahn>(B)[0]->Count(), 12);

        // The slider on the frame has its pole 14 at infinity, across the guide.
        auto S = Analysiert("schubkurbel.skn");
        QVERIFY(S);
        OptionenAus(*S);
        S->Optionen.PolAuswahl[PolPaarIndex(1, 4)] = 1;
        OTGraphCollection U;
        AddPoles(U, Farben(), *S, 1, P);
        auto u = Elemente<OTMomentanpol_P>(U);
        QCOMPARE(u.size(), size_t(1));
        QCOMPARE(u[0]->Slot, 1);
        QVERIFY(std::fabs(u[0]->Cos) < 1e-9);
        QVERIFY(std::fabs(std::fabs(u[0]->Sin) - 1) < 1e-9);
    }

    void axesByMode()
    {
        for (auto [mode, style] : {std::pair{0, -1}, {1, 27}, {2, 19}, {3, 23}, {4, -1}}) {
            OTGraphCollection C;
            AddSchemeAxes(C, Farben(), mode);
            auto a = Elemente<OTAchsenXY>(C);
            QCOMPARE(int(a.size()), style < 0 ? 0 : 1);
            if (style >= 0) QCOMPARE(a[0]->Style, style);
        }
    }

    void planePositions()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        OptionenAus(*D);
        D->Optionen.Anzeige[2][1] = 1; // planes of link 3 at K
        D->Optionen.GrafikOptionen[5] = true;
        TCustomXMLPreferences P;
        P.SetDouble("GraphicOptions", "DefaultPlaneLength", 20);
        OTGraphCollection C;
        AddPlanePositions(C, Farben(), *D, 1, P);
        auto e = Elemente<OTEbenenlage>(C);
        QCOMPARE(e.size(), size_t(1));
        // Plane angle w3K = 0 at position 1: a 20 mm stroke from K to the right.
        QVERIFY(Nahe(e[0]->E, 47, 26, 1e-9));
        P.SetDouble("GraphicOptions", "PlaneLength_1_0", 35);
        P.SetBoolean("GraphicOptions", "PlaneShowNumbers_1_0", true);
        D->Optionen.GrafikOptionen[5] = false;
        OTGraphCollection S;
        AddPlanePositions(S, Farben(), *D, 1, P);
        auto s = Elemente<OTEbenenlagen>(S);
        QCOMPARE(s.size(), size_t(1));
        QCOMPARE(s[0]->Count(), 12);
        QVERIFY(s[0]->ShowLabels);
        QVERIFY(Nahe(s[0]->E(0), 62, 26, 1e-9));
        QCOMPARE(s[0]->Label(11), std::string("12"));
    }

    // The whole schematic in a graph box, saved as a picture (into docs/ with
    // BVK_DOCS_SCREENSHOTS set): axes, mechanism, the path of K, velocity vectors and poles.
    void screenshots_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("bild");
        QTest::newRow("vier") << "viergelenk.skn" << 2 << "schema_viergelenk.png";
        QTest::newRow("schub") << "schubkurbel.skn" << 3 << "schema_schubkurbel.png";
    }
    void screenshots()
    {
        QFETCH(QString, datei);
        QFETCH(int, k);
        QFETCH(QString, bild);
        auto D = Analysiert(datei.toStdString());
        QVERIFY(D);
        OptionenAus(*D);
        for (int o : {4, 6, 10}) D->Optionen.GrafikOptionen[o] = true;
        D->Optionen.Anzeige[1][1] = 1 | 2; // paths of K and S
        D->Optionen.Anzeige[3][1] = 1;     // velocity of K
        D->Optionen.Anzeige[4][1] = 1;     // acceleration of K
        D->Optionen.GeschwMassstab = 0.5;
        D->Optionen.BeschlMassstab = 0.5;
        D->Optionen.PolAuswahl[PolPaarIndex(1, 3)] = 1;
        D->Optionen.PolAuswahl[PolPaarIndex(2, 4)] = 1;
        D->Optionen.PolAuswahl[PolPaarIndex(1, 4)] = 1;
        TCustomXMLPreferences P;
        const TGrafikFarben F = Farben();
        auto *C = new OTGraphCollection;
        AddSchemeAxes(*C, F, 3);
        AddCouplerPaths(*C, F, *D, k, P);
        AddVelocityVectors(*C, F, *D, k, P);
        AddAccelerationVectors(*C, F, *D, k, P);
        AddPoles(*C, F, *D, k, P);
        AddMechanism(*C, F, *D, k);
        TGraphBoxWC box;
        box.resize(640, 480);
        box.PaintBox()->SetGraphCollection(C);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.ZoomToFit();
        QTest::qWait(20);
        const QImage img = box.grab().toImage();
        QTemporaryDir tmp;
        const QString ziel = qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")
                                 ? QStringLiteral(BVK_TEST_DATA "/../../docs/") + bild
                                 : tmp.filePath(bild);
        QVERIFY(img.save(ziel, "PNG"));
    }

    void twoCrankDrive()
    {
        auto D = GetriebeDatenNew();
        GetriebeDatenClear(*D);
        QVERIFY(GetriebeDatenLaden(*D, schematest::TestDatei("/skn/zweikurbel_tabellen.skn"), true));
        AnalyseAusfuehren(*D, false);
        QVERIFY(D->Analyse.Marke[1] == 1);
        OptionenAus(*D);
        OTGraphCollection C;
        AddMechanism(C, Farben(), *D, 1);
        auto kurbeln = Elemente<OTAntrieb_RR>(C);
        QCOMPARE(kurbeln.size(), size_t(2));
        QCOMPARE(kurbeln[0]->Number, 2);
        QCOMPARE(kurbeln[1]->Number, 5);
        QVERIFY(!kurbeln[1]->ShowH);
        QCOMPARE(kurbeln[1]->PivotLabelPlacement, 0); // pivots (0, 0) and (100, 0)
        // Group 1 hangs between A(2) and A(5), not on the frame; group 2 carries links 6 and 7.
        auto rrr = Elemente<OTDGB_RRR>(C);
        QCOMPARE(rrr.size(), size_t(1));
        QVERIFY(!rrr[0]->OuterOnFrame);
        QVERIFY(Nahe(rrr[0]->A, kurbeln[0]->A.x(), kurbeln[0]->A.y()));
        QVERIFY(Nahe(rrr[0]->B, kurbeln[1]->A.x(), kurbeln[1]->A.y()));
        QCOMPARE(rrr[0]->N, 3);
        auto rpr = Elemente<OTDGB_RPR>(C);
        QCOMPARE(rpr.size(), size_t(1));
        QCOMPARE(rpr[0]->N, 6);
        QVERIFY(!rpr[0]->OuterOnFrame);
        // The rod runs through F = D perpendicular to the rocker direction, and the slider joint A
        // lies on it between the rod ends.
        const OTDGB_RPR &r = *rpr[0];
        const TDGBErgebnis &g2 = *D->Analyse.DGB[2];
        QVERIFY(Nahe(r.F, g2.D.x[1], g2.D.y[1]));
        const double phi = g2.Lage[1] * M_PI / 180;
        QVERIFY(std::fabs(r.RodCos * std::cos(phi) + r.RodSin * std::sin(phi)) < 1e-12);
        QVERIFY(std::fabs((r.A.x() - r.F.x()) * std::cos(phi) + (r.A.y() - r.F.y()) * std::sin(phi)) < 1e-9);
        const double s = (r.A.x() - r.F.x()) * r.RodCos + (r.A.y() - r.F.y()) * r.RodSin;
        QVERIFY(s >= r.SliderMin - 1e-9 && s <= r.SliderMax + 1e-9);
        QVERIFY(Nahe(r.E1, r.F.x() + r.SliderMin * r.RodCos, r.F.y() + r.SliderMin * r.RodSin, 1e-9));
        // Both cranks on one pivot: "Bo" moves to the left of it, "Ao" stays on the right.
        D->Analyse.Antrieb[2]->Abm.xA0 = 0;
        D->Optionen.GrafikOptionen[10] = true;
        OTGraphCollection G;
        AddMechanism(G, Farben(), *D, 1);
        QCOMPARE(Elemente<OTAntrieb_RR>(G)[1]->PivotLabelPlacement, 2);
        Aufnahme A(301, 301, {-150, 150, 150, -150});
        G.Draw(A.Canvas);
        const TDrawCall *ao = A.TextCall("Ao"), *bo = A.TextCall("Bo");
        QVERIFY(ao && bo);
        QCOMPARE(ao->Args[0], 150 + 7);
        QCOMPARE(bo->Args[0] + A.Rec.TextExtent("Bo").Width, 150 - 7);
    }

    void prescribedPath()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        OptionenAus(*D);
        D->Optionen.Anzeige[1][1] = 1; // path of K in the output group
        TForderungskatalog &K = D->Aufgabe.Katalog;
        K.Klasse = 128;
        for (int i = 1; i <= 12; ++i) {
            K.T[0][i] = 10.0 * i;
            K.T[2][i] = 5.0;
            K.T[1][i] = 1;
            K.T[3][i] = 1;
        }
        K.T[1][3] = 0;
        K.T[3][3] = 0; // entry 3 is no prescribed point
        TCustomXMLPreferences P;
        P.SetBoolean("GraphicOptions", "ShowSollIstFehler", true);
        D->Optionen.GrafikOptionen[8] = true; // error lines up to the shown position only
        OTGraphCollection C;
        AddPrescribedPositions(C, Farben(), *D, 4, P);
        auto soll = Elemente<OTPolyLine>(C);
        QCOMPARE(soll.size(), size_t(1));
        QCOMPARE(soll[0]->PointCount(), 11);
        QVERIFY(soll[0]->Star);
        QCOMPARE(soll[0]->Color, SchemaFarbe(Farben(), sfSollkurve));
        // Error lines for the entries 1, 2 and 4 (position 4 shown), from K to the prescribed point.
        auto fehler = Elemente<OTLine>(C);
        QCOMPARE(fehler.size(), size_t(3));
        QCOMPARE(fehler[0]->X1, 27.0);
        QCOMPARE(fehler[0]->Y1, 26.0);
        QCOMPARE(fehler[0]->X2, 10.0);
        QCOMPARE(fehler[0]->Y2, 5.0);
        QCOMPARE(fehler[2]->X2, 40.0);
        // The numbers follow the entries: 1, 2, 4, ... drawn with "*" (first number only).
        Aufnahme A(201, 101, {0, 100, 200, 0});
        soll[0]->Draw(A.Canvas);
        QVERIFY(A.TextCall("1*"));
        QVERIFY(!A.TextCall("4*"));
        soll[0]->ShowNumbers = true;
        A.Rec.Clear();
        soll[0]->Draw(A.Canvas);
        QVERIFY(A.TextCall("4*"));
        QVERIFY(!A.TextCall("3*"));
        // A task of a transmission class draws nothing.
        K.Klasse = 4;
        OTGraphCollection N;
        AddPrescribedPositions(N, Farben(), *D, 4, P);
        QCOMPARE(N.Count(), 0);
    }

    void prescribedPlanes()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        OptionenAus(*D);
        D->Optionen.Anzeige[2][1] = 1;
        TForderungskatalog &K = D->Aufgabe.Katalog;
        K.Klasse = 130;
        for (int i = 1; i <= 12; ++i) {
            K.T[0][i] = i;
            K.T[2][i] = 2 * i;
            K.T[4][i] = 90;
            K.T[5][i] = i % 2; // odd entries carry an angle weight
        }
        TCustomXMLPreferences P;
        P.SetBoolean("GraphicOptions", "ShowSollIstFehler", false);
        OTGraphCollection C;
        AddPrescribedPositions(C, Farben(), *D, 1, P);
        auto e = Elemente<OTEbenenlagen>(C);
        QCOMPARE(e.size(), size_t(1));
        QCOMPARE(e[0]->Count(), 6);
        QCOMPARE(e[0]->Label(1), std::string("3*"));
        QVERIFY(Nahe(e[0]->P(1), 3, 6));
        QVERIFY(Nahe(e[0]->E(1), 3, 26, 1e-9)); // 20 mm at 90 degrees
        QVERIFY(Elemente<OTLine>(C).empty());
    }

    void pistonDrive()
    {
        auto D = GetriebeDatenNew();
        GetriebeDatenClear(*D);
        QVERIFY(GetriebeDatenLaden(*D, schematest::TestDatei("/skn/kolben_tabellen.skn"), true));
        AnalyseAusfuehren(*D, false);
        QVERIFY(D->AnalyseGueltig);
        OptionenAus(*D);
        OTGraphCollection C;
        AddMechanism(C, Farben(), *D, 2);
        auto k = Elemente<OTAntrieb_TRR>(C);
        QCOMPARE(k.size(), size_t(1));
        const OTAntrieb_TRR &t = *k[0];
        QVERIFY(Nahe(t.Ao, 0, 0));
        QVERIFY(Nahe(t.Ho, -60, -20));
        // The cylinder from Ho to H is as long as the drive input (90 at position 2); the lever
        // carries H at rh = 40 and A at r2 = 30 from Ao.
        QVERIFY(std::fabs(std::hypot(t.H.x() + 60, t.H.y() + 20) - 90) < 1e-9);
        QVERIFY(std::fabs(std::hypot(t.H.x(), t.H.y()) - 40) < 1e-9);
        QVERIFY(std::fabs(std::hypot(t.A.x(), t.A.y()) - 30) < 1e-9);
        QCOMPARE(t.PistonMin, 80.0);
        QCOMPARE(t.PistonMax, 90.0);
        QCOMPARE(t.PistonColor, SchemaFarbe(Farben(), sfKolben));
    }

    void twoCrankLinkNumbers()
    {
        TGetriebeDaten D;
        D.Struktur.Antrieb = 6;
        QCOMPARE(SchemaGliedNummer(D, 1), 3);
        QCOMPARE(SchemaGliedNummer(D, 2), 6);
        QCOMPARE(SchemaGliedNummer(D, 3), 8);
        D.Struktur.Antrieb = 1;
        QCOMPARE(SchemaGliedNummer(D, 2), 5);
    }
};

QTEST_MAIN(TestGetriebeSchema)
#include "tst_GetriebeSchema.moc"
