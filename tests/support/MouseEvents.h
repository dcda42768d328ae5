#pragma once
// Sends a synthetic mouse event straight to a widget, for tests that drive mouse handling
// offscreen.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// A press, release or move at pos (widget coordinates) with the button that changed and the
// buttons held.
inline void SendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}
