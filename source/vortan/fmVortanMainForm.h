#pragma once
// The workbench's MDI frame: the book of child windows, the project list, the command line,
// the automation server and the fetch of the main program's current task.
#include "vortan/VortanProject.h"
#include "vortan/fmWinListForm.h"
#include "vortan/engine/OptStrategy.h"
#include "vortan/engine/VortanSettings.h"
#include "shared/StatusTexte.h"
#include "shared/Tools1.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QUrl;
class TRecentFiles;
class TFileOpenProgressForm;
class TSelkanClient;
class TSKNPreferences;

// Program and desktop starts of the commands; tests put recorders in their place.
struct TVortanStarters {
    std::function<bool(const QString &FileName)> StartSelkan;
    std::function<bool(const QString &FileName)> StartTsuView;
    std::function<bool(const QUrl &Url)> OpenUrl;
    std::function<void(const QString &FileName)> OpenDocument;
};
// The real starts: the sibling programs from the program folder, the desktop's opener.
TVortanStarters DefaultVortanStarters();

// The text of the exception being handled (call inside a catch).
QString ExceptionText();

// The popup menu of a child window for F8: its direct child QMenu named "PopupMenu".
QMenu *ChildPopupMenu(const QWidget *Window);

// The run window's last position; -1 = none stored.
extern int RunFormTop;
extern int RunFormLeft;

class TVortanMainForm : public QMainWindow, public IWinListHost
{
    Q_OBJECT
public:
    // Prefs: the settings the program started with; the frame and its windows read and write them.
    // Bus: the connection that owns (or will own) org.bvk.Vortanw; the main program is called
    // only through it.
    explicit TVortanMainForm(TSKNPreferences &Prefs, QDBusConnection Bus = QDBusConnection::sessionBus(),
                             QWidget *Parent = nullptr);
    ~TVortanMainForm() override;

    // The one frame of the program (nullptr before it exists and after it is gone).
    static TVortanMainForm *Instance();

    void SetProjectFactory(std::shared_ptr<IVortanProjectFactory> Factory);
    IVortanProjectFactory &ProjectFactory() const { return *FFactory; }
    QMdiArea *MdiArea() const { return FMdi; }
    const QDBusConnection &Bus() const { return FBus; }
    TSKNPreferences &Prefs() const { return FPrefs; }

    // Puts a child window into the window area, shows it, registers it and announces it.
    QMdiSubWindow *AddChildWindow(QWidget *Window);

    // Book of child windows.
    void RegisterWindow(QWidget *Window);
    void UnregisterWindow(QWidget *Window);
    void ChildActivated(QWidget *Window);
    void SetActiveWindow(QWidget *Window);
    void SetActiveProject(TVortanProjectWindow *Project) override;
    void ProjectListChanged();
    void ProjectWindowsChanged(TVortanProjectWindow *Project);
    void ProjectNameChanged(TVortanProjectWindow *Project);
    int NextWindowNumber() { return ++FWindowCounter; }
    int NextProjectNumber() { return ++FProjectCounter; }
    int RegisteredWindows() const { return FRegistered; }
    // How often freed memory was given back after projects closed.
    int MemoryReleases() const { return FMemoryReleases; }
    QWidget *ActiveChild() const override { return FActiveChild; }
    TVortanProjectWindow *ActiveProject() const override { return static_cast<TVortanProjectWindow *>(FActiveProject.data()); }
    QList<TVortanProjectWindow *> Projects() const override;
    TWinListForm *WinListForm() const;
    // The frame's client area below the menu bar, tool bar and status bar included; child windows
    // place themselves in it less ClientTopReserve.
    QSize MainClientSize() const;
    int ClientTopReserve() const;
    void CenterChildWindow(QWidget *Window);
    void RestoreActiveChild();

    // Opens the window list, or activates the open one.
    void ShowWinList();
    // The welcome window, modal.
    void ShowWelcome();

