// The command set of the workbench's frame: actions, menus, tool bars, status bar.
#include "vortan/fmVortanMainForm.h"

#include "vortan/VortanIcons.h"
#include "vortan/fmDimensionForm.h"
#include "vortan/fmIsoGrafForm.h"
#include "vortan/fmModNumberForm.h"
#include "vortan/fmStratOptionsForm.h"
#include "vortan/uVortanExport.h"
#include "vortan/engine/VortanBefehle.h"
#include "vortan/engine/VortanHilfe.h"

#include "shared/SknPreferences.h"
#include "shared/ui/MdiUnit3.h"
#include "shared/ui/RecentFiles.h"
#include "shared/ui/SknAppStartUtils.h"
#include "shared/ui/SknFileDialogs.h"
#include "shared/ui/Tools1Ui.h"
#include "shared/ui/fmProgInfoForm.h"
#include "shared/ui/fmVerzInfoForm.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <utility>

namespace {

QString Q(const std::string &S) { return QString::fromStdString(S); }


// Closing the MDI frame rather than the widget removes the sub-window along with it, while a
// widget outside a frame closes itself. A refused close event gives false.
bool CloseChild(QWidget *W)
{
    QMdiSubWindow *S = FrameOfChild(W);
    return S ? S->close() : W->close();
}

// The folder of a folder setting, when it exists (tested without its trailing separator).
QString ExistingFolder(const TSKNPreferences &Prefs, const char *Key)
{
    // Trailing separators are stripped before the existence test, keeping a lone "/", so
    // "/data/vtw//" is tested as "/data/vtw". A missing folder or an empty setting gives an empty
    // string.
    QString D = RememberedFolder(Prefs, Key);
    while (D.size() > 1 && D.endsWith(QLatin1Char('/')))
        D.chop(1);
    return !D.isEmpty() && QFileInfo(D).isDir() ? D : QString();
}

QString StartFolder(const TSKNPreferences &Prefs, const char *User, const char *Data)
{
    // The user folder wins when it exists. Otherwise the data folder is returned as remembered,
    // without an existence test.
    const QString U = ExistingFolder(Prefs, User);
    return U.isEmpty() ? RememberedFolder(Prefs, Data) : U;
}

// Only a web address with a host is opened from the setting.
bool IsWebAddress(const QUrl &U)
{
    // A mail or file address, or "http:" without a host, is refused.
    return U.isValid() && (U.scheme() == QLatin1String("http") || U.scheme() == QLatin1String("https")) &&
           !U.host().isEmpty();
}

} // namespace

TVortanStarters DefaultVortanStarters()
{
    TVortanStarters S;
    // Each starter forwards to the program-wide function, and the commands below reach them only
    // through Starters.
    S.StartSelkan = [](const QString &F) { return StartSelkan(F); };
    S.StartTsuView = [](const QString &F) { return StartTsuView(F); };
    S.OpenUrl = [](const QUrl &U) { return QDesktopServices::openUrl(U); };
    S.OpenDocument = [](const QString &F) { ShellOpenDocument(F, false); };
    return S;
}

QMenu *ChildPopupMenu(const QWidget *Window)
{
    // Only a direct child QMenu named "PopupMenu" counts, and a null window yields null.
    // UpdateCommandStates passes the result on as PopupAvailable.
    return Window ? Window->findChild<QMenu *>(QStringLiteral("PopupMenu"), Qt::FindDirectChildrenOnly) : nullptr;
}

// Unknown names give nullptr. UpdateStrategyActions dereferences the result, so the names it uses
// must have been added by AddCommand.
QAction *TVortanMainForm::Action(const char *Name) const { return FActions.value(QString::fromLatin1(Name)); }

// The strategy actions are refreshed before every command runs. Any exception from the handler
// ends as an error message instead of leaving the event handler.
void TVortanMainForm::RunCommand(const std::function<void()> &Handler)
{
    try {
        UpdateStrategyActions();
        Handler();
    } catch (...) {
        ErrorMessage(ExceptionText());
    }
}

void TVortanMainForm::AddCommand(const char *Name, std::function<void()> Handler)
{
    // The name must be in the action table, because its entry is used without a null check. Empty
    // hint or shortcut strings leave the tip and the key unset.
    const TVortanActionInfo *I = FindVortanAction(Name);
    auto *A = new QAction(this);
    A->setObjectName(QString::fromLatin1(Name));
    A->setText(QString::fromUtf8(I->Caption));
    if (*I->Hint) {
        A->setStatusTip(QString::fromUtf8(I->Hint));
        A->setToolTip(QString::fromUtf8(I->Hint));
    }
    if (*I->Shortcut)
        A->setShortcut(QKeySequence(QString::fromLatin1(I->Shortcut)));
    A->setCheckable(I->Checkable);
    A->setIcon(VortanActionIcon(A->objectName()));
    A->setIconVisibleInMenu(false);
    // A null handler, as for aFocusButtons, leaves an action that triggers nothing but still takes
    // part in menus and in enabling.
    if (Handler)
        connect(A, &QAction::triggered, this, [this, H = std::move(Handler)] { RunCommand(H); });
    // Adding the action to the frame lets its shortcut work in the frame's window even where no
    // menu or tool bar shows it.
    addAction(A);
    FActions.insert(A->objectName(), A);
}

