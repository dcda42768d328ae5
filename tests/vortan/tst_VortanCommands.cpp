// The workbench frame's commands offscreen: status bar, strategy menu, bulk closes, program and
// address starts through recorders, the run start and the spreadsheet export.
#include "support/StandInProject.h"
#include "vortan/CmdTestProject.h"

#include "support/ModalHelper.h"
#include "support/PaintCounter.h"
#include "support/TempDir.h"

#include "shared/SknPreferences.h"
#include "shared/ui/RecentFiles.h"
#include "vortan/fmModNumberForm.h"
#include "vortan/fmVortanMainForm.h"
#include "vortan/fmWinListForm.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <fstream>

namespace {

// Collects what the main form's starters are asked to launch, so the tests can check each start
// without running a program, a browser or a document viewer.
struct TRecorder {
    QStringList Programs; // "selkan <arg>" / "tsuview <arg>"
    // Every address handed to the OpenUrl starter, in call order.
    QList<QUrl> Urls;
    // Every file handed to the OpenDocument starter, in call order.
    QStringList Documents;
};

// Replaces all four starter callbacks of Main with lambdas that append to R. R is captured by
// reference, so none of these actions may be triggered after R is gone.
void Record(TVortanMainForm &Main, TRecorder &R)
{
    // Reports success to the form, so the form takes the start as done.
    Main.Starters.StartSelkan = [&R](const QString &F) {
        R.Programs << QStringLiteral("selkan ") + F;
        return true;
    };
    Main.Starters.StartTsuView = [&R](const QString &F) {
        R.Programs << QStringLiteral("tsuview ") + F;
        return true;
    };
    Main.Starters.OpenUrl = [&R](const QUrl &U) {
        R.Urls << U;
        return true;
    };
    // OpenDocument returns nothing, so this lambda only records the file name.
    Main.Starters.OpenDocument = [&R](const QString &F) { R.Documents << F; };
}

// Builds a test project for File with the given Bits and registers it as a child window of Main.
// In the tests below, bit 4 puts a "*" before the path in panel 1, and bit 8 marks the projects
// that the Selkan start closes first.
TCmdTestProject *Add(TVortanMainForm &Main, const QString &File, int Bits)
{
    auto *P = new TCmdTestProject(Main, File, Bits);
    Main.AddChildWindow(P);
    return P;
}

// Reads status panel I. In these tests, panel 0 holds the project name, 1 the path or hint, 2 the
// best-value count, 3 the call count and 4 the strategy.
QString Panel(TVortanMainForm &Main, int I) { return Main.StatusPanel(I)->text(); }

// Answers the next message box and keeps its text.
void AnswerMessage(QString &Text)
{
    // Must be called before the action that opens the box, because the box blocks until it is
    // answered. Text is captured by reference and has to outlive the box.
    OnNextModalOf<QMessageBox>([&Text](QMessageBox *B) {
        Text = B->text();
        B->accept();
    });
}

} // namespace

