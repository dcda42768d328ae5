#pragma once
// Presses a key into a dialog's field as a user would.
#include <QApplication>
#include <QTableWidget>
#include <QtTest>

// Focuses Feld (a grid: its cell editor, opened as typing into the cell opens it) and presses
// Taste through the dialog's window, so that it reaches the focus widget and everything between
// it and the dialog.
inline void TasteImFeld(QWidget *Dialog, QWidget *Feld, Qt::Key Taste)
{
    Dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Dialog));
    Feld->setFocus();
    if (auto *G = qobject_cast<QTableWidget *>(Feld)) {
        QTRY_VERIFY(G->currentIndex().isValid());
        if (!G->indexWidget(G->currentIndex())) G->edit(G->currentIndex());
        QTRY_VERIFY(G->indexWidget(G->currentIndex()) && G->indexWidget(G->currentIndex())->hasFocus());
    } else {
        // The field or the editor that stands in it.
        QTRY_VERIFY(Feld->hasFocus() || Feld->isAncestorOf(QApplication::focusWidget()));
    }
    QTest::keyClick(Dialog->windowHandle(), Taste);
}