void TVortanMainForm::CreateCommands()
{
    // Builds a handler that looks up the active project when it is triggered, not when it is
    // built, and does nothing without one. For example, aInputZF calls EditProblem on whichever
    // project is active at that moment.
    auto P = [this](void (TVortanProjectWindow::*M)()) {
        return [this, M] {
            if (TVortanProjectWindow *Pr = ActiveProject())
                (Pr->*M)();
        };
    };
    AddCommand("aFileNew", [this] { FileNew(); });
    AddCommand("aFileOpen", [this] { FileOpen(); });
    AddCommand("aFileSave", [this] { SaveProject(ActiveProject()); });
    AddCommand("aFileSaveAs", [this] { SaveProjectAs(ActiveProject()); });
    AddCommand("aFileClose", [this] {
        if (TVortanProjectWindow *Pr = ActiveProject())
            CloseChild(Pr);
    });
    AddCommand("aFileCloseAll", [this] { CloseAllProjects(); });
    AddCommand("actExportData", [this] { ExportCommand(); });
    AddCommand("aClose", [this] {
        // The projects close one by one, with events between them: hand-overs wait meanwhile.
        emit EndingChanged(true);
        // EndingChanged(true) is announced before the close questions. It is withdrawn with false
        // when any project refused, and the frame then stays open.
        if (CloseAllProjects())
            close();
        else
            emit EndingChanged(false);
    });
    AddCommand("aInputZF", P(&TVortanProjectWindow::EditProblem));
    AddCommand("aInputX0", P(&TVortanProjectWindow::EditStartVector));
    AddCommand("aChangeDimension", [this] { ChangeDimension(); });
    AddCommand("aNewGraphicWindow", P(&TVortanProjectWindow::NewGraphicWindow));
    AddCommand("aShowX0", P(&TVortanProjectWindow::ShowX0View));
    AddCommand("aShowXOpti", P(&TVortanProjectWindow::ShowXOptView));
    const char *Strategies[] = {"aStratNM", "aStratMC", "aStratGS", "aStratHJ", "aStratMCQ"};
    // Strategy numbers 1 to 5 map to Strategies[S - 1]. Only 2 and 5 (aStratMC, aStratMCQ) ask the
    // model number when selected.
    for (int S = 1; S <= 5; ++S)
        AddCommand(Strategies[S - 1], [this, S] { SelectStrategy(S, S == 2 || S == 5); });
    AddCommand("aToggleMaximierung", [this] {
        if (TVortanProjectWindow *Pr = ActiveProject()) {
            // The flip changes the project's data, so the checks, the state bits and both counters
            // are refreshed.
            Pr->SetMaximizing(!Pr->Maximizing());
            UpdateStrategyActions();
            UpdateProjectState();
            UpdateBestCount();
            UpdateCallCount();
        }
    });
    AddCommand("aOptiStart", [this] { OptiStart(); });
    AddCommand("aOptiUndo", [this] {
        if (TVortanProjectWindow *Pr = ActiveProject()) {
            Pr->UndoRun();
            UpdateProjectState();
            UpdateBestCount();
            UpdateCallCount();
        }
    });
    AddCommand("aToggleAnimation", [this] {
        // Each toggle flips one setting and refreshes only its own check, through the matching
        // Parts bit 8, 16 or 32.
        Settings.Animation = !Settings.Animation;
        UpdateStrategyActions(8);
    });
    AddCommand("aToggleARES", [this] {
        Settings.Korrektur = !Settings.Korrektur;
        UpdateStrategyActions(16);
    });
    AddCommand("aToggleJumboQuader", [this] {
        Settings.JumboQuader = !Settings.JumboQuader;
        UpdateStrategyActions(32);
    });
    AddCommand("aStratModNumber", [this] { ModelNumber(); });
    AddCommand("actStratOptions", [this] { StrategyOptions(); });
    AddCommand("aBenchmark", P(&TVortanProjectWindow::Benchmark));
    AddCommand("aShowWelcome", [this] { ShowWelcome(); });
    AddCommand("aToggleShowWelcome", [this] {
        Settings.Begruessung = !Settings.Begruessung;
        UpdateWindowActions(4);
    });
    AddCommand("aShowProgInfo", [this] { ShowProgInfo(this); });
    AddCommand("aStartSelkan", [this] {
        // CloseExternProjects returns true when any extern project was open, even if it has closed
        // by now. So the main program is started only when none was open.
        if (!CloseExternProjects())
            Starters.StartSelkan(QString());
    });
    AddCommand("aStartTSU", [this] { StartTsu(); });
    AddCommand("aShowDirInfo", [this] { ShowVerzInfoForm(FPrefs, this); });
    AddCommand("aWindowMax", [this] { FitFormToWorkArea(this); });
    AddCommand("aShowWindowList", [this] {
        RestoreActiveChild();
        ShowWinList();
    });
    AddCommand("aWindowCascade", [this] { RestoreAllMdiChildren(FMdi); });
    AddCommand("aArrangeIcons", [this] { ArrangeIcons(); });
    AddCommand("aShowPopUp", [this] { ShowPopUp(); });
    AddCommand("aFocusButtons", nullptr);
    AddCommand("aShowHelpContent", [this] { ShowHelpContent(); });
    AddCommand("actShowNutzerInformationen", [this] { ShowNutzerInformationen(); });
    AddCommand("aShowHomepage", [this] { ShowHomepage(); });
    AddCommand("aAbout", [this] { ShowProgInfo(this); });
    // The callback gets the error text, and an empty text shows nothing.
    AddCommand("actGetCurrentOptimizationProject", [this] {
        GetCurrentOptimizationProject([](const QString &Error) {
            // A failed creation has shown its message already.
            if (!Error.isEmpty() && !Error.startsWith(QStringLiteral("Die Optimierungsaufgabe von SELKAN")))
                ErrorMessage(Error);
        });
    });

    // Menu object names are "mnu" plus the caption without '&', so "&Datei" becomes "mnuDatei".
    // The item "-" makes a separator, "@recent" makes the empty submenu "mnuRecent", and any other
    // item becomes the action of that name.
    for (const TVortanMenu &M : VortanMenus()) {
        QMenu *Menu = menuBar()->addMenu(QString::fromUtf8(M.Caption));
        Menu->setObjectName(QStringLiteral("mnu") + QString::fromUtf8(M.Caption).remove(QLatin1Char('&')));
        Menu->setToolTipsVisible(false);
        for (const char *Item : M.Items) {
            if (QLatin1String(Item) == QLatin1String("-"))
                Menu->addSeparator();
            else if (QLatin1String(Item) == QLatin1String("@recent"))
                Menu->addMenu(QStringLiteral("&Neu öffnen"))->setObjectName(QStringLiteral("mnuRecent"));
            else
                Menu->addAction(Action(Item));
        }
    }

    // Both tool bars use 32-pixel icons and are fixed in place.
    FToolBar1 = addToolBar(QStringLiteral("Werkzeuge"));
    FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar2 = addToolBar(QStringLiteral("Programme"));
    FToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    for (QToolBar *T : {FToolBar1, FToolBar2}) {
        T->setIconSize(QSize(32, 32));
        T->setMovable(false);
        T->setFloatable(false);
    }
    for (const char *Name : VortanToolBar1())
        FToolBar1->addAction(Action(Name));
    // The fetch button has no picture: its caption stands.
    if (auto *B = qobject_cast<QToolButton *>(FToolBar1->widgetForAction(Action("actGetCurrentOptimizationProject")))) {
        B->setObjectName(QStringLiteral("btnGetCurrentSKNDoc"));
        B->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    for (const char *Name : VortanToolBar2())
        FToolBar2->addAction(Action(Name));
    // Two 32-pixel buttons in 80 pixels.
    FToolBar2->setContentsMargins(0, 0, 0, 0);
    FToolBar2->layout()->setSpacing(0);
    FToolBar2->layout()->setContentsMargins(0, 0, 0, 0);
    FToolBar2->setFixedWidth(80);

    // Widths: ResizeStatusPanel; the last panel takes what is left.
    for (int I = 0; I < 5; ++I) {
        // Only panel 4 gets a stretch factor, so the others keep the widths ResizeStatusPanel
        // fixes.
        FPanels[I] = new QLabel(this);
        FPanels[I]->setObjectName(QStringLiteral("StatusPanel%1").arg(I));
        FPanels[I]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        FPanels[I]->setTextFormat(Qt::PlainText);
        statusBar()->addWidget(FPanels[I], I == 4 ? 1 : 0);
    }
    ResizeStatusPanel();
    // Panel 4 shows the strategy, and a left click on it reaches eventFilter.
    FPanels[4]->installEventFilter(this);
    FPanels[4]->setCursor(Qt::PointingHandCursor);
    statusBar()->setSizeGripEnabled(true);

    // The counter timer fires once, 100 ms after DeferCounters starts it. The iteration timer
    // repeats every 20 ms, but StartIterationTick stops it at its first tick.
    FCounterTimer = new QTimer(this);
    FCounterTimer->setSingleShot(true);
    FCounterTimer->setInterval(100);
    connect(FCounterTimer, &QTimer::timeout, this, &TVortanMainForm::ShowCounters);

    FStartIterat = new QTimer(this);
    FStartIterat->setInterval(20);
    connect(FStartIterat, &QTimer::timeout, this, &TVortanMainForm::StartIterationTick);
}

// --- refreshes -------------------------------------------------------------------------------

void TVortanMainForm::RefreshForActiveProject()
{
    // FStateBits is set first, because UpdateStrategyActions and UpdateCommandStates read it.
    TVortanProjectWindow *P = ActiveProject();
    FStateBits = P ? P->StateBits() : 0;
    UpdateStrategyActions();
    UpdateCommandStates();
    UpdateFileNamePanel();
    UpdateProjectPanel();
    UpdateBestCount();
    UpdateCallCount();
}

void TVortanMainForm::UpdateCommandStates()
{
    // Before CreateCommands there are no actions to update.
    if (FActions.isEmpty())
        return;
    TVortanCommandState S;
    TVortanProjectWindow *P = ActiveProject();
    S.HasProject = P != nullptr;
    S.Bits = P ? FStateBits : 0;
    S.RunWindowOpen = RunActive();
    S.RegisteredWindows = FRegistered;
    S.PopupAvailable = ChildPopupMenu(FActiveChild) != nullptr;
    // Each action's enable rule from the table is evaluated against the one snapshot S.
    for (const TVortanActionInfo &I : VortanActions())
        if (QAction *A = Action(I.Name))
            A->setEnabled(VortanEnabled(I.Enable, S));
    // Maximising shows as checked only for a project without state bit 8, the bit by which
    // CloseExternProjects picks extern projects.
    if (QAction *M = Action("aToggleMaximierung"))
        M->setChecked(P && !(FStateBits & 8) && P->Maximizing());
}

void TVortanMainForm::UpdateStrategyActions(int Parts)
{
    if (FActions.isEmpty())
        return;
    // Parts selects what is refreshed: bit 1 the strategy checks and panel 4, bit 2 or 4 all
    // command states, and bits 8, 16 and 32 one toggle each. The maximise action is refreshed on
    // every call.
    if (Parts & 1) {
        const char *Names[] = {"aStratNM", "aStratMC", "aStratGS", "aStratHJ", "aStratMCQ"};
        for (int S = 1; S <= 5; ++S)
            Action(Names[S - 1])->setChecked(Settings.Strategie == S);
        SetPanelText(4, Q(StrategyPanelText(Settings.Strategie)));
    }
    if (Parts & (2 | 4))
        UpdateCommandStates();
    if (Parts & 8)
        Action("aToggleAnimation")->setChecked(Settings.Animation);
    if (Parts & 16)
        Action("aToggleARES")->setChecked(Settings.Korrektur);
    if (Parts & 32)
        Action("aToggleJumboQuader")->setChecked(Settings.JumboQuader);
    TVortanProjectWindow *P = ActiveProject();
    QAction *M = Action("aToggleMaximierung");
    M->setEnabled(VortanEnabled(TVortanEnable::FormulaProject, {P != nullptr, P ? FStateBits : 0}));
    M->setChecked(M->isEnabled() && P->Maximizing());
}

void TVortanMainForm::UpdateWindowActions(int Parts)
{
    if (FActions.isEmpty())
        return;
    if (Parts & 3)
        UpdateCommandStates();
    if (Parts & 4)
        Action("aToggleShowWelcome")->setChecked(Settings.Begruessung);
}

void TVortanMainForm::UpdateProjectState()
{
    TVortanProjectWindow *P = ActiveProject();
    // Only changed bits cause work. Going from 1 to 5 changes bit 4 alone, so only the file name
    // panel is redrawn, while changes in bits 1, 2 or 8 reach the command states.
    const int Bits = P ? P->StateBits() : 0;
    if (Bits == FStateBits)
        return;
    const int Changed = Bits ^ FStateBits;
    FStateBits = Bits;
    if (Changed & (1 | 2 | 8))
        UpdateCommandStates();
    if (Changed & 4)
        UpdateFileNamePanel();
}

void TVortanMainForm::UpdateProjectPanel()
{
    TVortanProjectWindow *P = ActiveProject();
    // The whole name goes into the tool tip, and ResizeStatusPanel then shortens the panel's own
    // text.
    FProjectName = P ? P->ProjectName() : QString();
    FPanels[0]->setToolTip(FProjectName);
    ResizeStatusPanel();
}

void TVortanMainForm::UpdateFileNamePanel()
{
    // The panels exist only after CreateCommands.
    if (!FPanels[1])
        return;
    TVortanProjectWindow *P = ActiveProject();
    // The text depends on whether there is a project, on its file name, on its state bit 4 and on
    // whether FWindowCounter is above zero.
    const std::string T = FileNamePanelText(P != nullptr, P ? P->FileName().toStdString() : std::string(),
                                            P && (P->StateBits() & 4), FWindowCounter > 0);
    FStatus.SetFileNameText(T);
    FPanels[1]->setText(Q(FStatus.Panel[1]));
}

void TVortanMainForm::UpdateBestCount()
{
    // During a run this only makes sure the timer is going, and ShowCounters writes both panels
    // later.
    if (DeferCounters())
        return;
    TVortanProjectWindow *P = ActiveProject();
    SetPanelText(2, Q(BestCountText(P ? P->BestCount() : 0)));
}

void TVortanMainForm::UpdateCallCount()
{
    if (DeferCounters())
        return;
    TVortanProjectWindow *P = ActiveProject();
    SetPanelText(3, Q(CallCountText(P ? P->CallCount() : 0)));
}

// A run finds best values far faster than a screen can show them, and every changed panel costs
// a repaint of the window: during a run the counters follow with a timer, ten times a second.
bool TVortanMainForm::DeferCounters()
{
    // Outside a run, or before the timer exists, the caller updates at once. A running timer is
    // not restarted, so a burst of changes within 100 ms of the first one ends in one update of
    // both panels.
    if (!RunActive() || !FCounterTimer)
        return false;
    if (!FCounterTimer->isActive())
        FCounterTimer->start();
    return true;
}

void TVortanMainForm::ShowCounters()
{
    // Stopping covers a direct call while the timer is still pending.
    if (FCounterTimer)
        FCounterTimer->stop();
    TVortanProjectWindow *P = ActiveProject();
    SetPanelText(2, Q(BestCountText(P ? P->BestCount() : 0)));
    SetPanelText(3, Q(CallCountText(P ? P->CallCount() : 0)));
}

void TVortanMainForm::CallCountChanged(TVortanProjectWindow *Project)
{
    // Changes of a project that is not active do not touch the panels.
    if (Project && Project == ActiveProject())
        UpdateCallCount();
}

void TVortanMainForm::BestCountChanged(TVortanProjectWindow *Project)
{
    if (Project && Project == ActiveProject())
        UpdateBestCount();
}

void TVortanMainForm::ProjectStateChanged(TVortanProjectWindow *Project)
{
    if (Project && Project == ActiveProject())
        UpdateProjectState();
}

void TVortanMainForm::SetPanelText(int Index, const QString &Text)
{
    // A panel not yet created is skipped.
    if (FPanels[Index])
        FPanels[Index]->setText(Text);
}

// The panels' widths follow their texts in the font in use; panel 1 takes the rest. A project
// name too long for panel 0 is shortened (whole in its tool tip).
void TVortanMainForm::ResizeStatusPanel()
{
    if (!FPanels[0])
        return;
    const QFontMetrics M = FPanels[0]->fontMetrics();
    // The frame on both sides and the label's indent of half an "x" at the text's side.
    const int Padding = 2 * FPanels[0]->frameWidth() + M.horizontalAdvance(QLatin1Char('x'));
    // The widths come from the texts measured in the panel font, the padding, the full project
    // name and the frame's width. Panel 4 takes its width as a minimum, and the others take theirs
    // as a fixed width.
    const auto W = StatusPanelWidths([&M](const std::string &T) { return M.horizontalAdvance(Q(T)); }, Padding,
                                     FProjectName.toStdString(), width());
    for (int I = 0; I < 5; ++I) {
        if (I == 4)
            FPanels[I]->setMinimumWidth(W[size_t(I)]);
        else
            FPanels[I]->setFixedWidth(W[size_t(I)]);
    }
    // FitText shortens the name to the width left inside the padding.
    SetPanelText(0, FitText(M, FProjectName, W[0] - Padding));
}

void TVortanMainForm::AppHint(const QString &Hint)
{
    // The shown text is copied into FStatus first, so the hint rule starts from what panel 1 holds
    // now. An empty hint, as from RestoreHintText, takes the same path.
    FStatus.Panel[1] = FPanels[1]->text().toStdString();
    FStatus.Hint(Hint.toStdString());
    FPanels[1]->setText(Q(FStatus.Panel[1]));
}

void TVortanMainForm::RestoreHintText() { AppHint(QString()); }

// --- events ----------------------------------------------------------------------------------

bool TVortanMainForm::event(QEvent *Event)
{
    // Status tips follow the hint rule in panel 1; QStatusBar would cover every panel.
    if (Event->type() == QEvent::StatusTip) {
        AppHint(static_cast<QStatusTipEvent *>(Event)->tip());
        return true;
    }
    return QMainWindow::event(Event);
}

void TVortanMainForm::changeEvent(QEvent *Event)
{
    QMainWindow::changeEvent(Event);
    // A new font changes every text width, so the panels are measured again, as after a resize.
    if (Event->type() == QEvent::FontChange)
        ResizeStatusPanel();
}

void TVortanMainForm::resizeEvent(QResizeEvent *Event)
{
    QMainWindow::resizeEvent(Event);
    ResizeStatusPanel();
}

bool TVortanMainForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // The click is consumed and runs through RunCommand like any menu command, so an exception
    // becomes a message.
    if (Watched == FPanels[4] && Event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
        RunCommand([this] { CycleStrategy(); });
        return true;
    }
    return QMainWindow::eventFilter(Watched, Event);
}

