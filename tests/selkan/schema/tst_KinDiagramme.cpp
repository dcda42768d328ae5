// The kinematic diagram windows on analysed fixtures: what they plot, their texts, the point and
// quantity chooser, and printing to PDF.
#include "selkan/schema/Form_320.h"
#include "selkan/schema/Form_321.h"
#include "selkan/schema/Form_332.h"
#include "shared/graphics/Form_401.h"
#include "selkan/schema/GetriebeSchema.h"
#include "selkan/schema/SchemaTestHilfe.h"
#include "shared/SknPreferences.h"
#include "support/Bildschirmfoto.h"
#include "support/ModalHelper.h"
#include "selkan/schema/fmFueGroessen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace schematest;

namespace {

// Loads an analysed fixture and adds one external force at point index 1 on KraftK. The force has
// magnitude 10 and direction 270 in every position. The analysis then runs again so the force
// results exist. A failed load returns the empty pointer unchanged, and the caller's QVERIFY
// catches it.
std::unique_ptr<TGetriebeDaten> MitKraft(const std::string &Name)
{
    auto D = Analysiert(Name);
    if (!D) return D;
    TAeussereKraefte &F = D->Kraefte;
    F.Definiert = true;
    // The position count and group count come from the analysed data, so the force table covers
    // exactly the positions and groups the analysis produced.
    F.Stellungen = D->Steuerung.Stellungen;
    F.DGBAnzahl = D->Struktur.DGBAnzahl;
    F.Punkte = 1;
    F.Angriff[1][KraftK].Gesetzt = true;
    // The force tables are indexed from 1, so the loop runs 1..Stellungen inclusive; with 12
    // positions it fills entries 1 to 12.
    for (int k = 1; k <= F.Stellungen; ++k) {
        F.Angriff[1][KraftK].Betrag[k] = 10;
        F.Angriff[1][KraftK].Richtung[k] = 270;
    }
    // The first analysis ran without forces, so it is repeated here; otherwise the drive-force
    // results would not reflect the load just defined.
    AnalyseAusfuehren(*D, false);
    return D;
}

// Counts a file as a PDF only if it opens, is larger than 1000 bytes and starts with "%PDF-". The
// size test rejects an empty or barely written file. The size and header are only checked after
// the open succeeds.
bool IstPdf(const QString &Datei)
{
    QFile f(Datei);
    return f.open(QIODevice::ReadOnly) && f.size() > 1000 && f.read(5) == "%PDF-";
}

} // namespace

// Each slot builds its own analysed data. FTemp and FPrefs are shared by all slots. FDialogDaten
// is overwritten by every DruckeNachPdf call, so each slot reads it straight after printing.
class TestKinDiagramme : public QObject {
    Q_OBJECT
    QTemporaryDir FTemp;
    // The settings the windows are given: the print label history in the temporary folder.
    TSKNPreferences FPrefs;

    // Prints through the print-settings dialog (pressing "Drucken") into a PDF file.
    // The data the window hands to the dialog (landscape, no scale choice, the subject in line 2).
    TForm401Data FDialogDaten;

    // Points the paint box at a PDF path in the temporary folder, then starts printing. The
    // handler for the modal TForm401 is registered before Drucken because that dialog opens inside
    // the Drucken call. The result is true only if a real PDF file appears.
    bool DruckeNachPdf(TKinDiagrammForm &F, const QString &Name)
    {
        const QString pdf = FTemp.filePath(Name);
        F.PaintBox()->PrintPdfFile = pdf.toStdString();
        OnNextModalOf<TForm401>([this](TForm401 *d) {
            // The dialog data is captured before the click, so later checks see exactly what the
            // window handed to the dialog.
            FDialogDaten = d->Data();
            d->PrintButton()->click();
        });
        F.Drucken();
        return IstPdf(pdf);
    }

    // Saves a screenshot of the widget into the temporary folder once it has settled.
    void Bild(QWidget &W, const QString &Name) { QVERIFY(SaveSettled(W, Name, FTemp.path())); }

private slots:
    void initTestCase()
    {
        QVERIFY(FTemp.isValid());
        // The ini path points into the temporary folder, so the print label history written while
        // printing lands there.
        FPrefs.SetText("IniFiles", "SKNIniFile", FTemp.filePath("skn.ini").toStdString());
    }