    // The help page at a window's topic (its help context).
    void ShowHelpContext(int Context);
    // A project whose file is open already comes to the front instead (true); one whose file is
    // still being opened is not opened again (true).
    bool OpenProject(const QString &FileName);
    // The file being opened has been read: its "Datei wird geöffnet..." frame goes before any
    // message of the load shows.
    void ProjectFileRead();
    void AddRecentFile(const QString &FileName);
    TRecentFiles *RecentFiles() const { return FRecentFiles; }

    // First start: the files of the command line after 200 ms. A second start's items.
    // HandedOver: the parameters are a command line that an ending workbench passed on, served
    // as a later start's.
    void SetStartParameters(const QStringList &Parameters, bool HandedOver = false)
    {
        FParameters = Parameters;
        FParametersHandedOver = HandedOver;
    }
    void HandleSecondStart(const QStringList &Items);

    // Fetch of the main program's current task. Done gets "" on success (also when there was
    // nothing to fetch), else the German text of the failure. Requests run one after another.
    void GetCurrentOptimizationProject(std::function<void(const QString &Error)> Done = {});
    bool FetchRunning() const { return FFetchRunning; }

    // Restores, raises and activates the frame.
    void BringToFront();
    // The normal close path; during a run the run is stopped first and the frame closes when
    // the strategy has returned.
    void RequestClose();
    void RunStarted(std::function<void()> StopRun);
    void RunEnded();
    bool RunActive() const { return bool(FStopRun); }

    TVortanSettings Settings;
    // The strategies' parameters for every run ("Strategieeinstellungen...").
    TStrategyParams StrategyParams;
    TVortanStarters Starters;

    // Refreshes of the commands and the status bar, called whenever the active project, its
    // state bits or its counters change. Parts: see the command set.
    void UpdateProjectState();
    void UpdateStrategyActions(int Parts = 0xFF);
    void UpdateProjectPanel();
    void UpdateFileNamePanel();
    void UpdateBestCount();
    void UpdateCallCount();
    // Parts: 1 cascade and arrange, 2 the popup action, 4 the welcome switch.
    void UpdateWindowActions(int Parts = 0xFF);
    // Every enabling rule at once, from the active project's state and the run window.
    void UpdateCommandStates();
    void ResizeStatusPanel();
    // The counters and the state of a project; refresh only for the active one.
    void CallCountChanged(TVortanProjectWindow *Project);
    void BestCountChanged(TVortanProjectWindow *Project);
    void ProjectStateChanged(TVortanProjectWindow *Project);
    bool Closing() const { return FClosing; }

    // Commands.
    QAction *Action(const char *Name) const;
    QLabel *StatusPanel(int Index) const { return Index >= 0 && Index < 5 ? FPanels[Index] : nullptr; }
    QToolBar *ToolBar1() const { return FToolBar1; }
    QToolBar *ToolBar2() const { return FToolBar2; }
    // Hint handling of status panel 1.
    void AppHint(const QString &Hint);
    // Puts a saved panel text back (before a file dialog).
    void RestoreHintText();
    void SelectStrategy(int Strategy, bool AskModelNumber);
    void CycleStrategy();
    bool SaveProject(TVortanProjectWindow *Project);
    bool SaveProjectAs(TVortanProjectWindow *Project);
    // Closes the project windows; true when none is left.
    bool CloseAllProjects();
    // Closes the extern projects (each with its question); true when there was one.
    bool CloseExternProjects();
    // The file chosen in the export dialog, with ".xlsx" when it has no extension.
    void ExportData(TVortanProjectWindow *Project, const QString &FileName);

