#pragma once
// The main window of the main program: MDI frame of the document windows, the whole command set
// as named actions, the status bar, the document list and the program options.
#include "selkan/shell/MdiControl.h"
#include "selkan/SknDocFrame.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/shell/SelkanDocuments.h"
#include "selkan/shell/ShellRegeln.h"
#include "shared/Tools1.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>

class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class TPrjCloseForm;
class TRecentFiles;
class TSKNPreferences;
struct TSelkanGlobals;


class TSelkanMainForm : public QMainWindow, public TMdiWindow, public ISknDocFrame {
    Q_OBJECT
public:
    // The settings and program-wide values live as long as the window; its document windows get
    // them from it.
    TSelkanMainForm(TSKNPreferences &Prefs, TSelkanGlobals &Globals, QWidget *Parent = nullptr);
    ~TSelkanMainForm() override;

    // TMdiWindow
    TMdiControl *MdiControl() override { return FMdi.get(); }

    // ISknDocFrame
    QWidget *DialogOwner() override { return this; }
    TMdiWindow *MdiParent() override { return this; }
    TSchliessAntwort CloseQuestion(const QString &Caption) override;
    ISknDocBefehle &DocBefehle() override { return *FDocBefehle; }
    TSKNPreferences &Prefs() override { return FPrefs; }
    TSelkanGlobals &Globals() override { return FGlobals; }
    // The commands the document windows run (the program's start hands them over; without them
    // the commands do nothing).
    void SetDocBefehle(std::shared_ptr<ISknDocBefehle> Befehle);

    int NextProjectNumber() override { return ++FProjectCounter; }
    int ProjectCounter() const { return FProjectCounter; }
    QMdiArea *MdiArea() const override { return FMdiArea; }
    TSknDocForm *ActDocForm() const { return FActDocForm; }
    void SetActDocForm(TSknDocForm *F);
    TSelkanDocuments &SelkanDocuments() { return FDocuments; }
    // The window that shows the document; nullptr when it has none (any more).
    TSknDocForm *DocFormOf(const TSknDokument *Dokument) const;
    TPrjCloseForm *PrjCloseForm() const { return FPrjCloseForm; }
    TRecentFiles *RecentFiles() const { return FRecentFiles; }
    // The action of the given name ("aFileOpen" …); nullptr for an unknown name.
    QAction *Action(const QString &Name) const;
    QLabel *StatusPanel(int I) const { return FPanel[static_cast<size_t>(I)]; }
    QToolBar *ToolBar(int I) const { return I == 0 ? FToolBar1 : FToolBar2; }

    bool Begruessung() const { return FBegruessung; }
    void SetBegruessung(bool B);
    TFehlerkrit Fehlerkrit() const;
    void SetFehlerkrit(TFehlerkrit F);

    void AddRecentFile(const QString &FileName) override;
    void RemoveRecentFile(const QString &FileName);
    // A document window is closing or being freed.
    void DocFormGone(TSknDocForm *DocForm) override;

    // Document windows.
    bool NewDocument();
    // False for an empty name or a failed load (the window is then freed, nothing listed). A file
    // that is open already, or still loading, is not opened again; the result is then true.
    bool OpenDocument(const QString &FileName);
    // Opens every argument that names an existing file, in order.
    void OpenCommandLineFiles(const QStringList &Arguments);
    void SetCommandLine(const QStringList &Arguments) { FCommandLine = Arguments; }
    // The file-type question at start (skipped as the rules say); the answer's code for tests.
    int FileTypeQuestion(const QStringList &Arguments);
    // The help check at start: a message when the help page is missing.
    void HilfePruefen();

    void ShowWelcome();
    void ShowAbout();
    void UpdateActions();
    void UpdateWindowActions(int Flags);
    void UpdateFehlerkritActions();
    void UpdateStatusTexts();
    void ApplicationHint(const QString &Hint);
    const TStatusTexte &StatusTexte() const { return FStatus; }

    // Opens the command-line files now (the start timer does it after 200 ms).
    void StartDelayTick();
    QTimer *StartTimer() const { return FStartTimer; }

public slots:
    void CommandLineReceived(const QStringList &Arguments);

signals:
    // True from the start of a close, false when the close was cancelled.
    void EndingChanged(bool Ending);
    // The close is agreed and its saves are done: the program ends.
    void CloseConfirmed();

protected:
    bool event(QEvent *E) override;
    void closeEvent(QCloseEvent *E) override;
    void resizeEvent(QResizeEvent *E) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBar();
    void Run(const char *Name);
    bool DokumentAufnehmen(TSknDocForm *D, bool Ok);
    void ActiveDocChanged();
    // The status bar and the actions show the active document and follow its notices.
    void AktivesDokumentFolgen(TSknDokument *Dok);
    void DokumentGemeldet(TDokAenderung A);
    void SubWindowActivated(QWidget *W);
    void FileOpen();
    void StartTsu();
    void RecentFilesFileClick(const QString &FileName);
    void ShowNutzerInformationen();
    void ShowHomepage();
    void OptiStart();
    void Export();

    TSKNPreferences &FPrefs;
    TSelkanGlobals &FGlobals;
    int FProjectCounter = 0;
    std::unique_ptr<TMdiControl> FMdi;
    TSelkanDocuments FDocuments;
    QPointer<TSknDocForm> FActDocForm;
    TSknDokument *FAktivesDokument = nullptr;
    int FAktivAbo = 0;
    bool FBegruessung = true;
    bool FClosing = false;
    TStatusTexte FStatus;
    QStringList FCommandLine;
    // Files whose load has begun and not yet ended (the analysis after it runs an event loop).
    TFilesInLoad FImLaden;
    QMdiArea *FMdiArea = nullptr;
    std::array<QLabel *, 3> FPanel{};
    QToolBar *FToolBar1 = nullptr, *FToolBar2 = nullptr;
    QMenu *FRecentMenu = nullptr;
    TRecentFiles *FRecentFiles = nullptr;
    QTimer *FStartTimer = nullptr;
    TPrjCloseForm *FPrjCloseForm = nullptr;
    std::shared_ptr<ISknDocBefehle> FDocBefehle = std::make_shared<ISknDocBefehle>();
    std::map<QString, QAction *> FActions;
    std::map<std::string, std::function<void()>> FHandlers;
};