// --- commands --------------------------------------------------------------------------------

void TVortanMainForm::SelectStrategy(int Strategy, bool AskModelNumber)
{
    // The strategy is stored before UpdateStrategyActions(1) checks its action and rewrites panel
    // 4.
    Settings.Strategie = Strategy;
    UpdateStrategyActions(1);
    if (AskModelNumber)
        ModelNumber();
}

// A cycle never asks the model number.
void TVortanMainForm::CycleStrategy() { SelectStrategy(NextStrategy(Settings.Strategie), false); }

void TVortanMainForm::ModelNumber()
{
    bool Ok = false;
    // The mode goes through the dialog as 0 or 1. Basis and M0Zahl are passed by reference, while
    // M0Modus changes only when the dialog reports Ok.
    uint8_t Mode = Settings.M0Modus ? 1 : 0;
    ShowModNumberDialog(this, Ok, Settings.Basis, Mode, Settings.M0Zahl);
    if (Ok)
        Settings.M0Modus = Mode != 0;
}

void TVortanMainForm::StrategyOptions()
{
    // The model number goes into the dialog as a copy and comes back only on acceptance.
    // StrategyParams is passed directly, so fields already read stay written even when the dialog
    // is then cancelled.
    TModNumber M{Settings.Basis, uint8_t(Settings.M0Modus ? 1 : 0), Settings.M0Zahl};
    bool Ok = false;
    ShowStratOptionsForm(this, Ok, StrategyParams, Settings.Strategie, M);
    if (Ok) {
        Settings.Basis = M.Base;
        Settings.M0Modus = M.Mode != 0;
        Settings.M0Zahl = M.Number;
    }
}