// Each slot builds its own main form from the shared SknPrefs(), so no slot depends on another
// slot's windows.
class TestVortanCommands : public QObject
{
    Q_OBJECT
private slots:
    void StatusBarWithoutProject()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        // With no project open, panel 0 has no name to show.
        QCOMPARE(Panel(Main, 0), QString());
        QCOMPARE(Panel(Main, 1), QStringLiteral("Willkommen zu VORTAN."));
        QCOMPARE(Panel(Main, 2), QStringLiteral("F(X)-Bestwerte: 0"));
        QCOMPARE(Panel(Main, 3), QStringLiteral("F(X)-Aufrufe: 0"));
        QCOMPARE(Panel(Main, 4), QStringLiteral("Strategie: NM"));
        // Every action that needs an open project has to be disabled.
        for (const char *A : {"aFileSave", "aFileClose", "actExportData", "aInputZF", "aInputX0", "aChangeDimension",
                              "aShowX0", "aToggleMaximierung", "aOptiStart", "aOptiUndo", "aBenchmark",
                              "aWindowCascade", "aShowPopUp", "aFocusButtons"})
            QVERIFY2(!Main.Action(A)->isEnabled(), A);
        // These work without a project, so they stay enabled.
        for (const char *A : {"aFileNew", "aFileOpen", "aClose", "aStratMC", "aShowWindowList", "aStartSelkan"})
            QVERIFY2(Main.Action(A)->isEnabled(), A);
        // Tool bars in their order, 32 x 32 pictures.
        QStringList Bar1;
        for (QAction *A : Main.ToolBar1()->actions())
            Bar1 << A->objectName();
        // The order is compared exactly, so a new tool button changes this list.
        QCOMPARE(Bar1, (QStringList{"aFileNew", "aFileOpen", "aFileSave", "aInputZF", "aNewGraphicWindow", "aShowX0",
                                    "aShowXOpti", "aOptiUndo", "aOptiStart", "aAbout",
                                    "actGetCurrentOptimizationProject"}));
        QCOMPARE(Main.ToolBar1()->iconSize(), QSize(32, 32));
        QVERIFY(!Main.Action("aOptiStart")->icon().isNull());
        // The second tool bar holds exactly two actions in a bar 80 pixels wide.
        QCOMPARE(Main.ToolBar2()->actions().size(), 2);
        QCOMPARE(Main.ToolBar2()->width(), 80);
    }

    void StatusBarFollowsProjectAndHints()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        // Bits 1 | 4 make panel 1 show the path with a leading "*".
        TCmdTestProject *P = Add(Main, QStringLiteral("/daten/opt/getriebe.vtw"), 1 | 4);
        P->Best = 7;
        P->FCalls = 1234;
        // Setting Best and FCalls alone does not reach the panels; the form only shows the counts
        // after these notifications.
        Main.BestCountChanged(P);
        Main.CallCountChanged(P);
        QCOMPARE(Panel(Main, 0), QStringLiteral("getriebe.vtw"));
        QCOMPARE(Panel(Main, 1), QStringLiteral("* /daten/opt/getriebe.vtw"));
        QCOMPARE(Panel(Main, 2), QStringLiteral("F(X)-Bestwerte: 7"));
        QCOMPARE(Panel(Main, 3), QStringLiteral("F(X)-Aufrufe: 1234"));
        QVERIFY(Main.Action("aFileSave")->isEnabled());

        // A status tip goes to panel 1 only; the panel text comes back when it ends.
        QStatusTipEvent Tip(QStringLiteral("Datei speichern"));
        // sendEvent delivers the tip at once, so the panel can be read on the next line.
        QApplication::sendEvent(&Main, &Tip);
        QCOMPARE(Panel(Main, 1), QStringLiteral("Datei speichern"));
        QCOMPARE(Panel(Main, 4), QStringLiteral("Strategie: NM"));
        Main.AppHint(QStringLiteral("Datei öffnen")); // a second hint keeps the first saved text
        // A state change while the hint shows lands in the saved text.
        P->Bits = 1;
        // With bit 4 cleared, the saved text loses its "*", but the hint stays on screen.
        Main.ProjectStateChanged(P);
        QCOMPARE(Panel(Main, 1), QStringLiteral("Datei öffnen"));
        // An empty status tip ends the hint and restores the saved text, which already reflects
        // the state change.
        QStatusTipEvent End{QString()};
        QApplication::sendEvent(&Main, &End);
        QCOMPARE(Panel(Main, 1), QStringLiteral("/daten/opt/getriebe.vtw"));

        // An unsaved project; after its window is gone a blank.
        TCmdTestProject *Q = Add(Main, QString(), 1);
        // A project without a file name shows this text instead of a path.
        QCOMPARE(Panel(Main, 1), QStringLiteral("Noch ohne Dateinamen."));
        QCOMPARE(Panel(Main, 0), Q->ProjectName());
        // Saving the unnamed project gives it the file name /tmp/gespeichert.vtw. Panel 1 and the
        // recent-files list both take that name.
        Main.Action("aFileSave")->trigger();
        QCOMPARE(Q->Calls.last(), QStringLiteral("Save"));
        QCOMPARE(Panel(Main, 1), QStringLiteral("/tmp/gespeichert.vtw"));
        // The saved file comes first in the recent-files list.
        QCOMPARE(Main.RecentFiles()->Files().front(), std::string("/tmp/gespeichert.vtw"));
        // CloseAllProjects returns true once every project has closed. Panel 1 then holds a single
        // space, not an empty text.
        QVERIFY(Main.CloseAllProjects());
        QCOMPARE(Panel(Main, 1), QStringLiteral(" "));
        QCOMPARE(Panel(Main, 0), QString());
    }

    // Each panel shows its whole text in the font in use: the default project name, counters
    // beyond ten million, the widest strategy; also after the font grows.
    void StatusPanelsShowTheirWholeText()
    {
        TVortanMainForm Main(SknPrefs());
        Main.show();
        TCmdTestProject *P = Add(Main, QString(), 1);
        // 10000001 has eight digits, one more than ten million needs.
        P->Best = 10000001;
        P->FCalls = 10000001;
        Main.BestCountChanged(P);
        Main.CallCountChanged(P);
        // The fifth strategy, MCQ, gives the widest strategy text.
        Main.SelectStrategy(5, false);
        QCOMPARE(Panel(Main, 3), QStringLiteral("F(X)-Aufrufe: 10000001"));
        QCOMPARE(Panel(Main, 4), QStringLiteral("Strategie: MCQ"));
        // A size of 0 keeps the current font for the first pass; the second pass doubles the
        // application's point size.
        for (int Size : {0, 2 * QApplication::font().pointSize()}) {
            if (Size > 0) {
                QFont Big = Main.font();
                Big.setPointSize(Size);
                Main.setFont(Big);
            }
            for (int I : {0, 2, 3, 4}) {
                QLabel *L = Main.StatusPanel(I);
                // QTRY is needed because the status bar lays its panels out again only after the
                // font change is processed. The message reports text, panel width and needed
                // width.
                QTRY_VERIFY2(L->contentsRect().width() >= L->fontMetrics().horizontalAdvance(L->text()),
                             qPrintable(QStringLiteral("%1: %2 < %3").arg(L->text()).arg(L->contentsRect().width())
                                            .arg(L->fontMetrics().horizontalAdvance(L->text()))));
            }
        }
    }

    // A long project name is shortened in panel 0 (whole in its tool tip) and leaves panel 1
    // room for the path; the next project with a short name shows it whole again.
    void LongProjectNameLeavesThePathItsRoom()
    {
        TVortanMainForm Main(SknPrefs());
        // A fixed width of 1024 pixels keeps the long name from fitting beside the path.
        Main.resize(1024, 700);
        Main.show();
        const QString Name = QStringLiteral("ein Projekt mit einem sehr sehr langen Dateinamen Nummer 1.vtw");
        Add(Main, QStringLiteral("/tmp/") + Name, 1);
        QLabel *P0 = Main.StatusPanel(0), *P1 = Main.StatusPanel(1);
        const auto Fits = [](QLabel *L) {
            return L->contentsRect().width() >= L->fontMetrics().horizontalAdvance(L->text());
        };
        // Waits until the layout pass has given panel 1 room for the whole path.
        QTRY_VERIFY2(Fits(P1), qPrintable(QStringLiteral("%1: %2").arg(P1->text()).arg(P1->width())));
        QVERIFY(Fits(P0));
        // The name is shortened in the middle: its start and its end both stay, as the next two
        // checks require.
        QVERIFY(P0->text() != Name);
        QVERIFY(P0->text().startsWith(QStringLiteral("ein ")));
        QVERIFY2(P0->text().endsWith(QStringLiteral(" 1.vtw")), qPrintable(P0->text()));
        QCOMPARE(P0->toolTip(), Name);
        // Panel 0 gives way, so panel 1 ends up wider.
        QVERIFY(P0->width() < P1->width());
        Add(Main, QStringLiteral("/tmp/viergelenk.vtw"), 1);
        QCOMPARE(Panel(Main, 0), QStringLiteral("viergelenk.vtw"));
        QCOMPARE(P0->toolTip(), QStringLiteral("viergelenk.vtw"));
        // After a short name replaces the long one, panel 0 has to grow back to fit it.
        QTRY_VERIFY(Fits(P0));
    }

    // During a run the counters follow with a timer: best values and calls that arrive one
    // after another do not repaint the status bar each; the end of the run shows the last.
    void CountersDuringARunFollowWithATimer()
    {
        TVortanMainForm Main(SknPrefs());
        Main.show();
        TCmdTestProject *P = Add(Main, QStringLiteral("/d/p.vtw"), 1);
        // Counts the paint events of panel 2, the best-value panel.
        auto *Paints = new TPaintCounter(Main.StatusPanel(2));
        // Waits for the first paint, so Before does not include the initial showing.
        QTRY_VERIFY(Paints->Count > 0);
        const int Before = Paints->Count;
        // RunStarted takes a callable; an empty one is enough here.
        Main.RunStarted([] {});
        for (int k = 1; k <= 100; ++k) {
            P->Best = k;
            // At k = 100 this gives 256 * 100 = 25600, the call count panel 3 must show after the
            // run.
            P->FCalls = 256 * k;
            Main.BestCountChanged(P);
            Main.CallCountChanged(P);
            // Lets timers and paints run between updates, so a low paint count comes from
            // throttling and not from a blocked event loop.
            QCoreApplication::processEvents();
        }
        // 100 pairs of updates must cause fewer than 25 repaints of panel 2.
        QVERIFY2(Paints->Count - Before < 25, qPrintable(QString::number(Paints->Count - Before)));
        // At least one timer tick during the run shows a new value.
        QTRY_VERIFY(Panel(Main, 2) != QStringLiteral("F(X)-Bestwerte: 0"));
        P->Best = 101;
        Main.BestCountChanged(P);
        // RunEnded shows the latest counts at once, so the next checks use QCOMPARE instead of
        // QTRY.
        Main.RunEnded();
        QCOMPARE(Panel(Main, 2), QStringLiteral("F(X)-Bestwerte: 101"));
        QCOMPARE(Panel(Main, 3), QStringLiteral("F(X)-Aufrufe: 25600"));
    }

    void StrategyMenuAndPanelCycle()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        // The menu is looked up by object name.
        QMenu *M = Main.menuBar()->findChild<QMenu *>(QStringLiteral("mnuStrategien"));
        QVERIFY(M);
        QCOMPARE(M->title(), QStringLiteral("&Strategien"));
        QStringList Items;
        // Separators are skipped. The texts, mnemonics included, must match this list exactly.
        for (QAction *A : M->actions())
            if (!A->isSeparator())
                Items << A->text();
        QCOMPARE(Items, (QStringList{"&1 Nelder-Mead", "&2 Monte Carlo", "&3 Gauß-Seidel", "&4 Hooke-Jeeves",
                                     "&5 Monte Carlo-Quick", "F(X) - Maximierung", "&Optimierung starten",
                                     "Optimierung &rückgänig", "&Animation An/ Aus", "ARES-&Korrektur Ein/ Aus",
                                     "&Jumbo-Quader Ein/ Aus", "&Modellierungszahl...", "Strategieeinstellungen..."}));
        QCOMPARE(Main.Action("aOptiStart")->shortcut(), QKeySequence(Qt::Key_F7));

        // Monte Carlo from the menu asks for the model number.
        bool Asked = false;
        // Registered before the trigger because the model-number dialog is modal. Rejecting it
        // still leaves the strategy changed.
        OnNextModalOf<TModNumberForm>([&Asked](TModNumberForm *F) {
            Asked = true;
            F->reject();
        });
        Main.Action("aStratMC")->trigger();
        QVERIFY(Asked);
        // The strategies are numbered in menu order: 1 NM, 2 MC, 3 GS, 4 HJ, 5 MCQ.
        QCOMPARE(Main.Settings.Strategie, 2);
        QVERIFY(Main.Action("aStratMC")->isChecked());
        QVERIFY(!Main.Action("aStratNM")->isChecked());
        QCOMPARE(Panel(Main, 4), QStringLiteral("Strategie: MC"));

        // The panel cycles without the dialog: 2 -> 3 -> 4 -> 5 -> 1.
        QLabel *P4 = Main.StatusPanel(4);
        const QStringList Expected = {"Strategie: GS", "Strategie: HJ", "Strategie: MCQ", "Strategie: NM"};
        for (const QString &T : Expected) {
            QTest::mouseClick(P4, Qt::LeftButton);
            // Unlike the menu, a click on the panel opens no dialog, even on the Monte Carlo
            // strategies.
            QVERIFY(!QApplication::activeModalWidget());
            QCOMPARE(Panel(Main, 4), T);
        }
        QCOMPARE(Main.Settings.Strategie, 1);
        QVERIFY(Main.Action("aStratNM")->isChecked());

        // Toggles follow their switches.
        QVERIFY(Main.Action("aToggleAnimation")->isChecked());
        // Triggering the action flips the setting, and the check mark follows the setting.
        Main.Action("aToggleAnimation")->trigger();
        QVERIFY(!Main.Settings.Animation);
        QVERIFY(!Main.Action("aToggleAnimation")->isChecked());
        // The ARES action switches Settings.Korrektur.
        Main.Action("aToggleARES")->trigger();
        QVERIFY(!Main.Settings.Korrektur);
        QVERIFY(!Main.Action("aToggleARES")->isChecked());
    }

    void MaximisingAndExternRules()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        // Bits 1 | 2 give a project for which the maximising toggle is enabled.
        TCmdTestProject *F = Add(Main, QStringLiteral("/d/f.vtw"), 1 | 2);
        F->Best = 5;
        F->FCalls = 9;
        Main.Action("aToggleMaximierung")->trigger();
        // The toggle is passed on to the active project as a SetMaximizing call.
        QCOMPARE(F->Calls.last(), QStringLiteral("SetMaximizing 1"));
        QVERIFY(Main.Action("aToggleMaximierung")->isChecked());
        QCOMPARE(Panel(Main, 3), QStringLiteral("F(X)-Aufrufe: 0"));
        // The new project has bit 8 and becomes active. File, export, target-function and
        // maximising actions turn off, while the X0, dimension and run actions stay on.
        Add(Main, QString(), 1 | 2 | 8);
        for (const char *A : {"aFileSave", "aFileSaveAs", "actExportData", "aInputZF", "aToggleMaximierung"})
            QVERIFY2(!Main.Action(A)->isEnabled(), A);
        for (const char *A : {"aInputX0", "aChangeDimension", "aOptiStart", "aOptiUndo", "aBenchmark"})
            QVERIFY2(Main.Action(A)->isEnabled(), A);
        // The check mark follows the new active project, not the one toggled before.
        QVERIFY(!Main.Action("aToggleMaximierung")->isChecked());
        // While a run window is open, start and undo wait.
        Main.RunStarted([] {});
        QVERIFY(!Main.Action("aOptiStart")->isEnabled());
        QVERIFY(!Main.Action("aOptiUndo")->isEnabled());
        Main.RunEnded();
        QVERIFY(Main.Action("aOptiStart")->isEnabled());
    }

    void BeendenKeepsTheProjectThatRefuses()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        TCmdTestProject *A = Add(Main, QStringLiteral("/d/a.vtw"), 1);
        TCmdTestProject *B = Add(Main, QStringLiteral("/d/b.vtw"), 1);
        TCmdTestProject *C = Add(Main, QStringLiteral("/d/c.vtw"), 1);
        B->AllowClose = false;
        // A QPointer becomes null once its project is deleted. QTRY is used because the deletion
        // may come later from the event loop.
        QPointer<TCmdTestProject> PA(A), PC(C);
        Main.Action("aClose")->trigger();
        QTRY_VERIFY(!PA && !PC);
        // Only B refused, so the bulk close goes on past it and keeps B alone.
        QCOMPARE(Main.Projects(), (QList<TVortanProjectWindow *>{B}));
        // B is asked exactly once, and the main form stays open.
        QCOMPARE(B->Calls.count(QStringLiteral("CloseQuery")), 1);
        QVERIFY(Main.isVisible());
        // Agreed now: the program closes.
        B->AllowClose = true;
        // Once every project agrees, the same action closes the form, emits Closed once and hides
        // it.
        QSignalSpy Closed(&Main, &TVortanMainForm::Closed);
        Main.Action("aClose")->trigger();
        QCOMPARE(Closed.count(), 1);
        QVERIFY(!Main.isVisible());
    }

    void StartSelkanClosesExternProjectsFirst()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        TRecorder R;
        Record(Main, R);
        Main.show();
        Add(Main, QStringLiteral("/d/formel.vtw"), 1);
        // Bit 8 makes this the project the Selkan start has to close first.
        TCmdTestProject *E = Add(Main, QString(), 1 | 8);
        E->AllowClose = false; // "Abbruch" in its question
        Main.Action("aStartSelkan")->trigger();
        // While the project refuses, Selkan is not started.
        QVERIFY(R.Programs.isEmpty());
        QCOMPARE(E->Calls.count(QStringLiteral("CloseQuery")), 1);
        E->AllowClose = true;
        QPointer<TCmdTestProject> PE(E);
        // This trigger only closes E. Selkan is still not started by the same call.
        Main.Action("aStartSelkan")->trigger();
        QTRY_VERIFY(!PE);
        QVERIFY(R.Programs.isEmpty());
        Main.Action("aStartSelkan")->trigger();
        // The third trigger starts Selkan with an empty argument.
        QCOMPARE(R.Programs, QStringList{QStringLiteral("selkan ")});
        // The project without bit 8 is left open.
        QCOMPARE(Main.Projects().size(), 1);
    }

    void HomepageOnlyForWebAddresses()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        TRecorder R;
        Record(Main, R);
        Main.show();
        // Each value fails with the same message and opens nothing: no address, a file URL, a
        // script URL, text that is not a URL, and a scheme with no host.
        for (const char *Bad : {"", "file:///etc/passwd", "javascript:alert(1)", "-rf /", "https://"}) {
            SknPrefs().SetText("Global", "Homepage", Bad);
            QString Text;
            // The handler is registered again on each pass because it answers only the next box.
            AnswerMessage(Text);
            Main.Action("aShowHomepage")->trigger();
            QVERIFY2(Text.startsWith(QStringLiteral("Die Adresse der Homepage kann nicht geöffnet werden")), Bad);
        }
        QVERIFY(R.Urls.isEmpty());
        SknPrefs().SetText("Global", "Homepage", "https://example.org/bvk/");
        Main.Action("aShowHomepage")->trigger();
        // Only the https address with a host is passed on, exactly once.
        QCOMPARE(R.Urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/bvk/"))});
    }

    void RunStartsAfterTheTimerAndShowsItsFailure()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        TCmdTestProject *P = Add(Main, QStringLiteral("/d/lauf.vtw"), 1);
        // Undo is disabled until a run has happened.
        QVERIFY(!Main.Action("aOptiUndo")->isEnabled());
        Main.Action("aOptiStart")->trigger();
        QVERIFY(!P->Calls.contains(QStringLiteral("Run"))); // the 20 ms timer starts it
        QTRY_VERIFY(P->Calls.contains(QStringLiteral("Run")));
        QCOMPARE(Panel(Main, 3), QStringLiteral("F(X)-Aufrufe: 42"));
        QVERIFY(Main.Action("aOptiUndo")->isEnabled());
        // After a run, undo is passed on to the project as UndoRun.
        Main.Action("aOptiUndo")->trigger();
        QCOMPARE(P->Calls.last(), QStringLiteral("UndoRun"));

        // Makes the project's Run throw. The failure then shows in a message box instead of
        // escaping the event loop.
        P->ThrowInRun = true;
        QString Text;
        AnswerMessage(Text);
        Main.Action("aOptiStart")->trigger();
        // The box text is "Der Lauf ist gescheitert: " followed by the failure text. QTRY is used
        // because the run only starts on the timer.
        QTRY_COMPARE(Text, QStringLiteral("Der Lauf ist gescheitert: kein Speicher."));
    }

    void NewProjectAndCancelledNewProject()
    {
        TVortanMainForm Main(SknPrefs());
        auto Factory = std::make_shared<TCmdTestFactory>();
        Main.SetProjectFactory(Factory);
        Main.show();
        // A cancelled new project adds no window.
        Factory->Cancel = true;
        Main.Action("aFileNew")->trigger();
        QVERIFY(Main.Projects().isEmpty());
        Factory->Cancel = false;
        Main.Action("aFileNew")->trigger();
        QCOMPARE(Main.Projects().size(), 1);
        // A new project opens its X0 view, its XOpt view and a graphic window, in this order.
        QCOMPARE(Factory->Last->Calls, (QStringList{"ShowX0View", "ShowXOptView", "NewGraphicWindow"}));
        // The new project becomes the active one.
        QCOMPARE(Main.ActiveProject(), Factory->Last.data());
    }

    void ExportWritesTheWorkbookAndOpensIt()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        TRecorder R;
        Record(Main, R);
        Main.show();
        TCmdTestProject *P = Add(Main, QString(), 1);
        // A temporary folder for the exported files.
        TTempDir Dir;
        // Without an extension ".xlsx" is added.
        Main.ExportData(P, QString::fromStdString(Dir.File("mappe")));
        // "mappe" becomes "mappe.xlsx".
        const QString Target = QString::fromStdString(Dir.File("mappe.xlsx"));
        QVERIFY(QFileInfo(Target).isFile());
        // The written workbook is handed once to the document starter.
        QCOMPARE(R.Documents, QStringList{Target});

        // A folder that is gone: the box, nothing opened.
        QString Text;
        // Registered before the export, because the error box is modal.
        AnswerMessage(Text);
        // The folder "fehlt" does not exist, so saving fails.
        Main.ExportData(P, QString::fromStdString(Dir.File("fehlt/mappe.xlsx")));
        // The message is this text, then "\n\r", then the error.
        QTRY_VERIFY(Text.startsWith(QStringLiteral("Beim Speichern der Datei ist folgender Fehler aufgetreten:\n\r")));
        // A failed export opens nothing, so only the first workbook stays recorded.
        QCOMPARE(R.Documents.size(), 1);
    }

    void ViewerGetsOneAbsolutePath()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        TRecorder R;
        Record(Main, R);
        Main.show();
        TTempDir Dir;
        // A name that starts with "-n" and contains a space. It must reach the viewer as one
        // absolute path, not as options.
        const std::string Name = "-n grafik 1.tsu";
        std::ofstream(Dir.File(Name)) << "x";
        // The user's viewer folder, with a trailing slash.
        SknPrefs().SetText("Directories", "TsuUserDirectory", Dir.Path.string() + "/");
        QString Shown;
        // Answers the file dialog by selecting the test file and accepting. The dialog title is
        // kept for the check below.
        OnNextModalOf<QFileDialog>([&](QFileDialog *D) {
            Shown = D->windowTitle();
            D->selectFile(QString::fromStdString(Dir.File(Name)));
            static_cast<QDialog *>(D)->accept();
        });
        Main.Action("aStartTSU")->trigger();
        QCOMPARE(Shown, QStringLiteral("VORTAN-Grafik anzeigen"));
        // Exactly one start, with the full path after "tsuview ".
        QCOMPARE(R.Programs, QStringList{QStringLiteral("tsuview ") + QString::fromStdString(Dir.File(Name))});
    }

    void PopupOfTheActiveChild()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        TCmdTestProject *P = Add(Main, QStringLiteral("/d/p.vtw"), 1);
        // P has no popup menu yet, so the action is off.
        QVERIFY(!Main.Action("aShowPopUp")->isEnabled());
        // A menu named "PopupMenu" and parented to P. The action is enabled only while the active
        // child is P.
        auto *Popup = new QMenu(P);
        Popup->setObjectName(QStringLiteral("PopupMenu"));
        Popup->addAction(QStringLiteral("Eintrag"));
        auto *Q = Add(Main, QStringLiteral("/d/q.vtw"), 1);
        // The action is only re-checked when P becomes the front child again.
        BringChildToFront(P);
        QTRY_VERIFY(Main.Action("aShowPopUp")->isEnabled());
        Main.Action("aShowPopUp")->trigger();
        // Triggering the action shows the active child's menu.
        QTRY_VERIFY(Popup->isVisible());
        Popup->close();
        BringChildToFront(Q);
        // Q has no such menu, so the action turns off again.
        QTRY_VERIFY(!Main.Action("aShowPopUp")->isEnabled());
    }

    void CtrlWShowsTheWindowListAlsoFromAChild()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        // Waits until the window is active, so the key press below goes to the focused child.
        QVERIFY(QTest::qWaitForWindowActive(&Main));
        TCmdTestProject *P = Add(Main, QStringLiteral("/d/w.vtw"), 1);
        auto *S = qobject_cast<QMdiSubWindow *>(P->parentWidget());
        QVERIFY(S);
        // No action in the sub-window's system menu may hold Ctrl+W, or it would take the key
        // instead of the window list.
        for (QAction *A : S->systemMenu()->actions())
            QVERIFY2(!A->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)), qPrintable(A->text()));
        P->setFocus();
        QTest::keyClick(P, Qt::Key_W, Qt::ControlModifier);
        // Ctrl+W from inside the child opens the window list form.
        QTRY_VERIFY(Main.WinListForm());
        // The key does not close the project.
        QCOMPARE(Main.Projects().size(), 1);
    }
};

// Builds the test's main function, which creates the application object and runs every slot in
// order.
QTEST_MAIN(TestVortanCommands)
#include "tst_VortanCommands.moc"
