/*
 * Shows the windows of one project at a time: a tab for each project the host lists, entry 0 for
 * the project window itself and entries 1..n for its child windows. FCurrentProject is the state
 * everything turns on; RebuildProjects fills the tabs, RebuildEntries the list, and SelectActive
 * picks the row of the host's active child. The host calls ActiveWindowChanged,
 * ProjectWindowsChanged and ProjectNameChanged to keep the list current, and a tab change by the
 * user goes back to the host through SetActiveProject. The buttons act on the selected entry
 * through EntryWindow.
 */
#include "vortan/fmWinListForm.h"

#include "shared/ui/Tools1Ui.h"
#include "vortan/VortanProject.h"

#include "ui_fmWinListForm.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

// Example: Room 300, Gap 10 gives Both 290, Half 145; Want1 100 fits, so 100 and 190. Want1 200
// with Want2 80 gives 210 and 80, both over 145 give 145 each, and Room below Gap gives 0 and 0.
TWinListLabelWidths WinListLabelWidths(int Room, int Gap, int Want1, int Want2)
{
    const int Both = std::max(0, Room - Gap);
    const int Half = Both / 2;
    const int One = Want1 <= Half ? Want1 : Want2 <= Half ? Both - Want2 : Half;
    return {One, Both - One};
}

TWinListForm::TWinListForm(IWinListHost *Main, QObject *MainObject)
    : QWidget(nullptr), FUi(new Ui::TWinListForm), FMain(Main), FMainObject(MainObject)
{
    FUi->setupUi(this);
    FUi->tsProjects->setExpanding(false);
    FUi->tsProjects->setDrawBase(true);
    // Starts on the host's active project; RebuildProjects(true) then fills tabs and entries.
    FCurrentProject = Main ? Main->ActiveProject() : nullptr;

    connect(FUi->btnClose, &QPushButton::clicked, this, &TWinListForm::CloseList);
    connect(FUi->btnSwitchTo, &QPushButton::clicked, this, &TWinListForm::SwitchTo);
    connect(FUi->btnMinimize, &QPushButton::clicked, this, &TWinListForm::Minimize);
    connect(FUi->btnShow, &QPushButton::clicked, this, &TWinListForm::ShowEntry);
    connect(FUi->btnPrev, &QPushButton::clicked, this, [this] {
        FUi->btnPrev->setFocus();
        Prev();
    });
    connect(FUi->btnNext, &QPushButton::clicked, this, [this] {
        FUi->btnNext->setFocus();
        Next();
    });
    connect(FUi->lbWindows, &QListWidget::currentRowChanged, this, [this](int Row) {
        FSelected = Row;
        UpdateButtons();
    });
    connect(FUi->lbWindows, &QListWidget::itemDoubleClicked, this, [this] {
        if (QWidget *W = EntryWindow(FSelected)) {
            BringChildToFront(W);
            CloseList();
        }
    });
    connect(FUi->tsProjects, &QTabBar::currentChanged, this, &TWinListForm::TabChanged);
    RebuildProjects(true);
}

TWinListForm::~TWinListForm() = default;

QWidget *TWinListForm::EntryWindow(int Index) const
{
    if (Index == 0)
        return FCurrentProject;
    // A child that has been destroyed comes back as nullptr, so callers check the result.
    if (Index >= 1 && Index <= FChildren.size())
        return FChildren.at(Index - 1);
    return nullptr;
}

void TWinListForm::RebuildProjects(bool RebuildEntries)
{
    if (!Host())
        return;
    const TVortanProjectWindow *Before = FCurrentProject;
    FProjects.clear();
    // The current project is kept while the host still lists it; otherwise the first project takes
    // its place, or none when the host lists none.
    for (TVortanProjectWindow *P : Host()->Projects())
        FProjects << P;
    if (FCurrentProject && !FProjects.contains(FCurrentProject))
        FCurrentProject = nullptr;
    if (!FCurrentProject && !FProjects.isEmpty())
        FCurrentProject = FProjects.first();

    // Removing and adding tabs emits currentChanged; FTabUpdate makes TabChanged ignore those so
    // they do not switch the project or call back into the host.
    FTabUpdate = true;
    while (FUi->tsProjects->count() > 0)
        FUi->tsProjects->removeTab(0);
    for (const auto &P : FProjects)
        FUi->tsProjects->addTab(P ? P->ProjectName() : QString());
    if (FCurrentProject)
        FUi->tsProjects->setCurrentIndex(int(FProjects.indexOf(FCurrentProject)));
    FTabUpdate = false;

    UpdateLabels();
    FUi->btnPrev->setEnabled(FProjects.size() >= 2);
    FUi->btnNext->setEnabled(FProjects.size() >= 2);
    // this-> is needed because the parameter RebuildEntries hides the method of the same name.
    if (RebuildEntries || Before != FCurrentProject)
        this->RebuildEntries();
}

