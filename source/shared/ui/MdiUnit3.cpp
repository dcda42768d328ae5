/*
 * Both functions hand ForAllChildren a test for the target state and a change into it. It visits
 * at most 256 children in creation order and changes only those not yet in that state. It returns
 * false when there is no area or no child.
 */
#include "shared/ui/MdiUnit3.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr int MaxChildren = 256;

template <typename InState, typename ToState>
bool ForAllChildren(QMdiArea *Frame, InState IsInState, ToState Change)
{
    if (!Frame)
        return false;
    QList<QMdiSubWindow *> Children = Frame->subWindowList(QMdiArea::CreationOrder);
    if (Children.isEmpty())
        return false;
    if (Children.size() > MaxChildren)
        Children.resize(MaxChildren);
    QMdiSubWindow *Active = Frame->activeSubWindow();
    // Going from the last child to the first and leaving the active one for the end means the
    // active child is raised last and ends up on top.
    for (qsizetype i = Children.size() - 1; i >= 0; --i) {
        QMdiSubWindow *Child = Children[i];
        if (Child != Active && !IsInState(Child))
            Change(Child);
    }
    if (Active && Children.contains(Active) && !IsInState(Active))
        Change(Active);
    return true;
}

} // namespace

void MinimizeAllMdiChildren(QMdiArea *Frame)
{
    // Qt lines the minimised children up along the bottom of the area by itself.
    ForAllChildren(
        Frame, [](QMdiSubWindow *W) { return W->isMinimized(); },
        [](QMdiSubWindow *W) {
            W->showMinimized();
            W->raise();
        });
}

void RestoreAllMdiChildren(QMdiArea *Frame)
{
    const bool Any = ForAllChildren(
        Frame, [](QMdiSubWindow *W) { return !W->isMinimized() && !W->isMaximized(); },
        [](QMdiSubWindow *W) {
            W->showNormal();
            W->raise();
        });
    // Any is false for a null Frame, so Frame is only used here when it is valid.
    if (Any)
        Frame->cascadeSubWindows();
}
