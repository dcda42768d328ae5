#pragma once
// Answers a chain of modal dialogs from a test: each step acts on the next modal window that has
// not been answered yet.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "shared/ui/FltEdit.h"

#include <deque>
#include <functional>
#include <memory>

using TSchritt = std::function<void(QWidget *)>;

class TDialogSkript {
public:
    void Dann(TSchritt S) { Z->Schritte.push_back(std::move(S)); }
    // Starts polling; every modal window gets the next step. The polling outlives no script.
    void Start()
    {
        std::weak_ptr<TZustand> W = Z;
        QTimer::singleShot(10, [W] { Poll(W); });
    }
    bool Fertig() const { return Z->Schritte.empty(); }
    int Beantwortet() const { return Z->Beantwortet; }
    const QStringList &Titel() const { return Z->Titel; }

private:
    struct TZustand {
        std::deque<TSchritt> Schritte;
        int Beantwortet = 0;
        int Versuche = 3000;
        QStringList Titel;
    };
    static void Poll(const std::weak_ptr<TZustand> &Wz)
    {
        auto Z = Wz.lock();
        if (!Z || Z->Schritte.empty()) return;
        QWidget *W = QApplication::activeModalWidget();
        if (W && W->isVisible() && !W->property("beantwortet").toBool()) {
            W->setProperty("beantwortet", true);
            Z->Titel << W->windowTitle();
            if (qEnvironmentVariableIsSet("BVK_SKRIPT_LOG")) qInfo("Dialog: %s", qPrintable(W->windowTitle()));
            TSchritt S = std::move(Z->Schritte.front());
            Z->Schritte.pop_front();
            ++Z->Beantwortet;
            S(W);
        }
        if (--Z->Versuche > 0) QTimer::singleShot(10, [Wz] { Poll(Wz); });
    }
    std::shared_ptr<TZustand> Z = std::make_shared<TZustand>();
};

template <class T>
T *Kind(QWidget *W, const char *Name)
{
    return W->findChild<T *>(QString::fromLatin1(Name));
}

inline void Klick(QWidget *W, const char *Name)
{
    if (auto *B = Kind<QAbstractButton>(W, Name)) B->click();
}

// The button of a message box with this text.
inline void BoxKlick(QWidget *W, const QString &Text)
{
    for (QAbstractButton *B : W->findChildren<QAbstractButton *>())
        if (B->text() == Text) {
            B->click();
            return;
        }
}

// Types Text into a cell of a table as a user would; moving to another row takes it.
inline void Tippen(QTableWidget *G, int Row, int Col, const QString &Text)
{
    G->setFocus();
    G->setCurrentCell(Row, Col);
    if (G->item(Row, Col)) G->editItem(G->item(Row, Col));
    QApplication::processEvents();
    QLineEdit *L = nullptr;
    for (QLineEdit *C : G->viewport()->findChildren<QLineEdit *>())
        if (C->isVisible()) L = C;
    if (L) {
        L->setFocus();
        L->selectAll();
        QTest::keyClicks(L, Text);
    } else {
        QTest::keyClicks(G, Text);
    }
    if (G->rowCount() > 1) G->setCurrentCell(Row == 0 ? 1 : 0, Col);
}

// Types Text into a float edit; the edit takes its text when it loses the focus, and focus moves
// only in the active window.
inline void FltTippen(TFltEdit *E, const QString &T)
{
    E->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(E->window()));
    E->setFocus();
    E->selectAll();
    QTest::keyClicks(E, T);
}
