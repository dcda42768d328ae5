#pragma once
// "Willkommen": the picture for 1.5 s, or until it is clicked.
#include <QDialog>

class QLabel;

// The corner of a window of W x H centred over the main window's frame at (MainLeft, MainTop) of
// MainW x MainH; where it is larger than the main window, at the main window's left or top.
void WelcomePlace(int MainLeft, int MainTop, int MainW, int MainH, int W, int H, int &Left, int &Top);

class TWelcomeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWelcomeForm(QWidget *Main);
    QLabel *Picture() const { return FPicture; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void showEvent(QShowEvent *Event) override;

private:
    void Centre();

    QWidget *FMain;
    QLabel *FPicture;
};
