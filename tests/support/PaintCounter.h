#pragma once
// Counts the paint events a widget receives, for tests of how often a window repaints.
#include <QEvent>
#include <QObject>
#include <QWidget>

class TPaintCounter : public QObject
{
public:
    explicit TPaintCounter(QWidget *Widget) : QObject(Widget) { Widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};
