/*
 * Serves as the program's main window: child windows live in an MDI area, and a register of them
 * tracks which one is active, which project is active and which window list exists. Project files
 * open from parameters, the recent-files menu or later starts, with duplicate loads turned away. A
 * queue of callbacks fetches the current optimization task from SELKAN over D-Bus, one chain of
 * three calls at a time. Closing runs in stages: stop a running run, ask each project, save
 * settings, send Quit and wait for its reply, then close the children and accept.
 */
#include "vortan/fmVortanMainForm.h"
#include "shared/ui/SknFileDialogs.h"

#include "vortan/SelkanClient.h"
#include "vortan/fmFileOpenProgressForm.h"
#include "vortan/fmWelcomeForm.h"
#include "vortan/fmWinListForm.h"

#include "shared/MemUtils.h"
#include "shared/SknPreferences.h"
#include "shared/Tools1.h"
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/ui/RecentFiles.h"
#include "shared/ui/Tools1Ui.h"

#include <QCloseEvent>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <exception>

// Shared as globals; the constructor copies them from the settings and WriteSettingsAndFiles
// copies them back before saving.
int RunFormTop = -1;
int RunFormLeft = -1;

namespace {

// Set by the constructor and cleared by the destructor only if it still points at that form;
// Instance returns it, so it is null before construction and after destruction.
TVortanMainForm *GMainForm = nullptr;

// The frame of a child window: it tells when a close was accepted.
class TChildFrame : public QMdiSubWindow
{
public:
    // Called only after a close the base class accepted, never for a refused one.
    std::function<void()> OnClosed;

protected:
    void closeEvent(QCloseEvent *Event) override
    {
        // The base class runs first, so isAccepted tells whether the contained widget agreed to
        // close.
        QMdiSubWindow::closeEvent(Event);
        if (Event->isAccepted() && OnClosed)
            OnClosed();
    }
};


// A child frame's system menu closes it with the platform's close keys, which include Ctrl+W
// here: the window list keeps that key.
void FreeWindowListKey(QMdiSubWindow *S)
{
    // With no frame or no system menu there is nothing to change.
    if (!S || !S->systemMenu())
        return;
    const QKeySequence Key(Qt::CTRL | Qt::Key_W);
    for (QAction *A : S->systemMenu()->actions()) {
        QList<QKeySequence> Keys = A->shortcuts();
        // removeAll returns how many entries it dropped, so only actions that carried Ctrl+W get
        // their shortcut list rewritten.
        if (Keys.removeAll(Key) > 0)
            A->setShortcuts(Keys);
    }
}

} // namespace

