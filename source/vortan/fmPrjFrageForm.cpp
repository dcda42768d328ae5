#include "vortan/fmPrjFrageForm.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

void CenterOnScreen(QWidget *W)
{
    W->adjustSize();
    const QScreen *S = W->screen() ? W->screen() : QGuiApplication::primaryScreen();
    if (!S)
        return;
    const QRect R = S->geometry();
    W->move(R.x() + (R.width() - W->width()) / 2, R.y() + (R.height() - W->height()) / 2);
}

TPrjFrageForm::TPrjFrageForm(QWidget *Parent) : QDialog(Parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
}

void TPrjFrageForm::Answers(QPushButton *Two, QPushButton *One)
{
    FFirst = Two;
    connect(Two, &QPushButton::clicked, this, [this] { done(2); });
    connect(One, &QPushButton::clicked, this, [this] { done(1); });
}

int TPrjFrageForm::Frage(const QString &Caption)
{
    setWindowTitle(Caption);
    CenterOnScreen(this);
    if (FFirst)
        FFirst->setFocus();
    setResult(0);
    const int R = exec();
    return (R == 1 || R == 2) ? R : 0;
}
