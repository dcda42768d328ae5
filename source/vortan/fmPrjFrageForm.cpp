/*
 * Sizes, titles and centres a question dialog, and runs the button questions that answer 0, 1 or
 * 2. Frage places the box, focuses the first answer and maps the result of exec.
 */
#include "vortan/fmPrjFrageForm.h"

#include "shared/ui/AppStart.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

// Example: own width 300 and caption need 600 give min(600, 450) = 450, then max(300, 450) = 450.
// A caption need of 200 gives 300.
int QuestionWidth(int OwnWidth, int CaptionNeed) { return std::max(OwnWidth, std::min(CaptionNeed, OwnWidth * 3 / 2)); }

void PlaceQuestion(QDialog &Question, const QString &Caption)
{
    // Sized for this caption alone: the caption is shortened, never the window widened by the
    // programs' caption rule, which would keep the widest caption for every later question.
    const int Width = QuestionWidth(Question.sizeHint().width(), CaptionWidth(Caption));
    Question.setWindowTitle(CaptionWidth(Caption) <= Width ? Caption : ElideCaption(Caption, Width));
    Question.setMinimumWidth(Width);
    Question.adjustSize();
    // Without any screen the box keeps its new size but is not moved.
    const QScreen *S = Question.screen() ? Question.screen() : QGuiApplication::primaryScreen();
    if (!S)
        return;
    const QRect R = S->geometry();
    Question.move(R.x() + (R.width() - Question.width()) / 2, R.y() + (R.height() - Question.height()) / 2);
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
    PlaceQuestion(*this, Caption);
    if (FFirst)
        FFirst->setFocus();
    setResult(0);
    const int R = exec();
    // Rejecting or closing the box ends exec with 0, and any code other than 1 or 2 also counts as
    // 0.
    return (R == 1 || R == 2) ? R : 0;
}