    // Checks the guidance quantities window on the four-bar fixture: its point list, default
    // point, curves, colours, zoom, line types, cross-hair, panels and printing.
    void guidanceWindow()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D && D->AnalyseGueltig);
        TFueGroessenDiagramForm F(nullptr, *D, FPrefs);
        QCOMPARE(F.windowTitle(), QStringLiteral("Führungsgrößen"));
        QCOMPARE(F.size(), QSize(640, 480));
        QStringList punkte;
        for (int i = 0; i < F.PunktBox()->count(); ++i) punkte << F.PunktBox()->itemText(i);
        // These names and codes match the list FuePunktListe builds; A(2) is code 1 and K(3) is
        // code 17.
        QCOMPARE(punkte, (QStringList{"A(2)", "K(3)", "S(4)", "B"}));
        QCOMPARE(F.PunktCode(), 17); // the output group's K
        QCOMPARE(F.LinienTypBox()->currentText(), QStringLiteral("Spline ohne Punkte"));
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        // The crank pin: |v| = r2 omega = 20 mm/s and |a| = r2 omega^2 = 20 mm/s^2 everywhere.
        F.SetPunktCode(1);
        // Code 1 selects A(2). The fixture has 12 positions, plotted over the drive angle in
        // 30-degree steps: i = 0 gives 0 and i = 11 gives 330.
        QCOMPARE(F.Anzahl(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(F.X()[size_t(i)], 30.0 * i);
            QVERIFY(std::fabs(F.Y(0)[size_t(i)] - 20) < 1e-9);
        }
        // The curve colour follows the quantity: red for velocity (0) and green for acceleration
        // (1).
        QCOMPARE(F.KurvenFarbe(0), qRgb(255, 0, 0));
        // Switching to acceleration keeps the magnitude at 20 at a sample position such as index
        // 5, as stated for the crank pin.
        F.SetGroesse(1);
        QVERIFY(std::fabs(F.Y(0)[5] - 20) < 1e-9);
        QCOMPARE(F.KurvenFarbe(0), qRgb(0, 128, 0));
        QVERIFY(F.PaintBox()->MouseZoom());
        QVERIFY(!F.PaintBox()->Isotropic);
        QCOMPARE(F.PaintBox()->ZoomMax, 20.0);
        // Line type "Punktfolge": points only, the view stays.
        const TRectWC vorher = F.PaintBox()->VisibleWindow();
        // Only xmax is compared, as the sign that changing the line type does not reframe the
        // view. Type 1 restores the spline afterwards.
        F.SetLinienTyp(4);
        QVERIFY(!F.ShowCurve() && F.ShowPoints() && !F.Smooth());
        QCOMPARE(F.PaintBox()->VisibleWindow().xmax, vorher.xmax);
        F.SetLinienTyp(1);
        // The cross-hair switch.
        QVERIFY(!F.MouseAxis()->Active());
        QVERIFY(F.MouseAxis()->ShowAxis());
        // Triggering the action toggles the cross-hair on, and the action shows as checked.
        F.AchsenkreuzAction()->trigger();
        QVERIFY(F.MouseAxis()->Active());
        QVERIFY(F.AchsenkreuzAction()->isChecked());
        // Hidden while the left button is held, back on release.
        const QPoint mitte = F.PaintBox()->rect().center();
        QTest::mousePress(F.PaintBox(), Qt::LeftButton, {}, mitte);
        QVERIFY(!F.MouseAxis()->ShowAxis());
        QTest::mouseRelease(F.PaintBox(), Qt::LeftButton, {}, mitte);
        QVERIFY(F.MouseAxis()->ShowAxis());
        // Mouse move: both panels with two decimals.
        QTest::mouseMove(F.PaintBox(), F.PaintBox()->rect().center());
        // The short wait lets the mouse-move event reach the window before the panel texts are
        // read.
        QTest::qWait(20);
        QVERIFY(F.Panel(0)->text().startsWith(QStringLiteral("Antriebswinkel ")));
        QVERIFY(F.Panel(0)->text().endsWith(QStringLiteral(" Grad")));
        QVERIFY(F.Panel(1)->text().startsWith(QStringLiteral("Beschleunigung ")));
        QVERIFY(F.Panel(1)->text().endsWith(QStringLiteral(" mm/s²")));
        // Velocity at K is restored before the screenshot and the print, so Line2 and the axis
        // names below name "Geschwindigkeit  K(3)", with two spaces.
        F.SetGroesse(0);
        F.SetPunktCode(17);
        Bild(F, QStringLiteral("diagramm_fuehrungsgroessen.png"));
        QVERIFY(DruckeNachPdf(F, QStringLiteral("fuehrung.pdf")));
        QCOMPARE(FDialogDaten.Line2, std::string("Geschwindigkeit  K(3)"));
        // Orientation 2 and ScaleMode 0 come from the window, and the paint box's PrintOrientation
        // shows the same 2.
        QCOMPARE(int(FDialogDaten.Orientation), 2);
        QCOMPARE(int(FDialogDaten.ScaleMode), 0);
        QCOMPARE(F.PaintBox()->AxisNameX, std::string("Antriebswinkel (Grad)"));
        QCOMPARE(F.PaintBox()->AxisNameY, std::string("Geschwindigkeit  K(3) (mm/s)"));
        QVERIFY(F.PaintBox()->PrintAnnotations);
        QCOMPARE(F.PaintBox()->PrintOrientation, 2);
        QVERIFY(F.DruckenAction()->isEnabled());
    }

    // Checks when the drive-force and transmission windows refuse to open, their modal titles, and
    // the drive-force plot against the speed of K.
    void driveForceWindow()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        // Without external forces, and without a valid analysis, the window stays closed.
        QVERIFY(!ShowAntriebskraftDiagram(nullptr, *D, FPrefs));
        auto E = MitKraft("viergelenk.skn");
        QVERIFY(E && E->AnalyseGueltig);
        // The valid flag is cleared only to show that both windows refuse invalid data. It is
        // restored before the positive cases.
        E->AnalyseGueltig = false;
        QVERIFY(!ShowAntriebskraftDiagram(nullptr, *E, FPrefs));
        QVERIFY(!ShowUeGrDiagram(nullptr, *E, FPrefs));
        E->AnalyseGueltig = true;
        // With valid data and forces both windows run modally.
        QString titel;
        // The handler rejects the dialog. The Show function still returns true, which shows its
        // result means the window opened, not how it was closed.
        OnNextModalOf<TForm321>([&titel](TForm321 *d) {
            titel = d->windowTitle();
            d->reject();
        });
        QVERIFY(ShowAntriebskraftDiagram(nullptr, *E, FPrefs));
        QCOMPARE(titel, QStringLiteral("Antriebskraft"));
        OnNextModalOf<TUeGrDiagramForm>([&titel](TUeGrDiagramForm *d) {
            titel = d->windowTitle();
            d->reject();
        });
        QVERIFY(ShowUeGrDiagram(nullptr, *E, FPrefs));
        QCOMPARE(titel, QStringLiteral("Übertragungsgrößen (Abtrieb am 1. DGB)"));

        // Constructed directly, not modally, so its widgets and curve data can be inspected.
        TForm321 F(nullptr, *E, FPrefs);
        QCOMPARE(F.windowTitle(), QStringLiteral("Antriebskraft"));
        QCOMPARE(F.minimumSize(), QSize(572, 400));
        QCOMPARE(F.GroesseBox()->currentText(), QStringLiteral("Antriebskraft"));
        QCOMPARE(F.DruckenAction()->toolTip(), QStringLiteral("Diagramm drucken"));
        QCOMPARE(F.XName()->text(), QStringLiteral("Antriebswinkel:"));
        QCOMPARE(F.KurvenFarbe(0), qRgb(0, 0, 0));
        // 10 N downwards on K; the crank pin moves at 20 mm/s, so the drive force balances the
        // power of the load: F = 10 vKy / 20 (vKy the upward speed of K).
        const TPunktTabelle &K = E->Analyse.DGB[1]->K;
        // The speed table is indexed from 1 and the curve from 0, hence i - 1. For example, vKy =
        // 20 mm/s gives 10 * 20 / 20 = 10 N.
        for (int i = 1; i <= 12; ++i)
            QVERIFY(std::fabs(F.Y(0)[size_t(i - 1)] - 10 * K.vy[i] / 20) < 1e-9);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QTest::mouseMove(F.PaintBox(), F.PaintBox()->rect().center());
        QTest::qWait(20);
        QVERIFY(!F.XWert()->text().isEmpty());
        // The unit label sits 4 pixels to the right of the value label's right edge.
        QCOMPARE(F.XEinheit()->x(), F.XWert()->x() + F.XWert()->width() + 4);
        QCOMPARE(F.YEinheit()->text(), QStringLiteral("N"));
        QVERIFY(!F.MouseAxis()->Active());
        F.AchsenkreuzAction()->trigger();
        QVERIFY(F.MouseAxis()->Active() && F.MouseAxis()->ShowAxis());
        Bild(F, QStringLiteral("diagramm_antriebskraft.png"));
        QVERIFY(DruckeNachPdf(F, QStringLiteral("antriebskraft.pdf")));
        QCOMPARE(F.PaintBox()->AxisNameY, std::string("Antriebskraft (N)"));
        QCOMPARE(FDialogDaten.Line2, std::string("Antriebskraft"));
    }

    // With a polynomial control from kurbel_polynom.skn, the transmission window plots over time
    // instead of the drive angle.
    void polynomialControlPlotsOverTime()
    {
        auto D = GetriebeDatenNew();
        GetriebeDatenClear(*D);
        QVERIFY(GetriebeDatenLaden(*D, std::string(BVK_TEST_DATA) + "/skn/kurbel_polynom.skn", true));
        AnalyseAusfuehren(*D, false);
        QVERIFY(D->AnalyseGueltig);
        TUeGrDiagramForm U(nullptr, *D, FPrefs);
        QCOMPARE(U.Variable().Name, std::string("Zeit"));
        QCOMPARE(U.Variable().Einheit, std::string("s"));
        // Time runs in 0.5 s steps: 0, 0.5, 1.0, 1.5, 2.0.
        for (int i = 0; i < 5; ++i) QCOMPARE(U.X()[size_t(i)], 0.5 * i);
        // The guidance window keeps the drive table.
        TFueGroessenDiagramForm G(nullptr, *D, FPrefs);
        // The guidance window still uses the drive positions from Antrieb[1]->Lage, so its second
        // x value is not the time step 0.5.
        QCOMPARE(G.X()[0], D->Analyse.Antrieb[1]->Lage[1]);
        QVERIFY(G.X()[1] != 0.5);
    }

    // Checks the transmission window of a rotating output: its quantity list, colours, panels,
    // printing, and the combined view of all quantities.
    void transmissionWindow()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        TUeGrDiagramForm F(nullptr, *D, FPrefs);
        QCOMPARE(F.windowTitle(), QStringLiteral("Übertragungsgrößen (Abtrieb am 1. DGB)"));
        QCOMPARE(F.minimumSize(), QSize(418, 250));
        QStringList g;
        for (int i = 0; i < F.GroesseBox()->count(); ++i) g << F.GroesseBox()->itemText(i);
        QCOMPARE(g, (QStringList{"Winkel", "Winkelgeschwindigkeit", "Winkelbeschleunigung", "alle Übertragungsgrößen"}));
        // Display mode 0 belongs to the rotating output; the slider case below starts at 16.
        QCOMPARE(F.DisplayMode(), 0);
        // Rocker from B0 = (50, 0) to D = (50, 40) at position 1: 90 degrees, drawn in blue.
        QVERIFY(std::fabs(F.Y(0)[0] - 90) < 1e-9);
        // Angle is drawn in blue; angular velocity, chosen next, in red.
        QCOMPARE(F.KurvenFarbe(0), qRgb(0, 0, 255));
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QTest::mouseMove(F.PaintBox(), F.PaintBox()->rect().center());
        QTest::qWait(20);
        QVERIFY(F.Panel(0)->text().startsWith(QStringLiteral("Antriebswinkel: ")));
        QVERIFY(F.Panel(1)->text().startsWith(QStringLiteral("Winkel: ")));
        QVERIFY(F.Panel(1)->text().endsWith(QStringLiteral(" Grad")));
        F.SetGroesse(1);
        QCOMPARE(F.KurvenFarbe(0), qRgb(255, 0, 0));
        QVERIFY(DruckeNachPdf(F, QStringLiteral("uebertragung.pdf")));
        QCOMPARE(F.PaintBox()->AxisNameY, std::string("Winkelgeschwindigkeit (rad/s)"));
        QCOMPARE(FDialogDaten.Line2, std::string("Winkelgeschwindigkeit"));
        // All quantities: position centred on 0, the others stretched to its range.
        F.SetGroesse(3);
        QCOMPARE(F.Kurven(), 3);
        QVERIFY(!F.DruckenAction()->isEnabled());
        QVERIFY(!F.PaintBox()->MouseZoom());
        QVERIFY(F.GraphBox()->ShowOnlyYZero());
        QVERIFY(F.Panel(1)->text().isEmpty());
        // Returns the smallest and largest value of curve k over its 12 positions.
        auto spanne = [&](int k) {
            const auto &y = F.Y(k);
            const auto [lo, hi] = std::minmax_element(y.begin(), y.begin() + 12);
            return std::pair{*lo, *hi};
        };
        const auto p = spanne(0), v = spanne(1), a = spanne(2);
        // Lowest plus highest near zero means the position curve is centred on 0. The next two
        // checks require the velocity and acceleration curves to span the same range as position.
        QVERIFY(std::fabs(p.first + p.second) < 1e-9);
        QVERIFY(std::fabs((v.second - v.first) - (p.second - p.first)) < 1e-9);
        QVERIFY(std::fabs((a.second - a.first) - (p.second - p.first)) < 1e-9);
        Bild(F, QStringLiteral("diagramm_uebertragungsgroessen.png"));
    }

    // Checks that flat velocity and acceleration curves keep their values in the combined view,
    // while the slider path is still centred.
    void constantCurveStaysUnscaled()
    {
        auto D = Analysiert("schubkurbel.skn");
        QVERIFY(D);
        // A constant velocity and a constant acceleration: nothing to stretch, nothing divided.
        TDGBErgebnis &g = *D->Analyse.DGB[1];
        // The results are overwritten after the analysis and before the window is built, so the
        // window reads these values: 7.5 velocity and 0 acceleration in all 12 positions.
        for (int i = 1; i <= 12; ++i) {
            g.Geschw[i] = 7.5;
            g.Beschl[i] = 0;
        }
        TUeGrDiagramForm F(nullptr, *D, FPrefs);
        QVERIFY(F.SchieberAbtrieb());
        QCOMPARE(F.GroesseBox()->itemText(0), QStringLiteral("Weg"));
        QCOMPARE(F.DisplayMode(), 16);
        QVERIFY(std::fabs(F.Y(0)[0] - 45) < 1e-9); // s = 20 + 25 at position 1
        F.SetGroesse(3);
        // For the slider output, choosing quantity 3 moves the display mode from 16 to 19.
        QCOMPARE(F.DisplayMode(), 19);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(F.Y(1)[size_t(i)], 7.5);
            QCOMPARE(F.Y(2)[size_t(i)], 0.0);
        }
        // Slider from 5 to 45: centred on 25.
        QVERIFY(std::fabs(F.Y(0)[0] - 20) < 1e-9);
    }

    // Drives the point and quantity chooser twice: first with OK, then with cancel.
    void pointChooser()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        int code = 99, groesse = 0;
        bool ok = false;
        OnNextModalOf<TForm332>([](TForm332 *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Führungsgrößen"));
            QCOMPARE(d->GroesseBox()->currentIndex(), 0);
            QCOMPARE(d->GroesseBox()->currentText(), QStringLiteral("Koordinaten/ Ebenenlagenwinkel"));
            QCOMPARE(d->PunktBox()->currentText(), QStringLiteral("K(3)")); // 99 is no point: the output K
            // Index 3 in the list A(2), K(3), S(4), B is "B"; quantity index 2 is chosen with it.
            d->PunktBox()->setCurrentIndex(3);
            d->GroesseBox()->setCurrentIndex(2);
            d->OkButton()->click();
        });
        ShowFueGroessenDialog(nullptr, ok, code, *D, groesse);
        QVERIFY(ok);
        QCOMPARE(code, 19); // the middle joint "B" of group 1
        QCOMPARE(groesse, 2);
        // The second call starts from code 19, so the dialog preselects "B". Cancel leaves ok
        // false and the code unchanged.
        OnNextModalOf<TForm332>([](TForm332 *d) {
            QCOMPARE(d->PunktBox()->currentText(), QStringLiteral("B"));
            d->AbbruchButton()->click();
        });
        ShowFueGroessenDialog(nullptr, ok, code, *D, groesse);
        QVERIFY(!ok);
        QCOMPARE(code, 19);
    }

    // Builds a two-group structure by hand, with no file, and checks the codes and names of the
    // chooser's points.
    void pointListOfATwoCrankDrive()
    {
        TGetriebeDaten D;
        D.Struktur.Antrieb = 6;
        D.Struktur.DGBAnzahl = 2;
        D.Struktur.DGBTyp[1] = 5;
        D.Struktur.DGBTyp[2] = 3;
        QStringList l;
        for (const auto &p : FuePunktListe(D)) l << QString::fromStdString(p.second) + "=" + QString::number(p.first);
        // The pairs come out in rising code order. Group 1 holds A(2) 1, A(5) 3, K(3) 17, S(4) 18
        // and B 19. Group 2's K(6) and S(7) lie 16 above group 1's K and S.
        QCOMPARE(l, (QStringList{"A(2)=1", "A(5)=3", "K(3)=17", "S(4)=18", "B=19", "K(6)=33", "S(7)=34"}));
        // With Antrieb 5 instead of 6, the second entry is named H(2).
        D.Struktur.Antrieb = 5;
        QCOMPARE(QString::fromStdString(FuePunktListe(D)[1].second), QStringLiteral("H(2)"));
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestKinDiagramme)
#include "tst_KinDiagramme.moc"
