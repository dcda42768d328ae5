// The workbench frame offscreen: window list, project dialogs, open and close paths.
#include "support/ModalHelper.h"
#include "support/TempDir.h"

#include "shared/SknPreferences.h"
#include "shared/ui/AppStart.h"
#include "shared/ui/RecentFiles.h"
#include "vortan/MsgBoxen.h"
#include "support/StandInProject.h"
#include "vortan/fmFileOpenProgressForm.h"
#include "vortan/fmPrjCloseForm1.h"
#include "vortan/fmPrjCloseForm2.h"
#include "vortan/fmPrjSavErrForm.h"
#include "vortan/fmVortanMainForm.h"
#include "vortan/fmWelcomeForm.h"
#include "vortan/fmWinListForm.h"


#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

template <class T = QWidget>
T *Child(const QObject *O, const char *Name)
{
    T *C = O->findChild<T *>(QString::fromLatin1(Name));
    if (!C)
        qFatal("no child %s", Name);
    return C;
}
// Shorthand for Child with push buttons, so a missing button name stops the run in the same way.
QPushButton *Button(const QObject *O, const char *Name) { return Child<QPushButton>(O, Name); }

// The MDI area wraps each registered child in a QMdiSubWindow, so size, position and minimised
// state are read from the parent; qobject_cast yields null if the widget is not inside a
// subwindow.
QMdiSubWindow *Frame(QWidget *W) { return qobject_cast<QMdiSubWindow *>(W->parentWidget()); }

// Registers the project and opens its X0 view, its X* view and one graphic window, in that order,
// so every project counts as four registered windows and ChildWindows() holds the views at indices
// 0, 1 and 2.
TStandInProjectForm *NewProject(TVortanMainForm &Main, const QString &File)
{
    auto *P = new TStandInProjectForm(Main, File);
    Main.AddChildWindow(P);
    P->ShowX0View();
    P->ShowXOptView();
    P->NewGraphicWindow();
    return P;
}

// Every formula project creation throws, so the open path has to catch the exception and report
// its text; OpenFailureIsShown relies on that.
class TThrowingFactory : public TStandInProjectFactory
{
public:
    TVortanProjectWindow *CreateFormulaProject(TVortanMainForm &, const QString &) override
    {
        throw std::runtime_error("Speicher erschöpft");
    }
};

// Asks for a file once more while the window of the first request is being made, as a hand-over
// that comes in while the progress window lets events through.
class TAgainWhileOpening : public TStandInProjectFactory
{
public:
    // One-shot hook run inside the factory call, i.e. while the frame is still making the first
    // window.
    std::function<void()> During;
    TVortanProjectWindow *CreateFormulaProject(TVortanMainForm &Main, const QString &FileName) override
    {
        // std::exchange clears the hook before it runs, so a nested OpenProject that reaches this
        // factory again creates its project normally instead of recursing.
        if (auto D = std::exchange(During, nullptr))
            D();
        return TStandInProjectFactory::CreateFormulaProject(Main, FileName);
    }
};

} // namespace

