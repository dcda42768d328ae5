#pragma once
// "Fensterliste": the projects as tabs, the windows of the current project as a list.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace Ui { class TWinListForm; }
class TVortanProjectWindow;

// Widths of the two labels over the list (project name on the left, file name on the right) in
// Room pixels with Gap between them, for texts Want1 and Want2 pixels wide: a text that fits in
// half keeps its width and leaves the rest to the other; else each gets half.
struct TWinListLabelWidths {
    int Label1 = 0, Label2 = 0;
};
TWinListLabelWidths WinListLabelWidths(int Room, int Gap, int Want1, int Want2);

// What the window list asks of the frame: its projects, the active one and the active child.
class IWinListHost
{
public:
    virtual ~IWinListHost() = default;
    virtual QList<TVortanProjectWindow *> Projects() const = 0;
    virtual TVortanProjectWindow *ActiveProject() const = 0;
    virtual QWidget *ActiveChild() const = 0;
    virtual void SetActiveProject(TVortanProjectWindow *Project) = 0;
};

class TWinListForm : public QWidget
{
    Q_OBJECT
public:
    // Main: the frame, also the object whose end ends the list's calls to it.
    TWinListForm(IWinListHost *Main, QObject *MainObject);
    ~TWinListForm() override;

    static constexpr int FormWidth = 331, FormHeight = 267;

    // Calls of the frame.
    void ProjectListChanged() { RebuildProjects(false); }
    void ProjectWindowsChanged(TVortanProjectWindow *Project);
    void ProjectNameChanged(TVortanProjectWindow *Project);
    void ActiveWindowChanged();

    TVortanProjectWindow *CurrentProject() const { return FCurrentProject; }
    int Selected() const { return FSelected; }
    Ui::TWinListForm *Form() const { return FUi.get(); }

    void SwitchTo();
    void Minimize();
    void ShowEntry();
    void Prev() { Step(-1); }
    void Next() { Step(+1); }
    void CloseList();

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    void RebuildProjects(bool RebuildEntries);
    void RebuildEntries();
    void UpdateLabels();
    void FitLabels();
    void UpdateButtons();
    void Select(int Index);
    // The entry of the frame's active child, or the project's.
    void SelectActive();
    void TabChanged(int Index);
    void Step(int Direction);
    QWidget *EntryWindow(int Index) const;

    std::unique_ptr<Ui::TWinListForm> FUi;
    IWinListHost *Host() const { return FMainObject ? FMain : nullptr; }

    IWinListHost *FMain;
    QPointer<QObject> FMainObject;
    QPointer<TVortanProjectWindow> FCurrentProject;
    QList<QPointer<TVortanProjectWindow>> FProjects;
    QList<QPointer<QWidget>> FChildren;
    int FSelected = -1;
    bool FTabUpdate = false;
    // The labels' whole texts: project name and file name.
    QString FLabelTexts[2];
};
