#pragma once
// Spin edit of the small number dialogs: a typed value beyond the range is taken as the nearest
// limit; Esc cancels the dialog, "+" and "-" step by 1 within the range, Enter presses "OK".
#include <QSpinBox>

class TClampSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit TClampSpinBox(QWidget *Parent = nullptr);
    int MaxChars = 7;

signals:
    void EscapePressed();
    void EnterPressed();

protected:
    QValidator::State validate(QString &Text, int &Pos) const override;
    int valueFromText(const QString &Text) const override;
    void keyPressEvent(QKeyEvent *E) override;
};
