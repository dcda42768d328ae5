// The schematic window, the table output window and the pole windows on analysed fixtures.
#include "selkan/Form_300.h"
#include "selkan/dokument/SknDokument.h"
#include "selkan/fmSchemaForm.h"
#include "selkan/engine/GrafikFarben.h"
#include "selkan/schema/SchemaTestHilfe.h"
#include "shared/GrafikJob.h"
#include "shared/IdleJob.h"
#include "shared/SknPreferences.h"
#include "shared/graphics/Form_401.h"
#include "shared/graphics/GraBoxWC.h"
#include "shared/ui/NewHead.h"
#include "support/Bildschirmfoto.h"
#include "support/ModalHelper.h"
#include "support/SymbolDeckung.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <array>
#include <cmath>

using namespace schematest;

namespace {

bool IstPdf(const QString &Datei)
{
    // True only for a readable file longer than 1000 bytes that starts with the PDF header
    // "%PDF-".
    QFile f(Datei);
    return f.open(QIODevice::ReadOnly) && f.size() > 1000 && f.read(5) == "%PDF-";
}

// Header texts as stored, with "|" between a column's name and its unit.
QStringList Sektionen(TTabellenListe *T) { return T->Header()->Sections(); }

// What assistive technology reads: the header's column names and the text of a row.
QStringList Spaltenkoepfe(TTabellenListe *T)
{
    QStringList R;
    // Without an accessible interface the list stays empty, and the comparison fails.
    QAccessibleInterface *H = QAccessible::queryAccessibleInterface(T->Header());
    if (!H) return R;
    for (int i = 0; i < H->childCount(); ++i) {
        QAccessibleInterface *C = H->child(i);
        // "?" marks a child that is not a column header, so the mismatch shows in the comparison.
        R << (C && C->role() == QAccessible::ColumnHeader ? C->text(QAccessible::Name) : QStringLiteral("?"));
    }
    return R;
}

QString Zeilentext(TTabellenListe *T, int Zeile)
{
    // Any missing link in the chain of accessible interfaces gives an empty string.
    QAccessibleInterface *L = QAccessible::queryAccessibleInterface(T->Liste());
    QAccessibleTableInterface *Tab = L ? L->tableInterface() : nullptr;
    QAccessibleInterface *C = Tab ? Tab->cellAt(Zeile, 0) : nullptr;
    return C ? C->text(QAccessible::Name) : QString();
}

} // namespace

class TestSchemaFenster : public QObject {
    Q_OBJECT
    QTemporaryDir FTemp;
    // A private preference store, colour set and scheduler, so this test does not depend on the
    // process-wide ones.
    TSKNPreferences FPrefs;
    TGrafikFarben FFarben;
    TThreadMaster FMaster;
    // Fake clock in milliseconds, fed to the scheduler through SetTickSource.
    uint32_t FNow = 1000;
    // What the table windows printed: the print file's text, or the error message.
    QStringList FGedruckt;
    // Counts the calls of the print error hook.
    int FFehler = 0;