void TVortanMainForm::ChangeDimension()
{
    TVortanProjectWindow *P = ActiveProject();
    if (!P)
        return;
    const int Old = P->Dimension();
    int N = Old;
    bool Ok = false;
    ShowDimensionDialog(this, Ok, N);
    // A confirmed but unchanged dimension calls nothing.
    if (Ok && N != Old)
        P->SetDimension(N);
}

void TVortanMainForm::FileNew()
{
    TVortanProjectWindow *P = FFactory->CreateFormulaProject(*this, QString());
    // Nothing when the dimension or formula input was cancelled.
    if (P)
        ShowNewProject(P);
}

void TVortanMainForm::FileOpen()
{
    // Panel 1 returns to its normal text before the modal dialog opens.
    RestoreHintText();
    TOpenDlgParams D;
    D.Owner = this;
    D.InitialDir = StartFolder(FPrefs, "VtwUserDirectory", "VtwDataDirectory");
    D.Filter = QStringLiteral("VORTAN-Dateien (*.vtw)|*.vtw|Alle Dateien (*.*)|*.*");
    D.DefaultExt = QStringLiteral("vtw");
    D.Title = QStringLiteral("VORTAN-Datei öffnen");
    ExecuteOpenDialog(D);
    if (D.FileOk)
        OpenProject(D.FileName);
}

