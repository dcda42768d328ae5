#pragma once
// A project question with three buttons: the first answers 2, the second 1, the third and closing
// the box 0; the forms of the close and save questions only bring their texts and buttons.
#include <QDialog>

class QPushButton;

// The width of a question for a caption that needs CaptionNeed pixels: its own width, widened for
// the caption by half at most; a project's name may be long, and the question is reused.
int QuestionWidth(int OwnWidth, int CaptionNeed);
// Gives a question Caption (shortened to QuestionWidth) and its width anew, and places it in the
// middle of its screen.
void PlaceQuestion(QDialog &Question, const QString &Caption);

class TPrjFrageForm : public QDialog
{
    Q_OBJECT
public:
protected:
    // Shows the question under Caption, the first button focused; 0, 1 or 2 as above. Each form
    // hands the answer on under its own names.
    int Frage(const QString &Caption);

    explicit TPrjFrageForm(QWidget *Parent);
    // After setupUi: the buttons that answer 2 and 1 (the third rejects in the form).
    void Answers(QPushButton *Two, QPushButton *One);

private:
    QPushButton *FFirst = nullptr;
};
