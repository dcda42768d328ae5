#pragma once
// What the frame knows of a project window and of the windows that belong to one, and the
// factory through which it creates project windows.
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TVortanMainForm;
class TVortanProject;
class TIsoGrafForm;

// A project window. Its vector views and graphic windows are its child windows.
class TVortanProjectWindow : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The project's name field: file name without folder, or the default name "Projekt n".
    virtual QString ProjectName() const = 0;
    // Full path of the project file; empty when it has none (an extern project has none).
    virtual QString FileName() const = 0;
    // Vector views and graphic windows, in the project's order.
    virtual QList<QWidget *> ChildWindows() const = 0;
    virtual void ShowX0View() = 0;
    virtual void ShowXOptView() = 0;
    virtual void NewGraphicWindow() = 0;
    // Bits 1 compiled, 2 results, 4 modified, 8 extern project.
    virtual int StateBits() const = 0;
    // The close question; false keeps the window (and the program) open. Not asked while the
    // frame closes all windows after it has asked once.
    virtual bool CloseQuery() { return true; }
    // Object path of the main program's document for an extern project, else empty.
    virtual QString ExternDocument() const { return {}; }

    // What the frame's commands and the graphic windows ask of a project. The defaults stand for
    // a window without a project behind it.
    // The engine project (problem, vectors, bounds, the penalised F(X)); nullptr without one.
    virtual TVortanProject *Project() { return nullptr; }
    virtual int Dimension() const { return 0; }
    // Counters of the status bar: best values and F(X) calls.
    virtual int BestCount() const { return 0; }
    virtual int CallCount() const { return 0; }
    // Save and save-as with their dialogs and messages; true when the project was saved.
    virtual bool Save() { return false; }
    virtual bool SaveAs() { return false; }
    virtual void EditProblem() {}
    virtual void EditStartVector() {}
    // Takes a new number of variables (with the project's messages).
    virtual void SetDimension(int) {}
    // The start vector X with its result; X* := X0, counters cleared, history restarted.
    virtual void SetStartVector(const double *) {}
    virtual void ReevaluateVectors() {}
    virtual bool Maximizing() const { return false; }
    // Minimize := !On, then the project starts anew from its start vector and re-evaluates.
    virtual void SetMaximizing(bool) {}
    // The run window "Optimierung" on this project (modal; returns when the run has ended).
    virtual void RunOptimisation() {}
    virtual void UndoRun() {}
    virtual void Benchmark() {}
    // The last opened graphic window, or nullptr.
    virtual TIsoGrafForm *LastGraphicWindow() const { return nullptr; }

    // Set while the frame closes windows after it has asked its questions.
    static bool ClosingAll;

    // Running number of the project's graphic windows, from 1, never reused.
    int NextGraphicNumber() { return ++FGraphicCounter; }

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    int FGraphicCounter = 0;
};

// The tag of every child window: the window, its project (a project names itself), the text
// of the window list and the kind (1 project window, 0 its child windows).
class TChildFormList : public QObject
{
    Q_OBJECT
public:
    TChildFormList(QWidget *Form, TVortanProjectWindow *Project, std::function<QString()> Text, int Kind)
        : QObject(Form), Form(Form), Project(Project), Text(std::move(Text)), Kind(Kind)
    {
    }
    static TChildFormList *Of(const QWidget *W)
    {
        return W ? W->findChild<TChildFormList *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }

    QPointer<QWidget> Form;
    QPointer<TVortanProjectWindow> Project;
    std::function<QString()> Text;
    int Kind;
};

// The main program's document of an external optimisation, reached on Bus.
struct TSelkanDocumentRef {
    QDBusConnection Bus{QString()};
    QString Service; // the main program's bus name
    QString Path;    // the document's object path
};

// Creates project windows for the frame. A failure throws (std::exception with the German
// text); nullptr means the window has already shown why it was not created (reader errors).
// The frame places the returned window into its window area and registers it.
class IVortanProjectFactory
{
public:
    virtual ~IVortanProjectFactory() = default;
    virtual TVortanProjectWindow *CreateFormulaProject(TVortanMainForm &Main, const QString &FileName) = 0;
    virtual TVortanProjectWindow *CreateExternProject(TVortanMainForm &Main, const TSelkanDocumentRef &Document) = 0;
};
// The program's own project windows (the frame's factory unless another is set).
std::shared_ptr<IVortanProjectFactory> NewProjectFactory();

class QMdiSubWindow;
// The window-area frame of a child window (the frame itself for a frame).
QMdiSubWindow *FrameOfChild(QWidget *W);
// The child window (or its window-area frame) in normal state and in front / minimised.
void BringChildToFront(QWidget *Window);
void MinimizeChild(QWidget *Window);
