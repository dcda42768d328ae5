#pragma once
// "Fensterliste": the projects as tabs, the windows of the current project as a list.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace Ui { class TWinListForm; }
class TVortanMainForm;
class TVortanProjectWindow;

class TWinListForm : public QWidget
{
    Q_OBJECT
public:
    explicit TWinListForm(TVortanMainForm *Main);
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

private:
    void RebuildProjects(bool RebuildEntries);
    void RebuildEntries();
    void UpdateLabels();
    void UpdateButtons();
    void Select(int Index);
    // The entry of the frame's active child, or the project's.
    void SelectActive();
    void TabChanged(int Index);
    void Step(int Direction);
    QWidget *EntryWindow(int Index) const;

    std::unique_ptr<Ui::TWinListForm> FUi;
    QPointer<TVortanMainForm> FMain;
    QPointer<TVortanProjectWindow> FCurrentProject;
    QList<QPointer<TVortanProjectWindow>> FProjects;
    QList<QPointer<QWidget>> FChildren;
    int FSelected = -1;
    bool FTabUpdate = false;
};
