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

#include <deque>
#include <functional>
#include <memory>

using TSchritt = std::function<void(QWidget *)>;

class TDialogSkript {
public:
    void Dann(TSchritt S) { FSchritte.push_back(std::move(S)); }
    // Starts polling; every modal window gets the next step.
    void Start()
    {
        QTimer::singleShot(10, [this] { Poll(); });
    }
    bool Fertig() const { return FSchritte.empty(); }
    int Beantwortet() const { return FBeantwortet; }
    QStringList Titel;

private:
    void Poll()
    {
        if (FSchritte.empty()) return;
        QWidget *W = QApplication::activeModalWidget();
        if (W && W->isVisible() && !W->property("beantwortet").toBool()) {
            W->setProperty("beantwortet", true);
            Titel << W->windowTitle();
            if (qEnvironmentVariableIsSet("BVK_SKRIPT_LOG")) qInfo("Dialog: %s", qPrintable(W->windowTitle()));
            TSchritt S = std::move(FSchritte.front());
            FSchritte.pop_front();
            ++FBeantwortet;
            S(W);
        }
        if (--FVersuche > 0) QTimer::singleShot(10, [this] { Poll(); });
    }
    std::deque<TSchritt> FSchritte;
    int FBeantwortet = 0;
    int FVersuche = 3000;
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