    // Runs the scheduler for n ticks of 50 ms.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves 50 ms before every idle call, so timed jobs see time pass.
            FNow += 50;
            bool done = false;
            FMaster.ApplicationIdle(done);
        }
    }

    void Bild(QWidget &W, const QString &Name)
    {
        // Names starting with "selkanw-" pass true as the last argument; all pictures go to the
        // temporary folder.
        QVERIFY(SaveSettled(W, Name, FTemp.path(), Name.startsWith(QStringLiteral("selkanw-"))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FTemp.isValid());
        // Points the ini file into the temporary folder.
        FPrefs.SetText("IniFiles", "SKNIniFile", FTemp.filePath("skn.ini").toStdString());
        GrafikFarbenDefault(FFarben);
        FMaster.SetTickSource([this] { return FNow; });
        // The print hooks keep the text of each print file in FGedruckt instead of printing it,
        // and count error reports in FFehler.
        TTextDruck &d = SelkanTextDruck();
        d.DateiName = FTemp.filePath("$$PRINT.TXT").toStdString();
        d.Drucken = [this](QWidget *, const QString &Datei) {
            QFile f(Datei);
            if (!f.open(QIODevice::ReadOnly)) return false;
            FGedruckt << QString::fromLatin1(f.readAll());
            return true;
        };
        d.FehlerMelden = [this](QWidget *) { ++FFehler; };
    }

    // A window without a document: the title, the "no linkage" label, the "   1/   0" counter and
    // disabled actions, except colours.
    void unboundShowsOnlyTheAxes()
    {
        TSchemaForm F(nullptr, FPrefs, FFarben, &FMaster);
        QCOMPARE(F.windowTitle(), QStringLiteral("Getriebeschema"));
        F.SetProjektText(QStringLiteral("Projekt1"));
        QCOMPARE(F.windowTitle(), QStringLiteral("Projekt1 - Getriebeschema"));
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QVERIFY(F.KeinGetriebeLabel()->isVisible());
        // Position and count are right-aligned in four characters each.
        QCOMPARE(F.Panel(2)->text(), QStringLiteral("   1/   0"));
        for (const char *a : {"aAnimStart", "aAnimRevStart", "aNextStep", "aPrevStep", "aAnimStop", "aPrint", "aShowOptions"})
            QVERIFY2(!F.Action(a)->isEnabled(), a);
        QVERIFY(F.Action("aShowColors")->isEnabled());
        QCOMPARE(F.Action("aAnimStop")->toolTip(), QStringLiteral("Stop"));
        QVERIFY(!F.DiagramFunctions()->isVisible());
        QCOMPARE(F.LineType()->currentText(), QStringLiteral("Polygonzug"));
    }

    // Every picture of the tool bar is as large as the bar shows it, "Filmleiste anzeigen" too.
    void toolBarIconsFillTheBar()
    {
        TSchemaForm F(nullptr, FPrefs, FFarben, &FMaster);
        auto *Leiste = F.findChild<QToolBar *>(QStringLiteral("ToolBar2"));
        QVERIFY(Leiste);
        // Checked at the bar's own icon size and at 32 pixels; both times eleven actions must
        // carry a picture.
        for (const int Seite : {Leiste->iconSize().width(), 32}) {
            Leiste->setIconSize(QSize(Seite, Seite));
            int Bilder = 0;
            for (QAction *A : Leiste->actions()) {
                if (A->isSeparator() || A->icon().isNull()) continue;
                ++Bilder;
                // An empty string means the icon fills the given size.
                const QString Fehler = SymbolFuelltNicht(A->icon(), Seite);
                QVERIFY2(Fehler.isEmpty(), qPrintable(A->objectName() + QStringLiteral(": ") + Fehler));
            }
            QCOMPARE(Bilder, 11);
        }
    }

    void bindStepAndPrint()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D && D->AnalyseGueltig);
        TSchemaForm F(nullptr, FPrefs, FFarben, &FMaster);
        F.resize(900, 600);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        F.SetDocument(D.get());
        // The fixture has 12 positions, and binding starts at 1.
        QCOMPARE(F.Positions(), 12);
        QCOMPARE(F.Position(), 1);
        QVERIFY(F.AllValid());
        QVERIFY(!F.KeinGetriebeLabel()->isVisible());
        QVERIFY(F.Action("aPrint")->isEnabled());
        // The print button shows a printer, not the disk of "Speichern".
        QVERIFY(F.Action("aPrint")->icon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32) !=
                F.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(F.Panel(2)->text(), QStringLiteral("   1/  12"));
        // Stepping wraps around: back from 1 reaches 12, and forward from 12 reaches 1.
        F.Action("aPrevStep")->trigger();
        QCOMPARE(F.Position(), 12);
        F.Action("aNextStep")->trigger();
        QCOMPARE(F.Position(), 1);
        F.Action("aNextStep")->trigger();
        QCOMPARE(F.Panel(2)->text(), QStringLiteral("   2/  12"));
        QVERIFY(F.SchemeBox()->PaintBox()->GraphCollection()->Count() > 1);

        const QString pdf = FTemp.filePath("schema.pdf");
        // Sends the printout to this PDF file instead of a printer.
        F.SchemeBox()->PaintBox()->PrintPdfFile = pdf.toStdString();
        TForm401Data daten;
        // Keeps the print dialog's data for the checks below, then starts the print.
        OnNextModalOf<TForm401>([&daten](TForm401 *d) {
            daten = d->Data();
            d->PrintButton()->click();
        });
        QVERIFY(F.Drucken());
        QVERIFY(IstPdf(pdf));
        if (qEnvironmentVariableIsSet("BVK_KEEP_SHOTS")) QFile::copy(pdf, QStringLiteral("/tmp/schema_druck.pdf"));
        QCOMPARE(daten.ScaleMode, uint8_t(2));
        // The second heading line names the current position, 2 of 12.
        QCOMPARE(daten.Line2, std::string("Getriebeschema, GST 2/12"));
        QVERIFY(F.Action("aPrint")->isEnabled());
        Bild(F, QStringLiteral("schema.png"));

        // Unbinding shows the label again and leaves no positions.
        F.SetDocument(nullptr);
        QVERIFY(F.KeinGetriebeLabel()->isVisible());
        QCOMPARE(F.Positions(), 0);
    }

    // The first positions failed: the window opens at the first good one and draws no paths.
    void failedFirstPositions()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        // Marke 2 at positions 1 and 2 is how this test makes those positions count as failed.
        D->Analyse.Marke[1] = 2;
        D->Analyse.Marke[2] = 2;
        TSchemaForm F(nullptr, FPrefs, FFarben, &FMaster);
        F.SetDocument(D.get());
        QCOMPARE(F.Position(), 3);
        QVERIFY(!F.AllValid());
        // StepPosition(true) steps backwards: 3, then 2, then 1, so failed positions stay
        // reachable.
        F.StepPosition(true);
        F.StepPosition(true);
        QCOMPARE(F.Position(), 1);
        // At a failed position the "no linkage" label is shown.
        QVERIFY(F.KeinGetriebeLabel()->isHidden() == false);
    }

    // A four-bar that assembles only in part of its turn: crank 20 from A0 (0, 0), frame 60,
    // L3 50, L4 20. It assembles while |A B0| = sqrt(4000 - 2400 cos phi) <= 70, that is
    // cos phi >= -0.375: up to 112 and from 248 degrees, so positions 13 (120) … 25 (240) fail.
    // The window opens at position 1 zoomed onto the linkage and draws every good position.
    void partlyAssemblingFourBar()
    {
        auto D = Analysiert("viergelenk_teilweise.skn");
        QVERIFY(D);
        QVERIFY(!D->AnalyseGueltig);
        // Position k stands for (k - 1)·10 degrees, so positions 13 (120) to 25 (240) are the
        // failed ones.
        for (int k = 1; k <= 37; ++k) QCOMPARE(StellungAnalysiert(*D, k), k < 13 || k > 25);
        TSchemaForm F(nullptr, FPrefs, FFarben, &FMaster);
        F.resize(900, 600);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        F.SetDocument(D.get());
        QCOMPARE(F.Position(), 1);
        QVERIFY(!F.AllValid());
        QVERIFY(F.KeinGetriebeLabel()->isHidden());
        // At position 1 A is (20, 0); the joint of L3 and L4 lies 46.25 beyond A on the frame line
        // and 19.0 off it: (66.25, ±19.0). The zoom holds all of it, and not much more.
        auto Gezoomt = [&F] {
            const TRectWC v = F.SchemeBox()->PaintBox()->VisibleWindow();
            // The view must contain x from 0 to 66.25 and the joint at either sign of y (0.1
            // tolerance), and be narrower than 300 so it is not zoomed far out.
            return v.xmin <= 0 && v.xmax >= 66.25 && (v.ymax >= 18.9 || v.ymin <= -18.9) && v.xmax - v.xmin < 300;
        };
        // Retried because the zoom may be applied only after later events.
        QTRY_VERIFY(Gezoomt());
        // The positions next to the failed range, and the last one, each draw the linkage.
        for (const int k : {11, 12, 26, 37}) {
            F.SetPosition(k);
            QVERIFY2(F.KeinGetriebeLabel()->isHidden(), qPrintable(QString::number(k)));
            QVERIFY(F.SchemeBox()->PaintBox()->GraphCollection()->Count() > 1);
        }
        for (const int k : {13, 25}) {
            F.SetPosition(k);
            QVERIFY2(!F.KeinGetriebeLabel()->isHidden(), qPrintable(QString::number(k)));
        }
    }

    void animationOrder_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("order");
        // Option 1 stops the animation at the end of the range, option 2 keeps the direction
        // (wrapping around), and neither makes it swing back. Started backwards at position 1, the
        // animation turns forwards.
        QTest::newRow("forward swings") << false << false << false << "2,3,4,5,6,7,8,9,10,11,12,11,10";
        QTest::newRow("forward keeps") << false << true << false << "2,3,4,5,6,7,8,9,10,11,12,1,2";
        QTest::newRow("forward stops") << false << false << true << "2,3,4,5,6,7,8,9,10,11,12";
        QTest::newRow("backward at 1 turns forward") << true << false << true << "2,3,4,5,6,7,8,9,10,11,12";
        QTest::newRow("backward keeps, stops") << true << true << true << "12,11,10,9,8,7,6,5,4,3,2,1";
    }

    void animationOrder()
    {
        QFETCH(bool, backward);
        QFETCH(bool, keep);
        QFETCH(bool, stop);
        QFETCH(QString, order);
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        D->Optionen.GrafikOptionen[1] = stop;
        D->Optionen.GrafikOptionen[2] = keep;
        TSchemaForm F(nullptr, FPrefs, FFarben, &FMaster);
        F.SetDocument(D.get());
        if (backward) F.Action("aAnimRevStart")->trigger();
        else F.Action("aAnimStart")->trigger();
        QStringList seen;
        // At most 13 ticks, ending early once the job stops; each tick records the new position,
        // if any.
        for (int i = 0; i < 13 && F.Job().State() == TIdleJob::jsRunning; ++i) {
            const int vor = F.Position();
            Ticks(1);
            if (F.Position() != vor) seen << QString::number(F.Position());
            // While it runs, only Stop is enabled among stop, step and print.
            if (F.Animating()) {
                QVERIFY(F.Action("aAnimStop")->isEnabled());
                QVERIFY(!F.Action("aNextStep")->isEnabled());
                QVERIFY(!F.Action("aPrint")->isEnabled());
            }
        }
        QCOMPARE(seen.join(','), order);
        if (stop) QVERIFY(!F.Animating());
        F.Action("aAnimStop")->trigger();
        // One tick lets the scheduler act on the stop.
        Ticks(1);
        QVERIFY(!F.Animating());
        QVERIFY(F.Action("aNextStep")->isEnabled());
    }

    void closingStopsTheAnimation()
    {
        auto D = Analysiert("viergelenk.skn");
        auto *F = new TSchemaForm(nullptr, FPrefs, FFarben, &FMaster);
        // The window deletes itself on close, and the QPointer turns null once that has happened.
        F->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TSchemaForm> p(F);
        F->SetDocument(D.get());
        F->show();
        F->StartAnimation(false);
        Ticks(3);
        QVERIFY(F->Animating());
        F->close();
        // Retried because Qt deletes a widget closed with WA_DeleteOnClose later, from the event
        // loop.
        QTRY_VERIFY(!p);
        Ticks(3);
        // After the window is gone, further ticks leave no animation job running.
        QVERIFY(!FMaster.HasRunningJobs());
    }

    void diagramAndIndicator()
    {
        auto D = Analysiert("viergelenk.skn");
        TSchemaForm F(nullptr, FPrefs, FFarben, &FMaster);
        F.resize(1000, 600);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        F.SetDocument(D.get());
        F.Action("aToggleDiagramView")->trigger();
        QVERIFY(F.DiagramVisible());
        // Printing is disabled while the diagram is shown.
        QVERIFY(!F.Action("aPrint")->isEnabled());
        QVERIFY(F.DiagramFunctions()->isVisible());
        QStringList items;
        for (int i = 0; i < F.DiagramFunctions()->count(); ++i) items << F.DiagramFunctions()->itemText(i);
        QCOMPARE(items, (QStringList{"Winkel", "Winkelgeschwindigkeit", "Winkelbeschleunigung", "alle Übertragungsgrößen"}));
        // x: the crank angle 0, 30, … 330.
        for (int i = 0; i < 12; ++i) QCOMPARE(F.DiagramX()[size_t(i)], 30.0 * i);
        QCOMPARE(F.FunctionCode(), 0);
        QVERIFY(F.Indikator()->Marker());
        // The marker starts at position 1, at 0 degrees.
        QCOMPARE(F.Indikator()->Marker()->X, 0.0);
        // The mouse over the diagram at 95 degrees: the nearest position is 4 (90 degrees).
        F.DiagramMouseMove(95, 0);
        QCOMPARE(F.Position(), 4);
        QCOMPARE(F.Panel(2)->text(), QStringLiteral("   4/  12"));
        // Stepping moves the marker.
        F.StepPosition(false);
        QCOMPARE(F.Indikator()->Marker()->X, 120.0);
        QCOMPARE(F.Indikator()->Marker()->Y, D->Analyse.DGB[1]->Lage[5]);
        // All quantities share the position's range; only the zero line of y.
        F.DiagramFunctions()->setCurrentIndex(3);
        // Index 3 is "alle Übertragungsgrößen".
        QVERIFY(F.DiagramBox()->ShowOnlyYZero());
        auto spanne = [&](int c) {
            double mn = 1e300, mx = -1e300;
            for (int i = 0; i < 12; ++i) {
                mn = std::min(mn, F.DiagramY(c)[size_t(i)]);
                mx = std::max(mx, F.DiagramY(c)[size_t(i)]);
            }
            return std::pair{mn, mx};
        };
        const auto [p0, p1] = spanne(0);
        // The position curve is shifted so that its minimum and maximum are opposite: min + max =
        // 0.
        QVERIFY(std::fabs(p0 + p1) < 1e-9); // centred
        for (int c : {1, 2}) {
            const auto [a, b] = spanne(c);
            // The velocity and acceleration curves are scaled to the same span as the position
            // curve.
            QVERIFY(std::fabs((b - a) - (p1 - p0)) < 1e-9);
        }
        // A fixed indicator keeps the scheme where it is.
        F.ToggleAxisCross();
        // With a fixed indicator the mouse no longer moves the schematic.
        F.Indikator()->SetFixedPosition(true);
        const int vor = F.Position();
        F.DiagramMouseMove(300, 0);
        QCOMPARE(F.Position(), vor);
        Bild(F, QStringLiteral("schema_diagramm.png"));
        F.Action("aToggleDiagramView")->trigger();
        QVERIFY(!F.DiagramVisible());
        // Hiding the diagram enables printing again.
        QVERIFY(F.Action("aPrint")->isEnabled());
    }

    // The diagram is hidden while an edit or a run unbinds the window, and comes back with the
    // new curves once the window is bound again, as long as the user had it on: after an edit
    // and its analysis, and after an optimisation's result was taken over. Switched off by the
    // user (also while unbound) it stays off.
    void diagramComesBackWhenBoundAgain_data()
    {
        QTest::addColumn<bool>("Uebernahme");
        QTest::addColumn<int>("Aus"); // 0 on, 1 off before the edit, 2 off while unbound
        QTest::newRow("edit, diagram on") << false << 0;
        QTest::newRow("take-over, diagram on") << true << 0;
        QTest::newRow("edit, switched off before") << false << 1;
        QTest::newRow("edit, switched off while unbound") << false << 2;
    }
    void diagramComesBackWhenBoundAgain()
    {
        QFETCH(bool, Uebernahme);
        QFETCH(int, Aus);
        // The result of an optimisation: the four-bar with a shorter crank.
        const std::string Ergebnis = FTemp.filePath("ergebnis.skn").toStdString();
        {
            TSknDokument O;
            QVERIFY(O.Laden(TestDatei("/schematic/viergelenk.skn"), nullptr));
            O.Daten().Abmessungen.Antrieb[1].r2 *= 0.8;
            QVERIFY(O.Speichern(Ergebnis));
        }
        TSknDokument Dok;
        QVERIFY(Dok.Laden(TestDatei("/schematic/viergelenk.skn"), nullptr));
        QVERIFY(Dok.Analyse(true));
        TSchemaForm F(nullptr, FPrefs, FFarben, &FMaster);
        F.resize(1000, 600);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        // Binds the window to the document so it follows the document's changes of state.
        F.Folgen(&Dok);
        QCOMPARE(F.Document(), &Dok.Daten());
        F.Action("aToggleDiagramView")->trigger();
        QVERIFY(F.DiagramVisible());
        F.DiagramFunctions()->setCurrentIndex(0);
        const std::array<double, MaxStellungen> Vorher = F.DiagramY(0);
        // Case 1 switches the diagram off while still bound.
        if (Aus == 1) F.Action("aToggleDiagramView")->trigger();

        if (Uebernahme) {
            QVERIFY(Dok.ErgebnisUebernehmen(Ergebnis, nullptr, true));
        } else {
            Dok.Daten().Abmessungen.Antrieb[1].r2 *= 0.8;
            Dok.Daten().Geaendert = true;
            // Marking the document as changed unbinds the window and hides the diagram, as checked
            // next.
            Dok.SetZustand(TDokZustand::Geaendert);
            QVERIFY(!F.Document());
            QVERIFY(!F.DiagramVisible());
            // The tool bar hides its widgets when it lays itself out again.
            QTRY_VERIFY(!F.DiagramFunctions()->isVisible());
            // Case 2 switches the diagram off while the window is unbound.
            if (Aus == 2) F.Action("aToggleDiagramView")->trigger();
            // A valid analysis binds the window again.
            QVERIFY(Dok.Analyse(true));
        }
        // Both branches end with the window bound to the same document.
        QCOMPARE(F.Document(), &Dok.Daten());
        const bool An = Aus == 0;
        QCOMPARE(F.DiagramVisible(), An);
        QCOMPARE(F.Action("aToggleDiagramView")->isChecked(), An);
        QTRY_COMPARE(F.DiagramFunctions()->isVisible(), An);
        QTRY_COMPARE(F.LineType()->isVisible(), An);
        QCOMPARE(F.findChild<QWidget *>(QStringLiteral("pnlDiagram"))->isVisible(), An);
        // Printing is enabled exactly when the diagram is off.
        QCOMPARE(F.Action("aPrint")->isEnabled(), !An);
        if (!An) return;
        // The new curve: the output angle of the shorter crank, drawn with its marker.
        const TDGBErgebnis &G = *Dok.Daten().Analyse.DGB[1];
        bool Anders = false;
        for (int i = 0; i < 12; ++i) {
            // Lage is 1-based by position, and the diagram arrays are 0-based.
            QCOMPARE(F.DiagramY(0)[size_t(i)], G.Lage[i + 1]);
            // The curve counts as new when at least one value moved by more than 1e-3.
            Anders = Anders || std::fabs(F.DiagramY(0)[size_t(i)] - Vorher[size_t(i)]) > 1e-3;
        }
        QVERIFY(Anders);
        QVERIFY(F.Indikator()->Marker());
        QCOMPARE(F.Indikator()->Marker()->Y, G.Lage[F.Position()]);
    }

    void tableWindows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("drive") << 1 << "Steuerparameter (erster Antrieb)"
                               << QStringList{"GST", "Antriebswinkel|Grad", "Geschwindigkeit|rad/s", "Beschleunigung|rad/s²"};
        QTest::newRow("transmission") << 2 << "Übertragungsgrößen (Abtrieb am 1. DGB)"
                                      << QStringList{"GST", "Antriebswinkel|Grad", "Abtriebswinkel|Grad",
                                                     "Geschwindigkeit|rad/s", "Beschleunigung|rad/s²", "Übertr.-Winkel|Grad"};
        QTest::newRow("guidance K") << 3 << "Geschwindigkeiten K(3)"
                                    << QStringList{"GST", "Antriebswinkel|Grad", "Geschwindigkeit|mm/s",
                                                   "x-Komponente|mm/s", "y-Komponente|mm/s"};
    }

    void tableWindows()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, sections);
        auto D = Analysiert("viergelenk.skn");
        FGedruckt.clear();
        bool gesehen = false;
        OnNextModalOf<TForm300>([&](TForm300 *f) {
            gesehen = true;
            QCOMPARE(f->windowTitle(), title);
            QCOMPARE(Sektionen(f->Tabelle()), sections);
            QCOMPARE(f->Tabelle()->Liste()->count(), 12);
            QCOMPARE(f->Tabelle()->Liste()->currentRow(), 0);
            QCOMPARE(f->Tabelle()->Felder(0).first(), QStringLiteral("1"));
            QCOMPARE(f->Tabelle()->Felder(0).size(), sections.size());
            // The position column is 40 pixels wide.
            QCOMPARE(f->Tabelle()->Header()->GetSectionWidth(0), 40);
            // Assistive technology reads name and unit joined by a space instead of "|"; this
            // changes sections in place.
            QCOMPARE(Spaltenkoepfe(f->Tabelle()), sections.replaceInStrings(QStringLiteral("|"), QStringLiteral(" ")));
            QCOMPARE(Zeilentext(f->Tabelle(), 0), f->Tabelle()->Felder(0).join(QStringLiteral(", ")));
            QVERIFY(Zeilentext(f->Tabelle(), 11).startsWith(QStringLiteral("12, ")));
            // The minimum transmission-angle panel appears only in the transmission table.
            QCOMPARE(f->MueMinPanel()->isVisibleTo(f), kind == 2);
            if (kind == 2) QVERIFY(f->MueMinPanel()->text().startsWith(QStringLiteral("Minimaler Übertragungswinkel:  ")));
            f->DruckenButton()->click();
            f->SchliessenButton()->click();
        });
        if (kind == 1) AntriebsTabelleZeigen(nullptr, *D, 1);
        if (kind == 2) UeGroessenTabelleZeigen(nullptr, *D);
        if (kind == 3) FGroessenTabelleZeigen(nullptr, *D, 1, 17);
        QVERIFY(gesehen);
        QCOMPARE(FGedruckt.size(), 1);
        QVERIFY(FGedruckt[0].contains(QStringLiteral("| GST |")));
        QCOMPARE(FGedruckt[0].count(QStringLiteral("\r\n")), 8 + 12 + 2);
    }

    // A print file that cannot be written: the message, no printout.
    void tableCannotBeWritten()
    {
        auto D = Analysiert("viergelenk.skn");
        TTextDruck &d = SelkanTextDruck();
        const std::string alt = d.DateiName;
        // A print file inside a missing folder cannot be written.
        d.DateiName = FTemp.filePath("fehlt/$$PRINT.TXT").toStdString();
        FGedruckt.clear();
        FFehler = 0;
        TTabelleV1 t = TabelleUeGroessen(*D, 1);
        TForm300 f(nullptr, t, 0, 0);
        QVERIFY(!f.MueMinPanel()->isVisibleTo(&f));
        QVERIFY(!f.Drucken());
        // Restored before the checks, so a failing check does not leave later tests with a broken
        // print path.
        d.DateiName = alt;
        QCOMPARE(FFehler, 1);
        QVERIFY(FGedruckt.isEmpty());
    }

    void poleWindowsOrderAndMarks()
    {
        auto D = Analysiert("viergelenk.skn");
        TPolTabelle &T = D->Pole;
        // Builds the pole table for position 2 from scratch: poles 12, 34 and 13 at points, and 24
        // at infinity.
        PoleLoeschen(T);
        PolSetzen(T, 2, 1, 2, 0, 0);
        PolSetzen(T, 2, 3, 4, 5, 6);
        PolUnendlichSetzen(T, 2, 2, 4, 0);
        TPolEintrag *e = PolTabelleEintrag(T, 2, 2, 4);
        // With auxiliary links 1 and 3, pole 24 lies on the lines through 12-14 and 23-34, the two
        // "Gerade" columns shown below.
        e->HilfsgliedG = 1, e->HilfsgliedK = 3, e->Schritt = 1, e->Regel = 2, e->Stufe = 1;
        PolSetzen(T, 2, 1, 3, 7, 8);
        e = PolTabelleEintrag(T, 2, 1, 3);
        e->HilfsgliedG = 2, e->HilfsgliedK = 4, e->Schritt = 2, e->Regel = 1, e->Stufe = 2;

        FGedruckt.clear();
        OnNextModal([](QWidget *w) {
            auto *s = w->findChild<QSpinBox *>(QStringLiteral("SpinEdit1"));
            QVERIFY(s);
            // The spin box's maximum is the number of positions, 12; Return confirms position 2.
            QCOMPARE(s->maximum(), 12);
            s->setValue(2);
            QTest::keyClick(s, Qt::Key_Return);
        });
        bool gesehen = false;
        // Installed from a zero-delay timer, so the handler is armed only once the event loop
        // runs, after the position dialog's handler above.
        QTimer::singleShot(0, this, [&] {
            OnNextModalOf<TPolForm>([&](TPolForm *f) {
                // Any other window is left alone.
                if (f->windowTitle() != QStringLiteral("Momentanpole in GST 2")) return;
                gesehen = true;
                QCOMPARE(Sektionen(f->Tabelle()), (QStringList{"Pol", "Gerade 1", "Gerade 2", "x-Koordinate|mm", "y-Koordinate|mm"}));
                QStringList pole;
                for (int i = 0; i < f->Tabelle()->Liste()->count(); ++i) pole << f->Tabelle()->Felder(i).first();
                // The poles appear in name order; "*" marks the pole set at infinity, on its name
                // and on its coordinates.
                QCOMPARE(pole, (QStringList{"12", "13", "24*", "34"}));
                QCOMPARE(f->Tabelle()->Felder(2), (QStringList{"24*", "12-14", "23-34", "1.0000*", "0.0000*"}));
                QCOMPARE(f->Tabelle()->Header()->GetSectionWidth(0), 50);
                QCOMPARE(Spaltenkoepfe(f->Tabelle()),
                         (QStringList{"Pol", "Gerade 1", "Gerade 2", "x-Koordinate mm", "y-Koordinate mm"}));
                QCOMPARE(Zeilentext(f->Tabelle(), 2), QStringLiteral("24*, 12-14, 23-34, 1.0000*, 0.0000*"));
                f->DruckenButton()->click();
                f->accept();
            });
        });
        PolFensterZeigen(nullptr, *D, 1);
        QVERIFY(gesehen);
        QCOMPARE(FGedruckt.size(), 1);

        // The sequence: constructed poles in their order.
        TPolForm folge(nullptr, T, 2, 2);
        QCOMPARE(folge.Tabelle()->Liste()->count(), 2);
        // Fields: step, pole, both lines, rule and stage, taken from the entries set above.
        QCOMPARE(folge.Tabelle()->Felder(0), (QStringList{"1", "24*", "12-14", "23-34", "2", "1"}));
        QCOMPARE(folge.Tabelle()->Felder(1).at(1), QStringLiteral("13"));

        // A position without constructed poles: the message, no window.
        QString text;
        // Position 5 has no construction data, so a message appears instead of a window.
        OnNextModal([](QWidget *w) {
            auto *s = w->findChild<QSpinBox *>(QStringLiteral("SpinEdit1"));
            QVERIFY(s);
            s->setValue(5);
            QTest::keyClick(s, Qt::Key_Return);
        });
        QTimer::singleShot(0, this, [&] {
            OnNextModalOf<QMessageBox>([&](QMessageBox *m) {
                text = m->text();
                m->accept();
            });
        });
        PolFensterZeigen(nullptr, *D, 2);
        QCOMPARE(text, QStringLiteral("Für die Getriebestellung 5 liegen keine Informationen zur Berechnungsreihenfolge der Momentanpole vor!"));
    }

    // The pictures of the README: the four-bar with paths, velocity vector, poles and the
    // diagram; the transmission table.
    void readmePictures()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        TAnalyseOptionen &o = D->Optionen;
        o.Anzeige[1][0] = 1;  // path of A
        o.Anzeige[1][1] = 1;  // path of K
        o.Anzeige[3][1] = 1;  // velocity of K
        o.GrafikOptionen[7] = true;
        o.GrafikOptionen[8] = false;
        o.PolAuswahl[PolPaarIndex(1, 3)] = 1;
        o.PolAuswahl[PolPaarIndex(2, 4)] = 1;
        TSchemaForm F(nullptr, FPrefs, FFarben, &FMaster);
        F.SetProjektText(QStringLiteral("viergelenk.skn"));
        F.resize(1100, 620);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        F.SetDocument(D.get());
        F.Action("aToggleDiagramView")->trigger();
        // Two forward steps: the pictures show position 3.
        F.StepPosition(false);
        F.StepPosition(false);
        QVERIFY(F.DiagramVisible());
        Bild(F, QStringLiteral("selkanw-getriebeschema.png"));

        // The table window is given the position and value of the minimum transmission angle, so
        // its panel is filled.
        TTabelleV1 t = TabelleUeGroessen(*D, 1);
        double m = 0;
        int gst = 0;
        UeGroessenMueMin(*D, 1, m, gst);
        TForm300 f(nullptr, t, gst, m);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Bild(f, QStringLiteral("selkanw-tabelle.png"));
    }

    void positionChoice()
    {
        bool ok = false;
        int p = 7;
        // No handler is armed, so the call must return without showing a dialog. With 1 and 1 as
        // the last two arguments it sets ok and p = 1.
        ShowEingabeGSTDialog(nullptr, ok, p, 1, 1);
        QVERIFY(ok);
        QCOMPARE(p, 1);
        p = 40;
        OnNextModal([](QWidget *w) {
            auto *s = w->findChild<QSpinBox *>(QStringLiteral("SpinEdit1"));
            QVERIFY(s);
            // The starting value 40 is held to the maximum of 12.
            QCOMPARE(s->value(), 12);
            QTest::keyClick(s, Qt::Key_Minus);
            // Escape cancels: ok is false and p keeps 40, despite the Minus key.
            QTest::keyClick(s, Qt::Key_Escape);
        });
        ShowEingabeGSTDialog(nullptr, ok, p, 2, 12);
        QVERIFY(!ok);
        QCOMPARE(p, 40);
    }
};

QTEST_MAIN(TestSchemaFenster)
#include "tst_SchemaFenster.moc"