// Each slot builds its own TVortanMainForm and tears it down at the end of the slot; nothing
// carries over between slots except the preferences returned by SknPrefs().
class TestVortanFrame : public QObject
{
    Q_OBJECT
private slots:
    // Checks the title, a minimum size that overrides the 300 by 200 resize, and separate counters
    // for window and project numbers, each starting at 1 and advancing on every call.
    void FrameStartsAsDesigned()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        QCOMPARE(Main.windowTitle(), QStringLiteral("VORTAN"));
        Main.show();
        Main.resize(300, 200);
        // QTRY polls because the window system applies the minimum size only after the event loop
        // has run.
        QTRY_VERIFY(Main.width() >= 640 && Main.height() >= 480);
        QCOMPARE(Main.RegisteredWindows(), 0);
        QCOMPARE(Main.NextWindowNumber(), 1);
        QCOMPARE(Main.NextWindowNumber(), 2);
        QCOMPARE(Main.NextProjectNumber(), 1);
    }

    // The window list with no project open: placeholder text, empty tabs and list, navigation
    // buttons disabled.
    void EmptyWindowList()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        Main.ShowWinList();
        TWinListForm *L = Main.WinListForm();
        QVERIFY(L);
        QCOMPARE(Frame(L)->size(), QSize(TWinListForm::FormWidth, TWinListForm::FormHeight));
        // Centred in the window area above the 40-pixel reserve at its bottom: tool bar and status
        // bar are not taken off a second time.
        const QSize Area = Main.MdiArea()->size();
        // Worked example: an area 500 high with a list frame 200 high gives (500 - 40 - 200) / 2 =
        // 130 as the expected top; 2 pixels of slack absorb rounding.
        QVERIFY2(std::abs(Frame(L)->y() - (Area.height() - 40 - Frame(L)->height()) / 2) <= 2,
                 qPrintable(QStringLiteral("%1 in %2").arg(Frame(L)->y()).arg(Area.height())));
        // Horizontal centring is measured against the main window's width, not the MDI area's.
        QVERIFY(std::abs(Frame(L)->x() - (Main.width() - Frame(L)->width()) / 2) <= 2);
        QCOMPARE(Child<QLabel>(L, "Label1")->text(), QStringLiteral("Kein Projekt"));
        QCOMPARE(Child<QLabel>(L, "Label2")->text(), QString());
        QCOMPARE(Child<QTabBar>(L, "tsProjects")->count(), 0);
        QCOMPARE(Child<QListWidget>(L, "lbWindows")->count(), 0);
        QVERIFY(!Button(L, "btnPrev")->isEnabled());
        QVERIFY(!Button(L, "btnNext")->isEnabled());
        QVERIFY(!Button(L, "btnSwitchTo")->isEnabled());
        // The list is itself a registered window, so it counts as 1 here.
        QCOMPARE(Main.RegisteredWindows(), 1);
        // A second call brings back the same list.
        Main.ShowWinList();
        QCOMPARE(Main.WinListForm(), L);
        // Closing the list unregisters it and clears the frame's pointer to it.
        Button(L, "btnClose")->click();
        QCOMPARE(Main.WinListForm(), nullptr);
        QCOMPARE(Main.RegisteredWindows(), 0);
    }

    // Three projects, tabs named by file name, entries of the active project, and wrapping of the
    // navigation buttons.
    void WindowListTabsEntriesAndWrap()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        TStandInProjectForm *A = NewProject(Main, QStringLiteral("/daten/a.vtw"));
        NewProject(Main, QStringLiteral("/daten/b.vtw"));
        TStandInProjectForm *C = NewProject(Main, QStringLiteral("/daten/c.vtw"));
        // Three projects with four windows each from NewProject: 3 x 4 = 12.
        QCOMPARE(Main.RegisteredWindows(), 12);
        QCOMPARE(Main.ActiveProject(), C);

        // A maximised child is set back to normal before the list opens.
        Frame(C->ChildWindows().at(2))->showMaximized();
        Main.ShowWinList();
        QVERIFY(!Frame(C->ChildWindows().at(2))->isMaximized());
        TWinListForm *L = Main.WinListForm();
        QCOMPARE(Child<QTabBar>(L, "tsProjects")->count(), 3);
        QCOMPARE(Child<QTabBar>(L, "tsProjects")->tabText(0), QStringLiteral("a.vtw"));
        QCOMPARE(L->CurrentProject(), C);
        QCOMPARE(Child<QLabel>(L, "Label2")->text(), QStringLiteral("c.vtw"));
        // Row 0 is the project itself and rows 1 to 3 are its views, so row = child index + 1; the
        // graphic window is row 3.
        QCOMPARE(Child<QListWidget>(L, "lbWindows")->count(), 4);
        QCOMPARE(Child<QListWidget>(L, "lbWindows")->item(1)->text(), QStringLiteral("Startvektor X0"));
        QCOMPARE(Child<QListWidget>(L, "lbWindows")->item(2)->text(), QStringLiteral("Optimierungsvektor X*"));
        QCOMPARE(L->Selected(), 3); // the graphic window was the active child
        QVERIFY(Button(L, "btnSwitchTo")->isEnabled());

        // ">>" on the third tab wraps to the first and makes it the active project.
        Button(L, "btnNext")->click();
        QCOMPARE(L->CurrentProject(), A);
        QCOMPARE(Main.ActiveProject(), A);
        QCOMPARE(Child<QLabel>(L, "Label1")->text(), QStringLiteral("a.vtw"));
        Button(L, "btnPrev")->click();
        QCOMPARE(L->CurrentProject(), C);

        // The list follows the active child into another project.
        BringChildToFront(A->ChildWindows().at(0));
        QCOMPARE(L->CurrentProject(), A);
        QCOMPARE(L->Selected(), 1);
        QCOMPARE(Child<QTabBar>(L, "tsProjects")->currentIndex(), 0);
    }

    // Minimise, show, switch-to and double-click on list entries, and which of them keep the list
    // open.
    void WindowListButtons()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        TStandInProjectForm *A = NewProject(Main, QStringLiteral("/daten/a.vtw"));
        Main.ShowWinList();
        TWinListForm *L = Main.WinListForm();

        // "&Symbol" minimises the entry and keeps the list.
        Child<QListWidget>(L, "lbWindows")->setCurrentRow(1);
        Button(L, "btnMinimize")->click();
        QVERIFY(Frame(A->ChildWindows().at(0))->isMinimized());
        QCOMPARE(Main.WinListForm(), L);
        // "&Fenster zeigen" brings it back, the list stays.
        Button(L, "btnShow")->click();
        QVERIFY(!Frame(A->ChildWindows().at(0))->isMinimized());
        QCOMPARE(Main.WinListForm(), L);

        // "Wechseln &zu" on the project entry: project minimised, its windows in front, list closed.
        for (QWidget *W : A->ChildWindows())
            MinimizeChild(W);
        // Row 0 is the project entry: switching to it minimises the project frame itself but
        // restores all its views.
        Child<QListWidget>(L, "lbWindows")->setCurrentRow(0);
        Button(L, "btnSwitchTo")->click();
        QVERIFY(Frame(A)->isMinimized());
        for (QWidget *W : A->ChildWindows())
            QVERIFY(!Frame(W)->isMinimized());
        // QTRY because the list does not close within the click itself.
        QTRY_COMPARE(Main.WinListForm(), nullptr);
        // After the switch the last child, the graphic window, is the active child.
        QCOMPARE(Main.ActiveChild(), A->ChildWindows().last());

        // Double-click brings one window and closes the list.
        Main.ShowWinList();
        L = Main.WinListForm();
        // Row 2 maps to ChildWindows().at(1), the X* view minimised just before.
        MinimizeChild(A->ChildWindows().at(1));
        QListWidget *List = Child<QListWidget>(L, "lbWindows");
        List->setCurrentRow(2);
        // Emitting the signal stands in for a real double click and runs the same handler.
        emit List->itemDoubleClicked(List->item(2));
        QVERIFY(!Frame(A->ChildWindows().at(1))->isMinimized());
        QCOMPARE(Main.WinListForm(), nullptr);
    }

    // Closing the project the list shows moves the list to the remaining one, and closing that too
    // brings back the empty state.
    void ClosingTheCurrentProjectShowsTheNext()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        TStandInProjectForm *A = NewProject(Main, QStringLiteral("/daten/a.vtw"));
        TStandInProjectForm *B = NewProject(Main, QStringLiteral("/daten/b.vtw"));
        Main.ShowWinList();
        TWinListForm *L = Main.WinListForm();
        QCOMPARE(L->CurrentProject(), B);
        // B was opened last and so is the one the list shows; closing its frame has to switch both
        // the frame and the list to A.
        QVERIFY(Frame(B)->close());
        QCOMPARE(Main.Projects().size(), 1);
        QCOMPARE(Main.ActiveProject(), A);
        QCOMPARE(L->CurrentProject(), A);
        QCOMPARE(Child<QTabBar>(L, "tsProjects")->count(), 1);
        QVERIFY(!Button(L, "btnNext")->isEnabled());
        QCOMPARE(Child<QListWidget>(L, "lbWindows")->count(), 4);
        // A with its three views is 4, plus the list itself, gives 5.
        QCOMPARE(Main.RegisteredWindows(), 5); // A with its three windows and the list
        QVERIFY(Frame(A)->close());
        // With no project left the list shows the same placeholder text as an empty start.
        QCOMPARE(Child<QLabel>(L, "Label1")->text(), QStringLiteral("Kein Projekt"));
        QCOMPARE(Main.ActiveProject(), nullptr);
    }

    // CloseChildForms closes the given windows in order, returns false at the first one that
    // refuses, and resets the closing-all flag either way.
    void CloseChildFormsStopsAtARefusal()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        TStandInProjectForm *A = NewProject(Main, QStringLiteral("/daten/a.vtw"));
        TStandInProjectForm *B = NewProject(Main, QStringLiteral("/daten/b.vtw"));
        TStandInProjectForm *C = NewProject(Main, QStringLiteral("/daten/c.vtw"));
        // While all windows close the projects ask nothing...
        A->AllowClose = false;
        QVERIFY(Main.CloseChildForms({A, B}));
        QCOMPARE(A->CloseQuestions, 0);
        QCOMPARE(Main.Projects(), QList<TVortanProjectWindow *>{C});
        // ...but a window that still refuses ends the loop.
        auto *Stubborn = new QWidget;
        Stubborn->installEventFilter(this);
        Main.AddChildWindow(Stubborn);
        QVERIFY(!Main.CloseChildForms({Stubborn, C}));
        QCOMPARE(Main.Projects(), QList<TVortanProjectWindow *>{C});
        QVERIFY(!TVortanProjectWindow::ClosingAll);
        // Removing the filter lets the frame's teardown close the widget at the end of the slot.
        Stubborn->removeEventFilter(this);
    }

    // The frame's close: a refusing project keeps everything open; afterwards all goes.
    void FrameCloseAsksProjectsFirst()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        TStandInProjectForm *A = NewProject(Main, QStringLiteral("/daten/a.vtw"));
        TStandInProjectForm *B = NewProject(Main, QStringLiteral("/daten/b.vtw"));
        B->AllowClose = false;
        // Projects are asked in order: A answers first (one question), then B refuses, and the
        // refusal keeps both open rather than closing A.
        QVERIFY(!Main.close());
        QCOMPARE(Main.Projects().size(), 2);
        QCOMPARE(A->CloseQuestions, 1);
        B->AllowClose = true;
        QSignalSpy Closed(&Main, &TVortanMainForm::Closed);
        // Now both agree; Closed fires exactly once and every registered window is gone.
        QVERIFY(Main.close());
        QCOMPARE(Closed.size(), 1);
        QCOMPARE(Main.RegisteredWindows(), 0);
        QCOMPARE(A->CloseQuestions, 2); // asked once per close, not again while closing
    }

    // Opening a missing and an existing file: side effects on settings, user directory, recent
    // files and the progress window.
    void OpenProject()
    {
        TTempDir Dir;
        // Quotes and spaces in the name check that the path reaches the project unchanged.
        const QString File = QString::fromStdString(Dir / "ein \"langer\" Name mit Blanks.vtw");
        std::ofstream(File.toStdString()) << "x";
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        Main.Settings.Strategie = 4;
        // A missing file fails without touching the settings: Strategie stays at the 4 set just
        // before.
        QVERIFY(!Main.OpenProject(QString::fromStdString(Dir / "fehlt.vtw")));
        QCOMPARE(Main.Settings.Strategie, 4);
        QVERIFY(Main.OpenProject(File));
        // A successful open sets Strategie to 1, leaves four registered windows, and stores the
        // file's directory with a trailing slash.
        QCOMPARE(Main.Settings.Strategie, 1);
        QCOMPARE(Main.RegisteredWindows(), 4);
        QCOMPARE(Main.Projects().first()->FileName(), File);
        QCOMPARE(QString::fromStdString(SknPrefs().GetText("Directories", "VtwUserDirectory")),
                 QString::fromStdString(Dir.Path.string()) + QLatin1Char('/'));
        QCOMPARE(Main.RecentFiles()->GetFile(0), File);
        // The progress window is a child of the frame and must be hidden again once the open is
        // done.
        QVERIFY(!Main.findChild<TFileOpenProgressForm *>()->isVisible());
    }

    // The frame reads and writes the settings it was given, not the program's own.
    void FrameUsesTheGivenSettings()
    {
        TTempDir Dir;
        const QString File = QString::fromStdString(Dir / "a.vtw");
        std::ofstream(File.toStdString()) << "x";
        TSKNPreferences Prefs;
        RegisterSknDefaults(Prefs, "/opt/bvk/");
        // Written as text "3", read back as the integer 3 when the frame is constructed from these
        // preferences.
        Prefs.WriteVtwSetting("Einstellungen", "Strategie", "3");
        const std::string Program = SknPrefs().GetText("Directories", "VtwUserDirectory");
        TVortanMainForm Main(Prefs);
        QCOMPARE(Main.Settings.Strategie, 3);
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        QVERIFY(Main.OpenProject(File));
        QCOMPARE(QString::fromStdString(Prefs.GetText("Directories", "VtwUserDirectory")),
                 QString::fromStdString(Dir.Path.string()) + QLatin1Char('/'));
        // The program-wide preferences keep the directory they had before, so the frame wrote only
        // to the preferences it was given.
        QCOMPARE(SknPrefs().GetText("Directories", "VtwUserDirectory"), Program);
    }

    // The same file under another spelling of its path brings the open project to the front.
    void OpeningAnOpenProjectShowsIt()
    {
        TTempDir Dir;
        std::filesystem::create_directory(Dir.Path / "Getriebe");
        // A lies in a subdirectory so that it can be reached through a ".." detour and through the
        // directory link made below.
        const QString A = QString::fromStdString(Dir / "Getriebe/a.vtw"), B = QString::fromStdString(Dir / "b.vtw");
        std::ofstream(A.toStdString()) << "x";
        std::ofstream(B.toStdString()) << "x";
        std::filesystem::create_directory_symlink(Dir.Path / "Getriebe", Dir.Path / "Verweis");
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        QVERIFY(Main.OpenProject(A));
        TVortanProjectWindow *First = Main.Projects().first();
        QVERIFY(Main.OpenProject(B));
        TVortanProjectWindow *Second = Main.Projects().last();
        // First minimised and Second active, so the checks can see a reopen bringing First back.
        Frame(First)->showMinimized();
        Main.SetActiveProject(Second);
        const int Windows = Main.RegisteredWindows();
        // Both spellings must match the open project: no new project, no new windows, First
        // restored and made the active subwindow.
        for (const std::string &Again : {Dir / "Getriebe/../Getriebe/a.vtw", Dir / "Verweis/a.vtw"}) {
            QVERIFY(Main.OpenProject(QString::fromStdString(Again)));
            QCOMPARE(Main.Projects().size(), 2);
            QCOMPARE(Main.RegisteredWindows(), Windows);
            QCOMPARE(Main.ActiveProject(), First);
            QVERIFY(!Frame(First)->isMinimized());
            QCOMPARE(Main.findChild<QMdiArea *>()->activeSubWindow(), Frame(First));
            // Reopening B switches back, and First is minimised again so the next spelling starts
            // from the same state.
            QVERIFY(Main.OpenProject(B));
            QCOMPARE(Main.ActiveProject(), Second);
            Frame(First)->showMinimized();
        }
    }

    // A file asked for again, under a link to it, while its window is still being made is not
    // opened a second time.
    void AFileBeingOpenedCountsAsOpen()
    {
        TTempDir Dir;
        const QString A = QString::fromStdString(Dir / "a.vtw"), Link = QString::fromStdString(Dir / "verweis.vtw");
        std::ofstream(A.toStdString()) << "x";
        std::filesystem::create_symlink(Dir.Path / "a.vtw", Dir.Path / "verweis.vtw");
        TVortanMainForm Main(SknPrefs());
        auto Factory = std::make_shared<TAgainWhileOpening>();
        Main.SetProjectFactory(Factory);
        Main.show();
        bool Again = false;
        // The hook asks for the link while A's window is still being made; that nested call must
        // report success without creating a second project.
        Factory->During = [&] { Again = Main.OpenProject(Link); };
        QVERIFY(Main.OpenProject(A));
        QVERIFY(Again);
        QCOMPARE(Main.Projects().size(), 1);
        // Once A is open the link is recognised as the same file as well.
        QVERIFY(Main.OpenProject(Link));
        QCOMPARE(Main.Projects().size(), 1);
    }

    // Every entry of the window list shows its whole text.
    void WindowListEntriesInFull()
    {
        TVortanMainForm Main(SknPrefs());
        Main.show();
        NewProject(Main, QStringLiteral("/daten/a.vtw"));
        Main.ShowWinList();
        TWinListForm *L = Main.WinListForm();
        QVERIFY(QTest::qWaitForWindowExposed(L));
        auto *List = Child<QListWidget>(L, "lbWindows");
        QCOMPARE(List->count(), 4);
        QCOMPARE(List->item(2)->text(), QStringLiteral("Optimierungsvektor X*"));
        // The subclass only gives access to the protected initStyleOption, which fills the option
        // with the item's text and font as the delegate would draw it.
        struct TOption : QStyledItemDelegate {
            QStyleOptionViewItem Of(QListWidget *W, int Row) const
            {
                QStyleOptionViewItem O;
                O.initFrom(W->viewport());
                O.widget = W;
                O.decorationSize = W->iconSize();
                O.rect = W->visualItemRect(W->item(Row));
                initStyleOption(&O, W->model()->index(Row, 0));
                return O;
            }
        } Options;
        for (int Row = 0; Row < List->count(); ++Row) {
            const QStyleOptionViewItem O = Options.Of(List, Row);
            const QRect Text = List->style()->subElementRect(QStyle::SE_ItemViewItemText, &O, List);
            // The check leaves the style's horizontal focus-frame margin plus one pixel free on
            // each side of the text.
            const int Margin = List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List) + 1;
            const int Needed = QFontMetrics(O.font).horizontalAdvance(O.text);
            QVERIFY2(Needed <= Text.width() - 2 * Margin,
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(O.text).arg(Needed).arg(Text.width() - 2 * Margin)));
            // The text rectangle must also lie inside the viewport, so no entry is clipped at the
            // edge.
            QVERIFY(List->viewport()->rect().contains(Text));
        }
    }

    // The labels over the window list share its width: the shorter keeps its own, a long name is
    // shortened in its middle, and neither runs into the other.
    void WindowListLabelsShareTheWidth()
    {
        // 313 pixels to share (319 less a gap of 6), half of it 156.
        const int Cases[][5] = {
            {100, 50, 100, 213}, {400, 50, 263, 50}, {50, 400, 50, 263}, {400, 400, 156, 157}, {80, 0, 80, 233},
        };
        // Traces: {100, 50} both fit into 313, Label1 keeps 100 and Label2 gets 313 - 100 = 213;
        // {400, 50} Label2 keeps 50 and Label1 gets 263; {400, 400} neither fits and they split
        // 156 and 157; {80, 0} gives 80 and 233.
        for (const auto &C : Cases) {
            const TWinListLabelWidths W = WinListLabelWidths(319, 6, C[0], C[1]);
            QCOMPARE(W.Label1, C[2]);
            QCOMPARE(W.Label2, C[3]);
        }

        TVortanMainForm Main(SknPrefs());
        Main.show();
        const QString Name = QStringLiteral("ein Projekt mit einem sehr sehr langen Dateinamen Nummer 1.vtw");
        NewProject(Main, QStringLiteral("/daten/") + Name);
        Main.ShowWinList();
        TWinListForm *L = Main.WinListForm();
        QVERIFY(QTest::qWaitForWindowExposed(L));
        auto *L1 = Child<QLabel>(L, "Label1");
        auto *L2 = Child<QLabel>(L, "Label2");
        // A label counts as shown in full when its text's advance fits into its contents
        // rectangle.
        const auto Shown = [](QLabel *Label) {
            return Label->fontMetrics().horizontalAdvance(Label->text()) <= Label->contentsRect().width();
        };
        // QTRY because the labels are laid out only after the list is exposed; they must not
        // overlap and the right one must end inside the list.
        QTRY_VERIFY2(L1->geometry().right() < L2->geometry().left(),
                     qPrintable(QStringLiteral("%1 %2").arg(L1->geometry().right()).arg(L2->geometry().left())));
        QVERIFY(L2->geometry().right() < L->width());
        for (QLabel *Label : {L1, L2}) {
            QVERIFY2(Shown(Label), qPrintable(Label->text()));
            // With one project both labels carry its name, shortened in the middle so the
            // distinguishing end " 1.vtw" stays visible, while the tooltip keeps the full name.
            QVERIFY2(Label->text().endsWith(QStringLiteral(" 1.vtw")) && Label->text() != Name, qPrintable(Label->text()));
            QCOMPARE(Label->toolTip(), Name);
        }
        // A short name stands whole.
        Main.SetActiveProject(NewProject(Main, QStringLiteral("/daten/viergelenk.vtw")));
        QTRY_COMPARE(L1->text(), QStringLiteral("viergelenk.vtw"));
        QCOMPARE(L2->text(), QStringLiteral("viergelenk.vtw"));
        QVERIFY(Shown(L1) && Shown(L2));
    }

    // A window that cannot be made is reported, never swallowed.
    void OpenFailureIsShown()
    {
        TTempDir Dir;
        const QString File = QString::fromStdString(Dir / "a.vtw");
        std::ofstream(File.toStdString()) << "x";
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TThrowingFactory>());
        Main.show();
        QString Shown;
        // The next modal widget, the error box, has its text captured and is accepted, so
        // OpenProject can return.
        OnNextModal([&](QWidget *W) {
            if (auto *B = qobject_cast<QMessageBox *>(W)) {
                Shown = B->text();
                B->accept();
            }
        });
        QVERIFY(!Main.OpenProject(File));
        QVERIFY(Shown.contains(QStringLiteral("Speicher erschöpft")));
        QVERIFY(Shown.contains(File));
        QCOMPARE(Main.RegisteredWindows(), 0);
        // A failed open must not put the file at the top of the recent files list.
        QVERIFY(Main.RecentFiles()->Count() == 0 || Main.RecentFiles()->GetFile(0) != File);
    }

    // Start parameters: a switch between file names, a file whose name begins with "-" (still
    // opened), and a missing relative file (skipped); the openable files are opened in the given
    // order.
    void FirstStartOpensItsFiles()
    {
        TTempDir Dir;
        const QString A = QString::fromStdString(Dir / "a.vtw"), B = QString::fromStdString(Dir / "-b.vtw");
        std::ofstream(A.toStdString()) << "x";
        std::ofstream(B.toStdString()) << "x";
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.SetStartParameters({A, QStringLiteral("/loadextern"), B, QStringLiteral("fehlt.vtw")});
        Main.show();
        // QTRY because the start files are opened through the event loop after show, not inside
        // SetStartParameters.
        QTRY_COMPARE(Main.Projects().size(), 2);
        QCOMPARE(Main.Projects().at(0)->FileName(), A);
        QCOMPARE(Main.Projects().at(1)->FileName(), B);
        QVERIFY(!Main.FetchRunning());
    }

    // The progress window shortens a long path in its middle with an ellipsis character, keeping
    // its start and extension, and leaves a short path as it is.
    void ProgressShowsTheShortenedPath()
    {
        TFileOpenProgressForm F;
        const QString Long = QStringLiteral("/home/konstrukteur/projekte/getriebe/viergelenk/varianten/2024/"
                                            "sehr/tief/verschachtelt/die_letzte_datei.vtw");
        F.SetFilename(Long);
        const QString Shown = F.ShownName();
        QVERIFY(Shown.size() < Long.size());
        QVERIFY(Shown.startsWith(QStringLiteral("/home")));
        QVERIFY(Shown.endsWith(QStringLiteral(".vtw")));
        QVERIFY(Shown.contains(QChar(0x2026)));
        QCOMPARE(F.windowTitle(), QStringLiteral("Datei wird geöffnet..."));
        QVERIFY(F.findChild<QLabel *>(QStringLiteral("lblWarten"))->text() == QStringLiteral("Bitte warten!"));
        F.SetFilename(QStringLiteral("/a.vtw"));
        QCOMPARE(F.ShownName(), QStringLiteral("/a.vtw"));
    }

    // The welcome dialog closes on a click on its picture, and also on its own without any input.
    void WelcomeClosesOnClickAndByItself()
    {
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.show();
        {
            TWelcomeForm W(&Main);
            QCOMPARE(W.size(), QSize(258, 159));
            QCOMPARE(W.windowTitle(), QStringLiteral("Willkommen"));
            // A zero timer runs the click only once exec has started its own event loop.
            QTimer::singleShot(0, &W, [&W] { QTest::mouseClick(W.Picture(), Qt::LeftButton); });
            QCOMPARE(W.exec(), int(QDialog::Accepted));
        }
        TWelcomeForm W(&Main);
        QSignalSpy Done(&W, &QDialog::finished);
        W.show();
        // Nothing touches this dialog; finished within five seconds means it closed by itself.
        QVERIFY(Done.wait(5000));
    }

    // The welcome window stands in the middle of the main window; a main window that takes its
    // size only after the welcome window was shown (maximised by the window manager) takes it
    // along.
    void WelcomeStandsInTheMiddleOfTheMainWindow()
    {
        struct {
            int L, T, W, H, Left, Top;
        } Cases[] = {
            {0, 0, 804, 549, 273, 195},   // (804 - 258) / 2, (549 - 159) / 2
            {10, 20, 1600, 981, 681, 431}, // 10 + 671, 20 + 411
            {50, 60, 200, 100, 50, 60},    // smaller than the picture: at the main window's corner
            {50, 60, 300, 100, 71, 60},
        };
        // The last case shows that the axes are handled separately: a width of 300 fits, giving 50
        // + (300 - 258) / 2 = 71, while a height of 100 is below 159, so the top stays at 60.
        for (const auto &C : Cases) {
            int Left = -1, Top = -1;
            WelcomePlace(C.L, C.T, C.W, C.H, 258, 159, Left, Top);
            QCOMPARE(Left, C.Left);
            QCOMPARE(Top, C.Top);
        }
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.setGeometry(0, 0, 804, 549);
        Main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Main));
        const auto Middle = [&Main] {
            const QRect M = Main.frameGeometry();
            return M.topLeft() + QPoint((M.width() - 258) / 2, (M.height() - 159) / 2);
        };
        TWelcomeForm W(&Main);
        W.show();
        QTRY_COMPARE(W.frameGeometry().topLeft(), Middle());
        // The main window grows after the welcome dialog is already shown; the dialog must move
        // with the new middle.
        Main.setGeometry(0, 0, 1400, 900);
        QTRY_VERIFY(Main.frameGeometry().width() >= 1400);
        QTRY_COMPARE(W.frameGeometry().topLeft(), Middle());
    }

    // Result codes of the first close question: 1 do not save, 2 save, 3 save as, 0 cancel; the
    // caption becomes the window title.
    void PrjCloseForm1Results()
    {
        TPrjCloseForm1 F;
        struct C {
            const char *Choice;
            bool Ok;
            int Result;
        } Cases[] = {
            {"rbNichtSpeichern", true, 1},
            {"rbSpeichern", true, 2},
            {"rbSpeichernUnter", true, 3},
            {"rbSpeichernUnter", false, 0},
        };
        for (const C &c : Cases) {
            QRadioButton *Preselected = nullptr;
            OnNextModal([&](QWidget *W) {
                auto *Speichern = Child<QRadioButton>(W, "rbSpeichern");
                // Records whether "save" was preselected when the dialog came up, even after an
                // earlier run chose another option.
                Preselected = Speichern->isChecked() ? Speichern : nullptr;
                Child<QRadioButton>(W, c.Choice)->setChecked(true);
                Button(W, c.Ok ? "btnOk" : "btnAbbruch")->click();
            });
            QCOMPARE(int(F.Execute(QStringLiteral("Projekt 3"))), c.Result);
            QVERIFY(Preselected); // reset to "Datei &speichern" at every call
            QCOMPARE(F.windowTitle(), QStringLiteral("Projekt 3"));
        }
    }

    // A project's question widens for its caption by half at most: a long name is shortened in
    // its middle, so that its end still tells the projects apart; the next project's question is
    // as narrow as before.
    void ProjectQuestionsStayNarrowForLongNames()
    {
        // Own width 264: a caption needing 182 or 300 pixels gets them, one needing 653 gets 396.
        const int Rule[][3] = {{264, 182, 264}, {264, 300, 300}, {264, 653, 396}};
        // Traces: 182 is below the own width, so 264 stays; 300 is within 264 x 3 / 2 = 396, so it
        // is granted; 653 exceeds 396 and is capped there.
        for (const auto &R : Rule)
            QCOMPARE(QuestionWidth(R[0], R[1]), R[2]);
        const QString Long = QStringLiteral("ein Projekt mit einem sehr sehr langen Dateinamen Nummer 1.vtw");
        const QString Captions[3] = {QStringLiteral("Projekt 3"), Long, QStringLiteral("kurz.vtw")};
        TPrjCloseForm1 F1;
        TPrjCloseForm2 F2;
        TPrjSavErrForm F3;
        // The same three captions are put to each of the three dialogs in turn: short, long,
        // short.
        const std::function<void(const QString &)> Ask[3] = {[&F1](const QString &C) { F1.Execute(C); },
                                                             [&F2](const QString &C) { F2.Execute(C); },
                                                             [&F3](const QString &C) { F3.Execute(C); }};
        for (const auto &Execute : Ask) {
            int Width[3] = {};
            QString Title[3];
            for (int k = 0; k < 3; ++k) {
                OnNextModal([&](QWidget *W) {
                    WidenForCaption(*W); // as the programs do for every dialog they show
                    Width[k] = W->width();
                    Title[k] = W->windowTitle();
                    // Rejecting ends each dialog without a choice; only width and title matter
                    // here.
                    static_cast<QDialog *>(W)->reject();
                });
                Execute(Captions[k]);
            }
            QCOMPARE(Title[0], Captions[0]);
            QVERIFY2(Width[1] <= Width[0] * 3 / 2, qPrintable(QStringLiteral("%1 > %2").arg(Width[1]).arg(Width[0])));
            QVERIFY2(Title[1].startsWith(QStringLiteral("ein ")) && Title[1].endsWith(QStringLiteral(" 1.vtw")) &&
                         Title[1].size() < Long.size(),
                     qPrintable(Title[1]));
            // The shortened title must fit into the width the dialog actually got.
            QVERIFY(CaptionWidth(Title[1]) <= Width[1]);
            QCOMPARE(Title[2], Captions[2]);
            // The third, short caption gets the original width back, so widening for one caption
            // does not stick to the dialog.
            QCOMPARE(Width[2], Width[0]);
        }
    }

    // Default buttons and result codes: first button 2, second 1, third button and reject both 0,
    // for both dialogs.
    void PrjCloseForm2AndSavErrResults()
    {
        TPrjCloseForm2 F2;
        TPrjSavErrForm F3;
        QVERIFY(Button(&F3, "btnWiederholen")->isDefault());
        QVERIFY(Button(&F2, "btnJa")->isDefault());
        struct C {
            int Button;
            int Result2, Result3;
        } Cases[] = {{0, 2, 2}, {1, 1, 1}, {2, 0, 0}, {3, 0, 0}};
        for (const C &c : Cases) {
            OnNextModal([&](QWidget *W) {
                // Case index 3 stands for no button at all and rejects the dialog instead.
                const char *B[] = {"btnJa", "btnNein", "btnAbbruch"};
                if (c.Button < 3)
                    Button(W, B[c.Button])->click();
                else
                    static_cast<QDialog *>(W)->reject(); // Escape or the close box
            });
            QCOMPARE(int(F2.Execute(QStringLiteral("X"))), c.Result2);
            OnNextModal([&](QWidget *W) {
                const char *B[] = {"btnWiederholen", "btnIgnorieren", "btnAbbrechen"};
                if (c.Button < 3)
                    Button(W, B[c.Button])->click();
                else
                    static_cast<QDialog *>(W)->reject();
            });
            QCOMPARE(int(F3.Execute(QStringLiteral("X"))), c.Result3);
        }
        QCOMPARE(Button(&F2, "btnJa")->text(), QStringLiteral("&Ja"));
    }

protected:
    // Installed only on the refusing widget in CloseChildFormsStopsAtARefusal: each Close event is
    // ignored and consumed, and every other event passes on.
    bool eventFilter(QObject *, QEvent *E) override
    {
        if (E->type() == QEvent::Close) {
            E->ignore();
            return true;
        }
        return false;
    }
};

// Creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestVortanFrame)
#include "tst_VortanFrame.moc"