void TWinListForm::UpdateLabels()
{
    if (FCurrentProject) {
        FLabelTexts[0] = FCurrentProject->ProjectName();
        FLabelTexts[1] = QFileInfo(FCurrentProject->FileName()).fileName();
    } else {
        FLabelTexts[0] = QStringLiteral("Kein Projekt");
        FLabelTexts[1].clear();
    }
    FitLabels();
}

// The labels share the list's width; a name too long for its share is shortened and stands whole
// in the label's tool tip.
void TWinListForm::FitLabels()
{
    const QMargins M = layout()->contentsMargins();
    const QFontMetrics F = FUi->Label1->fontMetrics();
    // The room is the form's width less the layout's left and right margins.
    const TWinListLabelWidths W =
        WinListLabelWidths(width() - M.left() - M.right(), FUi->layLabels->spacing(),
                           F.horizontalAdvance(FLabelTexts[0]), F.horizontalAdvance(FLabelTexts[1]));
    QLabel *Labels[2] = {FUi->Label1, FUi->Label2};
    const int Widths[2] = {W.Label1, W.Label2};
    for (int I = 0; I < 2; ++I) {
        Labels[I]->setFixedWidth(Widths[I]);
        Labels[I]->setText(FitText(F, FLabelTexts[I], Widths[I]));
        Labels[I]->setToolTip(FLabelTexts[I]);
    }
}

void TWinListForm::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    FitLabels();
}

void TWinListForm::RebuildEntries()
{
    FChildren.clear();
    // Clearing the list would emit currentRowChanged into the row handler; blocked, FSelected is
    // set here and by SelectActive instead.
    const QSignalBlocker Block(FUi->lbWindows);
    FUi->lbWindows->clear();
    FSelected = -1;
    if (FCurrentProject) {
        for (QWidget *W : FCurrentProject->ChildWindows())
            FChildren << W;
        QFont Bold(QStringLiteral("Arial"), 10);
        Bold.setBold(true);
        auto Add = [&](QWidget *W, const QString &Text) {
            auto *Item = new QListWidgetItem(Text, FUi->lbWindows);
            Item->setFont(Bold);
            QIcon Icon = W ? W->windowIcon() : QIcon();
            // A window without an icon, or a missing one, shows the standard warning icon.
            if (Icon.isNull())
                Icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
            Item->setIcon(Icon);
            Item->setSizeHint(QSize(0, 34));
        };
        Add(FCurrentProject, FCurrentProject->ProjectName());
        for (const auto &W : FChildren) {
            const TChildFormList *Tag = TChildFormList::Of(W);
            const QString Text = (Tag && Tag->Text) ? Tag->Text() : QString();
            Add(W, Text.isEmpty() ? QStringLiteral("???") : Text);
        }
    }
    // Only the selection follows the frame here: following the active child into its project
    // would undo a tab change by the user.
    SelectActive();
}

void TWinListForm::Select(int Index)
{
    FSelected = Index;
    const QSignalBlocker Block(FUi->lbWindows);
    FUi->lbWindows->setCurrentRow(Index);
    UpdateButtons();
}

