// A six-link linkage entered as a new user would ("Neu..." with coupling choice), then analysed in
// the progress window. With BVK_SCREENSHOT_DIR set (under a real X server) the group dialog with
// its picture and the progress window after the run are saved there.
#include "selkan/DialogSkript.h"
#include "support/ModalHelper.h"
#include "selkan/GetriebeEingabe.h"
#include "selkan/fmAnalyseForm.h"
#include "selkan/fmForm260.h"
#include "selkan/engine/GetriebeDaten.h"

#include <QScreen>
#include <QSpinBox>
#include <QtTest>

namespace {

// Saves a shot only when BVK_SCREENSHOT_DIR is set, so ordinary runs write nothing. The shot
// covers the union of the frames of all visible top-level windows, not the whole screen.
void Bild(const char *Name)
{
    const QString Ordner = qEnvironmentVariable("BVK_SCREENSHOT_DIR");
    if (Ordner.isEmpty()) return;
    QApplication::processEvents();
    QTest::qWait(300);  // let the window manager place the windows
    // The visible windows with their frames and a small margin, not the whole screen.
    QRect Teil;
    for (QWidget *W : QApplication::topLevelWidgets())
        if (W->isVisible()) Teil |= W->frameGeometry();
    // Widens the union by 12 pixels on each side and then cuts it to the primary screen, so the
    // grab never reaches past the screen. For example, a frame starting at x=5 gives -7, which is
    // cut back to 0.
    Teil = Teil.adjusted(-12, -12, 12, 12) & QGuiApplication::primaryScreen()->geometry();
    // Window id 0 grabs from the whole screen, restricted to the rectangle. The file name is
    // appended to the folder with a slash.
    QGuiApplication::primaryScreen()
        ->grabWindow(0, Teil.x(), Teil.y(), Teil.width(), Teil.height())
        .save(Ordner + QLatin1Char('/') + QLatin1String(Name));
}

// Writes each (row, text) pair into column 1 of the dialog's "Grid" table through Tippen. Rows
// that are not listed keep what the dialog showed.
void Werte(QWidget *W, const std::vector<std::pair<int, const char *>> &Zeilen)
{
    auto *G = Kind<QTableWidget>(W, "Grid");
    for (const auto &[r, t] : Zeilen) Tippen(G, r, 1, QString::fromLatin1(t));
}

}  // namespace

class tst_SechsgliederNeu : public QObject {
    Q_OBJECT
private slots:
    void NeuUndAnalyse()
    {
        // A new data set, cleared, so the input starts from an empty linkage as "Neu..." would.
        auto D = GetriebeDatenNew();
        GetriebeDatenClear(*D);
        // The steps answer the dialogs of the input one after another, so their order must be the
        // order in which the dialogs come up.
        TDialogSkript S;
        // The comma operator runs both clicks: first the choice, then OK.
        S.Dann([](QWidget *W) { Klick(W, "RadioButton_RR"), Klick(W, "Butt_OK"); });
        S.Dann([](QWidget *W) { Klick(W, "RadioButton_RRR"), Klick(W, "Butt_OK"); });
        S.Dann([](QWidget *W) {
            Kind<QSpinBox>(W, "SpinEdit1")->setValue(1);
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Auswahl Dreigelenkbogen"));
            QCOMPARE(Kind<QGroupBox>(W, "GroupBox1")->title(), QStringLiteral("Zweiter Dreigelenkbogen"));
            Klick(W, "RadioButton_RRR");
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Kopplungswahl"));
            QVERIFY(Kind<QRadioButton>(W, "RaButt3")->isChecked());  // K(3) preselected
            QVERIFY(!Kind<QRadioButton>(W, "RaButt5")->isEnabled());
            Klick(W, "RaButt3");
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QVERIFY(GetriebestrukturForm() && GetriebestrukturForm()->isVisible());
            QCOMPARE(GetriebestrukturForm()->Bild().Aktuell[2], std::string("RRR K(3)"));
            BoxKlick(W, QStringLiteral("&Ja"));
        });
        S.Dann([](QWidget *W) {
            Kind<QSpinBox>(W, "Edit_GST")->setValue(36);
            Klick(W, "Butt_OK");
        });
        // The click is posted with the dialog as context, so it runs only after this step has
        // returned. A click by then-deleted dialog is dropped with it.
        S.Dann([](QWidget *W) { QTimer::singleShot(0, W, [W] { Klick(W, "Butt_Verteilen"); }); });
        S.Dann([](QWidget *W) {
            Kind<QTableWidget>(W, "Grid")->item(1, 1)->setText(QStringLiteral("350"));
            // The parent is taken before OK, because W may be gone once its OK has run.
            QWidget *Gitter = W->parentWidget();
            Klick(W, "Butt_OK");
            QTimer::singleShot(0, Gitter, [Gitter] {
                auto *G = Kind<QTableWidget>(Gitter, "Grid");
                // 36 rows, matching the 36 entered in Edit_GST two steps before.
                for (int r = 0; r < 36; ++r) Tippen(G, r, 1, QStringLiteral("10"));
                Klick(Gitter, "Butt_OK");
            });
        });
        S.Dann([](QWidget *W) {
            Werte(W, {{2, "30"}});
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            Werte(W, {{0, "100"}, {2, "90"}, {3, "70"}, {5, "45"}, {6, "20"}});
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Abmessungen 2. DGB [RRR]"));
            Werte(W, {{0, "150"}, {1, "60"}, {2, "100"}, {3, "80"}});
            Kind<QTableWidget>(W, "Grid")->setCurrentCell(9, 1);
            Bild("selkanw-abmessungen.png");
            Klick(W, "Butt_OK");
        });
        // The script is started before the call that shows the dialogs. On failure, the message
        // lists the titles it met, joined by " | ".
        S.Start();
        bool Ok = false;
        GetriebeDatenBearbeiten(*D, nullptr, nullptr, Ok, 0);
        QVERIFY2(S.Fertig(), qPrintable(S.Titel().join(QStringLiteral(" | "))));
        QVERIFY(Ok);
        QVERIFY(!GetriebestrukturForm());
        // The input built a group RR followed by two RRR groups. The value 350 typed into the
        // table arrives in Lage[36].
        QCOMPARE(GetrStrukturToString(D->Struktur), std::string("RR_RRR_RRR_1*$"));
        QCOMPARE(D->Steuerung.Tabelle1.Lage[36], 350.0);

        // Set only by the analysis step, so the check after the run proves that the step ran at
        // all.
        bool Gesehen = false;
        TDialogSkript A;
        A.Dann([&](QWidget *W) {
            auto *F = qobject_cast<TAnalyseForm *>(W);
            QVERIFY(F);
            // This step may run inside the analysis's own event processing: wait by timer.
            OnceReady(F, [F] { return !F->Running(); }, [&Gesehen, F] {
                Gesehen = true;
                Bild("selkanw-analyse.png");
                Klick(F, "Butt_OK");
            });
        });
        A.Start();
        AnalyseAusfuehrenMitFenster(*D, nullptr, false, true);
        QVERIFY(Gesehen);
        QVERIFY(D->AnalyseGueltig);
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order.
QTEST_MAIN(tst_SechsgliederNeu)
#include "tst_SechsgliederNeu.moc"