// Must be called inside a catch handler: the bare throw rethrows the exception being handled, and
// with none the program terminates. A std::exception gives its what() text; anything else gives a
// fixed message.
QString ExceptionText()
{
    try {
        throw;
    } catch (const std::exception &E) {
        return QString::fromUtf8(E.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler.");
    }
}

TVortanMainForm::TVortanMainForm(TSKNPreferences &Prefs, QDBusConnection Bus, QWidget *Parent)
    : QMainWindow(Parent), FPrefs(Prefs), FBus(Bus), FFactory(NewProjectFactory())
{
    GMainForm = this;
    setWindowTitle(QStringLiteral("VORTAN"));
    setMinimumSize(640, 480);
    resize(804, 470 + 80);
    FMdi = new QMdiArea(this);
    setCentralWidget(FMdi);
    // A closed child hands the activation to the window beneath it, the one the user sees in
    // front, not to the oldest child (often an icon).
    FMdi->setActivationOrder(QMdiArea::StackingOrder);
    // A null frame is ignored here and again in ChildActivated, so the active child and project
    // keep their last values.
    connect(FMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *S) {
        if (S && S->widget())
            ChildActivated(S->widget());
    });

    Starters = DefaultVortanStarters();
    Settings = ReadVortanSettings(FPrefs);
    RunFormTop = Settings.RunFormTop;
    RunFormLeft = Settings.RunFormLeft;
    // Settings are read first; the recent-files menu below is looked up by name and findChild
    // gives null if no such menu exists by then.
    CreateCommands();

    FRecentFiles = new TRecentFiles(this);
    FRecentFiles->SetNumFiles(10);
    FRecentFiles->SetMenuItem(findChild<QMenu *>(QStringLiteral("mnuRecent")));
    FRecentFiles->Assign(FPrefs.LoadRecentVtwFiles());
    // FileName is captured by reference and is valid only for the duration of this call.
    connect(FRecentFiles, &TRecentFiles::OnFileClick, this,
            [this](TRecentFiles *, const QString &FileName) { RunCommand([&] { OpenProject(FileName); }); });

    FProgress = new TFileOpenProgressForm(this);
    FStartDelay = new QTimer(this);
    FStartDelay->setSingleShot(true);
    FStartDelay->setInterval(200);
    connect(FStartDelay, &QTimer::timeout, this, &TVortanMainForm::OpenParamFiles);
    // Parameter files open from the event loop after 200 ms, so FParameters and
    // FParametersHandedOver are only read when the timer fires.
    FStartDelay->start();
    FMemoryRelease = new QTimer(this);
    FMemoryRelease->setSingleShot(true);
    FMemoryRelease->setInterval(0);
    // Each destroyed project restarts this zero-interval timer, so several destructions in one
    // pass end in a single release once control returns to the event loop.
    connect(FMemoryRelease, &QTimer::timeout, this, [this] {
        ReleaseFreeMemory();
        ++FMemoryReleases;
    });
    ResizeStatusPanel();
    UpdateStrategyActions();
    UpdateCommandStates();
    UpdateWindowActions();
    UpdateProjectPanel();
    UpdateFileNamePanel();
    UpdateBestCount();
    UpdateCallCount();
}

TVortanMainForm::~TVortanMainForm()
{
    // Set first so the unregistrations that deleting the children triggers skip selection changes,
    // signals and panel updates.
    FClosing = true;
    // A caller waiting for a fetch gets its answer.
    auto Pending = FFetchQueue;
    if (FFetchDone)
        Pending.prepend(FFetchDone);
    FFetchQueue.clear();
    FFetchDone = nullptr;
    for (auto &Done : Pending)
        if (Done)
            Done(QStringLiteral("VORTAN wurde beendet."));
    // The child windows go while the book they leave still exists.
    delete FMdi;
    FMdi = nullptr;
    // Another form may have taken the global meanwhile; only a pointer to this one is cleared.
    if (GMainForm == this)
        GMainForm = nullptr;
}

TVortanMainForm *TVortanMainForm::Instance() { return GMainForm; }

void TVortanMainForm::SetProjectFactory(std::shared_ptr<IVortanProjectFactory> Factory)
{
    // A null factory is ignored and the previous one stays.
    if (Factory)
        FFactory = std::move(Factory);
}

QMdiSubWindow *TVortanMainForm::AddChildWindow(QWidget *Window)
{
    // A frame made earlier by NewFrame with special flags is reused; otherwise a frame with
    // default flags is made.
    QMdiSubWindow *S = FrameOfChild(Window);
    if (!S)
        S = NewFrame(Window);
    FreeWindowListKey(S);
    S->show();
    // Registration ignores a window already in the book, so calling this twice for one window adds
    // it once.
    RegisterWindow(Window);
    ChildActivated(Window);
    return S;
}

// A closed child leaves the book at once, not when it is deleted later.
QMdiSubWindow *TVortanMainForm::NewFrame(QWidget *Window, Qt::WindowFlags Flags)
{
    auto *S = new TChildFrame;
    S->setWidget(Window);
    S->setAttribute(Qt::WA_DeleteOnClose);
    // The guard makes the callback do nothing if the widget is already gone.
    S->OnClosed = [this, W = QPointer<QWidget>(Window)] {
        if (W)
            UnregisterWindow(W);
    };
    FMdi->addSubWindow(S, Flags);
    return S;
}