void TVortanMainForm::StartTsu()
{
    RestoreHintText();
    TOpenDlgParams D;
    D.Owner = this;
    // The folder of the chosen file is remembered only when the user folder setting names an
    // existing folder. Otherwise the data folder opens and nothing is stored.
    const QString User = ExistingFolder(FPrefs, "TsuUserDirectory");
    D.InitialDir = User.isEmpty() ? RememberedFolder(FPrefs, "TsuDataDirectory") : User;
    D.Filter = QStringLiteral("VORTAN-Grafiken (*.tsu)|*.tsu|Alle Dateien (*.*)|*.*");
    D.DefaultExt = QStringLiteral("tsu");
    D.Title = QStringLiteral("VORTAN-Grafik anzeigen");
    ExecuteOpenDialog(D);
    if (!D.FileOk)
        return;
    // One absolute path: blanks, quotes or a leading "-" in the name stay part of the name.
    const QFileInfo Info(D.FileName);
    if (!User.isEmpty())
        RememberFolderOf(FPrefs, "TsuUserDirectory", Info.absoluteFilePath());
    Starters.StartTsuView(Info.absoluteFilePath());
}

void TVortanMainForm::ExportCommand()
{
    TVortanProjectWindow *P = ActiveProject();
    // There is no export for a project with state bit 8.
    if (!P || (P->StateBits() & 8))
        return;
    RestoreHintText();
    TSaveDlgParams D;
    D.Owner = this;
    const QString File = P->FileName();
    // The dialog opens beside the project's file, or in the start folder for an unsaved project.
    // The proposed name is the project name's complete base name plus ".xlsx", so "Test.vtw" gives
    // "Test.xlsx".
    D.InitialDir = File.isEmpty() ? StartFolder(FPrefs, "VtwUserDirectory", "VtwDataDirectory") : QFileInfo(File).absolutePath();
    D.FileName = QFileInfo(P->ProjectName()).completeBaseName() + QStringLiteral(".xlsx");
    D.Filter = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)|*.xlsx");
    D.DefaultExt = QStringLiteral("xlsx");
    D.Title = QStringLiteral("Daten exportieren");
    ExecuteSaveDialog(D);
    // A cancelled dialog or an empty name exports nothing.
    if (D.Executed && !D.FileName.isEmpty())
        ExportData(P, D.FileName);
}

