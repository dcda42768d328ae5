#pragma once
// Minimise or restore all child windows of an MDI area at once.
class QMdiArea;

// Every child but the active one from the last listed to the first, then the active one.
void MinimizeAllMdiChildren(QMdiArea *Frame);
// The same into the normal state; the children are cascaded at the end.
void RestoreAllMdiChildren(QMdiArea *Frame);