void TVortanMainForm::RegisterWindow(QWidget *Window)
{
    // Null and duplicate windows are ignored, which keeps FRegistered equal to the size of
    // FRegisteredWindows.
    if (!Window || FRegisteredWindows.contains(Window))
        return;
    FRegisteredWindows << Window;
    ++FRegistered;
    // Unregisters a window even when it is deleted without a close; the connection ends with this
    // form.
    connect(Window, &QObject::destroyed, this, [this, Window] { UnregisterWindow(Window); });
    if (auto *P = qobject_cast<TVortanProjectWindow *>(Window)) {
        FProjects << P;
        // Starts the memory-release timer each time a project is destroyed.
        connect(P, &QObject::destroyed, FMemoryRelease, qOverload<>(&QTimer::start));
        ProjectListChanged();
        // The window may have become the active child while it was shown, before it was here.
        if (FWinListForm)
            WinListForm()->ActiveWindowChanged();
    } else if (auto *L = qobject_cast<TWinListForm *>(Window)) {
        FWinLists << Window;
        // Only one window list is tracked; a later one replaces the pointer.
        FWinListForm = L;
    }
    // Window actions change only on the step from zero to one registered window; the file name
    // panel always updates.
    if (FRegistered == 1)
        UpdateWindowActions();
    UpdateFileNamePanel();
}

// Only pointers are compared here: the window may be in its destructor.
void TVortanMainForm::UnregisterWindow(QWidget *Window)
{
    const qsizetype I = FRegisteredWindows.indexOf(Window);
    // Unknown windows return here, so a second call for the same window, from OnClosed, destroyed
    // or CloseChildForms, changes nothing.
    if (I < 0)
        return;
    FRegisteredWindows.removeAt(I);
    --FRegistered;
    // A guard already emptied by the window's destruction also counts as this window.
    if (FActiveChild.data() == Window || FActiveChild.isNull())
        FActiveChild = nullptr;
    const qsizetype PI = FProjects.indexOf(Window);
    if (PI >= 0) {
        FProjects.removeAt(PI);
        const bool WasActive = FActiveProject.isNull() || FActiveProject.data() == Window;
        if (WasActive)
            FActiveProject = nullptr;
        if (!FClosing) {
            ProjectListChanged();
            // When no project is active and others remain, the first in registration order becomes
            // active; when the last active project goes, the views refresh and listeners get null.
            if (!FActiveProject && !FProjects.isEmpty())
                SetActiveProject(static_cast<TVortanProjectWindow *>(FProjects.first()));
            else if (WasActive) {
                RefreshForActiveProject();
                emit ActiveProjectChanged(nullptr);
            }
        }
    }
    const qsizetype LI = FWinLists.indexOf(Window);
    if (LI >= 0) {
        FWinLists.removeAt(LI);
        if (FWinListForm.data() == Window || FWinListForm.isNull())
            FWinListForm = nullptr;
    }
    if (!FClosing) {
        UpdateWindowActions();
        UpdateFileNamePanel();
    }
}

void TVortanMainForm::ChildActivated(QWidget *Window)
{
    if (Window)
        SetActiveWindow(Window);
}

void TVortanMainForm::SetActiveWindow(QWidget *Window)
{
    // Closing and re-activating the same window are no-ops.
    if (FClosing || Window == FActiveChild)
        return;
    FActiveChild = Window;
    if (!Window)
        SetActiveProject(nullptr);
    else if (const TChildFormList *Tag = TChildFormList::Of(Window); Tag && Tag->Project)
        SetActiveProject(Tag->Project);
    // The window list is told of changes except when it becomes active itself.
    if (FWinListForm && Window != FWinListForm)
        WinListForm()->ActiveWindowChanged();
    UpdateWindowActions(2);
}

void TVortanMainForm::SetActiveProject(TVortanProjectWindow *Project)
{
    // Refresh and signal happen only on a real change and not while closing.
    if (FClosing || Project == FActiveProject)
        return;
    FActiveProject = Project;
    RefreshForActiveProject();
    emit ActiveProjectChanged(Project);
}