void TVortanMainForm::ExportData(TVortanProjectWindow *Project, const QString &FileName)
{
    if (!Project)
        return;
    // The target name comes from ExportFileName, and the document opens only when Open succeeded.
    const QString Target = ExportFileName(FileName);
    TVortanExcelExport Export;
    if (Export.Open(*Project, Target))
        Starters.OpenDocument(Target);
}

bool TVortanMainForm::AfterSave(TVortanProjectWindow *Project, bool Saved)
{
    // A failed save changes nothing. A successful one adds the file to the recent list and
    // refreshes the name and state panels.
    if (!Saved)
        return false;
    AddRecentFile(Project->FileName());
    ProjectNameChanged(Project);
    UpdateProjectState();
    return true;
}

bool TVortanMainForm::SaveProject(TVortanProjectWindow *Project) { return Project && AfterSave(Project, Project->Save()); }

bool TVortanMainForm::SaveProjectAs(TVortanProjectWindow *Project)
{
    return Project && AfterSave(Project, Project->SaveAs());
}

void TVortanMainForm::OptiStart()
{
    TVortanProjectWindow *P = ActiveProject();
    if (!P || RunActive())
        return;
    // The last graphic window stops calculating first. The run itself starts on the next 20 ms
    // tick, after this command has returned to the event loop.
    if (TIsoGrafForm *G = P->LastGraphicWindow())
        G->StopCalc();
    FStartIterat->start();
}

