/*
 * Lets a project window refuse to close unless the frame is closing everything. It also finds a
 * child window's QMdiSubWindow, so the frame can restore, raise and activate it, or minimise it.
 */
#include "vortan/VortanProject.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

bool TVortanProjectWindow::ClosingAll = false;

void TVortanProjectWindow::closeEvent(QCloseEvent *Event)
{
    if (!ClosingAll && !CloseQuery())
        Event->ignore();
    else
        Event->accept();
}

QMdiSubWindow *FrameOfChild(QWidget *W)
{
    if (!W)
        return nullptr;
    if (auto *S = qobject_cast<QMdiSubWindow *>(W))
        return S;
    return qobject_cast<QMdiSubWindow *>(W->parentWidget());
}

void BringChildToFront(QWidget *Window)
{
    QMdiSubWindow *S = FrameOfChild(Window);
    if (!S)
        return;
    // Restored first, so a minimised child comes back before it is raised and activated.
    S->showNormal();
    S->raise();
    if (QMdiArea *A = S->mdiArea())
        A->setActiveSubWindow(S);
}

void MinimizeChild(QWidget *Window)
{
    if (QMdiSubWindow *S = FrameOfChild(Window))
        S->showMinimized();
}