void TWinListForm::UpdateButtons()
{
    // Any needs a row from 0 to n and a current project; when it is false and one of the disabled
    // buttons had focus, focus moves to the close button so the keyboard focus is not left on a
    // disabled button.
    const bool Any = FSelected >= 0 && FSelected <= FChildren.size() && FCurrentProject;
    const bool HadFocus = FUi->btnSwitchTo->hasFocus() || FUi->btnMinimize->hasFocus() || FUi->btnShow->hasFocus();
    FUi->btnSwitchTo->setEnabled(Any);
    FUi->btnMinimize->setEnabled(Any);
    FUi->btnShow->setEnabled(Any);
    if (!Any && HadFocus)
        FUi->btnClose->setFocus();
    FUi->btnSwitchTo->setDefault(Any);
}

void TWinListForm::ActiveWindowChanged()
{
    if (!Host())
        return;
    QWidget *Active = Host()->ActiveChild();
    const TChildFormList *Tag = TChildFormList::Of(Active);
    // An active child of another project switches the list to that project and rebuilds
    // everything.
    if (Tag && Tag->Project && Tag->Project != FCurrentProject) {
        // A project still being shown has not joined the frame's list, so the rebuild would
        // drop it again; the frame calls here once more when it is registered.
        if (!FMain->Projects().contains(Tag->Project.data()))
            return;
        FCurrentProject = Tag->Project.data();
        RebuildProjects(true);
        return;
    }
    SelectActive();
}

void TWinListForm::SelectActive()
{
    QWidget *Active = FMain ? FMain->ActiveChild() : nullptr;
    if (!FCurrentProject) {
        Select(-1);
        return;
    }
    int Index = 0;
    // The active child's row is K + 1; when the project window itself is active, or none is, row 0
    // is chosen.
    if (Active && Active != FCurrentProject) {
        const int K = int(FChildren.indexOf(Active));
        if (K >= 0)
            Index = K + 1;
        else if (FSelected > 0)
            Index = FSelected; // the window list or another window: keep the choice
    }
    Select(Index);
}

void TWinListForm::ProjectWindowsChanged(TVortanProjectWindow *Project)
{
    if (Project == FCurrentProject)
        RebuildEntries();
}

void TWinListForm::ProjectNameChanged(TVortanProjectWindow *Project)
{
    if (Project == FCurrentProject)
        UpdateLabels();
    const int I = int(FProjects.indexOf(Project));
    if (I >= 0 && Project)
        FUi->tsProjects->setTabText(I, Project->ProjectName());
}

void TWinListForm::TabChanged(int Index)
{
    if (FTabUpdate || Index < 0 || Index >= FProjects.size())
        return;
    FCurrentProject = FProjects.at(Index);
    UpdateLabels();
    RebuildEntries();
    if (IWinListHost *H = Host())
        H->SetActiveProject(FCurrentProject);
}

void TWinListForm::Step(int Direction)
{
    const int N = FUi->tsProjects->count();
    if (N < 2)
        return;
    // The index wraps: with 3 tabs, index 0 and Direction -1 give (0 - 1 + 3) % 3 = 2. The
    // resulting currentChanged reaches TabChanged.
    FUi->tsProjects->setCurrentIndex((FUi->tsProjects->currentIndex() + Direction + N) % N);
}

void TWinListForm::SwitchTo()
{
    QWidget *W = EntryWindow(FSelected);
    if (!W)
        return;
    // Choosing the project entry minimises the project window and brings each of its children to
    // the front; the loop runs over a copy, so changes to FChildren during the calls do not
    // disturb it, and children closed meanwhile are skipped.
    if (FSelected == 0) {
        const QList<QPointer<QWidget>> Children = FChildren;
        MinimizeChild(W);
        for (const auto &C : Children)
            if (C)
                BringChildToFront(C);
    } else {
        BringChildToFront(W);
    }
    CloseList();
}

void TWinListForm::Minimize()
{
    if (QWidget *W = EntryWindow(FSelected)) {
        MinimizeChild(W);
        // Unlike SwitchTo, the list comes back to the front and stays open for a further choice.
        BringChildToFront(this);
    }
}

void TWinListForm::ShowEntry()
{
    if (QWidget *W = EntryWindow(FSelected)) {
        BringChildToFront(W);
        BringChildToFront(this);
    }
}

void TWinListForm::CloseList()
{
    // Inside a window area the list's sub window frame is closed; a free-standing list closes
    // itself.
    if (auto *Sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        Sub->close();
    else
        close();
}