void TVortanMainForm::StartIterationTick()
{
    FStartIterat->stop();
    TVortanProjectWindow *P = ActiveProject();
    // The project and the run state are checked again, because both can change before the tick.
    if (!P || RunActive())
        return;
    // A failing run says why.
    RunCommand([P] { P->RunOptimisation(); });
    // The state bits and both counters are refreshed even after a failed run, since RunCommand has
    // caught the failure.
    UpdateProjectState();
    UpdateBestCount();
    UpdateCallCount();
}

void TVortanMainForm::ShowPopUp()
{
    QWidget *Child = FActiveChild;
    QMenu *Menu = ChildPopupMenu(Child);
    QMdiSubWindow *S = FrameOfChild(Child);
    // Without a menu, or for a minimised child, nothing opens.
    if (!Menu || (S && S->isMinimized()))
        return;
    // The child's top-left corner on the screen: the frame's border and bar heights of the
    // window system are already in Qt's mapping; a maximised child opens it at the client's corner.
    const QPoint At = FMdi->viewport()->mapToGlobal(S && !S->isMaximized() ? S->pos() : QPoint(0, 0));
    Menu->popup(At);
}

void TVortanMainForm::ArrangeIcons()
{
    // Minimised sub-windows are laid in rows from the viewport's bottom-left corner, each new row
    // one icon height higher. With a 300-pixel area and 160-pixel icons, the second icon (160 +
    // 160 > 300) starts a row above the first.
    const QSize Area = FMdi->viewport()->size();
    int X = 0;
    int Y = Area.height();
    for (QMdiSubWindow *S : FMdi->subWindowList()) {
        if (!S->isMinimized())
            continue;
        const QSize Sz = S->size();
        // X > 0 keeps an icon wider than the area from opening an empty row.
        if (X > 0 && X + Sz.width() > Area.width()) {
            X = 0;
            Y -= Sz.height();
        }
        S->move(X, Y - Sz.height());
        X += Sz.width();
    }
}

