#pragma once
// "Willkommen": the picture for 1.5 s, or until it is clicked.
#include <QDialog>

class QLabel;

class TWelcomeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWelcomeForm(QWidget *Main);
    QLabel *Picture() const { return FPicture; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QLabel *FPicture;
};