QList<TVortanProjectWindow *> TVortanMainForm::Projects() const
{
    QList<TVortanProjectWindow *> R;
    // The static cast relies on FProjects holding only windows that passed the qobject_cast in
    // RegisterWindow; order is registration order.
    for (QWidget *W : FProjects)
        R << static_cast<TVortanProjectWindow *>(W);
    return R;
}

void TVortanMainForm::ProjectListChanged()
{
    if (FWinListForm)
        WinListForm()->ProjectListChanged();
}

void TVortanMainForm::ProjectWindowsChanged(TVortanProjectWindow *Project)
{
    if (FWinListForm)
        WinListForm()->ProjectWindowsChanged(Project);
}

void TVortanMainForm::ProjectNameChanged(TVortanProjectWindow *Project)
{
    // Panels show only the active project, so a rename of another one only reaches the window
    // list.
    if (Project && Project == ActiveProject()) {
        UpdateFileNamePanel();
        UpdateProjectPanel();
    }
    if (FWinListForm)
        WinListForm()->ProjectNameChanged(Project);
}

QSize TVortanMainForm::MainClientSize() const
{
    const QWidget *Menu = menuWidget();
    const int MenuHeight = Menu && Menu->isVisible() ? Menu->height() : 0;
    // Width stays whole; a visible menu bar's height is taken off, never below zero. For 804 by
    // 550 with a 25-high menu this gives 804 by 525.
    return {width(), std::max(0, height() - MenuHeight)};
}

int TVortanMainForm::ClientTopReserve() const
{
    return (FToolBar1 ? FToolBar1->height() : 0) + statusBar()->height() + 40;
}

void TVortanMainForm::CenterChildWindow(QWidget *Window)
{
    QMdiSubWindow *S = FrameOfChild(Window);
    if (!S)
        return;
    // Restored first so the normal size is what gets centred. Client 804 by 525, frame 300 by 200,
    // reserve 90: x = (804 - 300) / 2 = 252, y = (525 - 200 - 90) / 2 = 117; a frame wider or
    // taller than the space sits at 0.
    S->showNormal();
    const QSize C = MainClientSize();
    S->move(std::max(0, (C.width() - S->width()) / 2),
            std::max(0, (C.height() - S->height() - ClientTopReserve()) / 2));
}

void TVortanMainForm::RestoreActiveChild()
{
    QMdiSubWindow *S = FrameOfChild(FActiveChild);
    if (S && S->isMaximized())
        S->showNormal();
}