void TVortanMainForm::ShowHelpContent() { ShowHelpContext(VortanHilfeThemen); }

void TVortanMainForm::ShowHelpContext(int Context)
{
    // The help file is looked up in the program folder. The context becomes the URL fragment
    // through VortanHilfeAnker.
    const QString File = ProgramFileFolder() + QStringLiteral("hilfe/selkanhilfe.html");
    if (!QFileInfo(File).isFile()) {
        InfoMessage(QStringLiteral("Hilfe-Datei nicht gefunden\r") + File);
        return;
    }
    QUrl U = QUrl::fromLocalFile(File);
    U.setFragment(QString::fromStdString(VortanHilfeAnker(Context)));
    Starters.OpenUrl(U);
}

bool HandleHelpKey(QWidget *W, QEvent *Event, int Context)
{
    // Both the shortcut override and the key press of a plain F1 are taken. Help opens only on the
    // key press, so one F1 opens it once.
    if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress) return false;
    const auto *K = static_cast<QKeyEvent *>(Event);
    if (K->key() != Qt::Key_F1 || K->modifiers() != Qt::NoModifier) return false;
    // Taking the override keeps the frame's F1 ("Hilfethemen") from answering first.
    Event->accept();
    if (Event->type() == QEvent::KeyPress) ShowWorkbenchHelp(W, Context);
    return true;
}

void ShowWorkbenchHelp(QWidget *W, int Context)
{
    // Walks up the parent chain to the frame, which owns the help routine, and a widget outside
    // the frame shows nothing.
    for (QWidget *P = W; P; P = P->parentWidget()) {
        if (auto *M = qobject_cast<TVortanMainForm *>(P)) {
            M->ShowHelpContext(Context);
            return;
        }
    }
}

void TVortanMainForm::ShowNutzerInformationen()
{
    const QString File = ProgramFileFolder() + QStringLiteral("hilfe/index.htm");
    if (!QFileInfo(File).isFile()) {
        InfoMessage(QStringLiteral("Die Seite für die Nutzerinformationen konnte nicht gefunden werden."));
        return;
    }
    Starters.OpenUrl(QUrl::fromLocalFile(File));
}

void TVortanMainForm::ShowHomepage()
{
    // The setting is trimmed and parsed strictly, and an address that IsWebAddress refuses gets an
    // error message naming it.
    const QString Address = Q(FPrefs.GetText("Global", "Homepage")).trimmed();
    const QUrl U(Address, QUrl::StrictMode);
    if (!IsWebAddress(U)) {
        ErrorMessage(QStringLiteral("Die Adresse der Homepage kann nicht geöffnet werden: ") + Address);
        return;
    }
    Starters.OpenUrl(U);
}

bool TVortanMainForm::CloseAllProjects()
{
    // The projects open now: one that a later start hands over while their questions are up is
    // the user's new file, not one of those to close.
    QList<QPointer<QWidget>> Open;
    // The snapshot is held in QPointers, so a window deleted while another's question is up turns
    // null and is skipped.
    for (QWidget *W : std::as_const(FProjects))
        Open << W;
    bool All = true;
    for (const QPointer<QWidget> &W : std::as_const(Open)) {
        if (!W)
            continue;
        CloseChild(W);
        // Pending events run before FProjects is checked. A window still listed has refused, which
        // makes All false, while the remaining windows are still asked.
        QCoreApplication::processEvents();
        // A window that refused stays open.
        if (W && FProjects.contains(W.data()))
            All = false;
    }
    return All;
}

bool TVortanMainForm::CloseExternProjects()
{
    // Any is true when some project had state bit 8, whether or not its close succeeded.
    bool Any = false;
    for (TVortanProjectWindow *P : Projects()) {
        if (!(P->StateBits() & 8))
            continue;
        Any = true;
        // A project already in its close is not closed again by a nested call made while its
        // question is up.
        if (FClosingExtern.contains(P))
            continue;
        // The project's last graphic window comes to the front before the close question.
        if (TIsoGrafForm *G = P->LastGraphicWindow())
            BringChildToFront(G);
        FClosingExtern << P;
        QPointer<QWidget> Guard(P);
        CloseChild(P);
        // The guard removes the entry after the close. A window deleted meanwhile leaves a null
        // entry, which the second removal drops.
        FClosingExtern.removeAll(Guard);
        FClosingExtern.removeAll(nullptr);
    }
    return Any;
}