    // Closes the windows in order; a window that refuses ends the loop (false). The project
    // windows ask nothing meanwhile.
    bool CloseChildForms(const QList<QWidget *> &Windows);

signals:
    void ActiveProjectChanged(TVortanProjectWindow *Project);
    // The close path has ended the program's windows (after Quit of the main program).
    void Closed();
    // True from a close request (also one waiting for a run to stop), false when it was cancelled.
    void EndingChanged(bool Ending);
    // The close is agreed and its saves are done: the program ends.
    void CloseConfirmed();

protected:
    void closeEvent(QCloseEvent *Event) override;
    bool event(QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QMdiSubWindow *NewFrame(QWidget *Window, Qt::WindowFlags Flags = Qt::WindowFlags());
    void OpenParamFiles();
    void StartNextFetch();
    void FinishFetch(const QString &Error);
    TVortanProjectWindow *FindExternProject(const QString &Document) const;
    void ShowNewProject(TVortanProjectWindow *Project);
    void WriteSettingsAndFiles();
    void CreateCommands();
    // Status panels and actions after the active project changed.
    void RefreshForActiveProject();
    bool AfterSave(TVortanProjectWindow *Project, bool Saved);
    void AddCommand(const char *Name, std::function<void()> Handler);
    // Runs a command: strategy marks refreshed first, an exception shown as a message.
    void RunCommand(const std::function<void()> &Handler);
    void SetPanelText(int Index, const QString &Text);
    // During a run: starts the counters' timer, true. Else false.
    bool DeferCounters();
    void ShowCounters();
    void FileNew();
    void FileOpen();
    void StartTsu();
    void ExportCommand();
    void OptiStart();
    void StartIterationTick();
    void ShowPopUp();
    void ArrangeIcons();
    void ShowHelpContent();
    void ShowNutzerInformationen();
    void ShowHomepage();
    void ChangeDimension();
    void ModelNumber();
    void StrategyOptions();

    QHash<QString, QAction *> FActions;
    QLabel *FPanels[5] = {};
    // Panel 0's whole text; the panel shows it shortened to its width.
    QString FProjectName;
    QToolBar *FToolBar1 = nullptr;
    QToolBar *FToolBar2 = nullptr;
    QTimer *FStartIterat = nullptr;
    QTimer *FCounterTimer = nullptr;
    TStatusTexte FStatus;
    int FStateBits = 0;
    QList<QPointer<QWidget>> FClosingExtern;

    TSKNPreferences &FPrefs;
    QDBusConnection FBus;
    QMdiArea *FMdi = nullptr;
    std::shared_ptr<IVortanProjectFactory> FFactory;
    TRecentFiles *FRecentFiles = nullptr;
    TFileOpenProgressForm *FProgress = nullptr;
    QTimer *FStartDelay = nullptr;
    // Gives freed memory back once the windows of a closed project are gone.
    QTimer *FMemoryRelease = nullptr;
    int FMemoryReleases = 0;
    QStringList FParameters;
    bool FParametersHandedOver = false;
    // Project files whose window is being made (the progress window lets events through).
    TFilesInLoad FOpening;

    QPointer<QWidget> FActiveChild;
    // QWidget: compared while a project window is in its destructor (no downcast then).
    QPointer<QWidget> FActiveProject;
    int FRegistered = 0;
    int FWindowCounter = 0;
    int FProjectCounter = 0;
    // Raw pointers: a window leaves these lists before it is gone.
    QList<QWidget *> FRegisteredWindows;
    QList<QWidget *> FProjects;
    QList<QWidget *> FWinLists;
    QPointer<QWidget> FWinListForm; // QWidget: see FActiveProject
    bool FClosing = false;

    TSelkanClient *FSelkan = nullptr;
    bool FSelkanConnected = false; // a fetch has reached the main program
    bool FFetchRunning = false;
    QList<std::function<void(const QString &)>> FFetchQueue;
    std::function<void(const QString &)> FFetchDone;

    std::function<void()> FStopRun;
    bool FCloseAfterRun = false;
    bool FCloseApproved = false; // questions asked and settings written; Quit under way
    bool FQuitPending = false;
};

// The help page of the workbench that W lies in, at the topic of a help context.
void ShowWorkbenchHelp(QWidget *W, int Context);
// For a window's event(): F1 opens its own topic instead of the list of topics (true when taken).
bool HandleHelpKey(QWidget *W, QEvent *Event, int Context);
