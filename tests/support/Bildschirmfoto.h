#pragma once
// Grabs a window once it has settled: a paint box sets the ranges of its rulers while it paints,
// so the first rendering may show rulers of the previous view; the second one is current.
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

inline QImage GrabSettled(QWidget &W)
{
    QCoreApplication::processEvents();
    W.repaint();
    (void)W.grab();
    QCoreApplication::processEvents();
    W.repaint();
    return W.grab().toImage();
}
