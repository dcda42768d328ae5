#include "vortan/VortanProject.h"

#include <QCloseEvent>

bool TVortanProjectWindow::ClosingAll = false;

void TVortanProjectWindow::closeEvent(QCloseEvent *Event)
{
    if (!ClosingAll && !CloseQuery())
        Event->ignore();
    else
        Event->accept();
}
