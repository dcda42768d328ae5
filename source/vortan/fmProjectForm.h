#pragma once
// The window of one optimisation project (formula kind from a *.vtw file or new, or the extern
// kind: the synthesis task of a main-program document): its problem, its vector views and
// graphic windows, its runs, saves and close questions, and the factory the frame uses.
#include "vortan/VortanProject.h"
#include "vortan/fmOptiRunForm.h"
#include "vortan/engine/OptStrategy.h"
#include "vortan/engine/VortanProject.h"
#include "vortan/selkan/ExternSelkanOptimisationProject.h"

#include <QPointer>

#include <functional>
#include <memory>

class QPlainTextEdit;
class TOptiVektorForm;
class TOptiRunForm;
class TIsoGrafForm;
class TVortanMainForm;

// Talks to the main program's document of an extern project. Every member returns false (and
// sets Error to the German text) when the main program fails or does not answer.
class ISelkanDocumentLink
{
public:
    virtual ~ISelkanDocumentLink() = default;
    virtual bool TemporaryProjectFile(QString &Value, QString &Error) = 0;
    virtual bool FehlerKriterium(TFehlerkrit &Value, QString &Error) = 0;
    virtual bool MueMinSollRestriktEnabled(bool &Value, QString &Error) = 0;
    virtual bool SaveOptimization(QString &Error) = 0;
    virtual bool AbortOptimization(QString &Error) = 0;
    // Abort without waiting for the answer (a window that goes without its close question).
    virtual void AbandonOptimization() {}
};

// Milliseconds a call to the document may wait for its answer.
extern int SelkanDocumentTimeoutMs;

// Results of TVortanProjectForm::WriteProjectFile.
inline constexpr int wpFailed = 0;
inline constexpr int wpSaved = 1;
inline constexpr int wpIgnored = 2; // "&Ignorieren": no file, the project stays unsaved

// The link over the bus; each call waits in a local event loop (bounded), so the main program
// may call us meanwhile.
std::unique_ptr<ISelkanDocumentLink> NewBusDocumentLink(const TSelkanDocumentRef &Document);

class TVortanProjectForm : public TVortanProjectWindow, public IOptiRunProjekt
{
    Q_OBJECT
public:
    explicit TVortanProjectForm(TVortanMainForm &Main);
    ~TVortanProjectForm() override;

    // Creation by kind; false when the user cancelled or the problem could not be read (the
    // reason has been shown then). Extern: Link talks to the document, Path names it.
    bool CreateNew();
    bool CreateFromFile(const QString &FileName);
    bool CreateExtern(std::unique_ptr<ISelkanDocumentLink> Link, const QString &DocumentPath);

    // TVortanProjectWindow
    QString ProjectName() const override;
    QString FileName() const override { return FFileName; }
    QList<QWidget *> ChildWindows() const override;
    void ShowX0View() override;
    void ShowXOptView() override;
    void NewGraphicWindow() override;
    int StateBits() const override;
    bool CloseQuery() override;
    QString ExternDocument() const override { return FDocumentPath; }
    TVortanProject *Project() override { return FProject.get(); }
    int Dimension() const override { return FProject->Data().N; }
    int BestCount() const override { return FProject->Data().BestValues; }
    int CallCount() const override { return FProject->Data().FCalls; }
    bool Save() override { return SaveProject(false); }
    bool SaveAs() override { return SaveProject(true); }
    void EditProblem() override { EditProblemDialog(); }
    void EditStartVector() override;
    void SetDimension(int N) override;
    void SetStartVector(const double *X) override;
    void ReevaluateVectors() override;
    bool Maximizing() const override { return !FProject->Data().Minimize; }
    void SetMaximizing(bool On) override;
    void RunOptimisation() override;
    void UndoRun() override;
    void Benchmark() override;
    TIsoGrafForm *LastGraphicWindow() const override;

    bool EditProblemDialog();
    // Recompile: take everything as changed (after a new dimension).
    bool EditProblemDialog(bool Recompile);
    void SetStartVector(const double *X, const TFxResult &Result);
    // The bounds (after a change) to every view and graphic window; Display: derive the
    // graphic windows' ranges.
    void PassBounds(uint8_t Display);
    void ShowSummary();
    QString Summary() const;
    bool IsExtern() const { return FProject->IsExtern(); }
    // The problem file; false when reading failed (message shown).
    bool ReadProjectFile(const QString &Name);
    int WriteProjectFile(const QString &Name);
    // The end of an extern optimisation: transfer or abort. A failing main program gives a
    // message naming the temporary file, and the close goes on.
    void WriteBackExtern(bool Transfer);

    // IOptiRunProjekt
    TVortanProject &RunProject() override { return *FProject; }
    TIsoGrafForm *RunGraphic() const override { return LastGraphicWindow(); }
    void EvalCounted() override;
    void NewBestValue(const double *X, uint8_t Flags, const TFxResult &Result) override;
    void BoxBegin(const TOptMessage &Message) override;
    void BoxEnd(const TOptMessage &Message) override;
    void StopGraphicCalcs();

    // The run result of the last RunOptimisation (orNoRun without one) and the message shown.
    uint16_t LastRunResult() const { return FLastRunResult; }
    int GraphicWindowCount() const;
    TOptiVektorForm *X0View() const;
    TOptiVektorForm *XOptView() const;
    bool DisplayRanges() const { return FDisplayRanges; }
    // Tests: the save dialog's answer instead of the dialog (empty = cancelled).
    std::function<QString(const QString &Title, const QString &Proposed)> AskSaveName;

protected:
    void changeEvent(QEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    class TViewHost;
    void Created();
    void AddChild(QWidget *W, std::function<QString()> Text);
    void CloseChildren();
    bool SaveProject(bool As);
    void StateChanged();
    void HistoryToGraphics();
    void BoundsToChildren(bool Derive);
    void MethodToChildren();
    void StartToViews(bool Reevaluate);
    void AresCorrection();
    void Abort();

    TVortanMainForm &FMain;
    std::unique_ptr<TVortanProject> FProject;
    std::unique_ptr<TViewHost> FViewHost;
    std::unique_ptr<ISelkanDocumentLink> FLink;
    QPlainTextEdit *mmoProjectData = nullptr;
    QString FName, FFileName, FDocumentPath;
    int FWindowNumber = 0;
    bool FDisplayRanges = true;
    bool FClosing = false;
    bool FExternDone = false;
    bool FShown = false;
    uint16_t FLastRunResult = orNoRun;
    QList<QPointer<QWidget>> FChildren;
    // The start vector (kind 1) or optimum vector view (kind 2): brought to the front or made.
    void ShowVectorView(int Kind);
    QPointer<TOptiVektorForm> FX0View, FXOptView;
    QPointer<TIsoGrafForm> FLastGraphic;
};

// The factory of the frame: new and opened formula projects, extern projects.
class TVortanProjectFactory : public IVortanProjectFactory
{
public:
    TVortanProjectWindow *CreateFormulaProject(TVortanMainForm &Main, const QString &FileName) override;
    TVortanProjectWindow *CreateExternProject(TVortanMainForm &Main, const TSelkanDocumentRef &Document) override;
    // Tests: a scripted document link instead of the bus.
    std::function<std::unique_ptr<ISelkanDocumentLink>(const TSelkanDocumentRef &)> NewLink;
};