void TVortanMainForm::ShowWinList()
{
    // Only one window list exists; asking again brings it forward.
    if (FWinListForm) {
        BringChildToFront(FWinListForm);
        return;
    }
    RestoreActiveChild();
    auto *L = new TWinListForm(this, this);
    // The frame is made here with its own flags and fixed size, so AddChildWindow finds and reuses
    // it.
    QMdiSubWindow *S = NewFrame(L, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    S->setFixedSize(TWinListForm::FormWidth, TWinListForm::FormHeight);
    AddChildWindow(L);
    CenterChildWindow(L);
}

void TVortanMainForm::ShowWelcome()
{
    // Modal: returns only when the dialog closes.
    TWelcomeForm W(this);
    W.exec();
}

void TVortanMainForm::ShowNewProject(TVortanProjectWindow *Project)
{
    // The project is registered and activated before its views and graphic window open.
    AddChildWindow(Project);
    Project->ShowX0View();
    Project->ShowXOptView();
    Project->NewGraphicWindow();
}

bool TVortanMainForm::OpenProject(const QString &FileName)
{
    const QFileInfo Info(FileName);
    // A folder, a pipe or a device goes on to the reader, which reports it.
    if (FileName.isEmpty() || !Info.exists())
        return false;
    // A second copy of an open project would overwrite the first one's changes when saved. The
    // file counts as open from the start of its load: it shows once that has ended.
    if (FOpening.Contains(Info.absoluteFilePath().toStdString()))
        return true;
    for (TVortanProjectWindow *P : Projects()) {
        if (P && SameFile(P->FileName().toStdString(), Info.absoluteFilePath().toStdString())) {
            BringChildToFront(P);
            SetActiveProject(P);
            return true;
        }
    }
    const auto Opening = FOpening.Hold(Info.absoluteFilePath().toStdString());
    FProgress->SetFilename(FileName);
    FProgress->ShowOver(this);
    // Guarded so a project window destroyed before the load ends reads as null and the open counts
    // as failed.
    QPointer<TVortanProjectWindow> Project;
    QString Error;
    try {
        Project = FFactory->CreateFormulaProject(*this, Info.absoluteFilePath());
        if (Project)
            ShowNewProject(Project);
    } catch (...) {
        Error = ExceptionText();
    }
    // Hidden on success and on error alike.
    FProgress->hide();
    if (!Error.isEmpty()) {
        ErrorMessage(QStringLiteral("Das Projekt konnte nicht geöffnet werden:\n%1\n\n%2").arg(FileName, Error));
        return false;
    }
    if (!Project)
        return false;
    // The folder and the recent-files list are updated only after a successful open.
    RememberFolderOf(FPrefs, "VtwUserDirectory", Info.absoluteFilePath());
    AddRecentFile(Info.absoluteFilePath());
    SelectStrategy(1, false);
    return true;
}

// Lets the progress form close before OpenProject hides it; the later hide then has no further
// effect.
void TVortanMainForm::ProjectFileRead() { FProgress->hide(); }

void TVortanMainForm::AddRecentFile(const QString &FileName) { FRecentFiles->AddFile(FileName); }

void TVortanMainForm::OpenParamFiles()
{
    // Handed-over parameters follow the second-start rules, where a request to load from SELKAN is
    // honoured.
    if (FParametersHandedOver)
        return HandleSecondStart(FParameters);
    std::vector<std::string> Items;
    for (const QString &P : FParameters)
        Items.push_back(P.toStdString());
    // Each resulting item is opened as a file, whatever its kind.
    for (const TCommandAction &A : CommandActions(Items, false))
        OpenProject(QString::fromStdString(A.Item));
}

void TVortanMainForm::HandleSecondStart(const QStringList &Parameters)
{
    std::vector<std::string> Items;
    for (const QString &P : Parameters)
        Items.push_back(P.toStdString());
    for (const TCommandAction &A : CommandActions(Items, true)) {
        if (A.Kind == TCommandItemKind::LoadExtern)
            GetCurrentOptimizationProject([](const QString &) {});
        else
            OpenProject(QString::fromStdString(A.Item));
    }
}

void TVortanMainForm::GetCurrentOptimizationProject(std::function<void(const QString &)> Done)
{
    // Callbacks are served in order, and only one fetch runs at a time.
    FFetchQueue << std::move(Done);
    if (!FFetchRunning)
        StartNextFetch();
}

void TVortanMainForm::StartNextFetch()
{
    if (FFetchRunning || FFetchQueue.isEmpty())
        return;
    FFetchDone = FFetchQueue.takeFirst();
    FFetchRunning = true;
    // The client is made on first use and kept.
    if (!FSelkan)
        FSelkan = new TSelkanClient(FBus, this);
    // The main program is never started from here.
    if (FSelkan->Owner().isEmpty()) {
        FinishFetch(QString());
        return;
    }
    // Marks that closing must send Quit.
    FSelkanConnected = true;
    const QString NoAnswer = QStringLiteral("Unerwartete Antwort von SELKAN.");
    // Application, then Documents, CurrentDocument, HasOptimizationProject. Each step ends the
    // fetch with the error text for a non-reply, NoAnswer for a reply of the wrong shape, and an
    // empty string when there is nothing to take over.
    FSelkan->Call(QString::fromLatin1(BvkDBus::ApplicationPath), BvkDBus::ISelkanApplication,
                  QStringLiteral("Documents"), {}, [this, NoAnswer](const QDBusMessage &R) {
        if (R.type() != QDBusMessage::ReplyMessage)
            return FinishFetch(TSelkanClient::ErrorText(R));
        if (R.arguments().size() != 1 || !R.arguments().at(0).canConvert<QDBusObjectPath>())
            return FinishFetch(NoAnswer);
        const QString Documents = R.arguments().at(0).value<QDBusObjectPath>().path();
        FSelkan->Call(Documents, BvkDBus::ISelkanDocuments, QStringLiteral("CurrentDocument"), {},
                      [this, NoAnswer](const QDBusMessage &R) {
            if (R.type() != QDBusMessage::ReplyMessage)
                return FinishFetch(TSelkanClient::ErrorText(R));
            if (R.arguments().size() != 1 || !R.arguments().at(0).canConvert<QDBusObjectPath>())
                return FinishFetch(NoAnswer);
            const QString Document = R.arguments().at(0).value<QDBusObjectPath>().path();
            // No current document is not an error.
            if (Document.isEmpty() || Document == QLatin1String(BvkDBus::NoDocumentPath))
                return FinishFetch(QString());
            FSelkan->Call(Document, BvkDBus::ISelkanDocument, QStringLiteral("HasOptimizationProject"), {},
                          [this, NoAnswer, Document](const QDBusMessage &R) {
                if (R.type() != QDBusMessage::ReplyMessage)
                    return FinishFetch(TSelkanClient::ErrorText(R));
                // Only an exact Bool is accepted.
                if (R.arguments().size() != 1 || R.arguments().at(0).metaType().id() != QMetaType::Bool)
                    return FinishFetch(NoAnswer);
                if (!R.arguments().at(0).toBool())
                    return FinishFetch(QString());
                // The window of this task is open already: show it instead of a second one.
                if (TVortanProjectWindow *Open = FindExternProject(Document)) {
                    BringToFront();
                    BringChildToFront(Open);
                    return FinishFetch(QString());
                }
                BringToFront();
                QString Error;
                try {
                    TSelkanDocumentRef Ref{FBus, QString::fromLatin1(BvkDBus::SelkanwService), Document};
                    if (TVortanProjectWindow *P = FFactory->CreateExternProject(*this, Ref))
                        ShowNewProject(P);
                } catch (...) {
                    Error = ExceptionText();
                }
                if (!Error.isEmpty()) {
                    // The error is shown here and also passed to the waiting callback.
                    Error = QStringLiteral("Die Optimierungsaufgabe von SELKAN konnte nicht übernommen werden:\n") + Error;
                    ErrorMessage(Error);
                }
                FinishFetch(Error);
            });
        });
    });
}

void TVortanMainForm::FinishFetch(const QString &Error)
{
    // Moved out and reset before the call, so the callback may queue another fetch; it then starts
    // directly because none is running.
    auto Done = std::move(FFetchDone);
    FFetchDone = nullptr;
    FFetchRunning = false;
    if (Done)
        Done(Error);
    if (!FFetchQueue.isEmpty())
        QTimer::singleShot(0, this, &TVortanMainForm::StartNextFetch);
}

TVortanProjectWindow *TVortanMainForm::FindExternProject(const QString &Document) const
{
    for (QWidget *W : FProjects) {
        auto *P = static_cast<TVortanProjectWindow *>(W);
        // Matches projects whose StateBits include the value 8 and whose document path equals the
        // given one.
        if ((P->StateBits() & 8) && P->ExternDocument() == Document)
            return P;
    }
    return nullptr;
}

void TVortanMainForm::BringToFront()
{
    // Only the minimized bit is cleared; a maximized state stays.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TVortanMainForm::RequestClose()
{
    // During a run the close waits: the run is asked to stop and RunEnded closes afterwards.
    if (RunActive()) {
        emit EndingChanged(true);
        FCloseAfterRun = true;
        FStopRun();
        return;
    }
    close();
}

void TVortanMainForm::RunStarted(std::function<void()> StopRun)
{
    FStopRun = std::move(StopRun);
    UpdateStrategyActions(2 | 4);
}

void TVortanMainForm::RunEnded()
{
    FStopRun = nullptr;
    ShowCounters();
    UpdateStrategyActions(2 | 4);
    if (FCloseAfterRun) {
        FCloseAfterRun = false;
        // Deferred, so the close happens after the run's end handling has returned.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TVortanMainForm::WriteSettingsAndFiles()
{
    TSKNPreferences &P = FPrefs;
    P.SaveRecentVtwFiles(FRecentFiles->Files());
    Settings.RunFormTop = RunFormTop;
    Settings.RunFormLeft = RunFormLeft;
    WriteVortanSettings(P, Settings);
    // Preferences without a file name are updated in memory only.
    if (!P.FileName().empty())
        P.SaveToFile();
}

bool TVortanMainForm::CloseChildForms(const QList<QWidget *> &Windows)
{
    // Guarded copies, because closing one window may destroy another in the list; those are
    // skipped.
    QList<QPointer<QWidget>> List;
    for (QWidget *W : Windows)
        List << W;
    const bool Old = TVortanProjectWindow::ClosingAll;
    // Set for the whole loop and restored to the previous value afterwards, so nested calls keep
    // the outer setting.
    TVortanProjectWindow::ClosingAll = true;
    bool All = true;
    for (const auto &W : List) {
        if (!W)
            continue;
        QMdiSubWindow *S = FrameOfChild(W);
        // Stops at the first window that refuses; windows before it stay closed and the result is
        // false.
        if (!(S ? S->close() : W->close())) {
            All = false;
            break;
        }
        // Unregistered at once, before any deferred deletion; repeated calls are harmless.
        UnregisterWindow(W);
    }
    TVortanProjectWindow::ClosingAll = Old;
    return All;
}

void TVortanMainForm::closeEvent(QCloseEvent *Event)
{
    // Ignored by default; only the final stage below accepts.
    Event->ignore();
    // A close arriving while Quit waits for its reply is dropped; the reply closes again.
    if (FQuitPending)
        return;
    if (RunActive()) {
        RequestClose();
        return;
    }
    // Done once: after approval, the second close skips the questions, the saving and Quit.
    if (!FCloseApproved) {
        // Files handed over by later starts wait meanwhile: this window may be going away.
        emit EndingChanged(true);
        for (TVortanProjectWindow *P : Projects())
            if (!P->CloseQuery()) {
                // A refusal ends the attempt with nothing saved.
                emit EndingChanged(false);
                return;
            }
        WriteSettingsAndFiles();
        FCloseApproved = true;
        // Quit ends the main program's wait; its failure (the main program is gone or
        // silent) never keeps this program open.
        if (FSelkanConnected && !FSelkan->Owner().isEmpty()) {
            FQuitPending = true;
            FSelkan->Call(QString::fromLatin1(BvkDBus::ApplicationPath), BvkDBus::ISelkanApplication,
                          QStringLiteral("Quit"), {}, [this](const QDBusMessage &) {
                FQuitPending = false;
                // Whatever the reply, the window closes again and reaches the final stage.
                close();
            });
            return;
        }
    }
    // Only now: the main program takes Quit only from the owner of this program's name.
    emit CloseConfirmed();
    // Set before closing the children so their unregistration skips selection changes and panel
    // updates.
    FClosing = true;
    QList<QWidget *> Windows;
    for (TVortanProjectWindow *P : Projects())
        Windows << P;
    // Projects close before window lists; refusals here do not stop the close.
    CloseChildForms(Windows);
    CloseChildForms(FWinLists);
    Event->accept();
    emit Closed();
}

TWinListForm *TVortanMainForm::WinListForm() const
{
    // The cast relies on FWinListForm being set only from the qobject_cast result in
    // RegisterWindow.
    return static_cast<TWinListForm *>(FWinListForm.data());
}
